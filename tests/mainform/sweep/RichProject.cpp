#include "RichProject.h"

#include "CDataCenter.h"
#include "FilledProject.h"
#include "FullServiceModel.h"
#include "ModbusSlaveMap.h"
#include "SerialPortOffer.h"
#include "TypeIds.h"

#include <QFileInfo>

namespace {

// The services' made-up tags name no channel of the project, so a reader would find no type for
// them: they become user registers of the value type they claim (signed 32-bit), whose fields a
// reader takes from the register type alone.
constexpr int kMadeUpTagType = RegisterType::Base + 4;
const QString kMadeUpTagAlias = QStringLiteral("IR_LONG");

bool isMadeUp(const TagRecord& tag)
{
    for (int i = 0; i < FullServiceModel::kTagCount; ++i) {
        if (tag.TagName == FullServiceModel::TagName(i) && tag.ResID == FullServiceModel::TagAddress(i))
            return true;
    }
    return false;
}

// Every tag gets the fields a reader of the file derives from its type and address, keeping its
// uses and its TAVO settings: the file written is then the file a save of it writes again.
void giveTagsTheirReadFields(CDataCenter& model)
{
    for (size_t position = 0; position < model.Tags.size(); ++position) {
        TagRecord tag = model.Tags[position];
        const bool madeUp = isMadeUp(tag);
        const int type = madeUp ? kMadeUpTagType : tag.ChannelTypeId;
        int code = 0, second = 0, direction = 0;
        model.LookupTagDefinitionFields(tag.ResID, type, code, second, direction);
        const TagRecord kept = tag;
        tag.Construct(kept.TagName, kept.SecondText, madeUp ? kMadeUpTagAlias : kept.ChannelTypeAlias, type, kept.ResID,
                      direction, code, second);
        tag.RelatedServices = kept.RelatedServices;
        tag.PublishToTavo = kept.PublishToTavo;
        tag.Tavo = kept.Tavo;
        model.Tags.Replace(position, std::move(tag));
    }
}

// The pushed tags take their TAVO uses as the TAVO tags page gives them.
void pushTavoTagsAsThePageDoes(CDataCenter& model)
{
    std::vector<TagRecord> pushed;
    for (const TagRecord& tag : model.Tags) {
        if (tag.PublishToTavo)
            pushed.push_back(tag);
    }
    model.ReplaceTavoPushedTags(pushed);
}

// The function areas offered to a set: the two digital ones to bit tags, the two analog ones
// (maps 2 and 3) to the others.
constexpr int kDigitalAreas = 2;
constexpr int kBitCode = 1; // and 10

int functionAreaFor(int dataTypeCode, int choice)
{
    const bool bits = MapDataTypeCode(dataTypeCode) == MapDataTypeCode(kBitCode);
    return (bits ? 0 : kDigitalAreas) + choice % kDigitalAreas;
}

// A set as the Modbus slave page stores it: tags of one data type (those of another type than the
// first are left out), their own types and size class, one function area offered to that type,
// addresses a step apart from its first, and a use of the set on each tag.
void mapSlaveSetAsThePageDoes(CDataCenter& model, MODBUS_SLAVE_TAG_SET& set, int row)
{
    for (MODBUS_SLAVE_TAG_ITEM& item : set.Items) {
        TagRecord tag;
        if (model.FindTagByAddress(item.Tag, tag))
            item.TagType = tag.DataTypeCode;
    }
    if (set.Items.isEmpty())
        return;
    const int typeIndex = MapDataTypeCode(set.Items.front().TagType);
    set.Items.removeIf([&](const MODBUS_SLAVE_TAG_ITEM& item) { return MapDataTypeCode(item.TagType) != typeIndex; });
    set.TagDataType = typeIndex;
    for (MODBUS_SLAVE_TAG_ITEM& item : set.Items) {
        item.Name = set.Name;
        item.DataType = ModbusSlaveMap::SizeClass(item.TagType);
        item.ModbusMap = functionAreaFor(item.TagType, row);
        model.AddTagServiceUse(item.Tag, MakeIntPair(ServiceId::ModbusSlave, set.Index));
    }
    ModbusSlaveMap::RenumberSet(set, set.Items.front().ModbusAddress);
}

// The slave's sets as its page stores them, and its serial port one the project offers, taken as
// the page takes it.
void mapModbusSlaveAsThePageDoes(CDataCenter& model)
{
    QVector<MODBUS_SLAVE_TAG_SET>& sets = model.ModbusSlave.MulitTagSet;
    for (qsizetype row = 0; row < sets.size(); ++row)
        mapSlaveSetAsThePageDoes(model, sets[row], static_cast<int>(row));
    const std::vector<SerialPortChoice> offered = OfferedSerialPorts(model, SerialPortUser::ModbusSlave);
    model.SetModbusSlaveSerialPort(offered.empty() ? QString() : offered.front().Key);
}

} // namespace

bool BuildRichProject(CDataCenter& model)
{
    if (!FilledProject::BuildLargestProject(model))
        return false;
    FullServiceModel::FillEveryService(model);
    giveTagsTheirReadFields(model);
    mapModbusSlaveAsThePageDoes(model);
    pushTavoTagsAsThePageDoes(model);
    return true;
}

bool WriteRichProject(const QString& path)
{
    CDataCenter model;
    if (!BuildRichProject(model))
        return false;
    model.ProjectName = QFileInfo(path).completeBaseName(); // as Save As names it
    return model.SaveProject(path).Ok();
}
