#pragma once
// The per-user runtime folder, where the program's local sockets live. Only a folder that this
// user alone may enter and write (owned by the effective user, no rights for group or others) is
// taken, so no other account can place a socket there or connect to one of ours.

#include <QString>

// $XDG_RUNTIME_DIR, else the folder Qt makes for the user under the temporary folder; empty when
// neither belongs to this user alone. The name is looked up once, the folder checked on every call.
QString UserRuntimeFolder();
