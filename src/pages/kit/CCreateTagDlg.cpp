/*
 * Adds one tag to the model's tag table, either straight from a definition or through cascading
 * lists. In profile mode, each choice refills the lists after it (slot, type, channel, item) and
 * clears their choices without signals, so the user picks each in turn. The direction choice
 * changes both the register type used and which items are offered. On OK, the first missing choice
 * and the name characters are checked, then name and address uniqueness in the model. A new
 * internal register is added when the last channel entry was chosen, and then the tag is appended.
 */
#include "CCreateTagDlg.h"

#include "CCreateTagDlgIds.h"
#include "CDataCenter.h"
#include "ConfigFiles.h"
#include "DialogHelpers.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "ResourceTypeName.h"
#include "TagDialogStrings.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>

#include <algorithm>
#include <utility>

namespace {

constexpr int kReadableDirection = 0;
constexpr int kWritableDirection = 1;
constexpr int kNoChoice = -1;
// A writable register type lies this many types above its readable twin; chosenType subtracts this
// offset.
constexpr int kWritableTwinOffset = DataTypeCode::KindCount;
constexpr int kSettingsTextLimit = 511;
const QString kDirectionSection = QStringLiteral("TagIOType");

bool NeedsNoChannelChoice(int type)
{
    // These types need no channel choice, so a missing channel is not reported for them.
    return type == ChannelType::SystemVariables || type == ChannelType::ConnectionStatus;
}

bool IsWritableRegisterType(int type)
{
    return IsInternalRegisterType(type) && type - RegisterType::Base > DataTypeCode::KindCount;
}

// DNP3 object types whose points the program reads: binary input, analog input, counter.
bool IsReadDnp3Type(int type)
{
    return type == 1 || type == 2 || type == 5;
}

QString ReadSetting(const QString& section, const QString& key)
{
    const QString path = GetDefaultSettingsPath();
    if (path.isEmpty())
        return {};
    // With no settings path the text is empty, so every list built from it stays empty.
    return GetPrivateProfileString(section, key, QString(), path).left(kSettingsTextLimit);
}

QStringList ReadSettingList(const QString& section, const QString& key)
{
    QStringList list;
    SplitString(list, ReadSetting(section, key));
    return list;
}

// Leaves the list without a choice, quietly: the user chooses.
void ClearChoice(QComboBox* combo)
{
    if (!combo)
        return;
    // The blocker keeps the cleared choice from running the change handler, which would refill the
    // lists after it.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(-1);
}

bool IsValidTagName(const QString& name)
{
    return !name.isEmpty() && HasOnlyTagNameCharacters(name);
}

} // namespace

CCreateTagDlg::CCreateTagDlg(int slot, QString resourceTypeText, int resourceTypeId, int channelIndex,
                             TagDefinition definition, QString resourceIdText, CDataCenter& model, QWidget* parent)
    : CDialogBase(kTemplateCreateTag, parent), model_(model), slot_(slot),
      resourceTypeText_(std::move(resourceTypeText)), resourceTypeId_(resourceTypeId), channelIndex_(channelIndex),
      resourceIdText_(std::move(resourceIdText)), definitionMode_(true), addPending_(true),
      definition_(std::move(definition))
{}

CCreateTagDlg::CCreateTagDlg(Selectors selectors, CDataCenter& model, QWidget* parent)
    : CDialogBase(kTemplateCreateTag, parent), model_(model), directionIndex_(kWritableDirection),
      selectors_(std::move(selectors))
{}

int CCreateTagDlg::AddTagToProject()
{
    // The profile-mode constructor leaves addPending_ false, so there this always returns 0; in
    // definition mode a second call also returns 0.
    if (!addPending_)
        return 0;
    TagRecord tag;
    // The definition's name fills both the positions that OnOK fills with the name and the alias.
    tag.Construct(definition_.Name, definition_.Name, resourceTypeText_, resourceTypeId_, definition_.ResourceText,
                  definition_.IsInput, definition_.TagType, definition_.DNP3TagType);
    model_.AppendTag(tag);
    addPending_ = false;
    return 1;
}

// ---- profile mode: the lists ----

bool CCreateTagDlg::OnInitDialog()
{
    // directionNames_ must be loaded before FillDirections fills the direction list from it.
    LoadSettingsLists();
    FillDirections();
    FillSlots();
    enableItem(kComboCreateTagDirection, !selectors_.dnp3Only);
    // The handlers are connected only after the initial fills, so those fills run none of them.
    onChanged(kComboCreateTagSlot, [this] { OnSlotChanged(); });
    onChanged(kComboCreateTagType, [this] { OnTypeChanged(); });
    onChanged(kComboCreateTagChannel, [this] { OnChannelChanged(); });
    onChanged(kComboCreateTagDirection, [this] { OnDirectionChanged(); });
    typed_.Watch();
    return true;
}

void CCreateTagDlg::LoadSettingsLists()
{
    const bool iec = model_.IsIECMode() != 0;
    registerTypeNames_ = ReadSettingList(QStringLiteral("IR"), QStringLiteral("ResourceType"));
    directionNames_ =
        ReadSettingList(kDirectionSection, iec ? QStringLiteral("CONTENT_IEC") : QStringLiteral("CONTENT_C"));
    setItemText(kLabelCreateTagDirection,
                ReadSetting(kDirectionSection, iec ? QStringLiteral("STATIC_IEC") : QStringLiteral("STATIC_C")));
}

void CCreateTagDlg::FillDirections()
{
    // Only with dnp3Only does the first DNP3 type decide: a read type starts on the readable
    // direction, otherwise the constructor's writable direction stays.
    if (selectors_.dnp3Only && !selectors_.dnp3Types.empty() && IsReadDnp3Type(selectors_.dnp3Types.front()))
        directionIndex_ = kReadableDirection;
    auto* combo = item<QComboBox>(kComboCreateTagDirection);
    FillCombo(combo, directionNames_);
    if (combo) {
        const QSignalBlocker quiet(combo);
        // An index past the loaded names, as with an empty settings list, leaves no direction
        // chosen.
        combo->setCurrentIndex(directionIndex_ < combo->count() ? directionIndex_ : -1);
    }
}

bool CCreateTagDlg::SlotMatchesSelectors(int slot) const
{
    // hasChannels is a CDataCenter member-function pointer, so one lambda tests both selector
    // kinds; a slot matches when any selector has channels there.
    const auto matches = [&](const std::vector<int>& selectors, auto hasChannels) {
        return std::any_of(selectors.begin(), selectors.end(),
                           [&](int selector) { return (model_.*hasChannels)(slot, selector) != 0; });
    };
    return matches(selectors_.dnp3Types, &CDataCenter::SlotHasChannelsForSelector5) ||
           (!selectors_.dnp3Only && matches(selectors_.dataTypeCodes, &CDataCenter::SlotHasChannelsForSelector18));
}

void CCreateTagDlg::FillSlots()
{
    QList<ComboEntry> slotEntries;
    for (int slot = 0; slot <= model_.LastSlotInMask(); ++slot) {
        if (model_.IsSlotUsed(slot) && SlotMatchesSelectors(slot))
            slotEntries.append({QString::number(slot), slot});
    }
    auto* combo = item<QComboBox>(kComboCreateTagSlot);
    FillCombo(combo, slotEntries);
    ClearChoice(combo);
}

void CCreateTagDlg::OnSlotChanged()
{
    const int slot = chosenSlot();
    std::vector<ChannelGroupEntry> groups;
    if (!selectors_.dnp3Only) {
        for (int code : selectors_.dataTypeCodes)
            model_.CollectSlotGroupsForSelector18(slot, code, groups);
    }
    for (int type : selectors_.dnp3Types)
        model_.CollectSlotGroupsForSelector5(slot, type, groups);
    QList<ComboEntry> types;
    // Several groups can share a channel type; only the first one of each type is listed and
    // named.
    for (const ChannelGroupEntry& group : groups) {
        const bool listed = std::any_of(types.begin(), types.end(),
                                        [&](const ComboEntry& entry) { return entry.data == group.ChannelTypeId; });
        if (!listed)
            types.append({ResourceTypeName(model_, group), group.ChannelTypeId});
    }
    auto* combo = item<QComboBox>(kComboCreateTagType);
    FillCombo(combo, types);
    ClearChoice(combo);
    // The channel and item lists belonged to the previous slot, so both are emptied.
    FillCombo(item<QComboBox>(kComboCreateTagChannel), QList<ComboEntry>());
    ShowItems({}, false);
}

void CCreateTagDlg::OnTypeChanged()
{
    FillChannels();
    // No channel choice will follow for these types, so an empty item list is reported here
    // instead of in OnChannelChanged.
    if (NeedsNoChannelChoice(chosenType()))
        ReportIfNoItems();
}

void CCreateTagDlg::OnChannelChanged()
{
    FillItems();
    ReportIfNoItems();
}

void CCreateTagDlg::OnDirectionChanged()
{
    // directionIndex_ must be updated before FillChannels, because chosenType and OfferedItems
    // read it.
    directionIndex_ = item<QComboBox>(kComboCreateTagDirection)->currentIndex();
    FillChannels();
}

void CCreateTagDlg::FillChannels()
{
    const int slot = chosenSlot();
    const int type = chosenType();
    auto* combo = item<QComboBox>(kComboCreateTagChannel);
    QList<ComboEntry> channels;
    const int count = type == kNoChoice ? 0 : model_.GetResourceCount(slot, type);
    if (IsInternalRegisterType(type)) {
        std::vector<InternalVariableRecord> registers;
        // Registers list their existing channel indices plus the next free index, which stands for
        // a new register. For example, indices 0, 1 and 4 give 0, 1, 4, 5, and no registers give
        // just 0.
        model_.GetResourceTypeList(type - RegisterType::Base, registers);
        for (const InternalVariableRecord& variable : registers)
            channels.append({QString::number(variable.ChannelIndex), variable.ChannelIndex});
        const int next = registers.empty() ? 0 : registers.back().ChannelIndex + 1;
        channels.append({QString::number(next), next});
    } else if (count == kNoChannelIndex) {
        channels.append({QString(), kNoChannelIndex});
    } else {
        for (int channel = 0; channel < count; ++channel)
            channels.append({QString::number(channel), channel});
    }
    FillCombo(combo, channels);
    // Internal registers count as having a channel index whatever the resource count says.
    const bool hasChannelIndex = count != kNoChannelIndex || IsInternalRegisterType(type);
    enableItem(kComboCreateTagChannel, hasChannelIndex);
    if (hasChannelIndex)
        ClearChoice(combo);
    // Without a channel index, the items are filled at once; chosenChannel gives kNoChannelIndex
    // for the disabled list.
    if (hasChannelIndex)
        ShowItems({}, false);
    else
        FillItems();
}

std::vector<CCreateTagDlg::ItemChoice> CCreateTagDlg::OfferedItems(int channel) const
{
    // The readable direction wants items with IsInput 1 and the writable direction wants items
    // with IsInput 0. Items whose TagUseFlag is set are left out.
    const int wantedInput = directionIndex_ == kReadableDirection ? 1 : 0;
    std::vector<ItemChoice> items;
    for (const TagDefinition& definition : model_.CollectResourceTags(chosenSlot(), chosenType(), channel)) {
        if (definition.IsInput == wantedInput && definition.TagUseFlag == 0)
            items.push_back({definition.Name, definition.ResType, definition.ResourceText});
    }
    return items;
}

CCreateTagDlg::ItemChoice CCreateTagDlg::NewInternalRegisterItem(int type, int channel) const
{
    // The name cycles through the settings' register names by offset, e.g. offset 5 with 4 names
    // gives position 1. The resource id is built from the channel, the writable flag and that
    // position.
    const int offset = type - RegisterType::First;
    const int position = registerTypeNames_.isEmpty() ? 0 : offset % registerTypeNames_.size();
    const QString name = registerTypeNames_.isEmpty() ? QString() : registerTypeNames_[position];
    const int writable = offset > DataTypeCode::KindCount - 1 ? 1 : 0;
    return {name, 0, FormatText(u"0.%d.2.%d.%d", {channel, writable, position})};
}

bool CCreateTagDlg::IsNewInternalRegisterChosen() const
{
    const auto* combo = item<QComboBox>(kComboCreateTagChannel);
    // FillChannels appends the new register as the last channel entry, so choosing the last entry
    // means a new register.
    return IsInternalRegisterType(chosenType()) && combo && combo->count() > 0 &&
           combo->currentIndex() == combo->count() - 1;
}

void CCreateTagDlg::FillItems()
{
    const int type = chosenType();
    const int channel = chosenChannel();
    std::vector<ItemChoice> items = channel == kNoChoice ? std::vector<ItemChoice>() : OfferedItems(channel);
    // OnOK reads this flag to decide whether to add the register.
    newInternalRegister_ = IsNewInternalRegisterChosen();
    if (newInternalRegister_)
        items.push_back(NewInternalRegisterItem(type, channel));
    ShowItems(items, IsInternalRegisterType(type));
}

void CCreateTagDlg::ShowItems(const std::vector<ItemChoice>& items, bool selectFirst)
{
    QList<ComboEntry> entries;
    // itemResourceIds_ runs parallel to the combo's entries, so ValidateInput finds the resource
    // id by the current index.
    itemResourceIds_.clear();
    for (const ItemChoice& choice : items) {
        entries.append({choice.name, choice.resourceItem});
        itemResourceIds_.push_back(choice.resourceId);
    }
    auto* combo = item<QComboBox>(kComboCreateTagItem);
    FillCombo(combo, entries);
    if (!selectFirst)
        ClearChoice(combo);
}

void CCreateTagDlg::ReportIfNoItems()
{
    const auto* combo = item<QComboBox>(kComboCreateTagItem);
    if (combo && combo->count() == 0)
        ShowFieldRefusal(LoadLangString(kStringNoResourceItem), control(kComboCreateTagItem), MB_OK);
}

// ---- profile mode: the choice ----

int CCreateTagDlg::chosenSlot() const
{
    return ComboSelectedData(item<QComboBox>(kComboCreateTagSlot), kNoChoice);
}

int CCreateTagDlg::chosenType() const
{
    const int type = ComboSelectedData(item<QComboBox>(kComboCreateTagType), kNoChoice);
    // The list names the writable register types; "readable" picks their twins.
    if (IsWritableRegisterType(type) && directionIndex_ == kReadableDirection)
        return type - kWritableTwinOffset;
    return type;
}

int CCreateTagDlg::chosenChannel() const
{
    const auto* combo = item<QComboBox>(kComboCreateTagChannel);
    // A missing or disabled list means the type has no channel index (kNoChannelIndex); an enabled
    // list with no choice counts as missing.
    if (!combo || combo->currentIndex() < 0)
        return combo && combo->isEnabled() ? kNoChoice : kNoChannelIndex;
    // This is the single empty entry that FillChannels adds for types without channel indices.
    if (combo->count() == 1 && combo->itemText(0).isEmpty())
        return kNoChannelIndex;
    // The channel is read from the shown text, which FillChannels sets to the number.
    return combo->currentText().toInt();
}

int CCreateTagDlg::chosenItem() const
{
    return ComboSelectedData(item<QComboBox>(kComboCreateTagItem), kNoChoice);
}

QWidget* CCreateTagDlg::FirstMissingChoice() const
{
    const int type = chosenType();
    // The entries follow the dialog's order, so focus goes to the first gap. The channel is
    // missing only for types that need a channel choice.
    const std::pair<int, bool> fields[] = {
        {kComboCreateTagSlot, chosenSlot() == kNoChoice},
        {kComboCreateTagType, type == kNoChoice},
        {kComboCreateTagChannel, chosenChannel() == kNoChoice && !NeedsNoChannelChoice(type)},
        {kComboCreateTagItem, chosenItem() == kNoChoice},
        {kEditCreateTagName, itemText(kEditCreateTagName).isEmpty()},
    };
    for (const auto& [id, missing] : fields) {
        if (missing)
            return control(id);
    }
    return nullptr;
}

bool CCreateTagDlg::ValidateInput()
{
    if (QWidget* missing = FirstMissingChoice()) {
        ShowMessageBox(LoadLangString(kStringTagChoiceMissing), LoadLangString(kStringCreateTagCaption), MB_OK);
        FocusControlAndItsTab(missing);
        return false;
    }
    if (!IsValidTagName(itemText(kEditCreateTagName))) {
        ShowFieldRefusal(LoadLangString(kStringTagNameCharacters), control(kEditCreateTagName), MB_OK);
        return false;
    }
    // An item is chosen at this point, and its index maps through itemResourceIds_ to the resource
    // id kept for OnOK.
    const int position = item<QComboBox>(kComboCreateTagItem)->currentIndex();
    resourceIdText_ = itemResourceIds_.at(static_cast<size_t>(position));
    return true;
}

void CCreateTagDlg::AddNewInternalRegister()
{
    const int type = chosenType();
    const int code = type - RegisterType::Base;
    InternalVariableRecord variable;
    variable.Definition.Name = model_.GetResourceName(type);
    variable.Definition.ResourceText = resourceIdText_;
    variable.Definition.TagType = code;
    // Codes counted from RegisterType::Base up to KindCount get direction 1, which is stored as
    // IsInput too.
    variable.Direction = code <= DataTypeCode::KindCount ? 1 : 0;
    variable.Definition.IsInput = variable.Direction;
    variable.TagType = code;
    variable.DataType = MapDataTypeCode(code);
    // This is the next free index that the channel list offered as its last entry.
    variable.ChannelIndex = chosenChannel();
    model_.AddResourceTypeItem(variable);
}

void CCreateTagDlg::OnOK()
{
    if (!ValidateInput())
        return;
    const QString name = itemText(kEditCreateTagName);
    // Both refusals return before the model is changed.
    if (!model_.IsTagNameFree(name)) {
        ShowFieldRefusal(LoadLangString(kStringTagNameTaken), control(kEditCreateTagName), MB_OK);
        return;
    }
    if (!model_.IsTagAddressFree(resourceIdText_)) {
        ShowFieldRefusal(LoadLangString(kStringTagAddressTaken), control(kComboCreateTagItem), MB_OK);
        return;
    }
    // The register is added before the lookup below, which reads the tag's fields by
    // resourceIdText_.
    if (newInternalRegister_)
        AddNewInternalRegister();
    const int type = chosenType();
    int dataTypeCode = 0;
    int dnp3TagType = 0;
    int direction = 0;
    // The model fills the data-type code, the DNP3 tag type and the direction through the
    // references.
    model_.LookupTagDefinitionFields(resourceIdText_, type, dataTypeCode, dnp3TagType, direction);
    TagRecord tag;
    tag.Construct(name, itemText(kEditCreateTagAlias), itemText(kComboCreateTagType), type, resourceIdText_, direction,
                  dataTypeCode, dnp3TagType);
    model_.AppendTag(tag);
    // Kept so GetCreatedTagName can answer after the dialog closes.
    createdTagName_ = name;
    EndDialog(IDOK);
}
