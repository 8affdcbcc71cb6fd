// The create-tag dialog: a tag from a definition, and the modal choice of a resource for a
// profile, which a choice or name left at Escape or the window's close is asked about.
#include "CCreateTagDlg.h"
#include "CCreateTagDlgIds.h"
#include "LanguagePack.h"
#include "ListDialogLeaving.h"
#include "PageDriving.h"
#include "TagDialogStrings.h"
#include "TagDialogTestFixture.h"
#include "TypeIds.h"
#include "Validation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Register group id placed in slot 0. A read choice of it creates a tag of kReadableFloatRegister
// instead (see the first profile test), and a write choice gives the address "0.0.2.1.2".
constexpr int kWritableUShortRegister = 1512;
// Twin of the type above. A tag created with it has this channel type id, and its data-type code
// is this id minus RegisterType::Base.
constexpr int kReadableFloatRegister = 1503;
// Index 0 of the direction combo is the read item; in C mode the combo opens on index 1.
constexpr int kReadDirectionItem = 0;

TEST(CreateTagDlgTemplateTest, EveryControlIdIsInTheTemplateWithItsType)
{
    // Each control id in kCreateTagControls must exist in the template with the type listed for
    // it.
    ExpectControlsInTemplate(kTemplateCreateTag, kCreateTagControls);
}

TEST_F(TagDialogTest, ADefinitionBecomesOneTagWithItsNumbersAndOnlyOnce)
{
    TagDefinition definition;
    definition.Name = QStringLiteral("Log_0_Trigger");
    definition.ResourceText = QStringLiteral("0.0.114");
    definition.TagType = 4;
    definition.DNP3TagType = 2;
    definition.IsInput = 1;
    CCreateTagDlg dialog(0, QStringLiteral("Data Logging"), ServiceId::DataLogging, 0, definition,
                         QStringLiteral("0.114"), model);

    // The first call adds the tag and returns 1. The second, with the same definition, returns 0
    // and adds nothing, which the single-tag check below confirms.
    EXPECT_EQ(dialog.AddTagToProject(), 1);
    EXPECT_EQ(dialog.AddTagToProject(), 0);

    std::vector<TagRecord> tags;
    model.GetTagList(tags, 1, 0);
    ASSERT_EQ(tags.size(), 1u);
    const TagRecord& tag = tags.front();
    EXPECT_EQ(tag.TagName, definition.Name);
    // The definition has no alias of its own, so the tag's second text repeats its name.
    EXPECT_EQ(tag.SecondText, definition.Name);
    // Alias and id come from the constructor arguments, not from the definition.
    EXPECT_EQ(tag.ChannelTypeAlias, QStringLiteral("Data Logging"));
    EXPECT_EQ(tag.ChannelTypeId, ServiceId::DataLogging);
    EXPECT_EQ(tag.ResID, definition.ResourceText);
    EXPECT_EQ(tag.DataTypeCode, 4);
    EXPECT_EQ(tag.Dnp3PointType, 2);
    // Direction is taken from the definition's IsInput.
    EXPECT_EQ(tag.Direction, 1);
}

// A project whose slot 0 offers the writable unsigned-short registers (data-type code 12).
class CreateTagProfileTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        // Kept apart from SetUp so that a test can rebuild the project for each row, as the leave
        // test does.
        makeProject();
    }

    void makeProject()
    {
        MakeProject(model, false, 3);
        model.AppendSlotChannelGroup(0, QStringLiteral("IR"), kWritableUShortRegister);
        model.AddResourceName(kWritableUShortRegister, QStringLiteral("Internal UShort (write)"));
    }

    // Slot 0, the register type, the direction item, the first channel and item, then the name.
    void choose(CCreateTagDlg& dialog, int directionItem, const char* name)
    {
        // The steps go in this order: the channel list needs the slot and type, and picking the
        // channel also brings its first item, so the item combo is never set here.
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(PickData(dialog.item<QComboBox>(kComboCreateTagSlot), 0));
        ASSERT_TRUE(PickData(dialog.item<QComboBox>(kComboCreateTagType), kWritableUShortRegister));
        dialog.item<QComboBox>(kComboCreateTagDirection)->setCurrentIndex(directionItem);
        dialog.item<QComboBox>(kComboCreateTagChannel)->setCurrentIndex(0);
        dialog.item<QLineEdit>(kEditCreateTagName)->setText(QString::fromUtf8(name));
    }

    // As a user does in the shown dialog: slot, resource type and channel each one down from no
    // choice (the first item comes with the channel), then the name typed.
    static void chooseByKeys(CCreateTagDlg& dialog, const QString& name)
    {
        // Each combo starts with no current item, so one Down key selects its first entry, as a
        // user would.
        for (int combo : {kComboCreateTagSlot, kComboCreateTagType, kComboCreateTagChannel}) {
            dialog.control(combo)->setFocus();
            QTest::keyClick(dialog.control(combo), Qt::Key_Down);
        }
        typeName(dialog, name);
    }

    static void typeName(CCreateTagDlg& dialog, const QString& name)
    {
        // The click puts the caret in the field before the keys are typed.
        QTest::mouseClick(dialog.control(kEditCreateTagName), Qt::LeftButton);
        TypeText(*dialog.control(kEditCreateTagName), name);
    }

    QStringList tagNames()
    {
        std::vector<TagRecord> tags;
        model.GetTagList(tags, 1, 0);
        return TagNames(tags);
    }

    // The first list holds the data-type codes offered, here 12 only. Other tests fill the second
    // list instead, and there a true flag locks the direction combo.
    CCreateTagDlg::Selectors selectors{{12}, {}, false};
};

// Compared as a whole, so any change to the dialog's wording breaks the leave tests.
const QString kUntakenQuestion = QStringLiteral(
    "The dialog \"Create Tag\" holds values put into its fields that are not taken yet. Take them?\nYes takes "
    "them as its OK button does and closes the dialog; No discards them and closes the dialog, as its Cancel button "
    "does; Cancel stays in the dialog.");
const QString kChoiceMissing =
    QStringLiteral("Please fill in the tag name and choose the slot, resource type, channel and resource item.");

TEST_F(CreateTagProfileTest, AReadableChoiceOfAWritableRegisterTypeCreatesItsReadableTwin)
{
    CCreateTagDlg dialog(selectors, model);
    // Read direction on the writable type: the item list offers IR_FLOAT, and OK creates a tag of
    // the readable type.
    choose(dialog, kReadDirectionItem, "Level");
    dialog.show();
    EXPECT_EQ(ComboTexts(dialog.item<QComboBox>(kComboCreateTagItem)), QStringList{QStringLiteral("IR_FLOAT")});
    dialog.item<QLineEdit>(kEditCreateTagAlias)->setText(QStringLiteral("Tank level"));
    // Taken after show, so the picture holds the laid-out dialog.
    SaveScreenshot(dialog, "CreateTagDlg");
    Click(dialog.control(IDOK));

    EXPECT_EQ(dialog.result(), IDOK);
    // No message box means OK passed every check; any box text is printed if one appears.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(dialog.GetCreatedTagName(), QStringLiteral("Level"));
    TagRecord tag;
    ASSERT_EQ(model.LookupTagByName(QStringLiteral("Level"), tag), 1);
    EXPECT_EQ(tag.ChannelTypeId, kReadableFloatRegister);
    // The fourth field is 0 here for a read tag, where the write choice gives 1 (see "0.0.2.1.2"
    // in the leave test).
    EXPECT_EQ(tag.ResID, QStringLiteral("0.0.2.0.2"));
    EXPECT_EQ(tag.SecondText, QStringLiteral("Tank level"));
    EXPECT_EQ(tag.DataTypeCode, kReadableFloatRegister - RegisterType::Base);
    std::vector<InternalVariableRecord> registers;
    // Creating the tag also adds one register record under the twin's type code, carrying the
    // tag's address.
    model.GetResourceTypeList(kReadableFloatRegister - RegisterType::Base, registers);
    ASSERT_EQ(registers.size(), 1u);
    EXPECT_EQ(registers.front().Definition.ResourceText, tag.ResID);
}

TEST_F(CreateTagProfileTest, OnlyWritableRegisterTypesTurnIntoTheirReadableTwins)
{
    model.AppendSlotChannelGroup(0, QStringLiteral("IR"), kReadableFloatRegister);
    UseDefaultSettings("[TagIOType]\nCONTENT_C=Read,Write\n");             // no [IR] list: the new register has no name
    CCreateTagDlg dialog(CCreateTagDlg::Selectors{{}, {2}, false}, model); // analog inputs
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(PickData(dialog.item<QComboBox>(kComboCreateTagSlot), 0));
    ASSERT_TRUE(PickData(dialog.item<QComboBox>(kComboCreateTagType), kReadableFloatRegister));
    dialog.item<QComboBox>(kComboCreateTagDirection)->setCurrentIndex(kReadDirectionItem);
    dialog.item<QComboBox>(kComboCreateTagChannel)->setCurrentIndex(0);
    // A single item is offered, and its text is empty because the settings give the register no
    // name.
    EXPECT_EQ(ComboTexts(dialog.item<QComboBox>(kComboCreateTagItem)), QStringList{QString()});
    dialog.item<QLineEdit>(kEditCreateTagName)->setText(QStringLiteral("Level"));
    Click(dialog.control(IDOK));
    TagRecord tag;
    ASSERT_EQ(model.LookupTagByName(QStringLiteral("Level"), tag), 1);
    EXPECT_EQ(tag.ChannelTypeId, kReadableFloatRegister);
    // A type that is already readable is kept as it is and not turned into another type.
    EXPECT_EQ(tag.ResID, QStringLiteral("0.0.2.0.0"));
}

TEST_F(CreateTagProfileTest, RefusedNamesAndTakenAddressesKeepTheDialogOpen)
{
    model.AppendTag(MakeTag("Pump", ChannelType::DigitalInput, "1.0.1", 1));
    const struct {
        const char* label;
        const char* name;
        const char* takenAddress;
        unsigned stringId;
    } cases[] = {
        {"a blank", "Pump 1", nullptr, kStringTagNameCharacters},
        {"a hyphen", "Pump-1", nullptr, kStringTagNameCharacters},
        {"no name", "", nullptr, kStringTagChoiceMissing},
        {"the name in other case", "PUMP", nullptr, kStringTagNameTaken},
        {"the address in use", "Fresh", "0.0.2.1.2", kStringTagAddressTaken},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        // Only the last case adds Holder. Its address is the one that choose with the write item
        // would give, so the address is already taken.
        if (c.takenAddress)
            model.AppendTag(MakeTag("Holder", kWritableUShortRegister, c.takenAddress, 12));
        CCreateTagDlg dialog(selectors, model);
        // Item 1 is the write direction.
        choose(dialog, 1, c.name);
        dialog.show();
        Click(dialog.control(IDOK));
        // Each refusal shows exactly one box, with the matching language string.
        EXPECT_EQ(boxes.texts(), QStringList{LoadLangString(c.stringId)}) << c.label;
        EXPECT_TRUE(dialog.isVisible()) << c.label;
        EXPECT_TRUE(dialog.GetCreatedTagName().isEmpty()) << c.label;
    }
    EXPECT_EQ(boxes.boxes().size(), 1);
    std::vector<TagRecord> tags;
    model.GetTagList(tags, 1, 0);
    // Only Pump and the test's own Holder exist; none of the refused attempts added a tag.
    EXPECT_EQ(TagNames(tags), (QStringList{QStringLiteral("Pump"), QStringLiteral("Holder")}));
}

TEST_F(CreateTagProfileTest, AMissingChoiceIsNamedWithTheDialogsCaption)
{
    CCreateTagDlg dialog(selectors, model);
    ASSERT_TRUE(dialog.Create());
    // Only the name is filled in, so slot, type, channel and item are all missing.
    dialog.item<QLineEdit>(kEditCreateTagName)->setText(QStringLiteral("Level"));
    Click(dialog.control(IDOK));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().front().text, LoadLangString(kStringTagChoiceMissing));
    EXPECT_EQ(boxes.boxes().front().caption, LoadLangString(kStringCreateTagCaption));
}

TEST_F(CreateTagProfileTest, TheDirectionListFollowsTheProjectModeAndTheRestriction)
{
    {
        CCreateTagDlg dialog(selectors, model);
        ASSERT_TRUE(dialog.Create());
        // In C mode the combo opens on item 1 and stays editable. The slot list holds only slot 0,
        // the only slot with a matching group.
        EXPECT_EQ(dialog.itemText(kLabelCreateTagDirection), QStringLiteral("Direction (C):"));
        EXPECT_EQ(dialog.item<QComboBox>(kComboCreateTagDirection)->currentIndex(), 1);
        EXPECT_TRUE(dialog.item<QComboBox>(kComboCreateTagDirection)->isEnabled());
        EXPECT_EQ(ComboData(dialog.item<QComboBox>(kComboCreateTagSlot)), QList<int>{0});
    }
    // In IEC mode, with the flag set, the direction follows the first type and is locked: type 1
    // gives item 0 and type 3 gives item 1.
    model.SetIECMode(1);
    for (int firstType : {1, 3}) {
        CCreateTagDlg dialog(CCreateTagDlg::Selectors{{}, {firstType}, true}, model);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.itemText(kLabelCreateTagDirection), QStringLiteral("Direction (IEC):"));
        EXPECT_EQ(dialog.item<QComboBox>(kComboCreateTagDirection)->currentIndex(), firstType == 1 ? 0 : 1);
        EXPECT_FALSE(dialog.item<QComboBox>(kComboCreateTagDirection)->isEnabled());
    }
}

TEST_F(CreateTagProfileTest, AResourceWithoutChannelsNeedsNoChannelChoiceAndReportsAnEmptyItemList)
{
    TagDefinition written;
    written.Name = QStringLiteral("Watchdog");
    written.ResourceText = QStringLiteral("0.65535.7");
    written.ResType = 7;
    written.TagType = 6;
    // The copy differs only in name and TagUseFlag, so the item list offers Watchdog and leaves
    // out Clock.
    TagDefinition taken = written;
    taken.Name = QStringLiteral("Clock");
    taken.TagUseFlag = 1;
    model.SetSystemVariables(QStringLiteral("System"), 2, 0, {taken, written}, 0);
    model.AppendSlotChannelGroup(0, QStringLiteral("SYS"), ChannelType::SystemVariables);
    const CCreateTagDlg::Selectors systemCodes{{6}, {}, false};

    CCreateTagDlg dialog(systemCodes, model);
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(PickData(dialog.item<QComboBox>(kComboCreateTagSlot), 0));
    ASSERT_TRUE(PickData(dialog.item<QComboBox>(kComboCreateTagType), ChannelType::SystemVariables));
    // The SYS group has no channels, so the channel combo stays disabled and OK accepts the choice
    // without one; the tag then stores kNoChannelIndex.
    EXPECT_FALSE(dialog.item<QComboBox>(kComboCreateTagChannel)->isEnabled());
    EXPECT_EQ(ComboTexts(dialog.item<QComboBox>(kComboCreateTagItem)), QStringList{QStringLiteral("Watchdog")});
    dialog.item<QComboBox>(kComboCreateTagItem)->setCurrentIndex(0);
    dialog.item<QLineEdit>(kEditCreateTagName)->setText(QStringLiteral("Dog"));
    Click(dialog.control(IDOK));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    TagRecord tag;
    ASSERT_EQ(model.LookupTagByName(QStringLiteral("Dog"), tag), 1);
    EXPECT_EQ(tag.ResID, written.ResourceText);
    EXPECT_EQ(tag.ChannelIndex, kNoChannelIndex);

    // Readable: nothing to offer, which the dialog says at once.
    CCreateTagDlg readable(systemCodes, model);
    ASSERT_TRUE(readable.Create());
    // The read item is set before the type, so the box appears the moment the type is picked, with
    // no OK press.
    readable.item<QComboBox>(kComboCreateTagDirection)->setCurrentIndex(kReadDirectionItem);
    ASSERT_TRUE(PickData(readable.item<QComboBox>(kComboCreateTagSlot), 0));
    ASSERT_TRUE(PickData(readable.item<QComboBox>(kComboCreateTagType), ChannelType::SystemVariables));
    EXPECT_EQ(boxes.texts(), QStringList{LoadLangString(kStringNoResourceItem)});
}

TEST_F(CreateTagProfileTest, AChoiceLeftAtEscapeOrTheWindowsCloseIsAskedAboutAndEachAnswerDoesItsPart)
{
    const struct {
        DialogLeave how;
        int answer;
        const char* name;
        int result;
        QStringList created;
    } rows[] = {
        {DialogLeave::Escape, IDYES, "Level", IDOK, {"Level"}},
        {DialogLeave::Escape, IDNO, "Flow", IDCANCEL, {}},
        {DialogLeave::Escape, IDCANCEL, "Speed", IDCANCEL, {}},
        {DialogLeave::WindowClose, IDYES, "Pressure", IDOK, {"Pressure"}},
        {DialogLeave::WindowClose, IDNO, "Heat", IDCANCEL, {}},
        {DialogLeave::WindowClose, IDCANCEL, "Depth", IDCANCEL, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << DialogLeaveName(row.how) << ", " << DialogAnswerName(row.answer));
        // Rebuilt for each row, so that tagNames holds only the tag this row may have created.
        makeProject();
        boxes.Clear();
        CCreateTagDlg dialog(selectors, model);
        const int result = RunModal(dialog, [&] {
            chooseByKeys(dialog, QString::fromUtf8(row.name));
            // Queued before leaving, because the question box is answered from the queue the
            // moment it comes up.
            boxes.QueueAnswer(row.answer);
            LeaveDialog(dialog, row.how, nullptr);
            EXPECT_EQ(boxes.texts(), QStringList{kUntakenQuestion});
            // The dialog stays open only after a Cancel answer; in that branch it is then closed
            // with its Cancel button, which asks nothing.
            EXPECT_EQ(dialog.isVisible(), row.answer == IDCANCEL);
            if (dialog.isVisible()) {
                EXPECT_EQ(dialog.itemText(kEditCreateTagName), QString::fromUtf8(row.name)) << "what was typed stays";
                boxes.Clear();
                QTest::mouseClick(dialog.control(IDCANCEL), Qt::LeftButton);
                EXPECT_EQ(boxes.texts(), QStringList{}) << "the Cancel button drops it unasked";
            }
        });
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(tagNames(), row.created);
        // value(0) gives an empty string when nothing was created, matching a dialog that created
        // no tag.
        EXPECT_EQ(dialog.GetCreatedTagName(), row.created.value(0));
        TagRecord tag;
        if (model.LookupTagByName(QString::fromUtf8(row.name), tag)) {
            // chooseByKeys keeps the default write item, so any tag it creates gets the write
            // address.
            EXPECT_EQ(tag.ResID, QStringLiteral("0.0.2.1.2"));
        }
    }
}

TEST_F(CreateTagProfileTest, NothingChosenOrANameTypedBackLeavesUnaskedAndTheCancelButtonDropsAChoice)
{
    const struct {
        const char* label;
        std::function<void(CCreateTagDlg&)> steps;
    } touches[] = {
        {"untouched", [](CCreateTagDlg&) {}},
        {"a name typed and erased",
         [](CCreateTagDlg& dialog) {
             typeName(dialog, QStringLiteral("L"));
             QTest::keyClick(dialog.control(kEditCreateTagName), Qt::Key_Backspace);
         }},
    };
    for (const auto& touch : touches) {
        for (const DialogLeave how : kDialogLeaves) {
            SCOPED_TRACE(testing::Message() << touch.label << ", " << DialogLeaveName(how));
            CCreateTagDlg dialog(selectors, model);
            EXPECT_EQ(RunModal(dialog,
                               [&] {
                                   touch.steps(dialog);
                                   // Here LeaveDialog gets the Cancel button, where the tests
                                   // above passed nullptr.
                                   LeaveDialog(dialog, how, dialog.control(IDCANCEL));
                               }),
                      IDCANCEL);
        }
    }
    CCreateTagDlg dialog(selectors, model);
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           chooseByKeys(dialog, QStringLiteral("Level"));
                           QTest::mouseClick(dialog.control(IDCANCEL), Qt::LeftButton);
                       }),
              IDCANCEL);
    // Nothing in this test clears boxes, so this checks that none of the leaves above asked
    // anything.
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(tagNames(), QStringList{});
}

// Yes with a name and no choice: OK's own box, the dialog stays; chosen, Yes creates the tag.
TEST_F(CreateTagProfileTest, AYesThatOKRefusesKeepsTheDialogOpenWithOKsOwnBox)
{
    CCreateTagDlg dialog(selectors, model);
    const int result = RunModal(dialog, [&] {
        // Only a name is typed: Yes then runs OK's own checks, which refuse and show the
        // missing-choice box after the question.
        typeName(dialog, QStringLiteral("Level"));
        boxes.QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Escape, nullptr);
        EXPECT_EQ(boxes.texts(), (QStringList{kUntakenQuestion, kChoiceMissing}));
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.itemText(kEditCreateTagName), QStringLiteral("Level"));
        boxes.Clear();
        // An empty name adds no text, so "Level" stays and the second Yes can create the tag.
        chooseByKeys(dialog, QString());
        boxes.QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::WindowClose, nullptr);
        EXPECT_EQ(boxes.texts(), QStringList{kUntakenQuestion});
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(tagNames(), QStringList{QStringLiteral("Level")});
}

} // namespace
