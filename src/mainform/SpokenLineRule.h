#pragma once
// Which lines of the log a screen reader is told as they come: those of a change the user made that
// worked, which nothing else says (an entry added, modified or deleted, settings applied, a module
// added, the device information listed). Never a failure or a refusal, which a message box says
// already, nor the traces of the steps on the way (tags made and released, each device call's
// result), which come many at a time. A line is told when one of the rule's printf-style formats
// writes it (%s, %d and the like stand for any text or number).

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
