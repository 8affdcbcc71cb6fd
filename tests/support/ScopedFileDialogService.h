#pragma once
// Installs a file chooser for one scope and puts the previous one back when it ends.

#include "FileDialogService.h"

class ScopedFileDialogService {
public:
    explicit ScopedFileDialogService(IFileDialogService& service) : previous_(SetFileDialogService(&service)) {}
    ~ScopedFileDialogService() { SetFileDialogService(previous_); }
    ScopedFileDialogService(const ScopedFileDialogService&) = delete;
    ScopedFileDialogService& operator=(const ScopedFileDialogService&) = delete;

private:
    IFileDialogService* previous_;
};
