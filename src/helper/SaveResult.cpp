/*
 * Words a save result for the user: NamingPath fills an empty failure reason from the system
 * error, and WithReason puts the caller's message before the reason.
 */
#include "SaveResult.h"

#include "LanguagePack.h"
#include "SystemErrorWords.h"

SaveResult SaveResult::NamingPath(const QString& path) &&
{
    if (!ok_ && reason_.isEmpty())
        reason_ = SystemErrorWords(systemError_, FileUse::Write, path);
    return std::move(*this);
}

void SaveResult::AppendReason(const QString& more)
{
    reason_ = reason_.isEmpty() ? more : reason_ + u'\n' + more;
}

QString SaveResult::WithReason(const QString& message) const
{
    // A replaced target gives the reason alone, even when that reason is empty.
    if (targetReplaced_)
        return reason_;
    return reason_.isEmpty() ? message : message + u'\n' + reason_;
}

QString SaveResult::WithReason(const QString& message, bool fileWasThere) const
{
    const QString said = WithReason(message);
    if (targetReplaced_ || !fileWasThere)
        return said;
    return said + u'\n' + LanguagePack::String(kStringOldFileKept);
}
