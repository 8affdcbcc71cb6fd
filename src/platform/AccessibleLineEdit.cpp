/*
 * Gives each QLineEdit this interface through a factory, installed once together with the event
 * filter. Text, caret and selection are read straight from the line edit, but a field that hides
 * its text gives its masks as its value and nothing through the offset reads. Edits from a screen
 * reader go through the line edit's own selection and insert calls.
 */
#include "AccessibleLineEdit.h"

#include "AccessibleEventFilter.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

QAccessibleInterface* lineEditFactory(const QString& className, QObject* object)
{
    // Other class names get null, so the object is left to other factories or to Qt's own
    // interface.
    if (className != QLatin1String(QLineEdit::staticMetaObject.className()))
        return nullptr;
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new AccessibleLineEdit(edit) : nullptr;
}

} // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
{
    // Objects connected to these signals are listed among the field's relations as controlled by
    // it.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

void AccessibleLineEdit::Install()
{
    // The factory and the event filter go in on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(lineEditFactory);
        AccessibleEventFilter::Install();
        return true;
    }();
    Q_UNUSED(installed);
}

QLineEdit* AccessibleLineEdit::lineEdit() const
{
    return static_cast<QLineEdit*>(widget());
}

bool AccessibleLineEdit::textShown() const
{
    return lineEdit()->echoMode() == QLineEdit::Normal;
}

QString AccessibleLineEdit::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Description) {
        const QString description = QAccessibleWidget::text(kind);
        // A field with no description of its own is described by its placeholder text.
        return description.isEmpty() ? lineEdit()->placeholderText() : description;
    }
    if (kind != QAccessible::Value)
        return QAccessibleWidget::text(kind);
    // A no-echo field gives no value at all, not even masks.
    if (lineEdit()->echoMode() == QLineEdit::NoEcho)
        return {};
    // A password is said as the field shows it: as many masks as characters.
    return textShown() ? lineEdit()->text() : lineEdit()->displayText();
}

void AccessibleLineEdit::setText(QAccessible::Text kind, const QString& text)
{
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    // validate may change accepted in place. With no validator, or any answer but Invalid
    // (Intermediate included), the text is set.
    QString accepted = text;
    int position = 0;
    if (!lineEdit()->validator() || lineEdit()->validator()->validate(accepted, position) != QValidator::Invalid)
        lineEdit()->setText(accepted);
}

QAccessible::State AccessibleLineEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !lineEdit()->isReadOnly();
    state.readOnly = lineEdit()->isReadOnly();
    state.passwordEdit = !textShown();
    state.selectableText = true;
    return state;
}

void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type)
{
    // The one object serves as its own text and editable-text interface. Each cast picks the
    // matching base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // Only selection 0 exists, ending at its start plus the selected length. With "abcdef" and
    // "cd" selected, the offsets are 2 and 4. Otherwise both stay 0.
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + lineEdit()->selectedText().size();
}

int AccessibleLineEdit::selectionCount() const
{
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void AccessibleLineEdit::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // Qt's setSelection takes a start and a length, so offsets 2 to 5 select 3 characters.
    if (selectionIndex == 0)
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const
{
    return lineEdit()->cursorPosition();
}

void AccessibleLineEdit::setCursorPosition(int position)
{
    lineEdit()->setCursorPosition(position);
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const
{
    // A reversed range or hidden text gives nothing. mid clips a range past the end, so "abc" from
    // 1 to 9 gives "bc".
    if (startOffset > endOffset || !textShown())
        return {};
    return lineEdit()->text().mid(startOffset, endOffset - startOffset);
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    // For hidden text this gives offsets of -1 and no text. The next two methods do the same.
    if (!textShown()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    if (!textShown()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    if (!textShown()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int AccessibleLineEdit::characterCount() const
{
    // Counts the real characters, also for a password field whose text is not given out.
    return lineEdit()->text().size();
}

// Where the character stands in the field, on the screen; the field's text scrolled is not
// followed.
QRect AccessibleLineEdit::characterRect(int offset) const
{
    // Measures the displayed text, so a password's masks set the widths.
    const QString shown = lineEdit()->displayText();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(lineEdit()->font());
    const QMargins margins = lineEdit()->textMargins();
    const QRect contents = lineEdit()->contentsRect();
    // x is the contents' left, plus the text margin, plus the width of the text before the offset,
    // and y centres one line height in the contents. With left 2, margin 1 and a prefix 30 wide, x
    // is 33.
    const QPoint topLeft(contents.left() + margins.left() + metrics.horizontalAdvance(shown.left(offset)),
                         contents.top() + (contents.height() - metrics.height()) / 2);
    return {lineEdit()->mapToGlobal(topLeft), QSize(metrics.horizontalAdvance(shown.at(offset)), metrics.height())};
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = lineEdit()->mapFromGlobal(point);
    // A point outside the field gives -1.
    return lineEdit()->rect().contains(local) ? lineEdit()->cursorPositionAt(local) : -1;
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex)
{
    // QLineEdit scrolls to keep its caret visible, so the caret is put on the end first and then
    // on the start, leaving the start in view.
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

// A line edit's text has the same attributes throughout: one run, of all its characters.
QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const
{
    const int count = characterCount();
    // An offset equal to the count is accepted, so an empty field still answers with the run 0 to
    // 0. No attributes are listed.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset)
{
    // Deleting and inserting are replacements, with empty text or with an empty range.
    replaceText(startOffset, endOffset, QString());
}

void AccessibleLineEdit::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (lineEdit()->isReadOnly())
        return;
    // Offsets are clamped into the text, and end never falls before start. With "abc", 5 to 1
    // becomes 3 to 3, an insert at the end.
    const int start = std::clamp(startOffset, 0, characterCount());
    const int end = std::clamp(endOffset, start, characterCount());
    // Through the edit as typed, so its validator and length limit weigh the text.
    if (end > start)
        lineEdit()->setSelection(start, end - start);
    else
        lineEdit()->setCursorPosition(start);
    lineEdit()->insert(text);
}
