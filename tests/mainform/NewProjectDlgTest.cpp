// The new-project dialogs: the [New_Project] lists they offer, the CPU dialog of the 4100 series
// and the values they hand back.
#include "CNewProjectCPUDlg.h"
#include "CNewProjectDlg.h"
#include "LanguagePack.h"
#include "ListDialogLeaving.h"
#include "NewProjectLists.h"
#include "ProjectDialogFixture.h"
#include "ProjectDialogIds.h"

#include "../platform/UiDriving.h"

#include <QLineEdit>
#include <QtTest/QTest>

namespace {

using NewProjectDlgTest = ProjectDialogTest;

// Short hand for the combo boxes the cases below read and pick from.
QComboBox* combo(const DialogControls& dialog, int id)
{
    return dialog.item<QComboBox>(id);
}

// Reads the OK button's enabled state, which these cases use as the sign that the dialog would
// accept.
bool isOKEnabled(const DialogControls& dialog)
{
    return dialog.control(IDOK)->isEnabled();
}

// SlotCountOfEntry reads the number at the start of an entry, after leading blanks. " 5-x" gives
// 5, while "Slot-9" and "" give 0 because no digit leads.
TEST(NewProjectListsTest, EntriesAndSlotCountsAreReadAsWritten)
{
    const struct {
        const char* entry;
        int slotCount;
    } slotCounts[] = {
        {"9-Slot", 9}, {"12-Slot (most)", 12}, {"5", 5}, {" 5-x", 5}, {"", 0}, {"Slot-9", 0},
    };
    for (const auto& c : slotCounts)
        EXPECT_EQ(SlotCountOfEntry(QString::fromUtf8(c.entry)), c.slotCount) << c.entry;

    // ModuleNameWithoutComment cuts at the parenthesis. With a blank before it, the blank goes
    // too; without one, the name keeps its last letter. An entry without a parenthesis is returned
    // whole.
    const struct {
        const char* entry;
        const char* name;
    } names[] = {
        {"ulTEK 4100-PK1-15W-T (slot 9)", "ulTEK 4100-PK1-15W-T"},
        {"ulTEK 4100-PK1-15W-T(slot 9)", "ulTEK 4100-PK1-15W-T"}, // no blank: the name keeps its last letter
        {"ulTEK 4100-PK1-15W-T", "ulTEK 4100-PK1-15W-T"},         // no comment: the whole name
        {"N/A", "N/A"},
        {"", ""},
    };
    for (const auto& c : names)
        EXPECT_EQ(ModuleNameWithoutComment(QString::fromUtf8(c.entry)), QString::fromUtf8(c.name)) << c.entry;
}

// Twenty series make the value long enough to test that no entry is cut. "a,,b," splits into four
// entries, two of them empty, so empty entries are neither dropped nor trimmed.
TEST_F(NewProjectDlgTest, ListsAreSplitAtEachCommaAndReadWhole)
{
    QByteArray longList = "[New_Project]\nProduct_Series=";
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected.append(QStringLiteral("ulTEK Series Number %1").arg(i));
    longList += expected.join(u',').toUtf8() + "\nulTEK_2300_mode=a,,b,\n";
    UseDefaultSettings(longList.constData());

    const NewProjectLists lists = ReadNewProjectLists();
    EXPECT_EQ(lists.series, expected) << "a long value keeps its last entries whole";
    EXPECT_EQ(lists.models2300, Texts({"a", "", "b", ""})) << "not trimmed, empty entries kept";
    EXPECT_EQ(lists.models4200, QStringList{QString()}) << "a missing key gives one empty entry";

    // Without DefaultSettings.ini no series is read at all, unlike a missing key in a present
    // file, which gave one empty entry.
    UseDefaultSettings(nullptr);
    EXPECT_TRUE(ReadNewProjectLists().series.isEmpty()) << "no DefaultSettings.ini: nothing offered";
}

// The series combo drives the model combo. Both 4100 and any series not known by name get the 4100
// list.
TEST_F(NewProjectDlgTest, TheModelListFollowsTheSeries)
{
    CNewProjectDlg dialog;
    ASSERT_TRUE(dialog.Create());
    QComboBox* series = combo(dialog, kComboProductSeries);
    QComboBox* models = combo(dialog, kComboProductModel);
    EXPECT_EQ(ComboTexts(series), Texts({"ulTEK 2300", "ulTEK 4200", "ulTEK 4100", "ulTEK 9999"}));
    EXPECT_EQ(series->currentIndex(), 0);

    const QStringList models4100 =
        Texts({"ulTEK 4100 C/C++ Series", "ulTEK 4100 IEC 61131-3 Series", "ulTEK 4100 Other"});
    const struct {
        const char* series;
        QStringList models;
    } cases[] = {
        {"ulTEK 4200", Texts({"ulTEK 4201", "ulTEK 4202"})},
        {"ulTEK 4100", models4100},
        {"ulTEK 9999", models4100}, // any other series
        {"ulTEK 2300", Texts({"ulTEK 2301", "ulTEK 2302"})},
    };
    // The cases leave 2300 and come back to it last, so each pick is a real change. After each
    // change the model index returns to 0 and GetModel reports that first entry.
    for (const auto& c : cases) {
        ASSERT_TRUE(Pick(series, c.series));
        EXPECT_EQ(ComboTexts(models), c.models) << c.series;
        EXPECT_EQ(models->currentIndex(), 0) << c.series;
        EXPECT_EQ(dialog.GetModel(), c.models.first()) << c.series;
    }
}

// A model outside the 4100 series must close with OK and never open the CPU dialog. The handler
// that would cancel it only records whether it opened.
TEST_F(NewProjectDlgTest, AModelOutsideThe4100SeriesEndsWithoutTheCPUDialog)
{
    CNewProjectDlg dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(Pick(combo(dialog, kComboProductSeries), "ulTEK 4200"));
    ASSERT_TRUE(Pick(combo(dialog, kComboProductModel), "ulTEK 4202"));
    dialog.item<QLineEdit>(kEditProjectName)->setText(QStringLiteral("Pump station"));

    bool cpuDialogOpened = false;
    WhenOpened<CNewProjectCPUDlg>([&](CNewProjectCPUDlg& cpu) {
        cpuDialogOpened = true;
        Click(cpu.control(IDCANCEL));
    });
    Click(dialog.control(IDOK));
    // Lets any deferred opening of the CPU dialog run before cpuDialogOpened is checked.
    QApplication::processEvents();

    EXPECT_FALSE(cpuDialogOpened);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetProjectName(), QStringLiteral("Pump station"));
    EXPECT_EQ(dialog.GetModel(), QStringLiteral("ulTEK 4202"));
    EXPECT_EQ(dialog.GetPowerModule(), QStringLiteral("N/A"));
    EXPECT_EQ(dialog.GetSecondPowerModule(), QStringLiteral("N/A"));
    // Without the CPU dialog no power module or slot count is chosen, so both power modules read
    // "N/A" and the slot count reads 0.
    EXPECT_EQ(dialog.GetSlotCount(), 0);

    // "ulTEK 4100 Other" is not one of the two models the CPU dialog completes.
    CNewProjectDlg other;
    ASSERT_TRUE(other.Create());
    ASSERT_TRUE(Pick(combo(other, kComboProductSeries), "ulTEK 4100"));
    ASSERT_TRUE(Pick(combo(other, kComboProductModel), "ulTEK 4100 Other"));
    Click(other.control(IDOK));
    EXPECT_EQ(other.result(), IDOK);
    EXPECT_EQ(other.GetModel(), QStringLiteral("ulTEK 4100 Other"));
}

// The proposed name comes from the language strings and starts selected. Clearing it disables OK,
// and typing a single letter enables it again.
TEST_F(NewProjectDlgTest, TheNameIsRequired)
{
    CNewProjectDlg dialog;
    ASSERT_TRUE(dialog.Create());
    auto* name = dialog.item<QLineEdit>(kEditProjectName);
    EXPECT_EQ(name->text(), LoadLangString(kStringDefaultProjectName));
    EXPECT_FALSE(name->text().isEmpty());
    EXPECT_EQ(name->selectedText(), name->text()) << "the proposed name is selected, so typing replaces it";
    EXPECT_TRUE(isOKEnabled(dialog));

    name->clear();
    EXPECT_FALSE(isOKEnabled(dialog));
    Click(dialog.control(IDOK)); // a disabled button does not click; the handler refuses as well
    EXPECT_NE(dialog.result(), IDOK);

    UiDriving::TypeText(name, QStringLiteral("A"));
    EXPECT_TRUE(isOKEnabled(dialog));
    EXPECT_EQ(dialog.GetProjectName(), QStringLiteral("A"));
}

// Both missing files and a series with no model list leave nothing to choose, so OK is disabled
// and a click does not close the dialog with IDOK.
TEST_F(NewProjectDlgTest, WithoutAModelToChooseOKStaysDisabled)
{
    const struct {
        const char* label;
        const char* settings;
    } cases[] = {
        {"no DefaultSettings.ini", nullptr},
        {"no model list", "[New_Project]\nProduct_Series=ulTEK 2300\n"},
    };
    for (const auto& c : cases) {
        UseDefaultSettings(c.settings);
        CNewProjectDlg dialog;
        ASSERT_TRUE(dialog.Create()) << c.label;
        EXPECT_FALSE(isOKEnabled(dialog)) << c.label;
        Click(dialog.control(IDOK));
        EXPECT_NE(dialog.result(), IDOK) << c.label;
    }
}

// OK is disabled there, but a Yes to Escape's question about what was typed reaches it: it says
// what is missing, the dialog stays, and the keys go where the box sends the user (Escape pressed
// from another control than that one).
TEST_F(NewProjectDlgTest, AYesWithoutANameOrAModelSaysSoAndStays)
{
    const struct {
        const char* label;
        const char* settings; // nullptr: the fixture's
        const char* name;     // typed over the proposed one
        int escapeFrom;
        const char* said;
        int focused;
    } cases[] = {
        {"no name", nullptr, "", kComboProductSeries, "The project needs a name: type one into \"Project name\".",
         kEditProjectName},
        {"no model", "[New_Project]\nProduct_Series=ulTEK 2300\n", "Tank", kEditProjectName,
         "The series \"ulTEK 2300\" offers no model to build the project from: choose another series.",
         kComboProductSeries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A null entry keeps the fixture's settings. The second case replaces them for the rest of
        // the loop, so the order of the cases matters.
        if (c.settings)
            UseDefaultSettings(c.settings);
        boxes.Clear();
        CNewProjectDlg dialog;
        const int result = RunModal<CNewProjectDlg>(dialog, [&](CNewProjectDlg& d) {
            // Activating and waiting ensures the key clicks below reach the dialog rather than
            // another window.
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            auto* name = d.item<QLineEdit>(kEditProjectName);
            // Backspace removes the selected proposed name. For the "no name" case the field then
            // stays empty, since nothing is typed after it.
            UiDriving::KeyClick(name, Qt::Key_Backspace); // the proposed name is selected
            UiDriving::TypeText(name, QString::fromUtf8(c.name));
            d.control(c.escapeFrom)->setFocus(Qt::TabFocusReason);
            boxes.QueueAnswer(IDYES);
            LeaveDialog(d, DialogLeave::Escape, nullptr);
            // Exactly two boxes are expected: the question that Escape raises, answered Yes, then
            // the message saying what is missing.
            ASSERT_EQ(boxes.texts().size(), 2);
            EXPECT_TRUE(boxes.texts().front().startsWith(QStringLiteral("The dialog \"New Project\" holds values")));
            EXPECT_EQ(boxes.texts().back(), QString::fromUtf8(c.said));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), d.control(c.focused));
            // Cancel ends the modal loop, so RunModal returns IDCANCEL rather than hanging.
            Click(d.control(IDCANCEL));
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

// The two 4100 models each open the CPU dialog with their own variant and CPU list. The CPU picked
// there, the last entry, replaces the model the first dialog reports.
TEST_F(NewProjectDlgTest, The4100ModelsAreCompletedByTheCPUDialog)
{
    const struct {
        const char* model;
        int variant;
        QStringList cpus;
    } cases[] = {
        {"ulTEK 4100 C/C++ Series", kVariantC, Texts({"ulTEK 4100-CPU15-C-T", "ulTEK 4100-CPU35-C-T"})},
        {"ulTEK 4100 IEC 61131-3 Series", kVariantIEC, Texts({"ulTEK 4100-CPU15-I-T", "ulTEK 4100-CPU35-I-T"})},
    };
    for (const auto& c : cases) {
        CNewProjectDlg dialog;
        ASSERT_TRUE(dialog.Create());
        UiDriving::TypeText(dialog.control(kEditProjectName), QStringLiteral("Tank farm 7"));
        ASSERT_TRUE(Pick(combo(dialog, kComboProductSeries), "ulTEK 4100"));
        ASSERT_TRUE(Pick(combo(dialog, kComboProductModel), c.model));

        int variant = -1;
        QStringList cpus;
        WhenOpened<CNewProjectCPUDlg>([&](CNewProjectCPUDlg& cpu) {
            variant = cpu.GetVariant();
            cpus = ComboTexts(combo(cpu, kComboNewProjectCPU));
            Pick(combo(cpu, kComboNewProjectCPU), c.cpus.last());
            Pick(combo(cpu, kComboNewProjectSlotCount), "12-Slot");
            // The second power module differs from the first, so neither can be read from the other.
            Pick(combo(cpu, kComboNewProjectPower), kPower50W);
            Pick(combo(cpu, kComboNewProjectSecondPower), kPower30W);
            Click(cpu.control(IDOK));
        });
        Click(dialog.control(IDOK));

        EXPECT_EQ(variant, c.variant) << c.model;
        EXPECT_EQ(cpus, c.cpus) << c.model;
        EXPECT_EQ(dialog.result(), IDOK) << c.model;
        EXPECT_EQ(dialog.GetModel(), c.cpus.last()) << "the CPU module names the model";
        EXPECT_EQ(dialog.GetSlotCount(), 12) << c.model;
        EXPECT_EQ(dialog.GetProjectName(), QStringLiteral("Tank farm 7")) << c.model;
        EXPECT_EQ(dialog.GetPowerModule(), QString::fromUtf8(kPower50W)) << c.model;
        EXPECT_EQ(dialog.GetSecondPowerModule(), QString::fromUtf8(kPower30W)) << c.model;
    }
}

// Cancel in the CPU dialog leaves the first dialog open. Nothing picked there, such as the 50 W
// power module, is copied back: the model stays the first 4100 entry, and the power modules and
// slot count keep their empty values.
TEST_F(NewProjectDlgTest, CancellingTheCPUDialogKeepsTheFirstDialogOpenAsItWas)
{
    CNewProjectDlg dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(Pick(combo(dialog, kComboProductSeries), "ulTEK 4100"));
    bool opened = false;
    WhenOpened<CNewProjectCPUDlg>([&](CNewProjectCPUDlg& cpu) {
        opened = true;
        Pick(combo(cpu, kComboNewProjectPower), kPower50W);
        Click(cpu.control(IDCANCEL));
    });
    Click(dialog.control(IDOK));

    EXPECT_TRUE(opened);
    EXPECT_NE(dialog.result(), IDOK) << "the dialog stays open";
    EXPECT_EQ(dialog.GetModel(), QStringLiteral("ulTEK 4100 C/C++ Series"));
    EXPECT_EQ(dialog.GetPowerModule(), QStringLiteral("N/A"));
    EXPECT_EQ(dialog.GetSecondPowerModule(), QStringLiteral("N/A"));
    EXPECT_EQ(dialog.GetSlotCount(), 0);
}

// A snapshot of the second power combo and the CPU dialog's choice, compared as a whole in the
// cases below.
struct SecondPowerState {
    QStringList entries;
    bool enabled = false;
    ModuleChoice choice;
};

// Reads the entries, enabled state and current choice in one go, so each case compares them at the
// same moment.
SecondPowerState secondPowerState(const CNewProjectCPUDlg& cpu)
{
    const QComboBox* second = combo(cpu, kComboNewProjectSecondPower);
    return {ComboTexts(second), second->isEnabled(), cpu.GetChoice()};
}

// With variant C, the slot counts are listed in the order the settings give, 9 first. The first
// slot count and the first power module (15 W) together select the initial second-power list.
TEST_F(NewProjectDlgTest, TheCPUDialogStartsWithTheFirstEntries)
{
    CNewProjectCPUDlg cpu(nullptr);
    cpu.SetVariant(kVariantC);
    ASSERT_TRUE(cpu.Create());
    EXPECT_EQ(ComboTexts(combo(cpu, kComboNewProjectSlotCount)), Texts({"9-Slot", "5-Slot", "12-Slot", "7-Slot"}));
    const SecondPowerState state = secondPowerState(cpu);
    // The first slot count (9) is applied: the 9-slot list of the first power module (15 W).
    EXPECT_EQ(state.entries, Texts({"N/A", "ulTEK 4100-PK1-15W-T (slot 9)"}));
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.choice,
              (ModuleChoice{QString::fromUtf8(kCPU4100C), 9, QString::fromUtf8(kPower15W), QStringLiteral("N/A")}));
    EXPECT_TRUE(isOKEnabled(cpu));
}

TEST_F(NewProjectDlgTest, TheSlotCountAndThePowerModulePickTheSecondPowerList)
{
    const QStringList list9For30W = Texts({"ulTEK 4100-PK1-30W-T (slot 9)", "N/A"});
    const QStringList list12For50W = Texts({"ulTEK 4100-PK2-50W-T(slot 12)", "ulTEK 4100-PK1-30W-T", "N/A"});
    const struct {
        const char* label;
        const char* slotCount;
        const char* power;
        QStringList entries;
        bool enabled;
        int count;
        const char* secondPower;
    } cases[] = {
        {"9 slots, 30 W", "9-Slot", kPower30W, list9For30W, true, 9, kPower30W},
        {"12 slots, 50 W", "12-Slot", kPower50W, list12For50W, true, 12, kPower50W},
        {"a number neither 5 nor 9 counts as 12", "7-Slot", kPower50W, list12For50W, true, 12, kPower50W},
        {"5 slots keep the list and its first entry, disabled", "5-Slot", kPower30W, list9For30W, false, 5, kPower30W},
        {"a power module of unknown wattage offers none", "12-Slot", "ulTEK 4100-PK1-15W", {}, true, 12, "N/A"},
    };
    // Each case picks 9 slots, then the power module, then the slot count, so the last change
    // always recomputes the list from the final pair. For 5 slots this means the 9-slot list of
    // that power module stays, disabled.
    for (const auto& c : cases) {
        CNewProjectCPUDlg cpu(nullptr);
        ASSERT_TRUE(cpu.Create());
        ASSERT_TRUE(Pick(combo(cpu, kComboNewProjectSlotCount), "9-Slot")) << c.label;
        ASSERT_TRUE(Pick(combo(cpu, kComboNewProjectPower), c.power)) << c.label;
        ASSERT_TRUE(Pick(combo(cpu, kComboNewProjectSlotCount), c.slotCount)) << c.label;
        const SecondPowerState state = secondPowerState(cpu);
        EXPECT_EQ(state.entries, c.entries) << c.label;
        // An empty list leaves no current entry (-1), and the choice then falls back to "N/A".
        // Otherwise the first entry is current.
        EXPECT_EQ(combo(cpu, kComboNewProjectSecondPower)->currentIndex(), c.entries.isEmpty() ? -1 : 0) << c.label;
        EXPECT_EQ(state.enabled, c.enabled) << c.label;
        EXPECT_EQ(state.choice.slotCount, c.count) << c.label;
        EXPECT_EQ(state.choice.powerModule, QString::fromUtf8(c.power)) << c.label;
        EXPECT_EQ(state.choice.secondPowerModule, QString::fromUtf8(c.secondPower)) << c.label;
    }
}

// Picking a second power module strips its comment with the same rule tested in
// EntriesAndSlotCountsAreReadAsWritten, so "(slot 12)" never reaches the choice.
TEST_F(NewProjectDlgTest, APickedSecondPowerModuleLosesItsComment)
{
    CNewProjectCPUDlg cpu(nullptr);
    ASSERT_TRUE(cpu.Create());
    ASSERT_TRUE(Pick(combo(cpu, kComboNewProjectSlotCount), "12-Slot"));
    ASSERT_TRUE(Pick(combo(cpu, kComboNewProjectPower), kPower50W));
    QComboBox* second = combo(cpu, kComboNewProjectSecondPower);
    const struct {
        const char* entry;
        const char* module;
    } cases[] = {
        {"N/A", "N/A"},
        {"ulTEK 4100-PK1-30W-T", "ulTEK 4100-PK1-30W-T"},
        {"ulTEK 4100-PK2-50W-T(slot 12)", "ulTEK 4100-PK2-50W-T"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Pick(second, c.entry)) << c.entry;
        EXPECT_EQ(cpu.GetChoice().secondPowerModule, QString::fromUtf8(c.module)) << c.entry;
    }
}

// Without either the CPU list or the power list, the dialog still opens but refuses OK.
TEST_F(NewProjectDlgTest, TheCPUDialogNeedsItsLists)
{
    const struct {
        const char* label;
        const char* settings;
    } cases[] = {
        {"no DefaultSettings.ini", nullptr},
        {"no CPU list", "[New_Project]\nulTEK_4100_Max_Slot_Count=9\nulTEK_4100_Power1=ulTEK 4100-PK1-15W-T\n"},
        {"no power list", "[New_Project]\nulTEK_4100_Max_Slot_Count=9\nulTEK_4100_C_CPU=ulTEK 4100-CPU15-C-T\n"},
    };
    for (const auto& c : cases) {
        UseDefaultSettings(c.settings);
        CNewProjectCPUDlg cpu(nullptr);
        ASSERT_TRUE(cpu.Create()) << c.label;
        EXPECT_FALSE(isOKEnabled(cpu)) << c.label;
        Click(cpu.control(IDOK));
        EXPECT_NE(cpu.result(), IDOK) << c.label;
    }
}

} // namespace
