// Enter in the program's dialogs presses the button with the focus, as Space does: never a
// default button that closes the dialog (or, on the launch window, the program) while another
// button has the focus.
#include "CAboutDlg.h"
#include "CAddDeviceDlg.h"
#include "CChangeModuleDlg.h"
#include "CConfigurationMessageDlg.h"
#include "CFileTransmissionDlg.h"
#include "CNetworkInterfaceDlg.h"
#include "CNewProjectDlg.h"
#include "CPreferenceDlg.h"
#include "CVerifyPasswordDlg.h"
#include "ConfirmDeleteDlg.h"
#include "ConfirmImportDlg.h"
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

// Shows the dialog, gives the button at index the focus and presses Enter into it. Returns the
// buttons whose click Enter set off. A dialog a click opens over it is cancelled at once.
QStringList clickedByEnterOn(CDialogBase& dialog, qsizetype index, QString& focused)
{
    if (!dialog.Create())
        return {QStringLiteral("<not built>")};
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return {QStringLiteral("<not active>")};
    const QList<QAbstractButton*> buttons = pushButtons(dialog);
    if (index >= buttons.size())
        return {QStringLiteral("<no button %1>").arg(index)};
    QStringList clicked;
    for (QAbstractButton* button : buttons)
        QObject::connect(button, &QAbstractButton::clicked, &dialog,
                         [&clicked, button] { clicked << describe(button); });
    QTimer nested;
    QObject::connect(&nested, &QTimer::timeout, [&dialog] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog)
            if (auto* over = qobject_cast<QDialog*>(modal))
                over->reject();
    });
    nested.start(1);
    buttons[index]->setFocus(Qt::TabFocusReason);
    focused = describe(buttons[index]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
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
    const std::map<const char*, std::function<std::unique_ptr<CDialogBase>()>> dialogs = {
        {"About", [] { return std::make_unique<CAboutDlg>(); }},
        {"Add Module", [this] { return std::make_unique<CAddDeviceDlg>(model); }},
        {"Change Module", [this] { return std::make_unique<CChangeModuleDlg>(model); }},
        {"Configuration Message", [] { return std::make_unique<CConfigurationMessageDlg>(std::vector<SlotConfigEntry>{}); }},
        {"File Transmission", [this] { return std::make_unique<CFileTransmissionDlg>(&log); }},
        {"Network Interface", [] { return std::make_unique<CNetworkInterfaceDlg>(QString()); }},
        {"New Project", [] { return std::make_unique<CNewProjectDlg>(); }},
        {"Preferences", [] { return std::make_unique<CPreferenceDlg>(); }},
        {"Verify Password", [] { return std::make_unique<CVerifyPasswordDlg>(); }},
        {"Confirm Delete", [] { return std::make_unique<ConfirmDeleteDlg>(); }},
        {"Confirm Import", [] { return std::make_unique<ConfirmImportDlg>(); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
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
