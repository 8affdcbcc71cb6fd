// What a screen reader says of the controls of every device and menu dialog, opened as the menu
// opens it, those built in code too: each control the Tab key stops at has a name, and no other
// control of its dialog has the same one. The fields the sweep once found nameless or sharing a
// name are checked by their words.
#include "CConfigErrorsDlg.h"
#include "CDialogBase.h"
#include "CFwrUpdateDlg.h"
#include "CLaunchDlg.h"
#include "CNewProjectDlg.h"
#include "CTimeSyncDlg.h"
#include "CToolBaseDlg.h"
#include "DeviceDialogIds.h"
#include "EveryDialog.h"
#include "ILogLineSink.h"
#include "ProjectDialogFixture.h"
#include "QtTextPrinters.h"
#include "RecordingFileDialogService.h"
#include "SpokenNames.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct DroppedLogLines : ILogLineSink {
    void AddLogLine(const QString&) override {}
};

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// Each control of the shown dialog that Tab stops at without a name, or with the name of another.
QStringList namingFaults(QWidget& dialog, int& controls)
{
    QStringList faults;
    QMap<QString, QString> holders; // a name -> its first holder
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!IsOwnTabStop(widget) || !widget->isVisibleTo(&dialog))
            continue;
        ++controls;
        const QString name = SpokenName(widget).trimmed();
        if (name.isEmpty())
            faults << describe(widget) + QStringLiteral(": no name");
        else if (holders.contains(name))
            faults << QStringLiteral("\"%1\" names %2 and %3").arg(name, holders.value(name), describe(widget));
        else
            holders.insert(name, describe(widget));
    }
    return faults;
}

class DialogNamesSweepTest : public ProjectDialogTest {
protected:
    void SetUp() override
    {
        ProjectDialogTest::SetUp();
        // The program's own DefaultSettings.ini, whose texts some dialogs' labels take.
        SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR));
        MakeProject(model, true, 9, QString::fromUtf8(kCPU4100C), QString::fromUtf8(kPower15W));
    }

    // The device dialog of the command, shown as the Device menu shows it.
    std::unique_ptr<CToolBaseDlg> deviceDialog(int command)
    {
        auto dialog = std::make_unique<CToolBaseDlg>(model, &log, command, QString());
        EXPECT_TRUE(dialog->Create());
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    RecordingFileDialogService files;
    DroppedLogLines log;
    CDataCenter model;
};

// The dialogs the sweep must reach, by the names the menus give them.
const QStringList kSweptDialogs = {
    // the Device menu's, and File Transmission and Network Interface
    QStringLiteral("Send Configuration"), QStringLiteral("Read Configuration"), QStringLiteral("Device Information"),
    QStringLiteral("Synchronise Time"), QStringLiteral("Update Module Firmware"),
    QStringLiteral("Send File for Processing"), QStringLiteral("Calibrate"), QStringLiteral("Change Password"),
    QStringLiteral("System and Service Logs"), QStringLiteral("Diagnostic Console"),
    QStringLiteral("Reset IEC Resources"), QStringLiteral("IEC Resource State"), QStringLiteral("Warm Reset"),
    QStringLiteral("Restart"), QStringLiteral("Reset to Defaults"), QStringLiteral("Login"),
    QStringLiteral("File Transmission"), QStringLiteral("Network Interface"), QStringLiteral("Progress"),
    QStringLiteral("Configuration Errors"),
    // the File, Tools and Help menus' and the launch window
    QStringLiteral("New Project"), QStringLiteral("New Project CPU"), QStringLiteral("Add Module"),
    QStringLiteral("Change Module"), QStringLiteral("Preferences"), QStringLiteral("About"),
    QStringLiteral("Configuration Message"), QStringLiteral("Confirm Import"), QStringLiteral("Confirm Delete"),
    QStringLiteral("Launch"),
};

TEST_F(DialogNamesSweepTest, EveryFocusableControlOfEveryDialogHasANameOfItsOwn)
{
    CNewProjectDlg newProject;
    QStringList faults;
    QSet<QString> swept;
    int controls = 0;
    const auto sweep = [&](const QString& name, QDialog& dialog) {
        QApplication::processEvents();
        for (const QString& fault : namingFaults(dialog, controls))
            faults << name + QStringLiteral(": ") + fault;
        swept.insert(name);
    };
    for (const auto& [name, make] : EveryDialog(model, log, newProject)) {
        const std::unique_ptr<CDialogBase> dialog = make();
        ASSERT_TRUE(dialog->Create()) << name.toStdString();
        dialog->show();
        sweep(name, *dialog);
    }
    // Dialogs built in code, not from a template; the launch window builds itself as it runs.
    CConfigErrorsDlg errors(QStringLiteral("The controller reports configuration errors."),
                            {{QStringLiteral("Slot:1"), 0x8001U}, {QStringLiteral("Slot:2"), 0x8002U}});
    errors.show();
    sweep(QStringLiteral("Configuration Errors"), errors);
    CLaunchDlg launch(false);
    QTimer::singleShot(0, &launch, [&] {
        sweep(QStringLiteral("Launch"), launch);
        launch.reject();
    });
    launch.DoModal();

    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    for (const QString& name : kSweptDialogs)
        EXPECT_TRUE(swept.contains(name)) << name.toStdString() << " was not swept";
    EXPECT_GT(controls, 150) << "the sweep reached the dialogs' controls";
}

// Synchronise Time's date and time fields are the label's, and Update Module Firmware's two
// module lists are told apart.
TEST_F(DialogNamesSweepTest, TheClockFieldsAndTheFirmwareListsSayTheirOwnNames)
{
    const std::unique_ptr<CToolBaseDlg> clock = deviceDialog(kCmdTimeSync);
    ASSERT_NE(clock->timeSyncPage(), nullptr);
    EXPECT_EQ(SpokenName(clock->timeSyncPage()->datePicker()), QStringLiteral("Date"));
    EXPECT_EQ(SpokenName(clock->timeSyncPage()->timePicker()), QStringLiteral("Time"));

    const std::unique_ptr<CToolBaseDlg> firmware = deviceDialog(kCmdModuleFirmware);
    ASSERT_NE(firmware->firmwarePage(), nullptr);
    EXPECT_EQ(SpokenName(firmware->firmwarePage()->control(kListDeviceModules)),
              QStringLiteral("Modules of the controller"));
    EXPECT_EQ(SpokenName(firmware->firmwarePage()->control(kListFirmwareModules)),
              QStringLiteral("Modules of the firmware file"));
}

// The Device field, empty: its name is said once, by the combo box; its text field, which a
// screen reader says in place of an empty text, has no name of its own to repeat. Typed into, the
// field's text is its value.
TEST_F(DialogNamesSweepTest, AnEmptyDeviceFieldSaysItsNameOnce)
{
    const std::unique_ptr<CToolBaseDlg> dialog = deviceDialog(kCmdRestart);
    auto* device = dialog->item<QComboBox>(kComboDeviceAddress);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->lineEdit(), nullptr);
    device->setEditText(QString());
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(device);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(device->lineEdit());
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(combo->text(QAccessible::Name), QStringLiteral("Device"));
    EXPECT_EQ(combo->text(QAccessible::Value), QString());
    EXPECT_EQ(text->text(QAccessible::Name), QString());
    EXPECT_EQ(text->text(QAccessible::Value), QString());

    device->setEditText(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(combo->text(QAccessible::Name), QStringLiteral("Device"));
    EXPECT_EQ(text->text(QAccessible::Value), QStringLiteral("127.0.0.1"));
}

} // namespace
