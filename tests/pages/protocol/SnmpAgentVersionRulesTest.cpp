// The SNMP agent page: the v3 users are checked under every version that has them, and privacy
// turned back to none empties only its own password, for either user.
#include "CSettingSNMPHostDlg.h"
#include "PageHarness.h"
#include "Validation.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace SnmpAgentPage;

namespace {

// Eight characters, long enough to pass the minimum-length check.
const QString kPassword = QStringLiteral("secret-8");

class SnmpAgentVersionRulesTest : public testing::Test {
protected:
    // The page is shown under the same tree node as in the other test file for this page.
    const TreeNodeInfo node = NodeFor(144, QStringLiteral("SNMP Agent"));
    PageHarness<CSettingSNMPHostDlg> harness;
};

// A read-only user authenticating without a password: refused where v3 is on, kept where not.
TEST_F(SnmpAgentVersionRulesTest, TheUsersAreCheckedUnderEachVersionThatHasThem)
{
    // The only line expected when v3 is on: the read-only user authenticates and has no password.
    const QString missing = FormatNoEntryLine(QStringLiteral("Authentication password"));
    const struct {
        const char* name;
        quint32 version;
        QStringList messages;
    } cases[] = {
        {"v1/v2c", kVersionV1V2c, {}},
        {"v3", kVersionV3, {missing}},
        {"v1/v2c and v3", kVersionBoth, {missing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is seeded directly, without typing, with both versions and a read-only user
        // set to authenticate without a password. Each case then changes only the version.
        harness.model().SnmpAgent = SNMP_AGENT_SETTINGS();
        harness.model().SnmpAgent.EnableServer = 1;
        harness.model().SnmpAgent.Version = kVersionBoth;
        harness.model().SnmpAgent.V3RO.UserName = QStringLiteral("ops");
        harness.model().SnmpAgent.V3RO.EnableAuthentication = 1;
        harness.Show(node);
        // The read community is typed before the version changes. Under v3 it is still there, but
        // its edit is disabled.
        harness.Set({{kEditReadCommunity, QStringLiteral("public")}, {kComboVersion, int(c.version)}});
        EXPECT_EQ(harness.page().control(kEditReadCommunity)->isEnabled(), c.version != kVersionV3);
        harness.Press(kButtonApply);
        EXPECT_EQ(harness.messages(), c.messages);
        // A refused Apply leaves the seeded kVersionBoth in place. An accepted one writes the
        // chosen version, as in the v1/v2c row, where the same password-less user passes because
        // the users go unchecked.
        EXPECT_EQ(harness.model().SnmpAgent.Version, c.messages.isEmpty() ? c.version : kVersionBoth);
    }
}

// Privacy returned to none must clear and disable only its own password, and leave the
// authentication password as typed.
TEST_F(SnmpAgentVersionRulesTest, PrivacyBackToNoneEmptiesOnlyItsOwnPassword)
{
    const struct {
        const char* name;
        const AccountControls& controls;
        SNMP_AGENT_ACCOUNT SNMP_AGENT_SETTINGS::*stored;
    } accounts[] = {{"read-only", kReadOnly, &SNMP_AGENT_SETTINGS::V3RO},
                    {"read-write", kReadWrite, &SNMP_AGENT_SETTINGS::V3RW}};
    for (const auto& account : accounts) {
        SCOPED_TRACE(account.name);
        harness.model().SnmpAgent = SNMP_AGENT_SETTINGS();
        harness.Show(node);
        const AccountControls& a = account.controls;
        // Setting privacy back to 0 is the last input, after its password has been typed, so the
        // clearing is seen on a filled field.
        harness.Set({{kCheckEnable, true},
                     {kComboVersion, int(kVersionV3)},
                     {a.userEdit, QStringLiteral("ops")},
                     {a.authCombo, 1},
                     {a.authPasswordEdit, kPassword},
                     {a.privacyCombo, 1},
                     {a.privacyPasswordEdit, QStringLiteral("private-9")},
                     {a.privacyCombo, 0}});
        EXPECT_EQ(harness.page().itemText(a.privacyPasswordEdit), QString());
        EXPECT_FALSE(harness.page().control(a.privacyPasswordEdit)->isEnabled());
        EXPECT_EQ(harness.page().itemText(a.authPasswordEdit), kPassword);
        harness.Press(kButtonApply);
        ASSERT_EQ(harness.messages(), QStringList{});
        // The stored account has privacy at 0 with no password, while the authentication password
        // is kept as typed.
        const SNMP_AGENT_ACCOUNT stored = harness.model().SnmpAgent.*account.stored;
        EXPECT_EQ(stored.EnablePrivacy, 0u);
        EXPECT_EQ(stored.PrivacyPW, QString());
        EXPECT_EQ(stored.AuthenticationPW, kPassword);
    }
}

} // namespace
