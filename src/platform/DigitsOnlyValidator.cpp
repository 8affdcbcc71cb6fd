#include "DigitsOnlyValidator.h"

#include "InputNotice.h"
#include "LanguagePack.h"
#include "TextFormat.h"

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

// A number copied from a table or a text comes with blanks or a line end around it; only blanks
// stay blanks (and are refused as such).
QString withoutSurroundingBlanks(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? text : trimmed;
}

} // namespace

DigitsOnlyValidator::DigitsOnlyValidator(QLineEdit& edit) : QValidator(&edit), edit_(edit)
{
    edit.installEventFilter(this);
    // An editable combo box has the focus and hands the keys to its edit directly.
    if (auto* combo = qobject_cast<QComboBox*>(edit.parentWidget()); combo && combo->lineEdit() == &edit)
        combo->installEventFilter(this);
}

void DigitsOnlyValidator::Set(QLineEdit& edit, bool digitsOnly)
{
    auto* rule = edit.findChild<DigitsOnlyValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (digitsOnly && !rule)
        rule = new DigitsOnlyValidator(edit);
    edit.setValidator(digitsOnly ? rule : nullptr);
}

bool DigitsOnlyValidator::IsSet(const QLineEdit& edit)
{
    return qobject_cast<const DigitsOnlyValidator*>(edit.validator()) != nullptr;
}

bool DigitsOnlyValidator::IsDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The edit asks on every change, also when code sets its text: only a change while the user works
// in the field (it has the focus) is the user's, and only that one hears why it was refused.
QValidator::State DigitsOnlyValidator::validate(QString& input, int& /*pos*/) const
{
    if (IsDigits(input))
        return Acceptable;
    if (edit_.hasFocus())
        InputNotice::Show(edit_, LoadLangString(kStringOnlyNumber));
    return Invalid;
}

bool DigitsOnlyValidator::isHandled(QEvent::Type type)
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

bool DigitsOnlyValidator::isActive() const
{
    return edit_.validator() == this && !edit_.isReadOnly();
}

QString DigitsOnlyValidator::refusal(const QString& entry, Place place) const
{
    if (!IsDigits(entry))
        return LoadLangString(kStringOnlyNumber);
    const qsizetype replaced = place == Place::OverSelection ? edit_.selectedText().size() : 0;
    if (edit_.text().size() - replaced + entry.size() > edit_.maxLength())
        return FormatLangString(kStringTooManyDigits, edit_.maxLength());
    return {};
}

bool DigitsOnlyValidator::refused(const QString& entry, Place place) const
{
    const QString reason = refusal(entry, place);
    if (reason.isEmpty())
        return false;
    InputNotice::Show(edit_, reason);
    return true;
}

bool DigitsOnlyValidator::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a dying edit still sends its focus-out here, after its own part is gone.
    if (!isHandled(event->type()) || !isActive())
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

bool DigitsOnlyValidator::onKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard, Place::OverSelection);
        return true;
    }
    return typesText(key) && refused(key.text(), Place::OverSelection);
}

bool DigitsOnlyValidator::onInputMethod(const QInputMethodEvent& input)
{
    return !input.commitString().isEmpty() && refused(input.commitString(), Place::OverSelection);
}

// A drop lands where the mouse is, whether the field has the focus or not.
bool DigitsOnlyValidator::onDrop(QDropEvent& drop)
{
    const QString text = drop.mimeData() ? drop.mimeData()->text() : QString();
    if (text.isEmpty())
        return false;
    const QString number = withoutSurroundingBlanks(text);
    if (refused(number, Place::AtCursor)) {
        drop.ignore(); // the source keeps what was dragged
        return true;
    }
    if (number == text)
        return false;
    QMimeData trimmed;
    trimmed.setText(number);
    QDropEvent trimmedDrop(drop.position(), drop.possibleActions(), &trimmed, drop.buttons(), drop.modifiers());
    trimmedDrop.setDropAction(drop.dropAction());
    static_cast<QObject&>(edit_).event(&trimmedDrop);
    drop.setDropAction(trimmedDrop.dropAction());
    drop.setAccepted(trimmedDrop.isAccepted());
    return true;
}

// The edit's own menu, its Paste weighed as Ctrl+V is. The entry is known by what it does (its
// text is translated): it is the one connected to the edit's paste.
bool DigitsOnlyValidator::onContextMenu(const QContextMenuEvent& request)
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

void DigitsOnlyValidator::paste(QClipboard::Mode mode, Place place)
{
    const QString number = withoutSurroundingBlanks(QGuiApplication::clipboard()->text(mode));
    if (number.isEmpty() || refused(number, place))
        return;
    if (place == Place::AtCursor)
        edit_.deselect();
    edit_.insert(number);
}
