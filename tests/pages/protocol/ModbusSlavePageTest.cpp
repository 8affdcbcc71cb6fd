// The Modbus slave page driven as a user would: tag sets with their addresses, the address map's
// rules, set numbers, moving tags, and the serial port the service takes.
#include "CListCtrlEx.h"
#include "CModbusSlaveDlg.h"
#include "LanguagePack.h"
#include "ListRows.h"
#include "FieldLabel.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using namespace ModbusSlaveIds;
using namespace ModbusPageSupport;

// The list positions are what harness.Set puts into the function combo. With this area a register
// 100 shows the area address 40101 (checked below), so the area column is the area's digit
// followed by the register plus one.
constexpr int kHoldingRegisters = 1; // position in the analog function list: map 3
constexpr int kInputRegisters = 0;   // map 2
// This is the line the page's message box shows when a set's registers meet a set already stored
// in the same area, or run past the last address. Like the other message lines, it ends in CRLF.
QString addressTaken()
{
    return LoadLangString(649) + QStringLiteral("\r\n");
}

// Each test works on one harness project and the Modbus Slave page shown for its tree node. Tests
// that change the model behind the page's back call Show again so the page reads the model anew.
class ModbusSlavePageTest : public testing::Test {
protected:
    // The page is shown before each test body so its combos are filled. For example, the serial
    // port list that several tests index into needs this.
    void SetUp() override { harness.Show(node); }

    // Fills the set controls, hands the tags over as the chooser does and presses Add.
    void addSet(const QString& name, int start, const std::vector<TagRecord>& tags, int function)
    {
        // The name and start are set before the tags arrive. AddChosenTags numbers the listed tags
        // from the start address then in the edit.
        harness.Set({{kEditSetName, name}, {kEditStart, QString::number(start)}});
        page.AddChosenTags(tags);
        // The function is chosen only after the tags are in. The combo has no entries before the
        // first tag, and tags of another data type clear the choice.
        harness.Set({{kComboFunction, function}});
        harness.Press(kButtonAdd);
    }
    // Tag list columns as the tests read them: 1 is the tag name, 2 the function, 3 the register
    // address and 4 the area address.
    CListCtrlEx& tagList() { return *page.item<CListCtrlEx>(kListTags); }
    CListCtrlEx& setList() { return *page.item<CListCtrlEx>(kListSets); }
    // This reads the model, not the list, so a check sees what Add or Modify actually stored.
    const QVector<MODBUS_SLAVE_TAG_SET>& sets() { return harness.model().ModbusSlave.MulitTagSet; }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CModbusSlaveDlg> harness;
    // This is declared after harness because members are built in declaration order, and this
    // reference needs the harness already built.
    CModbusSlaveDlg& page = harness.page();
    const TreeNodeInfo node = NodeFor(117, QStringLiteral("Modbus Slave"));
};

// Every control id the page declares must have a counterpart in its template, and the reverse.
TEST(ModbusSlavePageControlsTest, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kPageControls);
}

TEST_F(ModbusSlavePageTest, SetsOfOneAreaMayNotShareAddresses)
{
    // Code 4 is a 32-bit type, so three tags from 100 take two registers each: 100, 102 and 104,
    // ending at register 105.
    const auto longs = AddTags(harness.model(), "Long", 4, 3);
    addSet("A", 100, longs, kHoldingRegisters);
    ASSERT_EQ(sets().size(), 1);
    EXPECT_EQ(Column(tagList(), 3), (QStringList{"100", "102", "104"}));
    EXPECT_EQ(Column(tagList(), 4), (QStringList{"40101", "40103", "40105"}));
    EXPECT_EQ(Column(setList(), 1), QStringList{"A"});
    EXPECT_EQ(sets()[0].Items[2].ModbusMap, 3);
    // The first Add writes two log lines, the second carrying the set count 1.
    EXPECT_EQ(harness.logLines(),
              (QStringList{FormatLangString(617, "Modbus Slave"), FormatLangString(616, "Modbus Slave", 1)}));
    harness.Screenshot(QStringLiteral("modbus-slave-page"));

    const struct {
        const char* name;
        int function;
        QStringList messages;
        int setsAfter;
    } cases[] = {
        {"same area from 104", kHoldingRegisters, {addressTaken()}, 1},
        {"other area from 104", kInputRegisters, {}, 2},
    };
    // The cases run in order. The refused same-area Add leaves one set, and the other-area Add
    // then makes it two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This makes sure no stored set is selected when Add is pressed.
        setList().clearSelection();
        // Forget drops the messages and log of the earlier Add, so only this case's box is
        // compared.
        harness.Forget();
        // Set B's single 32-bit tag from 104 takes 104..105. In the Holding Registers area that
        // shares both registers with set A; in Input Registers it is free.
        addSet(QStringLiteral("B"), 104, AddTags(harness.model(), "Other", 4, 1), c.function);
        EXPECT_EQ(harness.messages(), c.messages);
        EXPECT_EQ(sets().size(), c.setsAfter);
    }
}

// The sets' columns are headed by what they hold: the set's name, then its first tag's function
// and address.
TEST_F(ModbusSlavePageTest, EachSetColumnIsHeadedByWhatItHolds)
{
    addSet("Pumps", 100, AddTags(harness.model(), "Long", 4, 2), kHoldingRegisters);
    // The function text is read from the list rather than spelled out. The assert keeps the header
    // check from passing on an empty cell.
    const QString function = Column(tagList(), 2).value(0);
    ASSERT_FALSE(function.isEmpty());
    const QList<std::pair<QString, QString>> expected{
        {"No.", "1"}, {"Set Name", "Pumps"}, {"Function", function}, {"Start Address", "100"}};
    EXPECT_EQ(CellsUnderHeaders(setList(), 0), expected);
}

TEST_F(ModbusSlavePageTest, TagsTakeTheStepOfTheirDataTypeUpToTheLastAddress)
{
    const struct {
        const char* name;
        int code;
        int count;
        int start;
        QStringList addresses;
        bool added;
    } cases[] = {
        {"512-bit strings take 32 registers", 6, 2, 0, {"0", "32"}, true},
        {"a 32-bit tag may not start at 65535", 4, 1, 65535, {"65535"}, false},
        {"a 16-bit tag may", 5, 1, 65535, {"65535"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing again resets the page's controls between cases. Sets kept by earlier cases stay
        // in the model.
        harness.Show(node);
        const qsizetype before = sets().size();
        // The first ten characters of the case name become the set name, which differs for each
        // case.
        addSet(QString::fromUtf8(c.name).left(10), c.start, AddTags(harness.model(), "T", c.code, c.count),
               kInputRegisters);
        EXPECT_EQ(Column(tagList(), 3), c.addresses);
        EXPECT_EQ(sets().size(), before + (c.added ? 1 : 0));
        EXPECT_EQ(harness.messages(), c.added ? QStringList{} : QStringList{addressTaken()});
    }
}

TEST_F(ModbusSlavePageTest, NumbersOfDeletedSetsAreNotGivenAgainAndTheTagsCarryThem)
{
    std::vector<TagRecord> tags;
    for (const char* name : {"S0", "S1", "S2"}) {
        setList().clearSelection();
        tags = AddTags(harness.model(), name, 5, 1);
        // The starts 0, 10 and 20 come from the set count before each Add, so the one-register
        // tags never meet.
        addSet(name, static_cast<int>(sets().size()) * 10, tags, kInputRegisters);
    }
    ASSERT_EQ(sets().size(), 3);
    // Row 2 is S2, whose tags are still held in tags after the loop. Deleting it must drop the
    // set's link from its tag.
    SelectListRows(setList(), {2});
    harness.Press(kButtonDelete);
    ASSERT_EQ(sets().size(), 2);
    TagRecord released;
    ASSERT_TRUE(harness.model().FindTagByName(tags[0].ResID, released));
    EXPECT_TRUE(released.RelatedServices.empty());
    setList().clearSelection();
    const auto next = AddTags(harness.model(), "S3", 5, 1);
    addSet("S3", 50, next, kInputRegisters);
    ASSERT_EQ(sets().size(), 3);
    // Three sets remain after the Add, yet the new one gets number 3. The deleted set's number is
    // not handed out again.
    EXPECT_EQ(sets()[2].Index, 3);
    TagRecord used;
    ASSERT_TRUE(harness.model().FindTagByName(next[0].ResID, used));
    // The tag's link pairs the page's node number 117 with the set number 3.
    EXPECT_EQ(used.RelatedServices, (std::vector<TagServiceLink>{MakeIntPair(117, 3)}));
}

TEST_F(ModbusSlavePageTest, The513thSetIsRefused)
{
    MODBUS_SLAVE_TAG_SET set;
    // 512 sets are put straight into the model. The page only sees them after the Show that
    // follows.
    for (int i = 0; i < 512; ++i) {
        set.Name = QStringLiteral("Set%1").arg(i);
        set.Index = i;
        harness.model().ModbusSlave.MulitTagSet.append(set);
    }
    harness.Show(node);
    addSet("One more", 0, AddTags(harness.model(), "T", 5, 1), kInputRegisters);
    // The refusal message is formatted with the limit 512, and the model keeps exactly 512 sets.
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(751, 512)});
    EXPECT_EQ(sets().size(), 512);
}

TEST_F(ModbusSlavePageTest, MovingATagKeepsTheAddressColumn)
{
    // No set name and no Add here: the test works only on the tag list waiting on the page.
    harness.Set({{kEditStart, QStringLiteral("10")}});
    page.AddChosenTags(AddTags(harness.model(), "M", 4, 3));
    const QStringList names = Column(tagList(), 1);
    const QStringList addresses = Column(tagList(), 3);
    SelectListRows(tagList(), {1});
    harness.Press(kButtonTagUp);
    EXPECT_EQ(Column(tagList(), 1), (QStringList{names[1], names[0], names[2]}));
    // Addresses belong to positions, not to tags. After the swap the row-0 tag takes 10 and the
    // row-1 tag 12.
    EXPECT_EQ(Column(tagList(), 3), addresses);
    EXPECT_EQ(tagList().GetSelectedRows(), QList<int>{0});
    // The moved tag is now in row 0, so a second Up changes nothing.
    harness.Press(kButtonTagUp);
    EXPECT_EQ(Column(tagList(), 1), (QStringList{names[1], names[0], names[2]})) << "row 0 stays";
    SelectListRows(tagList(), {0});
    harness.Press(kButtonRemoveTags);
    EXPECT_EQ(Column(tagList(), 1), (QStringList{names[0], names[2]}));
    // After row 0 is removed, the two remaining 32-bit tags are renumbered from 10 with a step of
    // two.
    EXPECT_EQ(Column(tagList(), 3), (QStringList{"10", "12"}));
}

TEST_F(ModbusSlavePageTest, TheSerialPortIsTakenWithASetAndFreedWithTheLast)
{
    auto* serial = page.item<QComboBox>(kComboSerialPort);
    ASSERT_GT(serial->count(), 1) << "the project offers a serial port";
    // Entry 0 of the serial combo is where the page returns when the port is freed (checked at the
    // end). Entry 1 is the first offered port.
    const QString port = serial->itemText(1);
    harness.Set({{kComboSerialPort, 1}});
    addSet("A", 0, AddTags(harness.model(), "P", 5, 1), kInputRegisters);
    // The key is captured while the service holds it, so its mark can still be read after the last
    // set is deleted.
    const QString key = harness.model().ModbusSlave.SerialPort;
    EXPECT_EQ(harness.model().ModbusSlave.EnSerial, 1);
    EXPECT_EQ(PortMark(harness.model(), key).IsUsedByService, 1);
    EXPECT_EQ(PortMark(harness.model(), key).UsedServiceType, SerialPortUser::ModbusSlave);
    // The page is shown again so the combo is filled from the model, not left from the earlier
    // choice.
    harness.Show(node);
    EXPECT_EQ(serial->currentText(), port) << "the page shows its own port";
    SelectListRows(setList(), {0});
    harness.Press(kButtonDelete);
    EXPECT_TRUE(sets().isEmpty());
    EXPECT_EQ(harness.model().ModbusSlave.EnSerial, 0);
    EXPECT_TRUE(harness.model().ModbusSlave.SerialPort.isEmpty());
    // Deleting the last set clears the port's mark as well as the service's own serial settings.
    EXPECT_EQ(PortMark(harness.model(), key).IsUsedByService, 0);
    EXPECT_EQ(serial->currentIndex(), 0);
}

TEST_F(ModbusSlavePageTest, BadSetsAndSettingsAreRefusedWithOneMessage)
{
    const auto tags = AddTags(harness.model(), "V", 5, 1);
    // A listen port of 0 is below the range 1..65535, so the box names the Port field.
    const QString port = FormatRangeErrorLine("Port", 1, 65535);
    const struct {
        const char* name;
        std::vector<ControlInput> inputs;
        bool withTags;
        QStringList messages;
        // The focus is compared in the window, not the application, so it does not depend on which
        // window is active.
        int focus; // where the keys are once the box is answered: the first field it names
    } cases[] = {
        {"no tags",
         {{kEditSetName, QStringLiteral("X")}},
         false,
         {QStringLiteral("Please add at least one tag first.\r\n")},
         kListTags},
        {"no name, no function",
         {{kEditSetName, QString()}},
         true,
         {FormatNoEntryLine("Set Name") + FormatInvalidItemLine("Function")},
         kEditSetName},
        {"port out of range",
         {{kEditSetName, QStringLiteral("X")}, {kEditPort, QStringLiteral("0")}},
         true,
         {port},
         kEditPort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        for (const ControlInput& input : c.inputs)
            SetControl(page, input);
        // The "no tags" case skips the tags, so the tag check is the only one that fails.
        if (c.withTags)
            page.AddChosenTags(tags);
        // Only the port case chooses a function. Its box must then name the port alone, while the
        // no-name case shows the name and function lines together.
        if (std::string(c.name) == "port out of range")
            harness.Set({{kComboFunction, 0}});
        // Add is given focus first. The focus check at the end then shows the page moved it to the
        // named field.
        page.control(kButtonAdd)->setFocus(Qt::MouseFocusReason);
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
        EXPECT_TRUE(sets().isEmpty());
        EXPECT_EQ(page.window()->focusWidget(), page.control(c.focus));
    }
}

TEST_F(ModbusSlavePageTest, ChosenTagsJoinTheSetOrReplaceItsTagsOfAnotherType)
{
    const auto longs = AddTags(harness.model(), "L", 4, 3);
    const auto shorts = AddTags(harness.model(), "S", 5, 1);
    const struct {
        const char* name;
        std::vector<TagRecord> chosen;
        QStringList names;
        QStringList addresses;
        QStringList functions;
    } cases[] = {
        {"a listed tag takes no address",
         {longs[1], longs[2]},
         {"L0", "L1", "L2"},
         {"10", "12", "14"},
         {"Holding Registers", "Holding Registers", "Holding Registers"}},
        {"another data type replaces the tags, no function chosen yet", shorts, {"S0"}, {"10"}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        harness.Set({{kEditStart, QStringLiteral("10")}});
        page.AddChosenTags({longs[0], longs[1]});
        harness.Set({{kComboFunction, kHoldingRegisters}});
        page.AddChosenTags(c.chosen);
        EXPECT_EQ(Column(tagList(), 1), c.names);
        EXPECT_EQ(Column(tagList(), 3), c.addresses);
        EXPECT_EQ(Column(tagList(), 2), c.functions);
        // When the function is kept, the combo stays on index 1, which is kHoldingRegisters.
        EXPECT_EQ(page.item<QComboBox>(kComboFunction)->currentIndex(), c.functions.front().isEmpty() ? -1 : 1);
    }
}

TEST_F(ModbusSlavePageTest, ModifyAppliesTheSettingsFirstAndChangesOnlyASetSelectedAlone)
{
    addSet("A", 0, AddTags(harness.model(), "MA", 5, 1), kInputRegisters);
    setList().clearSelection();
    addSet("B", 10, AddTags(harness.model(), "MB", 5, 1), kInputRegisters);
    ASSERT_EQ(sets().size(), 2);
    const QString applied = FormatLangString(617, "Modbus Slave");
    const struct {
        const char* name;
        QList<int> rows;
        const char* setName;
        QStringList names;
        QStringList messages;
        QStringList log;
    } cases[] = {
        {"the first set renamed", {0}, "A2", {"A2", "B"}, {}, {applied, FormatLangString(618, "Modbus Slave", 1)}},
        {"no set selected: the settings only", {}, "C", {"A2", "B"}, {}, {applied}},
        {"two sets selected: the settings only", {0, 1}, "C", {"A2", "B"}, {}, {applied}},
        {"the other set's name", {1}, "a2", {"A2", "B"}, {FormatItemErrorLine("Set Name")}, {applied}},
    };
    // The cases build on each other. The first renames A to A2, and later cases expect A2 in the
    // model and the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectListRows(setList(), c.rows);
        harness.Set({{kEditSetName, QString::fromUtf8(c.setName)}, {kEditPort, QStringLiteral("1502")}});
        // The listen port is put back to 502 before each press. The 1502 check then proves this
        // Modify wrote it, even when no set changes.
        harness.model().ModbusSlave.ListenPort = 502;
        harness.Forget();
        // ModifySet returns true only when a set was changed. That is exactly when a second log
        // line follows the settings line.
        EXPECT_EQ(page.ModifySet(), c.log.size() == 2);
        EXPECT_EQ(harness.model().ModbusSlave.ListenPort, 1502);
        EXPECT_EQ(harness.messages(), c.messages);
        EXPECT_EQ(harness.logLines(), c.log);
        QStringList names;
        for (const MODBUS_SLAVE_TAG_SET& set : sets())
            names << set.Name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(Column(setList(), 1), c.names);
    }
    EXPECT_EQ(sets()[0].Items.size(), 1) << "the renamed set keeps its tags";
}

// Every function area a set's data type is offered and the last serial port offered survive a
// reopen and an unedited Modify of each set: the saved bytes stay as they were.
TEST_F(ModbusSlavePageTest, AnUneditedModifyKeepsEveryOfferedAreaAndThePort)
{
    constexpr int kBitCode = 1;
    constexpr int kLongCode = 4;
    const struct {
        int code;
        int function;
    } stored[] = {{kBitCode, 0}, {kBitCode, 1}, {kLongCode, kInputRegisters}, {kLongCode, kHoldingRegisters}};
    auto* serial = page.item<QComboBox>(kComboSerialPort);
    ASSERT_GT(serial->count(), 1);
    // The last offered port is chosen, so a port that comes back from the file as any other entry
    // would change the saved bytes.
    harness.Set({{kComboSerialPort, serial->count() - 1}});
    for (size_t i = 0; i < std::size(stored); ++i) {
        setList().clearSelection();
        // The starts are 100 registers apart; three 32-bit tags take only six, so no two sets
        // meet.
        addSet(QStringLiteral("S%1").arg(i), static_cast<int>(i) * 100,
               AddTags(harness.model(), QStringLiteral("K%1_").arg(i), stored[i].code, 3), stored[i].function);
    }
    ASSERT_EQ(sets().size(), static_cast<qsizetype>(std::size(stored)));
    // The bytes are taken after a save and reopen, so each Modify is compared against a project
    // read back from the file.
    const QByteArray before = SaveAndReopenInPlaceBytes(harness.model());

    harness.Show(node);
    for (int row = 0; row < setList().GetItemCount(); ++row) {
        SCOPED_TRACE(row);
        SelectListRows(setList(), {row});
        harness.Press(kButtonModify);
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        // An unedited Modify must leave the saved project byte for byte as it was, for every row
        // in turn.
        EXPECT_EQ(SavedProjectBytes(harness.model()), before);
    }
}

// Register ranges of one area, the stored set holding three 32-bit tags at 100..105: the edited
// set is tried below and above it, touching it, sharing one register, one register apart, wider
// and narrower; a stored set edited over its own old range is kept.
TEST_F(ModbusSlavePageTest, RegisterRangesMayTouchButNotShareInEitherDirection)
{
    constexpr int kLong = 4;
    constexpr int kShort = 5;
    // Three 32-bit tags from 100 take registers 100..105.
    addSet("Stored", 100, AddTags(harness.model(), "Stored", kLong, 3), kHoldingRegisters);
    ASSERT_EQ(sets().size(), 1);
    const struct {
        const char* name;
        int code;
        int count;
        int start;
        bool kept;
    } cases[] = {
        {"below, touching (98..99)", kShort, 2, 98, true},
        {"below, sharing register 100 (99..100)", kLong, 1, 99, false},
        {"below, one apart (97..98)", kLong, 1, 97, true},
        {"above, touching (106)", kShort, 1, 106, true},
        {"above, sharing register 105", kShort, 1, 105, false},
        {"above, a 32-bit tag sharing register 105 (105..106)", kLong, 1, 105, false},
        {"above, one apart (107..108)", kLong, 1, 107, true},
        {"wider on both sides (99..106)", kShort, 8, 99, false},
        {"narrower, inside (102)", kShort, 1, 102, false},
        {"narrower, the middle of a 32-bit tag (103)", kShort, 1, 103, false},
    };
    int name = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        setList().clearSelection();
        harness.Forget();
        // Each case adds a new set with its own name, E0, E1 and so on, so a refusal comes from
        // the registers alone and not from a name clash.
        addSet(QStringLiteral("E%1").arg(name++), c.start, AddTags(harness.model(), "E", c.code, c.count),
               kHoldingRegisters);
        EXPECT_EQ(harness.messages(), c.kept ? QStringList{} : QStringList{addressTaken()});
        EXPECT_EQ(sets().size(), c.kept ? 2 : 1);
        // This drops any set the case added. Every case then meets the stored set 100..105 alone,
        // whether or not its Add was kept.
        harness.model().ModbusSlave.MulitTagSet.resize(1); // the next case meets the stored set alone
    }

    // Modify: the stored set moved over its own old range is kept; a second set moved onto it is not.
    harness.Show(node);
    SelectListRows(setList(), {0});
    // Moved to 101, the stored set covers 101..106, overlapping its own old range. That overlap
    // must not count against it.
    harness.Set({{kEditStart, QStringLiteral("101")}});
    harness.Forget();
    harness.Press(kButtonModify);
    EXPECT_EQ(harness.messages(), QStringList{});
    EXPECT_EQ(sets()[0].Items.front().ModbusAddress, 101);
    setList().clearSelection();
    // The second set holds two 16-bit tags, so a start of s covers s and s + 1.
    addSet("Other", 200, AddTags(harness.model(), "O", kShort, 2), kHoldingRegisters);
    ASSERT_EQ(sets().size(), 2);
    const struct {
        const char* name;
        int start;
        bool kept;
    } moves[] = {{"onto the last register of the other", 106, false},
                 {"onto its first register, from below", 100, false},
                 {"touching it below", 99, true},
                 {"touching it above", 107, true}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        harness.Show(node);
        SelectListRows(setList(), {1});
        harness.Set({{kEditStart, QString::number(m.start)}});
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), m.kept ? QStringList{} : QStringList{addressTaken()});
        if (m.kept) {
            EXPECT_EQ(sets()[1].Items.front().ModbusAddress, m.start);
            EXPECT_EQ(sets()[1].Items.back().ModbusAddress, m.start + 1);
        }
    }
}

// The start address at both ends of 0..65535 is kept, one step above is refused (the edit takes
// digits only, so nothing below 0 can be typed).
TEST_F(ModbusSlavePageTest, TheStartAddressHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    // The label text is read from the page, so the expected line follows whatever the label shows.
    const QString rangeLine = FormatRangeErrorLine(FieldLabel(kLabelStart).Text(page), 0, 65535);
    const struct {
        const char* start;
        QStringList messages;
    } cases[] = {
        {"0", {}},
        {"65535", {}},
        {"65536", {rangeLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // The sets are cleared and the page re-shown, so each case adds into an empty service and
        // no earlier set can clash.
        harness.model().ModbusSlave.MulitTagSet.clear();
        harness.Show(node);
        harness.Set({{kEditSetName, QStringLiteral("S")}});
        page.AddChosenTags(AddTags(harness.model(), "B", 5, 1));
        harness.Set({{kComboFunction, kInputRegisters}, {kEditStart, QString::fromUtf8(c.start)}});
        harness.Forget();
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
        // This is an assert so that element 0 is read below only when a set was actually stored.
        ASSERT_EQ(sets().size(), c.messages.isEmpty() ? 1 : 0);
        if (c.messages.isEmpty()) {
            EXPECT_EQ(sets()[0].Items[0].ModbusAddress, QString::fromUtf8(c.start).toInt());
        }
    }
}

// Every setting of the service typed with a value of its own, the Ethernet listener off and a serial
// port on, and two sets apart in every column survive Add, a save and a reopen.
TEST_F(ModbusSlavePageTest, EverySettingTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    constexpr int kCoils = 1; // position in the digital function list: map 1
    auto* serial = page.item<QComboBox>(kComboSerialPort);
    ASSERT_GT(serial->count(), 1);
    const QString port = serial->itemText(serial->count() - 1);
    // Every field gets a value different from the others. Ethernet combo entry 0 turns the
    // listener off, and the last offered serial port turns serial on.
    harness.Set({{kEditPort, QStringLiteral("1502")},
                 {kEditUnitId, QStringLiteral("17")},
                 {kEditIdleTimeout, QStringLiteral("333")},
                 {kComboEthernet, 0},
                 {kComboSerialPort, serial->count() - 1},
                 {kEditSerialUnitId, QStringLiteral("29")}});
    addSet("Kept", 4321, AddTags(harness.model(), "K", 4, 2), kHoldingRegisters);
    ASSERT_EQ(harness.messages(), QStringList{});
    setList().clearSelection();
    addSet("Bits", 7, AddTags(harness.model(), "B", 1, 3), kCoils);
    ASSERT_EQ(harness.messages(), QStringList{});
    // The checks below read the reopened model, then the page shown from it.
    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    const MODBUS_SLAVE_SETTINGS& stored = harness.model().ModbusSlave;
    EXPECT_EQ(stored.ListenPort, 1502);
    EXPECT_EQ(stored.UnitID, 17);
    EXPECT_EQ(stored.Timeout, 333);
    EXPECT_EQ(stored.SerialUnitID, 29);
    EXPECT_EQ(stored.EnEthernet, 0);
    EXPECT_EQ(stored.EnSerial, 1);
    harness.Show(node);
    EXPECT_EQ(page.itemText(kEditPort), "1502");
    EXPECT_EQ(page.itemText(kEditUnitId), "17");
    EXPECT_EQ(page.itemText(kEditIdleTimeout), "333");
    EXPECT_EQ(page.itemText(kEditSerialUnitId), "29");
    EXPECT_EQ(page.item<QComboBox>(kComboEthernet)->currentIndex(), 0);
    EXPECT_EQ(serial->currentText(), port);
    // From here on this local array hides the fixture's sets() in the test body.
    const struct {
        const char* name;
        const char* start;
        QStringList addresses;
        QStringList areaAddresses;
        int function;
    } sets[] = {
        {"Kept", "4321", {"4321", "4323"}, {"44322", "44324"}, kHoldingRegisters},
        {"Bits", "7", {"7", "8", "9"}, {"00008", "00009", "00010"}, kCoils},
    };
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(sets[row].name);
        SelectListRows(setList(), {row});
        EXPECT_EQ(page.itemText(kEditSetName), sets[row].name);
        EXPECT_EQ(page.itemText(kEditStart), sets[row].start);
        EXPECT_EQ(page.item<QComboBox>(kComboFunction)->currentIndex(), sets[row].function);
        EXPECT_EQ(Column(tagList(), 3), sets[row].addresses);
        EXPECT_EQ(Column(tagList(), 4), sets[row].areaAddresses);
    }
}

// Each number of the service at both ends of its range is kept; one step beyond is refused.
TEST_F(ModbusSlavePageTest, EachSettingHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    const auto label = [this](ControlId id) { return FieldLabel(id).Text(page); };
    const struct {
        ControlId edit;
        ControlId label;
        int minimum;
        int maximum;
    } fields[] = {
        {kEditPort, kLabelPort, 1, 65535},
        {kEditUnitId, kLabelUnitId, 1, 247},
        {kEditIdleTimeout, kLabelIdleTimeout, 1, 65535},
        {kEditSerialUnitId, kLabelSerialUnitId, 1, 247},
    };
    auto* serial = page.item<QComboBox>(kComboSerialPort);
    ASSERT_GT(serial->count(), 1);
    for (const auto& f : fields) {
        const QString line = FormatRangeErrorLine(label(f.label), f.minimum, f.maximum);
        // For example, a Unit ID of 1 and of 247 is kept, while 0 and 248 are refused with the
        // line naming the range 1..247.
        for (const auto& [value, kept] : {std::pair{f.minimum, true}, std::pair{f.maximum, true},
                                          std::pair{f.minimum - 1, false}, std::pair{f.maximum + 1, false}}) {
            SCOPED_TRACE(label(f.label).toStdString() + " " + std::to_string(value));
            // Each case adds at register 0 of the same area. Without this clear, the set kept by
            // the previous case would make the Add clash.
            harness.model().ModbusSlave.MulitTagSet.clear();
            harness.Show(node);
            // The Ethernet combo's entry 1 and the first offered serial port are chosen in every
            // case, and the one field under test is typed alongside.
            harness.Set({{kComboEthernet, 1}, {kComboSerialPort, 1}, {f.edit, QString::number(value)}});
            addSet("L", 0, AddTags(harness.model(), "L", 5, 1), kInputRegisters);
            EXPECT_EQ(harness.messages(), kept ? QStringList{} : QStringList{line});
            EXPECT_EQ(sets().size(), kept ? 1 : 0);
        }
    }
}

} // namespace
