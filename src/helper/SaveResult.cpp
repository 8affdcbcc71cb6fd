#include "SaveResult.h"

QString SaveResult::WithReason(const QString& message) const
{
    return reason_.isEmpty() ? message : message + u'\n' + reason_;
}
