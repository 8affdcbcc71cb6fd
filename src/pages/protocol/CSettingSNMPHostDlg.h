/*
 * Declares the page's control ids and the page class that fills the CSettingsPage hooks. Each v3
 * user is one AccountControls set. kReadOnly and kReadWrite serve both for binding, through an
 * Account member pointer, and for the enable rules and checks. ReadRecord and WriteRecord move the
 * SNMP_AGENT_SETTINGS record between model and page, CheckRecord validates it, and OnRecordShown
 * reapplies the enable rules to each record shown.
 */
#pragma once
// The SNMP agent page: whether the agent runs, its versions, contact and location, the v1/v2c
// communities and the two v3 users. Apply checks what the chosen versions need and writes every
// field but the published tags, which the agent tag page edits.

#include "CSettingsPage.h"
#include "ControlId.h"
#include "PageConversions.h"
#include "SNMP_AGENT_SETTINGS.h"

#include <vector>

namespace SnmpAgentPage {
// Dialog template of the page.
inline constexpr unsigned kTemplate = 168;
inline constexpr ControlId kCheckEnable{2472, ControlType::CheckBox};
inline constexpr ControlId kComboVersion{2477, ControlType::DropList};
inline constexpr ControlId kEditContact{2478, ControlType::Edit};
inline constexpr ControlId kEditLocation{2479, ControlType::Edit};
inline constexpr ControlId kLabelReadCommunity{2481, ControlType::Static};
inline constexpr ControlId kLabelWriteCommunity{2482, ControlType::Static};
inline constexpr ControlId kEditReadCommunity{2483, ControlType::Edit};
inline constexpr ControlId kEditWriteCommunity{2484, ControlType::Edit};
inline constexpr ControlId kButtonApply{2509, ControlType::Button};

// The controls of one v3 user.
struct AccountControls {
    // One user's labels and edits; the two combos hold option positions.
    ControlId userLabel, userEdit;
    ControlId authLabel, authCombo, authPasswordLabel, authPasswordEdit;
    ControlId privacyLabel, privacyCombo, privacyPasswordLabel, privacyPasswordEdit;
};
// Read-only user, in the field order of AccountControls.
inline constexpr AccountControls kReadOnly{
    {2487, ControlType::Static}, {2492, ControlType::Edit}, {2489, ControlType::Static}, {2494, ControlType::DropList},
    {2488, ControlType::Static}, {2493, ControlType::Edit}, {2491, ControlType::Static}, {2496, ControlType::DropList},
    {2490, ControlType::Static}, {2495, ControlType::Edit}};
// Read-write user, in the same field order.
inline constexpr AccountControls kReadWrite{
    {2497, ControlType::Static}, {2503, ControlType::Edit}, {2500, ControlType::Static}, {2505, ControlType::DropList},
    {2499, ControlType::Static}, {2504, ControlType::Edit}, {2502, ControlType::Static}, {2507, ControlType::DropList},
    {2501, ControlType::Static}, {2506, ControlType::Edit}};

// Every named id of the page, with the ten controls of each user included.
inline constexpr ControlId kControls[] = {kCheckEnable,
                                          kComboVersion,
                                          kEditContact,
                                          kEditLocation,
                                          kLabelReadCommunity,
                                          kLabelWriteCommunity,
                                          kEditReadCommunity,
                                          kEditWriteCommunity,
                                          kButtonApply,
                                          kReadOnly.userLabel,
                                          kReadOnly.userEdit,
                                          kReadOnly.authLabel,
                                          kReadOnly.authCombo,
                                          kReadOnly.authPasswordLabel,
                                          kReadOnly.authPasswordEdit,
                                          kReadOnly.privacyLabel,
                                          kReadOnly.privacyCombo,
                                          kReadOnly.privacyPasswordLabel,
                                          kReadOnly.privacyPasswordEdit,
                                          kReadWrite.userLabel,
                                          kReadWrite.userEdit,
                                          kReadWrite.authLabel,
                                          kReadWrite.authCombo,
                                          kReadWrite.authPasswordLabel,
                                          kReadWrite.authPasswordEdit,
                                          kReadWrite.privacyLabel,
                                          kReadWrite.privacyCombo,
                                          kReadWrite.privacyPasswordLabel,
                                          kReadWrite.privacyPasswordEdit};

// Version list positions.
inline constexpr quint32 kVersionV1V2c = 0;
// Positions in the VersionType list; because the combo binds by index, these are also the stored
// Version values.
inline constexpr quint32 kVersionV3 = 1;
// Both versions at once: communities and v3 users are all in use.
inline constexpr quint32 kVersionBoth = 2;
} // namespace SnmpAgentPage

class CSettingSNMPHostDlg : public CSettingsPage<SNMP_AGENT_SETTINGS> {
public:
    // The default passed to both SettingsTriple reads of the length limits.
    static inline const SettingTriple kBuiltInLength{8, 8, 30};

    explicit CSettingSNMPHostDlg(IPageHost* host);

protected:
    bool OnInitDialog() override;
    SNMP_AGENT_SETTINGS ReadRecord(const CDataCenter& model) const override;
    void WriteRecord(CDataCenter& model, const SNMP_AGENT_SETTINGS& record) override;
    // An empty line for the apply log.
    QString AppliedLogLine() const override { return {}; }
    void CheckRecord(const SNMP_AGENT_SETTINGS& record, ValidationReport& report) const override;
    // Each shown record sets the enabled states from its own values, since otherwise the rules run
    // only on user changes.
    void OnRecordShown() override { applyEnableRule(); }

private:
    using Account = SNMP_AGENT_ACCOUNT SNMP_AGENT_SETTINGS::*;
    // Binds one user's name, option combos and passwords through the member pointer account.
    void bindAccount(const SnmpAgentPage::AccountControls& controls, Account account);
    void applyEnableRule();
    void applyVersionRule();
    void applyAuthenticationRule(const SnmpAgentPage::AccountControls& controls);
    void applyPrivacyRule(const SnmpAgentPage::AccountControls& controls);
    // Enables or disables each id in ids.
    void enableItems(const std::vector<int>& ids, bool enable);
    // The lines of one user's authentication and privacy; the user-name line only when asked.
    void checkAccount(const SNMP_AGENT_ACCOUNT& account, const SnmpAgentPage::AccountControls& controls,
                      bool nameLineWanted, ValidationReport& report) const;
    // Shown text of a label control, used to name fields in messages.
    QString labelOf(int labelId) const;

    // Its minimum feeds the password checks and its maximum the password edits' length.
    SettingTriple passwordLength_;
    // Only its maximum is used, as the length of both community edits.
    SettingTriple communityLength_;
};
