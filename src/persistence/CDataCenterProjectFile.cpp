// The project file as a whole: the root element and "Product" with its four groups, written in a
// fixed order and read back into a model whose templates are already placed.
#include "CDataCenter.h"

#include "DefaultSettingsCheck.h"
#include "DeviceConfigurationNames.h"
#include "DeviceFileNames.h"
#include "ProjectFileNames.h"
#include "ProjectFileSave.h"
#include "ResultCodes.h"
#include "ScrambledValues.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "SystemInformationNames.h"
#include "TagConfigurationNames.h"
#include "TextConversion.h"
#include "TraceLog.h"
#include "TypeIds.h"
#include "UnreadGroup.h"

namespace Name = ProjectFile::Name;

// Saves the project through SaveProjectFile and reads the "Product" element by running its four
// group loaders, then the TAVO tag settings. Each failed or missing group is traced and its path
// is noted through UnreadGroup. SyncModbusSlaveTagTypes fills the Modbus slave tag types from the
// tag table, but only while HasMultiTagSet is 0.
SaveResult CDataCenter::SaveProject(const QString& path)
{
    return SaveProjectFile(*this, path, nullptr);
}

int CDataCenter::ReadProduct(IXMLElement* root)
{
    IXMLElement* product = root ? root->FindChild(Name::Product) : nullptr;
    if (!product) {
        // The noted path is the root's path plus "/Product", or just "Product" when there is no
        // root. No group is read in this case.
        UnreadGroup::Note((root ? root->GetPath() + u'/' : QString()) + Name::Product);
        return kE_FAIL;
    }
    // Every group is read, so a damaged one leaves the others' values for the trace.
    const int results[] = {
        LoadSystemInformation(product),
        LoadDeviceConfiguration(product),
        ReadServiceConfiguration(product),
        LoadTagConfiguration(product),
    };
    IXMLElement* services = ServiceFile::DirectChild(product, ServiceXml::ServiceConfiguration::Element);
    // TAVO tag settings are read whenever a direct TAVO child exists, whatever
    // ReadServiceConfiguration returned.
    if (IXMLElement* tavo = ServiceFile::DirectChild(services, ServiceXml::ServiceConfiguration::Tavo))
        LoadTavoTagSettings(tavo);
    // Listed in the same order as `results`; the static_assert keeps the two counts equal.
    const QString* const groupNames[] = {
        &DeviceFile::Name::SystemInformation,
        &DeviceFile::Name::DeviceConfiguration,
        &ServiceXml::ServiceConfiguration::Element,
        &DeviceFile::Name::TagConfiguration,
    };
    static_assert(std::size(groupNames) == std::size(results));
    int result = kS_OK;
    // For example, if only the device configuration fails, group 1 is traced, its path ending in
    // the device configuration name is noted, and the result is kE_FAIL.
    for (size_t group = 0; group < std::size(results); ++group) {
        if (results[group] != kS_OK) {
            TraceLog("%s:%d group %d of Product not read", __FILE__, __LINE__, static_cast<int>(group));
            UnreadGroup::Note(product->GetPath() + u'/' + *groupNames[group]);
            result = kE_FAIL;
        }
    }
    return result;
}

void CDataCenter::SyncModbusSlaveTagTypes()
{
    // Any nonzero HasMultiTagSet leaves the tag sets untouched.
    if (ModbusSlave.HasMultiTagSet != 0)
        return;
    ModbusSlave.HasMultiTagSet = MODBUS_SLAVE_SETTINGS::kGroupedTagSets;
    for (MODBUS_SLAVE_TAG_SET& set : ModbusSlave.MulitTagSet) {
        for (MODBUS_SLAVE_TAG_ITEM& item : set.Items) {
            TagRecord tag;
            // A tag that is not found gets type 0 and does not change the set's data type.
            if (!FindTagByAddress(item.Tag, tag)) {
                item.TagType = 0;
                continue;
            }
            item.TagType = tag.DataTypeCode;
            // The first found tag of a set without a data type decides the set's type; later tags
            // do not change it.
            if (set.TagDataType == MODBUS_SLAVE_TAG_SET::kNoTagDataType)
                set.TagDataType = MapDataTypeCode(tag.DataTypeCode);
        }
    }
}
