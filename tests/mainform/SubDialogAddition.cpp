/*
 * Answers a modal sub-dialog from a test. ClickAndAddThroughSubDialog queues a zero-delay timer
 * and then clicks the opener. When the click opens a dialog with its own modal loop, the timer
 * fires inside that loop, takes the active modal widget and hands it by type to chooseLastTag or
 * addRecipient, which close it and report what was added. The answer is captured by reference and
 * filled before the click returns. A second timer rejects the dialog after kHangGuard, so an
 * answer that stalls ends the loop.
 */
#include "SubDialogAddition.h"

#include "CListCtrlEx.h"
#include "CRecipientEditDlg.h"
#include "CTagChooserDlg.h"
#include "CTagSelectDlgIds.h"
#include "MessageBoxService.h"
#include "NoticeableDelays.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {

// The chooser's tag names sit in column 1, where both the click and the read happen.
constexpr int kChooserNameColumn = 1;

void clickOn(QWidget* widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton);
}

// The chooser's last row, clicked, then OK; Cancel when the chooser stays open.
QStringList chooseLastTag(CTagChooserDlg& chooser)
{
    auto* list = chooser.item<CListCtrlEx>(kListTagSelect);
    // With no list or no rows there is nothing to take, so the chooser is rejected and the empty
    // result means cancelled.
    if (!list || list->GetItemCount() == 0) {
        static_cast<QDialog&>(chooser).reject();
        return {};
    }
    const int row = list->GetItemCount() - 1;
    const QModelIndex index = list->model()->index(row, kChooserNameColumn);
    // Scrolling first makes sure the visual rect, and so the click, land on a row that is shown.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    const QString name = list->GetItemText(row, kChooserNameColumn);
    clickOn(chooser.control(IDOK));
    // If OK leaves the chooser open, Cancel closes it, yet the name read above is still returned.
    if (chooser.isVisible())
        clickOn(chooser.control(IDCANCEL));
    return {name};
}

// A new recipient typed into the editor's fields, its Add, then OK.
QStringList addRecipient(CRecipientEditDlg& editor)
{
    // The counter lives across calls, so each call types a fresh address: ops1, ops2 and so on.
    static int next = 0;
    const RecipientEditorKind& kind = editor.Kind();
    const QString mail = QStringLiteral("ops%1@example.com").arg(++next);
    // A kind that has no validator, or whose validator rejects the mail, gets digits instead: with
    // next 3 the address is "0912000003", the number padded to six places.
    const QString address = kind.isValidAddress && kind.isValidAddress(mail)
                                ? mail
                                : QStringLiteral("0912%1").arg(next, 6, 10, QLatin1Char('0'));
    QTest::mouseClick(editor.control(kind.addressEdit), Qt::LeftButton);
    QTest::keyClicks(editor.control(kind.addressEdit), address);
    QTest::mouseClick(editor.control(kind.nameEdit), Qt::LeftButton);
    QTest::keyClicks(editor.control(kind.nameEdit), QStringLiteral("Ops"));
    clickOn(editor.control(kind.addButton));
    clickOn(editor.control(kind.okButton));
    return {address};
}

} // namespace

SubDialogAnswer ClickAndAddThroughSubDialog(QWidget& opener)
{
    SubDialogAnswer answer;
    QTimer::singleShot(0, [&answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.opened = true;
        // Should the answer stop short, the dialog still closes: the failure shows, not a hang.
        QTimer::singleShot(NoticeableDelays::kHangGuard, dialog, &QDialog::reject);
        if (auto* chooser = qobject_cast<CTagChooserDlg*>(dialog))
            answer.added = chooseLastTag(*chooser);
        else if (auto* editor = qobject_cast<CRecipientEditDlg*>(dialog))
            answer.added = addRecipient(*editor);
        else
            dialog->reject();
    });
    QTest::mouseClick(&opener, Qt::LeftButton);
    // If the click opened no modal dialog, the zero timer fires here, finds no modal widget and
    // leaves opened false.
    QApplication::processEvents();
    return answer;
}
