/*
 * Creates, keeps in step and removes the automatic tags of a data-logging profile, along with the
 * service uses that they and the logged tags carry in the model. Tag definitions come from
 * CAutoResource::BuildServiceTags for the log and upload services. makeTags adds them one by one
 * and rolls back on the first failure, so CreateProfileTags and SyncUploadTrigger change the model
 * all or nothing. Each use pairs the data-logging service id with the profile's Index, which
 * CreateProfileTags sets and the later calls read back.
 */
#include "DataLogProfileTags.h"

#include "CAutoResource.h"
#include "TraceLog.h"
#include "TypeIds.h"

#include <algorithm>

namespace DataLogProfileTags {

namespace {

using Kind = CAutoResource::Kind;
using TagChange = CDataCenter::TagChange;

TagServiceLink useOf(int number)
{
    return MakeIntPair(ServiceId::DataLogging, number);
}

// A SelectedTag's second member is the tag's address; the first is not used here.
std::vector<QString> selectedAddresses(const QVector<SelectedTag>& tags)
{
    std::vector<QString> addresses;
    addresses.reserve(static_cast<size_t>(tags.size()));
    for (const SelectedTag& tag : tags)
        addresses.push_back(tag.second);
    return addresses;
}

// Checked before adding, so a taken name or address fails before anything is added for this tag.
bool isFree(const CDataCenter& model, const TagDefinition& definition)
{
    return model.IsTagNameFree(definition.Name) && model.IsTagAddressFree(definition.ResourceText);
}

// Makes the tags in order; on a failure the ones made go again and nothing is left behind.
bool makeTags(CDataCenter& model, const std::vector<std::pair<TagDefinition, int>>& tags,
              std::vector<TagChange>& created, QString* failedName = nullptr)
{
    for (const auto& [definition, owner] : tags) {
        // Each tag is added under the resource name of its owning service, data logging or its
        // upload.
        const bool made = isFree(model, definition) && model.AddTagFromDefinition({model.GetResourceName(owner), owner},
                                                                                  definition, definition.Name);
        if (!made) {
            TraceLog("%s:%d data-log tag %s not made: its name or address is taken", __FILE__, __LINE__,
                     qPrintable(definition.Name));
            if (failedName)
                *failedName = definition.Name;
            // Undoes by address, the key each created entry records, so the model is left as it
            // was before the call.
            for (const TagChange& tag : created)
                model.DeleteTagsByAddress(tag.Address, 1);
            created.clear();
            return false;
        }
        created.push_back({definition.Name, definition.ResourceText});
    }
    return true;
}

// Empty both for an empty address and for one that no tag occupies, so callers use it as an
// existence test.
QString nameAt(const CDataCenter& model, const QString& address)
{
    TagRecord tag;
    return !address.isEmpty() && model.FindTagByAddress(address, tag) ? tag.TagName : QString();
}

} // namespace

int NextProfileNumber(const QVector<DATA_LOG_ITEM_SETTINGS>& profiles)
{
    // Follows the last profile, not the largest number: indexes 0 and 2 give 3, and after the last
    // profile is deleted its number can be handed out again.
    return profiles.isEmpty() ? 0 : profiles.back().Index + 1;
}

bool IsUploadConfigured(const DATA_LOG_UPLOAD_SETTINGS& upload)
{
    return !upload.FTPServer.isEmpty() && !upload.Username.isEmpty();
}

QStringList DefaultTagNames(int number)
{
    const CAutoResource* names = CAutoResource::GetInstance();
    QStringList texts;
    for (Kind kind : {Kind::LogStartStop, Kind::LogTrigger, Kind::LogStatus, Kind::FtpTrigger, Kind::FtpStatus})
        texts << names->TagName(kind, number);
    return texts;
}

bool CreateProfileTags(CDataCenter& model, DATA_LOG_ITEM_SETTINGS& profile, int number,
                       std::vector<CDataCenter::TagChange>& created, QString* failedName)
{
    // Cleared first so the list holds only the tags this call makes.
    created.clear();
    QVector<TagDefinition> logDefinitions;
    QVector<TagDefinition> uploadDefinitions;
    CAutoResource::GetInstance()->BuildServiceTags(ServiceId::DataLogging, number, logDefinitions, 0);
    CAutoResource::GetInstance()->BuildServiceTags(ServiceId::DataLoggingUpload, number, uploadDefinitions, 0);
    const bool uploadConfigured = IsUploadConfigured(profile.Upload);

    std::vector<std::pair<TagDefinition, int>> tags;
    for (const TagDefinition& definition : logDefinitions)
        tags.emplace_back(definition, ServiceId::DataLogging);
    if (uploadConfigured)
        tags.emplace_back(uploadDefinitions.value(0), ServiceId::DataLoggingUpload);
    tags.emplace_back(uploadDefinitions.value(1), ServiceId::DataLoggingUpload);
    if (!makeTags(model, tags, created, failedName))
        return false;

    // The profile is written only after every tag exists, so a failed call leaves it untouched.
    profile.Index = number;
    profile.LogTagDefinitions = logDefinitions;
    profile.UploadTagDefinitions = uploadDefinitions;
    profile.Profile.StartStopTag = logDefinitions.value(0).ResourceText;
    profile.Profile.LogTriggerTag = logDefinitions.value(1).ResourceText;
    profile.Profile.LogStatusTag = logDefinitions.value(2).ResourceText;
    profile.Upload.FTPUploadTriggerTag = uploadConfigured ? uploadDefinitions.value(0).ResourceText : QString();
    profile.Upload.FTPUploadRemainStorageTag = uploadDefinitions.value(1).ResourceText;

    // Uses are added only after success, so a rollback never has uses to take back.
    for (const TagChange& tag : created)
        model.AddTagServiceUse(tag.Address, useOf(number));
    for (const SelectedTag& tag : profile.SelectedTags)
        model.AddTagServiceUse(tag.second, useOf(number));
    return true;
}

QString SyncUploadTrigger(CDataCenter& model, DATA_LOG_ITEM_SETTINGS& profile, bool& failed)
{
    failed = false;
    QString& trigger = profile.Upload.FTPUploadTriggerTag;
    if (!IsUploadConfigured(profile.Upload)) {
        if (!trigger.isEmpty())
            model.DeleteTagsByAddress(trigger, 1);
        trigger.clear();
        return {};
    }
    // A configured upload keeps a trigger tag that still exists; only a missing or deleted one is
    // made again.
    if (!nameAt(model, trigger).isEmpty())
        return {};
    QVector<TagDefinition> definitions;
    // Built from the stored Index, the number the profile's tags were made with.
    CAutoResource::GetInstance()->BuildServiceTags(ServiceId::DataLoggingUpload, profile.Index, definitions, 0);
    std::vector<TagChange> created;
    if (!makeTags(model, {{definitions.value(0), ServiceId::DataLoggingUpload}}, created)) {
        failed = true;
        return {};
    }
    trigger = created.front().Address;
    model.AddTagServiceUse(trigger, useOf(profile.Index));
    return created.front().Name;
}

void ReplaceSelectedTagUses(CDataCenter& model, int number, const QVector<SelectedTag>& before,
                            const QVector<SelectedTag>& after)
{
    model.ReplaceServiceItemUses(selectedAddresses(before), selectedAddresses(after), useOf(number));
}

QStringList DeleteProfileTags(CDataCenter& model, const DATA_LOG_ITEM_SETTINGS& profile)
{
    const DATA_LOG_PROFILE_SETTINGS& log = profile.Profile;
    const DATA_LOG_UPLOAD_SETTINGS& upload = profile.Upload;
    QStringList logged;
    // Names are read before deletion, since nameAt finds nothing once the tags are gone; the FTP
    // trigger is left out of this list.
    for (const QString& address :
         {log.StartStopTag, log.LogTriggerTag, log.LogStatusTag, upload.FTPUploadRemainStorageTag}) {
        if (const QString name = nameAt(model, address); !name.isEmpty())
            logged << name;
    }
    const std::vector<QString> own{log.StartStopTag, log.LogTriggerTag, log.LogStatusTag, upload.FTPUploadTriggerTag,
                                   upload.FTPUploadRemainStorageTag};
    std::vector<QString> used = own;
    for (const SelectedTag& tag : profile.SelectedTags)
        used.push_back(tag.second);
    // Uses are taken off before the tags themselves are deleted.
    model.ReleaseTagsOfServiceItem(used, useOf(profile.Index));
    for (const QString& address : own) {
        // Skips fields that were never set, such as the trigger of an unconfigured upload.
        if (!address.isEmpty())
            model.DeleteTagsByAddress(address, 1);
    }
    return logged;
}

} // namespace DataLogProfileTags
