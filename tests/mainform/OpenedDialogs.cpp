/*
 * Recognises a dialog by the visible buttons it shows and changes it as a user would.
 * VisibleButton is the base of the button checks: ListDialogWayOut, EditsAList and
 * StoresTypedValues each ask it for one or more texts, and a dialog counts only when every button
 * asked for is found. TypeIntoFirstField and SelectFirstRow send real mouse and key events through
 * QTest, so the dialog's own handlers see the change as they would from a user.
 */
#include "OpenedDialogs.h"

#include "CListCtrlEx.h"
#include "CPropertyUIDialog.h"
#include "DialogControls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

QPushButton* VisibleButton(const QWidget& window, const QStringList& texts)
{
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // A button whose top-level window is not the dialog's own is skipped, even though
        // findChildren reaches it as a QObject child. The ampersand is removed from a copy only,
        // so "&Add" matches "Add" and the button's text is left as it was. The first match in
        // findChildren order wins.
        if (button->isVisible() && button->isEnabled() && button->window() == window.window() &&
            texts.contains(QString(button->text()).remove(u'&')))
            return button;
    }
    return nullptr;
}

QPushButton* ListDialogWayOut(const QDialog& dialog)
{
    return VisibleButton(dialog, {QStringLiteral("OK"), QStringLiteral("Close")});
}

bool EditsAList(const QDialog& dialog)
{
    return VisibleButton(dialog, {QStringLiteral("Add")}) && VisibleButton(dialog, {QStringLiteral("Modify")}) &&
           ListDialogWayOut(dialog);
}

bool StoresTypedValues(const QDialog& dialog)
{
    return VisibleButton(dialog, {QStringLiteral("Store")}) && VisibleButton(dialog, {QStringLiteral("Close")});
}

unsigned TemplateOf(const QDialog& dialog)
{
    const auto* controls = dynamic_cast<const DialogControls*>(&dialog);
    // A dialog that does not derive from DialogControls gives 0, the value the header reserves for
    // a dialog not built from a template.
    return controls ? controls->templateId() : 0;
}

bool TypeIntoFirstField(QDialog& dialog)
{
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        // Line edits inside spin boxes and combo boxes are skipped, because findChildren returns
        // them too and a key there would change a number or a selection, not a text field. Such a
        // combo is left to the second loop.
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() &&
            !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) && !qobject_cast<QComboBox*>(edit->parentWidget())) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_End);
            // End, then 7, appends a digit, so the text always differs from what it held: "12"
            // becomes "127", and an empty field becomes "7".
            QTest::keyClick(edit, Qt::Key_7);
            return true;
        }
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        // A combo needs at least two entries to move. Down is pressed unless the current entry is
        // the last one, and then Up, so the selection changes either way.
        if (combo->isVisible() && combo->isEnabled() && combo->count() > 1) {
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
            return true;
        }
    }
    return false;
}

void SelectFirstRow(CPropertyUIDialog& page)
{
    CListCtrlEx* list = page.MainList();
    // Nothing is clicked when there is no list, when it is empty, or when a row is already
    // selected, so a second call keeps the user's choice.
    if (!list || list->GetItemCount() == 0 || !list->GetSelectedRows().isEmpty())
        return;
    const QModelIndex first = list->model()->index(0, 1);
    // The click lands on the centre of column 1 of row 0. processEvents lets the selection reach
    // the page before the caller presses a button that acts on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    QApplication::processEvents();
}
