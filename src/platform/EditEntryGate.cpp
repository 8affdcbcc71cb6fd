#include "EditEntryGate.h"

#include "InputNotice.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

// Whether the edit types the key's text: a printable character, Ctrl not held (its own rule).
bool typesText(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.isEmpty() || key.modifiers() == Qt::ControlModifier ||
        key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar first = text.front();
    return first.isPrint() || first.isHighSurrogate() || first.category() == QChar::Other_PrivateUse ||
           first.category() == QChar::Other_Format;
}

} // namespace

EditEntryGate::EditEntryGate(QLineEdit& edit, Rule rule) : QObject(&edit), edit_(edit), rule_(std::move(rule))
{
    edit.installEventFilter(this);
    // An editable combo box has the focus and hands the keys to its edit directly.
    if (auto* combo = qobject_cast<QComboBox*>(edit.parentWidget()); combo && combo->lineEdit() == &edit)
        combo->installEventFilter(this);
}

QString EditEntryGate::TextWith(const QLineEdit& edit, const QString& entry, Place place)
{
    QString text = edit.text();
    if (place == Place::OverSelection && edit.hasSelectedText())
        return text.replace(edit.selectionStart(), edit.selectedText().size(), entry);
    return text.insert(edit.cursorPosition(), entry);
}

bool EditEntryGate::isHandled(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

QString EditEntryGate::pastedText(const QString& text) const
{
    return rule_.pasted ? rule_.pasted(text) : text;
}

bool EditEntryGate::refused(const QString& entry, Place place) const
{
    const QString reason = rule_.refusal(entry, place);
    if (reason.isEmpty())
        return false;
    InputNotice::Show(edit_, reason);
    return true;
}

bool EditEntryGate::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a dying edit still sends its focus-out here, after its own part is gone.
    if (!isHandled(event->type()) || edit_.isReadOnly() || !rule_.active())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return onKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::InputMethod:
        return onInputMethod(static_cast<const QInputMethodEvent&>(*event));
    default:
        break;
    }
    if (watched != &edit_)
        return false;
    switch (event->type()) {
    case QEvent::Drop:
        return onDrop(static_cast<QDropEvent&>(*event));
    case QEvent::ContextMenu:
        return onContextMenu(static_cast<const QContextMenuEvent&>(*event));
    case QEvent::MouseButtonRelease:
        // Where the system has a selection to paste (X11), the middle button pastes it.
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            paste(QClipboard::Selection, Place::AtCursor);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool EditEntryGate::onKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard, Place::OverSelection);
        return true;
    }
    return typesText(key) && refused(key.text(), Place::OverSelection);
}

bool EditEntryGate::onInputMethod(const QInputMethodEvent& input)
{
    return !input.commitString().isEmpty() && refused(input.commitString(), Place::OverSelection);
}

// A drop lands where the mouse is, whether the field has the focus or not.
bool EditEntryGate::onDrop(QDropEvent& drop)
{
    const QString text = drop.mimeData() ? drop.mimeData()->text() : QString();
    if (text.isEmpty())
        return false;
    const QString entry = pastedText(text);
    if (refused(entry, Place::AtCursor)) {
        drop.ignore(); // the source keeps what was dragged
        return true;
    }
    if (entry == text)
        return false;
    QMimeData changed;
    changed.setText(entry);
    QDropEvent changedDrop(drop.position(), drop.possibleActions(), &changed, drop.buttons(), drop.modifiers());
    changedDrop.setDropAction(drop.dropAction());
    static_cast<QObject&>(edit_).event(&changedDrop);
    drop.setDropAction(changedDrop.dropAction());
    drop.setAccepted(changedDrop.isAccepted());
    return true;
}

// The edit's own menu, its Paste weighed as Ctrl+V is. The entry is known by what it does (its
// text is translated): it is the one connected to the edit's paste.
bool EditEntryGate::onContextMenu(const QContextMenuEvent& request)
{
    QMenu* menu = edit_.createStandardContextMenu();
    if (!menu)
        return false;
    const QList<QAction*> entries = menu->actions();
    const auto pasteEntry = std::find_if(entries.begin(), entries.end(), [this](QAction* entry) {
        return disconnect(entry, &QAction::triggered, &edit_, &QLineEdit::paste) ||
               disconnect(entry, SIGNAL(triggered()), &edit_, SLOT(paste()));
    });
    if (pasteEntry == entries.end()) {
        delete menu;
        return false;
    }
    connect(*pasteEntry, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard, Place::OverSelection); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request.globalPos());
    return true;
}

void EditEntryGate::paste(QClipboard::Mode mode, Place place)
{
    const QString entry = pastedText(QGuiApplication::clipboard()->text(mode));
    if (entry.isEmpty() || refused(entry, place))
        return;
    if (place == Place::AtCursor)
        edit_.deselect();
    edit_.insert(entry);
}
