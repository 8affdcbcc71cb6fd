// Change Password and the login box check their own fields before anything goes to the simulated
// controller: a refusal connects nowhere, says why in one box and puts the focus on the field it
// names first. Change Password opens at its first field left to fill. A login the user cancelled
// is no wrong password: nothing says so, the log says it was cancelled and no connection is made.

#include "CModifyPasswordDlg.h"
#include "CVerifyPasswordDlg.h"
#include "DeviceDialogIds.h"
#include "FocusedKeys.h"
#include "ListDialogLeaving.h"
#include "OperationRun.h"

#include "../platform/UiDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

namespace {

// Each expected box ends in "\r\n"; with both fields empty a single combined sentence replaces the
// two single-field ones.
const QString kNoUserName = QStringLiteral("No entry in \"User Name\": this field needs a value.\r\n");
const QString kNoPassword = QStringLiteral("No entry in \"Password\": this field needs a value.\r\n");
const QString kNoEntries =
    QStringLiteral("No entry in \"User Name\" and \"Password\": each of these fields needs a value.\r\n");
const QString kDiffer = QStringLiteral("The password and its confirmation differ.\r\n");
// The log line a rejected password would leave; the cancel test checks it is absent.
const QString kWrongLogin = QStringLiteral("Login return the user name or password is not correct");

// Clicks and then sets focus explicitly because TypeFocusedKeys types into whatever holds the
// focus; a null field fails the test and returns from this helper only.
void typeInto(QWidget* field, const QString& keys)
{
    ASSERT_NE(field, nullptr);
    UiDriving::MouseClick(field);
    field->setFocus(Qt::MouseFocusReason);
    TypeFocusedKeys(keys);
}

// Turns the focus into one of three names so a failed check reads plainly; a field the dialog
// lacks is skipped, and "another control" is kept apart from "nothing" focused.
QString focusedName(const DialogControls& dialog)
{
    const QWidget* focused = QApplication::focusWidget();
    for (const auto& [id, name] : {std::pair{kEditUserName, "user name"}, std::pair{kEditPassword, "password"},
                                   std::pair{kEditPasswordConfirmation, "confirmation"}})
        if (dialog.hasControl(id) && focused == dialog.control(id))
            return QString::fromLatin1(name);
    return focused ? QStringLiteral("another control") : QStringLiteral("nothing");
}

// Its tests use the recording box service, the simulator, the log and Make/RunModal that
// OperationRunFixture provides.
class AccountFieldsFirstTest : public OperationRunFixture {};

TEST_F(AccountFieldsFirstTest, ChangePasswordRefusesItsOwnFieldsBeforeItConnects)
{
    // Each case lists what is typed, the one box text expected and the field named first in it;
    // for example an empty user name with a differing confirmation gives the user-name line and
    // then the mismatch line, and the focus goes to the user name.
    const struct {
        const char* label;
        const char* user;
        const char* password;
        const char* confirmation;
        QString said;
        const char* focused;
    } cases[] = {
        {"no user name, a confirmation that differs", "", "Secret12", "Secret13", kNoUserName + kDiffer, "user name"},
        {"no new password", "root", "", "", kNoPassword, "password"},
        {"no user name and no password", "", "", "", kNoEntries, "user name"},
        {"a password the rules refuse", "root", "bad pw", "bad pw",
         QStringLiteral("Password: the text entered for Password may hold only letters, digits and underscores, 1 "
                        "to 63 of them.\r\n"),
         "password"},
        {"only the confirmation differs", "root", "Secret12", "Secret13", kDiffer, "confirmation"},
    };
    // Each round clears the boxes and requests and records the accepted count, so only this
    // round's traffic is judged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes_.Clear();
        CToolBaseDlg& dialog = Make(kCmdChangePassword);
        simulator_.ClearRequests();
        const int acceptedBefore = simulator_.AcceptedConnections();
        // Runs while the dialog is modal; every path leaves it through Cancel so the next round
        // starts with it closed.
        RunModal(dialog, [&] {
            CModifyPasswordDlg* page = dialog.passwordPage();
            typeInto(page->control(kEditUserName), QString::fromLatin1(c.user));
            typeInto(page->control(kEditPassword), QString::fromLatin1(c.password));
            typeInto(page->control(kEditPasswordConfirmation), QString::fromLatin1(c.confirmation));
            UiDriving::MouseClick(dialog.control(IDOK));
            EXPECT_EQ(boxes_.texts(), QStringList{c.said});
            EXPECT_EQ(focusedName(*page), QString::fromLatin1(c.focused));
            // A refusal keeps the dialog open for correction.
            EXPECT_TRUE(dialog.isVisible());
            LeaveDialog(dialog, DialogLeave::Button, dialog.control(IDCANCEL));
        });
        // Three separate ways of seeing that nothing reached the controller: no request, no new
        // accepted connection and no connect call in the log.
        EXPECT_TRUE(simulator_.Requests().empty()) << simulator_.Requests().size() << " requests were sent";
        EXPECT_EQ(simulator_.AcceptedConnections(), acceptedBefore) << "no connection was made";
        EXPECT_FALSE(log_.lines().join(u'\n').contains(QStringLiteral("VORNA_Connect")));
    }
}

TEST_F(AccountFieldsFirstTest, ChangePasswordOpensAtItsFirstFieldLeftToFill)
{
    // No device address: the focus waits there, before the page's own fields.
    CToolBaseDlg& noAddress = Make(kCmdChangePassword);
    // Emptied before the dialog runs, so on opening the address is the first field left to fill.
    noAddress.item<QComboBox>(kComboDeviceAddress)->setEditText(QString());
    RunModal(noAddress, [&] {
        EXPECT_TRUE(noAddress.item<QComboBox>(kComboDeviceAddress)->hasFocus());
        LeaveDialog(noAddress, DialogLeave::Button, noAddress.control(IDCANCEL));
    });
    // An address: the user name, the first of the page's empty fields.
    CToolBaseDlg& withAddress = Make(kCmdChangePassword);
    RunModal(withAddress, [&] {
        EXPECT_EQ(focusedName(*withAddress.passwordPage()), QStringLiteral("user name"));
        LeaveDialog(withAddress, DialogLeave::Button, withAddress.control(IDCANCEL));
    });
}

// The refused field of the login box takes the focus from the OK the user pressed.
TEST(LoginBoxFocusTest, ARefusalPutsTheFocusOnTheFieldItNames)
{
    // For this scope the recording service receives each box instead of the screen, so its texts
    // can be compared.
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    const struct {
        const char* label;
        // The login box opens with the focus on the user name, so "\tpw_1" leaves it empty and
        // types only the password.
        const char* typed; // from the user name on, Tab between the fields
        QString said;
        const char* focused;
    } cases[] = {
        {"no user name", "\tpw_1", kNoUserName, "user name"},
        {"a user name that starts with a digit", "1abc\tpw_1",
         QStringLiteral("1abc: the text entered for User Name must start with a letter, hold only letters, digits and "
                        "underscores, and not be too long.\r\n"),
         "user name"},
        {"no password", "admin\t", kNoPassword, "password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.Clear();
        // A new box each round, so nothing typed in an earlier case is still there.
        CVerifyPasswordDlg box;
        RunModal(box, [&] {
            TypeFocusedKeys(QString::fromLatin1(c.typed));
            UiDriving::MouseClick(box.control(IDOK));
            EXPECT_EQ(boxes.texts(), QStringList{c.said});
            EXPECT_EQ(focusedName(box), QString::fromLatin1(c.focused));
            EXPECT_TRUE(box.isVisible());
            LeaveDialog(box, DialogLeave::Button, box.control(IDCANCEL));
        });
    }
}

// The login box of the connect, cancelled as a user cancels it: no wrong-password words, no
// connection, and the log says the login was cancelled.
TEST_F(AccountFieldsFirstTest, ACancelledLoginIsNoWrongPassword)
{
    // Both ways must read as a cancelled login; Escape is sent with nothing typed, so no entered
    // text can count against it.
    const struct {
        const char* label;
        std::function<void(CVerifyPasswordDlg&)> cancel;
    } ways[] = {
        {"its Cancel button", [](CVerifyPasswordDlg& box) { UiDriving::MouseClick(box.control(IDCANCEL)); }},
        {"Escape with nothing typed", [](CVerifyPasswordDlg& box) { LeaveDialog(box, DialogLeave::Escape, nullptr); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.label);
        // Set before Make so the dialog made takes the real login box; reset after the loop for
        // dialogs made later.
        adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.connection.askLogin = nullptr; }; // the real login box
        // Cleared so the connect has to ask for a login, which asked then confirms.
        model_.LoginVerified = 0;
        CToolBaseDlg& dialog = Make(kCmdRestart);
        boxes_.Clear();
        log_.Clear();
        simulator_.ClearRequests();
        const int acceptedBefore = simulator_.AcceptedConnections();
        bool asked = false;
        RunModal(dialog, [&] {
            // Waits until the active modal widget is the login box and only then cancels it;
            // without asked the test could pass with no login box ever shown.
            WhenReady cancel([] { return qobject_cast<CVerifyPasswordDlg*>(QApplication::activeModalWidget()); },
                             [&] {
                                 asked = true;
                                 way.cancel(*qobject_cast<CVerifyPasswordDlg*>(QApplication::activeModalWidget()));
                             });
            // OK starts the restart, which asks for the login; once the cancel ends it, Cancel
            // leaves the dialog.
            UiDriving::MouseClick(dialog.control(IDOK));
            LeaveDialog(dialog, DialogLeave::Button, dialog.control(IDCANCEL));
        });
        EXPECT_TRUE(asked);
        // Not even a neutral box: the cancel itself is reported only in the log.
        EXPECT_EQ(boxes_.texts(), QStringList{});
        EXPECT_FALSE(log_.lines().contains(kWrongLogin)) << log_.lines().join(u'\n').toStdString();
        EXPECT_TRUE(log_.lines().contains(
            QStringLiteral("The login was cancelled: no connection was made to the controller.")))
            << log_.lines().join(u'\n').toStdString();
        EXPECT_EQ(simulator_.AcceptedConnections(), acceptedBefore);
        EXPECT_TRUE(simulator_.Requests().empty());
    }
    adjustHooks_ = nullptr;
}

} // namespace
