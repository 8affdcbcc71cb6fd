#include "KeyboardNavigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Check boxes and radio buttons keep Enter for the dialog: it is the default button there.
bool isPushLike(const QAbstractButton& button)
{
    return !qobject_cast<const QCheckBox*>(&button) && !qobject_cast<const QRadioButton*>(&button);
}

// The layout's items as they read on screen: a grid row by row and left to right.
QList<QLayoutItem*> itemsInReadingOrder(QLayout& layout)
{
    struct Place {
        int row = 0;
        int column = 0;
        int index = 0;
    };
    std::vector<Place> places;
    auto* grid = qobject_cast<QGridLayout*>(&layout);
    for (int index = 0; index < layout.count(); ++index) {
        Place place{0, index, index};
        int rowSpan = 0;
        int columnSpan = 0;
        if (grid)
            grid->getItemPosition(index, &place.row, &place.column, &rowSpan, &columnSpan);
        places.push_back(place);
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    QList<QLayoutItem*> items;
    for (const Place& place : places)
        items.append(layout.itemAt(place.index));
    return items;
}

void collectStops(QWidget& widget, QList<QWidget*>& stops);

void collectStops(QLayout& layout, QList<QWidget*>& stops)
{
    for (QLayoutItem* item : itemsInReadingOrder(layout)) {
        if (QLayout* inner = item->layout())
            collectStops(*inner, stops);
        else if (QWidget* widget = item->widget())
            collectStops(*widget, stops);
    }
}

// A control with a focus proxy (a combo box's or address field's parts) moves as one stop with
// its parts. Qt moves no control that takes no focus itself: such a one keeps its place.
void collectStops(QWidget& widget, QList<QWidget*>& stops)
{
    if (widget.focusPolicy() & Qt::TabFocus)
        stops.append(&widget);
    // A dialog's controls stand in an area that scrolls on a small screen.
    if (const auto* area = qobject_cast<const QScrollArea*>(&widget); area && area->widget())
        collectStops(*area->widget(), stops);
    if (QLayout* layout = widget.focusProxy() ? nullptr : widget.layout())
        collectStops(*layout, stops);
}

bool isFieldToFill(const QWidget& widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return !plain->isReadOnly();
    return qobject_cast<const QComboBox*>(&widget) != nullptr;
}

} // namespace

bool IsEnterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool PressFocusedButton(const QWidget& host)
{
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || !host.isAncestorOf(button) || !isPushLike(*button) || !button->isVisible() ||
        !button->isEnabled())
        return false;
    button->click();
    return true;
}

void OrderTabChainByLayout(QWidget& root)
{
    QList<QWidget*> stops;
    if (QLayout* layout = root.layout())
        collectStops(*layout, stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

QWidget* FirstFieldToFill(QWidget& root)
{
    for (QWidget* widget = root.nextInFocusChain(); widget && widget != &root; widget = widget->nextInFocusChain()) {
        if (!root.isAncestorOf(widget) || !widget->isVisibleTo(&root) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // An editable drop list's own line is a part of it.
        QWidget* field = qobject_cast<QComboBox*>(widget->parentWidget()) ? widget->parentWidget() : widget;
        if (isFieldToFill(*field))
            return field;
    }
    return nullptr;
}
