/*
 * Keeps validation lines sorted by the position of their field in a page's field order, joins them
 * into one message box, then brings the first line that names a control into view and gives it the
 * focus. Add sets each line's place once, from rankOf, so the order given to SetFieldOrder must be
 * set before any line is added. ShowIfAny ties these steps together: the text from Text, the box,
 * and the control from FirstFailingControl passed to FocusControlAndItsTab.
 */
#include "ValidationReport.h"

#include "ValidationLines.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

void ValidationReport::Add(const QString& line, QWidget* control, const QWidget* orderOf)
{
    if (line.isEmpty())
        return;
    const int rank = rankOf(orderOf ? orderOf : control);
    // upper_bound puts a line after every line of equal rank, so lines of one field keep the order
    // they were added in. Example: order {A, B}; adding B's line (rank 1), then A's (rank 0), then
    // a line of an unlisted control (rank 2) gives A, B, unlisted.
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), rank,
                                        [](int value, const Line& other) { return value < other.rank; });
    lines_.insert(after, Line{line, control, rank});
}

int ValidationReport::rankOf(const QWidget* field) const
{
    const qsizetype index = field ? order_.indexOf(field) : -1;
    // A null field or one missing from the order ranks as order_.size(), after every listed field;
    // with no order set, every line ranks 0 and the lines stay in the order they were added.
    return index >= 0 ? int(index) : int(order_.size());
}

QString ValidationReport::Text() const
{
    ValidationLines text;
    for (const Line& line : lines_)
        text.Add(line.text);
    return text.Text();
}

QWidget* ValidationReport::FirstFailingControl() const
{
    // Lines added without a control are skipped, so the focus may go to the control of a later
    // line.
    for (const Line& line : lines_) {
        if (line.control)
            return line.control;
    }
    return nullptr;
}

bool ValidationReport::ShowIfAny(unsigned flags) const
{
    if (IsEmpty())
        return false;
    ShowMessageBox(Text(), flags);
    if (QWidget* first = FirstFailingControl())
        FocusControlAndItsTab(first);
    return true;
}

void FocusControlAndItsTab(QWidget* control)
{
    if (!control)
        return;
    // Walks up from the control itself. Every ancestor whose parent is a QStackedWidget is made
    // current; when that stack belongs to a QTabWidget the tab widget switches, so its tab bar
    // follows the page.
    for (QWidget* page = control; page; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
    // The focus is set only after every enclosing page is current. Each enclosing scroll area,
    // inner and outer, then scrolls to the control.
    control->setFocus(Qt::OtherFocusReason);
    for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(holder))
            area->ensureWidgetVisible(control);
    }
}

void ShowFieldRefusal(const QString& text, QWidget* field, unsigned flags)
{
    ShowMessageBox(text, flags);
    FocusControlAndItsTab(field);
}
