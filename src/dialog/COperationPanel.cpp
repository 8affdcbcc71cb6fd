/*
 * Makes the panel an embedded child widget whose Enter and Esc go to the tool dialog. FillAsHeld
 * raises filling_, which the typed-values guard reads to tell the panel's own fills from input.
 */
#include "COperationPanel.h"

#include "AccessibleEmbeddedDialog.h"

#include <QKeyEvent>

COperationPanel::COperationPanel(unsigned templateId, int commandId, int width, int height, QWidget* toolDialog)
    : CDialogBase(templateId, toolDialog), commandId_(commandId), width_(width), height_(height),
      toolDialog_(toolDialog)
{
    setWindowFlags(Qt::Widget);
    AccessibleEmbeddedDialog::Install(); // a panel of the tool dialog, not a dialog of its own
    typed_.SetOkStartsOperation(); // the tool dialog's OK runs the operation
}

bool COperationPanel::CreateInPlace(const QPoint& place)
{
    if (!Create())
        return false;
    setGeometry(place.x(), place.y(), width_, height_);
    show();
    typed_.Watch();
    return true;
}

void COperationPanel::FillAsHeld(const std::function<void()>& fill)
{
    // Restoring the outer value keeps filling_ true after a nested fill ends inside an outer one.
    const bool outer = filling_;
    filling_ = true;
    fill();
    filling_ = outer;
}

void COperationPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // An ignored key event goes on to the parent, the tool dialog.
        event->ignore();
        return;
    }
    CDialogBase::keyPressEvent(event);
}
