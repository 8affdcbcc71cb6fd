/*
 * Supplies the tag pages' side texts. Direction texts and service-tag addresses are read from the
 * default settings file. The item a tag was made from is found through a per-channel cache of
 * collected definitions. The checks and clipboard step for renaming a tag or copying its name also
 * live here. TagItemNamer keeps a reference to the model it was made with, so that model must stay
 * alive while the namer is used.
 */
#include "TagListTexts.h"

#include "CDataCenter.h"
#include "CPropertyUIDialog.h"
#include "Clipboard.h"
#include "ConfigFiles.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "TagDialogStrings.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <algorithm>

namespace {

QString readDefault(const char* section, const char* key)
{
    // Without a default settings path, the key reads as an empty string and no file is opened.
    const QString path = GetDefaultSettingsPath();
    return path.isEmpty() ? QString()
                          : GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QString(), path);
}

QString serviceTagAddress(const char* key)
{
    // The key's value from section TAVO gets the "0.0." prefix to form a resource id, the form
    // that DefinitionIndex compares with ResID.
    return QStringLiteral("0.0.%1").arg(readDefault("TAVO", key));
}

bool isServiceType(int id)
{
    return id >= ServiceId::First && id <= ServiceId::Last;
}

} // namespace

TagDirectionTexts TagDirectionTexts::Load(bool iecMode)
{
    TagDirectionTexts texts;
    texts.caption = readDefault("TagIOType", iecMode ? "STATIC_IEC" : "STATIC_C");
    // The comma-separated content becomes the list that TextOf indexes: the first entry for a tag
    // with non-zero Direction, the second otherwise.
    texts.texts = readDefault("TagIOType", iecMode ? "CONTENT_IEC" : "CONTENT_C").split(QLatin1Char(','));
    return texts;
}

// Both service addresses are read once here, so a later change to the defaults file is seen only
// by a new namer.
TagItemNamer::TagItemNamer(const CDataCenter& model)
    : model_(model), tavoServiceAddress_(serviceTagAddress("ServiceTAVOResourceID")),
      tavoUpdateTriggerAddress_(serviceTagAddress("UpdateTriggerTagResourceID"))
{}

const std::vector<TagDefinition>& TagItemNamer::DefinitionsOf(const TagRecord& tag)
{
    // Slot takes bits 48 to 63, channel type 32 to 47 and channel index 0 to 31, each cut to that
    // width: slot 2, type 5, channel 3 give 0x0002000500000003.
    const quint64 key = (static_cast<quint64>(static_cast<quint16>(tag.SlotIndex)) << 48) |
                        (static_cast<quint64>(static_cast<quint16>(tag.ChannelTypeId)) << 32) |
                        static_cast<quint32>(tag.ChannelIndex);
    auto found = collected_.find(key);
    // Definitions are collected from the model once per key; later tags on the same channel reuse
    // them.
    if (found == collected_.end())
        found = collected_.insert(key, model_.CollectResourceTags(tag.SlotIndex, tag.ChannelTypeId, tag.ChannelIndex));
    return found.value();
}

int TagItemNamer::DefinitionIndex(const TagRecord& tag) const
{
    const int type = tag.ChannelTypeId;
    // Internal registers always use the first definition.
    if (IsInternalRegisterType(type))
        return 0;
    if (type == ChannelType::SystemVariables)
        return model_.FindTagDefinitionIndex(tag.ResID);
    if (type == ChannelType::ResourceGroup)
        return model_.FindSlotRegisterDefinitionIndex(tag.SlotIndex, tag.ResID);
    if (type == ChannelType::DigitalInputOutput)
        return tag.ResourceType - 1;
    // The two service tags named in the defaults take definitions 0 and 1; every other TAVO tag's
    // resource type is moved up by one.
    if (type == ServiceId::Tavo) {
        if (tag.ResID == tavoServiceAddress_)
            return 0;
        if (tag.ResID == tavoUpdateTriggerAddress_)
            return 1;
        return tag.ResourceType + 1;
    }
    return tag.ResourceType;
}

TagItemNamer::Item TagItemNamer::ItemOf(const TagRecord& tag)
{
    // With service naming on, a service tag other than TAVO is named by its service use and keeps
    // its own ResID, without touching the definition cache.
    if (serviceTagsByItem_ && isServiceType(tag.ChannelTypeId) && tag.ChannelTypeId != ServiceId::Tavo)
        return {model_.GetServiceUseName(tag.ChannelTypeId, tag.ChannelIndex), tag.ResID};
    const std::vector<TagDefinition>& definitions = DefinitionsOf(tag);
    const int index = DefinitionIndex(tag);
    // An index outside the collected definitions gives an empty name and resource text.
    if (index < 0 || index >= static_cast<int>(definitions.size()))
        return {};
    const TagDefinition& definition = definitions[static_cast<size_t>(index)];
    // System variables show their own ResID; every other tag shows the definition's resource text.
    const bool ownAddress = tag.ChannelTypeId == ChannelType::SystemVariables;
    return {definition.Name, ownAddress ? tag.ResID : definition.ResourceText};
}

bool CheckTagRename(const CDataCenter& model, const TagRecord& tag, const QString& newName, const QString& label,
                    bool refuseUsedTag, ValidationReport& report, QWidget* nameEdit)
{
    // No check stops the ones after it, so one name can add several lines.
    if (newName.isEmpty())
        report.Add(FormatNoEntryLine(label), nameEdit);
    if (refuseUsedTag && !tag.RelatedServices.empty())
        report.Add(LoadLangString(kStringTagInUseNoRename));
    // A change of case alone, such as "Pump1" to "PUMP1", skips the free-name test.
    const bool caseOnly = newName.compare(tag.TagName, Qt::CaseInsensitive) == 0;
    if (!newName.isEmpty() && !caseOnly && !model.IsTagNameFree(newName))
        report.Add(FormatItemErrorLine(label), nameEdit);
    if (!HasOnlyTagNameCharacters(newName))
        report.Add(LoadLangString(kStringTagNameCharacters) + QStringLiteral("\r\n"));
    // True only when the report holds nothing, including any lines it already had before this
    // call.
    return report.IsEmpty();
}

void CopyTagNameAndLog(const CPropertyUIDialog& page, const QString& name)
{
    // An empty name copies and logs nothing.
    if (name.isEmpty())
        return;
    CopyTextToClipboard(name);
    page.AddLogLine(FormatLangString(kStringTagNameCopied, name));
}
