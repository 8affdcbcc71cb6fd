/*
 * Edits the project's log table on one settings page. The constructor binds each kRows row's debug
 * flag to a check box and, where the row has one, its level to a two-item drop-down; a further
 * drop-down holds the system-log entry's storage. OnRecordShown shows or hides rows by what the
 * model supports. The Apply button runs onApply, which refuses too many checked service rows
 * before calling Apply(). WriteRecord copies only flags, levels and the system log's storage back
 * into the model.
 */
#include "CSystemLogOfflineSettingDlg.h"

#include "CDataCenter.h"
#include "ElementConversion.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "PageConversions.h"
#include "ValidationReport.h"

#include <QLayout>

#include <algorithm>

namespace {

using Row = CSystemLogOfflineSettingDlg::Row;
using Shown = CSystemLogOfflineSettingDlg::Shown;

// Builds a static-text ControlId from a bare resource number; check and combo below do the same
// for check boxes and drop-down lists, so kRows keeps one line per row.
constexpr ControlId label(int id)
{
    return {id, ControlType::Static};
}
constexpr ControlId check(int id)
{
    return {id, ControlType::CheckBox};
}
constexpr ControlId combo(int id)
{
    return {id, ControlType::DropList};
}
// Marks a row with no level drop-down; code below skips any level combo whose id is 0.
constexpr ControlId kNone{};

// The service whose resource name tells that the project has a DNP3 outstation.
constexpr int kDnp3OutstationResourceId = 118;
constexpr const char* kStorageName = "MicroSD";
constexpr const char* kAppliedLogLine = "[System Log] Apply setting successfully";

// Loads two language-pack strings as a two-item list with the first string first; the constructor
// uses it for the level and storage drop-downs.
QStringList twoTexts(unsigned first, unsigned second)
{
    return {LoadLangString(first), LoadLangString(second)};
}

} // namespace

// One row per log entry, with each entry number equal to its array position; the constructor
// relies on this when it indexes kRows by LogEnableTable::kSystemLog. The Shown value is tested in
// isRowShown.
const std::array<Row, LogEnableTable::kEntryCount> CSystemLogOfflineSettingDlg::kRows = {{
    {0, label(3000), check(2078), combo(1188), Shown::Always},       // SystemLog
    {1, label(3001), check(1320), combo(1318), Shown::Always},       // EmailAlarm
    {2, label(3002), check(1323), combo(1191), Shown::WithCellular}, // SMSAlarm
    {3, label(3003), check(1192), combo(1193), Shown::Always},       // DataLogging
    {4, label(3004), check(1194), combo(1195), Shown::Always},       // ModbusMaster
    {5, label(3005), check(1196), combo(1197), Shown::Always},       // ModbusSlave
    {6, label(3006), check(1198), combo(1199), Shown::Always},       // TAVO
    {7, label(3007), check(1200), combo(1201), Shown::WithCellular}, // Cellular
    {8, label(3008), check(1208), combo(1049), Shown::Always},       // SNMPTrapAlarm
    {9, label(3009), check(1346), combo(1207), Shown::Always},       // SNMPAgent
    {10, label(3010), check(1311), kNone, Shown::WithRestful},       // RESTfulAPI
    {11, label(3011), check(1312), kNone, Shown::WithDnp3},          // DNP3Outstation
    {12, label(3012), check(1202), combo(1203), Shown::WithIec},     // IECEngine
}};

CSystemLogOfflineSettingDlg::CSystemLogOfflineSettingDlg(IPageHost* host) : CSettingsPage(kTemplateId, host, 0)
{
    // One list of texts, used by every level binding, so each level drop-down offers the same two
    // choices.
    const AsIndex levels{twoTexts(kStringLevelLow, kStringLevelHigh)};
    for (const Row& row : kRows) {
        // Each binding ties a control to one field of one element of Entries, passing the row's
        // label along; the check box gets the entry's debugFlag.
        Bindings().Bind(row.debugCheck, row.label, &LogEnableTable::Entries,
                        OfElement(static_cast<std::size_t>(row.entry), &LogEnableEntry::debugFlag, AsCheck{}));
        // Rows built with kNone get no level binding, so only their debug flag is edited on this
        // page.
        if (row.levelCombo.id != 0)
            Bindings().Bind(row.levelCombo, row.label, &LogEnableTable::Entries,
                            OfElement(static_cast<std::size_t>(row.entry), &LogEnableEntry::level, levels));
    }
    // Only the system-log entry's storage is edited; its drop-down shares that row's label.
    Bindings().Bind(kComboStorage, kRows[LogEnableTable::kSystemLog].label, &LogEnableTable::Entries,
                    OfElement(LogEnableTable::kSystemLog, &LogEnableEntry::storage,
                              AsIndex{twoTexts(kStringStorageOff, kStringStorageOn)}));
}

// Storage combo, its caption and Apply come first, then each row's label, check box and any level
// combo: 3 + 13×2 + 11 = 40 controls, since two rows have no combo.
std::vector<ControlId> CSystemLogOfflineSettingDlg::Controls()
{
    std::vector<ControlId> controls{kComboStorage, kStaticStorage, kButtonApply};
    for (const Row& row : kRows) {
        controls.insert(controls.end(), {row.label, row.debugCheck});
        if (row.levelCombo.id != 0)
            controls.push_back(row.levelCombo);
    }
    return controls;
}

bool CSystemLogOfflineSettingDlg::OnInitDialog()
{
    LayoutListPage({});
    // Apply goes through onApply instead of straight to Apply(), so the limit on service debug
    // flags is checked first.
    OnApplyClicked(kButtonApply, [this] { return onApply(); });
    return true;
}

LogEnableTable CSystemLogOfflineSettingDlg::ReadRecord(const CDataCenter& model) const
{
    // Returns a copy; the model changes only in WriteRecord.
    return model.LogEnable;
}

void CSystemLogOfflineSettingDlg::WriteRecord(CDataCenter& model, const LogEnableTable& table)
{
    // The service ids are the table's own; the page changes flags, levels and the storage only.
    for (int entry = 0; entry < LogEnableTable::kEntryCount; ++entry) {
        LogEnableEntry& stored = model.LogEnable.Entries[entry];
        const LogEnableEntry& edited = table.Entries[entry];
        stored.debugFlag = edited.debugFlag;
        stored.level = edited.level;
        // The storage of every other entry in the model stays as it was, because the page has no
        // control for it.
        if (entry == LogEnableTable::kSystemLog)
            stored.storage = edited.storage;
    }
    // Marked once after the loop, even when no value differed.
    model.MarkModified();
}

QString CSystemLogOfflineSettingDlg::AppliedLogLine() const
{
    return QString::fromUtf8(kAppliedLogLine);
}

void CSystemLogOfflineSettingDlg::OnRecordShown()
{
    setItemText(kStaticStorage, QString::fromUtf8(kStorageName));
    for (const Row& row : kRows) {
        // Hiding a row keeps its values in the table, so WriteRecord still writes back a hidden
        // row's flag and level.
        const bool shown = isRowShown(row.shown);
        for (int id : {row.label.id, row.debugCheck.id, row.levelCombo.id})
            showItem(id, shown);
    }
    // Rows shown again take their places now, hidden ones leave no gap.
    if (QLayout* rows = layout())
        rows->activate();
}

bool CSystemLogOfflineSettingDlg::isRowShown(Shown shown) const
{
    const CDataCenter* model = GetDataCenter();
    // With no model, only Always rows are shown and every conditional row is hidden.
    if (!model)
        return shown == Shown::Always;
    switch (shown) {
    case Shown::Always:
        return true;
    case Shown::WithCellular:
        // The same test gates both the SMS alarm row and the cellular row.
        return model->HasHSPA() != 0;
    case Shown::WithRestful:
        return model->IsRESTfulSupported() != 0;
    case Shown::WithDnp3:
        // A non-empty resource name for that service id is taken to mean the outstation exists.
        return !model->GetResourceName(kDnp3OutstationResourceId).isEmpty();
    case Shown::WithIec:
        return model->IsIECMode() != 0;
    }
    // Reached only for a Shown value outside the named ones; such a row is shown.
    return true;
}

bool CSystemLogOfflineSettingDlg::isServiceEntry(int entry)
{
    // Every row except the system log's and the IEC engine's counts toward kMaxServiceDebugFlags.
    return entry != LogEnableTable::kSystemLog && entry != LogEnableTable::kIECEngine;
}

bool CSystemLogOfflineSettingDlg::onApply()
{
    // Counts the check boxes as they stand in the controls, so clicks not yet applied count too.
    // For example, seven checked gives 7 > 6, and the apply is refused.
    int serviceFlags = 0;
    for (const Row& row : kRows) {
        if (isServiceEntry(row.entry) && isItemChecked(row.debugCheck))
            ++serviceFlags;
    }
    if (serviceFlags > kMaxServiceDebugFlags) {
        // The keys go to the first service's check box, where the user starts to choose again.
        const auto firstService =
            std::find_if(kRows.begin(), kRows.end(), [](const Row& row) { return isServiceEntry(row.entry); });
        ShowFieldRefusal(LoadLangString(kStringTooManyServiceLogs), control(firstService->debugCheck));
        // Every service box is cleared, not only the extra ones; the system-log and IEC-engine
        // boxes keep their state.
        for (const Row& row : kRows) {
            if (isServiceEntry(row.entry))
                checkItem(row.debugCheck, false);
        }
        // Apply() is not reached, so nothing is written to the model.
        return false;
    }
    return Apply();
}
