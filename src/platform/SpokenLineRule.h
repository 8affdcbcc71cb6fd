#pragma once
// Which lines of a log a screen reader is told as they come: those written by one of the given
// printf-style formats (%s, %d, %u and the like stand for any text or number). The rest, such as
// each device call's result, stay in the log for reading at will.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

class SpokenLineRule {
public:
    explicit SpokenLineRule(const QStringList& formats);

    bool IsSpoken(const QString& line) const;

private:
    std::vector<QRegularExpression> patterns_;
};
