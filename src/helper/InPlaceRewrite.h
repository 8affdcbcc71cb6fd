#pragma once
// Writes a finished copy's bytes over a file itself, in its folder: the file stays the same file,
// so whatever the disk keeps of it and cannot show or set (a share's mode, access list, extended
// attributes on the server) stays too. Not whole: a write that fails part way leaves the file cut
// short, and the copy is then the only whole one.

#include <QByteArray>

#include <sys/stat.h>

class InPlaceRewrite {
public:
    // The file and the copy by their names in the open folder; neither is followed if a link.
    InPlaceRewrite(int folder, const QByteArray& name, const QByteArray& copyName);
    ~InPlaceRewrite();
    InPlaceRewrite(const InPlaceRewrite&) = delete;
    InPlaceRewrite& operator=(const InPlaceRewrite&) = delete;

    // Finds the file without opening it for writing; false with errno. Its status is what Write
    // will write over: the caller tells whether it is still the file it means.
    bool Find(struct stat& status);
    // Opens the file found, empties it and writes the copy's bytes into it (on the disk when
    // durable); false with errno. Whether the file was touched: Touched().
    bool Write(bool durable);
    bool Touched() const { return touched_; }

private:
    bool OpenForWriting();
    bool CopyBytes(int copy);

    int folder_;
    QByteArray name_;
    QByteArray copyName_;
    int found_ = -1;
    int file_ = -1;
    bool touched_ = false;
};
