// The SNMP agent page: what each version needs before Apply writes, the password lengths, and
// the enabling rules that empty what cannot be used.
#include "CSettingSNMPHostDlg.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "SecretField.h"
#include "Validation.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace SnmpAgentPage;

namespace {

// Eight characters, the shortest password Apply accepts here: the seven-character passwords below
// are refused, and eight is kept.
const QString kPassword = QStringLiteral("secret-8");
// Messages are compared whole, so this must match the page's line character for character, the
// CRLF ending included.
const QString kMinimumAuthLine = QStringLiteral("The minmum length of Authentication Password is 8\r\n");
// When both passwords of an account are too short, this line follows the authentication line
// inside one message, as the seven-character row expects.
const QString kMinimumPrivacyLine = QStringLiteral("The minmum length of Privacy Password is 8\r\n");

// The projection RunPageCase uses to read the settings back after Apply. It returns a copy, so
// later changes to the model do not alter it.
SNMP_AGENT_SETTINGS Stored(const CDataCenter& model)
{
    return model.SnmpAgent;
}

// Each test gets a fresh harness and the tree node the page is shown for; the node number is used
// as it stands.
class SettingSNMPHostDlgTest : public testing::Test {
protected:
    const TreeNodeInfo node = NodeFor(144, QStringLiteral("SNMP Agent"));
    PageHarness<CSettingSNMPHostDlg> harness;
};

// Compares the page's list of controls with its dialog template, so a control id that the page
// uses but the template lacks is caught before any behaviour test runs.
TEST(SettingSNMPHostDlgTemplate, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

// Rows that Apply must refuse pass nullptr where the expected settings would be and list the lines
// they expect. Rows that Apply must store pass a lambda that fills in the settings expected after
// Apply, and expect no lines.
TEST_F(SettingSNMPHostDlgTest, ApplyRefusesWhatTheChosenVersionsLack)
{
    const ControlInput enable{kCheckEnable, true};
    const ControlInput v1{kComboVersion, int(kVersionV1V2c)};
    const ControlInput v3{kComboVersion, int(kVersionV3)};
    // The same label names the read-only user in two checks: the no-entry line when the name is
    // empty, and the item-error line when both names are equal. In the v3 row without names, only
    // this one line is expected although neither account has a name.
    const QString roName = QStringLiteral("User name");
    const std::vector<PageCase<SNMP_AGENT_SETTINGS>> cases = {
        {"v1/v2c without communities",
         {enable, v1},
         kButtonApply,
         nullptr,
         {},
         {FormatNoEntryLine(QStringLiteral("Read community"))}},
        {"v1/v2c with only the write community",
         {enable, v1, {kEditWriteCommunity, QStringLiteral("private")}},
         kButtonApply,
         [](SNMP_AGENT_SETTINGS& r) {
             // The write community alone is enough. The read-community line of the first row comes
             // only when both communities are empty.
             r.EnableServer = 1;
             r.WriteCommunity = QStringLiteral("private");
         },
         {},
         {}},
        {"v3 without user names: one line, though both users authenticate",
         {enable,
          v3,
          {kReadOnly.authCombo, 1},
          {kReadOnly.authPasswordEdit, kPassword},
          {kReadWrite.authCombo, 1},
          {kReadWrite.authPasswordEdit, kPassword}},
         kButtonApply,
         nullptr,
         {},
         {FormatNoEntryLine(roName)}},
        {"two users of one name",
         {enable, v3, {kReadOnly.userEdit, QStringLiteral("ops")}, {kReadWrite.userEdit, QStringLiteral("ops")}},
         kButtonApply,
         nullptr,
         {},
         {FormatItemErrorLine(roName)}},
        {"names that differ in case only",
         {enable, v3, {kReadOnly.userEdit, QStringLiteral("ops")}, {kReadWrite.userEdit, QStringLiteral("OPS")}},
         kButtonApply,
         [](SNMP_AGENT_SETTINGS& r) {
             // Names that differ only in case are both stored, so the duplicate check on user
             // names compares case-sensitively; the server-name check on the other page ignores
             // case.
             r.EnableServer = 1;
             r.Version = kVersionV3;
             r.V3RO.UserName = QStringLiteral("ops");
             r.V3RW.UserName = QStringLiteral("OPS");
         },
         {},
         {}},
        {"authentication and privacy without passwords",
         {enable,
          v3,
          {kReadOnly.userEdit, QStringLiteral("ops")},
          {kReadOnly.authCombo, 2},
          {kReadOnly.privacyCombo, 1}},
         kButtonApply,
         nullptr,
         {},
         {QStringLiteral("No entry in \"Authentication password\" and \"Privacy password\": each of these fields "
                         "needs a value.\r\n")}},
        {"passwords of seven characters",
         {enable,
          v3,
          {kReadWrite.userEdit, QStringLiteral("admin")},
          {kReadWrite.authCombo, 1},
          {kReadWrite.authPasswordEdit, QStringLiteral("1234567")},
          {kReadWrite.privacyCombo, 2},
          {kReadWrite.privacyPasswordEdit, QStringLiteral("abcdefg")}},
         kButtonApply,
         nullptr,
         {},
         {kMinimumAuthLine + kMinimumPrivacyLine}},
        // Stored one byte per character: a character beyond 255 has no stored form.
        {"passwords with characters their stored form cannot keep",
         {enable,
          v3,
          {kReadWrite.userEdit, QStringLiteral("admin")},
          {kReadWrite.authCombo, 1},
          {kReadWrite.authPasswordEdit, QStringLiteral("Größe-€8")},
          {kReadWrite.privacyCombo, 2},
          {kReadWrite.privacyPasswordEdit, QStringLiteral("Größe-ü8")}},
         kButtonApply,
         nullptr,
         {},
         {SecretCharacterLine(QStringLiteral("€"), QStringLiteral("Read-write authentication password"))}},
        {"a disabled agent is stored without checks",
         {enable, v3, {kEditContact, QStringLiteral("ops desk")}, {kCheckEnable, false}},
         kButtonApply,
         [](SNMP_AGENT_SETTINGS& r) {
             // Unchecking Enable last skips every check: v3 with no user name is stored here. The
             // version and contact typed before the box was cleared are still written, with
             // EnableServer 0.
             r.EnableServer = 0;
             r.Version = kVersionV3;
             r.Contact = QStringLiteral("ops desk");
         },
         {},
         {}},
    };
    // Each row goes through the same harness, with Stored reading back what Apply wrote.
    for (const auto& row : cases)
        RunPageCase(harness, row, Stored, node);
}

// Setting authentication back to index 0 clears its own password. It also forces privacy back to
// index 0 and clears that password, so the account keeps only its name.
TEST_F(SettingSNMPHostDlgTest, AuthenticationBackToNoneEmptiesItsPasswordsAndPrivacy)
{
    harness.Show(node);
    // Both versions are chosen, so the read community is filled to let the v1/v2c side pass Apply
    // as well.
    harness.Set({{kCheckEnable, true},
                 {kComboVersion, int(kVersionBoth)},
                 {kEditReadCommunity, QStringLiteral("public")},
                 {kReadOnly.userEdit, QStringLiteral("ops")},
                 {kReadOnly.authCombo, 1},
                 {kReadOnly.authPasswordEdit, kPassword},
                 {kReadOnly.privacyCombo, 1},
                 {kReadOnly.privacyPasswordEdit, kPassword}});
    CSettingSNMPHostDlg& page = harness.page();
    // A precondition: with authentication and privacy both chosen, the privacy password is live.
    // The later disabled check therefore shows that the authentication change turned it off.
    EXPECT_TRUE(page.control(kReadOnly.privacyPasswordEdit)->isEnabled());
    harness.Set({{kReadOnly.authCombo, 0}});
    EXPECT_EQ(page.itemText(kReadOnly.authPasswordEdit), QString());
    EXPECT_EQ(page.itemText(kReadOnly.privacyPasswordEdit), QString());
    EXPECT_EQ(page.item<QComboBox>(kReadOnly.privacyCombo)->currentIndex(), 0);
    // The loop goes over the raw ids, and each id is streamed so a failing expectation names the
    // control.
    for (int id : {kReadOnly.authPasswordEdit.id, kReadOnly.privacyCombo.id, kReadOnly.privacyPasswordEdit.id})
        EXPECT_FALSE(page.control(id)->isEnabled()) << id;
    // Apply now has nothing to refuse: with authentication at none, no password is required.
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    // The account is compared as a whole in the field order UserName, EnableAuthentication,
    // AuthenticationPW, EnablePrivacy, PrivacyPW, so any leftover password or level fails the
    // check.
    EXPECT_EQ(harness.model().SnmpAgent.V3RO, (SNMP_AGENT_ACCOUNT{QStringLiteral("ops"), 0, {}, 0, {}}));
    harness.Screenshot(QStringLiteral("snmp-agent-page"));
}

// The agent's Enable box gates every other control. Each version then enables only its own group:
// communities for v1/v2c, users for v3, both for the combined choice.
TEST_F(SettingSNMPHostDlgTest, VersionsEnableTheirGroupsAndEditsTakeTheirLimits)
{
    harness.Show(node);
    CSettingSNMPHostDlg& page = harness.page();
    // Checked right after Show, while the model still holds the default, disabled agent.
    EXPECT_FALSE(page.control(kComboVersion)->isEnabled()) << "a disabled agent edits nothing";
    const struct {
        int version;
        bool communities;
        bool users;
    } cases[] = {{int(kVersionV1V2c), true, false}, {int(kVersionV3), false, true}, {int(kVersionBoth), true, true}};
    // Enable is set once, and the versions are then switched in sequence without reshowing, so
    // each case starts from the enabling left by the previous version.
    harness.Set({{kCheckEnable, true}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        harness.Set({{kComboVersion, c.version}});
        EXPECT_EQ(page.control(kEditReadCommunity)->isEnabled(), c.communities);
        EXPECT_EQ(page.control(kReadWrite.userEdit)->isEnabled(), c.users);
        // With authentication left at none, the password edit stays disabled under every version,
        // even while its group is enabled.
        EXPECT_FALSE(page.control(kReadWrite.authPasswordEdit)->isEnabled()) << "no authentication chosen";
    }
    // Passwords and communities are capped at 30 characters and the contact at 64. Thirty is also
    // the upper end of the password range tested below.
    EXPECT_EQ(page.item<QLineEdit>(kReadOnly.authPasswordEdit)->maxLength(), 30);
    EXPECT_EQ(page.item<QLineEdit>(kEditWriteCommunity)->maxLength(), 30);
    EXPECT_EQ(page.item<QLineEdit>(kEditContact)->maxLength(), 64);
}

TEST_F(SettingSNMPHostDlgTest, AppliedSettingsKeepThePublishedTagsAndSurviveReopening)
{
    // A tag-table entry placed in the model before Show. The page has no control for it, so Apply
    // must carry it over unchanged.
    const SNMP_AGENT_TAG_ITEM published{QStringLiteral("T1"), QStringLiteral("0.1.2.3"), 1, 100};
    harness.model().SnmpAgent.TagTable = {published};
    harness.Show(node);
    harness.Set({{kCheckEnable, true},
                 {kComboVersion, int(kVersionBoth)},
                 {kEditReadCommunity, QStringLiteral("public")},
                 {kEditLocation, QStringLiteral("Plant 2")},
                 {kReadWrite.userEdit, QStringLiteral("admin")},
                 {kReadWrite.authCombo, 2},
                 {kReadWrite.authPasswordEdit, kPassword}});
    harness.Press(kButtonApply);
    // ASSERT rather than EXPECT, so that a refused Apply does not go on to compare settings that
    // were never written.
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    const SNMP_AGENT_SETTINGS applied = harness.model().SnmpAgent;
    EXPECT_EQ(applied.TagTable, QVector<SNMP_AGENT_TAG_ITEM>{published});
    EXPECT_EQ(applied.V3RW.AuthenticationPW, kPassword);
    // SaveAndReopen gives a separate model read back from the saved project. The comparisons are
    // made against the copy taken right after Apply.
    const auto reopened = SaveAndReopen(harness.model());
    EXPECT_EQ(reopened->SnmpAgent.EnableServer, 1u);
    EXPECT_EQ(reopened->SnmpAgent.Location, QStringLiteral("Plant 2"));
    EXPECT_EQ(reopened->SnmpAgent.V3RW, applied.V3RW);
}

} // namespace

namespace {

// Each password of 8..30 characters at both ends is kept, one character short is refused with its
// own line: the two passwords of an account are checked apart, and each account on its own.
TEST_F(SettingSNMPHostDlgTest, EachPasswordHoldsAtBothEndsOfItsLengthAndIsCheckedOnItsOwn)
{
    // The three lengths sit at the edges of the 8..30 range: eight and thirty are both kept, and
    // seven is one short.
    const QString eight = QStringLiteral("abcdefgh");
    const QString thirty(30, QLatin1Char('p'));
    const QString seven = QStringLiteral("abcdefg");
    const struct {
        const char* name;
        QString authentication;
        QString privacy;
        QStringList messages;
    } cases[] = {
        {"both at the shortest", eight, eight, {}},
        {"both at the longest", thirty, thirty, {}},
        {"authentication one short", seven, thirty, {kMinimumAuthLine}},
        {"privacy one short", thirty, seven, {kMinimumPrivacyLine}},
    };
    // A pointer to member picks V3RO or V3RW out of the stored settings, so one loop body checks
    // either account with its own controls.
    const struct {
        const char* name;
        const AccountControls& controls;
        SNMP_AGENT_ACCOUNT SNMP_AGENT_SETTINGS::*stored;
    } accounts[] = {{"read-only", kReadOnly, &SNMP_AGENT_SETTINGS::V3RO},
                    {"read-write", kReadWrite, &SNMP_AGENT_SETTINGS::V3RW}};
    for (const auto& account : accounts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(account.name) + ", " + c.name);
            // The settings are reset before each Show, so a password kept by one case cannot be
            // what a later refused case finds stored.
            harness.model().SnmpAgent = SNMP_AGENT_SETTINGS();
            harness.Show(node);
            const AccountControls& a = account.controls;
            // The account runs with authentication at index 1 and privacy at index 2. Only that
            // account is given a user name, so the other account stays untouched.
            harness.Set({{kCheckEnable, true},
                         {kComboVersion, int(kVersionV3)},
                         {a.userEdit, QStringLiteral("admin")},
                         {a.authCombo, 1},
                         {a.authPasswordEdit, c.authentication},
                         {a.privacyCombo, 2},
                         {a.privacyPasswordEdit, c.privacy}});
            // Proves that the thirty-character value was not cut by the edit's maxLength of 30, so
            // Apply sees the full text.
            EXPECT_EQ(harness.page().itemText(a.authPasswordEdit), c.authentication) << "typed whole";
            harness.Press(kButtonApply);
            // The messages are compared exactly, so a short password is reported with its own line
            // alone and the other password raises nothing.
            EXPECT_EQ(harness.messages(), c.messages);
            const SNMP_AGENT_ACCOUNT stored = Stored(harness.model()).*account.stored;
            // On refusal both passwords stay empty, the state left by the reset, so nothing of the
            // account is written, not even the password that passed.
            EXPECT_EQ(stored.AuthenticationPW, c.messages.isEmpty() ? c.authentication : QString());
            EXPECT_EQ(stored.PrivacyPW, c.messages.isEmpty() ? c.privacy : QString());
        }
    }
}

// Every field typed with a value of its own keeps it through Apply, a save and a reopen, and the
// page shows each in its own field again: the two communities and the two accounts apart.
TEST_F(SettingSNMPHostDlgTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    harness.Show(node);
    harness.Set({{kCheckEnable, true},
                 {kComboVersion, int(kVersionBoth)},
                 {kEditContact, QStringLiteral("ops desk")},
                 {kEditLocation, QStringLiteral("Plant 2")},
                 {kEditReadCommunity, QStringLiteral("public-r1")},
                 {kEditWriteCommunity, QStringLiteral("private-w2")},
                 {kReadOnly.userEdit, QStringLiteral("reader")},
                 {kReadOnly.authCombo, 1},
                 {kReadOnly.authPasswordEdit, QStringLiteral("ro-auth-1")},
                 {kReadOnly.privacyCombo, 1},
                 {kReadOnly.privacyPasswordEdit, QStringLiteral("ro-priv-1")},
                 {kReadWrite.userEdit, QStringLiteral("admin")},
                 {kReadWrite.authCombo, 2},
                 {kReadWrite.authPasswordEdit, QStringLiteral("rw-auth-2")},
                 {kReadWrite.privacyCombo, 2},
                 {kReadWrite.privacyPasswordEdit, QStringLiteral("rw-priv-2")}});
    harness.Press(kButtonApply);
    // Every value is distinct per field, so two fields swapped on writing or reading would fail
    // one of the checks below.
    ASSERT_EQ(harness.messages(), QStringList{});
    // After this call the checks read harness.model() again, so r holds the values read back from
    // the saved project.
    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    const SNMP_AGENT_SETTINGS& r = harness.model().SnmpAgent;
    EXPECT_EQ(r.EnableServer, 1u);
    EXPECT_EQ(r.Version, quint32(kVersionBoth));
    EXPECT_EQ(r.Contact, "ops desk");
    EXPECT_EQ(r.Location, "Plant 2");
    EXPECT_EQ(r.ReadCommunity, "public-r1");
    EXPECT_EQ(r.WriteCommunity, "private-w2");
    EXPECT_EQ(r.V3RO.UserName, "reader");
    EXPECT_EQ(r.V3RO.EnableAuthentication, 1u);
    EXPECT_EQ(r.V3RO.AuthenticationPW, "ro-auth-1");
    EXPECT_EQ(r.V3RO.EnablePrivacy, 1u);
    EXPECT_EQ(r.V3RO.PrivacyPW, "ro-priv-1");
    EXPECT_EQ(r.V3RW.UserName, "admin");
    EXPECT_EQ(r.V3RW.EnableAuthentication, 2u);
    EXPECT_EQ(r.V3RW.AuthenticationPW, "rw-auth-2");
    EXPECT_EQ(r.V3RW.EnablePrivacy, 2u);
    EXPECT_EQ(r.V3RW.PrivacyPW, "rw-priv-2");

    // Showing the page again rebuilds it from the reopened model, so each edit below shows what
    // the file kept.
    harness.Show(node);
    const struct {
        int id;
        const char* shown;
    } fields[] = {{kEditContact, "ops desk"},
                  {kEditLocation, "Plant 2"},
                  {kEditReadCommunity, "public-r1"},
                  {kEditWriteCommunity, "private-w2"},
                  {kReadOnly.userEdit, "reader"},
                  {kReadOnly.authPasswordEdit, "ro-auth-1"},
                  {kReadOnly.privacyPasswordEdit, "ro-priv-1"},
                  {kReadWrite.userEdit, "admin"},
                  {kReadWrite.authPasswordEdit, "rw-auth-2"},
                  {kReadWrite.privacyPasswordEdit, "rw-priv-2"}};
    // The expected texts are ASCII byte strings, converted from UTF-8 before they are compared
    // with each control's text.
    for (const auto& f : fields)
        EXPECT_EQ(harness.page().itemText(f.id), QString::fromUtf8(f.shown)) << f.id;
}

} // namespace
