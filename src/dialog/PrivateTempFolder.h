#pragma once
// The files the device operations fetch or assemble live in one folder private to this process
// and user (mode 0700, removed at exit), never under a fixed name in a shared folder. The folder's
// name holds the run's process id, so that a later start can remove the folders of runs that were
// killed before they could remove their own.

#include <QString>

// The folder; empty when it cannot be made.
QString PrivateTempFolder();
// A file name inside it; empty when there is no folder.
QString PrivateTempFile(const QString& name);

// Removes, from the temporary folder, the private folders this user's runs left when they were
// killed: only folders (never links) owned by this user whose run is gone. The number removed.
int RemoveStalePrivateTempFolders();

inline constexpr const char* kDeviceInfoFileName = "x5_Info.xml";
inline constexpr const char* kChosenFirmwareFileName = "ulTEK_FW_40.hfm";
