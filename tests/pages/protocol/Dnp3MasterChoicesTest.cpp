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

} // namespace
