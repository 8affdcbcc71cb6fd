#include "TimeSyncPicker.h"

#include "InputNotice.h"
#include "TextFormat.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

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
    std::map<QChar, int> fields = {{u'y', date().year()}, {u'M', date().month()},   {u'd', date().day()},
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

void TimeSyncPicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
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
    return LeaveSection([&] { return QDateTimeEdit::focusNextPrevChild(next); });
}

void TimeSyncPicker::focusOutEvent(QFocusEvent* event)
{
    if (IsCommitted() || CommitShownText()) {
        QDateTimeEdit::focusOutEvent(event);
        return;
    }
    // What it shows stays shown for the page to refuse; the editor would put its last value back.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}
