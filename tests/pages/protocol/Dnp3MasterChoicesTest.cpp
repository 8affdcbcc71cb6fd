// The DNP3 master page's name length and the advanced dialog's choice lists as a user meets them:
// the stored entry shown by its text, another chosen with the keys and stored.
#include "CDNP3AdvanceSettingDlg.h"
#include "CDNP3OneMasterDlg.h"
#include "PageHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Typing 65 characters leaves the 64 the name takes, and Apply stores all 64.
TEST(Dnp3MasterChoicesTest, TheMasterNameTakesSixtyFourCharacters)
{
    PageHarness<CDNP3OneMasterDlg> harness;
    harness.Show(NodeFor(129, QStringLiteral("DNP3")));
    harness.page().activateWindow();
    auto* name = harness.page().item<QLineEdit>(Dnp3MasterPage::kEditName);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QString(65, QLatin1Char('N')));
    EXPECT_EQ(name->text(), QString(64, QLatin1Char('N')));
    harness.Press(Dnp3MasterPage::kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    EXPECT_EQ(harness.model().GetDnp3Outstation().Masters.front().Name, QString(64, QLatin1Char('N')));
}

TEST(Dnp3MasterChoicesTest, TheConfirmModeAndOverflowShowTheirStoredEntries)
{
    using namespace Dnp3AdvancedDialog;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    DNP3_OUTSTATION_SETTINGS outstation;
    outstation.Masters.front().DLConfirmMode = 1;
    outstation.Masters.front().EventBufferOverflow = 1;
    CDNP3AdvanceSettingDlg dialog(0, &outstation);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    auto* mode = dialog.item<QComboBox>(kComboDLConfirmMode);
    EXPECT_EQ(mode->currentText(), "Always");
    EXPECT_EQ(dialog.item<QComboBox>(kComboBufferOverflow)->currentText(), "Discard Newest");
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Up);
    EXPECT_EQ(mode->currentText(), "Never");
    PressButton(dialog, kButtonStore);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(outstation.Masters.front().DLConfirmMode, 0);
    EXPECT_EQ(outstation.Masters.front().EventBufferOverflow, 1);
}

// The event storages have no range of their own: any whole number is stored, but an emptied field
// or a number in another form is refused by its label and nothing is stored. The three start apart,
// so a value stored into a twin shows.
TEST(Dnp3MasterChoicesTest, TheEventStoragesRefuseAnEmptyFieldAndAnotherForm)
{
    using namespace Dnp3AdvancedDialog;
    const struct {
        ControlId edit;
        const char* typed;
        const char* message; // empty: stored
        int binary, analog, counter;
    } rows[] = {
        {kEditBinaryStorage, " 700 ", "", 700, 200, 300},
        {kEditAnalogStorage, "-0", "", 100, 0, 300},
        {kEditCounterStorage, "2147483647", "", 100, 200, 2147483647},
        {kEditBinaryStorage, "", "No entry in \"Binary event storage\": this field needs a value.", 100, 200, 300},
        {kEditAnalogStorage, "  ", "No entry in \"Analog event storage\": this field needs a value.", 100, 200, 300},
        {kEditCounterStorage, "2,5",
         "Counter event storage: \"2,5\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only "
         "in front (such as 250).",
         100, 200, 300},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("typed \"") + row.typed + "\"");
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scopedBoxes{boxes};
        DNP3_OUTSTATION_SETTINGS outstation;
        auto& master = outstation.Masters.front();
        master.MaximumBinaryEventStorage = 100;
        master.MaximumAnalogEventStorage = 200;
        master.MaximumCounterEventStorage = 300;
        CDNP3AdvanceSettingDlg dialog(0, &outstation);
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        dialog.activateWindow();
        auto* edit = dialog.item<QLineEdit>(row.edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(row.typed));
        PressButton(dialog, kButtonStore);
        const QStringList expected =
            *row.message ? QStringList{QString::fromUtf8(row.message)} : QStringList{};
        QStringList shown;
        for (const QString& text : boxes.texts())
            shown.append(text.trimmed());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(master.MaximumBinaryEventStorage, row.binary);
        EXPECT_EQ(master.MaximumAnalogEventStorage, row.analog);
        EXPECT_EQ(master.MaximumCounterEventStorage, row.counter);
    }
}

} // namespace
