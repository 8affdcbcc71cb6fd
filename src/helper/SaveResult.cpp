#include "SaveResult.h"

QString SaveResult::WithReason(const QString& message) const
{
    if (targetReplaced_)
        return reason_;
    return reason_.isEmpty() ? message : message + u'\n' + reason_;
}
