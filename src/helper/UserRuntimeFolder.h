#pragma once
// The per-user runtime folder, where the program's local sockets live. Only a folder that this
// user alone may enter and write (owned by the effective user, no rights for group or others, not
// a link) is taken, so no other account can place a socket there or connect to one of ours.

#include <QString>

// The longest name of a socket the program keeps in the runtime folder ("TRACE Window").
inline constexpr int kLongestRuntimeSocketName = 16;

// $XDG_RUNTIME_DIR, else the folder Qt makes for the user under the temporary folder, else one
// of the program's own there (OwnRuntimeFolderPath), made when missing. A folder whose sockets'
// paths would not fit a local socket address is passed over; when the temporary folder's path is
// that long, the program's own folder is made under /tmp instead (ShortRuntimeFolderPath). Empty
// when none belongs to this user alone: another account may have made each first. Looked up
// again on every call.
QString UserRuntimeFolder();

// The program's own runtime folder for when the system gives none: named after the user's id,
// under the temporary folder.
QString OwnRuntimeFolderPath();

// The program's own runtime folder under /tmp, for a temporary folder whose path is too long: its
// name holds the user's id and a digest of the temporary folder's path, so that the starts that
// share a temporary folder share this one too.
QString ShortRuntimeFolderPath();

// True when a socket of any of the program's names fits a local socket address in the folder.
bool HoldsRuntimeSockets(const QString& folder);

// Makes the folder with mode 0700 when it is missing; true when it is then this user's alone.
bool MakePrivateFolder(const QString& path);
