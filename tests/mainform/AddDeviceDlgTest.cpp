// The add-module dialog: each module with its kind, which slots each kind of module is offered, OK
// only for an allowed place, and the per-project limits of [Slot_Limit].
#include "CAddDeviceDlg.h"
#include "ConfigFiles.h"
#include "ModulePlacement.h"
#include "ProjectDialogFixture.h"
#include "ProjectDialogIds.h"

#include <QTest>

#include <vector>

namespace {

using AddDeviceDlgTest = ProjectDialogTest;

// One module to put into a test layout: its slot number and its model name.
struct Placed {
    int slot;
    const char* module;
};

// Builds a layout of slotCount slots whose slot 0 holds the CPU model and is marked in use; each
// placed module sets its slot's bit and name. The names list always has 16 entries, one per slot
// the mask can mark, so any slot is indexed by its number whatever slotCount is.
SlotLayout layoutOf(int slotCount, std::initializer_list<Placed> modules)
{
    SlotLayout layout;
    layout.slotCount = slotCount;
    layout.slotMask = SlotBit(0);
    for (int slot = 0; slot < 16; ++slot)
        layout.names.append(slot == 0 ? QString::fromUtf8(kCPU4100C) : QString());
    for (const Placed& placed : modules) {
        layout.slotMask |= SlotBit(placed.slot);
        layout.names[placed.slot] = QString::fromUtf8(placed.module);
    }
    return layout;
}

// A layout whose slot 0 is not marked in use.
SlotLayout withoutCPU(SlotLayout layout)
{
    // The complement is cast back to 16 bits, since ~ works on the value promoted to int.
    layout.slotMask &= static_cast<quint16>(~SlotBit(0));
    return layout;
}

// Turns a braced list into a QList so each case can give its offered slots as a plain list, with
// {} standing for none.
QList<int> slotList(std::initializer_list<int> numbers)
{
    return QList<int>(numbers);
}

TEST(ModulePlacementTest, EachKindOfModuleIsOfferedTheSlotsItsRuleAllows)
{
    const struct {
        const char* label;
        SlotLayout layout;
        const char* module;
        QList<int> offered;
    } cases[] = {
        // The switch module: the slot before the last, with the last one free as well.
        {"switch, empty project", layoutOf(9, {}), kSwitch, slotList({8})},
        {"switch, last slot used", layoutOf(9, {{9, kIOModule}}), kSwitch, {}},
        {"switch, slot before the last used", layoutOf(9, {{8, kPortTrunk}}), kSwitch, {}},
        {"switch, a switch already there", layoutOf(9, {{8, kSwitch}}), kSwitch, {}},
        // Port-trunk modules: a pair right before the switch module or the last slot.
        {"port trunk, empty project", layoutOf(9, {}), kPortTrunk, slotList({8})},
        {"port trunk, after a switch", layoutOf(9, {{8, kSwitch}}), kPortTrunk, slotList({7})},
        {"second port trunk", layoutOf(9, {{8, kPortTrunk}}), kPortTrunk, slotList({7})},
        {"second port trunk before a switch", layoutOf(9, {{8, kSwitch}, {7, kPortTrunk}}), kPortTrunk, slotList({6})},
        {"third port trunk", layoutOf(9, {{8, kPortTrunk}, {7, kPortTrunk}}), kPortTrunk, {}},
        {"port trunk, its slot holds another module", layoutOf(9, {{8, kIOModule}}), kPortTrunk, {}},
        {"port trunk, a 2-slot rack points at the CPU", layoutOf(2, {{1, kPortTrunk}}), kPortTrunk, {}},
        {"never slot 0, even when it is not marked", withoutCPU(layoutOf(1, {})), kSwitch, {}},
        {"never slot 0 for a port trunk either", withoutCPU(layoutOf(2, {{1, kPortTrunk}})), kPortTrunk, {}},
        // Ordinary modules: free slots before the first switch module.
        {"ordinary, empty project", layoutOf(5, {}), kIOModule, slotList({1, 2, 3, 4, 5})},
        {"ordinary, skips used slots", layoutOf(5, {{1, kIOModule}, {3, kPortTrunk}}), kIOModule, slotList({2, 4, 5})},
        {"ordinary, never after a switch", layoutOf(9, {{2, kIOModule}, {8, kSwitch}}), kIOModule,
         slotList({1, 3, 4, 5, 6, 7})},
        {"ordinary, full project", layoutOf(2, {{1, kIOModule}, {2, kIOModule}}), kIOModule, {}},
        {"an empty model name is an ordinary module", layoutOf(3, {{2, kIOModule}}), "", slotList({1, 3})},
    };
    for (const auto& c : cases) {
        const QString module = QString::fromUtf8(c.module);
        EXPECT_EQ(OfferedSlots(c.layout, module), c.offered) << c.label;
        // Each slot from 0 to one past the last is also asked directly. So slot 0 and a slot
        // beyond the rack must be refused unless the offered list holds them, and the single-slot
        // check must agree with the list.
        for (int slot = 0; slot <= c.layout.slotCount + 1; ++slot)
            EXPECT_EQ(IsPlacementAllowed(c.layout, module, slot), c.offered.contains(slot))
                << c.label << ", slot " << slot;
    }
}

TEST(ModulePlacementTest, LimitKeysLoseOnlyTheirEnding)
{
    const struct {
        const char* module;
        const char* key;
    } cases[] = {
        {"ulTEK 4117-T", "ulTEK 4117"}, {"ulTEK 4117-CT", "ulTEK 4117"},    {"ulTEK 4118-TC-T", "ulTEK 4118-TC"},
        {"ulTEK 4117", "ulTEK 4117"},   {"ulTEK 4117-T-T", "ulTEK 4117-T"},
    };
    // Only one trailing -T or -CT is removed: a name ending -T-T keeps its first -T, and a -TC
    // inside a name stays.
    for (const auto& c : cases)
        EXPECT_EQ(SlotLimitKey(QString::fromUtf8(c.module)), QString::fromUtf8(c.key)) << c.module;
}

class AddDeviceProject : public AddDeviceDlgTest {
protected:
    // Every test starts from a 9-slot project holding the given CPU and power models, built into
    // model, which each dialog reads.
    void SetUp() override
    {
        AddDeviceDlgTest::SetUp();
        MakeProject(model, true, 9, QString::fromUtf8(kCPU4100C), QString::fromUtf8(kPower15W));
    }

    CDataCenter model;
};

TEST_F(AddDeviceProject, TheSlotListFollowsTheModule)
{
    // Slot 1 is taken, so an ordinary module is offered slots 2 to 9, while the switch and the
    // port trunk get only slot 8, the slot before the last.
    PlaceModule(model, 1, kIOModule);
    CAddDeviceDlg dialog(model);
    ASSERT_TRUE(dialog.Create());
    QComboBox* modules = dialog.item<QComboBox>(kComboAddModule);
    QComboBox* slotCombo = dialog.item<QComboBox>(kComboAddSlot);
    EXPECT_EQ(ComboTexts(modules),
              Texts({"ulTEK 4117-T", "ulTEK 4117-CT", "ulTEK 3302-T", "ulTEK 3320-T", "ulTEK 4118-TC-T"}))
        << "the 4100 list for a 4100 series project";

    const struct {
        const char* module;
        QStringList offered;
    } cases[] = {
        {kSwitch, Texts({"8"})},
        {kPortTrunk, Texts({"8"})},
        {kIOModule, Texts({"2", "3", "4", "5", "6", "7", "8", "9"})},
    };
    // Picking each module refills the slot list and selects its first entry, which GetSlot
    // returns; OK stays enabled because each module has a place.
    for (const auto& c : cases) {
        ASSERT_TRUE(Pick(modules, c.module));
        EXPECT_EQ(ComboTexts(slotCombo), c.offered) << c.module;
        EXPECT_EQ(slotCombo->currentIndex(), 0) << c.module;
        EXPECT_EQ(dialog.GetSlot(), c.offered.first().toInt()) << c.module;
        EXPECT_EQ(dialog.GetModule(), QString::fromUtf8(c.module));
        EXPECT_TRUE(dialog.control(IDOK)->isEnabled()) << c.module;
    }

    ASSERT_TRUE(Pick(slotCombo, "5"));
    EXPECT_EQ(dialog.GetSlot(), 5);
    // A free slot picked by hand is accepted, and no message box is shown on the way.
    Click(dialog.control(IDOK));
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(AddDeviceProject, NoPlaceMeansNoOK)
{
    // With slot 9 used the switch module has no place, since it needs the last slot free.
    PlaceModule(model, 9, kIOModule);
    CAddDeviceDlg dialog(model);
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(Pick(dialog.item<QComboBox>(kComboAddModule), kSwitch));
    EXPECT_EQ(dialog.item<QComboBox>(kComboAddSlot)->count(), 0);
    EXPECT_FALSE(dialog.control(kComboAddSlot)->isEnabled());
    // With no slot to offer, GetSlot gives 0, and the slot list is disabled along with OK.
    EXPECT_EQ(dialog.GetSlot(), 0);
    EXPECT_FALSE(dialog.control(IDOK)->isEnabled());
    // A click on the disabled OK must not end the dialog with IDOK.
    Click(dialog.control(IDOK));
    EXPECT_NE(dialog.result(), IDOK);

    // An ordinary module goes on where the switch module could not.
    ASSERT_TRUE(Pick(dialog.item<QComboBox>(kComboAddModule), kIOModule));
    EXPECT_TRUE(dialog.control(kComboAddSlot)->isEnabled());
    EXPECT_TRUE(dialog.control(IDOK)->isEnabled());
}

// The program's own lists and templates: each module offered says what kind it is, and the one
// chosen is still added by its model number.
TEST_F(AddDeviceProject, EachModuleIsShownWithTheKindItsTemplateNames)
{
    // Points the program directory at the runtime directory named by the build, so the lists and
    // templates read are the program's own.
    SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR));
    CAddDeviceDlg dialog(model);
    ASSERT_TRUE(dialog.Create());
    QComboBox* modules = dialog.item<QComboBox>(kComboAddModule);
    EXPECT_EQ(ComboTexts(modules), Texts({
                                       "41M-2116-T   (16-channel digital input, 24 VDC)",
                                       "41M-2416-T   (16-channel high-voltage digital input, 110/220 VDC, "
                                       "two powered groups)",
                                       "41M-2216-T   (16-channel digital output, sink)",
                                       "41M-2308-T   (8-channel relay output, form A)",
                                       "41M-2816-T   (16-channel digital input/output)",
                                       "41M-5470-T   (8-channel analog input, current and voltage)",
                                       "41M-5480-T   (8-channel HART analog input)",
                                       "41M-5430-T   (4-channel high-speed analog input)",
                                       "41M-5404-T   (4-channel analog output)",
                                       "41M-5308-T   (8-channel thermocouple input)",
                                       "41M-5506-T   (6-channel RTD input)",
                                       "41M-3304-T   (4-port serial, RS-232/422/485)",
                                       "41M-3302U-T   (2-port serial with 2-wire trunk mode)",
                                       "41M-3602-T   (2-port CAN bus)",
                                       "41M-3320M-T   (managed Ethernet switch)",
                                       "41M-6720-T   (HSPA cellular modem)",
                                   }));

    modules->setFocus();
    // Each entry shows the model, three spaces and its kind in brackets; one Down key moves to the
    // second entry, and GetModule returns its model alone.
    QTest::keyClick(modules, Qt::Key_Down);
    EXPECT_EQ(dialog.GetModule(), QStringLiteral("41M-2416-T"));
}

TEST_F(AddDeviceProject, The4200ListAndNoListAtAll)
{
    // A 4-slot project with another CPU model gets another module list, and with nothing placed
    // all four slots are offered.
    MakeProject(model, false, 4, QStringLiteral("ulTEK 4200-CPU"));
    {
        // The first dialog lives in its own scope, so it is gone before the settings are reset.
        CAddDeviceDlg dialog(model);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(ComboTexts(dialog.item<QComboBox>(kComboAddModule)), Texts({"ulTEK 4211-T", "ulTEK 3302-T"}));
        EXPECT_EQ(ComboTexts(dialog.item<QComboBox>(kComboAddSlot)), Texts({"1", "2", "3", "4"}));
    }
    // Once the settings are reset this way no module list is found, so the module combo is empty
    // and OK is disabled.
    UseDefaultSettings(nullptr);
    CAddDeviceDlg dialog(model);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.item<QComboBox>(kComboAddModule)->count(), 0);
    EXPECT_FALSE(dialog.control(IDOK)->isEnabled()) << "no module to add";
}

TEST_F(AddDeviceProject, TheSlotLimitRefusesOKAndKeepsTheDialogOpen)
{
    // Each case names the modules already placed, the one picked, whether OK is accepted and, when
    // it is refused, the text of the one message box shown.
    const struct {
        const char* label;
        std::vector<Placed> placed;
        const char* module;
        bool accepted;
        const char* message;
    } cases[] = {
        {"below the limit", {{1, "ulTEK 4117-T"}}, "ulTEK 4117-CT", true, nullptr},
        {"-T and -CT share the limit",
         {{1, "ulTEK 4117-T"}, {2, "ulTEK 4117-CT"}},
         "ulTEK 4117-T",
         false,
         "ulTEK 4117: the project already holds 2 of these modules, as many as it may hold."},
        {"a key with -T inside its name",
         {{3, "ulTEK 4118-TC-T"}},
         "ulTEK 4118-TC-T",
         false,
         "ulTEK 4118-TC: the project already holds 1 of these modules, as many as it may hold."},
        {"a module in the last slot counts",
         {{1, "ulTEK 4117-CT"}, {9, "ulTEK 4117-T"}},
         "ulTEK 4117-T",
         false,
         "ulTEK 4117: the project already holds 2 of these modules, as many as it may hold."},
        {"none yet of a limit of 1", {{1, "ulTEK 4117-T"}}, "ulTEK 4118-TC-T", true, nullptr},
        {"a limit of 0 is no limit", {{8, kPortTrunk}}, kPortTrunk, true, nullptr},
        {"a model without a key", {{1, kSwitch}}, kSwitch, true, nullptr},
    };
    for (const auto& c : cases) {
        // The project is rebuilt and the box record cleared for each case, so modules and boxes
        // from an earlier case do not count.
        MakeProject(model, true, 9, QString::fromUtf8(kCPU4100C), QString::fromUtf8(kPower15W));
        for (const Placed& placed : c.placed)
            PlaceModule(model, placed.slot, placed.module);
        boxes.Clear();
        CAddDeviceDlg dialog(model);
        ASSERT_TRUE(dialog.Create()) << c.label;
        ASSERT_TRUE(Pick(dialog.item<QComboBox>(kComboAddModule), c.module)) << c.label;
        ASSERT_TRUE(dialog.control(IDOK)->isEnabled()) << c.label;
        // A worked example: -T and -CT share one key, so with one of each placed the count is 2,
        // as many as that key may hold, and OK is refused with a message naming the key and the
        // count.
        Click(dialog.control(IDOK));
        EXPECT_EQ(dialog.result() == IDOK, c.accepted) << c.label;
        if (c.message) {
            ASSERT_EQ(boxes.boxes().size(), 1) << c.label;
            EXPECT_EQ(boxes.boxes()[0].text, QString::fromUtf8(c.message)) << c.label;
            // The box offers OK alone; its other flag bits are masked off.
            EXPECT_EQ(boxes.boxes()[0].flags & kMessageBoxButtonsMask, MB_OK) << c.label;
            // After the refusal the dialog is still open, which Cancel shows by ending it with
            // IDCANCEL.
            Click(dialog.control(IDCANCEL));
            EXPECT_EQ(dialog.result(), IDCANCEL) << "Cancel still closes: " << c.label;
        } else {
            EXPECT_TRUE(boxes.boxes().isEmpty()) << c.label;
        }
    }
}

// OK clicked with a module the project holds as many of as it may: once the box is answered the
// keys are in the module list, where another module is chosen.
TEST_F(AddDeviceProject, AtTheSlotLimitTheKeysGoBackToTheModuleList)
{
    const struct {
        const char* label;
        std::vector<Placed> placed;
        const char* module;
    } cases[] = {
        {"-T and -CT share the limit", {{1, "ulTEK 4117-T"}, {2, "ulTEK 4117-CT"}}, "ulTEK 4117-T"},
        {"a limit of 1", {{3, "ulTEK 4118-TC-T"}}, "ulTEK 4118-TC-T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MakeProject(model, true, 9, QString::fromUtf8(kCPU4100C), QString::fromUtf8(kPower15W));
        for (const Placed& placed : c.placed)
            PlaceModule(model, placed.slot, placed.module);
        boxes.Clear();
        CAddDeviceDlg dialog(model);
        const int result = RunModal<CAddDeviceDlg>(dialog, [&](CAddDeviceDlg& d) {
            // The dialog is made active first, because only the active window reports a focus
            // widget to check.
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            ASSERT_TRUE(Pick(d.item<QComboBox>(kComboAddModule), c.module));
            // A real mouse click moves focus onto OK as a user's would, so the check below shows
            // that the refusal put it on the module list.
            QTest::mouseClick(d.control(IDOK), Qt::LeftButton);
            EXPECT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(QApplication::focusWidget(), d.control(kComboAddModule));
            Click(d.control(IDCANCEL));
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST_F(AddDeviceProject, RunsModallyAndEndsWithTheChoice)
{
    CAddDeviceDlg dialog(model);
    // Nothing is placed, so the port trunk is offered slot 8 first, the slot before the empty last
    // one, and that slot is still the dialog's choice after the modal run ends with OK.
    const int result = RunModal<CAddDeviceDlg>(dialog, [](CAddDeviceDlg& d) {
        Pick(d.item<QComboBox>(kComboAddModule), kPortTrunk);
        Click(d.control(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetModule(), QString::fromUtf8(kPortTrunk));
    EXPECT_EQ(dialog.GetSlot(), 8);
}

} // namespace
