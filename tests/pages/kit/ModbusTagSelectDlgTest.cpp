// The Modbus master's tag chooser: the coil or register data types of its object kind, the tags
// of the allowed resource types by the chosen type, and what an empty list says.
#include "CListCtrlEx.h"
#include "CModbusTagSelectDlg.h"
#include "CTagSelectDlgIds.h"
#include "LanguagePack.h"
#include "TagDialogTestFixture.h"
#include "TypeIds.h"

#include <QComboBox>
#include <QImage>

namespace {

// Object kind for a coil table. In the cases below, kinds 0, 1 and 2 get the two BOOL entries, and
// kinds 3 and 7 get the five register entries.
constexpr int kCoils = 1;
constexpr int kRegisters = 3;
// Only these two resource types are offered to the dialog, so Relay, a DigitalOutput tag, is
// missing from every expected tag list.
const std::vector<int> kAllowed = {ChannelType::DigitalInput, ChannelType::AnalogInput};

class ModbusTagSelectDlgTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        MakeProject(model, false, 3);
        // Count is appended after Relay but shares type index 3 with Level, so choosing LONG lists
        // Level and then Count, in append order.
        model.AppendTag(MakeTag("Switch", ChannelType::DigitalInput, "1.0.1", 1));  // BOOL: 0
        model.AppendTag(MakeTag("Level", ChannelType::AnalogInput, "2.0.2", 4));    // LONG: 3
        model.AppendTag(MakeTag("Relay", ChannelType::DigitalOutput, "1.1.3", 10)); // not allowed
        model.AppendTag(MakeTag("Count", ChannelType::DigitalInput, "1.2.1", 13));  // LONG: 3
        model.AppendTag(MakeTag("Flow", ChannelType::AnalogInput, "2.1.2", 3));     // FLOAT: 7
    }

    // What the dialog shows right after Create: the texts of the type combo, the combo's current
    // index, and the names of the listed tags.
    struct Shown {
        QStringList types;
        int current;
        QStringList tags;
    };

    // Builds a new dialog on each call, so no case inherits combo state from another. typeIndex is
    // the preselected type index, and the combo picks its entry from it.
    Shown open(int objectKind, int typeIndex)
    {
        CModbusTagSelectDlg dialog(model, &log, true, kAllowed, ServiceId::ModbusMaster, objectKind, typeIndex);
        EXPECT_TRUE(dialog.Create());
        auto* combo = dialog.item<QComboBox>(kComboTagFilterKind);
        return {ComboTexts(combo), combo->currentIndex(), TagNames(dialog.GetShownTags())};
    }
};

TEST_F(ModbusTagSelectDlgTest, CoilKindsTakeTheCoilTypesAndHigherKindsTheRegisterTypes)
{
    // With two entries of the same type, the later one becomes current: BOOL at 0 and 1 gives
    // current 1, and LONG at 1 and 3 gives current 3. Type index 5 matches no entry, so the combo
    // stays at 0 and no tag is listed.
    const struct {
        const char* label;
        int kind;
        int typeIndex;
        QStringList types;
        int current;
        QStringList tags;
    } cases[] = {
        {"coil, last BOOL entry wins", 2, 0, {"BOOL", "BOOL"}, 1, {"Switch"}},
        {"coil kind 0", 0, 0, {"BOOL", "BOOL"}, 1, {"Switch"}},
        {"registers, last LONG entry wins",
         kRegisters,
         3,
         {"SHORT", "LONG", "FLOAT", "LONG", "EXTRA"},
         3,
         {"Level", "Count"}},
        {"registers, no entry of the type", kRegisters, 5, {"SHORT", "LONG", "FLOAT", "LONG", "EXTRA"}, 0, {}},
        {"registers, float", 7, 7, {"SHORT", "LONG", "FLOAT", "LONG", "EXTRA"}, 2, {"Flow"}},
    };
    // Each failure carries the case label, so the rows of the table can be told apart in the
    // output.
    for (const auto& c : cases) {
        const Shown shown = open(c.kind, c.typeIndex);
        EXPECT_EQ(shown.types, c.types) << c.label;
        EXPECT_EQ(shown.current, c.current) << c.label;
        EXPECT_EQ(shown.tags, c.tags) << c.label;
    }
}

TEST_F(ModbusTagSelectDlgTest, ANameBeyondTheIndexListListsNoTags)
{
    CModbusTagSelectDlg dialog(model, &log, true, kAllowed, ServiceId::ModbusMaster, kRegisters, 3);
    ASSERT_TRUE(dialog.Create());
    auto* combo = dialog.item<QComboBox>(kComboTagFilterKind);
    ASSERT_EQ(combo->count(), 5);
    // The fifth name, EXTRA, has no type index behind it, so its item data is kNoTypeIndex.
    EXPECT_EQ(combo->itemData(4).toInt(), CModbusTagSelectDlg::kNoTypeIndex);
    combo->setCurrentIndex(4);
    EXPECT_TRUE(dialog.GetShownTags().empty());
    // With nothing listed there is nothing to choose, so OK is disabled.
    EXPECT_FALSE(dialog.control(IDOK)->isEnabled());
}

TEST_F(ModbusTagSelectDlgTest, IecModeNamesTheTypesInIecForm)
{
    model.SetIECMode(1);
    const Shown shown = open(kRegisters, 3);
    // In IEC mode the register list holds only three names, and LONG is shown as DINT. So type
    // index 3 makes entry 1 current, not entry 3 as in the default form.
    EXPECT_EQ(shown.types, (QStringList{"INT", "DINT", "REAL"}));
    EXPECT_EQ(shown.current, 1);
    EXPECT_EQ(shown.tags, (QStringList{"Level", "Count"}));
}

TEST_F(ModbusTagSelectDlgTest, WithoutDefaultSettingsTheChooserOffersNothing)
{
    UseDefaultSettings(nullptr);
    const Shown shown = open(kRegisters, 3);
    EXPECT_TRUE(shown.types.isEmpty());
    // With no settings at all the combo is empty, and -1 is QComboBox's index for having no
    // current item.
    EXPECT_EQ(shown.current, -1);
    EXPECT_TRUE(shown.tags.isEmpty());
}

TEST_F(ModbusTagSelectDlgTest, AbsentKeysGiveOneEmptyNameOfTypeIndexZero)
{
    // The settings give a [Tag] section with only a DataType key. The combo then gets one empty
    // name with data 0, and the coil kind still lists Switch, the BOOL tag with type index 0.
    UseDefaultSettings("[Tag]\nDataType=BOOL\n");
    CModbusTagSelectDlg dialog(model, &log, true, kAllowed, ServiceId::ModbusMaster, kCoils, 0);
    ASSERT_TRUE(dialog.Create());
    auto* combo = dialog.item<QComboBox>(kComboTagFilterKind);
    EXPECT_EQ(ComboTexts(combo), QStringList{QString()});
    EXPECT_EQ(ComboData(combo), QList<int>{0});
    EXPECT_EQ(TagNames(dialog.GetShownTags()), QStringList{"Switch"});
}

// With no tag of the chosen type the list is not a blank riddle: it says which tags it offers.
TEST_F(ModbusTagSelectDlgTest, AnEmptyListSaysWhichTagsItOffers)
{
    CModbusTagSelectDlg dialog(model, &log, true, kAllowed, ServiceId::ModbusMaster, kRegisters, 5);
    ASSERT_TRUE(dialog.Create());
    // The dialog is sized and shown so that the viewport has an area to paint into before it is
    // grabbed.
    dialog.resize(480, 400);
    dialog.show();
    auto* list = dialog.item<CListCtrlEx>(kListTagSelect);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 0);
    const QString why = LoadLangString(CModbusTagSelectDlg::kStringOnlyInternalVariables);
    EXPECT_TRUE(why.contains(QStringLiteral("internal variables"))) << why.toStdString();
    EXPECT_EQ(list->EmptyListText(), why);
    // The text counts as drawn only if clearing it changes the grabbed pixels.
    const QImage withText = list->viewport()->grab().toImage();
    list->SetEmptyListText(QString());
    EXPECT_NE(list->viewport()->grab().toImage(), withText) << "the text is drawn in the empty list";
    list->SetEmptyListText(why);

    // A type with tags shows them, and no text over them.
    auto* combo = dialog.item<QComboBox>(kComboTagFilterKind);
    // Entry 1 is LONG in the default register list, so Level and Count fill the list.
    combo->setCurrentIndex(1);
    ASSERT_GT(list->GetItemCount(), 0);
    const QImage rows = list->viewport()->grab().toImage();
    list->SetEmptyListText(QString());
    // With rows present, clearing the empty-list text must leave the picture unchanged, which
    // shows the text is not painted over rows.
    EXPECT_EQ(list->viewport()->grab().toImage(), rows);
}

TEST_F(ModbusTagSelectDlgTest, AddAllSendsEveryRowAndEndsWithOK)
{
    CModbusTagSelectDlg dialog(model, &log, true, kAllowed, ServiceId::ModbusMaster, kRegisters, 3);
    QList<QStringList> batches;
    // Each emission is recorded as one list of names, so the check below asserts exactly one batch
    // that holds both LONG tags.
    QObject::connect(&dialog, &CTagChooserDlg::TagsSelected,
                     [&batches](const std::vector<TagRecord>& tags) { batches.append(TagNames(tags)); });
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    SaveScreenshot(dialog, "ModbusTagSelectDlg");
    Click(dialog.control(kButtonTagAddAll));
    EXPECT_EQ(batches, QList<QStringList>{(QStringList{"Level", "Count"})});
    EXPECT_EQ(dialog.result(), IDOK);
}

} // namespace
