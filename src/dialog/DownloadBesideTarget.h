#pragma once
// A file read from the controller lands in a temporary file beside the file the user chose, which
// takes its place only when the transfer ended well and brought bytes: a failed, stopped or empty
// read leaves the user's file as it was. The temporary file starts as a copy of the user's, so
// that the library still sees what is already there; it is removed with this object.

#include <QString>

class DownloadBesideTarget {
public:
    enum class Outcome {
        Replaced,    // the target now holds what was read
        Empty,       // the transfer brought no byte
        NotFinished, // the transfer failed or was stopped
        NotSaved,    // the temporary file or the target could not be written
    };

    explicit DownloadBesideTarget(const QString& target);
    ~DownloadBesideTarget();
    DownloadBesideTarget(const DownloadBesideTarget&) = delete;
    DownloadBesideTarget& operator=(const DownloadBesideTarget&) = delete;

    // The path to download into; empty when it cannot be made.
    const QString& path() const { return path_; }
    // Replaces the target when the transfer's result is 0 and the file it wrote is not empty.
    Outcome Finish(int transferResult);

private:
    bool prepare();

    QString target_;
    QString path_;
};
