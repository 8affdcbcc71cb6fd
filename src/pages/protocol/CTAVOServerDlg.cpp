/*
 * A list-and-detail page of the TAVO servers, with the service's own settings shown beside them.
 * CListDetailPage drives the list. This page supplies reading and writing of model.Tavo.Servers,
 * the row texts, the duplicate-address check, and each server's two automatic tags, which are made
 * on Add and released on Delete. The service fields are bound to service_ apart from the entries:
 * they are checked in CheckPageFields and stored in WritePageFields. showOperationMode runs on
 * every show and after every write of the servers, and keeps the operation-mode check disabled and
 * cleared below two servers.
 */
#include "CTAVOServerDlg.h"

#include "CAutoResource.h"
#include "CDataCenter.h"
#include "LanguagePack.h"
#include "ListColumns.h"
#include "ListPageStrings.h"
#include "PageConversions.h"
#include "ShownCellText.h"
#include "TypeIds.h"

#include <QCheckBox>

#include <array>

using namespace TavoServerIds;

namespace {

// Language string for the over-limit message, formatted with the limit.
constexpr unsigned kStringTooManyServers = 521; // limit
// RowTexts returns the texts of the last five columns, in this order.
constexpr std::array<unsigned, 6> kColumnTitles{360 /* row number */, 9401 /* server name */, 753 /* address */,
                                                9402 /* port */,      615 /* control tag */,  608 /* status tag */};
// Passed to RegisterServiceItemTags with each server's tags.
constexpr int kAliasFlag = 1;
constexpr int kOperationModeServers = 2; // pushing to both servers needs two

QString section()
{
    return QStringLiteral("TAVO");
}

QString rangeText(const SettingTriple& range)
{
    // e.g. a range from 1 to 65535 shows as (1-65535).
    return QStringLiteral("(%1-%2)").arg(range.minimum).arg(range.maximum);
}

QString secondsRangeText(const SettingTriple& range)
{
    // e.g. (1-60) is shown as "sec(s) (1-60)".
    return QStringLiteral("sec(s) ") + rangeText(range);
}

// Loaded once in the constructor; the server limit and the service fields' ranges come from it.
TavoDefaults loadServiceDefaults()
{
    TavoDefaults defaults;
    LoadTavoDefaults(defaults);
    return defaults;
}

} // namespace

CTAVOServerDlg::CTAVOServerDlg(IPageHost* host)
    : CListDetailPage(kTemplate, host, {kListServers, kButtonAdd, kButtonModify, kButtonDelete}),
      serviceDefaults_(loadServiceDefaults())
{
    SetNameField(kEditName, kLabelName, &TAVO_SERVER_ITEM_SETTINGS::Name);
    SetIndexField(&TAVO_SERVER_ITEM_SETTINGS::Index);
    SetPageFieldsApart();
    SetFieldOrder({kEditName, kEditAddress, kEditPort, kEditTimeout, kEditInterval});
    // The limit and the message for adding servers beyond it.
    SetEntryLimit(serviceDefaults_.LimitServerCount,
                  FormatLangString(kStringTooManyServers, serviceDefaults_.LimitServerCount));
    // The first hook is left empty; the second releases a deleted server's tags and returns their
    // names.
    SetTagHooks(nullptr, [this](CDataCenter& model, const TAVO_SERVER_ITEM_SETTINGS& server) {
        return releaseTags(model, server);
    });
    Bindings()
        .Bind(kEditAddress, kLabelAddress, &TAVO_SERVER_ITEM_SETTINGS::IpAddress, AsAddressText(GetEditLengthLimit()))
        .Bind(kEditPort, kLabelPort, &TAVO_SERVER_ITEM_SETTINGS::Port, AsNumber{serverDefaults_.PortValue})
        .Bind(kEditTimeout, kLabelTimeout, &TAVO_SERVER_ITEM_SETTINGS::Timeout,
              AsNumber{serverDefaults_.ConnectTimeoutValue})
        .Bind(kCheckHeartbeat, QString(), &TAVO_SERVER_ITEM_SETTINGS::Heartbeat, AsCheck{})
        // checked whether or not the heartbeat is on: the stored interval is always valid
        .Bind(kEditInterval, kCheckHeartbeat, &TAVO_SERVER_ITEM_SETTINGS::Interval,
              AsNumber{serverDefaults_.HeartbeatValue})
        .Bind(kComboUnit, QString(), &TAVO_SERVER_ITEM_SETTINGS::Unit,
              AsIndex{OptionList(section(), QStringLiteral("UpdateTagUnit"))});
    // Bound to service_ rather than to the entries' bindings, so Fill shows these fields and Store
    // writes them separately from the servers.
    service_.Bind(kCheckOperationMode, QString(), &TAVO_SETTINGS::OperationMode, AsCheck{})
        .Bind(kEditQueue, kLabelQueue, &TAVO_SETTINGS::QueueSize, AsNumber{serviceDefaults_.QueueValue})
        .Bind(kEditReconnect, kLabelReconnect, &TAVO_SETTINGS::ReconnectTimeout,
              AsNumber{serviceDefaults_.ReconnectTimeoutValue})
        .Bind(kComboQueueFullAction, QString(), &TAVO_SETTINGS::QueueFullAction,
              AsIndex{OptionList(section(), QStringLiteral("Action"))});
    // The operation mode follows the servers; the user cannot change it.
    SetPageFieldControls({kEditQueue, kEditReconnect, kComboQueueFullAction});
}

bool CTAVOServerDlg::OnInitDialog()
{
    LayoutListPage({.list = kListServers.id,
                    .leftButton = kButtonAdd.id,
                    .middleButton = kButtonModify.id,
                    .rightButton = kButtonDelete.id});
    SetMainListId(kListServers);
    if (auto* list = item<CListCtrlEx>(kListServers))
        InsertNumberedColumns(*list, kColumnTitles);
    setItemText(kStaticPortRange, rangeText(serverDefaults_.PortValue));
    setItemText(kStaticTimeoutRange, secondsRangeText(serverDefaults_.ConnectTimeoutValue));
    setItemText(kStaticIntervalRange, rangeText(serverDefaults_.HeartbeatValue));
    setItemText(kStaticReconnectRange, secondsRangeText(serviceDefaults_.ReconnectTimeoutValue));
    setItemText(kStaticQueueRange, rangeText(serviceDefaults_.QueueValue));
    // Stays disabled until showOperationMode finds at least two servers.
    enableItem(kCheckOperationMode, false);
    return true;
}

void CTAVOServerDlg::OnPageShown()
{
    // The base fills the list first; the service fields are shown from the model afterwards.
    CListDetailPage::OnPageShown();
    CDataCenter* model = GetDataCenter();
    if (!model)
        return;
    BusyGuard busy(Busy());
    showOperationMode(*model);
    service_.Fill(*this, model->Tavo);
}

std::vector<TAVO_SERVER_ITEM_SETTINGS> CTAVOServerDlg::ReadEntries(const CDataCenter& model) const
{
    return {model.Tavo.Servers.begin(), model.Tavo.Servers.end()};
}

void CTAVOServerDlg::WriteEntries(CDataCenter& model, const std::vector<TAVO_SERVER_ITEM_SETTINGS>& entries)
{
    model.Tavo.Servers = QVector<TAVO_SERVER_ITEM_SETTINGS>(entries.begin(), entries.end());
    // Each write of the servers re-checks the mode, e.g. deleting down to one server sets
    // OperationMode to 0 in the model.
    showOperationMode(model);
    model.MarkModified();
}

QStringList CTAVOServerDlg::RowTexts(const TAVO_SERVER_ITEM_SETTINGS& server) const
{
    const CDataCenter* model = GetDataCenter();
    // Without a model the tag columns stay blank.
    return {server.Name, server.IpAddress, QString::number(server.Port),
            model ? model->GetTagNameByAddress(server.ControlTag) : QString(),
            model ? model->GetTagNameByAddress(server.StatusTag) : QString()};
}

void CTAVOServerDlg::CheckPageFields(int, ValidationReport& report) const
{
    service_.Validate(*this, report);
}

// Two servers at one address would push everything twice; letter case counts in the address.
void CTAVOServerDlg::CheckEntry(const TAVO_SERVER_ITEM_SETTINGS& server, int row, ValidationReport& report) const
{
    // row is the entry being edited, so a modified server does not clash with itself; only the
    // first clash is reported.
    for (int i = 0; i < static_cast<int>(Entries().size()); ++i) {
        if (i != row && Entries()[i].IpAddress == server.IpAddress) {
            report.Add(FormatItemErrorLine(FieldLabel(kLabelAddress).Text(*this)), control(kEditAddress));
            return;
        }
    }
}

void CTAVOServerDlg::WritePageFields(CDataCenter& model)
{
    // The service fields go to the model, then the log line and the modified mark follow.
    service_.Store(*this, model.Tavo);
    AddLogLine(FormatLangString(kStringSettingsApplied, LogName()));
    model.MarkModified();
}

// Both tags or none: a server whose tags could not be made is not kept.
bool CTAVOServerDlg::CreateEntryTags(CDataCenter& model, TAVO_SERVER_ITEM_SETTINGS& server, QStringList& created)
{
    // The current count is the position the new server will take at the end, and it numbers the
    // tags' use.
    const int position = static_cast<int>(Entries().size());
    std::vector<CDataCenter::TagChange> made;
    CAutoResource* resources = CAutoResource::GetInstance();
    // On failure nothing is written to the server, and the add is refused with the trigger tag's
    // name in the message.
    if (!model.RegisterServiceItemTags(ServiceId::Tavo, server.Index, server.TagDefinitions, made, kAliasFlag,
                                       MakeIntPair(ServiceId::TavoServer, position))) {
        const QString name = resources->TagName(CAutoResource::Kind::TavoTrigger, server.Index);
        ShowMessageBox(FormatLangString(kStringAutoTagNotMade, name), MB_OK | MB_ICONERROR);
        return false;
    }
    // Both addresses are derived from the server's Index, the same index the tags were registered
    // under.
    server.ControlTag = resources->TagAddress(CAutoResource::Kind::TavoTrigger, server.Index);
    server.StatusTag = resources->TagAddress(CAutoResource::Kind::TavoStatus, server.Index);
    for (const CDataCenter::TagChange& tag : made)
        created << tag.Name;
    return true;
}

bool CTAVOServerDlg::ConfirmDelete()
{
    // Reset at the start of each delete so that releaseTags can allow for servers already released
    // in it.
    deletedSoFar_ = 0;
    return CListDetailPage::ConfirmDelete();
}

void CTAVOServerDlg::OnEntryRemoved(CDataCenter&, const TAVO_SERVER_ITEM_SETTINGS&)
{
    // Counts the servers removed so far in the current delete.
    ++deletedSoFar_;
}

// The uses are numbered by list position, and each release moves the later ones down.
QStringList CTAVOServerDlg::releaseTags(CDataCenter& model, const TAVO_SERVER_ITEM_SETTINGS& server)
{
    QStringList names;
    // The position in Entries() less the count already released, e.g. when rows 1 and 3 are
    // deleted in that order, the second release uses 3 - 1 = 2.
    const TagServiceLink use = MakeIntPair(ServiceId::TavoServer, positionOf(server) - deletedSoFar_);
    for (const CDataCenter::TagChange& tag : model.ReleaseServiceItemTags(use, {server.ControlTag, server.StatusTag}))
        names << tag.Name;
    return names;
}

int CTAVOServerDlg::positionOf(const TAVO_SERVER_ITEM_SETTINGS& server) const
{
    for (int i = 0; i < static_cast<int>(Entries().size()); ++i) {
        if (Entries()[i].Index == server.Index)
            return i;
    }
    // -1 when no entry has that Index.
    return -1;
}

void CTAVOServerDlg::OnEntryShown(const TAVO_SERVER_ITEM_SETTINGS* server)
{
    const CDataCenter* model = GetDataCenter();
    // An existing server shows its tags' current names; a new one shows the names its tags would
    // get from the next index.
    if (server && model) {
        setItemText(kStaticControlTag, ShownCellText(model->GetTagNameByAddress(server->ControlTag)));
        setItemText(kStaticStatusTag, ShownCellText(model->GetTagNameByAddress(server->StatusTag)));
        return;
    }
    const int next = NextEntryIndex();
    setItemText(kStaticControlTag, CAutoResource::GetInstance()->TagName(CAutoResource::Kind::TavoTrigger, next));
    setItemText(kStaticStatusTag, CAutoResource::GetInstance()->TagName(CAutoResource::Kind::TavoStatus, next));
}

// Pushing to both servers is offered only while there are two.
void CTAVOServerDlg::showOperationMode(CDataCenter& model)
{
    // Below two servers the mode is reset in the model itself, not only in the check box.
    const bool offered = model.Tavo.Servers.size() >= kOperationModeServers;
    if (!offered)
        model.Tavo.OperationMode = 0;
    enableItem(kCheckOperationMode, offered);
    BusyGuard busy(Busy());
    if (auto* check = item<QCheckBox>(kCheckOperationMode))
        check->setChecked(model.Tavo.OperationMode != 0);
}
