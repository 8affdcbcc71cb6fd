#include "CDialogBase.h"

#include "KeyboardNavigation.h"
#include "ScreenFit.h"
#include "WindowActivation.h"

#include <QKeyEvent>

namespace {

constexpr int kNotCreated = -1;

} // namespace

CDialogBase::CDialogBase(unsigned templateId, QWidget* parent) : QDialog(parent), DialogControls(templateId)
{}

CDialogBase::CDialogBase(DialogTemplate dialogTemplate, QWidget* parent)
    : QDialog(parent), DialogControls(std::move(dialogTemplate))
{}

void CDialogBase::OnControlsBuilt()
{
    if (hasControl(IDOK))
        onClicked(IDOK, [this] { OnOK(); });
    if (hasControl(IDCANCEL))
        onClicked(IDCANCEL, [this] { OnCancel(); });
    OnInitDialog();
}

int CDialogBase::DoModal()
{
    if (!Create())
        return kNotCreated;
    const int result = exec();
    // The window it was opened over works on; a window manager just started may give the keys to
    // nobody.
    if (QWidget* owner = parentWidget())
        GiveActivationBack(owner->window());
    return result;
}

void CDialogBase::reject()
{
    if (dismiss_)
        dismiss_([this] { OnOK(); }, [this] { OnCancel(); });
    else
        OnCancel();
}

void CDialogBase::keyPressEvent(QKeyEvent* event)
{
    if (!IsEnterKey(*event)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A button that does not press itself on Enter (a tool button, or one that is not the
    // dialog's) is pressed here, never the default button in its place.
    if (PressFocusedButton(*this)) {
        event->accept();
        return;
    }
    OnEnterInField(event);
}

void CDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A panel inside another window is placed by that window's layout: moved here, it would jump
    // back at the layout's next pass.
    if (!isWindow())
        return;
    // A window nobody sized was given Qt's least window (at least 200 x 100 where its layout may
    // grow) held to two thirds of the screen: it takes what its controls ask instead, while the
    // screen has room for it.
    if (!testAttribute(Qt::WA_Resized))
        resize(ControlsAskedSize(*this));
    FitWindowToScreen(*this);
    // A window manager just started does not always give a new window the keys.
    GiveActivationBack(this);
    // It opens with the keys in its first field to fill, unless it chose a control itself.
    if (!event->spontaneous() && !focusWidget()) {
        if (QWidget* field = FirstFieldToFill(*this))
            field->setFocus(Qt::TabFocusReason);
    }
}
