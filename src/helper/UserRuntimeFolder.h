#pragma once
// The per-user runtime folder, where the program's local sockets live. Only a folder that this
// user alone may enter and write (owned by the effective user, no rights for group or others, not
// a link) and that lies in a place where no other account can rename or remove entries
// (PrivatePlace) is taken, so no other account can place a socket there, connect to one of ours or
// move the folder away.
//
// A folder of a name known beforehand in the shared temporary folder can be made first by any
// other account, which would leave the program without a channel. Without $XDG_RUNTIME_DIR the
// program therefore makes a folder of a random name in the private place and records that name in
// the user's own program folder (where Profile.ini lies); every start of this user on this host
// takes the recorded folder while it is still this user's alone, else removes it when a run made
// it and makes and records a new one. A made folder names its record, so that a start under one
// data folder removes the folders of others whose record is gone (a test's data folder, removed)
// or names another folder now.

#include <QString>

// The longest name of a socket the program keeps in the runtime folder ("TRACE Window").
inline constexpr int kLongestRuntimeSocketName = 16;

// $XDG_RUNTIME_DIR when it is this user's alone and its sockets' paths fit a local socket address,
// else the recorded folder (RecordedRuntimeFolder). Empty when there is none.
QString UserRuntimeFolder();

// The folder recorded in the record file at recordPath, made (in the private place, or under
// /tmp when the place's path is too long for a socket) and recorded when the
// record names none that is this user's alone. Empty when the record cannot be kept. Starts that
// ask at the same time get the same folder.
QString RecordedRuntimeFolder(const QString& recordPath);

// Where this host's record lies: the program's folder in the user's data folder.
QString RuntimeFolderRecordPath();

// True when a socket of any of the program's names fits a local socket address in the folder.
bool HoldsRuntimeSockets(const QString& folder);

// Makes the folder with mode 0700 when it is missing; true when it is then this user's alone.
bool MakePrivateFolder(const QString& path);
