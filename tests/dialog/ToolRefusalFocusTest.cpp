// A refusal of the tool dialog's own fields, met as a user meets it: OK (or the list's choice)
// pressed, so the keys were there, and a box that says what is wrong with a field or that a
// choice is missing. Once the box is answered the keys are in the field or list it speaks of, also
// for a box held until the connection to the simulated controller has closed.

#include "OperationRun.h"

#include "CCalibrationDlg.h"
#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CTimeSyncDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoTexts.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "ListDialogLeaving.h"
#include "LogSettingsBlocks.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

// The cases compare the whole list of boxes, so these shared texts must match the dialog's wording
// word for word.
const QString kNoFile = QStringLiteral("Choose a file first.");
const QString kNoModule = QStringLiteral("No module is chosen: return fail.");
const QString kPcClockRefused = QStringLiteral("The PC's clock reads 1970-01-01 01:00:20; the controller's clock takes "
                                               "dates from 2000-01-01 to 2099-12-31 only, so nothing was sent to the "
                                               "controller.");

const QString kBadAddress = QStringLiteral("The device address must be four numbers from 0 to 255 separated by dots.");

// The address carries a port suffix, so it is not four dot-separated numbers and is refused with
// kBadAddress.
void useBadAddress(CToolBaseDlg& dialog)
{
    dialog.item<QComboBox>(kComboDeviceAddress)->setEditText(QStringLiteral("127.0.0.1:20124"));
}

// The controls a box may send the keys to, each named by its page and control id.
QWidget* deviceAddress(CToolBaseDlg& dialog)
{
    return dialog.control(kComboDeviceAddress);
}
QWidget* sendFileField(CToolBaseDlg& dialog)
{
    return dialog.filePage()->control(kEditFilePath);
}
QWidget* firmwareFileField(CToolBaseDlg& dialog)
{
    return dialog.firmwarePage()->control(kEditFilePath);
}
QWidget* firmwareModuleList(CToolBaseDlg& dialog)
{
    return dialog.firmwarePage()->control(kListFirmwareModules);
}
QWidget* calibrationModuleChoice(CToolBaseDlg& dialog)
{
    return dialog.calibrationPage()->control(kComboCalibrationModule);
}
QWidget* pcTimeChoice(CToolBaseDlg& dialog)
{
    return dialog.timeSyncPage()->control(kRadioUsePcTime);
}
QWidget* logSettingsList(CToolBaseDlg& dialog)
{
    return dialog.infoPage()->control(kListDeviceModules);
}

// True when the focused widget is the field itself or any widget inside it, such as a combo's line
// edit. False when either pointer is null, so lost focus fails the check.
bool holdsKeys(const QWidget* field, const QWidget* focused)
{
    return field && focused && (focused == field || field->isAncestorOf(focused));
}

// Names a widget for failure messages as its class name followed by its accessible name in quotes,
// or "no control" when nothing has the focus.
std::string nameOf(const QWidget* widget)
{
    return widget ? widget->metaObject()->className() + std::string(" \"") + widget->accessibleName().toStdString() +
                        '"'
                  : std::string("no control");
}

class ToolRefusalFocusTest : public OperationRunFixture {
protected:
    // A firmware file put in the path field and loaded, none of its modules ticked.
    void LoadFirmwareNoneTicked(CToolBaseDlg& dialog, const QByteArray& bytes)
    {
        // The file is written before its path goes into the field so that TakeFirmwareFile finds
        // it. An ASSERT failure here returns only from this helper, which is why the loop wraps
        // arrange in ASSERT_NO_FATAL_FAILURE.
        const QString path = writeFile(QStringLiteral("fw.hfm"), bytes);
        dialog.firmwarePage()->setItemText(kEditFilePath, path);
        ASSERT_TRUE(dialog.firmwarePage()->TakeFirmwareFile(path));
        // With every module unticked, OK meets an empty choice, and the refusal speaks of the
        // module list.
        dialog.firmwarePage()->TickAll(false);
    }
};

TEST_F(ToolRefusalFocusTest, OnceTheBoxIsAnsweredTheKeysAreInTheFieldItSpeaksOf)
{
    // A zero-byte project file, for the empty-file refusal.
    const QString emptyFile = writeFile(QStringLiteral("empty.pelx"), {});
    const QString project = writeFile(QStringLiteral("open.pelx"), projectFile());
    // Only the path is made here. The file is written inside that case's arrange step, but the
    // expected text needs the path when the table is built.
    const QString changedFirmware = folder_.filePath(QStringLiteral("changed.hfm"));
    // Each row gives the command whose dialog is made, the path preset on the file page, and the
    // path the main window reports as its open project (empty for none). It also gives a step run
    // after the dialog exists and before OK, the exact boxes expected, and the control that should
    // hold the keys afterwards.
    const struct {
        const char* label;
        int command;
        QString path;        // the file page's
        QString openProject; // the main window's
        std::function<void(CToolBaseDlg&)> arrange;
        QStringList said;
        QWidget* (*field)(CToolBaseDlg&);
    } cases[] = {
        {"send configuration: an address that is none", kCmdSendConfiguration, project, {}, useBadAddress,
         {kBadAddress}, deviceAddress},
        {"restart: an address that is none", kCmdRestart, {}, {}, useBadAddress, {kBadAddress}, deviceAddress},
        {"send configuration: no file chosen", kCmdSendConfiguration, {}, {}, [](CToolBaseDlg&) {}, {kNoFile},
         sendFileField},
        {"file for processing: no file chosen", kCmdSendFileForProcessing, {}, {}, [](CToolBaseDlg&) {}, {kNoFile},
         sendFileField},
        {"send configuration: an empty file", kCmdSendConfiguration, emptyFile, {}, [](CToolBaseDlg&) {},
         {QStringLiteral("The file is empty; nothing was sent: %1").arg(emptyFile)}, sendFileField},
        {"read configuration: into the open project's file", kCmdReadConfiguration, project, project,
         [](CToolBaseDlg&) {},
         {QStringLiteral("The configuration is not read into %1: it is the file of the project open in this window, "
                         "which would not be reloaded, and its next save would write over what was read. Choose "
                         "another file.")
              .arg(project)},
         sendFileField},
        {"module firmware: no file chosen", kCmdModuleFirmware, {}, {}, [](CToolBaseDlg&) {}, {kNoFile},
         firmwareFileField},
        {"module firmware, older format: nothing ticked", kCmdModuleFirmware, {}, {},
         [this](CToolBaseDlg& dialog) { LoadFirmwareNoneTicked(dialog, olderFormatFirmware()); }, {kNoModule},
         firmwareModuleList},
        {"module firmware, current format: nothing ticked", kCmdModuleFirmware, {}, {},
         [this](CToolBaseDlg& dialog) { LoadFirmwareNoneTicked(dialog, firmwareFile()); }, {kNoModule},
         firmwareModuleList},
        {"module firmware: the file rewritten since it was loaded", kCmdModuleFirmware, {}, {},
         [&](CToolBaseDlg& dialog) {
             // A one-module file is loaded and all of it ticked, then overwritten with a
             // two-module file. The list ticked at load then no longer matches the file on disk
             // when OK is pressed.
             writeFile(QStringLiteral("changed.hfm"), olderFormatFirmware());
             dialog.firmwarePage()->setItemText(kEditFilePath, changedFirmware);
             ASSERT_TRUE(dialog.firmwarePage()->TakeFirmwareFile(changedFirmware));
             dialog.firmwarePage()->TickAll(true);
             writeFile(QStringLiteral("changed.hfm"),
                       olderFormatFirmware({firmwareBlock("KERNEL_4100", 0x020401, 3000),
                                            firmwareBlock("ROOTFS_4100", 0x010001, 2000)}));
         },
         {QStringLiteral("The firmware file %1 no longer lists the modules it listed when it was loaded; nothing "
                         "was sent. Load it again and choose its modules.")
              .arg(changedFirmware)},
         firmwareFileField},
        {"calibration: nothing chosen", kCmdCalibration, {}, {}, [](CToolBaseDlg&) {},
         {LoadLangString(kStringNoCalibrationChoice)}, calibrationModuleChoice},
        {"calibration: the slot no longer takes the channel", kCmdCalibration, {}, {},
         [this](CToolBaseDlg& dialog) {
             // Channel 7 is chosen while the input module sits in the slot, then the module is
             // swapped. The expected refusal speaks of the channel the slot no longer takes.
             PutModule(kInput);
             ChooseCalibration(dialog, 7);
             PutModule(kOtherKind);
         },
         {QStringLiteral("The controller's modules changed: slot 1 no longer takes calibration on channel 7. "
                         "Nothing was sent; choose the module and channel again.")},
         calibrationModuleChoice},
        {"calibration: another module in the slot", kCmdCalibration, {}, {},
         [this](CToolBaseDlg& dialog) {
             // This is the same swap with channel 5. Here the expected refusal names the module
             // that now sits in the slot rather than the channel.
             PutModule(kInput);
             ChooseCalibration(dialog, 5);
             PutModule(kOtherKind);
         },
         {QStringLiteral("The controller's modules changed: slot 1 now holds 42M-5480 (0x2), not the 42M-5470 (0x1) "
                         "chosen. Nothing was sent; choose the module and channel again.")},
         calibrationModuleChoice},
        {"clock: the PC's clock refused before the connect", kCmdTimeSync, {}, {},
         [](CToolBaseDlg& dialog) {
             // A fixed reading outside the range the refusal quotes, so the time is turned down
             // before any connection is made.
             dialog.timeSyncPage()->SetClock([] { return QDateTime(QDate(1970, 1, 1), QTime(1, 0, 20)); });
         },
         {kPcClockRefused}, pcTimeChoice},
        {"clock: the PC's clock gone wrong during the connect", kCmdTimeSync, {}, {},
         [](CToolBaseDlg& dialog) {
             // A non-mutable lambda cannot change a captured int, so the count lives behind a
             // shared pointer. The first reading is valid and every later one is out of range, so
             // the first check passes and the one after it fails.
             auto readings = std::make_shared<int>(0);
             dialog.timeSyncPage()->SetClock([readings] {
                 return ++*readings == 1 ? QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7))
                                         : QDateTime(QDate(1970, 1, 1), QTime(1, 0, 20));
             });
         },
         {kPcClockRefused}, pcTimeChoice},
        {"log settings: nothing changed", kCmdLogSettings, {}, {},
         [this](CToolBaseDlg& dialog) { ExpectEndedCleanly(Run(dialog, kButtonReadSettings)); },
         {QStringLiteral("NO Change Setting Data")}, logSettingsList},
    };
    // Every case starts from default simulator data with no injected faults, so modules put in
    // place by one calibration case do not reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearFaults();
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        // Only the read-configuration case names an open project. The others give an empty path,
        // so the open-project check cannot fire for them.
        adjustHooks_ = [&c](ToolDialogHooks& hooks) { hooks.openProjectPath = c.openProject; };
        CToolBaseDlg& dialog = Make(c.command, c.path);
        // Stops this case if arrange hit a fatal assertion, since OK on a half-prepared dialog
        // would raise a different box.
        ASSERT_NO_FATAL_FAILURE(c.arrange(dialog));
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        // The lists are compared as a whole: exactly the boxes listed, in order, so an extra box
        // or a changed word fails.
        EXPECT_EQ(outcome.boxes, c.said);
        QWidget* field = c.field(dialog);
        // A null control would make holdsKeys false anyway. Asserting here tells a missing control
        // apart from misplaced focus.
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(holdsKeys(field, outcome.focused)) << "the keys are in " << nameOf(outcome.focused);
    }
    // Checked once after all cases: none of the refusals let a calibration or a stored file
    // through to the simulator.
    EXPECT_TRUE(simulator_.Snapshot().calibrations.empty());
    EXPECT_FALSE(simulator_.File(0).has_value()) << "no firmware was sent";
}

// Six service logs enabled, a seventh chosen, and the choice left with Tab: the box says no more
// may be enabled, and the keys go back to the list rather than on to the next control.
TEST_F(ToolRefusalFocusTest, ASeventhServiceLogRefusedSendsTheKeysBackToTheList)
{
    // Types 0 to 5 are enabled below, six in all, so type 6 is the seventh.
    constexpr std::uint16_t kSeventh = 6;
    simulator_.Update([](pelsim::SimDeviceData& d) {
        d.logSettings = pelsim::SimDeviceData::DefaultLogSettings();
        for (std::uint16_t type = 0; type < kSeventh; ++type)
            d.logSettings[type].state = kLogStateEnabled;
    });
    CToolBaseDlg& dialog = Make(kCmdLogSettings);
    // The read fills the list from the simulator's settings. Its boxes are cleared next, so only
    // the refusal is counted.
    ExpectEndedCleanly(Run(dialog, kButtonReadSettings));
    boxes_.Clear();
    RunModal(dialog, [&] {
        CGetDeviceInfoDlg* panel = dialog.infoPage();
        CListCtrlEx* list = panel->list();
        auto* choice = panel->item<QComboBox>(kComboLogChoice);
        int row = -1;
        // The row is found by the seventh type's name rather than by assuming its position.
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == LogTypeName(kSeventh))
                row = i;
        ASSERT_GE(row, 0);
        // The list must hold the focus for F2 to reach it and open the row's editor.
        list->setFocus(Qt::TabFocusReason);
        list->SelectRow(row);
        QTest::keyClick(list, Qt::Key_F2);
        ASSERT_TRUE(choice->hasFocus()) << "F2 opens the row's state choice";
        // The choice shows Enable without a pick, and Tab leaves it.
        choice->setCurrentIndex(choice->findText(QStringLiteral("Enable")));
        QTest::keyClick(choice, Qt::Key_Tab);
        // Lets the focus change and the box it raises be handled before the checks.
        QApplication::processEvents();
        EXPECT_EQ(boxes_.texts(), QStringList{LoadLangString(kStringTooManyServiceLogs)});
        // The refused change leaves the row at Disable.
        EXPECT_EQ(list->GetItemText(row, 1), QStringLiteral("Disable"));
        EXPECT_TRUE(holdsKeys(list, QApplication::focusWidget()))
            << "the keys are in " << nameOf(QApplication::focusWidget());
        // Leaving by Cancel ends the modal run so that RunModal can return.
        LeaveDialog(dialog, DialogLeave::Button, dialog.control(IDCANCEL));
    });
}

} // namespace
