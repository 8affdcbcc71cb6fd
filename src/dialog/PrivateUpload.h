#pragma once
// A file sent to the controller is copied first, from the one descriptor the safe open checked,
// into the program's private folder; the checks before the send read that copy and the device
// library is handed only its path. A neighbour who swaps the chosen name for a link once it was
// checked changes nothing that is sent. The copy is removed with this object.
//
// A file larger than what it may be is refused before a byte is copied, and the copy itself may
// run on a worker thread and be stopped there: it is what takes time.

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class PrivateFolder;
class RegularFile;

class PrivateUpload {
public:
    enum class Outcome {
        Ready,      // the copy holds the file's bytes
        Unreadable, // the file did not open as a regular file, or a read failed
        Empty,      // the file holds no byte
        TooLarge,   // the file holds more than the limit: nothing was copied
        NotCopied,  // the private copy could not be written
        Stopped,    // the user stopped the copy
    };

    // Opens the file and looks at its size; nothing is copied before Copy.
    PrivateUpload(const QString& source, qint64 maxBytes);
    ~PrivateUpload();
    PrivateUpload(const PrivateUpload&) = delete;
    PrivateUpload& operator=(const PrivateUpload&) = delete;

    // Whether Copy has work to do: the file opened, within its limit, and a private folder is made.
    bool opened() const { return source_ != nullptr; }
    // Copies the opened file, on any thread; a raised stop flag ends it, progress hears the percent.
    void Copy(const std::atomic<bool>* stop, const std::function<void(int percent)>& progress);

    Outcome outcome() const { return outcome_; }
    qint64 maxBytes() const { return maxBytes_; }
    // The copy to check and send; empty unless Ready.
    const QString& path() const { return path_; }
    // Why the file was not sent when the box names it: the link another account planted at the
    // name, or the system's words of a failed copy; else empty.
    const QString& reason() const { return reason_; }

private:
    Outcome Open(const QString& source);
    Outcome CopyOpened(const std::atomic<bool>* stop, const std::function<void(int percent)>& progress);

    QString sourcePath_;
    qint64 maxBytes_;
    std::unique_ptr<RegularFile> source_; // set while the copy is still to run
    std::unique_ptr<PrivateFolder> folder_;
    QString path_;
    QString reason_;
    Outcome outcome_ = Outcome::Unreadable;
};
