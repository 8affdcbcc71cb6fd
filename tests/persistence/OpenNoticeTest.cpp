// What the open of a hand-edited file names in its notice, which said nothing of these before:
// values read only in part or past their field, whatever element or attribute holds them; what a
// list's count leaves out (items past the count, a number given twice, a count of 0) and HART
// sensors past the five a channel polls, while each list reads as it always has; and tag names
// the program takes for one name.
#include "EditedDocument.h"
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

const QString kModel = QStringLiteral("ulTEK 4100-CPU35-IEC-T"); // internal registers, a HART module among its slots
// The number of entries SetUp puts in each list: HART sensors, agent tags, trap tags, Modbus
// devices, commands and BoolOut registers. Every row's expected values and notice lines assume
// exactly three, so "<Set_2>" or "<Tag_2>" is always the last item of a list.
constexpr int kItems = 3;
constexpr int kBoolOutCode = 10; // the "BoolOut" registers
constexpr int kCharOutCode = 11;

// For example, Label("Agent", 1) gives "Agent 1". These are the names the Kept functions read
// back, so the rows can compare against plain strings.
QString Label(const char* what, int i)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(i);
}

// The element's path as the notice names it ("Project/Product/...").
QString PathOf(pugi::xml_node node)
{
    // pugixml's path starts with the delimiter, for example "/Project/Product/...". mid(1) drops
    // that leading slash so the text matches how the notice writes paths.
    return QString::fromUtf8(node.path('/').c_str()).mid(1);
}

void SetResult(pugi::xml_node list, const char* child, const char* value)
{
    // The counts and values these lists hold sit in a Result attribute of a named child. This sets
    // that attribute's text, which the reader then parses as a number.
    list.child(child).attribute("Result").set_value(value);
}

class OpenNoticeTest : public ProjectFrameTest {
protected:
    // Builds the model once, gives each list three known entries, and saves it to saved_. Each
    // case later edits its own copy of that text, so no edit carries over into another case.
    void SetUp() override
    {
        ProjectFrameTest::SetUp();
        CDataCenter model;
        BuildProject(model, kModel);
        // The sensor override below reaches into the first channel of the first HART setting. The
        // agent and trap entries use Tags[0] to Tags[2]. Both need these preconditions.
        ASSERT_FALSE(model.HARTAISettings.empty());
        ASSERT_GE(model.Tags.size(), size_t(kItems));
        // The frame types 1, 2 and 3 are the values SensorsKept reports. SensorsUpTo continues the
        // run with 4, 5 and so on, so a kept list reads "1".."n" in file order.
        model.HARTAISettings.front().Channels.front().Sensors = {
            {1, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0}};
        ALARM_SNMP_TRAP_ITEM_SETTINGS trap;
        trap.Profile.TrapName = QStringLiteral("Trap");
        for (int i = 0; i < kItems; ++i) {
            // The OIDs 10, 11 and 12 give each agent tag a distinct number. Each tag's resource ID
            // also goes into the trap, so the trap ends up with three tag addresses.
            model.SnmpAgent.TagTable.append({Label("Agent", i), model.Tags[size_t(i)].ResID, 0, quint32(10 + i)});
            trap.TagAddresses.append(model.Tags[size_t(i)].ResID);
            MODBUS_EXTERNAL_DEVICE_SETTINGS device;
            device.Index = i;
            device.Name = Label("Device", i);
            device.StatusTag = QStringLiteral("0.%1.105.1").arg(i);
            device.ErrorTag = QStringLiteral("0.%1.105.2").arg(i);
            model.ModbusMasterDevices.push_back(device);
        }
        // All three commands go to the first device, the one kCommands reaches through
        // Modbus_Master/Set_0.
        for (int i = 0; i < kItems; ++i) {
            MODBUS_COMMAND_SETTINGS command;
            command.Name = Label("Command", i);
            model.ModbusMasterDevices.front().Commands.append(command);
        }
        model.AlarmSnmpTrap.Entries.append(trap);
        InternalVariableRecord character;
        character.Definition.Name = QStringLiteral("Character");
        character.Definition.ResourceText = QStringLiteral("0.0.950");
        character.TagType = kCharOutCode;
        *model.InternalRegisters.ListForCode(kCharOutCode) = {character};
        std::vector<InternalVariableRecord>& registers = *model.InternalRegisters.ListForCode(kBoolOutCode);
        // Cleared first so the BoolOut list holds exactly the three registers that RegistersKept
        // and the register rows expect.
        registers.clear();
        for (int i = 0; i < kItems; ++i) {
            InternalVariableRecord reg;
            reg.Definition.Name = Label("Register", i);
            reg.Definition.ResourceText = QStringLiteral("0.0.%1").arg(900 + i);
            reg.TagType = kBoolOutCode;
            registers.push_back(reg);
        }
        // Kept so the trap test can compare the opened trap's addresses with a prefix of these
        // three.
        trapTags_ = trap.TagAddresses;
        saved_ = SavedText(model, QStringLiteral("saved.pelx"));
        ASSERT_FALSE(saved_.isEmpty());
    }

    // Opens the text; the notice's lines after its heading go to `said`.
    int Open(CDataCenter& model, const QByteArray& text, QStringList& said)
    {
        const QString path = Path(QStringLiteral("edited.pelx"));
        // The text goes to disk first because the loader only opens a path. Each call overwrites
        // the same file, which is why the reopen step can reuse it.
        WriteBytes(path, text);
        CProjectLoader loader(model);
        const int opened = loader.LoadProject(path, 0);
        // Splitting an empty notice still yields one empty string. Dropping the first element
        // therefore leaves said empty when nothing was passed over, and otherwise leaves only the
        // lines after the heading.
        said = loader.PassedOverNotice().split(u'\n');
        said.removeFirst(); // the heading, or the empty notice
        // The status the loader returned. The cases require kS_OK even when items were passed
        // over.
        return opened;
    }

    QByteArray saved_;
    QStringList trapTags_;
};

// What a row keeps of the list, by the value that tells its items apart.
using Kept = std::function<QStringList(const CDataCenter&)>;

// Reads the frame types of the first channel's sensors, the channel the sensor rows edit, as
// strings in list order.
QStringList SensorsKept(const CDataCenter& model)
{
    QStringList kept;
    for (const HARTSensorEntry& sensor : model.HARTAISettings.front().Channels.front().Sensors)
        kept.append(QString::number(sensor.FrameType));
    return kept;
}

QStringList AgentTagsKept(const CDataCenter& model)
{
    QStringList kept;
    for (const SNMP_AGENT_TAG_ITEM& entry : model.SnmpAgent.TagTable)
        kept.append(entry.TagName);
    return kept;
}

QStringList CommandsKept(const CDataCenter& model)
{
    QStringList kept;
    for (const MODBUS_COMMAND_SETTINGS& command : model.ModbusMasterDevices.front().Commands)
        kept.append(command.Name);
    return kept;
}

QStringList DevicesKept(const CDataCenter& model)
{
    QStringList kept;
    for (const MODBUS_EXTERNAL_DEVICE_SETTINGS& device : model.ModbusMasterDevices)
        kept.append(device.Name);
    return kept;
}

QStringList RegistersKept(const CDataCenter& model)
{
    QStringList kept;
    for (const InternalVariableRecord& reg : *model.InternalRegisters.ListForCode(kBoolOutCode))
        kept.append(reg.Definition.Name);
    return kept;
}

// The parentheses make [1] pick the first SensorSetting match in the whole document, not the first
// one under each HART/Set_0 parent.
const char* const kSensors = "(//HART/Set_0/SensorSetting)[1]";
const char* const kAgentTags = "//SNMP_Agent/TagTable";
const char* const kTrap = "//Alarm/SNMPTrap/Trap_0";
// Its count, MultiTagQuantity, sits in the parent element. That is why the count rows edit
// l.parent().
const char* const kCommands = "//Modbus_Master/Set_0/MultiTagResource";
// The device count is a Quantity child of this element, and the devices are its Set_N children.
const char* const kDevices = "//ServiceConfiguration/Modbus_Master";
// Like the commands, the count (BoolOutQuantity) lives in the parent InternalRegister element.
const char* const kRegisters = "//Setting/InternalRegister/BoolOut";

// The list's path stands in a row's lines as this mark.
const QString kListMark = QStringLiteral("{list}");

// For example, PastCount("<Set_2>", kListMark, 2) gives "- <Set_2> in {list} was passed over: it
// lies past the count of 2 that the list gives."
QString PastCount(const QString& item, const QString& path, int count)
{
    return QStringLiteral("- ") + item + QStringLiteral(" in ") + path +
           QStringLiteral(" was passed over: it lies past the count of %1 that the list gives.").arg(count);
}

// Used when the list is longer than the program keeps, whatever the count says. For the sensors
// this limit is 5.
QString PastLimit(const QString& item, const QString& path, int limit)
{
    return QStringLiteral("- ") + item + QStringLiteral(" in ") + path +
           QStringLiteral(" was passed over: the program takes only the first %1 items of that list.").arg(limit);
}

// The sensor list grown to `total` sensors by hand, the added ones with the frame types 4, 5 ...
// after the three saved, and the count set.
std::function<void(pugi::xml_node)> SensorsUpTo(int total, const char* count)
{
    // The count text is set apart from total, so a case can give more items than it counts. For
    // example, SensorsUpTo(7, "6") adds Set_3 to Set_6 with frame types 4 to 7 and writes a count
    // of 6.
    return [total, count](pugi::xml_node list) {
        for (int i = kItems; i < total; ++i) {
            // The copy of Set_0 carries all of its children, so only the name and FrameType tell
            // the added sensors apart.
            pugi::xml_node added = list.append_copy(list.child("Set_0"));
            added.set_name(("Set_" + std::to_string(i)).c_str());
            added.child("FrameType").attribute("Result").set_value(i + 1);
        }
        SetResult(list, "Quantity", count);
    };
}

TEST_F(OpenNoticeTest, WhatACountLeavesOutIsNamedAndTheRestReadAsBefore)
{
    struct Row {
        const char* label;
        const char* list; // XPath of the list's element
        std::function<void(pugi::xml_node)> edit;
        Kept kept;
        QStringList keptValues;
        // The notice's lines, each with kListMark for the list's path.
        QStringList said;
    };
    // Worked case "seven HART sensors, six counted": items Set_0 to Set_6 with a count of 6. Set_6
    // lies past the count, and Set_5 lies past the five-sensor limit, so frame types 1 to 5 are
    // kept. A duplicated number drops the later agent tag (Agent 1), but the sensors, commands,
    // devices and registers keep all three. Commands with a count of 0 keep nothing, while devices
    // and registers ignore their count.
    const Row rows[] = {
        {"HART sensors past the count",
         kSensors,
         [](pugi::xml_node l) { SetResult(l, "Quantity", "2"); },
         SensorsKept,
         {"1", "2"},
         {PastCount("<Set_2>", kListMark, 2)}},
        {"HART sensor number given twice",
         kSensors,
         [](pugi::xml_node l) { l.child("Set_1").set_name("Set_0"); },
         SensorsKept,
         {"1", "2", "3"},
         {}},
        {"HART sensors with a count of 0",
         kSensors,
         [](pugi::xml_node l) { SetResult(l, "Quantity", "0"); },
         SensorsKept,
         {},
         {PastCount("<Set_0>", kListMark, 0), PastCount("<Set_1>", kListMark, 0), PastCount("<Set_2>", kListMark, 0)}},
        // A channel polls five sensors: the others are left out as those past a count.
        {"five HART sensors", kSensors, SensorsUpTo(5, "5"), SensorsKept, {"1", "2", "3", "4", "5"}, {}},
        {"six HART sensors",
         kSensors,
         SensorsUpTo(6, "6"),
         SensorsKept,
         {"1", "2", "3", "4", "5"},
         {QStringLiteral("- <Set_5> in {list} was passed over: the program takes only the first 5 items of that "
                         "list.")}},
        {"seven HART sensors, six counted",
         kSensors,
         SensorsUpTo(7, "6"),
         SensorsKept,
         {"1", "2", "3", "4", "5"},
         {PastLimit("<Set_5>", kListMark, 5), PastCount("<Set_6>", kListMark, 6)}},
        {"seven HART sensors, four counted",
         kSensors,
         SensorsUpTo(7, "4"),
         SensorsKept,
         {"1", "2", "3", "4"},
         {PastCount("<Set_4>", kListMark, 4), PastCount("<Set_5>", kListMark, 4), PastCount("<Set_6>", kListMark, 4)}},
        {"agent tags past the count",
         kAgentTags,
         [](pugi::xml_node l) { l.attribute("Quantity").set_value("2"); },
         AgentTagsKept,
         {"Agent 0", "Agent 1"},
         {PastCount("<Tag_2>", kListMark, 2)}},
        {"agent tag number given twice",
         kAgentTags,
         [](pugi::xml_node l) { l.child("Tag_1").set_name("Tag_0"); },
         AgentTagsKept,
         {"Agent 0", "Agent 2"},
         {QStringLiteral("- <Tag_0> in {list} was passed over: an item before it already filled its place.")}},
        {"agent tags with a count of 0",
         kAgentTags,
         [](pugi::xml_node l) { l.attribute("Quantity").set_value("0"); },
         AgentTagsKept,
         {},
         {PastCount("<Tag_0>", kListMark, 0), PastCount("<Tag_1>", kListMark, 0), PastCount("<Tag_2>", kListMark, 0)}},
        {"Modbus commands with a count of 0",
         kCommands,
         [](pugi::xml_node l) { SetResult(l.parent(), "MultiTagQuantity", "0"); },
         CommandsKept,
         {},
         {PastCount("<Set_0>", kListMark, 0), PastCount("<Set_1>", kListMark, 0), PastCount("<Set_2>", kListMark, 0)}},
        // Any other count reads every command, in file order.
        {"Modbus commands past the count",
         kCommands,
         [](pugi::xml_node l) { SetResult(l.parent(), "MultiTagQuantity", "1"); },
         CommandsKept,
         {"Command 0", "Command 1", "Command 2"},
         {}},
        {"Modbus command number given twice",
         kCommands,
         [](pugi::xml_node l) { l.child("Set_1").set_name("Set_0"); },
         CommandsKept,
         {"Command 0", "Command 1", "Command 2"},
         {}},
        // The devices' count plays no part: every device is read.
        {"Modbus devices with a count of 0",
         kDevices,
         [](pugi::xml_node l) { SetResult(l, "Quantity", "0"); },
         DevicesKept,
         {"Device 0", "Device 1", "Device 2"},
         {}},
        {"Modbus devices past the count",
         kDevices,
         [](pugi::xml_node l) { SetResult(l, "Quantity", "1"); },
         DevicesKept,
         {"Device 0", "Device 1", "Device 2"},
         {}},
        {"Modbus device number given twice",
         kDevices,
         [](pugi::xml_node l) { l.child("Set_1").set_name("Set_0"); },
         DevicesKept,
         {"Device 0", "Device 1", "Device 2"},
         {}},
        // Registers past their count are appended to the list.
        {"registers with a count of 0",
         kRegisters,
         [](pugi::xml_node l) { SetResult(l.parent(), "BoolOutQuantity", "0"); },
         RegistersKept,
         {"Register 0", "Register 1", "Register 2"},
         {}},
        {"registers past the count",
         kRegisters,
         [](pugi::xml_node l) { SetResult(l.parent(), "BoolOutQuantity", "1"); },
         RegistersKept,
         {"Register 0", "Register 1", "Register 2"},
         {}},
        {"register number given twice",
         kRegisters,
         [](pugi::xml_node l) { l.child("Set_1").set_name("Set_0"); },
         RegistersKept,
         {"Register 0", "Register 1", "Register 2"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A fresh copy per case, since row.edit changes the document in place.
        EditedDocument edited(saved_);
        ASSERT_TRUE(edited.Loaded());
        // The list node is looked up before the edit. The edits rename or add children but never
        // the list itself, so PathOf(list) still names it afterwards.
        const pugi::xml_node list = edited.Node(row.list);
        ASSERT_TRUE(list);
        row.edit(list);
        CDataCenter model;
        QStringList said;
        ASSERT_EQ(Open(model, edited.Text(), said), kS_OK);
        EXPECT_EQ(row.kept(model), row.keptValues);
        QStringList expected;
        for (const QString& line : row.said)
            expected.append(QString(line).replace(kListMark, PathOf(list)));
        EXPECT_EQ(said, expected);

        // The save writes what was kept, and reads back without a word.
        const QByteArray resaved = SavedText(model, QStringLiteral("resaved.pelx"));
        CDataCenter reopened;
        QStringList saidAgain;
        ASSERT_EQ(Open(reopened, resaved, saidAgain), kS_OK);
        EXPECT_EQ(row.kept(reopened), row.keptValues);
        EXPECT_TRUE(saidAgain.isEmpty()) << saidAgain.join(u'\n').toStdString();
    }
}

// A trap's tag names are attributes, which XML gives no way to repeat.
TEST_F(OpenNoticeTest, TrapTagNamesPastTheirCountAreNamed)
{
    const struct {
        const char* count;
        qsizetype kept;
    } rows[] = {{"1", 1}, {"0", 0}, {"3", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        EditedDocument edited(saved_);
        const pugi::xml_node trap = edited.Node(kTrap);
        ASSERT_TRUE(trap);
        // The trap's count is an attribute on the trap element itself, not a child with a Result.
        trap.attribute("TagQuantity").set_value(row.count);
        CDataCenter model;
        QStringList said;
        ASSERT_EQ(Open(model, edited.Text(), said), kS_OK);
        ASSERT_EQ(model.AlarmSnmpTrap.Entries.size(), 1);
        // mid(0, kept) is the first kept addresses of the saved trap, so the kept tags must also
        // stay in file order.
        EXPECT_EQ(model.AlarmSnmpTrap.Entries.front().TagAddresses, trapTags_.mid(0, row.kept));
        QStringList expected;
        // For example, a count of "1" expects "Tag1" and "Tag2", each with the count 1. The loop
        // runs from the kept count up to kItems.
        for (qsizetype k = row.kept; k < kItems; ++k)
            expected.append(PastCount(QStringLiteral("Tag%1").arg(k), PathOf(trap), int(row.kept)));
        EXPECT_EQ(said, expected);
    }
}

// Names the tag table compares as one ("Pump" and "PUMP") came in from a file without a word,
// while renaming a tag into such a pair is refused. Both tags stay; the notice names them and how
// to part them. Names that only look alike to a reader of one language stay apart and unsaid.
// A tag's use of an entry its service lacks (a Modbus device past the last one, or none) was
// dropped with a trace line only: the notice names it, and a use of the last device stays silent.
TEST_F(OpenNoticeTest, TagUsesOfEntriesTheirServiceLacksAreNamed)
{
    const struct {
        const char* device;
        bool dropped;
    } rows[] = {{"0", false}, {"2", false}, {"3", true}, {"-1", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device);
        EditedDocument edited(saved_);
        const pugi::xml_node tag = edited.Node("//TagConfiguration/Tag_1");
        ASSERT_TRUE(tag);
        // Adds one use under Tag_1's RelatedService, naming service 105 and the device index from
        // the row. The expected size of 1 or 0 counts only this use.
        pugi::xml_node use = tag.child("RelatedService").append_child("Set_0");
        use.append_child("RTUService").append_attribute("Result").set_value("105");
        use.append_child("Index").append_attribute("Result").set_value(row.device);
        const QString tagName = QString::fromUtf8(tag.child("TagName").attribute("Result").value());
        CDataCenter model;
        QStringList said;
        ASSERT_EQ(Open(model, edited.Text(), said), kS_OK);
        // The tag is found again by its ResID, read from the same edited element, so a change to
        // its name would not affect the lookup.
        const TagRecord* opened = model.Tags.FirstAt(QString::fromUtf8(tag.child("ResID").attribute("Result").value()));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->RelatedServices.size(), row.dropped ? size_t(0) : size_t(1));
        QStringList expected;
        if (row.dropped)
            expected << QStringLiteral("- The tag %1 was used by entry %2 of service 105, which has no such entry: "
                                       "the use was dropped.")
                            .arg(tagName, QString::fromLatin1(row.device));
        // The filter keeps only these lines. A "- The tags ..." line would not match, because
        // "tags" has no space after "tag".
        EXPECT_EQ(said.filter(QStringLiteral("- The tag ")), expected);
    }
}

TEST_F(OpenNoticeTest, TagNamesTheProgramTakesForOneAreNamed)
{
    const struct {
        const char* first;
        const char* second;
        bool one;
    } rows[] = {
        {"Pump", "PUMP", true},   {"straße", "STRAẞE", true}, {"isi_ölçüm", "ISI_ÖLÇÜM", true},
        {"Pump", "Pump", true},   {"Set_I", "set_ı", false},  {"Slot_İ", "slot_i", false},
        {"Pump", "Pumps", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.first) + " / " + row.second);
        EditedDocument edited(saved_);
        const pugi::xml_node tags = edited.Node("//TagConfiguration");
        ASSERT_TRUE(tags);
        // Only Tag_0 and Tag_2 are renamed, so the expected line names exactly "<Tag_0>" and
        // "<Tag_2>".
        tags.child("Tag_0").child("TagName").attribute("Result").set_value(row.first);
        tags.child("Tag_2").child("TagName").attribute("Result").set_value(row.second);
        CDataCenter model;
        QStringList said;
        ASSERT_EQ(Open(model, edited.Text(), said), kS_OK);
        QStringList names;
        for (const TagRecord& tag : model.Tags.All())
            names.append(tag.TagName);
        // Both names must survive the open. The notice asks for a rename; the open does not
        // perform one.
        EXPECT_TRUE(names.contains(QString::fromUtf8(row.first)));
        EXPECT_TRUE(names.contains(QString::fromUtf8(row.second)));
        const QStringList expected =
            row.one ? QStringList{QStringLiteral("- The tags \"%1\" (<Tag_0>), \"%2\" (<Tag_2>) in "
                                                 "Project/Product/TagConfiguration are one name to the program, "
                                                 "which does not tell letter cases apart: rename one of them to part "
                                                 "them.")
                                      .arg(QString::fromUtf8(row.first), QString::fromUtf8(row.second))}
                    : QStringList{};
        // Compared with the whole notice, so any further line, such as one for Tag_1, would fail
        // the case.
        EXPECT_EQ(said, expected);
    }
}

// Each kind of reader, given a text that is more than its number or a number past its field:
// the field takes what it always took, and the notice names the element, the text and that value.
TEST_F(OpenNoticeTest, ValuesReadInPartAreNamedWhateverHoldsThem)
{
    const struct {
        const char* label;
        const char* element; // XPath
        const char* attribute;
        const char* text;
        QString said; // "%1" the element's path up to its parent
        std::function<QString(const CDataCenter&)> taken;
        const char* expected;
    } rows[] = {
        {"a trap's tag count", kTrap, "TagQuantity", "2,5",
         QStringLiteral("- <Trap_0 TagQuantity=\"2,5\"> in %1 was read as 2: only the number it starts with counts."),
         [](const CDataCenter& m) { return QString::number(m.AlarmSnmpTrap.Entries.front().TagAddresses.size()); },
         "2"},
        {"an agent tag's access", "//SNMP_Agent/TagTable/Tag_0", "TagAccess", "1abc",
         QStringLiteral("- <Tag_0 TagAccess=\"1abc\"> in %1 was read as 1: only the number it starts with counts."),
         [](const CDataCenter& m) { return QString::number(m.SnmpAgent.TagTable.front().TagAccess); }, "1"},
        {"an agent tag's object number", "//SNMP_Agent/TagTable/Tag_0", "OID", "99999999999",
         QStringLiteral("- <Tag_0 OID=\"99999999999\"> in %1 is past what the value can hold and was read as "
                        "4294967295."),
         [](const CDataCenter& m) { return QString::number(m.SnmpAgent.TagTable.front().OID); }, "4294967295"},
        {"a HART sensor's frame type", "(//HART/Set_0/SensorSetting)[1]/Set_0/FrameType", "Result", "1 ",
         QStringLiteral("- <FrameType Result=\"1 \"> in %1 was read as 1: only the number it starts with counts."),
         [](const CDataCenter& m) {
             return QString::number(m.HARTAISettings.front().Channels.front().Sensors.front().FrameType);
         },
         "1"},
        {"a character register's initial value", "//Setting/InternalRegister/CharOut/Set_0/InitialValue", "Result",
         "300",
         QStringLiteral("- <InitialValue Result=\"300\"> in %1 is past what the value can hold and was read as 44."),
         [](const CDataCenter& m) {
             return QString::number(m.InternalRegisters.ListForCode(kCharOutCode)->front().Value);
         },
         "44"},
        {"a character register's initial value below its range",
         "//Setting/InternalRegister/CharOut/Set_0/InitialValue", "Result", "-129",
         QStringLiteral("- <InitialValue Result=\"-129\"> in %1 is past what the value can hold and was read as 127."),
         [](const CDataCenter& m) {
             return QString::number(m.InternalRegisters.ListForCode(kCharOutCode)->front().Value);
         },
         "127"},
        {"a character register's lowest value", "//Setting/InternalRegister/CharOut/Set_0/InitialValue", "Result",
         "-128", QString(),
         [](const CDataCenter& m) {
             return QString::number(m.InternalRegisters.ListForCode(kCharOutCode)->front().Value);
         },
         "128"},
        {"a register's integer limit", "//Setting/InternalRegister/CharOut/Set_0/Min", "Result", "-1e39",
         QStringLiteral("- <Min Result=\"-1e39\"> in %1 was read as -1: only the number it starts with counts."),
         [](const CDataCenter& m) {
             return QString::number(m.InternalRegisters.ListForCode(kCharOutCode)->front().Definition.Min);
         },
         "-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EditedDocument edited(saved_);
        const pugi::xml_node element = edited.Node(row.element);
        ASSERT_TRUE(element);
        // Checked first because setting a missing attribute does nothing in pugixml. Without this
        // check, the case would quietly test the unedited file.
        ASSERT_TRUE(element.attribute(row.attribute)) << row.attribute;
        element.attribute(row.attribute).set_value(row.text);
        CDataCenter model;
        QStringList said;
        ASSERT_EQ(Open(model, edited.Text(), said), kS_OK);
        EXPECT_EQ(row.taken(model), QString::fromLatin1(row.expected));
        if (row.said.isEmpty()) {
            // With no notice line expected, the case only checks that the edited text appears
            // nowhere in the notice.
            EXPECT_FALSE(said.join(u'\n').contains(QString::fromUtf8(row.text))) << said.join(u'\n').toStdString();
        } else {
            // "%1" is filled with the path of the element's parent, since the notice names the
            // element itself within that path.
            EXPECT_TRUE(said.contains(row.said.arg(PathOf(element.parent())))) << said.join(u'\n').toStdString();
        }
    }
}

} // namespace
