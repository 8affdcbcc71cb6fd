/*
 * Hooks focus events through an event filter parented to the watched widget, so the filter is
 * destroyed with that widget. On top of this it builds a check that runs when a line edit the user
 * typed into loses the focus.
 */
#include "EditFocusHooks.h"

#include "PressedButtonFocus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>

#include <memory>

namespace {

class FocusFilter : public QObject {
public:
    FocusFilter(QObject* parent, QEvent::Type type, std::function<void(Qt::FocusReason)> handler)
        : QObject(parent), type_(type), handler_(std::move(handler))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            handler_(static_cast<QFocusEvent*>(event)->reason());
        // The base result is returned, so the filter only watches and the event still reaches the
        // widget.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void(Qt::FocusReason)> handler_;
};

void onFocusEvent(QWidget& widget, QEvent::Type type, std::function<void(Qt::FocusReason)> handler)
{
    widget.installEventFilter(new FocusFilter(&widget, type, std::move(handler)));
}

} // namespace

void OnFocusEvent(QWidget& widget, QEvent::Type type, std::function<void()> handler)
{
    onFocusEvent(widget, type, [handler = std::move(handler)](Qt::FocusReason) { handler(); });
}

void CheckEditOnFocusLoss(QLineEdit& edit, std::function<bool()> armed, std::function<bool()> check,
                          QPointer<QWidget> checkedBy)
{
    // A flag shared by the textEdited slot and the focus handler: typing sets it, and each check
    // clears it.
    auto edited = std::make_shared<bool>(false);
    // Qt emits textEdited only for the user's edits, not for setText, so text the page fills in
    // never arms the check.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [edited] { *edited = true; });
    onFocusEvent(edit, QEvent::FocusOut,
                 [&edit, edited, armed = std::move(armed), check = std::move(check), checkedBy](Qt::FocusReason reason) {
        if (!armed() || !*edited || FocusGoesToPressedButton(checkedBy, reason))
            return;
        *edited = false;
        if (check())
            return;
        *edited = true;
        edit.setFocus();
    });
}
