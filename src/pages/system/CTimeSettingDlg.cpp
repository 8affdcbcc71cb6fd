/*
 * Runs the time settings page: a list of time servers edited through the list-detail base, plus a
 * time-zone combo and an interval edit. The zone and interval reach the model only when Add or
 * Modify is pressed or the base asks for page settings to be stored. Each of these stores the zone
 * first, then the interval, and stops before touching the list when the interval fails its range
 * check. addingServer_ is raised only around AddEntry, so WriteEntries logs an add, while Modify
 * writes its own log line before calling ModifyEntry.
 */
#include "CTimeSettingDlg.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "ListColumns.h"
#include "PageConversions.h"
#include "TIME_SETTINGS.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QComboBox>

namespace {

constexpr unsigned kColumnTitles[] = {360, CTimeSettingDlg::kStringServerColumn};
constexpr const char* kIntervalRangeFormat = "min(s) (%d-%d)";
// The list shows these two zones' strings in the other order.
constexpr int kExchangedPositionA = 34;
constexpr int kExchangedPositionB = 35;

} // namespace

// intervalRange_ is copied from the time settings' interval entry and bounds both the range label
// and the interval check.
CTimeSettingDlg::CTimeSettingDlg(IPageHost* host)
    : CListDetailPage(kTemplateId, host, {kListServers, 0, 0, 0}), intervalRange_(TIME_SETTINGS().SyncIntervalValue)
{
    // The server edit is bound to TimeServerEntry::Server and checked as address text no longer
    // than the edit's length limit.
    Bindings().Bind(kEditServer, kLabelServer, &TimeServerEntry::Server, AsAddressText(GetEditLengthLimit()));
    // Only Add and Modify store them: a zone or interval typed alone is an edit not applied.
    SetPageSettings({kComboTimeZone, kEditInterval}, [this] {
        // The zone is stored even when the interval then fails; the lambda returns only the
        // interval's result.
        storeTimeZone();
        return storeInterval();
    });
}

// Positions map straight onto strings counted from kStringFirstTimeZone, except 34 and 35, which
// swap: position 10 gives 251, position 34 gives 276 and position 35 gives 275.
unsigned CTimeSettingDlg::TimeZoneStringId(int position)
{
    if (position == kExchangedPositionA)
        position = kExchangedPositionB;
    else if (position == kExchangedPositionB)
        position = kExchangedPositionA;
    return kStringFirstTimeZone + static_cast<unsigned>(position);
}

bool CTimeSettingDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListServers, .leftButton = kButtonAdd, .middleButton = kButtonModify, .rightButton = kButtonDelete});
    SetMainListId(kListServers);
    InsertNumberedColumns(*item<CListCtrlEx>(kListServers), kColumnTitles);
    // Filled with the interval's minimum and maximum, so a range of 1 to 60 would read "min(s)
    // (1-60)".
    setItemText(kStaticIntervalRange,
                FormatText(QString::fromUtf8(kIntervalRangeFormat), {intervalRange_.minimum, intervalRange_.maximum}));
    LimitIPURLEdit(kEditServer);
    setItemText(kStaticNote, LoadLangString(kStringServerNote));
    if (auto* zones = item<QComboBox>(kComboTimeZone)) {
        // The combo index equals the position, so the index passed to SetTimeZone is the unswapped
        // position; the swap affects only the shown strings.
        for (int position = 0; position < kTimeZoneCount; ++position)
            zones->addItem(LoadLangString(TimeZoneStringId(position)));
        // Index 22 stands until OnPageShown loads the model's zone.
        zones->setCurrentIndex(kDefaultTimeZone);
    }
    onClicked(kButtonAdd, [this] { onAdd(); });
    onClicked(kButtonModify, [this] { onModify(); });
    onClicked(kButtonDelete, [this] { DeleteEntries(); });
    return true;
}

void CTimeSettingDlg::OnPageShown()
{
    if (CDataCenter* model = GetDataCenter()) {
        // The time service is switched on each time the page is shown, before the fields are
        // filled.
        model->SetServiceValue(kTimeService, 1);
        setItemText(kEditInterval, QString::number(model->Time.SyncInterval));
        const int zone = model->GetTimeZone();
        if (auto* zones = item<QComboBox>(kComboTimeZone))
            zones->setCurrentIndex(zone >= 0 && zone < kTimeZoneCount ? zone : kDefaultTimeZone);
    }
    // The base's handler runs only after the zone and interval fields hold the model's values.
    CListDetailPage::OnPageShown();
}

std::vector<TimeServerEntry> CTimeSettingDlg::ReadEntries(const CDataCenter& model) const
{
    std::vector<TimeServerEntry> servers;
    // Each stored server string becomes one entry, in model order.
    for (const QString& server : model.Time.TimeServers)
        servers.push_back({server});
    return servers;
}

void CTimeSettingDlg::WriteEntries(CDataCenter& model, const std::vector<TimeServerEntry>& servers)
{
    // Only the add path logs here; onModify logs before ModifyEntry, and any other write of the
    // list logs nothing from this method.
    if (addingServer_)
        logServersChanged();
    // The model's list is replaced whole by the entries, then flagged modified.
    model.Time.TimeServers.clear();
    for (const TimeServerEntry& entry : servers)
        model.Time.TimeServers << entry.Server;
    model.MarkModified();
}

// The server is what the page's note says it is (string 607). A text its field's own rule
// refused (empty, too long) has its line already.
void CTimeSettingDlg::CheckEntry(const TimeServerEntry& entry, int row, ValidationReport& report) const
{
    // The label is read from the page's own label control, so the message uses the text the user
    // sees.
    const QString label = FieldLabel(kLabelServer).Text(*this);
    // The not-a-server line is added only when the field's own rule passes on the edit, so one bad
    // text gets one line, not two.
    if (!IsHostNameOrIPv4(entry.Server) &&
        AsAddressText(GetEditLengthLimit()).Check(*control(kEditServer), label).isEmpty()) {
        report.Add(FormatLangString(kStringNotAServer, label, entry.Server) + QStringLiteral("\r\n"),
                   control(kEditServer));
        return;
    }
    // Compared without regard to case against every other row: a server listed as "Time1" refuses
    // "TIME1" on another row, while the row being modified may keep its own text.
    for (int i = 0; i < static_cast<int>(Entries().size()); ++i) {
        if (i != row && QString::compare(Entries()[i].Server, entry.Server, Qt::CaseInsensitive) == 0) {
            report.Add(FormatItemErrorLine(label), control(kEditServer));
            return;
        }
    }
}

void CTimeSettingDlg::storeTimeZone()
{
    CDataCenter* model = GetDataCenter();
    auto* zones = item<QComboBox>(kComboTimeZone);
    // With no model or no combo, nothing is stored and no log line is written.
    if (!model || !zones)
        return;
    model->SetTimeZone(zones->currentIndex());
    AddLogLine(FormatLangString(kStringTimeZoneStored, LogName()));
}

bool CTimeSettingDlg::storeInterval()
{
    CDataCenter* model = GetDataCenter();
    if (!model)
        return false;
    ValidationReport report;
    // The typed text is checked against intervalRange_, and any resulting line is tied to the
    // interval edit.
    report.Add(AsNumber{intervalRange_}.Check(*control(kEditInterval), FieldLabel(kLabelInterval).Text(*this)),
               control(kEditInterval));
    // ShowIfAny shows the message when there is a line; the model then keeps its old interval.
    if (report.ShowIfAny())
        return false;
    // Read only after the check produced no line.
    model->Time.SyncInterval = itemText(kEditInterval).trimmed().toInt();
    model->MarkModified();
    // Called only on success, after the model holds the new value.
    PageSettingsStored();
    return true;
}

void CTimeSettingDlg::logServersChanged() const
{
    AddLogLine(FormatLangString(kStringServersChanged, LogName()));
}

bool CTimeSettingDlg::onAdd()
{
    // The zone is stored before the interval is checked, so a failed interval still leaves the new
    // zone in the model.
    storeTimeZone();
    if (!storeInterval())
        return false;
    // Raised only for the AddEntry call, so WriteEntries logs the change if it is reached; lowered
    // again whatever AddEntry returns.
    addingServer_ = true;
    const bool added = AddEntry();
    addingServer_ = false;
    return added;
}

void CTimeSettingDlg::onModify()
{
    storeTimeZone();
    if (!storeInterval())
        return;
    const CListCtrlEx* list = MainList();
    // Without exactly one selected row, Modify stops silently, although the zone and interval are
    // already stored.
    if (!list || list->GetSelectedRows().size() != 1)
        return;
    // Logged before ModifyEntry runs, whether or not that call then changes the list.
    logServersChanged();
    ModifyEntry();
}
