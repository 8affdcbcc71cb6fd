// Every dialog that edits a list (its Add, Modify and a way out, OK or Close) or stores typed
// values with a button of its own (Store, then Close), reached by a button of a page of the page
// table over the rich project: left untouched by each way out it asks nothing; with something
// typed into its first field it asks once on each way out (Cancel keeps it open), and No to the
// question of its button lets it go.
#include "CDeviceForm.h"
#include "CListEditDlg.h"
#include "LeaveQuestion.h"
#include "ListDialogLeaving.h"
#include "MainWindowFixture.h"
#include "OpenedDialogs.h"
#include "PropertyPageTable.h"

#include <QDialog>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

#include <iostream>

namespace {

// The recipient editors, the command editor, the HART sensors and the DNP3 advanced settings: the
// sweep must reach them all.
const QSet<unsigned> kKnownListDialogs = {821, 712, 167, 1525, 1526};

class ListDialogLeaveSweepTest : public RichProjectWindowFixture {
public:
    // Clicks the button; a list dialog it opens is taken through the steps, any other cancelled.
    // The list dialog's template, 0 when none opened.
    unsigned openAndRun(QPushButton& button, const std::function<void(QDialog&)>& steps)
    {
        unsigned opened = 0;
        ClickAndRunOpened(button, [&](QDialog& dialog) {
            if (!EditsAList(dialog) && !StoresTypedValues(dialog)) {
                dialog.done(IDCANCEL);
                return;
            }
            opened = TemplateOf(dialog);
            steps(dialog);
        });
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        return opened;
    }

    // The list dialog the button opens, left untouched by each way out, then with a field typed.
    void sweepListDialog(QPushButton& button)
    {
        for (const DialogLeave how : kDialogLeaves) {
            SCOPED_TRACE(testing::Message() << "untouched, " << DialogLeaveName(how));
            boxes.Clear();
            openAndRun(button, [&](QDialog& dialog) {
                LeaveDialog(dialog, how, ListDialogWayOut(dialog));
                EXPECT_FALSE(dialog.isVisible()) << "it lets the user go";
            });
            EXPECT_EQ(boxes.texts(), QStringList{}) << "nothing typed, nothing asked";
        }
        boxes.Clear();
        openAndRun(button, [&](QDialog& dialog) {
            ASSERT_TRUE(TypeIntoFirstField(dialog)) << "no field to type into";
            // OK or Close asks about what was typed; Escape and the window's close whether to drop it.
            const QStringList questions{FormatLangString(ListDialogQuestion::kStringAddTyped, dialog.windowTitle()),
                                        FormatLangString(ListDialogQuestion::kStringModifyTyped, dialog.windowTitle()),
                                        FormatLangString(ListDialogQuestion::kStringDropTyped, dialog.windowTitle()),
                                        FormatLangString(LeaveQuestion::kStringUnstoredValues, dialog.windowTitle())};
            for (const DialogLeave how : kDialogLeaves) {
                SCOPED_TRACE(testing::Message() << "typed, " << DialogLeaveName(how));
                boxes.Clear();
                boxes.QueueAnswer(IDCANCEL);
                LeaveDialog(dialog, how, ListDialogWayOut(dialog));
                ASSERT_EQ(boxes.texts().size(), 1) << "asked once";
                EXPECT_TRUE(questions.contains(boxes.texts().front())) << boxes.texts().front().toStdString();
                const unsigned buttons = boxes.boxes().front().flags & kMessageBoxButtonsMask;
                EXPECT_TRUE(buttons == MB_YESNOCANCEL || buttons == MB_YESNO) << buttons;
                ASSERT_TRUE(dialog.isVisible()) << "Cancel stays";
            }
            boxes.Clear();
            boxes.QueueAnswer(IDNO);
            LeaveDialog(dialog, DialogLeave::Button, ListDialogWayOut(dialog));
            EXPECT_EQ(boxes.texts().size(), 1);
            EXPECT_FALSE(dialog.isVisible()) << "No lets the user go";
        });
    }
};

TEST_F(ListDialogLeaveSweepTest, EveryListDialogAsksOnceAboutATypedEntryAndNeverWhenUntouched)
{
    static const QStringList kPagesOwnButtons{QStringLiteral("Add"), QStringLiteral("Modify"), QStringLiteral("Delete"),
                                              QStringLiteral("Apply")};
    QMap<unsigned, QString> met; // template -> the page and button that opened it
    const auto firstRowShown = [](CPropertyUIDialog& page) {
        SelectFirstRow(page);
        return true;
    };
    forEachPageButton(kPagesOwnButtons, firstRowShown,
                      [&](const PropertyPageKind& kind, CPropertyUIDialog& page, QPushButton& button) {
                          boxes.Clear();
                          const unsigned opened = openAndRun(button, [](QDialog& dialog) { dialog.done(IDCANCEL); });
                          if (opened != 0 && !met.contains(opened)) {
                              met.insert(opened, pageButtonLabel(kind, button));
                              sweepListDialog(button);
                          }
                          if (page.HasUnappliedEdits())
                              page.DiscardEdits();
                      });
    for (const unsigned known : kKnownListDialogs)
        EXPECT_TRUE(met.contains(known)) << "the sweep did not reach list dialog " << known;
    for (auto it = met.cbegin(); it != met.cend(); ++it)
        std::cout << "list dialog " << it.key() << " from " << it.value().toStdString() << '\n';
}

} // namespace
