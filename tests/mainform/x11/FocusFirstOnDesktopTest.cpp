// Tab into a field as a screen reader hears it on the accessibility bus: the field's first event
// is its focus. A caret event before it moved a screen reader there silently, which then took the
// focus as known and said nothing. The device dialogs' fields, with the E-mail Alarm page's
// password fields, heard all along (no caret event first), as the control rows; and a list
// reached by Tab gives its current row.
#include "AtSpiListener.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CFwrUpdateDlg.h"
#include "CListCtrlEx.h"
#include "CMainFrame.h"
#include "CModifyPasswordDlg.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CToolBaseDlg.h"
#include "CVerifyPasswordDlg.h"
#include "DesktopSession.h"
#include "DeviceDialogIds.h"
#include "HeardEvents.h"
#include "KeyboardUser.h"
#include "LaunchAction.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TreeNodeLookup.h"

#include <QAccessible>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

namespace {

constexpr int kEmailAlarmFormId = 137;
constexpr int kTagsFormId = 100;
const QString kFocus = QStringLiteral("focus:");
const QString kFocused = QStringLiteral("object:state-changed:focused");

// The windows a case opens; each case uses what it needs.
struct Windows {
    CDataCenter model;
    std::unique_ptr<CVerifyPasswordDlg> login;
    std::unique_ptr<CToolBaseDlg> tool;
    std::unique_ptr<CMainFrame> frame;

    CToolBaseDlg& Tool(int command)
    {
        tool = std::make_unique<CToolBaseDlg>(model, nullptr, command, QString());
        EXPECT_TRUE(tool->Create());
        return *tool;
    }

    // The main window with the sample open and the form's page shown.
    CPropertyUIDialog* Page(int formId)
    {
        frame = std::make_unique<CMainFrame>();
        if (const QScreen* screen = frame->screen())
            frame->setGeometry(screen->availableGeometry());
        frame->showMaximized();
        bool ran = false;
        const LaunchAction action =
            LaunchActionFor(kLaunchChoiceCommandLine, {QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT)});
        QTimer::singleShot(0, frame.get(), [&] {
            frame->RunLaunchAction(action);
            ran = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kWindowWaitMs));
        QTreeWidget* tree = frame->GetDeviceForm()->tree();
        QTreeWidgetItem* node = FirstNodeOfForm(tree, formId);
        EXPECT_NE(node, nullptr) << "the sample shows form " << formId;
        if (!node)
            return nullptr;
        tree->setCurrentItem(node);
        CPropertyUIDialog* page = frame->GetPropertyForm()->VisiblePage();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page && page->isVisible(); }, kWindowWaitMs));
        return page;
    }
};

QWidget* shown(QWidget* window)
{
    if (!window)
        return nullptr;
    window->show();
    window->activateWindow();
    return window;
}

struct FieldCase {
    const char* name;
    // Opens the field's window and gives the field; typed is what the user types before Tab, into
    // the control before it.
    std::function<QLineEdit*(Windows&)> open;
    const char* typed;
};

void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << c.name;
}

QLineEdit* loginField(Windows& windows, int id)
{
    windows.login = std::make_unique<CVerifyPasswordDlg>();
    EXPECT_TRUE(windows.login->Create());
    shown(windows.login.get());
    return windows.login->item<QLineEdit>(id);
}

QLineEdit* passwordPanelField(Windows& windows, int id)
{
    CToolBaseDlg& tool = windows.Tool(kCmdChangePassword);
    shown(&tool);
    return tool.passwordPage() ? tool.passwordPage()->item<QLineEdit>(id) : nullptr;
}

QLineEdit* emailField(Windows& windows, int id)
{
    CPropertyUIDialog* page = windows.Page(kEmailAlarmFormId);
    return page ? page->item<QLineEdit>(id) : nullptr;
}

constexpr int kEmailPassword = 3537;
constexpr int kEmailConfirmation = 3539;

const FieldCase kFields[] = {
    // The control rows: the page's fields were heard.
    {"EmailAlarmPassword", [](Windows& w) { return emailField(w, kEmailPassword); }, ""},
    {"EmailAlarmConfirmation", [](Windows& w) { return emailField(w, kEmailConfirmation); }, ""},
    {"LoginUserName", [](Windows& w) { return loginField(w, kEditUserName); }, ""},
    {"LoginPassword", [](Windows& w) { return loginField(w, kEditPassword); }, "root"},
    {"ChangePasswordUserName", [](Windows& w) { return passwordPanelField(w, kEditUserName); }, ""},
    {"ChangePasswordNew", [](Windows& w) { return passwordPanelField(w, kEditPassword); }, "admin"},
    {"ChangePasswordConfirm", [](Windows& w) { return passwordPanelField(w, kEditPasswordConfirmation); }, ""},
    {"UpdateModuleFirmwareFile",
     [](Windows& w) {
         CToolBaseDlg& tool = w.Tool(kCmdModuleFirmware);
         shown(&tool);
         return tool.firmwarePage() ? tool.firmwarePage()->item<QLineEdit>(kEditFilePath) : nullptr;
     },
     ""},
};

class FocusFirstOnDesktopTest : public testing::TestWithParam<FieldCase> {
protected:
    void SetUp() override
    {
        if (!DesktopSkipReason().isEmpty())
            GTEST_SKIP() << DesktopSkipReason().toStdString();
        ASSERT_EQ(listener.Start().toStdString(), "");
    }

    AtSpiListener listener;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    Windows windows;
};

// The control before the field holds the keys (with what the user typed there); Tab: the field's
// first event on the bus is its focus, and the focus event comes.
TEST_P(FocusFirstOnDesktopTest, TheFieldsFirstEventIsItsFocus)
{
    QLineEdit* field = GetParam().open(windows);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopKeyboard::InputFocusWindow() == field->window(); }, kWindowWaitMs));
    QWidget* before = HeardEvents::BeforeInTabOrder(*field);
    ASSERT_NE(before, nullptr);
    before->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == before; }, kWindowWaitMs));
    const QString typed = QString::fromLatin1(GetParam().typed);
    ASSERT_TRUE(DesktopKeyboard::Type(typed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed.isEmpty() || before->property("text").toString() == typed; },
                                kWindowWaitMs));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(node, nullptr);
    const QString name = node->text(QAccessible::Name);
    ASSERT_FALSE(name.isEmpty());
    HeardEvents::ForgetSoFar(listener);

    ASSERT_TRUE(DesktopKeyboard::Press(XK_Tab));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, kWindowWaitMs));
    EXPECT_TRUE(
        listener.WaitFor([&](const AtSpiEvent& e) { return e.type == kFocus && e.name == name; }, kWindowWaitMs))
        << listener.Describe();
    QList<AtSpiEvent> fromTheField = HeardEvents::SoFar(listener);
    fromTheField.removeIf([&](const AtSpiEvent& e) { return e.name != name; });
    ASSERT_FALSE(fromTheField.isEmpty());
    // What a screen reader acted on: a caret event before the focus moved it there silently (the
    // control rows never sent one); and nothing else comes first either (they sent a selection).
    const auto focusAt = std::find_if(fromTheField.begin(), fromTheField.end(),
                                      [](const AtSpiEvent& e) { return e.type == kFocused || e.type == kFocus; });
    EXPECT_TRUE(std::none_of(fromTheField.begin(), focusAt, [](const AtSpiEvent& e) {
        return e.type == QLatin1String("object:text-caret-moved");
    })) << listener.Describe();
    EXPECT_TRUE(focusAt == fromTheField.begin()) << listener.Describe();
}

INSTANTIATE_TEST_SUITE_P(Fields, FocusFirstOnDesktopTest, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The Tags page's list with its third row current: Tab into it, and the focus event is on that
// row's cell, which a screen reader reads, not on the list alone.
TEST(ListFocusOnDesktopTest, AListReachedByTabGivesItsCurrentRow)
{
    if (!DesktopSkipReason().isEmpty())
        GTEST_SKIP() << DesktopSkipReason().toStdString();
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    AtSpiListener listener;
    ASSERT_EQ(listener.Start().toStdString(), "");
    Windows windows;
    CPropertyUIDialog* page = windows.Page(kTagsFormId);
    ASSERT_NE(page, nullptr);
    CListCtrlEx* list = nullptr;
    for (CListCtrlEx* candidate : page->findChildren<CListCtrlEx*>()) {
        if (candidate->isVisible() && candidate->GetItemCount() > 2)
            list = candidate;
    }
    ASSERT_NE(list, nullptr) << "the sample's tags are listed";
    list->SelectRow(2);
    const QString row = list->GetItemText(2, 0);
    QWidget* before = HeardEvents::BeforeInTabOrder(*list);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopKeyboard::InputFocusWindow() == list->window(); }, kWindowWaitMs));
    before->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == before; }, kWindowWaitMs));
    HeardEvents::ForgetSoFar(listener);

    ASSERT_TRUE(DesktopKeyboard::Press(XK_Tab));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }, kWindowWaitMs));
    EXPECT_TRUE(listener.WaitFor([&](const AtSpiEvent& e) { return e.type == kFocus && e.name == row; }, kWindowWaitMs))
        << listener.Describe();
    QList<AtSpiEvent> focus = HeardEvents::SoFar(listener);
    focus.removeIf([](const AtSpiEvent& e) { return e.type != kFocus; });
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(focus.last().role.toStdString(), "cell") << listener.Describe();
    EXPECT_EQ(focus.last().name.toStdString(), row.toStdString()) << listener.Describe();
}

} // namespace
