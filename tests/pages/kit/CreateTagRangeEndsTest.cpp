// The create-tag dialog at the ends of its ranges: the next free register number, the first
// writable and the last readable register type, every DNP3 object type's direction, and the
// last channel of a module.
#include "CCreateTagDlg.h"
#include "CCreateTagDlgIds.h"
#include "CTemplatePlacer.h"
#include "TagDialogTestFixture.h"
#include "TypeIds.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Indices of the direction combo: 0 is read, 1 is write.
constexpr int kReadItem = 0;
constexpr int kWriteItem = 1;

QComboBox* combo(const CCreateTagDlg& dialog, int id)
{
    return dialog.item<QComboBox>(id);
}

// Only the channel number is set; these records stand for registers that already exist.
InternalVariableRecord registerAt(int channel)
{
    InternalVariableRecord variable;
    variable.ChannelIndex = channel;
    return variable;
}

class KitCreateTagTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        freshProject();
    }

    // Slot 0 offers three register types, and no register exists yet.
    void freshProject()
    {
        MakeProject(model, false, 3);
        // These ids go with the codes 9, 10 and 12 that registerCodes offers.
        for (int type : {1509, 1510, 1512})
            model.AppendSlotChannelGroup(0, QStringLiteral("IR"), type);
    }

    // Slot 0, the type and the direction; the channels it then offers.
    QStringList channelsOffered(CCreateTagDlg& dialog, int type, int directionItem)
    {
        // EXPECT rather than ASSERT, because googletest's ASSERT macros can be used only in
        // functions that return void.
        EXPECT_TRUE(dialog.Create());
        // The direction is set before the slot and type, so the channel list is built for that
        // direction.
        combo(dialog, kComboCreateTagDirection)->setCurrentIndex(directionItem);
        EXPECT_TRUE(PickData(combo(dialog, kComboCreateTagSlot), 0));
        EXPECT_TRUE(PickData(combo(dialog, kComboCreateTagType), type));
        return ComboTexts(combo(dialog, kComboCreateTagChannel));
    }

    CCreateTagDlg::Selectors registerCodes{{9, 10, 12}, {}, false};
};

TEST_F(KitCreateTagTest, TheNewRegisterNumberFollowsTheLastRegisterNotTheirCount)
{
    const struct {
        const char* label;
        std::vector<int> existing;
        QStringList offered;
    } cases[] = {
        {"none yet: 0", {}, {"0"}},
        {"after 0: 1", {0}, {"0", "1"}},
        {"a gap: after the last", {0, 5}, {"0", "5", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from no registers and adds its own under code 12. The list offers the
        // existing numbers plus one past the highest, so {0, 5} gives 0, 5 and 6.
        freshProject();
        for (int channel : c.existing)
            model.AddResourceTypeItem(12, registerAt(channel));
        CCreateTagDlg dialog(registerCodes, model);
        EXPECT_EQ(channelsOffered(dialog, 1512, kWriteItem), c.offered);
    }
}

TEST_F(KitCreateTagTest, ANewRegisterTakesTheAddressAndDirectionOfItsType)
{
    const struct {
        const char* label;
        int type;
        int directionItem;
        const char* item;
        const char* address;
        int storedDirection; // 1: read by the program
    } cases[] = {
        {"the last readable type", 1509, kReadItem, "IR_USHORT", "0.0.2.0.8", 1},
        {"the first writable type", 1510, kWriteItem, "IR_BOOL", "0.0.2.1.0", 0},
        {"a later writable type", 1512, kWriteItem, "IR_FLOAT", "0.0.2.1.2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        freshProject();
        boxes.Clear();
        CCreateTagDlg dialog(registerCodes, model);
        // With no register yet, the only channel offered is the new number 0.
        ASSERT_EQ(channelsOffered(dialog, c.type, c.directionItem), QStringList{QStringLiteral("0")});
        combo(dialog, kComboCreateTagChannel)->setCurrentIndex(0);
        EXPECT_EQ(ComboTexts(combo(dialog, kComboCreateTagItem)), QStringList{QString::fromUtf8(c.item)});
        const QString name = QStringLiteral("Reg%1").arg(c.type);
        dialog.item<QLineEdit>(kEditCreateTagName)->setText(name);
        dialog.show();
        Click(dialog.control(IDOK));
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();

        TagRecord tag;
        ASSERT_EQ(model.LookupTagByName(name, tag), 1);
        EXPECT_EQ(tag.ResID, QString::fromUtf8(c.address));
        EXPECT_EQ(tag.ChannelTypeId, c.type);
        std::vector<InternalVariableRecord> registers;
        model.GetResourceTypeList(c.type - RegisterType::Base, registers);
        ASSERT_EQ(registers.size(), 1u);
        EXPECT_EQ(registers.front().Direction, c.storedDirection);
        EXPECT_EQ(registers.front().Definition.ResourceText, QString::fromUtf8(c.address));
    }
}

TEST_F(KitCreateTagTest, EveryDnp3ObjectTypeProposesItsDirection)
{
    // Binary and analog inputs and counters are read by the program; outputs are written.
    const struct {
        int objectType;
        int directionItem;
    } cases[] = {{1, kReadItem}, {2, kReadItem}, {3, kWriteItem}, {4, kWriteItem}, {5, kReadItem}};
    for (const auto& c : cases) {
        CCreateTagDlg dialog(CCreateTagDlg::Selectors{{}, {c.objectType}, true}, model);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(combo(dialog, kComboCreateTagDirection)->currentIndex(), c.directionItem) << c.objectType;
    }
}

TEST_F(KitCreateTagTest, EveryChannelOfAModuleIsOfferedUpToTheLast)
{
    SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)); // the product templates
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Channels");
    choice.ModelName = QStringLiteral("ulTEK 4100-CPU35-C-T");
    // Twelve slots, so the module placed in slot 2 sits well inside the range.
    choice.SlotCount = 12;
    choice.PowerModule = QStringLiteral("ulTEK 4100-PK2-50W-T");
    CTemplatePlacer placer(model);
    ASSERT_TRUE(placer.BuildNewProject(choice));
    ASSERT_TRUE(placer.AddModuleFromTemplate(QStringLiteral("41M-2116-T"), 2)); // 16 digital inputs
    CCreateTagDlg dialog(CCreateTagDlg::Selectors{{1}, {}, false}, model);
    ASSERT_TRUE(dialog.Create());
    combo(dialog, kComboCreateTagDirection)->setCurrentIndex(kReadItem);
    ASSERT_TRUE(PickData(combo(dialog, kComboCreateTagSlot), 2));
    ASSERT_TRUE(PickData(combo(dialog, kComboCreateTagType), ChannelType::DigitalInput));
    const QStringList sixteen{"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                              "8", "9", "10", "11", "12", "13", "14", "15"};
    // All sixteen channels are listed, 0 to 15, in order.
    EXPECT_EQ(ComboTexts(combo(dialog, kComboCreateTagChannel)), sixteen);

    // Index 15 is the last channel, checked to have items and to become a tag.
    combo(dialog, kComboCreateTagChannel)->setCurrentIndex(15);
    ASSERT_GT(combo(dialog, kComboCreateTagItem)->count(), 0) << "the last channel has its items";
    combo(dialog, kComboCreateTagItem)->setCurrentIndex(0);
    dialog.item<QLineEdit>(kEditCreateTagName)->setText(QStringLiteral("Last"));
    dialog.show();
    Click(dialog.control(IDOK));
    TagRecord tag;
    ASSERT_EQ(model.LookupTagByName(QStringLiteral("Last"), tag), 1);
    // The tag keeps the slot and channel that were chosen.
    EXPECT_EQ(tag.SlotIndex, 2);
    EXPECT_EQ(tag.ChannelIndex, 15);
}

} // namespace
