// The DNP3 advanced settings opened with the page's Advanced button: a value typed and not stored
// is asked about at Close, Escape and the window's close. Yes stores it (a value out of its range
// keeps the dialog open with the range's box), No leaves the model as it was, Cancel stays.
// Untouched, or after Defaults, every way out closes unasked and stores nothing.
#include "CDNP3AdvanceSettingDlg.h"
#include "CDNP3OneMasterDlg.h"
#include "LeaveQuestion.h"
#include "ListDialogLeaving.h"
#include "PageHarness.h"
#include "TextFormat.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace Dnp3AdvancedDialog;

const QString kQuestion = QStringLiteral(
    "The dialog \"DNP3 Advanced Settings\" holds values typed into its fields that are not stored yet. Store "
    "them?\nYes stores them and closes the dialog; No discards them and closes the dialog, the project keeping "
    "what it held; Cancel stays in the dialog.");

void retype(DialogControls& dialog, ControlId field, const QString& text)
{
    QTest::mouseClick(dialog.control(field), Qt::LeftButton);
    QTest::keyClick(dialog.control(field), Qt::Key_A, Qt::ControlModifier);
    TypeText(*dialog.control(field), text);
}

class Dnp3AdvancedLeaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness.Show(NodeFor(129, QStringLiteral("DNP3")));
        harness.page().activateWindow();
        master().FragmentMaxSize = 512;
        master().UnsolicitedTimeout = 7;
    }

    DNP3_MASTER_ITEM_SETTINGS& master() { return harness.model().GetDnp3Outstation().Masters.front(); }

    // Opens the dialog with the page's button and takes the steps in it; false when none opened.
    bool runDialog(const std::function<void(CDNP3AdvanceSettingDlg&)>& steps)
    {
        return ClickAndRunOpened(*harness.page().control(Dnp3MasterPage::kButtonAdvanced), [&](QDialog& dialog) {
            steps(dynamic_cast<CDNP3AdvanceSettingDlg&>(dialog));
        });
    }

    PageHarness<CDNP3OneMasterDlg> harness;
};

TEST_F(Dnp3AdvancedLeaveTest, ATypedValueIsAskedAboutOnEveryWayOut)
{
    const struct {
        int answer;
        qint32 stored; // the model's fragment size afterwards
        bool staysOpen;
    } answers[] = {{IDYES, 2048, false}, {IDNO, 512, false}, {IDCANCEL, 512, true}};
    for (const DialogLeave how : kDialogLeaves) {
        for (const auto& a : answers) {
            SCOPED_TRACE(testing::Message() << DialogLeaveName(how) << ", " << DialogAnswerName(a.answer));
            master().FragmentMaxSize = 512;
            harness.Forget();
            ASSERT_TRUE(runDialog([&](CDNP3AdvanceSettingDlg& dialog) {
                EXPECT_EQ(dialog.itemText(kEditFragmentSize), QStringLiteral("512"));
                retype(dialog, kEditFragmentSize, QStringLiteral("2048"));
                harness.boxes().QueueAnswer(a.answer);
                LeaveDialog(dialog, how, dialog.control(kButtonClose));
                EXPECT_EQ(harness.messages(), QStringList{kQuestion});
                EXPECT_EQ(master().FragmentMaxSize, a.stored);
                EXPECT_EQ(dialog.isVisible(), a.staysOpen);
                if (dialog.isVisible()) {
                    EXPECT_EQ(dialog.itemText(kEditFragmentSize), QStringLiteral("2048")) << "what was typed stays";
                    harness.boxes().QueueAnswer(IDNO);
                    LeaveDialog(dialog, how, dialog.control(kButtonClose));
                    EXPECT_FALSE(dialog.isVisible());
                }
            }));
            EXPECT_EQ(master().FragmentMaxSize, a.stored);
            EXPECT_EQ(master().UnsolicitedTimeout, 7) << "the other values as they were";
        }
    }
}

TEST_F(Dnp3AdvancedLeaveTest, NothingTypedOrDefaultsShownCloseUnaskedAndStoreNothing)
{
    for (const DialogLeave how : kDialogLeaves) {
        SCOPED_TRACE(DialogLeaveName(how));
        harness.Forget();
        ASSERT_TRUE(runDialog([&](CDNP3AdvanceSettingDlg& dialog) {
            // Typed back to what it showed: nothing to store.
            retype(dialog, kEditUnsolicitedTimeout, QStringLiteral("9"));
            retype(dialog, kEditUnsolicitedTimeout, QStringLiteral("7"));
            LeaveDialog(dialog, how, dialog.control(kButtonClose));
            EXPECT_FALSE(dialog.isVisible());
        }));
        harness.Forget();
        ASSERT_TRUE(runDialog([&](CDNP3AdvanceSettingDlg& dialog) {
            retype(dialog, kEditFragmentSize, QStringLiteral("2048"));
            QTest::mouseClick(dialog.control(kButtonDefaults), Qt::LeftButton);
            EXPECT_EQ(dialog.itemText(kEditFragmentSize), QStringLiteral("0"));
            LeaveDialog(dialog, how, dialog.control(kButtonClose));
            EXPECT_FALSE(dialog.isVisible());
        }));
        EXPECT_EQ(harness.messages(), QStringList{});
        EXPECT_EQ(master().FragmentMaxSize, 512);
        EXPECT_EQ(master().UnsolicitedTimeout, 7);
    }
}

// Yes with a value out of its range: the range's box, the dialog stays with what was typed.
TEST_F(Dnp3AdvancedLeaveTest, AYesRefusedByTheRangeKeepsTheDialogOpen)
{
    ASSERT_TRUE(runDialog([&](CDNP3AdvanceSettingDlg& dialog) {
        retype(dialog, kEditFragmentSize, QStringLiteral("65520"));
        harness.boxes().QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Button, dialog.control(kButtonClose));
        ASSERT_EQ(harness.messages().size(), 2);
        EXPECT_EQ(harness.messages().front(), kQuestion);
        EXPECT_TRUE(harness.messages().back().contains(QStringLiteral("65519"))) << harness.messages().back().toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.itemText(kEditFragmentSize), QStringLiteral("65520"));
        harness.Forget();
        retype(dialog, kEditFragmentSize, QStringLiteral("65519"));
        harness.boxes().QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Escape, dialog.control(kButtonClose));
        EXPECT_EQ(harness.messages(), QStringList{kQuestion});
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(master().FragmentMaxSize, 65519);
}

} // namespace
