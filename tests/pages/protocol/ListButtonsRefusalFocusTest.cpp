// A list's button pressed where the list cannot serve it (empty, no row selected, full), on the
// Modbus pages and the command editor: one box, and once it is answered the keys are in the list,
// where the user picks or makes room, not on the button.
#include "CExternalDeviceSettingDlg.h"
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "CModbusSlaveDlg.h"
#include "KeyboardPress.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ModbusPageSupport;

// Fails the current test unless the application's focus widget is the given list. On failure, the
// message names the control that holds the focus, using FocusedControlText.
void expectKeysIn(const QWidget* list)
{
    EXPECT_EQ(QApplication::focusWidget(), list) << "the keys are in a " << FocusedControlText();
}

// Activates the window and waits until Qt reports it active. It returns false if that does not
// happen within QTest's wait, so callers ASSERT on it before any key press, because
// QApplication::focusWidget is only set inside the active window.
bool activate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// ---- the tag sets of the Modbus slave page ----

constexpr int kSetList = 1264;
constexpr int kSetAdd = 2327;
constexpr int kSetDelete = 2331;

// One parameter row gives the number of tag sets stored before the page opens, the button pressed
// and the one box text expected after the press.
struct SetRefusal {
    const char* name;
    int storedSets;
    int buttonId;
    QString box;
};

// Lets googletest print a case by its name in failure output rather than as raw bytes.
void PrintTo(const SetRefusal& c, std::ostream* out)
{
    *out << c.name;
}

// unasked is declared before harness, so it is constructed first and destroyed last, around the
// whole life of the page.
class SlaveSetRefusalFocusTest : public testing::TestWithParam<SetRefusal> {
protected:
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CModbusSlaveDlg> harness;
};

TEST_P(SlaveSetRefusalFocusTest, OneBoxThenTheKeysAreInTheSetList)
{
    const SetRefusal& c = GetParam();
    // A reference into the model, so the sets appended below are what the page loads on Show, and
    // the size check after the press reads the same vector.
    auto& sets = harness.model().ModbusSlave.MulitTagSet;
    // Stores storedSets sets named S0, S1, … with matching indices. For AddToAFullList this is 512
    // sets, S0 to S511.
    for (int set = 0; set < c.storedSets; ++set) {
        MODBUS_SLAVE_TAG_SET stored;
        stored.Name = QStringLiteral("S%1").arg(set);
        stored.Index = set;
        sets.append(stored);
    }
    // Shown only after the sets are stored, so the list is filled from them.
    harness.Show(NodeFor(117, QStringLiteral("Modbus Slave")));
    ASSERT_TRUE(activate(*harness.page().window()));
    auto* list = harness.page().item<CListCtrlEx>(kSetList);
    // Guards the premise: the list shows exactly the stored sets before anything is pressed.
    ASSERT_EQ(list->GetItemCount(), c.storedSets);
    // No row is selected. With two sets this is what makes Delete answer with the no-entry box.
    list->clearSelection();
    PressByKeys(*harness.page().control(c.buttonId));
    // Exactly one box, with the case's text. No box or a second box fails.
    EXPECT_EQ(harness.messages(), QStringList{c.box});
    // The refused press left the number of stored sets as it was.
    EXPECT_EQ(sets.size(), c.storedSets);
    expectKeysIn(list);
}

// Delete on 0 sets gives the empty-list box, Delete on 2 unselected sets gives the no-entry box,
// and Add on 512 sets gives the limit text.
const SetRefusal kSetRefusals[] = {
    {"DeleteOnAnEmptyList", 0, kSetDelete, kListEmptyBox},
    {"DeleteWithNoneSelected", 2, kSetDelete, kNoEntrySelectedBox},
    {"AddToAFullList", 512, kSetAdd, QStringLiteral("No more than 512 entries can be added.")},
};

// The generator makes each case's name the test's suffix, e.g.
// Sets/SlaveSetRefusalFocusTest.OneBoxThenTheKeysAreInTheSetList/AddToAFullList.
INSTANTIATE_TEST_SUITE_P(Sets, SlaveSetRefusalFocusTest, testing::ValuesIn(kSetRefusals),
                         [](const testing::TestParamInfo<SetRefusal>& info) { return std::string(info.param.name); });

// ---- the devices of the Modbus master page and the command editor's commands and tags ----

// Where the row presses: the page's device list, or the editor of the first device's commands.
enum class Surface { Devices, Commands };

// One parameter row: which surface holds the list, what is stored before it is shown, the button
// pressed, the list expected to hold the keys and the one box expected.
struct MasterRefusal {
    const char* name;
    Surface surface;
    bool withDevice;  // the device Meter stored
    bool withCommand; // a command with two tags stored for it, its row selected in the editor
    int buttonId;
    int listId;
    QString box;
};

void PrintTo(const MasterRefusal& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int kWritableWordCode = 14;

class MasterListRefusalFocusTest : public testing::TestWithParam<MasterRefusal> {
protected:
    // Fills the model first, then shows the page, then for the Commands surface opens the editor
    // over it. An ASSERT failing here ends the test before its body runs.
    void SetUp() override
    {
        const MasterRefusal& c = GetParam();
        if (c.withDevice) {
            ASSERT_TRUE(AddEthernetMeter(harness.model()));
        }
        // The command is added to device 0, so it needs withDevice; every case in the table with
        // withCommand also has withDevice.
        if (c.withCommand) {
            MODBUS_COMMAND_SETTINGS command;
            command.Name = "Words";
            command.Function_Code = ModbusCommandLayout::Function::WriteHoldingRegisters;
            command.TotalLength = 2;
            // Two tags made from "Reg" become two resources with their other five fields zero,
            // matching TotalLength 2.
            for (const TagRecord& tag : AddTags(harness.model(), "Reg", kWritableWordCode, 2))
                command.Resources.append({tag.ResID, 0, 0, 0, 0, 0});
            ASSERT_TRUE(harness.model().AddModbusMasterCommand(0, command));
        }
        harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
        // For the device list the page itself is the surface; the return skips the editor.
        if (c.surface == Surface::Devices) {
            surface = &harness.page();
            ASSERT_TRUE(activate(*harness.page().window()));
            return;
        }
        // The editor is built over the same model for device index 0, with the page as its Qt
        // parent.
        editor = std::make_unique<CExternalDeviceSettingDlg>(harness.model(), 0, &harness.page());
        ASSERT_TRUE(editor->Create());
        editor->show();
        ASSERT_TRUE(activate(*editor));
        surface = editor.get();
        // Row 0 of the commands list is selected here; the test body then clears the selection
        // only of the list under test.
        if (c.withCommand)
            editor->item<CListCtrlEx>(ExternalDeviceIds::kListCommands)->SelectRow(0);
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CModbusMasterDlg> harness;
    std::unique_ptr<CExternalDeviceSettingDlg> editor;
    // Non-owning pointer to the page or the editor. Members are destroyed in reverse order, so
    // editor is deleted before the harness and its page, and Qt takes it out of the page's
    // children first.
    DialogControls* surface = nullptr;
};

TEST_P(MasterListRefusalFocusTest, OneBoxThenTheKeysAreInTheList)
{
    const MasterRefusal& c = GetParam();
    auto* list = surface->item<CListCtrlEx>(c.listId);
    ASSERT_NE(list, nullptr);
    // Premise: the list has rows exactly when the no-entry box is expected. For
    // DeviceModifyOnAnEmptyList no device is stored, so the count is 0 and the box is
    // kListEmptyBox: false equals false.
    ASSERT_EQ(list->GetItemCount() > 0, c.box == kNoEntrySelectedBox);
    list->clearSelection();
    // Called just before the press, so the messages compared next are the press's own.
    harness.Forget();
    PressByKeys(*surface->control(c.buttonId));
    EXPECT_EQ(harness.messages(), QStringList{c.box});
    // The same premise after the press: an empty list stays empty and a list with rows still has
    // rows.
    EXPECT_EQ(list->GetItemCount() > 0, c.box == kNoEntrySelectedBox) << "the press changed the list";
    expectKeysIn(list);
}

// Modify and Delete are each tried on an empty list and with none selected, on devices and on
// commands. The tag buttons are tried only with none selected, since the stored command always has
// two tags.
const MasterRefusal kMasterRefusals[] = {
    {"DeviceModifyOnAnEmptyList", Surface::Devices, false, false, 2161, 2137, kListEmptyBox},
    {"DeviceDeleteOnAnEmptyList", Surface::Devices, false, false, 2163, 2137, kListEmptyBox},
    {"DeviceModifyWithNoneSelected", Surface::Devices, true, false, 2161, 2137, kNoEntrySelectedBox},
    {"DeviceDeleteWithNoneSelected", Surface::Devices, true, false, 2163, 2137, kNoEntrySelectedBox},
    {"CommandModifyOnAnEmptyList", Surface::Commands, true, false, 2786, 2451, kListEmptyBox},
    {"CommandDeleteOnAnEmptyList", Surface::Commands, true, false, 2789, 2451, kListEmptyBox},
    {"CommandModifyWithNoneSelected", Surface::Commands, true, true, 2786, 2451, kNoEntrySelectedBox},
    {"CommandDeleteWithNoneSelected", Surface::Commands, true, true, 2789, 2451, kNoEntrySelectedBox},
    {"TagRemoveWithNoneSelected", Surface::Commands, true, true, 1284, 3696, kNoEntrySelectedBox},
    {"TagUpWithNoneSelected", Surface::Commands, true, true, 3699, 3696, kNoEntrySelectedBox},
    {"TagDownWithNoneSelected", Surface::Commands, true, true, 3700, 3696, kNoEntrySelectedBox},
};

INSTANTIATE_TEST_SUITE_P(Lists, MasterListRefusalFocusTest, testing::ValuesIn(kMasterRefusals),
                         [](const testing::TestParamInfo<MasterRefusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
