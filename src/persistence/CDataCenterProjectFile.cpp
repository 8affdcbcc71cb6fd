// The project file as a whole: the root element and "Product" with its four groups, written in a
// fixed order and read back into a model whose templates are already placed.
#include "CDataCenter.h"

#include "DefaultSettingsCheck.h"
#include "DeviceFileNames.h"
#include "ProjectFileNames.h"
#include "ResultCodes.h"
#include "ScrambledValues.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "TextConversion.h"
#include "TraceLog.h"
#include "TypeIds.h"

namespace Name = ProjectFile::Name;

SaveResult CDataCenter::SaveProject(const QString& path)
{
    // Without the defaults the resource elements would be left out of the file.
    if (!DefaultSettingsCheck().IsUsable()) {
        TraceLog("%s:%d %s not saved: no usable defaults file", __FILE__, __LINE__, qUtf8Printable(path));
        return SaveResult::Failed(QStringLiteral("no usable defaults file"));
    }
    XMLParserPtr parser = MakeXMLParser();
    if (!parser) {
        TraceLog("%s:%d no XML parser, %s not saved", __FILE__, __LINE__, qUtf8Printable(path));
        return SaveResult::Failed(QStringLiteral("no XML parser"));
    }
    IXMLElement* root = parser->CreateRoot(Name::Project);
    root->SetAttribute(Name::Result, ProjectName);
    root->SetAttribute(Name::ConfigVersion, DeviceFile::Name::ProjectFileVersion);
    root->SetAttribute(Name::MaxSlotCount, IntToWString(MaxSlotCount));
    // The XML layer writes a temporary file beside the target and renames it over the target
    // only once every byte is written. The tag table is written as it is built, so that a big
    // one is never held twice. Passwords are kept in it, so a new file is the user's alone.
    const ScrambledValues::FileScope secrets;
    int result = parser->BeginSave(path, kXMLSaveDefault | kXMLSavePrivate, root);
    if (result == kXMLOk) {
        IXMLElement* product = root->AddChild(Name::Product);
        SaveSystemInformation(product);
        SaveTagConfiguration(product);
        SaveServiceConfiguration(product);
        SaveDeviceConfiguration(product);
        // A password the file cannot keep leaves the old file as it was: the save is not ended.
        result = secrets.Problem().isEmpty() ? parser->EndSave(root) : kXMLFileError;
    }
    const QString refusal = secrets.Problem().isEmpty() ? parser->SaveRefusal(root) : secrets.Problem();
    parser->Release(root);
    if (result != kXMLOk) {
        TraceLog("%s:%d project %s not saved: %d", __FILE__, __LINE__, qUtf8Printable(path), result);
        return refusal.isEmpty() ? SaveResult::Failed(QStringLiteral("XML result %1").arg(result))
                                 : SaveResult::Refused(refusal, QStringLiteral("refused"));
    }
    return SaveResult::Saved();
}

int CDataCenter::ReadProduct(IXMLElement* root)
{
    IXMLElement* product = root ? root->FindChild(Name::Product) : nullptr;
    if (!product)
        return kE_FAIL;
    // Every group is read, so a damaged one leaves the others' values for the trace.
    const int results[] = {
        LoadSystemInformation(product),
        LoadDeviceConfiguration(product),
        ReadServiceConfiguration(product),
        LoadTagConfiguration(product),
    };
    IXMLElement* services = ServiceFile::DirectChild(product, ServiceXml::ServiceConfiguration::Element);
    if (IXMLElement* tavo = ServiceFile::DirectChild(services, ServiceXml::ServiceConfiguration::Tavo))
        LoadTavoTagSettings(tavo);
    int result = kS_OK;
    for (size_t group = 0; group < std::size(results); ++group) {
        if (results[group] != kS_OK) {
            TraceLog("%s:%d group %d of Product not read", __FILE__, __LINE__, static_cast<int>(group));
            result = kE_FAIL;
        }
    }
    return result;
}

void CDataCenter::SyncModbusSlaveTagTypes()
{
    if (ModbusSlave.HasMultiTagSet != 0)
        return;
    ModbusSlave.HasMultiTagSet = MODBUS_SLAVE_SETTINGS::kGroupedTagSets;
    for (MODBUS_SLAVE_TAG_SET& set : ModbusSlave.MulitTagSet) {
        for (MODBUS_SLAVE_TAG_ITEM& item : set.Items) {
            TagRecord tag;
            if (!FindTagByAddress(item.Tag, tag)) {
                item.TagType = 0;
                continue;
            }
            item.TagType = tag.DataTypeCode;
            if (set.TagDataType == MODBUS_SLAVE_TAG_SET::kNoTagDataType)
                set.TagDataType = MapDataTypeCode(tag.DataTypeCode);
        }
    }
}
