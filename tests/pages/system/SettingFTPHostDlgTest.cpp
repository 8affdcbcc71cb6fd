// The FTP accounts page: user-name and password rules, reserved names in the CPU35 layout, an empty
// account ignored, the enable switch taken with Add and Modify.
#include "CSettingFTPHostDlg.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "PageConversions.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "Validation.h"

#include "../../platform/UiDriving.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <utility>

namespace {

using Page = CSettingFTPHostDlg;
// Field names given to the Format...Line helpers to build the expected messages.
const QString kUser = QStringLiteral("User name");
const QString kPassword = QStringLiteral("Password");
// The page's own password rule, named in full: the device login's rule shares the string.
const QString kPrintableRule =
    QStringLiteral("Password: the text entered for password may hold only printable ASCII characters (blanks and "
                   "punctuation included), at most 64 of them.\r\n");

// Builds an account with the given user name and the password "pw" unless another is given. The
// first and last members are left empty.
FtpAccountRecord account(const char* user, const char* password = "pw")
{
    return {QString(), QString::fromUtf8(user), QString::fromUtf8(password), {}};
}

class FtpPageTest : public testing::Test {
protected:
    void SetUp() override { ExpectControlsMatchTemplate(Page::kTemplateId, Page::kControls); }
    CDataCenter& model() { return harness_.model(); }
    // The CPU35 mode is set before Show because the enable switch and the reserved names depend on
    // it. The accounts are replaced, not added to.
    void ShowWith(QVector<FtpAccountRecord> accounts, int cpu35 = 0)
    {
        model().SetCPU35Mode(cpu35);
        model().FtpServer.Accounts = std::move(accounts);
        harness_.Show(node_);
    }
    // Sets all three edits in one call, so each case starts from exactly the typed user name,
    // password and confirmation.
    void Type(const QString& user, const QString& password, const QString& confirmation)
    {
        harness_.Set(
            {{Page::kEditUserName, user}, {Page::kEditPassword, password}, {Page::kEditConfirmPassword, confirmation}});
    }

    PageHarness<Page> harness_;
    const TreeNodeInfo node_ = NodeFor(128, QStringLiteral("Accounts"));
};

// Reserved names are refused only with cpu35 set to 1, and only in their exact case. "Root" passes
// in that layout, and "root" passes with 0.
TEST_F(FtpPageTest, AddChecksTheUserNameAndPasswordRules)
{
    const QString pw64(64, u'p');
    struct Case {
        const char* name;
        int cpu35;
        QString user;
        QString password;
        QString confirmation;
        QStringList messages; // empty: added
    };
    const Case cases[] = {
        {"letter then word characters", 0, "Admin1", "pw", "pw", {}},
        {"64 printable characters of password", 0, "Op_2", pw64, pw64, {}},
        {"a password with a blank and punctuation", 0, "Op3", "a b~!", "a b~!", {}},
        {"a leading digit", 0, "1admin", "pw", "pw", {FormatPatternErrorLine(kUser, "1admin")}},
        {"a hyphen", 0, "ad-min", "pw", "pw", {FormatPatternErrorLine(kUser, "ad-min")}},
        {"a non-ASCII letter in the name",
         0,
         QStringLiteral("J\u00fcrgen"),
         "pw",
         "pw",
         {FormatPatternErrorLine(kUser, QStringLiteral("J\u00fcrgen"))}},
        {"a name of 64 bytes, the most", 0, "a" + QString(63, u'b'), "pw", "pw", {}},
        {"a name of 65 bytes",
         0,
         "a" + QString(64, u'b'),
         "pw",
         "pw",
         {FormatLimitErrorLine(kUser, 64) + FormatPatternErrorLine(kUser, "a" + QString(64, u'b'))}},
        {"a duplicate in another case", 0, "OPERATOR", "pw", "pw", {FormatItemErrorLine(kUser)}},
        {"an empty name with a password", 0, "", "pw", "pw", {FormatNoEntryLine(kUser)}},
        {"a 65-character password", 0, "Op4", pw64 + "p", pw64 + "p", {FormatLimitErrorLine(kPassword, 64)}},
        {"a mismatching confirmation", 0, "Op5", "pw", "px", {LoadLangString(kStringConfirmationDiffers) + "\r\n"}},
        {"a tab in the password", 0, "Op6", "a\tb", "a\tb", {kPrintableRule}},
        {"a non-ASCII letter in the password",
         0,
         "Op7",
         QStringLiteral("\u00e9t\u00e9"),
         QStringLiteral("\u00e9t\u00e9"),
         {kPrintableRule}},
        {"a bad name and a mismatching confirmation in one box",
         0,
         "1admin",
         "pw",
         "px",
         {FormatPatternErrorLine(kUser, "1admin") + LoadLangString(kStringConfirmationDiffers) + "\r\n"}},
        {"a mismatching confirmation before the password's characters",
         0,
         "Op8",
         "a\tb",
         "a\tc",
         {LoadLangString(kStringConfirmationDiffers) + "\r\n" + kPrintableRule}},
        {"root refused in the CPU35 layout", 1, "root", "pw", "pw", {FormatItemErrorLine(kUser)}},
        {"zerv refused in the CPU35 layout", 1, "zerv", "pw", "pw", {FormatItemErrorLine(kUser)}},
        {"Root accepted in the CPU35 layout", 1, "Root", "pw", "pw", {}},
        {"root accepted otherwise", 0, "root", "pw", "pw", {}},
    };
    // Each case shows the page again with the one stored account "operator", so an earlier Add
    // never counts. The "OPERATOR" case relies on this and shows that the duplicate check ignores
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWith({account("operator")}, c.cpu35);
        Type(c.user, c.password, c.confirmation);
        harness_.Press(Page::kButtonAdd);
        // All lines of one refusal come as a single message. A 65-byte name gives the limit line
        // and the pattern line together. A mismatching confirmation comes after the user-name
        // lines and before the password's character rule.
        EXPECT_EQ(harness_.messages(), c.messages);
        if (!c.messages.isEmpty()) {
            // A refused case leaves the one stored account in place.
            EXPECT_EQ(model().FtpServer.Accounts.size(), 1);
            continue;
        }
        ASSERT_EQ(model().FtpServer.Accounts.size(), 2);
        // The new account is appended as row 2, which is also the number the log line carries.
        EXPECT_EQ(model().FtpServer.Accounts[1].UserName, c.user);
        EXPECT_EQ(model().FtpServer.Accounts[1].Password, c.password);
        EXPECT_EQ(harness_.logLines(),
                  QStringList{FormatLangString(kStringEntryAdded, QStringLiteral("FTP Accounts"), 2)});
    }
}

// Typed key by key as a user would; each refusal must name the rule this page applies, not the
// device login's rule or a number's limit.
TEST_F(FtpPageTest, ARefusalNamesTheRuleThePageApplied)
{
    // One character more than the 64 the password allows.
    const QString e65 = QString(65, u'e');
    const struct {
        const char* name;
        int cpu35;
        QString user;
        QString password;
        const char* named;    // the message says this
        const char* notNamed; // and not this
    } cases[] = {
        {"a non-ASCII letter in the password", 0, "Op1", QStringLiteral("caf\u00e9"), "printable ASCII", "underscores"},
        {"a 65-character password", 0, "Op2", e65, "64 bytes", "value"},
        {"a 65-byte user name", 0, "a" + QString(64, u'b'), "pw", "64 bytes", "value"},
        {"a user name starting with a digit", 0, "1admin", "pw", "start with a letter", "format"},
        {"a name the controller keeps for itself", 1, "root", "pw", "reserved", "password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWith({account("operator")}, c.cpu35);
        // The three edits are typed key by key, with the confirmation equal to the password. Only
        // a user-name or password rule can therefore refuse the entry.
        const std::pair<ControlId, QString> typed[] = {
            {Page::kEditUserName, c.user}, {Page::kEditPassword, c.password}, {Page::kEditConfirmPassword, c.password}};
        for (const auto& [id, text] : typed) {
            auto* edit = harness_.page().item<QLineEdit>(id);
            edit->setFocus();
            edit->clear();
            UiDriving::TypeText(edit, text);
            // The edit must hold every typed key. If the edit dropped keys, the case would test a
            // shorter text than it names.
            ASSERT_EQ(edit->text(), text);
        }
        harness_.Press(Page::kButtonAdd);
        // Exactly one message is expected. Its text must hold the rule's words and not those of
        // the rule it could be mistaken for.
        ASSERT_EQ(harness_.messages().size(), 1);
        EXPECT_TRUE(harness_.messages().first().contains(QLatin1String(c.named)))
            << harness_.messages().first().toStdString();
        EXPECT_FALSE(harness_.messages().first().contains(QLatin1String(c.notNamed)))
            << harness_.messages().first().toStdString();
        EXPECT_EQ(model().FtpServer.Accounts.size(), 1);
    }
}

// Empty user name, password and confirmation in the CPU35 layout. Add stores no account, shows no
// message and logs nothing, but the enable switch checked on the page still reaches the model.
TEST_F(FtpPageTest, AnEmptyAccountIsIgnoredButTheSwitchIsTaken)
{
    ShowWith({account("operator")}, 1);
    // Set to 0 after Show, so the 1 checked below can come only from the Add.
    model().FtpServer.Enable = 0;
    harness_.Set({{Page::kCheckEnable, true}});
    Type(QString(), QString(), QString());
    harness_.Press(Page::kButtonAdd);
    EXPECT_TRUE(harness_.messages().isEmpty());
    EXPECT_TRUE(harness_.logLines().isEmpty());
    EXPECT_EQ(model().FtpServer.Accounts.size(), 1);
    EXPECT_EQ(model().FtpServer.Enable, 1);
}

TEST_F(FtpPageTest, ModifyKeepsItsOwnNameInAnotherCaseAndDeleteRemovesTheSelection)
{
    ShowWith({account("operator"), account("guest")}, 1);
    Page& page = harness_.page();
    EXPECT_TRUE(page.control(Page::kCheckEnable)->isVisible());
    // On Show the first row's account fills the edits, and the confirmation gets the stored
    // password.
    EXPECT_EQ(page.itemText(Page::kEditUserName), QStringLiteral("operator"));
    EXPECT_EQ(page.itemText(Page::kEditConfirmPassword), QStringLiteral("pw"));
    // Renaming the selected account to its own name in another case is no duplicate. Only the
    // other accounts are compared.
    harness_.Set({{Page::kEditUserName, QStringLiteral("Operator")}});
    harness_.Press(Page::kButtonModify);
    EXPECT_TRUE(harness_.messages().isEmpty());
    EXPECT_EQ(model().FtpServer.Accounts[0].UserName, QStringLiteral("Operator"));
    // The log numbers the modified entry by its row, 1.
    EXPECT_EQ(harness_.logLines(),
              QStringList{FormatLangString(kStringEntryModified, QStringLiteral("FTP Accounts"), 1)});
    harness_.Screenshot(QStringLiteral("system-ftp-accounts-page"));

    // Kept alive for the rest of the test, around the Delete below.
    ScopedDeleteConfirmationSkipped unasked;
    harness_.Forget();
    // The second row, "guest", is deleted, and "Operator" remains.
    page.SelectRow(1);
    harness_.Press(Page::kButtonDelete);
    ASSERT_EQ(model().FtpServer.Accounts.size(), 1);
    EXPECT_EQ(model().FtpServer.Accounts[0].UserName, QStringLiteral("Operator"));
    // A delete logs one line without an entry number.
    EXPECT_EQ(harness_.logLines(),
              QStringList{FormatLangString(kStringEntriesDeleted, QStringLiteral("FTP Accounts"))});

    // A name taken by the account above the edited one, and by the one below it.
    for (const auto& [row, typed] : {std::pair{1, "OPERATOR"}, std::pair{0, "Guest"}}) {
        // Row 1 renamed OPERATOR clashes with row 0 above it, and row 0 renamed Guest clashes with
        // row 1 below it. Both refusals leave both names as stored.
        SCOPED_TRACE(typed);
        // Shown again in the other layout with both accounts, so the earlier delete and rename do
        // not carry over.
        ShowWith({account("operator"), account("guest")}, 0);
        page.SelectRow(row);
        harness_.Set({{Page::kEditUserName, QString::fromUtf8(typed)}});
        harness_.Press(Page::kButtonModify);
        EXPECT_EQ(harness_.messages(), QStringList{FormatItemErrorLine(kUser)});
        EXPECT_EQ(model().FtpServer.Accounts[0].UserName, QStringLiteral("operator"));
        EXPECT_EQ(model().FtpServer.Accounts[1].UserName, QStringLiteral("guest"));
    }

    ShowWith({account("operator")}, 0);
    EXPECT_FALSE(page.control(Page::kCheckEnable)->isVisible()) << "the switch belongs to the CPU35 layout";
}

} // namespace
