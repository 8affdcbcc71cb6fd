#include "TimeSyncPicker.h"

#include "InputNotice.h"
#include "TextFormat.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>
#include <map>

namespace {

// As early as the editor goes, so that a typed year shows and the page can refuse it by name.
const QDate kEarliestEditorDate(100, 1, 1);

struct Section {
    QChar letter; // y, M, d, H, m or s
    int width;
};

// A numeric format's sections and the separators between them: "yyyy-MM-dd" is y4 M2 d2 and "--".
struct FormatLayout {
    QList<Section> sections;
    QString separators;
};

FormatLayout layoutOf(const QString& format)
{
    FormatLayout layout;
    for (int i = 0; i < format.size();) {
        int end = i;
        while (end < format.size() && format[end] == format[i])
            ++end;
        if (format[i].isLetter())
            layout.sections.append({format[i], end - i});
        else
            layout.separators += format.mid(i, end - i);
        i = end;
    }
    return layout;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDigitKey(const QString& typed)
{
    return typed.size() == 1 && isDigit(typed[0]);
}

bool isSeparatorKey(const QString& typed)
{
    return typed.size() == 1 && typed[0].isPrint() && !typed[0].isLetterOrNumber() && !typed[0].isSpace();
}

// The character a key types; none for a shortcut (Ctrl+A types no "a").
QString typedText(const QKeyEvent* event)
{
    constexpr Qt::KeyboardModifiers kShortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return event->modifiers() & kShortcut ? QString() : event->text();
}

// A character key that is neither a digit nor a separator: a letter, a blank.
bool isOtherCharacterKey(const QString& typed)
{
    return typed.size() == 1 && typed[0].isPrint() && !isDigit(typed[0]) && !isSeparatorKey(typed);
}

} // namespace

TimeSyncPicker::TimeSyncPicker(const QString& displayFormat, QWidget* parent) : QDateTimeEdit(parent)
{
    setLocale(QLocale::c()); // the digits and separators the format gives, on any desktop
    setTimeSpec(Qt::UTC);    // a wall-clock date and time for the controller: no daylight-saving gap
    setDisplayFormat(displayFormat);
    setMinimumDate(kEarliestEditorDate);
}

QString TimeSyncPicker::ShownText() const
{
    return lineEdit()->displayText();
}

std::optional<QDateTime> TimeSyncPicker::ShownValue() const
{
    const FormatLayout layout = layoutOf(displayFormat());
    const QString text = ShownText();
    QList<int> numbers;
    QString separators;
    for (int i = 0; i < text.size();) {
        const int start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (numbers.size() >= layout.sections.size() || i == start || i - start > layout.sections[numbers.size()].width)
            return std::nullopt;
        numbers.append(text.mid(start, i - start).toInt());
        if (i < text.size())
            separators += text[i++];
    }
    if (numbers.size() != layout.sections.size() || separators != layout.separators)
        return std::nullopt;
    // Sections the format leaves out keep what the field holds.
    std::map<QChar, int> fields = {{u'y', date().year()}, {u'M', date().month()},  {u'd', date().day()},
                                   {u'H', time().hour()}, {u'm', time().minute()}, {u's', time().second()}};
    for (int i = 0; i < numbers.size(); ++i)
        fields[layout.sections[i].letter] = numbers[i];
    const QDate shownDate(fields[u'y'], fields[u'M'], fields[u'd']);
    const QTime shownTime(fields[u'H'], fields[u'm'], fields[u's']);
    if (!shownDate.isValid() || !shownTime.isValid())
        return std::nullopt;
    return QDateTime(shownDate, shownTime, timeSpec());
}

bool TimeSyncPicker::IsCommitted() const
{
    return ShownText() == textFromDateTime(dateTime());
}

bool TimeSyncPicker::CommitShownText()
{
    const std::optional<QDateTime> shown = ShownValue();
    if (!shown || *shown < minimumDateTime() || *shown > maximumDateTime())
        return false;
    setDateTime(*shown);
    return IsCommitted();
}

template <class Step>
auto TimeSyncPicker::LeaveSection(Step step)
{
    const bool committed = IsCommitted() || CommitShownText();
    const QString before = ShownText();
    const auto result = step();
    if (!committed && IsCommitted() && ShownText() != before)
        InputNotice::Show(*this, FormatLangString(kStringWentBack, before, ShownText()));
    return result;
}

std::optional<QChar> TimeSyncPicker::SeparatorAfterFullSection(const QString& text) const
{
    const FormatLayout layout = layoutOf(displayFormat());
    const qsizetype lastSeparator = [&] {
        for (qsizetype i = text.size() - 1; i >= 0; --i)
            if (!isDigit(text[i]))
                return i;
        return qsizetype(-1);
    }();
    const qsizetype section = std::count_if(text.begin(), text.end(), [](QChar c) { return !isDigit(c); });
    if (section >= layout.separators.size() || text.size() - 1 - lastSeparator < layout.sections[section].width)
        return std::nullopt;
    return layout.separators[section];
}

bool TimeSyncPicker::SelectionReplacesSections() const
{
    const QString separators = layoutOf(displayFormat()).separators;
    const QString selected = lineEdit()->selectedText();
    // An unfinished text ("2031") has no separator to span.
    if (!selected.isEmpty() && selected.size() == lineEdit()->text().size())
        return true;
    return std::any_of(selected.begin(), selected.end(), [&](QChar c) { return separators.contains(c); });
}

void TimeSyncPicker::SetShownText(const QString& text, int cursor)
{
    // The section editor would put a text that is no whole value back at once, or pad its sections.
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    const QPointer<const QValidator> sectionRules = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setCursorPosition(cursor);
    edit->setValidator(sectionRules);
}

void TimeSyncPicker::Refuse(const QString& typed)
{
    InputNotice::Show(*this, FormatLangString(kStringDigitRefused, typed));
}

bool TimeSyncPicker::TypeFreely(QKeyEvent* event)
{
    const QString typed = typedText(event);
    const bool eraseBack = event->key() == Qt::Key_Backspace;
    const bool erase = eraseBack || event->key() == Qt::Key_Delete;
    const bool character = isDigitKey(typed) || isSeparatorKey(typed) || isOtherCharacterKey(typed);
    if (!typingFreely_ && !(SelectionReplacesSections() && isDigitKey(typed)))
        return false;
    if (!erase && !character)
        return false; // arrows, Tab, Enter: the editor's own
    QLineEdit* edit = lineEdit();
    QString text = edit->text();
    int at = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        at = edit->selectionStart();
        text.remove(at, edit->selectedText().size());
    } else if (eraseBack && at > 0) {
        text.remove(--at, 1);
    } else if (erase && !eraseBack) {
        text.remove(at, 1);
    }
    event->accept();
    if (!erase) {
        const bool fits = text.size() < displayFormat().size();
        if (isOtherCharacterKey(typed) || !fits) {
            Refuse(typed);
            return true;
        }
        // Digits alone fill the sections one after the other, as the section editor does.
        if (isDigitKey(typed) && at == text.size()) {
            if (const std::optional<QChar> separator = SeparatorAfterFullSection(text)) {
                text.append(*separator);
                ++at;
            }
        }
        text.insert(at++, typed);
    }
    typingFreely_ = true;
    SetShownText(text, at);
    if (text.size() == displayFormat().size() && CommitShownText())
        typingFreely_ = false;
    return true;
}

void TimeSyncPicker::keyPressEvent(QKeyEvent* event)
{
    if (TypeFreely(event))
        return;
    const QString typed = typedText(event);
    if (isOtherCharacterKey(typed)) {
        Refuse(typed);
        event->accept();
        return;
    }
    if (sectionMovedOn_ && isSeparatorKey(typed)) {
        sectionMovedOn_ = false;
        event->accept();
        return;
    }
    sectionMovedOn_ = false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        QDateTimeEdit::keyPressEvent(event); // edits the section as it stands
        return;
    }
    if (!isDigitKey(typed)) {
        LeaveSection([&] {
            QDateTimeEdit::keyPressEvent(event);
            return true;
        });
        return;
    }
    const QString before = ShownText();
    const int cursorBefore = lineEdit()->cursorPosition();
    const int sectionBefore = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    sectionMovedOn_ = currentSectionIndex() != sectionBefore;
    if (!sectionMovedOn_ && ShownText() == before && lineEdit()->cursorPosition() == cursorBefore)
        InputNotice::Show(*this, FormatLangString(kStringDigitRefused, typed));
}

bool TimeSyncPicker::focusNextPrevChild(bool next)
{
    sectionMovedOn_ = false;
    // A text typed as it stands has no sections to go between: Tab leaves the field.
    if (typingFreely_ && !IsCommitted() && !CommitShownText())
        return QWidget::focusNextPrevChild(next);
    typingFreely_ = false;
    return LeaveSection([&] { return QDateTimeEdit::focusNextPrevChild(next); });
}

void TimeSyncPicker::focusOutEvent(QFocusEvent* event)
{
    if (IsCommitted() || CommitShownText()) {
        typingFreely_ = false;
        QDateTimeEdit::focusOutEvent(event);
        return;
    }
    // What it shows stays shown for the page to refuse; the editor would put its last value back.
    // Typed into again, it goes on as typed.
    typingFreely_ = true;
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
    InputNotice::Show(*this, FormatLangString(kStringRefusedWhole, ShownText()));
}

void TimeSyncPicker::focusInEvent(QFocusEvent* event)
{
    const bool unfinished = typingFreely_;
    const QString shown = ShownText();
    QDateTimeEdit::focusInEvent(event);
    if (!unfinished || ShownText() == shown)
        return;
    // The editor showed its last value again over it; Tab selects it whole, as it selects a value.
    SetShownText(shown, static_cast<int>(shown.size()));
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        lineEdit()->selectAll();
}
