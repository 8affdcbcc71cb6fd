// Every dialog with OK and Cancel that takes values (not a list dialog), reached by a button of a
// page of the page table over the rich project or by a drop list's entry that creates a tag:
// left untouched, Escape and the window's close ask
// nothing, nor does a tag chooser whose filter alone was moved; with a value put in (a digit typed
// into its first field, or another row chosen in a tag chooser) both ask once whether to take it,
// Cancel keeps the dialog open, and its Cancel button then drops the value unasked.
#include "CListCtrlEx.h"
#include "ListDialogLeaving.h"
#include "MainWindowFixture.h"
#include "OpenedDialogs.h"
#include "PropertyPageTable.h"
#include "TextFormat.h"
#include "TypedValuesGuard.h"

#include <QComboBox>
#include <QDialog>
#include <QMap>
#include <QPushButton>

#include <iostream>

namespace {

// The create-tag dialog, the tag chooser and the batch of internal variables: the sweep must
// reach them all.
const QSet<unsigned> kKnownTypedValuesDialogs = {210, 689, 823};

// The entry of a page's list of tags that opens the create-tag dialog.
const QString kCreateTagEntry = QStringLiteral("<Create a new tag...>");

constexpr DialogLeave kUnaskedWaysOut[] = {DialogLeave::Escape, DialogLeave::WindowClose};

bool takesValues(const QDialog& dialog)
{
    return VisibleButton(dialog, {QStringLiteral("OK")}) && VisibleButton(dialog, {QStringLiteral("Cancel")}) &&
           !EditsAList(dialog) && !StoresTypedValues(dialog);
}

// The list of a tag chooser, whose chosen rows its OK takes; null in other dialogs.
CListCtrlEx* chooserList(const QDialog& dialog)
{
    for (CListCtrlEx* list : dialog.findChildren<CListCtrlEx*>()) {
        if (list->isVisible())
            return list;
    }
    return nullptr;
}

// A value as the user puts it: another row than the one shown chosen in a tag chooser, else a
// digit typed into the first field; false when there is no room for one.
bool putValue(QDialog& dialog)
{
    CListCtrlEx* list = chooserList(dialog);
    if (!list)
        return TypeIntoFirstField(dialog);
    if (list->GetItemCount() < 2)
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    return list->GetSelectedRows() == QList<int>{1};
}

class TypedValuesDialogSweepTest : public RichProjectWindowFixture {
public:
    using Opener = std::function<void()>;

    // Opens a dialog; one that takes values is taken through the steps, any other cancelled. The
    // template of the dialog that takes values, 0 when none opened.
    unsigned openAndRun(const Opener& open, const std::function<void(QDialog&)>& steps)
    {
        unsigned opened = 0;
        RunOpened(open, [&](QDialog& dialog) {
            if (!takesValues(dialog)) {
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

    // The dialog opened so, left untouched (a chooser's filter moved) by each way out, then with a
    // value put in; false when no value could be put in.
    bool sweepDialog(const Opener& open)
    {
        for (const DialogLeave how : kUnaskedWaysOut) {
            SCOPED_TRACE(testing::Message() << "untouched, " << DialogLeaveName(how));
            boxes.Clear();
            openAndRun(open, [&](QDialog& dialog) {
                if (chooserList(dialog))
                    TypeIntoFirstField(dialog); // the filter
                LeaveDialog(dialog, how, nullptr);
                EXPECT_FALSE(dialog.isVisible()) << "it lets the user go";
            });
            EXPECT_EQ(boxes.texts(), QStringList{}) << "nothing put in, nothing asked";
        }
        bool put = false;
        boxes.Clear();
        openAndRun(open, [&](QDialog& dialog) {
            put = putValue(dialog);
            if (!put) {
                dialog.done(IDCANCEL);
                return;
            }
            const QString question = FormatLangString(TypedValuesQuestion::kStringUntakenValues, dialog.windowTitle());
            for (const DialogLeave how : kUnaskedWaysOut) {
                SCOPED_TRACE(testing::Message() << "a value put in, " << DialogLeaveName(how));
                boxes.Clear();
                boxes.QueueAnswer(IDCANCEL);
                LeaveDialog(dialog, how, nullptr);
                EXPECT_EQ(boxes.texts(), QStringList{question}) << "asked once";
                ASSERT_TRUE(dialog.isVisible()) << "Cancel stays";
            }
            boxes.Clear();
            LeaveDialog(dialog, DialogLeave::Button, VisibleButton(dialog, {QStringLiteral("Cancel")}));
            EXPECT_EQ(boxes.texts(), QStringList{}) << "its Cancel button drops the value unasked";
            EXPECT_FALSE(dialog.isVisible());
        });
        return put;
    }

    // The dialog the opener opens swept once per template: the first opening whose dialog takes a
    // value is recorded under the label.
    void sweepOnce(const Opener& open, const QString& label, QMap<unsigned, QString>& met)
    {
        boxes.Clear();
        const unsigned opened = openAndRun(open, [](QDialog& dialog) { dialog.done(IDCANCEL); });
        if (opened != 0 && !met.contains(opened) && sweepDialog(open))
            met.insert(opened, label);
    }
};

// The entry chosen by keys: the first, then down to it.
void chooseByKeys(QComboBox& combo, int entry)
{
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Home);
    for (int step = 0; step < entry; ++step)
        QTest::keyClick(&combo, Qt::Key_Down);
}

TEST_F(TypedValuesDialogSweepTest, EveryDialogThatTakesValuesAsksOnceAboutThemAndNeverWhenUntouched)
{
    // Add stays: the internal variables page's opens the batch dialog.
    static const QStringList kPagesOwnButtons{QStringLiteral("Modify"), QStringLiteral("Delete"),
                                              QStringLiteral("Apply")};
    QMap<unsigned, QString> met; // template -> the page and button or entry that opened it
    const auto firstRowShown = [](CPropertyUIDialog& page) {
        SelectFirstRow(page);
        return true;
    };
    forEachPageButton(kPagesOwnButtons, firstRowShown,
                      [&](const PropertyPageKind& kind, CPropertyUIDialog& page, QPushButton& button) {
                          sweepOnce([&button] { QTest::mouseClick(&button, Qt::LeftButton); },
                                    pageButtonLabel(kind, button), met);
                          if (page.HasUnappliedEdits())
                              page.DiscardEdits();
                      });
    const auto offersCreation = [](const QComboBox& combo, bool) {
        return !combo.isEditable() && combo.findText(kCreateTagEntry) >= 0;
    };
    forEachPageControl<QComboBox>(
        offersCreation, firstRowShown, [&](const PropertyPageKind& kind, CPropertyUIDialog& page, QComboBox& combo) {
            const QString label = QStringLiteral("%1 %2: %3").arg(kind.pageClass).arg(kind.formId).arg(kCreateTagEntry);
            SCOPED_TRACE(label.toStdString());
            sweepOnce([&combo] { chooseByKeys(combo, combo.findText(kCreateTagEntry)); }, label, met);
            if (page.HasUnappliedEdits())
                page.DiscardEdits();
        });
    for (const unsigned known : kKnownTypedValuesDialogs)
        EXPECT_TRUE(met.contains(known)) << "the sweep did not reach dialog " << known;
    for (auto it = met.cbegin(); it != met.cend(); ++it)
        std::cout << "dialog " << it.key() << " from " << it.value().toStdString() << '\n';
}

} // namespace
