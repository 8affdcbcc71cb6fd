// A change that worked is said to a screen reader as the log pane records it: the main window on a
// desktop with the accessibility bus, a listener registered as a screen reader registers, and the
// user's keys as the X server delivers them. The log's list takes its new row silently; the
// success comes as a notification shown with the line's words, which a screen reader speaks. A
// refusal is said by its box alone.
#include "AtSpiListener.h"
#include "CAddDeviceDlg.h"
#include "CDeviceForm.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CRecipientEditDlg.h"
#include "CTemplatePlacer.h"
#include "CDataCenter.h"
#include "CToolBaseDlg.h"
#include "DesktopSession.h"
#include "DeviceDialogIds.h"
#include "DeviceSimulator.h"
#include "KeyboardUser.h"
#include "LaunchAction.h"
#include "LoginBoxTyping.h"
#include "MainFormIds.h"
#include "QtMessageBoxService.h"
#include "QtTextPrinters.h"
#include "RecordingMessageBoxService.h"
#include "RichProject.h"
#include "ScopedMessageBoxService.h"
#include "ScreenReaderAnnouncer.h"
#include "WhenReady.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

constexpr unsigned kControlMask = 1U << 2; // X's ControlMask, without Xlib's macros
const QString kNotificationRole = QStringLiteral("notification");

// A notification shown: what a screen reader speaks of it is its name.
bool isNotificationShown(const AtSpiEvent& e)
{
    return e.type == "object:state-changed:showing" && e.detail1 == 1 && e.role == kNotificationRole;
}

// The window with the rich project opened, as from the command line; the listener registered
// after the open, whose own events a screen reader works through before what follows.
class SuccessSaidOnDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DesktopSkipReason().isEmpty())
            GTEST_SKIP() << DesktopSkipReason().toStdString();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(writeProject(project));
        frame = std::make_unique<CMainFrame>();
        if (const QScreen* screen = frame->screen())
            frame->setGeometry(screen->availableGeometry());
        frame->showMaximized();
        bool ran = false;
        const LaunchAction action = LaunchActionFor(kLaunchChoiceCommandLine, {project});
        QTimer::singleShot(0, frame.get(), [&] {
            frame->RunLaunchAction(action);
            ran = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, kWindowWaitMs));
        ASSERT_EQ(frame->GetProjectPath(), project);
        ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopKeyboard::InputFocusWindow() == frame.get(); }, kWindowWaitMs));
        // The open is a success said on its own, before the listener hears the cases' words.
        const QString opened = QStringLiteral("Project %1 opened.").arg(project);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetLogForm()->announcer()->Words() == opened; }, kWindowWaitMs))
            << frame->GetLogForm()->announcer()->Words().toStdString();
        ASSERT_EQ(listener.Start().toStdString(), "");
    }

    // The rich project, with room for one more e-mail alarm.
    virtual bool writeProject(const QString& path) const
    {
        CDataCenter model;
        if (!BuildRichProject(model))
            return false;
        model.AlarmMail.Entries.pop_back();
        model.ProjectName = QFileInfo(path).completeBaseName();
        return model.SaveProject(path).Ok();
    }

    QTreeWidget* tree() const { return frame->GetDeviceForm()->tree(); }
    CPropertyUIDialog* shownPage() const { return frame->GetPropertyForm()->VisiblePage(); }

    // The node of that text chosen in the tree, its page shown.
    void showNode(const QString& text)
    {
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree()); *it && !node; ++it) {
            if ((*it)->text(0) == text)
                node = *it;
        }
        ASSERT_NE(node, nullptr) << text.toStdString();
        tree()->setFocus();
        tree()->setCurrentItem(node);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownPage() && shownPage()->isVisible(); }, kWindowWaitMs));
    }

    // The shown page's control of that name, given the focus as Tab gives it.
    QWidget* focusControl(const QString& name) { return focusControl(*shownPage(), name); }
    // The same in that window.
    static QWidget* focusControl(const QWidget& window, const QString& name)
    {
        QWidget* found = control(window, name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        if (!found)
            return nullptr;
        found->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == found; }, kWindowWaitMs))
            << name.toStdString();
        return found;
    }
    // The window's visible control of that name: a field by its accessible name, a button by its text.
    static QWidget* control(const QWidget& window, const QString& name)
    {
        QWidget* found = nullptr;
        for (QWidget* candidate : window.findChildren<QWidget*>()) {
            const auto* button = qobject_cast<QPushButton*>(candidate);
            const QString its = button ? button->text().remove(u'&') : candidate->accessibleName();
            if (candidate->isVisible() && candidate->focusPolicy() != Qt::NoFocus && its == name)
                found = candidate;
        }
        return found;
    }

    // The field's text replaced as a user replaces it: Ctrl+A, then the keys.
    void typeInto(const QString& field, const QString& text)
    {
        QWidget* edit = focusControl(field);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(DesktopKeyboard::Press(XK_a, kControlMask));
        ASSERT_TRUE(DesktopKeyboard::Type(text));
        // The keys are the server's to deliver: they have all come when the field shows them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->property("text").toString() == text; }, kWindowWaitMs))
            << field.toStdString() << ": " << edit->property("text").toString().toStdString();
    }

    // The shown page's button pressed with Space, as the user presses it.
    void pressButton(const QString& text)
    {
        ASSERT_NE(focusControl(text), nullptr);
        ASSERT_TRUE(DesktopKeyboard::Press(XK_space));
    }

    // The words of each notification shown so far.
    QStringList notificationsSaid() const
    {
        QStringList said;
        for (const AtSpiEvent& event : listener.Events()) {
            if (isNotificationShown(event))
                said << event.name;
        }
        return said;
    }

    // A notification shown with those words: what a screen reader speaks.
    bool heard(const QString& words) const
    {
        return listener.WaitFor([&](const AtSpiEvent& e) { return isNotificationShown(e) && e.name == words; },
                                kWindowWaitMs);
    }

    CListCtrlEx* log() const { return frame->GetLogForm()->list(); }
    QString newestLogLine() const { return log()->GetItemText(0, 2); }
    bool logHolds(const QString& line) const
    {
        for (int row = 0; row < log()->GetItemCount(); ++row) {
            if (log()->GetItemText(row, 2) == line)
                return true;
        }
        return false;
    }

    QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("pump.pelx"));
    AtSpiListener listener;
    // A box no case asks for is recorded and answered, not left waiting.
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    std::unique_ptr<CMainFrame> frame;
};

struct TypedText {
    const char* field;
    const char* text;
};

struct PageCase {
    const char* name;
    const char* node;
    std::vector<TypedText> typed;
    const char* button;
    const char* line; // the log's newest line
    const char* said; // the lines of the press that tell of a success, said together
};

void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.name;
}

const PageCase kPageCases[] = {
    {"ApplyOnAnalogInput", "Analog Input", {}, "Apply", "[Analog Input] Entry 1 modified.",
     "[Analog Input] Entry 1 modified."},
    {"ApplyOnDnp3Masters", "DNP3 Masters", {}, "Apply", "[DNP3 Outstation DNP3 Masters] Entry 0 modified.",
     "[DNP3 Outstation DNP3 Masters] Entry 0 modified."},
    // The service's settings go in with the set, and say so first.
    {"AddOnModbusSlave", "Modbus Slave", {{"Set Name", "Spoken"}, {"Start Address", "5000"}}, "Add",
     "[Modbus Slave] Entry 33 added.", "[Modbus Slave] Settings applied. [Modbus Slave] Entry 33 added."},
    // The tags the entry takes are said with it, in the order the log took them.
    {"AddOnEmailAlarm", "Email Alarm", {{"Name", "Spoken"}}, "Add", "[Email Alarm] Entry 8 added.",
     "Tag MailTrigger_13 created. Tag MailStatus_13 created. [Email Alarm] Entry 8 added."},
};

class PageSuccessSaidTest : public SuccessSaidOnDesktopTest, public testing::WithParamInterface<PageCase> {};

// The page's button pressed: the log's line, and the same words said, once.
TEST_P(PageSuccessSaidTest, TheLinesWordsAreSaid)
{
    const PageCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(showNode(QString::fromUtf8(c.node)));
    for (const TypedText& typed : c.typed)
        ASSERT_NO_FATAL_FAILURE(typeInto(QString::fromUtf8(typed.field), QString::fromUtf8(typed.text)));
    ASSERT_NO_FATAL_FAILURE(pressButton(QString::fromUtf8(c.button)));
    const QString line = QString::fromUtf8(c.line);
    ASSERT_TRUE(QTest::qWaitFor([&] { return newestLogLine() == line; }, kWindowWaitMs))
        << newestLogLine().toStdString() << " " << boxes.texts().join(u' ').toStdString();
    const QString said = QString::fromUtf8(c.said);
    EXPECT_TRUE(heard(said)) << listener.Describe();
    EXPECT_EQ(notificationsSaid().join(u'|').toStdString(), said.toStdString());
    EXPECT_EQ(boxes.texts(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Pages, PageSuccessSaidTest, testing::ValuesIn(kPageCases),
                         [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// A set the page refuses (its start address past the last): the box is spoken (an alert),
// answered with Return, and nothing is said as a success, nor written to the log.
TEST_F(SuccessSaidOnDesktopTest, ARefusalIsSaidByItsBoxAlone)
{
    ASSERT_NO_FATAL_FAILURE(showNode(QStringLiteral("Modbus Slave")));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("Set Name"), QStringLiteral("Spoken")));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("Start Address"), QStringLiteral("70000")));
    const int lines = log()->GetItemCount();
    QtMessageBoxService realBoxes;
    ScopedMessageBoxService scopedRealBoxes(realBoxes);
    KeyboardUser user;
    ASSERT_NO_FATAL_FAILURE(pressButton(QStringLiteral("Add")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.answered.isEmpty() && !QApplication::activeModalWidget(); },
                                kWindowWaitMs));
    EXPECT_EQ(user.answered, QStringList{QStringLiteral("QMessageBox")});
    // The box came up (a window of its own), and the focus came back to the refused field after it,
    // later than anything the refusal might have sent.
    const QString frameTitle = frame->windowTitle();
    EXPECT_TRUE(listener.WaitFor(
        [&](const AtSpiEvent& e) { return e.type == "window:activate" && e.text != frameTitle; }, kWindowWaitMs))
        << listener.Describe();
    EXPECT_TRUE(listener.WaitFor(
        [](const AtSpiEvent& e) { return e.type == "focus:" && e.name == "Start Address"; }, kWindowWaitMs))
        << listener.Describe();
    EXPECT_EQ(log()->GetItemCount(), lines) << newestLogLine().toStdString();
    EXPECT_EQ(notificationsSaid(), QStringList{});
}

// E-mail Recipients (Email Alarm > Recipients...): an address typed, Add; the list takes the row
// and that is said, while the dialog is still open. OK then closes it.
TEST_F(SuccessSaidOnDesktopTest, ARecipientAddedIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(showNode(QStringLiteral("Email Alarm")));
    const QString address = QStringLiteral("c@example.invalid");
    const QString words = QStringLiteral("c@example.invalid added to the recipients.");
    const auto editor = [] { return qobject_cast<CRecipientEditDlg*>(QApplication::activeModalWidget()); };
    QWidget* addressField = nullptr;
    WhenReady type(
        QStringLiteral("the recipients' dialog"),
        [&] { return editor() && DesktopKeyboard::InputFocusWindow() == editor(); },
        [&] {
            addressField = focusControl(*editor(), QStringLiteral("E-mail address"));
            ASSERT_NE(addressField, nullptr);
            ASSERT_TRUE(DesktopKeyboard::Type(address));
        });
    WhenReady add(
        QStringLiteral("the address typed"),
        [&] { return editor() && addressField && addressField->property("text").toString() == address; },
        [&] {
            ASSERT_NE(focusControl(*editor(), QStringLiteral("Add")), nullptr);
            ASSERT_TRUE(DesktopKeyboard::Press(XK_space));
        });
    bool saidWhileOpen = false;
    WhenReady close(
        QStringLiteral("the words"),
        [&] {
            const QStringList said = notificationsSaid();
            return editor() && said.contains(words);
        },
        [&] {
            saidWhileOpen = true;
            ASSERT_NE(focusControl(*editor(), QStringLiteral("OK")), nullptr);
            ASSERT_TRUE(DesktopKeyboard::Press(XK_space));
        });
    ASSERT_NO_FATAL_FAILURE(pressButton(QStringLiteral("Recipients...")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saidWhileOpen && !editor(); }, WhenReady::kDeadline.count()))
        << listener.Describe();
    EXPECT_EQ(notificationsSaid().join(u'|').toStdString(), words.toStdString());
    QWidget* to = control(*shownPage(), QStringLiteral("To"));
    ASSERT_NE(to, nullptr);
    EXPECT_TRUE(to->property("text").toString().contains(address)) << "OK took the list";
    EXPECT_EQ(boxes.texts(), QStringList{});
}

// Add Module on a new 4200 project, its I/O slots free: a module and a slot chosen with the
// arrows, Return for OK.
class ModuleAddedSaidTest : public SuccessSaidOnDesktopTest {
protected:
    bool writeProject(const QString& path) const override
    {
        CDataCenter model;
        CTemplatePlacer placer(model);
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Works");
        choice.ModelName = QStringLiteral("ulTEK 4200-2-C-T");
        return placer.BuildNewProject(choice) && model.SaveProject(path);
    }
};

TEST_F(ModuleAddedSaidTest, TheModuleAndItsSlotAreSaid)
{
    bool chosen = false;
    WhenReady choose(
        QStringLiteral("the add-module dialog"),
        [] {
            auto* dialog = qobject_cast<CAddDeviceDlg*>(QApplication::activeModalWidget());
            return dialog && DesktopKeyboard::InputFocusWindow() == dialog;
        },
        [&] {
            for (const unsigned long key : {XK_Down, XK_Tab, XK_Down, XK_Return})
                ASSERT_TRUE(DesktopKeyboard::Press(key));
            chosen = true;
        });
    frame->OnCommand(kCommandAddModule);
    ASSERT_TRUE(chosen);
    const QString words = QStringLiteral("Module 42M-2216 added in slot 2.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return newestLogLine() == words; }, kWindowWaitMs))
        << newestLogLine().toStdString();
    EXPECT_TRUE(heard(words)) << listener.Describe();
}

// Device Information against the simulator over loopback: the address typed, Get, the login; the
// list arrives and that is said.
TEST_F(SuccessSaidOnDesktopTest, DeviceInformationArrivingIsSaid)
{
    pelsim::DeviceSimulator simulator;
    frame->SetDevicePort(simulator.port());
    const auto tool = [] { return qobject_cast<CToolBaseDlg*>(QApplication::activeModalWidget()); };
    WhenReady get(
        QStringLiteral("the device information dialog"), [&] { return tool() && tool()->isActiveWindow(); },
        [&] {
            auto* address = tool()->item<QComboBox>(kComboDeviceAddress);
            address->setFocus(Qt::TabFocusReason);
            QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(address, QStringLiteral("127.0.0.1"));
            auto* ok = tool()->item<QPushButton>(IDOK);
            ok->setFocus(Qt::TabFocusReason);
            QTest::keyClick(ok, Qt::Key_Space);
        });
    WhenReady login(
        QStringLiteral("the login box"),
        [] { return qobject_cast<CVerifyPasswordDlg*>(QApplication::activeModalWidget()) != nullptr; },
        [] {
            TypeLogin(*qobject_cast<CVerifyPasswordDlg*>(QApplication::activeModalWidget()), QStringLiteral("root"),
                      QStringLiteral("root"));
        });
    int listed = 0;
    WhenReady close(
        QStringLiteral("the list"),
        [&] { return tool() && !tool()->operationRunning() && tool()->infoPage()->list()->GetItemCount() > 0; },
        [&] {
            listed = tool()->infoPage()->list()->GetItemCount();
            QTest::keyClick(tool(), Qt::Key_Escape);
        });
    frame->OnCommand(kCmdDeviceInformation);
    EXPECT_EQ(listed, 5);
    const QString words = QStringLiteral("Device information read: 5 lines listed.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return logHolds(words); }, kWindowWaitMs)) << newestLogLine().toStdString();
    EXPECT_TRUE(heard(words)) << listener.Describe();
    EXPECT_EQ(notificationsSaid().join(u'|').toStdString(), words.toStdString());
}

} // namespace
