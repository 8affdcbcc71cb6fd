/*
 * Binds the SNMP agent record to the page's controls and keeps their enabled states in step with
 * the user's choices. applyEnableRule gates everything on the enable check, applyVersionRule then
 * picks between the community group and the two v3 users, and the authentication and privacy rules
 * gate each user's password controls. The rules run on each user change of the check box and
 * combos, and again whenever a record is shown. CheckRecord validates only what the chosen version
 * uses. WriteRecord stores the edited record but keeps the model's own AutoResource and TagTable.
 */
#include "CSettingSNMPHostDlg.h"

#include "CDataCenter.h"
#include "SecretField.h"
#include "Validation.h"

#include <QComboBox>
#include <QLineEdit>

using namespace SnmpAgentPage;

namespace {

// Section of the option lists and of the password and community length settings.
const QString kSection = QStringLiteral("SNMPAgent");
// Shown for a non-empty password shorter than the minimum; %1 is the minimum, and the line ends
// with CR LF.
const QString kMinimumAuthenticationLength = QStringLiteral("The minmum length of Authentication Password is %1\r\n");
const QString kMinimumPrivacyLength = QStringLiteral("The minmum length of Privacy Password is %1\r\n");

// Enabled whenever the agent is on, whatever the version.
const std::vector<int> kGeneralGroup{2474, 2475, 2476, kComboVersion, kEditContact, kEditLocation};
const std::vector<int> kCommunityGroup{kLabelReadCommunity, kLabelWriteCommunity, kEditReadCommunity,
                                       kEditWriteCommunity};

// Communities matter for position 0 (v1/v2c) and 2 (both), not for v3 alone.
bool UsesCommunities(quint32 version)
{
    return version == kVersionV1V2c || version == kVersionBoth;
}

// Accounts matter for every position other than 0, including any value outside the list.
bool UsesAccounts(quint32 version)
{
    return version != kVersionV1V2c;
}

// Every control of one user, labels included, so the whole user can be enabled or disabled as one
// block.
std::vector<int> AccountGroup(const AccountControls& c)
{
    return {c.userLabel,          c.userEdit,          c.authLabel,
            c.authCombo,          c.authPasswordLabel, c.authPasswordEdit,
            c.privacyLabel,       c.privacyCombo,      c.privacyPasswordLabel,
            c.privacyPasswordEdit};
}

} // namespace

CSettingSNMPHostDlg::CSettingSNMPHostDlg(IPageHost* host)
    : CSettingsPage(kTemplate, host, kButtonApply),
      passwordLength_(SettingsTriple(kSection, QStringLiteral("PasswordLength"), kBuiltInLength)),
      communityLength_(SettingsTriple(kSection, QStringLiteral("CommunityLength"), kBuiltInLength))
{
    // Labels are left out: the page's own rules make the lines (CheckRecord).
    Bindings()
        .Bind(kCheckEnable, QString(), &SNMP_AGENT_SETTINGS::EnableServer, AsCheck{})
        .Bind(kComboVersion, QString(), &SNMP_AGENT_SETTINGS::Version,
              AsIndex{OptionList(kSection, QStringLiteral("VersionType"))})
        .Bind(kEditContact, QString(), &SNMP_AGENT_SETTINGS::Contact, AsText{})
        .Bind(kEditLocation, QString(), &SNMP_AGENT_SETTINGS::Location, AsText{})
        .Bind(kEditReadCommunity, QString(), &SNMP_AGENT_SETTINGS::ReadCommunity, AsText{})
        .Bind(kEditWriteCommunity, QString(), &SNMP_AGENT_SETTINGS::WriteCommunity, AsText{});
    // Both users bind through a member pointer, so one set of bindings serves V3RO and V3RW.
    bindAccount(kReadOnly, &SNMP_AGENT_SETTINGS::V3RO);
    bindAccount(kReadWrite, &SNMP_AGENT_SETTINGS::V3RW);
}

void CSettingSNMPHostDlg::bindAccount(const AccountControls& controls, Account account)
{
    // The combos bind by index, so EnableAuthentication and EnablePrivacy hold list positions; the
    // rules and checks below treat position 0 as off.
    const AsIndex authentication{OptionList(kSection, QStringLiteral("AuthProtocolType"))};
    const AsIndex privacy{OptionList(kSection, QStringLiteral("PrivacyType"))};
    Bindings()
        .BindAt(
            controls.userEdit, QString(), [account](auto& r) -> auto& { return (r.*account).UserName; }, AsText{})
        .BindAt(
            controls.authCombo, QString(), [account](auto& r) -> auto& { return (r.*account).EnableAuthentication; },
            authentication)
        .BindAt(
            controls.authPasswordEdit, QString(), [account](auto& r) -> auto& { return (r.*account).AuthenticationPW; },
            AsText{})
        .BindAt(
            controls.privacyCombo, QString(), [account](auto& r) -> auto& { return (r.*account).EnablePrivacy; },
            privacy)
        .BindAt(
            controls.privacyPasswordEdit, QString(), [account](auto& r) -> auto& { return (r.*account).PrivacyPW; },
            AsText{});
}

bool CSettingSNMPHostDlg::OnInitDialog()
{
    LayoutListPage({.rightButton = kButtonApply});
    const auto limit = [this](int id, int length) {
        if (auto* edit = item<QLineEdit>(id))
            edit->setMaxLength(length);
    };
    // Contact, location and user names get the fixed byte limit; community and password edits take
    // their maxima from the settings.
    for (int id : {int(kEditContact), int(kEditLocation), int(kReadOnly.userEdit), int(kReadWrite.userEdit)})
        limit(id, kTextByteLimit);
    for (int id : {int(kEditReadCommunity), int(kEditWriteCommunity)})
        limit(id, communityLength_.maximum);
    for (const AccountControls* c : {&kReadOnly, &kReadWrite}) {
        limit(c->authPasswordEdit, passwordLength_.maximum);
        limit(c->privacyPasswordEdit, passwordLength_.maximum);
        // The lambdas keep c, which points at namespace constants that live for the whole program.
        OnUserChange(c->authCombo, [this, c] { applyAuthenticationRule(*c); });
        OnUserChange(c->privacyCombo, [this, c] { applyPrivacyRule(*c); });
    }
    OnUserChange(kCheckEnable, [this] { applyEnableRule(); });
    OnUserChange(kComboVersion, [this] { applyVersionRule(); });
    return true;
}

SNMP_AGENT_SETTINGS CSettingSNMPHostDlg::ReadRecord(const CDataCenter& model) const
{
    return model.SnmpAgent;
}

void CSettingSNMPHostDlg::WriteRecord(CDataCenter& model, const SNMP_AGENT_SETTINGS& record)
{
    SNMP_AGENT_SETTINGS written = record;
    // This page does not edit AutoResource and TagTable, so the model's values replace the
    // record's; otherwise Apply would restore whatever the record held when it was shown.
    written.AutoResource = model.SnmpAgent.AutoResource;
    written.TagTable = model.SnmpAgent.TagTable; // the agent tag page's
    model.SnmpAgent = written;
}

void CSettingSNMPHostDlg::enableItems(const std::vector<int>& ids, bool enable)
{
    for (int id : ids)
        enableItem(id, enable);
}

void CSettingSNMPHostDlg::applyEnableRule()
{
    // Turning the agent off disables every group but the enable check itself; turning it on
    // enables all of them, and the version rule then narrows them.
    const bool enabled = isItemChecked(kCheckEnable);
    enableItems(kGeneralGroup, enabled);
    enableItems(kCommunityGroup, enabled);
    enableItems(AccountGroup(kReadOnly), enabled);
    enableItems(AccountGroup(kReadWrite), enabled);
    if (enabled)
        applyVersionRule();
}

void CSettingSNMPHostDlg::applyVersionRule()
{
    const auto* combo = item<QComboBox>(kComboVersion);
    // Without the combo, the page behaves as for both versions.
    const quint32 version = combo ? quint32(combo->currentIndex()) : kVersionBoth;
    enableItems(kGeneralGroup, true);
    // e.g. position 1 (v3) disables the communities and enables both users; position 0 does the
    // reverse and returns before the password rules, which would otherwise re-enable the password
    // controls of disabled users.
    enableItems(kCommunityGroup, version != kVersionV3);
    enableItems(AccountGroup(kReadOnly), version != kVersionV1V2c);
    enableItems(AccountGroup(kReadWrite), version != kVersionV1V2c);
    if (version == kVersionV1V2c)
        return;
    applyAuthenticationRule(kReadOnly);
    applyAuthenticationRule(kReadWrite);
}

void CSettingSNMPHostDlg::applyAuthenticationRule(const AccountControls& c)
{
    const auto* combo = item<QComboBox>(c.authCombo);
    const bool authenticated = combo && combo->currentIndex() > 0;
    // Without authentication, both passwords are cleared and privacy goes back to its first
    // option, so privacy is never left set without authentication.
    if (!authenticated) {
        BusyGuard busy(Busy());
        setItemText(c.authPasswordEdit, QString());
        setItemText(c.privacyPasswordEdit, QString());
        if (auto* privacy = item<QComboBox>(c.privacyCombo); privacy && privacy->count() > 0)
            privacy->setCurrentIndex(0);
    }
    enableItems({c.authPasswordLabel, c.authPasswordEdit, c.privacyLabel, c.privacyCombo, c.privacyPasswordLabel,
                 c.privacyPasswordEdit},
                authenticated);
    // Runs last, so an authenticated user's privacy password follows the privacy combo and stays
    // disabled while privacy is off.
    applyPrivacyRule(c);
}

void CSettingSNMPHostDlg::applyPrivacyRule(const AccountControls& c)
{
    const auto* combo = item<QComboBox>(c.privacyCombo);
    const bool private_ = combo && combo->currentIndex() > 0;
    // Turning privacy off also empties its password, so no stale password is stored.
    if (!private_)
        setItemText(c.privacyPasswordEdit, QString());
    enableItems({c.privacyPasswordLabel, c.privacyPasswordEdit}, private_);
}

QString CSettingSNMPHostDlg::labelOf(int labelId) const
{
    return FieldLabel(labelId).Text(*this);
}

void CSettingSNMPHostDlg::CheckRecord(const SNMP_AGENT_SETTINGS& r, ValidationReport& report) const
{
    // A disabled agent passes whatever its fields hold.
    if (!r.EnableServer)
        return;
    // One community is enough; when both are empty, the single line names the read community and
    // points at its edit.
    if (UsesCommunities(r.Version) && r.ReadCommunity.isEmpty() && r.WriteCommunity.isEmpty())
        report.Add(FormatNoEntryLine(labelOf(kLabelReadCommunity)), control(kEditReadCommunity));
    if (!UsesAccounts(r.Version))
        return;
    // When both names are empty, one line is added for the read-only name, and checkAccount is
    // told to add no name lines so the same gap is not reported twice.
    const bool bothNamesEmpty = r.V3RO.UserName.isEmpty() && r.V3RW.UserName.isEmpty();
    if (bothNamesEmpty)
        report.Add(FormatNoEntryLine(labelOf(kReadOnly.userLabel)), control(kReadOnly.userEdit));
    // The two users cannot share a name, and the line points at the read-only edit; two empty
    // names do not count as a clash.
    if (!r.V3RO.UserName.isEmpty() && r.V3RO.UserName == r.V3RW.UserName)
        report.Add(FormatItemErrorLine(labelOf(kReadOnly.userLabel)), control(kReadOnly.userEdit));
    checkAccount(r.V3RO, kReadOnly, !bothNamesEmpty, report);
    checkAccount(r.V3RW, kReadWrite, !bothNamesEmpty, report);
}

void CSettingSNMPHostDlg::checkAccount(const SNMP_AGENT_ACCOUNT& a, const AccountControls& c, bool nameLineWanted,
                                       ValidationReport& report) const
{
    // A name and an authentication password are required only when authentication is on, e.g.
    // authentication on with an empty password adds a no-entry line.
    if (a.EnableAuthentication != 0) {
        if (a.UserName.isEmpty() && nameLineWanted)
            report.Add(FormatNoEntryLine(labelOf(c.userLabel)), control(c.userEdit));
        if (a.AuthenticationPW.isEmpty())
            report.Add(FormatNoEntryLine(labelOf(c.authPasswordLabel)), control(c.authPasswordEdit));
    }
    if (a.EnablePrivacy != 0 && a.PrivacyPW.isEmpty())
        report.Add(FormatNoEntryLine(labelOf(c.privacyPasswordLabel)), control(c.privacyPasswordEdit));
    // The minimum applies only to non-empty passwords, e.g. with a minimum of 8 a five-character
    // password gets the length message, while an empty one gets only the no-entry line when it is
    // required.
    const int minimum = passwordLength_.minimum;
    if (!a.AuthenticationPW.isEmpty() && a.AuthenticationPW.size() < minimum)
        report.Add(kMinimumAuthenticationLength.arg(minimum), control(c.authPasswordEdit));
    if (!a.PrivacyPW.isEmpty() && a.PrivacyPW.size() < minimum)
        report.Add(kMinimumPrivacyLength.arg(minimum), control(c.privacyPasswordEdit));
    // Unlike the checks above, the character check is passed to the report for both passwords
    // whatever the options are.
    report.Add(SecretCharacterLine(a.AuthenticationPW, labelOf(c.authPasswordLabel)), control(c.authPasswordEdit));
    report.Add(SecretCharacterLine(a.PrivacyPW, labelOf(c.privacyPasswordLabel)), control(c.privacyPasswordEdit));
}
