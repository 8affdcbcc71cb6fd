#pragma once
// The folder a path's last name lies in, reached name by name from the root (or from the current
// folder for a relative path) with every name opened without following it: what is decided is
// decided on what was opened, never on a name looked at before.
//
// A symbolic link met on the way, as a folder of the path or as its last name, is followed only
// when the user made it (or root did), or when its folder is the user's (or root's) and nobody else
// may write it: a link another account made is refused in a folder others can write, whoever owns
// that folder, and in a folder of another account's (the kernel's protected-links rule, made
// stricter and applied whether or not the system enforces it). Links are followed in the opened
// folders too, up to as many as the system follows in one name.
//
// Below an own folder given with the path (a folder the user chose, below which the program adds
// names of its own), every name met, folder, link or the last name, must be the user's own; the
// names a link of the user's own leads through are the user's choice and follow the common rule.
// On a file system that holds no owners (FAT, exFAT) every name there counts as the user's own.
//
// Given the identity of the folder the user chose (the own folder, or without one the last name's
// folder, as the file was opened or saved there), the walk must reach that very folder: when it
// cannot, or the path now leads to another disk (a share gone leaves its bare mount point) or to
// another folder, the walk fails with words that say so, and no folder is made on the way to it.

#include "FolderIdentity.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

class FolderWalk {
public:
    // ownBelow, when given, is a leading folder of the path; chosen, when given, the identity the
    // chosen folder (ownBelow, else the last name's folder) must have.
    explicit FolderWalk(const QString& path, const QString& ownBelow = {},
                        const std::optional<FolderIdentity>& chosen = std::nullopt);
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
    // The reached folder's own status.
    const struct stat& FolderStatus() const { return folderStatus_; }
    // The path of the folder as walked, and of the name in it, for messages.
    QString NamePath() const;
    // The name by the real path of the reached folder, as the system names that folder now:
    // a path another open finds again. Empty when the system names none, with tooLong (when
    // given) set when that path is PATH_MAX bytes or longer, which no open takes.
    QByteArray RealNamePath(bool* tooLong = nullptr) const;

    // After a failed Walk: the link that was refused (empty when none was), the name below the own
    // folder that was another account's (empty when none was) and the system's error.
    const QString& RefusedLink() const { return refusedLink_; }
    const QString& ForeignName() const { return foreignName_; }
    int ErrorNumber() const { return error_; }
    QString ErrorText() const;

    // The user's message for a refused link or name, naming it, or for a chosen folder not reached,
    // naming that folder; empty when the walk refused none.
    enum class Use { Read, Written };
    QString Refusal(Use use) const;

    // Whether accounts other than the owner may make and remove names in the folder.
    static bool WritableByOthers(const struct stat& folder);
    // The account's name, or its number when it has none.
    static QString AccountName(uid_t user);

private:
    bool Run();
    bool Fail(int error);
    bool RefuseLink(const QString& link, bool inSharedFolder);
    bool RefuseForeign(const QString& name, uid_t owner);
    // Whether the chosen folder is to be checked now: the next name is below it, or none is left.
    bool AtChosenFolder(bool ownOnlyNext, bool namesLeft) const;
    bool CheckChosenFolder();
    QString ChosenFolderPath() const;
    void Close();

    QString path_;
    QString ownBelow_;
    bool createFolders_ = false;
    bool folderOnly_ = false;
    int folder_ = -1;
    QString folderPath_;
    QByteArray name_;
    bool exists_ = false;
    struct stat status_ {};
    struct stat folderStatus_ {};
    QString refusedLink_;
    bool linkInSharedFolder_ = false;
    QString foreignName_;
    uid_t foreignOwner_ = 0;
    std::optional<FolderIdentity> chosen_;
    bool chosenReached_ = false;
    // Why the chosen folder was not reached: its words, empty while it was or was not yet walked to.
    QString chosenRefusal_;
    int error_ = 0;
};
