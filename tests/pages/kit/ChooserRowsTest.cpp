// What the tag choosers show: each tag by its name (never its alias) with the name of its data
// type, for every type up to the last, written tags typed as their readable twins; the slot
// filter from the first slot to the last, its resource types by name; several rows picked with the
// mouse.
#include "CListCtrlEx.h"
#include "CModbusTagSelectDlg.h"
#include "CTagSelectDlg.h"
#include "CTagSelectDlgIds.h"
#include "LanguagePack.h"
#include "TagDialogStrings.h"
#include "TagDialogTestFixture.h"
#include "TypeIds.h"

#include <QComboBox>
#include <QTest>

namespace {

// Form id handed unchanged to every CTagSelectDlg built in this file.
constexpr int kFormId = 686;
// The placed module, both channel groups and most tags sit in this slot, so each test reaches the
// top of the slot range that MakeProject creates.
constexpr int kLastSlot = 3;

// One tag per data-type code, its alias apart from its name: "T<code>" known as "alias <code>".
TagRecord typedTag(int code, int slot)
{
    // With typedTag(4, 3) the address is "3.4.1", the name "T4" and the alias "alias 4", and 4
    // goes in as the data-type code.
    TagRecord tag;
    const QString address = QStringLiteral("%1.%2.1").arg(slot).arg(code);
    tag.Construct(QStringLiteral("T%1").arg(code), QStringLiteral("alias %1").arg(code), QStringLiteral("type"),
                  ChannelType::DigitalInput, address, 0, code, 0);
    return tag;
}

class KitChooserTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        MakeProject(model, false, kLastSlot); // slots 0 to 3
        // Slot 0 already holds the CPU module from MakeProject, and slots 1 and 2 stay empty; the
        // slot filter later lists only slots 0 and 3.
        PlaceModule(model, kLastSlot, "ulTEK 4117-T");
        // These two groups become the resource-type entries of slot 3's third-level filter, in
        // this order after the "all" entry.
        model.AppendSlotChannelGroup(kLastSlot, QStringLiteral("DI"), ChannelType::DigitalInput);
        model.AppendSlotChannelGroup(kLastSlot, QStringLiteral("DO"), ChannelType::DigitalOutput);
    }

    // Takes the first CListCtrlEx child of the dialog; callers dereference the result at once, so
    // the dialog must have been created first.
    static CListCtrlEx* list(const QWidget& dialog) { return dialog.findChild<CListCtrlEx*>(); }

    // Reads one column of every row, top to bottom, so the comparisons below check both the texts
    // and their order.
    static QStringList column(const CListCtrlEx& rows, int column)
    {
        QStringList texts;
        for (int row = 0; row < rows.GetItemCount(); ++row)
            texts << rows.GetItemText(row, column);
        return texts;
    }

    static void clickRow(CListCtrlEx& rows, int row, Qt::KeyboardModifiers modifiers)
    {
        // Column 1 holds the tag name, and clicking the centre of its cell is enough to hit the
        // row; the rectangle is only valid once the list is shown.
        const QRect cell = rows.visualRect(rows.model()->index(row, 1));
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, modifiers, cell.center());
    }
};

TEST_F(KitChooserTest, EveryTagIsListedByItsNameWithItsDataTypesName)
{
    // The codes leave gaps, and 10 and 15 are written codes: the expected names list 10 as BOOL,
    // like 1, and 15 as STRING, like 6.
    for (int code : {1, 3, 4, 6, 9, 10, 15})
        model.AppendTag(typedTag(code, kLastSlot));
    CTagSelectDlg dialog(model, &log, false, kFormId);
    ASSERT_TRUE(dialog.Create());
    const CListCtrlEx& rows = *list(dialog);
    // Column 0 numbers the rows 1 to 7 in the order the tags were appended, not by their code.
    EXPECT_EQ(column(rows, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(column(rows, 1), (QStringList{"T1", "T3", "T4", "T6", "T9", "T10", "T15"}));
    // STRING is the last name of the list.
    EXPECT_EQ(column(rows, 2),
              (QStringList{"BOOL", "FLOAT", "LONG", "STRING", "UNSIGNED SHORT", "BOOL", "STRING"}));
}

TEST_F(KitChooserTest, ADataTypeListsTheReadAndTheWrittenTagsOfIt)
{
    for (int code : {1, 4, 10, 13, 15})
        model.AppendTag(typedTag(code, kLastSlot));
    // Each case pairs a data-type index with the tags that filter must list: index 0 takes T1 and
    // its written twin T10, and index 3 takes T4 and T13.
    const struct {
        int typeIndex;
        QStringList shown;
    } cases[] = {
        {0, {"T1", "T10"}},
        {3, {"T4", "T13"}},
        {8, {"T15"}}, // the last type, STRING
    };
    for (const auto& c : cases) {
        CTagSelectDlg dialog(model, &log, false, kFormId, CTagSelectDlg::ByDataType{c.typeIndex});
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(TagNames(dialog.GetShownTags()), c.shown) << c.typeIndex;
    }
    // With these arguments the Modbus chooser opens with the LONG filter and lists the same tags
    // that type index 3 listed above.
    CModbusTagSelectDlg modbus(model, &log, true, {ChannelType::DigitalInput}, ServiceId::ModbusMaster, 3, 3);
    ASSERT_TRUE(modbus.Create());
    EXPECT_EQ(modbus.item<QComboBox>(kComboTagFilterKind)->currentText(), QStringLiteral("LONG"));
    EXPECT_EQ(TagNames(modbus.GetShownTags()), (QStringList{"T4", "T13"}));
}

TEST_F(KitChooserTest, TheSlotFilterReachesTheLastSlotAndItsTags)
{
    // Only DI gets a readable name, so the third-level list below shows both forms side by side.
    model.AddResourceName(ChannelType::DigitalInput, QStringLiteral("Digital Input")); // DO has no name
    model.AppendTag(typedTag(1, kLastSlot));
    // T4 sits in slot 0 at "0.4.1", so each slot choice shows exactly one tag.
    model.AppendTag(typedTag(4, 0));
    CTagSelectDlg dialog(model, &log, false, kFormId);
    ASSERT_TRUE(dialog.Create());
    // The filter-kind item with data 1 turns the second-level combo into the slot list checked
    // next.
    ASSERT_TRUE(PickData(dialog.item<QComboBox>(kComboTagFilterKind), 1));
    QComboBox* slotCombo = dialog.item<QComboBox>(kComboTagSecondLevel);
    EXPECT_EQ(ComboTexts(slotCombo), (QStringList{"Slot 0: ulTEK 4100-CPU15-C-T", "Slot 3: ulTEK 4117-T"}));
    // Right after the switch the first listed slot, 0, is in force.
    EXPECT_EQ(TagNames(dialog.GetShownTags()), QStringList{"T4"});
    // The slot items carry the slot number as their data.
    ASSERT_TRUE(PickData(slotCombo, kLastSlot));
    EXPECT_EQ(TagNames(dialog.GetShownTags()), QStringList{"T1"});
    EXPECT_EQ(ComboTexts(dialog.item<QComboBox>(kComboTagThirdLevel)),
              (QStringList{LoadLangString(kStringFilterAll), "Digital Input", "DO"}))
        << "a resource type by its name, by its short form only without one";
}

TEST_F(KitChooserTest, RowsPickedWithTheMouseGoOutInListOrder)
{
    for (int code : {1, 4, 8, 9})
        model.AppendTag(typedTag(code, kLastSlot));
    CTagSelectDlg dialog(model, &log, true, kFormId);
    QList<QStringList> sent;
    // Connected before Create, so each OK press appends exactly one list of names to sent.
    QObject::connect(&dialog, &CTagChooserDlg::TagsSelected,
                     [&sent](const std::vector<TagRecord>& tags) { sent.append(TagNames(tags)); });
    ASSERT_TRUE(dialog.Create());
    // The dialog must be shown so that the rectangles clickRow reads, and the clicks it sends,
    // have real geometry.
    dialog.show();
    CListCtrlEx& rows = *list(dialog);
    // A plain click on row 3 followed by a Ctrl-click on row 1 selects both. They are reported in
    // ascending order, and at OK they go out in list order (T4 before T9), not in the order they
    // were clicked.
    clickRow(rows, 3, Qt::NoModifier);
    clickRow(rows, 1, Qt::ControlModifier);
    EXPECT_EQ(rows.GetSelectedRows(), (QList<int>{1, 3}));
    Click(dialog.control(IDOK));
    EXPECT_EQ(sent, QList<QStringList>{(QStringList{"T4", "T9"})});

    // A plain click replaces the earlier selection, and the Shift-click then extends it over rows
    // 0 to 2.
    clickRow(rows, 0, Qt::NoModifier);
    clickRow(rows, 2, Qt::ShiftModifier);
    Click(dialog.control(IDOK));
    // The second OK appends a second entry, so only the last one is checked.
    EXPECT_EQ(sent.last(), (QStringList{"T1", "T4", "T8"}));
}

} // namespace
