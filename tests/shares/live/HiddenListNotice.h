#pragma once
// What a save on a share that hides access lists (SFTP) says when it took the group's bits away.

#include <QString>

inline QString HiddenListNotice(const QString& path, const char* groupRights)
{
    return path + QStringLiteral(" was saved, but this disk did not keep all that the file it replaced held: its "
                                 "access list and extended attributes, if it had any (this disk reports neither, and "
                                 "shows a list's widest rights as the group's), and the owning group's access (%1), "
                                 "which was taken away. Nobody has more access to it than before.")
                      .arg(QLatin1String(groupRights));
}
