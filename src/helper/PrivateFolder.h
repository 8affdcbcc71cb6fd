#pragma once
// A folder the program made for files of its own, used and removed through what was made: it
// keeps the folder's descriptor and that of the folder it lies in, and checks before a use and
// before the removal that its name still names the folder made. A folder whose name names
// something else now is left alone. The removal reaches every entry through its folder and never
// follows a link, neither at the top nor inside.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <memory>
#include <optional>

#include <sys/types.h>

class PrivateFolder {
public:
    // A new folder, mode 0700, named prefix and six random letters or digits, in the open folder
    // parent whose path is parentPath. With marked, a marker inside lets a later start tell that
    // the program made it (IsMadeByTheProgram). Null, with the reason, when none was made.
    static std::unique_ptr<PrivateFolder> Make(int parent, const QString& parentPath, const QByteArray& prefix,
                                               bool marked, QString& error);
    // Removes the folder unless it was kept, or its name names something else now.
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;
    int Descriptor() const { return folder_; }

    // Whether the folder's path and its name in its folder still name the folder made.
    bool IsInPlace() const;
    // The word for a folder whose name names something else now.
    QString NotInPlace() const;
    // The file of that name the program wrote in this folder, opened for reading through the folder
    // as made (no link followed, no wait): a regular file of the user's, while the folder's path and
    // the file's path name what was opened. -1, with the reason, otherwise.
    int OpenFile(const QString& name, QString& reason) const;
    // A new folder inside this one (see Make), only while this one is in place.
    std::unique_ptr<PrivateFolder> MakeFolder(const QByteArray& prefix, bool marked, QString& error) const;
    // The folder stays when this object goes: a later start takes it.
    void Keep() { kept_ = true; }
    // Removes it now; false, with the reason, when it was left or not emptied.
    bool Remove(QString& reason);

    // The name in the open folder parent names a folder this user's run made with a marker: no
    // link, the user's own, mode 0700, with the marker the run wrote for that very folder.
    static bool IsMadeByTheProgram(int parent, const QByteArray& name);
    // Removes it when IsMadeByTheProgram; true when removed.
    static bool RemoveMade(int parent, const QByteArray& name);
    // The names in the open folder ("." and ".." left out); none when it cannot be listed.
    static std::optional<QByteArrayList> Names(int folder);
    // Those of them that begin with prefix and name a folder of this user's. No other entry costs
    // more than its name and the kind the listing gives: a shared folder may hold any number of
    // other accounts' entries of that name.
    static std::optional<QByteArrayList> OwnFolderNames(int folder, const QByteArray& prefix);

private:
    PrivateFolder(int parent, int folder, const QString& parentPath, const QByteArray& name);

    int parent_;
    int folder_;
    QByteArray name_;
    QString path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    pid_t maker_; // a forked child never removes its parent's folder
    bool kept_ = false;
    bool removed_ = false;
};
