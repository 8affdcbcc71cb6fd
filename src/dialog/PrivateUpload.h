#pragma once
// A file sent to the controller is copied first, from the one descriptor the safe open checked,
// into the program's private folder; the checks before the send read that copy and the device
// library is handed only its path. A neighbour who swaps the chosen name for a link once it was
// checked changes nothing that is sent. The copy is removed with this object.

#include <QString>

#include <memory>

class PrivateFolder;

class PrivateUpload {
public:
    enum class Outcome {
        Ready,      // the copy holds the file's bytes
        Unreadable, // the file did not open as a regular file, or a read failed
        Empty,      // the file holds no byte
        NotCopied,  // the private copy could not be written
    };

    explicit PrivateUpload(const QString& source);
    ~PrivateUpload();
    PrivateUpload(const PrivateUpload&) = delete;
    PrivateUpload& operator=(const PrivateUpload&) = delete;

    Outcome outcome() const { return outcome_; }
    // The copy to check and send; empty unless Ready.
    const QString& path() const { return path_; }
    // Why the file was not sent when the box names it: the link another account planted at the
    // name, or the system's words of a failed copy; else empty.
    const QString& reason() const { return reason_; }

private:
    Outcome Copy(const QString& source);

    std::unique_ptr<PrivateFolder> folder_;
    QString path_;
    QString reason_;
    Outcome outcome_ = Outcome::Unreadable;
};
