#include "CFormBase.h"

#include "KeyboardNavigation.h"

#include <QKeyEvent>

CFormBase::CFormBase(unsigned templateId, QWidget* parent) : QWidget(parent), DialogControls(templateId)
{}

CFormBase::CFormBase(DialogTemplate dialogTemplate, QWidget* parent)
    : QWidget(parent), DialogControls(std::move(dialogTemplate))
{}

// A button outside a dialog does not press itself on Enter.
void CFormBase::keyPressEvent(QKeyEvent* event)
{
    if (IsEnterKey(*event) && PressFocusedButton(*this)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
