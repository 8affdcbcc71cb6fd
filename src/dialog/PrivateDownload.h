#pragma once
// A file read from the controller lands first in the program's private folder, where no other
// account can plant a link or read it, and takes the place of the file the user chose only when
// the transfer ended well, brought bytes and passed the caller's check, through the whole-file
// save (which refuses a link another user planted there). A failed, stopped, empty or refused read
// leaves the user's file as it was (or makes none), and nothing is ever made beside it. The private file starts from nothing, so the read is always
// whole and the user's file is never copied (however large); it is removed with this object.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PrivateFolder;

class PrivateDownload {
public:
    enum class Outcome {
        Replaced,    // the target now holds what was read
        Empty,       // the transfer brought no byte
        NotFinished, // the transfer failed or was stopped
        Refused,     // the caller's check refused what was read
        NotRegular,  // the target is a pipe, a device or a folder: nothing was read
        NotSaved,    // the private file or the target could not be written
    };

    // maxBytes: the most the read may bring (the library refuses a larger file before reading it).
    PrivateDownload(const QString& target, qint64 maxBytes);
    qint64 maxBytes() const { return maxBytes_; }
    ~PrivateDownload();
    PrivateDownload(const PrivateDownload&) = delete;
    PrivateDownload& operator=(const PrivateDownload&) = delete;

    // The path to download into; empty when the download cannot start (Finish says why).
    const QString& path() const { return path_; }
    // Whether what was read may take the target's place; given the private file's path.
    using Check = std::function<bool(const QString& path)>;
    // Replaces the target when the transfer's result is 0, the file it wrote is not empty and the
    // check (when given) accepts it.
    Outcome Finish(int transferResult, const Check& accept = {});
    // Whether a file (or anything else) stood at the target's name when the download was set up:
    // only then is there a file that was "left as it was".
    bool targetExisted() const { return targetExisted_; }
    // Why the save refused the target, when it named a reason; else empty.
    const QString& refusal() const { return refusal_; }
    // After Replaced: what the target did not keep of the file it replaced; else empty.
    const QString& notice() const { return notice_; }

private:
    // Why the download cannot start; nullopt when it can.
    std::optional<Outcome> prepare();
    Outcome saveTarget(const Check& accept);

    QString target_;
    qint64 maxBytes_;
    std::unique_ptr<PrivateFolder> folder_;
    QString path_;
    std::optional<Outcome> unprepared_; // what Finish says when there is no path
    QString refusal_;
    QString notice_;
    bool targetExisted_ = false;
};
