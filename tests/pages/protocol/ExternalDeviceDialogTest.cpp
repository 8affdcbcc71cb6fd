// The command editor driven as a user would: tags laid out from the start address, refused tag
// types, the function change, and the command rules.
#include "CExternalDeviceSettingDlg.h"
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "CModbusTagSelectDlg.h"
#include "CTagSelectDlgIds.h"
#include "LanguagePack.h"
#include "ListReadability.h"
#include "ListRows.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "TextFormat.h"
#include "Validation.h"
#include "NoticeableDelays.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace ExternalDeviceIds;
using namespace ModbusPageSupport;
namespace Function = ModbusCommandLayout::Function;

// Builds the line expected for a refused scan rate by running the same 1 to 60000 range check on
// the typed text; CheckEditRange writes its report into line.
QString scanRateLine(const char* typed)
{
    QString line;
    CheckEditRange(QString::fromUtf8(typed), 1, 60000, line, QStringLiteral("scan rate"));
    return line.endsWith(QStringLiteral("\r\n")) ? line : line + QStringLiteral("\r\n"); // one line of the report
}

// Unlike the list tests, these create the dialog in SetUp, so each test begins with an empty new
// command on device 0 of the Ethernet meter.
class ExternalDeviceDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AddEthernetMeter(harness.model()));
        harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
        dialog = std::make_unique<CExternalDeviceSettingDlg>(harness.model(), 0, &harness.page());
        ASSERT_TRUE(dialog->Create());
        // Forget clears what showing the page and creating the dialog recorded, so messages() and
        // the log start empty.
        harness.Forget();
    }
    // The function is set before the tags, because a function change empties the chosen tags. The
    // start is set before them too, so they are laid out from it.
    void choose(int function, const QString& start, const std::vector<TagRecord>& tags)
    {
        SetControl(*dialog, {kComboFunction, function});
        SetControl(*dialog, {kEditStart, start});
        dialog->SetChosenTags(tags);
    }
    // Tag list columns as the tests read them: 1 the name, 2 the tag's address, 3 its length, 4
    // its Modbus reference.
    QStringList tagColumn(int column) { return Column(*dialog->item<CListCtrlEx>(kListTags), column); }
    QStringList messages() { return harness.messages(); }
    const QVector<MODBUS_COMMAND_SETTINGS>& stored() { return harness.model().ModbusMasterDevices[0].Commands; }

    PageHarness<CModbusMasterDlg> harness;
    std::unique_ptr<CExternalDeviceSettingDlg> dialog;
};

// Compares the dialog's control ids with its template without creating a dialog.
TEST(ExternalDeviceDialogControlsTest, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kDialogControls);
}

TEST_F(ExternalDeviceDialogTest, TagsAreLaidOutFromTheStartAddress)
{
    // Worked example: three code-4 tags take two registers each from address 0. That gives
    // addresses 0, 2 and 4 and references 40001, 40003 and 40005. The total fills in as 6, with 5
    // to 6 accepted.
    choose(Function::ReadHoldingRegisters, "0", AddTags(harness.model(), "Long", 4, 3));
    EXPECT_EQ(dialog->itemText(kTextTotalRange), "(Range 5-6)");
    EXPECT_EQ(dialog->itemText(kEditTotal), "6");
    EXPECT_EQ(tagColumn(2), (QStringList{"0", "2", "4"}));
    EXPECT_EQ(tagColumn(4), (QStringList{"40001", "40003", "40005"}));
    EXPECT_EQ(tagColumn(3), (QStringList{"2", "2", "2"}));
    harness.page().grab();
    SaveScreenshot(*dialog, QStringLiteral("modbus-command-editor"));

    // Choosing again with another function drops the first three tags. Two 16-bit tags on coils
    // from 9 take 16 coils each, so the total fills in as 32 and the second tag starts at 9 + 16 =
    // 25, reference 00026.
    choose(Function::ReadCoils, "9", AddTags(harness.model(), "Short", 5, 2));
    EXPECT_EQ(dialog->itemText(kEditTotal), "32");
    EXPECT_EQ(tagColumn(2), (QStringList{"9", "25"}));
    EXPECT_EQ(tagColumn(4), (QStringList{"00010", "00026"}));
}

// At the size of its template, with a command and its tags listed: both lists show every title
// whole and need no sideways scroll bar.
TEST_F(ExternalDeviceDialogTest, BothListsShowTheirTitlesWholeWithoutScrollingSideways)
{
    choose(Function::ReadHoldingRegisters, "0", AddTags(harness.model(), "Long", 4, 3));
    // Shown and events processed, so the lists have their real layout before UnreadableLists
    // measures them. The joined findings are compared with an empty string so that any failure
    // prints them.
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(UnreadableLists(*dialog).join(u'\n').toStdString(), "");
}

TEST_F(ExternalDeviceDialogTest, UnsuitedTagsAreRefusedAndAFunctionChangeEmptiesTheTags)
{
    // Code-14 tags are accepted on write coils. They give two chosen tags and a set of resources
    // to compare against later.
    const auto written = AddTags(harness.model(), "Out", 14, 2);
    choose(Function::WriteCoils, "0", written);
    ASSERT_EQ(dialog->ChosenTags().size(), 2u);
    const auto before = dialog->Resources();
    dialog->show();
    // Each data-type code from 1 to 9 is refused on write coils with the same message, leaving the
    // chosen tags and resources as they were.
    for (int code = 1; code <= 9; ++code) {
        // Focus is put on the start edit first, so the move of the keys to the tag list can be
        // seen; the dialog is shown so focus can change.
        dialog->control(kEditStart)->setFocus();
        dialog->SetChosenTags(AddTags(harness.model(), "In", code, 1));
        EXPECT_EQ(messages(), QStringList{LoadLangString(700)}) << code;
        EXPECT_EQ(dialog->ChosenTags().size(), 2u) << code;
        EXPECT_EQ(dialog->Resources(), before) << code;
        EXPECT_EQ(dialog->focusWidget(), dialog->control(kListTags)) << "the keys are on the command's tags " << code;
        // Forgotten each round, so every code is checked against exactly one message.
        harness.Forget();
    }
    // A function change then drops the accepted tags, and the total falls back to 1.
    SetControl(*dialog, {kComboFunction, Function::ReadCoils});
    EXPECT_TRUE(dialog->ChosenTags().empty());
    EXPECT_EQ(tagColumn(1), QStringList{});
    EXPECT_EQ(dialog->itemText(kEditTotal), "1");
}

// The chooser opened from the editor takes several rows, stays open after OK and offers Add all.
TEST_F(ExternalDeviceDialogTest, TheTagChooserStaysOpenForSeveralRoundsAndAddsAll)
{
    // A start is set but no tags are chosen, so the chooser opened below supplies them all.
    SetControl(*dialog, {kComboFunction, Function::ReadHoldingRegisters});
    SetControl(*dialog, {kEditStart, QStringLiteral("0")});
    const std::vector<TagRecord> levels = AddTags(harness.model(), "Level", 4, 4);
    // Filled inside the chooser's event loop and checked only after PressButton returns.
    struct Seen {
        bool multiSelect = false;
        bool addAllEnabled = false;
        bool openAfterOK = false;
        size_t chosenAfterOK = 0;
        int offered = 0;
    } seen;
    // The zero timer fires once the modal chooser opened by PressButton runs its own event loop.
    // An ASSERT failing inside the lambda returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<CModbusTagSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        // Rejects the chooser after kHangGuard if the steps below leave it open, so PressButton
        // cannot block for good.
        QTimer::singleShot(NoticeableDelays::kHangGuard, chooser, &QDialog::reject);
        auto* type = chooser->item<QComboBox>(kComboTagFilterKind);
        // Filters the chooser to data type 4, the type of the four Level tags.
        type->setCurrentIndex(type->findData(MapDataTypeCode(4)));
        auto* tags = chooser->item<CListCtrlEx>(kListTagSelect);
        seen.offered = tags->GetItemCount();
        seen.multiSelect = tags->selectionMode() == QAbstractItemView::ExtendedSelection;
        seen.addAllEnabled = chooser->control(kButtonTagAddAll)->isEnabled();
        SelectListRows(*tags, {0, 1});
        // OK adds the two selected rows but leaves the chooser open, which the next two lines
        // record.
        qobject_cast<QAbstractButton*>(chooser->control(IDOK))->click();
        seen.openAfterOK = chooser->isVisible();
        seen.chosenAfterOK = dialog->ChosenTags().size();
        // Add all then brings in every offered row and closes the chooser, which lets PressButton
        // return.
        qobject_cast<QAbstractButton*>(chooser->control(kButtonTagAddAll))->click();
    });
    PressButton(*dialog, kButtonSelectTags);
    EXPECT_TRUE(seen.multiSelect);
    EXPECT_TRUE(seen.addAllEnabled);
    EXPECT_TRUE(seen.openAfterOK) << "OK keeps the chooser open";
    EXPECT_EQ(seen.chosenAfterOK, 2u);
    // The check allows more rows to be offered than the four Level tags added here.
    EXPECT_GE(seen.offered, static_cast<int>(levels.size()));
    // The two tags taken by OK are not added again, so the chosen count equals the offered count.
    EXPECT_EQ(dialog->ChosenTags().size(), static_cast<size_t>(seen.offered)) << "Add all brings the rest, once each";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Add all closes the chooser";
}

TEST_F(ExternalDeviceDialogTest, CommandsAreCheckedBeforeTheyAreStored)
{
    // Two code-5 tags on holding registers from 0. The first AddCommand stores both, writes one
    // log line and links the first tag with the same 105 the page was shown for and the 0 the
    // dialog was created with.
    const auto tags = AddTags(harness.model(), "Reg", 5, 2);
    choose(Function::ReadHoldingRegisters, "0", tags);
    SetControl(*dialog, {kEditName, QStringLiteral("Poll")});
    dialog->AddCommand();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0].Resources.size(), 2);
    EXPECT_EQ(harness.host().logLines().size(), 1);
    TagRecord used;
    ASSERT_TRUE(harness.model().FindTagByName(tags[0].ResID, used));
    EXPECT_EQ(used.RelatedServices, (std::vector<TagServiceLink>{MakeIntPair(105, 0)}));

    // Each case must be refused with exactly one line and leave the one stored command alone. The
    // cases are a name equal to Poll apart from case, scan rates just outside 1 to 60000, and a
    // total of 3 where two 16-bit registers allow only 2 to 2. The last is a start of 65535, where
    // two registers must end by 65535, so the last start is 65535 - 2 + 1 = 65534.
    const struct {
        const char* name;
        const char* command;
        const char* scanRate;
        const char* total;
        const char* start;
        QStringList messages;
    } cases[] = {
        {"a name taken in other case", "POLL", "1000", "2", "0", {FormatItemErrorLine("Command Name")}},
        {"scan rate 0", "B", "0", "2", "0", {scanRateLine("0")}},
        {"scan rate 60001", "B", "60001", "2", "0", {scanRateLine("60001")}},
        {"total above its limit", "B", "1000", "3", "0", {FormatLangString(872, 2, 2) + "\r\n"}},
        {"past the last address", "B", "1000", "2", "65535", {FormatRangeErrorLine("Start Address", 0, 65534)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is cleared so the fields are those of a new command, and choose resets the
        // tags each round.
        dialog->item<CListCtrlEx>(kListCommands)->clearSelection();
        choose(Function::ReadHoldingRegisters, QString::fromUtf8(c.start), tags);
        SetControl(*dialog, {kEditName, QString::fromUtf8(c.command)});
        SetControl(*dialog, {kEditScanRate, QString::fromUtf8(c.scanRate)});
        SetControl(*dialog, {kEditTotal, QString::fromUtf8(c.total)});
        // Forgotten just before AddCommand, so messages() holds only this refusal.
        harness.Forget();
        dialog->AddCommand();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(stored().size(), 1);
    }
}

// A command without tags is refused; the box answered, the keys are in the empty tag list.
TEST_F(ExternalDeviceDialogTest, ACommandWithoutTagsIsRefusedWithTheKeysInTheTagList)
{
    // Tags are chosen and then lost through the function change, so the command is refused for
    // having none.
    choose(Function::ReadHoldingRegisters, "0", AddTags(harness.model(), "Reg", 5, 1));
    SetControl(*dialog, {kComboFunction, Function::ReadCoils}); // another function empties the tags
    SetControl(*dialog, {kEditName, QStringLiteral("Poll")});
    dialog->show();
    // With the dialog shown and focus on Add, the later focus check shows that the refusal moved
    // the keys to the tag list.
    dialog->control(kButtonAdd)->setFocus();
    harness.Forget();
    PressButton(*dialog, kButtonAdd);
    EXPECT_EQ(messages(), QStringList{FormatInvalidItemLine("Tags")});
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), dialog->control(kListTags));
}

// Each limit of a command at both its ends is kept, one step beyond either end is refused with its
// line: three 32-bit tags read 5 or 6 registers, scan rates 1-60000 ms, the last register 65535.
TEST_F(ExternalDeviceDialogTest, EachCommandLimitHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    // Three code-4 tags of two registers each. The total must be 5 or 6, so one refusal line
    // serves both totals out of range.
    const auto longs = AddTags(harness.model(), "Limit", 4, 3);
    const QString totalLine = FormatLangString(872, 5, 6) + "\r\n";
    // The last start for total 6 is 65535 - 6 + 1 = 65530, so 65531 is refused with the range 0 to
    // 65530.
    const struct {
        const char* name;
        const char* scanRate;
        const char* total;
        const char* start;
        QStringList messages;
    } cases[] = {
        {"the fastest scan rate", "1", "6", "0", {}},
        {"the slowest scan rate", "60000", "6", "100", {}},
        {"one below the fastest", "0", "6", "200", {scanRateLine("0")}},
        {"one above the slowest", "60001", "6", "200", {scanRateLine("60001")}},
        {"the smallest total", "1000", "5", "300", {}},
        {"the largest total", "1000", "6", "400", {}},
        {"one below the smallest total", "1000", "4", "500", {totalLine}},
        {"one above the largest total", "1000", "7", "500", {totalLine}},
        {"ending on the last register", "1000", "6", "65530", {}},
        {"one past the last register", "1000", "6", "65531", {FormatRangeErrorLine("Start Address", 0, 65530)}},
        {"starting at register 0", "1000", "5", "0", {}},
    };
    // Counts accepted commands; after every case, accepted or refused, the stored count must equal
    // it.
    int kept = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->item<CListCtrlEx>(kListCommands)->clearSelection();
        choose(Function::ReadHoldingRegisters, QString::fromUtf8(c.start), longs);
        // Names follow the accepted count, so each stored command gets a new name and a refused
        // case's name is reused by the next case.
        SetControl(*dialog, {kEditName, QStringLiteral("C%1").arg(kept)});
        SetControl(*dialog, {kEditScanRate, QString::fromUtf8(c.scanRate)});
        SetControl(*dialog, {kEditTotal, QString::fromUtf8(c.total)});
        harness.Forget();
        dialog->AddCommand();
        EXPECT_EQ(messages(), c.messages);
        // An accepted case must store the typed scan rate, total and start unchanged.
        if (c.messages.isEmpty()) {
            ++kept;
            ASSERT_EQ(stored().size(), kept);
            EXPECT_EQ(stored().back().ScanRate, QString::fromUtf8(c.scanRate).toInt());
            EXPECT_EQ(stored().back().TotalLength, QString::fromUtf8(c.total).toInt());
            EXPECT_EQ(stored().back().Start_Addr, QString::fromUtf8(c.start).toInt());
        }
        EXPECT_EQ(stored().size(), kept);
    }
}

// Commands "A" (two 16-bit tags) and "B" (one 32-bit tag) stored through the dialog.
class ExternalDeviceCommandsTest : public ExternalDeviceDialogTest {
protected:
    // Both commands are added through the dialog on holding registers from 0; Forget then hides
    // their messages and log lines from the tests.
    void SetUp() override
    {
        ExternalDeviceDialogTest::SetUp();
        tagsA = AddTags(harness.model(), "RegA", 5, 2);
        tagsB = AddTags(harness.model(), "RegB", 4, 1);
        add("A", tagsA);
        add("B", tagsB);
        ASSERT_EQ(stored().size(), 2);
        harness.Forget();
    }
    void add(const char* name, const std::vector<TagRecord>& tags)
    {
        // Cleared first, so each add makes a new command rather than changing the selected one.
        commandList().clearSelection();
        choose(Function::ReadHoldingRegisters, "0", tags);
        SetControl(*dialog, {kEditName, QString::fromUtf8(name)});
        dialog->AddCommand();
    }
    CListCtrlEx& commandList() { return *dialog->item<CListCtrlEx>(kListCommands); }
    QStringList storedNames()
    {
        QStringList names;
        for (const MODBUS_COMMAND_SETTINGS& command : stored())
            names << command.Name;
        return names;
    }
    std::vector<TagServiceLink> usesOf(const TagRecord& tag)
    {
        TagRecord found;
        EXPECT_TRUE(harness.model().FindTagByName(tag.ResID, found));
        return found.RelatedServices;
    }
    // Builds an expected log line. String 639, a space and the name of resource 105 form the
    // prefix, and the row, when given, is passed as a further argument.
    QString logLine(unsigned id, std::optional<int> row = {})
    {
        const QString prefix = LoadLangString(639) + " " + harness.model().GetResourceName(105);
        return row ? FormatLangString(id, prefix, *row) : FormatLangString(id, prefix);
    }

    std::vector<TagRecord> tagsA;
    std::vector<TagRecord> tagsB;
};

TEST_F(ExternalDeviceCommandsTest, ModifyRefusesWithoutASelectedCommandOrWithATakenName)
{
    // Each refusal returns false, shows its one message, keeps names A and B and writes no log
    // line. The other command's name in another case is refused, unlike the command's own name in
    // the next test.
    const struct {
        const char* name;
        QList<int> rows;
        const char* newName;
        QStringList messages;
    } cases[] = {
        {"no command selected", {}, "C", {LoadLangString(613)}},
        {"the other command's name in other case", {1}, "a", {FormatItemErrorLine("Command Name")}},
        {"an empty name", {0}, "", {FormatNoEntryLine("Command Name")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectListRows(commandList(), c.rows);
        SetControl(*dialog, {kEditName, QString::fromUtf8(c.newName)});
        harness.Forget();
        EXPECT_FALSE(dialog->ModifyCommand());
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(storedNames(), (QStringList{"A", "B"}));
        EXPECT_TRUE(harness.host().logLines().isEmpty());
    }
}

TEST_F(ExternalDeviceCommandsTest, ModifyStoresTheFieldsAndMovesTheTagUses)
{
    SelectListRows(commandList(), {0});
    SetControl(*dialog, {kEditName, QStringLiteral("a")}); // its own name in other case
    SetControl(*dialog, {kEditScanRate, QStringLiteral("250")});
    const auto replacing = AddTags(harness.model(), "RegC", 4, 2);
    dialog->SetChosenTags(replacing); // another data type: replaces the command's tags
    harness.Forget();
    ASSERT_TRUE(dialog->ModifyCommand());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(storedNames(), (QStringList{"a", "B"}));
    EXPECT_EQ(stored()[0].ScanRate, 250);
    // Two code-4 tags of two registers each give a total of 4. The second tag starts at address 2,
    // so its reference is 40001 + 2 = 40003.
    EXPECT_EQ(stored()[0].TotalLength, 4);
    ASSERT_EQ(stored()[0].Resources.size(), 2);
    EXPECT_EQ(stored()[0].Resources[1].ResID, replacing[1].ResID);
    EXPECT_EQ(stored()[0].Resources[1].ReferenceAddress, 40003);
    // The replaced tag loses its link and the new one gains it.
    EXPECT_TRUE(usesOf(tagsA[0]).empty());
    EXPECT_EQ(usesOf(replacing[0]), (std::vector<TagServiceLink>{MakeIntPair(105, 0)}));
    EXPECT_EQ(Column(commandList(), 1), (QStringList{"a", "B"}));
    EXPECT_EQ(commandList().GetSelectedRows(), QList<int>{0});
    // Row 0 is logged as 1, the list's 1-based numbering.
    EXPECT_EQ(harness.host().logLines(), QStringList{logLine(618, 1)});
}

// The start column shows the address as typed, not its reference form (40121 for 120).
TEST_F(ExternalDeviceCommandsTest, TheStartColumnShowsTheStartAddress)
{
    commandList().clearSelection();
    choose(Function::ReadHoldingRegisters, "120", AddTags(harness.model(), "RegC", 4, 1));
    SetControl(*dialog, {kEditName, QStringLiteral("C")});
    ASSERT_TRUE(dialog->AddCommand());
    ASSERT_EQ(stored().size(), 3);
    EXPECT_EQ(stored()[2].Start_Addr, 120);
    EXPECT_EQ(Column(commandList(), 1), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Column(commandList(), 2), (QStringList{"0", "0", "120"}));
}

TEST_F(ExternalDeviceCommandsTest, DeleteReleasesTheTagsAndSelectsWhatIsLeft)
{
    // The cases run in order on the same dialog. With nothing selected, A and B remain. Deleting
    // row 0 removes A and shows B in its place. Deleting row 0 again removes B and clears the
    // fields, and the empty list then gives its own message.
    const struct {
        const char* name;
        QList<int> rows;
        QStringList namesAfter;
        QStringList messages;
        QString nameShown; // the command shown after
    } cases[] = {
        {"no command selected", {}, {"A", "B"}, {LoadLangString(613)}, QString()},
        {"the first: the next takes its row", {0}, {"B"}, {}, "B"},
        {"the last command: the fields are cleared", {0}, {}, {}, QString()},
        {"an empty list", {}, {}, {LoadLangString(614)}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectListRows(commandList(), c.rows);
        harness.Forget();
        // DeleteCommand succeeds exactly in the cases without a message, and only those write the
        // log line built from string 619.
        EXPECT_EQ(dialog->DeleteCommand(), c.messages.isEmpty());
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(storedNames(), c.namesAfter);
        EXPECT_EQ(Column(commandList(), 1), c.namesAfter);
        EXPECT_EQ(dialog->itemText(kEditName), c.nameShown);
        EXPECT_EQ(harness.host().logLines(), c.messages.isEmpty() ? QStringList{logLine(619)} : QStringList{});
    }
    // After both deletions the tags of A and B are free, and the editor is back at a new command
    // with no tags and total 1.
    EXPECT_TRUE(usesOf(tagsA[1]).empty());
    EXPECT_TRUE(usesOf(tagsB[0]).empty());
    EXPECT_TRUE(dialog->ChosenTags().empty());
    EXPECT_EQ(dialog->itemText(kEditTotal), "1");
}

// Three commands typed with a value of their own in every field (name, function, start, total,
// swap, scan rate, tags) keep each through a save and a reopen, and the editor shows each command's
// values again in their own fields.
TEST_F(ExternalDeviceDialogTest, EveryCommandFieldKeepsItsOwnValueThroughASaveAndAReopen)
{
    const auto words = AddTags(harness.model(), "Word", 5, 2);  // 16-bit: 16 coils each
    const auto floats = AddTags(harness.model(), "Float", 3, 1); // 32-bit float: swappable
    const auto flows = AddTags(harness.model(), "Flow", 3, 2);
    // The coil command's total is typed as 30, less than the 32 its two 16-bit tags fill by
    // default.
    choose(Function::ReadCoils, QStringLiteral("9"), words);
    SetControl(*dialog, {kEditName, QStringLiteral("Coils")});
    SetControl(*dialog, {kEditTotal, QStringLiteral("30")});
    SetControl(*dialog, {kEditScanRate, QStringLiteral("250")});
    ASSERT_TRUE(dialog->AddCommand()) << messages().join(u'|').toStdString();
    dialog->item<CListCtrlEx>(kListCommands)->clearSelection();
    // Level and Flow keep the total as filled in: 2 for one float and 4 for two.
    choose(Function::ReadHoldingRegisters, QStringLiteral("100"), floats);
    SetControl(*dialog, {kEditName, QStringLiteral("Level")});
    // Swap is set on for Level and off for Flow, so their stored 1 and 0 can be told apart after
    // the reopen.
    SetControl(*dialog, {kCheckSwap, true});
    SetControl(*dialog, {kEditScanRate, QStringLiteral("5000")});
    ASSERT_TRUE(dialog->AddCommand()) << messages().join(u'|').toStdString();
    dialog->item<CListCtrlEx>(kListCommands)->clearSelection();
    choose(Function::ReadInputRegisters, QStringLiteral("200"), flows);
    SetControl(*dialog, {kEditName, QStringLiteral("Flow")});
    SetControl(*dialog, {kCheckSwap, false});
    SetControl(*dialog, {kEditScanRate, QStringLiteral("60000")});
    ASSERT_TRUE(dialog->AddCommand()) << messages().join(u'|').toStdString();
    // The editor is destroyed before saving, so the reopened model is checked through a fresh
    // dialog.
    dialog.reset();

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(stored().size(), 3);
    // Expected values per row. The coil command stores kSwapNotApplicable, and tag addresses
    // follow the start: 9 then 9 + 16 = 25, and 200 then 200 + 2 = 202.
    const struct {
        const char* name;
        int function;
        int start;
        int total;
        int swapped;
        int scanRate;
        std::vector<TagRecord> tags;
        QStringList starts;
    } commands[] = {
        {"Coils", Function::ReadCoils, 9, 30, MODBUS_COMMAND_SETTINGS::kSwapNotApplicable, 250, words, {"9", "25"}},
        {"Level", Function::ReadHoldingRegisters, 100, 2, 1, 5000, floats, {"100"}},
        {"Flow", Function::ReadInputRegisters, 200, 4, 0, 60000, flows, {"200", "202"}},
    };
    // The page is shown again and a new dialog is created on the reopened model.
    harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
    dialog = std::make_unique<CExternalDeviceSettingDlg>(harness.model(), 0, &harness.page());
    ASSERT_TRUE(dialog->Create());
    for (int row = 0; row < static_cast<int>(std::size(commands)); ++row) {
        const auto& c = commands[row];
        SCOPED_TRACE(c.name);
        const MODBUS_COMMAND_SETTINGS& command = stored()[row];
        EXPECT_EQ(command.Name, c.name);
        EXPECT_EQ(command.Function_Code, c.function);
        EXPECT_EQ(command.Start_Addr, c.start);
        EXPECT_EQ(command.TotalLength, c.total);
        EXPECT_EQ(command.SwappedValue, c.swapped);
        EXPECT_EQ(command.ScanRate, c.scanRate);
        ASSERT_EQ(command.Resources.size(), static_cast<qsizetype>(c.tags.size()));
        for (size_t i = 0; i < c.tags.size(); ++i)
            EXPECT_EQ(command.Resources[static_cast<qsizetype>(i)].ResID, c.tags[i].ResID);

        // Selecting each row must load every field of its command into the editor; the swap box is
        // enabled only where swap applies.
        SelectListRows(*dialog->item<CListCtrlEx>(kListCommands), {row});
        EXPECT_EQ(dialog->itemText(kEditName), c.name);
        EXPECT_EQ(dialog->item<QComboBox>(kComboFunction)->currentIndex(), c.function);
        EXPECT_EQ(dialog->itemText(kEditStart), QString::number(c.start));
        EXPECT_EQ(dialog->itemText(kEditTotal), QString::number(c.total));
        EXPECT_EQ(dialog->itemText(kEditScanRate), QString::number(c.scanRate));
        EXPECT_EQ(dialog->isItemChecked(kCheckSwap), c.swapped == 1);
        EXPECT_EQ(dialog->control(kCheckSwap)->isEnabled(), c.swapped != MODBUS_COMMAND_SETTINGS::kSwapNotApplicable);
        QStringList names;
        for (const TagRecord& tag : c.tags)
            names << tag.TagName;
        EXPECT_EQ(tagColumn(1), names);
        EXPECT_EQ(tagColumn(2), c.starts);
    }
}

} // namespace
