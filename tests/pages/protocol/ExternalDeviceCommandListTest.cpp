// The command editor's lists as the user reads them: every column of the stored commands, the
// tags' references in each function's area, the fields of a new command, several commands removed
// at once and tags moved without losing the total typed.
#include "CExternalDeviceSettingDlg.h"
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "ListRows.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ExternalDeviceIds;
using namespace ModbusPageSupport;
namespace Function = ModbusCommandLayout::Function;

// Tag data-type codes passed to AddTags; kWordCode tags are 16-bit ones, which the coil tests
// below lay out 16 coils each.
constexpr int kBitCode = 1;
constexpr int kFloatCode = 3;
constexpr int kWordCode = 5;
constexpr int kWritableWordCode = 14; // taken by every function

// Each test starts with an Ethernet meter added and the Modbus Master page shown. The editor is
// built only by open(), so a test can first store commands in the model and then have the dialog
// list them.
class ExternalDeviceCommandListTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AddEthernetMeter(harness.model()));
        harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
    }
    // A command stored straight into the project, its tags marked used.
    void store(const char* name, int function, int start, int total, int swapped, int scanRate,
               const std::vector<TagRecord>& tags)
    {
        MODBUS_COMMAND_SETTINGS command;
        command.Name = name;
        command.Function_Code = function;
        command.Start_Addr = start;
        command.TotalLength = total;
        command.SwappedValue = swapped;
        command.ScanRate = scanRate;
        for (const TagRecord& tag : tags)
            command.Resources.append({tag.ResID, start, 0, 0, 0, 0});
        // Device 0 is the meter added in SetUp; an ASSERT failing here ends only this helper, and
        // the calling test goes on.
        ASSERT_TRUE(harness.model().AddModbusMasterCommand(0, command));
    }
    void open()
    {
        // Created on the shown page for device index 0; Forget then drops what was recorded while
        // opening, so a test's message checks see only its own steps.
        dialog = std::make_unique<CExternalDeviceSettingDlg>(harness.model(), 0, &harness.page());
        ASSERT_TRUE(dialog->Create());
        harness.Forget();
    }
    CListCtrlEx& commandList() { return *dialog->item<CListCtrlEx>(kListCommands); }
    CListCtrlEx& tagList() { return *dialog->item<CListCtrlEx>(kListTags); }
    QStringList storedNames()
    {
        QStringList names;
        for (const MODBUS_COMMAND_SETTINGS& command : harness.model().ModbusMasterDevices[0].Commands)
            names << command.Name;
        return names;
    }
    // A tag counts as used when the model's copy has any related service; the EXPECT fails the
    // test if the tag can no longer be found.
    bool used(const TagRecord& tag)
    {
        TagRecord found;
        EXPECT_TRUE(harness.model().FindTagByName(tag.ResID, found));
        return !found.RelatedServices.empty();
    }

    // Declared first, so it is destroyed last; dialog, declared last, is destroyed before the
    // harness whose page is its parent.
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CModbusMasterDlg> harness;
    std::unique_ptr<CExternalDeviceSettingDlg> dialog;
};

// Name, start, function number, total, scan rate, and the swap of float commands only.
TEST_F(ExternalDeviceCommandListTest, EveryCommandColumnShowsItsOwnField)
{
    store("Coils", Function::ReadCoils, 9, 30, MODBUS_COMMAND_SETTINGS::kSwapNotApplicable, 250,
          AddTags(harness.model(), "Bit", kBitCode, 2));
    store("Level", Function::ReadHoldingRegisters, 100, 2, 1, 5000, AddTags(harness.model(), "Lvl", kFloatCode, 1));
    store("Flow", Function::ReadInputRegisters, 200, 4, 0, 60000, AddTags(harness.model(), "Flw", kFloatCode, 2));
    store("Words", Function::WriteHoldingRegisters, 7, 3, 0, 1, AddTags(harness.model(), "Wrd", kWordCode, 3));
    open();
    // The first column is the 1-based row number and the fourth the Modbus function code in hex.
    // Coils stores kSwapNotApplicable and Words stores 0, yet both show an empty swap cell; only
    // the two float commands show TRUE or FALSE, from their stored 1 and 0.
    const QStringList expected[] = {
        {"1", "Coils", "9", "0x01", "30", "250", ""},
        {"2", "Level", "100", "0x03", "2", "5000", "TRUE"},
        {"3", "Flow", "200", "0x04", "4", "60000", "FALSE"},
        {"4", "Words", "7", "0x10", "3", "1", ""},
    };
    // Asserted first, so the loop never reads past expected.
    ASSERT_EQ(commandList().GetItemCount(), static_cast<int>(std::size(expected)));
    for (int row = 0; row < commandList().GetItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < static_cast<int>(expected[row].size()); ++column)
            cells << commandList().GetItemText(row, column);
        EXPECT_EQ(cells, expected[row]) << "row " << row;
    }
}

// Two 16-bit tags from address 0 in each function's area; the last tag takes what is left of
// the total.
TEST_F(ExternalDeviceCommandListTest, TheTagsShowTheReferencesOfTheFunctionsArea)
{
    open();
    const auto tags = AddTags(harness.model(), "Reg", kWritableWordCode, 2);
    // Worked example: read coils with total 20 gives the first 16-bit tag 16 coils and the last 20
    // - 16 = 4. Its reference is the area's digit followed by the 1-based address, 0 + 16 + 1 =
    // 00017. Register areas give each tag one register, so 40001 and 40002.
    const struct {
        const char* name;
        int function;
        const char* total;
        QStringList lengths, references;
    } cases[] = {
        {"read coils: bits", Function::ReadCoils, "20", {"16", "4"}, {"00001", "00017"}},
        {"write coils", Function::WriteCoils, "32", {"16", "16"}, {"00001", "00017"}},
        {"discrete inputs", Function::ReadDiscreteInputs, "17", {"16", "1"}, {"10001", "10017"}},
        {"holding registers", Function::ReadHoldingRegisters, "2", {"1", "1"}, {"40001", "40002"}},
        {"input registers", Function::ReadInputRegisters, "2", {"1", "1"}, {"30001", "30002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commandList().clearSelection();
        // Function first, because a function change empties the chosen tags. The total is typed
        // after the tags and committed by leaving its edit, which spreads it over them.
        SetControl(*dialog, {kComboFunction, c.function});
        SetControl(*dialog, {kEditStart, QStringLiteral("0")});
        dialog->SetChosenTags(tags);
        SetControl(*dialog, {kEditTotal, QString::fromUtf8(c.total)});
        LeaveControl(*dialog, kEditTotal);
        EXPECT_EQ(Column(tagList(), 1), (QStringList{"Reg0", "Reg1"}));
        // Column 2 is each tag's offset from the start. It is 16 in the bit areas, whose functions
        // are numbered up to ReadDiscreteInputs, and 1 in the register areas.
        EXPECT_EQ(Column(tagList(), 2), (QStringList{"0", c.function <= Function::ReadDiscreteInputs ? "16" : "1"}));
        EXPECT_EQ(Column(tagList(), 3), c.lengths);
        EXPECT_EQ(Column(tagList(), 4), c.references);
    }
}

// With no command selected the fields are those of a new command.
TEST_F(ExternalDeviceCommandListTest, ANewCommandStartsFromTheDefaults)
{
    // Scan rate 5000 is not the default 1000, so the later check shows the fields were really
    // reset.
    store("Level", Function::ReadInputRegisters, 100, 2, 1, 5000, AddTags(harness.model(), "Lvl", kFloatCode, 1));
    open();
    // Opening selects the first command and loads its fields; clearing the selection must then
    // bring back the new-command defaults.
    ASSERT_EQ(commandList().GetSelectedRows(), QList<int>{0});
    ASSERT_EQ(dialog->itemText(kEditScanRate), "5000");
    commandList().clearSelection();
    EXPECT_EQ(dialog->itemText(kEditName), "");
    EXPECT_EQ(dialog->item<QComboBox>(kComboFunction)->currentIndex(), Function::ReadCoils);
    EXPECT_EQ(dialog->itemText(kEditStart), "0");
    EXPECT_EQ(dialog->itemText(kEditReference), "");
    EXPECT_EQ(dialog->itemText(kEditScanRate), "1000");
    EXPECT_EQ(dialog->itemText(kEditTotal), "1");
    EXPECT_FALSE(dialog->isItemChecked(kCheckSwap));
    EXPECT_FALSE(dialog->control(kCheckSwap)->isEnabled());
    EXPECT_EQ(tagList().GetItemCount(), 0);
}

// Several selected commands go at once, their tags freed, the others' kept.
TEST_F(ExternalDeviceCommandListTest, RemovingSeveralCommandsRemovesExactlyThoseAndFreesTheirTags)
{
    // Each case rebuilds commands A to D in rows 0 to 3 and removes the listed rows in one
    // DeleteCommand call. The cases cover rows apart, adjacent rows in the middle and the trailing
    // pair.
    const struct {
        const char* name;
        QList<int> rows;
        QStringList left;
    } cases[] = {
        {"the first and the last", {0, 2}, {"B", "D"}},
        {"the two in the middle", {1, 2}, {"A", "D"}},
        {"the last two", {2, 3}, {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The commands are emptied straight in the model and refilled with fresh tags, so each
        // round checks only its own four tags.
        harness.model().ModbusMasterDevices[0].Commands.clear();
        std::vector<std::vector<TagRecord>> tags;
        for (const char* name : {"A", "B", "C", "D"}) {
            tags.push_back(AddTags(harness.model(), name, kWordCode, 1));
            store(name, Function::ReadHoldingRegisters, 0, 1, 0, 1000, tags.back());
        }
        // A new dialog each round replaces the previous one, so the list shows only this round's
        // four commands.
        open();
        SelectListRows(commandList(), c.rows);
        ASSERT_TRUE(dialog->DeleteCommand());
        EXPECT_EQ(storedNames(), c.left);
        EXPECT_EQ(Column(commandList(), 1), c.left);
        // Tag i belongs to command i, so it must be freed exactly when its row was removed.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(used(tags[i][0]), !c.rows.contains(i)) << "tag of command " << i;
    }
}

// Moving a tag keeps the total typed and the lengths it gives; the tags trade places.
TEST_F(ExternalDeviceCommandListTest, MovingATagKeepsTheTotalTyped)
{
    open();
    SetControl(*dialog, {kComboFunction, Function::ReadCoils});
    // Worked example: read coils with two 16-bit tags and total 20 gives lengths 16 and 4.
    dialog->SetChosenTags(AddTags(harness.model(), "Reg", kWordCode, 2));
    SetControl(*dialog, {kEditTotal, QStringLiteral("20")});
    LeaveControl(*dialog, kEditTotal);
    ASSERT_EQ(Column(tagList(), 3), (QStringList{"16", "4"}));
    // Moving the second tag up swaps the names. The lengths stay tied to positions, so Reg1 now
    // gets 16 and Reg0 the remaining 4.
    SelectListRows(tagList(), {1});
    PressButton(*dialog, kButtonTagUp);
    EXPECT_EQ(Column(tagList(), 1), (QStringList{"Reg1", "Reg0"}));
    EXPECT_EQ(dialog->itemText(kEditTotal), "20");
    EXPECT_EQ(Column(tagList(), 3), (QStringList{"16", "4"}));
}

} // namespace
