// The data-logging profiles in the project file ("Data_Logging"): each profile's logging
// settings, selected tags and FTP upload.
#include "DATA_LOG_SETTINGS.h"

#include "ScrambledValues.h"
#include "SelectedTagListFile.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "ServiceTagEngine.h"
#include "TextConversion.h"
#include "TypeIds.h"

using namespace ServiceFile;
namespace Names = ServiceXml::DataLog;

namespace {

// Passed as the last argument of BuildServiceTags for every profile's log tags; the upload tags
// get 1 only when a trigger tag is set (see Load).
constexpr int kAliasFlag = 1;

// A split rule is one element with two attributes, its enable flag under "Enable" and its value
// under "Result", not two child values; Load reads the flag back through LoadSplitEnable and the
// value through IntValueInTriple on the same element.
void SaveSplit(IXMLElement* parent, const QString& name, qint32 enabled, qint32 value)
{
    IXMLElement* element = parent->AddChild(name);
    element->SetAttribute(ServiceXml::Enable, IntToWString(enabled));
    element->SetAttribute(ServiceXml::Result, IntToWString(value));
}

// Reads only the "Enable" attribute that SaveSplit wrote; the value on the same element is read
// separately in Load.
qint32 LoadSplitEnable(IXMLElement* parent, const QString& name)
{
    return AttributeInt(Child(parent, name), ServiceXml::Enable);
}

} // namespace

void DATA_LOG_PROFILE_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Name, Name);
    AddResIdValue(element, Names::StartStopTag, StartStopTag);

    IXMLElement* condition = element->AddChild(Names::LogCondition);
    AddValue(condition, ServiceXml::Enable, LogCondition);
    AddValue(condition, ServiceXml::Interval, LogInterval);
    // Written on every save as the fixed Names::OnChangeValue, not from a field; Load does not
    // read it back.
    AddValue(condition, Names::OnChange, Names::OnChangeValue);
    AddResIdValue(condition, Names::LogTriggerTag, LogTriggerTag);
    AddResIdValue(condition, Names::LogStatusTag, LogStatusTag);

    IXMLElement* settings = element->AddChild(Names::LogSettings);
    AddValue(settings, Names::FreeStorageForLogging, FreeStorageForLogging);
    IXMLElement* split = settings->AddChild(Names::FileSplit);
    SaveSplit(split, ServiceXml::Interval, FileSplitEnable, FileSplitInterval);
    SaveSplit(split, Names::Records, RecordsEnable, RecordsPerFile);
}

void DATA_LOG_PROFILE_SETTINGS::Load(IXMLElement* element)
{
    // A profile without a "Name" value takes the name of its own item element.
    Name = TextValue(element, ServiceXml::Name, ElementName(element));
    StartStopTag = ResIdValueUnlessNotApplicable(element, Names::StartStopTag);

    IXMLElement* condition = Child(element, Names::LogCondition);
    LogCondition = IntValue(condition, ServiceXml::Enable, 0);
    LogInterval = IntValueInTriple(condition, ServiceXml::Interval, ProfileLogIntervalValue);
    LogTriggerTag = ResIdValueUnlessNotApplicable(condition, Names::LogTriggerTag);
    LogStatusTag = ResIdValueUnlessNotApplicable(condition, Names::LogStatusTag);

    IXMLElement* settings = Child(element, Names::LogSettings);
    FreeStorageForLogging = IntValueInTriple(settings, Names::FreeStorageForLogging, FreeStorageForLogValue);
    IXMLElement* split = Child(settings, Names::FileSplit);
    FileSplitEnable = LoadSplitEnable(split, ServiceXml::Interval);
    FileSplitInterval = IntValueInTriple(split, ServiceXml::Interval, SeperatedIntervalValue);
    RecordsEnable = LoadSplitEnable(split, Names::Records);
    RecordsPerFile = IntValueInTriple(split, Names::Records, RecordsPerFileValue);
}

// Writes into the element it is given, which DATA_LOG_ITEM_SETTINGS::Save creates as "FTPUpload";
// Load instead receives the item element and finds "FTPUpload" itself, so the two are not called
// on the same element.
void DATA_LOG_UPLOAD_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::ErrorHandlingRetry, ErrorHandlingRetry);
    AddValue(element, ServiceXml::ErrorHandlingDelay, ErrorHandlingDelay);
    AddValue(element, Names::FTPServer, FTPServer);
    AddValue(element, ServiceXml::Port, Port);
    AddValue(element, ServiceXml::Username, Username);
    // The password goes through ScrambledValues::Written with the element and name, and Load
    // undoes it with ScrambledValues::Read, so the two must stay paired.
    AddValue(element, ServiceXml::Password, ScrambledValues::Written(element, ServiceXml::Password, Password));
    AddValue(element, Names::Mode, Mode);
    AddResIdValue(element, Names::FTPUploadTriggerTag, FTPUploadTriggerTag);
    AddResIdValue(element, Names::FTPUploadRemainStorageTag, FTPUploadRemainStorageTag);
}

void DATA_LOG_UPLOAD_SETTINGS::Load(IXMLElement* element)
{
    IXMLElement* upload = Child(element, Names::FTPUpload);
    // Without an "FTPUpload" child every upload field keeps what it held, which after the caller's
    // Reset is its reset value.
    if (!upload)
        return;
    ErrorHandlingRetry = IntValueInTriple(upload, ServiceXml::ErrorHandlingRetry, UploadTryValue);
    ErrorHandlingDelay = IntValueInTriple(upload, ServiceXml::ErrorHandlingDelay, UploadTimeoutValue);
    Port = IntValueInTriple(upload, ServiceXml::Port, PortValue);
    FTPServer = TextValue(upload, Names::FTPServer);
    Username = TextValue(upload, ServiceXml::Username);
    Password = ScrambledValues::Read(upload, ServiceXml::Password, TextValue(upload, ServiceXml::Password));
    // The confirmation is not stored; it is set equal to the password so the pair agrees after a
    // load.
    PasswordConfirm = Password;
    // A missing mode keeps the current value.
    Mode = IntValue(upload, Names::Mode, Mode);
    FTPUploadTriggerTag = ResIdValue(upload, Names::FTPUploadTriggerTag);
    FTPUploadRemainStorageTag = ResIdValue(upload, Names::FTPUploadRemainStorageTag);
}

// The profile's values go straight into the item element, beside the "SelectedTag" and "FTPUpload"
// children and "Index"; Load reads them all starting from that same item element.
void DATA_LOG_ITEM_SETTINGS::Save(IXMLElement* element) const
{
    Profile.Save(element);
    SaveSelectedTagList(SelectedTags, element->AddChild(Names::SelectedTag));
    Upload.Save(element->AddChild(Names::FTPUpload));
    AddValue(element, ServiceXml::Index, Index);
}

void DATA_LOG_ITEM_SETTINGS::Load(IXMLElement* element)
{
    Profile.Load(element);
    LoadSelectedTagList(SelectedTags, element);
    Upload.Load(element);
    Index = IntValue(element, ServiceXml::Index, 0);
}

void DATA_LOG_SETTINGS::Save(IXMLElement* element) const
{
    // Quantity is written as the profile count, but Load does not read it and walks the numbered
    // items instead.
    AddValue(element, ServiceXml::Quantity, static_cast<qint32>(Profiles.size()));
    for (qsizetype i = 0; i < Profiles.size(); ++i)
        Profiles[i].Save(element->AddChild(ItemName(ServiceXml::SetPrefix, i)));
}

void DATA_LOG_SETTINGS::Load(IXMLElement* element)
{
    if (!element)
        return;
    // One working profile, reset before each read so nothing carries over.
    DATA_LOG_ITEM_SETTINGS profile;
    // Each item appends one profile after whatever Profiles already held. Log tags are built with
    // the profile's Index and kAliasFlag. Upload tags use alias 1 when a trigger tag is set and 0
    // otherwise, so an empty FTPUploadTriggerTag gives 0.
    ForEachItem(element, ServiceXml::SetPrefix, [this, &profile](IXMLElement* item) {
        profile.Reset();
        profile.Load(item);
        BuildServiceTags(ServiceId::DataLogging, profile.Index, profile.LogTagDefinitions, kAliasFlag);
        const int uploadAlias = profile.Upload.FTPUploadTriggerTag.isEmpty() ? 0 : 1;
        BuildServiceTags(ServiceId::DataLoggingUpload, profile.Index, profile.UploadTagDefinitions, uploadAlias);
        Profiles.append(profile);
    });
}
