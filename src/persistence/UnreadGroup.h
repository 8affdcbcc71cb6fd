#pragma once
// The first group of a project file's "Product" that its open could not read, noted where the
// reading fails so that the open's refusal can name it (the element's path). One scope per open on
// this thread; outside one nothing is kept.

#include <QString>

class UnreadGroup {
public:
    UnreadGroup();
    ~UnreadGroup();
    UnreadGroup(const UnreadGroup&) = delete;
    UnreadGroup& operator=(const UnreadGroup&) = delete;

    // The first path noted in the current scope is kept.
    static void Note(const QString& path);
    const QString& Path() const { return path_; }

private:
    QString path_;
    UnreadGroup* outer_;
};
