#pragma once
// The one folder in which the program makes its private folders (the device operations' work
// folders, the runtime folder of its local sockets): a folder where no other account can rename or
// remove entries. That is a folder which, like every folder on its path from the root, is the
// user's or root's and which nobody else may write unless it is sticky (as /tmp). An access list
// that lets another account write shows in the group bits (its mask), so those bits count.
//
// TMPDIR is taken when it is such a folder; else $XDG_RUNTIME_DIR, else /tmp. With none the
// program makes no private folder, and says why. The place is chosen once per run and kept open:
// what is made in it is made through that descriptor.

#include "PrivateFolder.h"

#include <QString>
#include <QStringList>

#include <memory>

class PrivatePlace {
public:
    // The place of this run, chosen at its first use from Candidates().
    static const PrivatePlace& ForThisRun();
    // TMPDIR (when set), $XDG_RUNTIME_DIR (when set), /tmp.
    static QStringList Candidates();
    // The first candidate that is a place for private folders and that the user may write.
    static PrivatePlace Choose(const QStringList& candidates);
    // Why the folder is no place for private folders; empty when it is one, with its path without
    // links in canonical (when given).
    static QString Unsafety(const QString& folder, QString* canonical = nullptr);

    PrivatePlace(PrivatePlace&& other) noexcept;
    PrivatePlace& operator=(PrivatePlace&&) = delete;
    PrivatePlace(const PrivatePlace&) = delete;
    PrivatePlace& operator=(const PrivatePlace&) = delete;
    ~PrivatePlace();

    bool IsValid() const { return folder_ >= 0; }
    // The place's path, without links.
    const QString& Path() const { return path_; }
    int Descriptor() const { return folder_; }
    // Each candidate refused and why: the user's word when there is no place, else a note.
    const QString& Refusals() const { return refusals_; }
    // A new folder in the place (PrivateFolder::Make); null with the reason when there is no place.
    std::unique_ptr<PrivateFolder> MakeFolder(const QByteArray& prefix, bool marked, QString& error) const;

private:
    PrivatePlace() = default;
    static QString Open(const QString& folder, QString& canonical, int& opened);

    int folder_ = -1;
    QString path_;
    QString refusals_;
};
