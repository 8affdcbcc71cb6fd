#pragma once
// Which lines of the log a screen reader is told as they come: every success the log records that
// no message box says (an entry added, modified or deleted, settings applied, a module added, the
// device information listed, a project opened, a tag made, deleted or its name copied). Never a
// failure or a refusal, nor a device call's result, which a message box says already or which is a
// step of an operation whose box tells how it ended. Lines that come together are said together
// (ScreenReaderAnnouncer). A line is told when one of the rule's printf-style formats writes it
// (%s, %d and the like stand for any text or number).

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

class SpokenLineRule {
public:
    // The successes above, in the language pack's words.
    static SpokenLineRule LogSuccesses();

    explicit SpokenLineRule(const QStringList& formats);

    bool IsSpoken(const QString& line) const;

private:
    std::vector<QRegularExpression> patterns_;
};
