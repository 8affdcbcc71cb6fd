// The create-tag dialog refusing what the user chose or typed: once the box is answered the keys
// are in the drop-down or field the box speaks of, not on OK.
#include "CCreateTagDlg.h"
#include "CCreateTagDlgIds.h"
#include "KeyboardPress.h"
#include "ListDialogLeaving.h"
#include "PageDriving.h"
#include "TagDialogTestFixture.h"
#include "TypeIds.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

// The one resource type the registers project offers. The same number names the slot's channel
// group, its resource name and the existing tag "Holder", so all three agree.
constexpr int kWritableUShortRegister = 1512;

// Each case expects exactly one box, whose text must equal one of these strings word for word. A
// change in the dialog's wording has to be repeated here.
const QString kChoiceMissing =
    QStringLiteral("Please fill in the tag name and choose the slot, resource type, channel and resource item.");
const QString kNameCharacters = QStringLiteral("A tag name may hold only letters, digits and \"_\".");
const QString kNameTaken = QStringLiteral("This tag name is already used by another tag.");
const QString kAddressTaken = QStringLiteral("A tag of this resource already exists.");
const QString kNoItemOffered = QStringLiteral("This resource offers no item for a new tag.");

// Slot 0 of the project offers writable unsigned-short registers, or the system variables
// (written: the watchdog; read: none left).
enum class Offer { Registers, SystemVariables };

// What the user does in the dialog, by keys: each drop-down one down from no choice, the name typed.
using Step = std::function<void(CCreateTagDlg&)>;

// Focus is given first, with a tab reason, so the key press lands in the drop-down as if the user
// had tabbed to it. Key_Down then moves it one down from having no choice.
void oneDown(CCreateTagDlg& dialog, int combo)
{
    dialog.control(combo)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.control(combo), Qt::Key_Down);
}

// The ids are captured by value, so the step outlives the list it was built from. They are pressed
// in the order given, which the cases keep as slot, type, channel.
Step down(std::vector<int> combos)
{
    return [combos](CCreateTagDlg& dialog) {
        for (int combo : combos)
            oneDown(dialog, combo);
    };
}

// Only string literals are passed, so the captured pointer stays valid for as long as the step
// lives. The click puts the keys in the name field before the text is typed.
Step typed(const char* name)
{
    return [name](CCreateTagDlg& dialog) {
        QTest::mouseClick(dialog.control(kEditCreateTagName), Qt::LeftButton);
        TypeText(*dialog.control(kEditCreateTagName), QString::fromUtf8(name));
    };
}

// The readable direction chosen by keys: one up from writable.
void readable(CCreateTagDlg& dialog)
{
    // Key_Up from the writable direction selects the readable one, the single change the
    // NoItemOffered case makes before choosing.
    dialog.control(kComboCreateTagDirection)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.control(kComboCreateTagDirection), Qt::Key_Up);
}

// Step chains that choose progressively more drop-downs. None of them touches the item drop-down,
// which the cases leave to the dialog.
const Step kSlot = down({kComboCreateTagSlot});
const Step kSlotType = down({kComboCreateTagSlot, kComboCreateTagType});
const Step kAllThree = down({kComboCreateTagSlot, kComboCreateTagType, kComboCreateTagChannel});

struct CreateTagRefusal {
    const char* name;
    Offer offer;
    std::vector<Step> steps;
    // Only NoItemOffered sets this to false: the box comes from the choices alone, without OK.
    bool pressOk; // false: the box comes with a choice
    QString box;
    // A control id, compared with QApplication::focusWidget() once the box has been answered.
    int focus; // the control the keys are in afterwards
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const CreateTagRefusal& c, std::ostream* out)
{
    *out << c.name;
}

class CreateTagRefusalFocusTest : public TagDialogTest, public testing::WithParamInterface<CreateTagRefusal> {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        MakeProject(model, false, 3);
        // The registers project makes two refusals possible. "Pump" makes "PUMP" a taken name,
        // since names are compared ignoring case. "Holder" already holds the resource the three
        // choices make, so "Fresh" draws kAddressTaken.
        if (GetParam().offer == Offer::Registers) {
            model.AppendSlotChannelGroup(0, QStringLiteral("IR"), kWritableUShortRegister);
            model.AddResourceName(kWritableUShortRegister, QStringLiteral("Internal UShort (write)"));
            model.AppendTag(MakeTag("Pump", ChannelType::DigitalInput, "1.0.1", 1));
            // The first channel's writable register, as the choice makes it.
            model.AppendTag(MakeTag("Holder", kWritableUShortRegister, "0.0.2.1.2", 12));
            // The return keeps the registers project free of system variables.
            return;
        }
        // Watchdog is the only system variable defined, written direction. Choosing readable
        // therefore leaves no item to offer.
        TagDefinition watchdog;
        watchdog.Name = QStringLiteral("Watchdog");
        watchdog.ResourceText = QStringLiteral("0.65535.7");
        watchdog.ResType = 7;
        watchdog.TagType = 6;
        model.SetSystemVariables(QStringLiteral("System"), 1, 0, {watchdog}, 0);
        model.AppendSlotChannelGroup(0, QStringLiteral("SYS"), ChannelType::SystemVariables);
    }

    CCreateTagDlg::Selectors selectors() const
    {
        return GetParam().offer == Offer::Registers ? CCreateTagDlg::Selectors{{12}, {}, false}
                                                    : CCreateTagDlg::Selectors{{6}, {}, false};
    }
};

TEST_P(CreateTagRefusalFocusTest, OneBoxThenTheKeysAreWhereItPoints)
{
    const CreateTagRefusal& c = GetParam();
    CCreateTagDlg dialog(selectors(), model);
    // The lambda runs while the dialog is modal: the steps first, then OK pressed by keys when the
    // case asks for it.
    RunModal(dialog, [&] {
        for (const Step& step : c.steps)
            step(dialog);
        if (c.pressOk)
            PressByKeys(*dialog.control(IDOK));
        // The texts are compared as a whole list, so a second box after the first fails the case.
        EXPECT_EQ(boxes.texts(), QStringList{c.box});
        EXPECT_EQ(QApplication::focusWidget(), dialog.control(c.focus)) << "the keys are in a " << FocusedControlText();
        // A refusal must keep the dialog open for the user to correct the choice.
        EXPECT_TRUE(dialog.isVisible());
        // Leaving through Cancel ends the modal loop, so RunModal returns.
        LeaveDialog(dialog, DialogLeave::Button, dialog.control(IDCANCEL));
    });
    // After Cancel no tag name may have been created, even when every choice was made.
    EXPECT_TRUE(dialog.GetCreatedTagName().isEmpty());
}

// Missing choices are reported at the first empty control, in the order slot, type, channel, item,
// then name. Name checks come before the resource check. For example, "Fresh" with all three
// drop-downs chosen passes the name rules and is refused only because Holder already holds its
// resource.
const CreateTagRefusal kCreateTagRefusals[] = {
    {"NothingChosen", Offer::Registers, {typed("Level")}, true, kChoiceMissing, kComboCreateTagSlot},
    {"NoResourceType", Offer::Registers, {kSlot, typed("Level")}, true, kChoiceMissing, kComboCreateTagType},
    {"NoChannel", Offer::Registers, {kSlotType, typed("Level")}, true, kChoiceMissing, kComboCreateTagChannel},
    {"NoResourceItem", Offer::SystemVariables, {kSlotType, typed("Dog")}, true, kChoiceMissing, kComboCreateTagItem},
    {"NoName", Offer::Registers, {kAllThree}, true, kChoiceMissing, kEditCreateTagName},
    {"BlankInTheName", Offer::Registers, {kAllThree, typed("Pump 1")}, true, kNameCharacters, kEditCreateTagName},
    {"NameTaken", Offer::Registers, {kAllThree, typed("PUMP")}, true, kNameTaken, kEditCreateTagName},
    {"ResourceTaken", Offer::Registers, {kAllThree, typed("Fresh")}, true, kAddressTaken, kComboCreateTagItem},
    {"NoItemOffered", Offer::SystemVariables, {readable, kSlotType}, false, kNoItemOffered, kComboCreateTagItem},
};

INSTANTIATE_TEST_SUITE_P(Choices, CreateTagRefusalFocusTest, testing::ValuesIn(kCreateTagRefusals),
                         [](const testing::TestParamInfo<CreateTagRefusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
