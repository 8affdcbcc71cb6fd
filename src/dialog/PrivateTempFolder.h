#pragma once
// The files the device operations fetch or assemble live in one folder private to this process
// and user (mode 0700, removed at exit), made in the private place (PrivatePlace), never under a
// fixed name in a shared folder. The folder's name holds the run's process id and a marker inside
// says the program made it, so that a later start can remove the folders of runs that were killed
// before they could remove their own, and nothing else.

#include <QString>

class PrivateFolder;
class PrivatePlace;

// The run's folder; one that has gone, or whose name names something else now, is left alone and
// a new one is made under a new name. Null, with the reason, when none can be made (no private
// place: the reason names each folder refused and why).
const PrivateFolder* RunPrivateFolder(QString& error);

// Tests: the run's folder is made in place (which may be no place at all) while this object
// lives; the run's own place is taken again after it.
class ScopedPrivatePlace {
public:
    explicit ScopedPrivatePlace(const PrivatePlace& place);
    ~ScopedPrivatePlace();
    ScopedPrivatePlace(const ScopedPrivatePlace&) = delete;
    ScopedPrivatePlace& operator=(const ScopedPrivatePlace&) = delete;
};
// Its path; empty when there is none (the trace says why).
QString PrivateTempFolder();
// A file name inside it; empty when there is no folder.
QString PrivateTempFile(const QString& name);

// Removes, from the private place, the folders this user's runs left when they were killed: only
// folders a run made and marked (never links, never one of another account) whose run is gone.
// The number removed.
int RemoveStalePrivateTempFolders();

inline constexpr const char* kDeviceInfoFileName = "x5_Info.xml";
inline constexpr const char* kChosenFirmwareFileName = "ulTEK_FW_40.hfm";
