// Enter in the program's dialogs presses the button with the focus, as Space does: never a
// default button that closes the dialog (or, on the launch window, the program) while another
// button has the focus. Every dialog built on the dialog base is swept: the project and module
// dialogs, the device dialog of every device command with its page, the progress window and the
// dialogs the pages open, each run in its own modal loop.
#include "CDialogBase.h"
#include "CNewProjectDlg.h"
#include "EveryDialog.h"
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
    const std::map<QString, DialogMaker> dialogs = EveryDialog(model, log, newProject);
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
