// Enter in the program's dialogs presses the button with the focus, as Space does: never a
// default button that closes the dialog (or, on the launch window, the program) while another
// button has the focus. Every dialog built on the dialog base is swept: the project and module
// dialogs, the device dialog of every device command with its page, the progress window and the
// dialogs the pages open, each run in its own modal loop.
#include "CAboutDlg.h"
#include "CAddDeviceDlg.h"
#include "CChangeModuleDlg.h"
#include "CConfigurationMessageDlg.h"
#include "CDNP3AdvanceSettingDlg.h"
#include "CExternalDeviceSettingDlg.h"
#include "CHARTSensorSettingDlg.h"
#include "CCreateTagDlg.h"
#include "CFileTransmissionDlg.h"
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
#include "ILogLineSink.h"
#include "ProjectDialogFixture.h"
#include "RecordingFileDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

struct DroppedLogLines : ILogLineSink {
    void AddLogLine(const QString&) override {}
};

constexpr int kTagsForm = 100;
constexpr int kDeviceCommands[] = {
    kCmdSendConfiguration, kCmdDeviceInformation, kCmdTimeSync,       kCmdRestart,           kCmdReset,
    kCmdModuleFirmware,    kCmdSendFileForProcessing, kCmdReadConfiguration, kCmdWarmReset, kCmdCalibration,
    kCmdChangePassword,    kCmdIecReset,          kCmdIecResources,   kCmdLogSettings,       kCmdDiagnosticConsole,
};

// The buttons that Enter may press: push-like ones, not check boxes or radio buttons (Enter there
// is the dialog's default, as everywhere).
QList<QAbstractButton*> pushButtons(QWidget& dialog)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) && button->isVisible() &&
            button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
            buttons.append(button);
    }
    return buttons;
}

QString describe(const QAbstractButton* button)
{
    return button->objectName() + u' ' + button->text();
}

// Runs the dialog in its own modal loop, gives the button at index the focus and presses Enter
// into it. Returns the buttons whose click Enter set off. The buttons' own handlers are cut first:
// the sweep asks only which button Enter presses, so no press reaches a device, a file or a
// dialog of its own.
QStringList clickedByEnterOn(CDialogBase& dialog, qsizetype index, QString& focused)
{
    if (!dialog.Create())
        return {QStringLiteral("<not built>")};
    QStringList clicked;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        const QList<QAbstractButton*> buttons = pushButtons(dialog);
        if (!QTest::qWaitForWindowActive(&dialog))
            clicked << QStringLiteral("<not active>");
        else if (index >= buttons.size())
            clicked << QStringLiteral("<no button %1>").arg(index);
        else {
            for (QAbstractButton* button : buttons) {
                QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
                QObject::connect(button, &QAbstractButton::clicked, &dialog,
                                 [&clicked, button] { clicked << describe(button); });
            }
            buttons[index]->setFocus(Qt::TabFocusReason);
            focused = describe(buttons[index]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        dialog.done(QDialog::Rejected);
    });
    dialog.DoModal();
    return clicked;
}

class DialogEnterKeyTest : public ProjectDialogTest {
protected:
    RecordingFileDialogService files;
    DroppedLogLines log;
    CDataCenter model;
};

TEST_F(DialogEnterKeyTest, EnterPressesTheFocusedButtonInEveryDialog)
{
    MakeProject(model, true, 9, QString::fromUtf8(kCPU4100C), QString::fromUtf8(kPower15W));
    CNewProjectDlg newProject;
    std::map<QString, std::function<std::unique_ptr<CDialogBase>()>> dialogs = {
        {"About", [] { return std::make_unique<CAboutDlg>(); }},
        {"Add Module", [this] { return std::make_unique<CAddDeviceDlg>(model); }},
        {"Change Module", [this] { return std::make_unique<CChangeModuleDlg>(model); }},
        {"Configuration Message", [] { return std::make_unique<CConfigurationMessageDlg>(std::vector<SlotConfigEntry>{}); }},
        {"File Transmission", [this] { return std::make_unique<CFileTransmissionDlg>(&log); }},
        {"Network Interface", [] { return std::make_unique<CNetworkInterfaceDlg>(QString()); }},
        {"New Project", [] { return std::make_unique<CNewProjectDlg>(); }},
        {"New Project CPU", [&newProject] { return std::make_unique<CNewProjectCPUDlg>(&newProject); }},
        {"Preferences", [] { return std::make_unique<CPreferenceDlg>(); }},
        {"Verify Password", [] { return std::make_unique<CVerifyPasswordDlg>(); }},
        {"Confirm Delete", [] { return std::make_unique<ConfirmDeleteDlg>(); }},
        {"Confirm Import", [] { return std::make_unique<ConfirmImportDlg>(); }},
        {"Progress", [] { return std::make_unique<CToolProgressBarDlg>(ProgressMode::FileTransfer); }},
        {"Tag Select", [this] { return std::make_unique<CTagSelectDlg>(model, &log, true, kTagsForm); }},
        {"Modbus Tag Select",
         [this] {
             return std::make_unique<CModbusTagSelectDlg>(model, &log, true, std::vector<int>{}, 0, 0,
                                                          CModbusTagSelectDlg::kNoTypeIndex);
         }},
        {"Create Tag", [this] { return std::make_unique<CCreateTagDlg>(CCreateTagDlg::Selectors{{1, 2}, {}}, model); }},
        {"Mail Recipients",
         [] { return std::make_unique<CRecipientEditDlg>(kMailRecipientEditor, QStringLiteral("a@b.c"), QStringLiteral("A")); }},
        {"HART Sensors", [] { return std::make_unique<CHARTSensorSettingDlg>(0, std::vector<HARTSensorEntry>{}, nullptr); }},
        {"DNP3 Master", [this] { return std::make_unique<CDNP3AdvanceSettingDlg>(0, &model.GetDnp3Outstation()); }},
        {"External Device", [this] { return std::make_unique<CExternalDeviceSettingDlg>(model, 0, nullptr); }},
    };
    model.AddModbusMasterDevice(MODBUS_EXTERNAL_DEVICE_SETTINGS{});
    for (const int command : kDeviceCommands)
        dialogs.emplace(QStringLiteral("Device %1").arg(command), [this, command] {
            return std::make_unique<CToolBaseDlg>(model, &log, command, QString());
        });
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name.toStdString());
        qsizetype count = 0;
        {
            const std::unique_ptr<CDialogBase> counted = make();
            ASSERT_TRUE(counted->Create());
            counted->show();
            count = pushButtons(*counted).size();
        }
        EXPECT_GT(count, 0);
        for (qsizetype index = 0; index < count; ++index) {
            const std::unique_ptr<CDialogBase> dialog = make();
            QString focused;
            const QStringList clicked = clickedByEnterOn(*dialog, index, focused);
            EXPECT_EQ(clicked, QStringList{focused});
        }
    }
}

} // namespace
