/*
 * Carries out the shared behaviour of the channel pages: it lays out the channel and tag lists,
 * keeps the editors in step with the channel-list selection and the mode combo, and writes the
 * selected channels to the model on Apply. Each show copies the slot's record out of the model
 * with CopyRecord, then fills the page controls, the list and the editors of channel 0. Every
 * later step works on the page's copy through the derived page's hooks. The Busy guard marks the
 * page's own list and editor changes so that the selection handler ignores them.
 */
#include "CChannelPageBase.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "ChannelTagLog.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "TagNaming.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

// The callbacks in tags_ capture this and call virtual hooks, which reach the derived page's
// overrides only once construction is complete.
CChannelPageBase::CChannelPageBase(unsigned templateId, IPageHost* host, ChannelPageControls controls,
                                   int channelTypeId)
    : CPropertyUIDialog(templateId, host), controls_(controls), channelTypeId_(channelTypeId),
      columns_(kFirstColumnWidth), tags_(tagSource())
{}

ChannelTagList::Source CChannelPageBase::tagSource()
{
    return {.channelCount = [this] { return ChannelCount(); },
            .definitions = [this](int channel) -> const std::vector<TagDefinition>& { return TagDefinitions(channel); },
            .isListed = [this](const TagDefinition& definition) { return IsTagListed(definition); },
            .isActive = [this](const TagDefinition& definition) { return IsTagActive(definition); },
            .tagName = [this](int channel,
                              const TagDefinition& definition) { return ChannelTagName(channel, definition); }};
}

CListCtrlEx* CChannelPageBase::ChannelList() const
{
    // Null when the page has no such control or when the control is not a CListCtrlEx.
    return hasControl(controls_.channelList) ? qobject_cast<CListCtrlEx*>(control(controls_.channelList)) : nullptr;
}

CListCtrlEx* CChannelPageBase::TagList() const
{
    return hasControl(controls_.tagList) ? qobject_cast<CListCtrlEx*>(control(controls_.tagList)) : nullptr;
}

bool CChannelPageBase::OnInitDialog()
{
    LayoutListPage({.list = controls_.channelList});
    if (CListCtrlEx* channels = ChannelList()) {
        // Extended selection lets the user pick several rows, and Apply writes every selected row.
        channels->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QObject::connect(channels, &CListCtrlEx::itemSelectionChanged, this, [this] { onChannelSelectionChanged(); });
    }
    insertColumns();
    // A tagList of 0 means the page has no tag list, so no layout is done for one.
    if (controls_.tagList != 0)
        LayoutChannelPage({.groupBox = controls_.tagGroupBox, .list = controls_.tagList, .reference = controls_.apply});
    OnApplyClicked(controls_.apply, [this] { return Apply(); });
    // Without a mode combo, nothing reacts to mode changes and ShownMode returns 0.
    if (controls_.mode != 0)
        OnUserChange(controls_.mode, [this] { OnModeChanged(); });
    return true;
}

void CChannelPageBase::insertColumns()
{
    if (CListCtrlEx* channels = ChannelList())
        columns_.Insert(*channels, FirstColumnTitle(), ChannelColumns());
    if (CListCtrlEx* tags = TagList())
        tags_.InsertColumns(*tags, kFirstColumnWidth);
    fitColumns();
}

void CChannelPageBase::fitColumns()
{
    if (CListCtrlEx* channels = ChannelList())
        columns_.Fit(*channels);
    if (CListCtrlEx* tags = TagList())
        tags_.FitColumns(*tags);
}

void CChannelPageBase::resizeEvent(QResizeEvent* event)
{
    CPropertyUIDialog::resizeEvent(event);
    // The columns share the list's width, so they are fitted again after each resize.
    fitColumns();
}

void CChannelPageBase::RenameChannelColumn(int column, const QString& title)
{
    if (CListCtrlEx* channels = ChannelList())
        ChannelListColumns::Rename(*channels, column, title);
}

QString CChannelPageBase::FirstColumnTitle() const
{
    return LoadLangString(kStringColumnChannel);
}

// ---- showing ----

int CChannelPageBase::ChannelCount() const
{
    // The node names the module's channels; never more than the record holds.
    const int stored = StoredChannelCount();
    // For example, a node naming 4 channels over a record of 8 gives 4; a node value of 0 or less
    // gives all 8.
    const int named = GetNodeInfo().extra1;
    return named > 0 ? std::min(named, stored) : stored;
}

void CChannelPageBase::OnPageShown()
{
    SetMainListId(controls_.channelList);
    const CDataCenter* model = GetDataCenter();
    // With no model nothing is refreshed, and shown_ and checksArmed_ stay as they were.
    if (!model)
        return;
    BusyGuard busy(Busy());
    CopyRecord(*model);
    // The model key is checked before FillPageControls, so limits that depend on the model are
    // reloaded before the controls are filled.
    checkModelKey();
    FillPageControls();
    FillChannelList();
    SelectFirstListItem(controls_.channelList);
    // ShowChannel returns at once when the list is empty.
    ShowChannel(0);
    enableItem(controls_.apply, true);
    fitColumns();
    shown_ = true;
    checksArmed_ = true;
}

void CChannelPageBase::checkModelKey()
{
    const CDataCenter* model = GetDataCenter();
    const QString apid = model ? model->GetSlotApid(Slot()) : QString();
    // The first call always reaches OnModelKeyChanged, even with an empty APID, because
    // modelKeyRead_ is still false.
    if (modelKeyRead_ && apid == modelKey_)
        return;
    modelKey_ = apid;
    modelKeyRead_ = true;
    OnModelKeyChanged();
}

void CChannelPageBase::FillChannelList()
{
    CListCtrlEx* channels = ChannelList();
    if (!channels)
        return;
    // The busy mark makes onChannelSelectionChanged ignore the selection signals raised by
    // clearing and refilling the rows.
    BusyGuard busy(Busy());
    channels->DeleteAllItems();
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        channels->InsertItem(channel, ChannelNumberText(channel));
        UpdateChannelRow(channel);
    }
}

void CChannelPageBase::UpdateChannelRow(int channel)
{
    CListCtrlEx* channels = ChannelList();
    if (!channels || channel < 0 || channel >= ChannelCount())
        return;
    channels->SetItemText(channel, 0, ChannelNumberText(channel));
    const QStringList texts = ChannelRowTexts(channel);
    // Text k goes to column k + 1, because column 0 holds the channel number.
    for (int column = 0; column < texts.size(); ++column)
        channels->SetItemText(channel, column + 1, texts[column]);
}

void CChannelPageBase::ShowChannel(int channel)
{
    const CListCtrlEx* channels = ChannelList();
    if (!channels || channels->GetItemCount() == 0 || channel < 0 || channel >= ChannelCount())
        return;
    BusyGuard busy(Busy());
    if (controls_.mode != 0)
        enableItem(controls_.mode, true);
    ShowChannelEditors(channel);
    // ApplyModeEditors reads the mode from the editors, so it runs after ShowChannelEditors has
    // loaded them.
    ApplyModeEditors();
    FillTagList();
}

void CChannelPageBase::ApplyModeEditors()
{
    const int mode = ShownMode();
    // The shown mode's editors are enabled and every other editor in the mode table is disabled.
    const QList<int> enabled = modes_.EditorsOf(mode);
    for (int editor : modes_.Editors())
        enableItem(editor, enabled.contains(editor));
    OnModeEditors(mode);
}

void CChannelPageBase::OnModeChanged()
{
    BusyGuard busy(Busy());
    ApplyModeEditors();
    ColourTagList();
}

int CChannelPageBase::ShownMode() const
{
    const auto* combo = hasControl(controls_.mode) ? qobject_cast<QComboBox*>(control(controls_.mode)) : nullptr;
    return combo ? combo->currentIndex() : 0;
}

void CChannelPageBase::onChannelSelectionChanged()
{
    // Selection changes the page makes while busy are not the user's, so they are ignored.
    if (IsBusy())
        return;
    const QList<int> rows = SelectedChannels();
    if (rows.isEmpty()) {
        BusyGuard busy(Busy());
        ResetEditors();
        FillTagList();
    } else if (rows.size() == 1) {
        ShowChannel(rows.first());
    }
}

QList<int> CChannelPageBase::SelectedChannels() const
{
    const CListCtrlEx* channels = ChannelList();
    QList<int> rows = channels ? channels->GetSelectedRows() : QList<int>();
    // The rows are sorted, so first() is the lowest row and Apply goes through the channels in
    // ascending order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CChannelPageBase::SelectChannels(const QList<int>& channels)
{
    if (CListCtrlEx* list = ChannelList())
        SelectListRows(*list, channels);
}

// ---- the tag list ----

QString CChannelPageBase::ChannelTagName(int channel, const TagDefinition& definition) const
{
    const CDataCenter* model = GetDataCenter();
    // With no model the prefix is empty.
    const QString prefix = model ? model->GetSlotTagPrefix(Slot(), channelTypeId_) : QString();
    return ::ChannelTagName(Slot(), prefix, channel, definition.Name);
}

void CChannelPageBase::FillTagList()
{
    const QList<int> rows = SelectedChannels();
    if (CListCtrlEx* tags = TagList())
        tags_.Fill(*tags, rows.isEmpty() ? -1 : rows.first(), palette());
}

bool CChannelPageBase::IsTagActive(const TagDefinition& definition) const
{
    // A definition whose ChMode is not a mode key is active in every mode; otherwise only while
    // the editors show that key.
    return !modes_.IsModeKey(definition.ChMode) || definition.ChMode == ShownModeKey();
}

void CChannelPageBase::ColourTagList()
{
    if (CListCtrlEx* tags = TagList())
        tags_.Colour(*tags, palette());
}

// ---- Apply ----

bool CChannelPageBase::Apply()
{
    CDataCenter* model = GetDataCenter();
    if (!model)
        return false;
    const QList<int> rows = SelectedChannels();
    if (rows.isEmpty()) {
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), control(controls_.channelList));
        return false;
    }
    // The page-wide check runs once, before any channel is read.
    if (!CheckEditors())
        return false;
    ChannelRefusals refused(RefusalOrder());
    bool wrote = false;
    for (int channel : rows) {
        if (channel >= ChannelCount())
            continue;
        // The old key is taken before ReadEditors changes the page's copy.
        const int oldKey = StoredModeKey(channel);
        // A failed read stops the loop, but channels written before it stay written and wrote
        // stays true.
        if (!ReadEditors(channel))
            break;
        const int newKey = StoredModeKey(channel);
        if (oldKey != newKey && model->IsModeKeyTagInUse(TagDefinitions(channel), oldKey)) {
            // The reload discards this channel's edits; channels already written are unaffected
            // because they are in the model.
            CopyRecord(*model); // drops what the page has not applied
            refused.AddChannel(channel);
            continue;
        }
        WriteChannel(*model, channel);
        wrote = true;
        // Tags are rebuilt only when the key changes, for example from mode key 1 to 2, which
        // replaces the tags of key 1 with those of key 2.
        if (oldKey != newKey) {
            const std::vector<TagDefinition> definitions = TagDefinitions(channel);
            const CDataCenter::ChannelTagRebuild rebuild =
                model->RebuildChannelTags(Slot(), channelTypeId_, channel, definitions, oldKey, newKey);
            LogChannelTagChanges(*this, rebuild.Removed, rebuild.Created);
        }
        // The copy is taken again so the row and the tags show what the model stored.
        CopyRecord(*model);
        {
            BusyGuard busy(Busy());
            UpdateChannelRow(channel);
            FillTagList();
        }
        if (LogsAppliedChannels())
            AddLogLine(FormatLangString(kStringEntryModified, GetNodeInfo().shownText, channel + 1));
    }
    if (!refused.IsEmpty()) {
        const QList<int> selected = SelectedChannels();
        // A refused channel's editors may still show the values that were not applied, so the
        // first selected channel is shown again from the reloaded copy.
        if (!selected.isEmpty())
            ShowChannel(selected.first());
        refused.ShowIfAny(control(controls_.channelList));
    }
    return wrote;
}

// ---- edits checked on leaving them ----

void CChannelPageBase::CheckOnFocusLoss(int editId, std::function<bool()> check)
{
    auto* edit = hasControl(editId) ? qobject_cast<QLineEdit*>(control(editId)) : nullptr;
    if (!edit)
        return;
    // The flag is shared between the textEdited handler and the focus-loss handler.
    auto edited = std::make_shared<bool>(false);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edited] { *edited = true; });
    OnFocusLost(
        editId,
        [this, edit, edited, check = std::move(check)] {
            if (!checksArmed_ || !*edited)
                return;
            *edited = false;
            if (check())
                return;
            *edited = true;
            edit->setFocus();
        },
        controls_.apply);
}
