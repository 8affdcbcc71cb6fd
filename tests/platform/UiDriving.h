#pragma once
// Drives widgets the way a user does: key presses with their text, mouse clicks at the centre.

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QString>
#include <QStyleOptionHeader>
#include <QWidget>

#include <map>

namespace UiDriving {

inline void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        KeyClick(widget, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// By default near the left edge, where check boxes and radio buttons have their box.
inline void MouseClick(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = QPoint(qMin(6, widget->width() / 2), widget->height() / 2);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// A click at the centre of a header section, as the user sorts a list by that column.
inline void ClickHeaderSection(QHeaderView& header, int section)
{
    const int x = header.sectionViewportPosition(section) + header.sectionSize(section) / 2;
    MouseClick(header.viewport(), QPoint(x, header.viewport()->height() / 2));
}

// The sort arrow the header paints in a section (None when it paints none): the header is painted
// once with a style that notes what it is asked to draw.
inline QStyleOptionHeader::SortIndicator PaintedSortArrow(QHeaderView& header, int section)
{
    class ArrowRecorder : public QProxyStyle {
    public:
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override
        {
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
                header && element == CE_Header)
                arrows[header->section] = header->sortIndicator;
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        mutable std::map<int, QStyleOptionHeader::SortIndicator> arrows;
    };
    ArrowRecorder recorder;
    header.setStyle(&recorder);
    header.grab();
    header.setStyle(nullptr);
    const auto found = recorder.arrows.find(section);
    return found == recorder.arrows.end() ? QStyleOptionHeader::None : found->second;
}

} // namespace UiDriving
