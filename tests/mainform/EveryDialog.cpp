/*
 * Builds, for each dialog a sweep opens, a maker that constructs a new instance on every call,
 * keyed by the name the test reports. The fixed entries come first, and then one tool dialog per
 * device command from the table below. Makers capture model, log and newProject by reference, so
 * those objects must outlive both the map and every dialog it makes.
 */
#include "EveryDialog.h"

#include "CAboutDlg.h"
#include "CAddDeviceDlg.h"
#include "CCreateTagDlg.h"
#include "CChangeModuleDlg.h"
#include "CConfigurationMessageDlg.h"
#include "CDNP3AdvanceSettingDlg.h"
#include "CDataCenter.h"
#include "CExternalDeviceSettingDlg.h"
#include "CFileTransmissionDlg.h"
#include "CHARTSensorSettingDlg.h"
#include "CMailEdit.h"
#include "CModbusTagSelectDlg.h"
#include "CNetworkInterfaceDlg.h"
#include "CNewProjectCPUDlg.h"
#include "CNewProjectDlg.h"
#include "CPreferenceDlg.h"
#include "CRecipientEditDlg.h"
#include "CTagSelectDlg.h"
#include "CToolBaseDlg.h"
#include "CToolProgressBarDlg.h"
#include "CVerifyPasswordDlg.h"
#include "ConfirmDeleteDlg.h"
#include "ConfirmImportDlg.h"
#include "DeviceDialogIds.h"

namespace {

constexpr int kTagsForm = 100;

// A device command and the key its tool dialog gets in the map; names must differ from one another
// and from the fixed keys.
struct DeviceCommand {
    int command;
    const char* name;
};

constexpr DeviceCommand kDeviceCommands[] = {
    {kCmdSendConfiguration, "Send Configuration"},
    {kCmdReadConfiguration, "Read Configuration"},
    {kCmdDeviceInformation, "Device Information"},
    {kCmdTimeSync, "Synchronise Time"},
    {kCmdModuleFirmware, "Update Module Firmware"},
    {kCmdSendFileForProcessing, "Send File for Processing"},
    {kCmdCalibration, "Calibrate"},
    {kCmdChangePassword, "Change Password"},
    {kCmdLogSettings, "System and Service Logs"},
    {kCmdDiagnosticConsole, "Diagnostic Console"},
    {kCmdIecReset, "Reset IEC Resources"},
    {kCmdIecResources, "IEC Resource State"},
    {kCmdWarmReset, "Warm Reset"},
    {kCmdRestart, "Restart"},
    {kCmdReset, "Reset to Defaults"},
};

} // namespace

std::map<QString, DialogMaker> EveryDialog(CDataCenter& model, ILogLineSink& log, CNewProjectDlg& newProject)
{
    // This runs on every call to EveryDialog, before any maker runs, so calling the function twice
    // on one model adds two devices.
    model.AddModbusMasterDevice(MODBUS_EXTERNAL_DEVICE_SETTINGS{});
    // Nothing is constructed here; each lambda builds its dialog only when called, so one maker
    // may be called again for a fresh instance.
    std::map<QString, DialogMaker> dialogs = {
        {"About", [] { return std::make_unique<CAboutDlg>(); }},
        {"Add Module", [&model] { return std::make_unique<CAddDeviceDlg>(model); }},
        {"Change Module", [&model] { return std::make_unique<CChangeModuleDlg>(model); }},
        {"Configuration Message",
         [] { return std::make_unique<CConfigurationMessageDlg>(std::vector<SlotConfigEntry>{}); }},
        {"File Transmission", [&log] { return std::make_unique<CFileTransmissionDlg>(&log); }},
        {"Network Interface", [] { return std::make_unique<CNetworkInterfaceDlg>(QString()); }},
        {"New Project", [] { return std::make_unique<CNewProjectDlg>(); }},
        {"New Project CPU", [&newProject] { return std::make_unique<CNewProjectCPUDlg>(&newProject); }},
        {"Preferences", [] { return std::make_unique<CPreferenceDlg>(); }},
        {"Login", [] { return std::make_unique<CVerifyPasswordDlg>(); }},
        {"Confirm Delete", [] { return std::make_unique<ConfirmDeleteDlg>(); }},
        {"Confirm Import", [] { return std::make_unique<ConfirmImportDlg>(); }},
        {"Progress", [] { return std::make_unique<CToolProgressBarDlg>(ProgressMode::FileTransfer); }},
        {"Tag Select", [&model, &log] { return std::make_unique<CTagSelectDlg>(model, &log, true, kTagsForm); }},
        {"Modbus Tag Select",
         [&model, &log] {
             return std::make_unique<CModbusTagSelectDlg>(model, &log, true, std::vector<int>{}, 0, 0,
                                                          CModbusTagSelectDlg::kNoTypeIndex);
         }},
        {"Create Tag",
         [&model] { return std::make_unique<CCreateTagDlg>(CCreateTagDlg::Selectors{{1, 2}, {}}, model); }},
        {"Mail Recipients",
         [] {
             return std::make_unique<CRecipientEditDlg>(kMailRecipientEditor, QStringLiteral("a@b.c"),
                                                        QStringLiteral("A"));
         }},
        {"HART Sensors",
         [] { return std::make_unique<CHARTSensorSettingDlg>(0, std::vector<HARTSensorEntry>{}, nullptr); }},
        {"DNP3 Master",
         [&model] { return std::make_unique<CDNP3AdvanceSettingDlg>(0, &model.GetDnp3Outstation()); }},
        {"External Device", [&model] { return std::make_unique<CExternalDeviceSettingDlg>(model, 0, nullptr); }},
    };
    // Every command in the table gets a CToolBaseDlg that differs from the others only in its
    // command value.
    for (const DeviceCommand& device : kDeviceCommands) {
        const int command = device.command;
        // emplace leaves an existing key untouched, so a command named like a fixed entry would
        // keep the fixed dialog and lose its own. The command is captured by value, giving each
        // maker its own copy.
        dialogs.emplace(QString::fromLatin1(device.name), [&model, &log, command] {
            return std::make_unique<CToolBaseDlg>(model, &log, command, QString());
        });
    }
    // std::map orders its keys by QString comparison, so a sweep meets the dialogs by name, not in
    // table order.
    return dialogs;
}
