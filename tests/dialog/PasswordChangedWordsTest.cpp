// Change Password tells a change the controller took in plain words in its box, while the log
// keeps the library call's result line; a change the controller refuses is told by that result,
// and nothing says the password was changed. Run through the dialog's own modal loop against the
// simulated controller over loopback.
#include "OperationRun.h"
#include "ToolTestData.h"

#include "CModifyPasswordDlg.h"
#include "DeviceDialogIds.h"
#include "SimFault.h"

namespace {

constexpr std::uint16_t kSetPasswordCommand = 30402;
constexpr std::uint16_t kRefusedStatus = 0x8101;

class PasswordChangedWordsTest : public OperationRunFixture {
protected:
    Outcome ChangePassword(const QString& user, const QString& password)
    {
        CToolBaseDlg& dialog = Make(kCmdChangePassword);
        dialog.passwordPage()->setItemText(kEditUserName, user);
        dialog.passwordPage()->setItemText(kEditPassword, password);
        dialog.passwordPage()->setItemText(kEditPasswordConfirmation, password);
        return Run(dialog, IDOK);
    }
};

TEST_F(PasswordChangedWordsTest, AChangeTakenIsSaidPlainlyAndTheLogKeepsTheCallsResult)
{
    simulator_.Update([](pelsim::SimDeviceData& d) { d.accounts.push_back({"guest", "guest"}); });
    const Outcome changed = ChangePassword(QStringLiteral("guest"), QStringLiteral("Secret34"));
    EXPECT_EQ(changed.boxes,
              QStringList{QStringLiteral("The password of the account \"guest\" was changed on the controller.")});
    EXPECT_TRUE(changed.lines.contains(QStringLiteral("VORNA_SetUserNamePwd return success")))
        << changed.lines.join(u'|').toStdString();
}

TEST_F(PasswordChangedWordsTest, AChangeRefusedIsToldByItsResultAndNotAsAChange)
{
    simulator_.FailCommand(kSetPasswordCommand, pelsim::SimFault::RaisedStatus(kRefusedStatus));
    const Outcome refused = ChangePassword(QStringLiteral("root"), QStringLiteral("Secret34"));
    ASSERT_EQ(refused.boxes.size(), 1) << refused.boxes.join(u'|').toStdString();
    EXPECT_TRUE(refused.boxes.front().startsWith(QStringLiteral("VORNA_SetUserNamePwd return ")))
        << refused.boxes.front().toStdString();
    EXPECT_FALSE(refused.boxes.front().contains(QStringLiteral("was changed")));
    EXPECT_TRUE(refused.lines.contains(refused.boxes.front())) << refused.lines.join(u'|').toStdString();
}

} // namespace
