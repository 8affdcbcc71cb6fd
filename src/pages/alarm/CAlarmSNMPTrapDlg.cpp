/*
 * Runs the SNMP-trap alarm page on the model's AlarmSnmpTrap entries, editing each entry in a
 * profile tab and a watched-tags tab that OnInitDialog creates. The uses of a trap's tags are
 * keyed by the entry's position in the stored list, so writing, creating and deleting all work out
 * that position. WriteEntries moves the watched-tag uses of entries that keep their place,
 * CreateEntryTags numbers a new entry after the current ones, and deleteEntry finds the stored
 * position by Index. Both tabs share one tag chooser, which is set once the tabs exist.
 */
#include "CAlarmSNMPTrapDlg.h"

#include "AlarmPageStrings.h"
#include "TagChooser.h"
#include "CAutoResource.h"
#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CSNMPProfilePage.h"
#include "CSNMPSelectTagsPage.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "MessageBoxService.h"
#include "SnmpTrapTagUses.h"
#include "TextFormat.h"

#include <QTabWidget>

using namespace AlarmSnmpTrapIds;

namespace {

// Tab captions, fixed text that is not taken from the language pack.
const QString kProfileTitle = QStringLiteral("Profile");
const QString kTagsTitle = QStringLiteral("Select Tags");

// The name an entry is known by, read from its profile, in the form CheckEntryName takes.
QString trapName(const ALARM_SNMP_TRAP_ITEM_SETTINGS& entry)
{
    return entry.Profile.TrapName;
}

} // namespace

CAlarmSNMPTrapDlg::CAlarmSNMPTrapDlg(IPageHost* host)
    : CListDetailPage(kTemplate, host, {kListEntries, kButtonAdd, kButtonModify, kButtonDelete})
{
    // There is no SetNameField: the name lives in the profile tab, and CheckPageFields checks it
    // there.
    SetIndexField(&ALARM_SNMP_TRAP_ITEM_SETTINGS::Index);
    SetEntryLimit(kMaxEntries, FormatLangString(kStringTooManyEntries, kMaxEntries));
    // The first hook is left null; only the delete hook is given.
    SetTagHooks(nullptr, [this](CDataCenter& model, const ALARM_SNMP_TRAP_ITEM_SETTINGS& entry) {
        return deleteEntry(model, entry);
    });
}

void CAlarmSNMPTrapDlg::SetTagChooser(const TagChooser& chooser)
{
    // Call only after OnInitDialog has attached the tabs, because both pointers start null.
    profile_->SetTagChooser(chooser);
    tags_->SetTagChooser(chooser);
}

bool CAlarmSNMPTrapDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListEntries, .leftButton = kButtonAdd, .middleButton = kButtonModify, .rightButton = kButtonDelete});
    SetMainListId(kListEntries);
    if (auto* list = item<CListCtrlEx>(kListEntries)) {
        list->InsertColumn(0, LoadLangString(kStringColumnNumber), kNumberColumnWidth);
        for (unsigned title : {kStringColumnEntryName, kStringColumnTriggerTag, kStringColumnStatusTag})
            list->InsertColumn(list->GetColumnCount(), LoadLangString(title), 0);
        FitNumberedColumns(*list);
    }
    const auto model = [this] { return static_cast<const CDataCenter*>(GetDataCenter()); };
    QTabWidget& tabs = *item<QTabWidget>(kTabs);
    profile_ = Tabs().Attach(tabs, kProfileTitle, std::make_unique<CSNMPProfilePage>(model));
    tags_ = Tabs().Attach(tabs, kTagsTitle, std::make_unique<CSNMPSelectTagsPage>(model));
    // If either tab could not be attached, the page reports failure and the chooser is never set.
    if (!profile_ || !tags_)
        return false;
    // Set only after the tabs exist, because it forwards to both of them.
    SetTagChooser([this](const ChosenTagsSink& sink) { RunTagChooser(*this, this, true, sink); });
    return true;
}

std::vector<ALARM_SNMP_TRAP_ITEM_SETTINGS> CAlarmSNMPTrapDlg::ReadEntries(const CDataCenter& model) const
{
    return {model.AlarmSnmpTrap.Entries.begin(), model.AlarmSnmpTrap.Entries.end()};
}

void CAlarmSNMPTrapDlg::WriteEntries(CDataCenter& model, const std::vector<ALARM_SNMP_TRAP_ITEM_SETTINGS>& entries)
{
    const QVector<ALARM_SNMP_TRAP_ITEM_SETTINGS>& stored = model.AlarmSnmpTrap.Entries;
    // A modified entry keeps its place: its watched tags move their uses.
    for (int position = 0; position < std::min<int>(stored.size(), static_cast<int>(entries.size())); ++position) {
        const ALARM_SNMP_TRAP_ITEM_SETTINGS& before = stored[position];
        if (before.Index == entries[position].Index && before.TagAddresses != entries[position].TagAddresses)
            SnmpTrapTagUses::ReplaceWatchedTags(model, position, before.TagAddresses, entries[position].TagAddresses);
    }
    // The stored list is replaced only after the loop, because the loop reads the old tag
    // addresses through the reference to it.
    model.AlarmSnmpTrap.Entries = QVector<ALARM_SNMP_TRAP_ITEM_SETTINGS>(entries.begin(), entries.end());
    model.MarkModified();
}

QStringList CAlarmSNMPTrapDlg::RowTexts(const ALARM_SNMP_TRAP_ITEM_SETTINGS& entry) const
{
    const CDataCenter* model = GetDataCenter();
    // After the number column come the trap name, the trigger tag's name and the status tag's
    // name; the names stay empty without a model.
    return {entry.Profile.TrapName, model ? model->GetTagNameByAddress(entry.TriggerTag) : QString(),
            model ? model->GetTagNameByAddress(entry.StatusTag) : QString()};
}

ALARM_SNMP_TRAP_ITEM_SETTINGS CAlarmSNMPTrapDlg::NewEntry() const
{
    ALARM_SNMP_TRAP_ITEM_SETTINGS entry;
    entry.SetDefaults();
    return entry;
}

void CAlarmSNMPTrapDlg::CheckPageFields(int row, ValidationReport& report) const
{
    const QString label = FieldLabel(SnmpProfileIds::kLabelName).Text(*profile_);
    CheckEntryName(profile_->itemText(SnmpProfileIds::kEditName), row, label,
                   profile_->control(SnmpProfileIds::kEditName), report, trapName);
}

bool CAlarmSNMPTrapDlg::CreateEntryTags(CDataCenter& model, ALARM_SNMP_TRAP_ITEM_SETTINGS& entry, QStringList& created)
{
    std::vector<CDataCenter::TagChange> made;
    // The new entry's position is the current count: with 2 entries it is numbered 2.
    const int position = static_cast<int>(Entries().size());
    if (!SnmpTrapTagUses::CreateEntryTags(model, entry, position, made)) {
        // On failure, the message names the entry's automatic trigger tag.
        const QString name = CAutoResource::GetInstance()->TagName(CAutoResource::Kind::SnmpTrapTrigger, entry.Index);
        ShowMessageBox(FormatLangString(kStringAutoTagNotMade, name), MB_OK | MB_ICONERROR);
        return false;
    }
    for (const CDataCenter::TagChange& tag : made)
        created << tag.Name;
    return true;
}

// The model's entry goes at once, so the positions of the entries deleted after it are right.
QStringList CAlarmSNMPTrapDlg::deleteEntry(CDataCenter& model, const ALARM_SNMP_TRAP_ITEM_SETTINGS& entry)
{
    const QVector<ALARM_SNMP_TRAP_ITEM_SETTINGS>& stored = model.AlarmSnmpTrap.Entries;
    QStringList names;
    // Looks for the stored entry with the same Index; if none matches, no tags are released and
    // the list comes back empty.
    for (int position = 0; position < stored.size(); ++position) {
        if (stored[position].Index != entry.Index)
            continue;
        // SnmpTrapTagUses::DeleteEntry gets the position that was found, and the names of the tags
        // it changes are returned.
        for (const CDataCenter::TagChange& tag : SnmpTrapTagUses::DeleteEntry(model, position))
            names << tag.Name;
        break;
    }
    return names;
}
