#pragma once
// The per-user runtime folder, where the program's local sockets live. Only a folder that this
// user alone may enter and write (owned by the effective user, no rights for group or others, not
// a link) is taken, so no other account can place a socket there or connect to one of ours.

#include <QString>

// $XDG_RUNTIME_DIR, else the folder Qt makes for the user under the temporary folder, else one
// of the program's own there (OwnRuntimeFolderPath), made when missing. Empty when none belongs
// to this user alone: another account may have made each first. Looked up again on every call.
QString UserRuntimeFolder();

// The program's own runtime folder for when the system gives none: named after the user's id,
// under the temporary folder.
QString OwnRuntimeFolderPath();

// Makes the folder with mode 0700 when it is missing; true when it is then this user's alone.
bool MakePrivateFolder(const QString& path);
