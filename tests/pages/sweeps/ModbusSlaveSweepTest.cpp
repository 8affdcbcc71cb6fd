// The Modbus slave page's tag sets: several adjacent tags moved at once (the addresses stay with
// the positions), several removed at once (the addresses close up), and Modify of a set that
// drops and takes tags (the uses follow).
#include "../protocol/ModbusPageSupport.h"
#include "CModbusSlaveDlg.h"
#include "MoveCases.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ListSweep;
using namespace ModbusSlaveIds;

namespace {

// Set as the function combo's entry when a set is added, so it is a combo choice and not the area
// code that SlaveSet stores (there, area 2 is the one that shows as Input Registers).
constexpr int kInputRegisters = 0; // the first analog function
// Passed to AddTags as the tags' data type code; with it the address column steps by two per tag,
// as 20, 22, 24, 26, 28 for five tags from 20.
constexpr int kLongCode = 4;       // two registers a tag

// The skipper is declared before the harness, so it is built first and destroyed last, and delete
// confirmations stay skipped for the page's whole life.
class ModbusSlaveSweepTest : public testing::Test {
protected:
    // The looped tests call Show again for each case before they fill the working list.
    void SetUp() override { harness.Show(NodeFor(117, QStringLiteral("Modbus Slave"))); }
    QAbstractItemView& tagList() { return *ListOf(harness.page(), kListTags); }
    QAbstractItemView& setList() { return *ListOf(harness.page(), kListSets); }
    // The set's tags in the working list at the start address; their names.
    QStringList Chosen(const char* prefix, int count, int start)
    {
        // The start address is entered before the tags are added, and the address column that
        // follows begins at it.
        harness.Set({{kEditStart, QString::number(start)}});
        const std::vector<TagRecord> tags = ModbusPageSupport::AddTags(harness.model(), prefix, kLongCode, count);
        harness.page().AddChosenTags(tags);
        QStringList names;
        for (const TagRecord& tag : tags)
            names << tag.TagName;
        return names;
    }
    // Because this helper returns void, its ASSERT_EQ ends only the helper when messages appear;
    // the calling test runs on with whatever sets exist.
    void AddSet(const QString& name, const char* prefix, int count, int start)
    {
        harness.Set({{kEditSetName, name}});
        Chosen(prefix, count, start);
        harness.Set({{kComboFunction, kInputRegisters}});
        harness.Press(kButtonAdd);
        ASSERT_EQ(harness.messages(), QStringList());
    }
    // This returns false when no tag has the address, and also when the pair (117, set) appears
    // twice, so a duplicated use fails the check.
    bool Uses(const QString& address, int set)
    {
        TagRecord tag;
        if (!harness.model().FindTagByAddress(address, tag))
            return false;
        return std::count(tag.RelatedServices.begin(), tag.RelatedServices.end(), MakeIntPair(117, set)) == 1;
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CModbusSlaveDlg> harness;
};

TEST_F(ModbusSlaveSweepTest, BlocksOfTagsMoveWhileTheAddressesStayWithThePositions)
{
    for (const MoveCase& move : kMoves) {
        SCOPED_TRACE(move.name);
        harness.Show(NodeFor(117, QStringLiteral("Modbus Slave")));
        const QStringList names = Chosen("Mv", 5, 20);
        ASSERT_EQ(ColumnCells(tagList(), 1), names);
        // Five tags from 20 at two registers each give 20, 22, 24, 26 and 28.
        EXPECT_EQ(ColumnCells(tagList(), 3), (QStringList{"20", "22", "24", "26", "28"})) << "two registers a tag";
        SelectRows(tagList(), move.selected);
        harness.Press(move.up ? kButtonTagUp : kButtonTagDown);
        EXPECT_EQ(ColumnCells(tagList(), 1), Ordered(names, move.order));
        // After any move the names reorder, but the address column is unchanged: each address
        // belongs to a row position, not to a tag.
        EXPECT_EQ(ColumnCells(tagList(), 3), (QStringList{"20", "22", "24", "26", "28"}));
        EXPECT_EQ(SelectedRows(tagList()), QList<int>(move.stillSelected));
    }
}

TEST_F(ModbusSlaveSweepTest, RemovingSeveralTagsClosesTheAddressesUp)
{
    // Each kept string has one letter per surviving tag, and its length sets how many addresses
    // remain.
    const struct {
        const char* name;
        std::initializer_list<int> rows;
        const char* kept;
    } cases[] = {
        {"first and last", {0, 4}, "BCD"},
        {"the second and the fourth", {1, 3}, "ACE"},
        {"the last three", {2, 3, 4}, "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(NodeFor(117, QStringLiteral("Modbus Slave")));
        const QStringList names = Chosen("Rm", 5, 40);
        SelectRows(tagList(), c.rows);
        harness.Press(kButtonRemoveTags);
        EXPECT_EQ(ColumnCells(tagList(), 1), Ordered(names, c.kept));
        // For "AB" the length is 2, so the expected column is {"40", "42"}: the survivors take the
        // lowest addresses with no gaps.
        EXPECT_EQ(ColumnCells(tagList(), 3), (QStringList{"40", "42", "44"}).mid(0, int(strlen(c.kept))));
    }
}

TEST_F(ModbusSlaveSweepTest, ModifyReleasesTheDroppedTagsAndTakesTheNewOnes)
{
    AddSet(QStringLiteral("SetA"), "Ma", 2, 0);
    setList().clearSelection();
    // The set list's selection is cleared before the second Add, so SetB is added while no set row
    // is selected.
    AddSet(QStringLiteral("SetB"), "Mb", 1, 100);
    // This is a reference into the model, so it shows the sets as they stand after Modify without
    // being read again.
    const QVector<MODBUS_SLAVE_TAG_SET>& sets = harness.model().ModbusSlave.MulitTagSet;
    ASSERT_EQ(sets.size(), 2);
    // The sets' Index values, not their rows, are the item numbers that Uses looks for in each
    // tag's service uses.
    const int a = sets[0].Index;
    const int b = sets[1].Index;
    ASSERT_NE(a, b);
    const QString ma0 = sets[0].Items[0].Tag, ma1 = sets[0].Items[1].Tag, mb0 = sets[1].Items[0].Tag;

    // Selecting SetA loads its two tags into the working list. Removing row 0 drops ma0, and the
    // new tag is appended, so Modify should store ma1 and then the new tag.
    SelectRows(setList(), {0});
    SelectRows(tagList(), {0});
    harness.Press(kButtonRemoveTags);
    const std::vector<TagRecord> added = ModbusPageSupport::AddTags(harness.model(), "Mn", kLongCode, 1);
    harness.page().AddChosenTags(added);
    harness.Press(kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList());

    ASSERT_EQ(sets[0].Items.size(), 2);
    EXPECT_EQ(sets[0].Items[0].Tag, ma1);
    EXPECT_EQ(sets[0].Items[1].Tag, added[0].ResID);
    EXPECT_FALSE(Uses(ma0, a)) << "the dropped tag is released";
    EXPECT_TRUE(Uses(ma1, a)) << "the kept tag keeps its one use";
    EXPECT_TRUE(Uses(added[0].ResID, a)) << "the new tag is taken";
    EXPECT_TRUE(Uses(mb0, b)) << "the other set's tag is left alone";
    EXPECT_FALSE(Uses(mb0, a));
}

// A set of the tags at the area and start address, each tag `step` registers on.
MODBUS_SLAVE_TAG_SET SlaveSet(const QString& name, int index, int map, int start, int step,
                              const std::vector<TagRecord>& tags)
{
    // The set is built straight into the model, without going through the page. Each item sits at
    // start + i * step, so Holds (start 100, step 2) gets 100 and 102. The step is also stored as
    // the item's DataType.
    MODBUS_SLAVE_TAG_SET set;
    set.Name = name;
    set.Index = index;
    set.TagDataType = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        MODBUS_SLAVE_TAG_ITEM item;
        item.Name = name;
        item.Tag = tags[i].ResID;
        item.ModbusMap = map;
        item.ModbusAddress = start + int(i) * step;
        item.TagType = tags[i].DataTypeCode;
        item.DataType = step == 0 ? 0 : step;
        set.Items.push_back(item);
    }
    return set;
}

QStringList NamesOf(const std::vector<TagRecord>& tags)
{
    QStringList names;
    for (const TagRecord& tag : tags)
        names << tag.TagName;
    return names;
}

// Every cell of every set and of each set's tags: the function by the set's own area, the
// address in decimal and in the five-digit form of its area, the last address 9999 included.
TEST_F(ModbusSlaveSweepTest, EverySetAndTagCellInItsAreasForm)
{
    CDataCenter& m = harness.model();
    const std::vector<TagRecord> bits = ModbusPageSupport::AddTags(m, "Coil", 1, 2);
    const std::vector<TagRecord> inputs = ModbusPageSupport::AddTags(m, "Din", 1, 1);
    const std::vector<TagRecord> words = ModbusPageSupport::AddTags(m, "Word", kLongCode, 1);
    const std::vector<TagRecord> longs = ModbusPageSupport::AddTags(m, "Hold", kLongCode, 2);
    // The area codes 1, 0, 2 and 3 are expected to show as Coils, Discrete Inputs, Input Registers
    // and Holding Registers.
    m.ModbusSlave.MulitTagSet = {SlaveSet("Bits", 3, 1, 0, 1, bits), SlaveSet("Discrete", 5, 0, 5, 1, inputs),
                                 SlaveSet("Inputs", 6, 2, 9998, 2, words), SlaveSet("Holds", 9, 3, 100, 2, longs)};
    harness.Show(NodeFor(117, QStringLiteral("Modbus Slave")));

    ASSERT_EQ(setList().model()->rowCount(), 4);
    // The first cell is the row's position counting from 1, not the set's Index: Bits has Index 3
    // but shows "1".
    EXPECT_EQ(RowCells(setList(), 0), (QStringList{"1", "Bits", "Coils", "0"}));
    EXPECT_EQ(RowCells(setList(), 1), (QStringList{"2", "Discrete", "Discrete Inputs", "5"}));
    EXPECT_EQ(RowCells(setList(), 2), (QStringList{"3", "Inputs", "Input Registers", "9998"}));
    EXPECT_EQ(RowCells(setList(), 3), (QStringList{"4", "Holds", "Holding Registers", "100"}));

    const struct {
        int set;
        std::vector<QStringList> rows;
    } shown[] = {
        {0, {{"1", NamesOf(bits)[0], "Coils", "0", "00001"}, {"2", NamesOf(bits)[1], "Coils", "1", "00002"}}},
        {1, {{"1", NamesOf(inputs)[0], "Discrete Inputs", "5", "10006"}}},
        {2, {{"1", NamesOf(words)[0], "Input Registers", "9998", "39999"}}},
        {3,
         {{"1", NamesOf(longs)[0], "Holding Registers", "100", "40101"},
          {"2", NamesOf(longs)[1], "Holding Registers", "102", "40103"}}},
    };
    for (const auto& set : shown) {
        SCOPED_TRACE(set.set);
        // Selecting a set row fills the tag list with that set's items, which are checked row by
        // row.
        SelectRows(setList(), {set.set});
        ASSERT_EQ(tagList().model()->rowCount(), int(set.rows.size()));
        for (int r = 0; r < int(set.rows.size()); ++r)
            EXPECT_EQ(RowCells(tagList(), r), set.rows[size_t(r)]) << "tag row " << r;
    }
}

} // namespace
