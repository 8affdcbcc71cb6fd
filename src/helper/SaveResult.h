#pragma once
// What became of a save or of a step before it (a folder made, a file copied).

#include <QString>

#include <utility>

// What became of a save; true when the file holds the bytes.
class SaveResult {
public:
    static SaveResult Saved() { return SaveResult(true, {}, {}); }
    // Saved, but the user is to hear something about it (what the new file could not keep of the
    // old one).
    static SaveResult SavedWithNotice(QString notice)
    {
        SaveResult result(true, {}, {});
        result.notice_ = std::move(notice);
        return result;
    }
    static SaveResult Failed(QString error) { return SaveResult(false, {}, std::move(error)); }
    // Failed with the system's error number: its words become the reason once the path is known
    // (NamingPath).
    static SaveResult SystemFailed(int systemError, QString error)
    {
        SaveResult result(false, {}, std::move(error));
        result.systemError_ = systemError;
        return result;
    }
    static SaveResult Refused(QString reason, QString error)
    {
        return SaveResult(false, std::move(reason), std::move(error));
    }
    // Failed after the target's name was renamed over: it no longer holds what it held, so a
    // caller's word that the file was left as it was would be untrue; only the reason is said.
    static SaveResult TargetReplaced(QString reason, QString error)
    {
        SaveResult result(false, std::move(reason), std::move(error));
        result.targetReplaced_ = true;
        return result;
    }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Why the save failed, in the user's language: a refusal, or the system's error in words;
    // empty when it was saved or failed for no reason the user can act on.
    const QString& Reason() const { return reason_; }
    // What the user is to hear of a save that succeeded; empty when there is nothing to say.
    const QString& Notice() const { return notice_; }
    // Adds a sentence after the reason (after NamingPath, which fills an empty reason only).
    void AppendReason(const QString& more);
    // What went wrong, for the trace.
    const QString& Error() const { return error_; }
    // The system's error number of the failed step; 0 when there was none.
    int SystemError() const { return systemError_; }
    // The result with the system's error put in words for the file at the path (SystemErrorWords),
    // unless it has a reason already.
    SaveResult NamingPath(const QString& path) &&;
    // The caller's failure message, followed by the reason when there is one; the reason alone when
    // the target was replaced.
    QString WithReason(const QString& message) const;
    // The same, followed by the word that the file on disk was left as it was when there was one.
    QString WithReason(const QString& message, bool fileWasThere) const;

private:
    SaveResult(bool ok, QString reason, QString error) : ok_(ok), reason_(std::move(reason)), error_(std::move(error))
    {}

    bool ok_;
    QString reason_;
    QString error_;
    QString notice_;
    int systemError_ = 0;
    bool targetReplaced_ = false;
};
