#pragma once
// The folder a path's last name lies in, reached name by name from the root (or from the current
// folder for a relative path) with every name opened without following it: what is decided is
// decided on what was opened, never on a name looked at before.
//
// A symbolic link met on the way, as a folder of the path or as its last name, is followed only
// when the user made it (or root did), or when its folder can be written by nobody but its owner:
// a link another account made in a folder others can write is refused, whoever owns that folder
// (the kernel's protected-links rule, made stricter and applied whether or not the system enforces
// it). Links are followed in the opened folders too, up to as many as the system follows in one name.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

class FolderWalk {
public:
    explicit FolderWalk(const QString& path);
    ~FolderWalk();
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // Reaches the last name's folder and looks at the last name (following a link there by the same
    // rule). With createFolders, missing folders of the path are made. False when a folder cannot
    // be reached or a link was refused.
    bool Walk(bool createFolders = false);
    // Reaches the folder the whole path names (the last name a folder too), making the missing
    // folders with createFolders; Name is then empty.
    bool WalkFolder(bool createFolders);

    // The reached folder (opened for use as the folder of *at calls only) and the name in it.
    int Folder() const { return folder_; }
    const QByteArray& Name() const { return name_; }
    // Whether something stands at the name, and what (as not followed).
    bool Exists() const { return exists_; }
    const struct stat& Status() const { return status_; }
    // The path of the folder as walked, and of the name in it, for messages.
    QString NamePath() const;

    // After a failed Walk: the link that was refused (empty when none was) and the system's error.
    const QString& RefusedLink() const { return refusedLink_; }
    int ErrorNumber() const { return error_; }
    QString ErrorText() const;

    // The user's message for a refused link, naming it.
    QString LinkRefusal(unsigned stringId) const;

private:
    bool Run();
    bool Fail(int error);
    bool Refuse(const QString& link);
    void Close();

    QString path_;
    bool createFolders_ = false;
    bool folderOnly_ = false;
    int folder_ = -1;
    QString folderPath_;
    QByteArray name_;
    bool exists_ = false;
    struct stat status_ {};
    QString refusedLink_;
    int error_ = 0;
};
