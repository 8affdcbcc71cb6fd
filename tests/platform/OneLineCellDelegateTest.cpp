/*
 * Checks OneLineCellDelegate against the stock delegate by painting two identical views, one per
 * delegate, and comparing the grabbed images pixel for pixel. Both views share one model and one
 * counting style, so any difference in the pixels comes from the delegate alone. The style records
 * each item cell it is asked to draw. The second test uses that record to require that only the
 * cells marked as not laid out on one line reach the style with their text, while the others reach
 * it with empty text.
 */
#include "OneLineCellDelegate.h"

#include "QtTextPrinters.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QSet>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Notes the cells the style was asked to draw with their text, and counts those without it.
class CellCountingStyle : public QProxyStyle {
public:
    // Fusion is set explicitly, so both views draw with the same style on any platform.
    CellCountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Only item cells are noted; headers and other elements pass straight through.
        if (element == CE_ItemViewItem) {
            const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            if (cell && cell->text.isEmpty())
                ++withoutText;
            else if (cell)
                withText.insert(QString(cell->text).replace(QChar::LineSeparator, QLatin1Char('\n')));
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // These are mutable because drawControl is const.
    mutable QSet<QString> withText;
    mutable int withoutText = 0;
};

struct Cell {
    const char* name;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor foreground;
    bool checkable = false;
    bool iconed = false;
    // The second test builds its expected set from these cells, here "too wide: elided" and "two
    // lines".
    bool laidOutOnce = true; // false: the cell is the style's to paint
};

QIcon SquareIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
}

QStandardItem* MakeItem(const Cell& cell)
{
    auto* item = new QStandardItem(cell.text);
    item->setTextAlignment(cell.alignment);
    if (cell.foreground.isValid())
        item->setForeground(cell.foreground);
    if (cell.checkable) {
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
    }
    if (cell.iconed)
        item->setIcon(SquareIcon());
    return item;
}

// The array order fixes the row numbers that the states use: 0 is "plain", 2 is "right aligned"
// and 6 is "check box".
const Cell kCells[] = {
    {"plain", QStringLiteral("S0_SYS_CpuLoad")},
    {"accents and CJK", QStringLiteral("Pumpe Straße \u6c34\u6cf5 \u00e9t\u00e9")},
    {"right aligned", QStringLiteral("12345"), Qt::AlignRight | Qt::AlignVCenter},
    {"centred", QStringLiteral("Mid"), Qt::AlignCenter},
    {"top aligned", QStringLiteral("Top"), Qt::AlignLeft | Qt::AlignTop},
    {"own colour", QStringLiteral("Red text"), Qt::AlignLeft | Qt::AlignVCenter, Qt::red},
    {"check box", QStringLiteral("Checked"), Qt::AlignLeft | Qt::AlignVCenter, {}, true},
    {"icon", QStringLiteral("With icon"), Qt::AlignLeft | Qt::AlignVCenter, {}, false, true},
    {"right to left script", QStringLiteral("\u05e9\u05dc\u05d5\u05dd")},
    {"too wide: elided", QString(60, QLatin1Char('W')), Qt::AlignLeft | Qt::AlignVCenter, {}, false, false, false},
    {"two lines", QStringLiteral("first\nsecond"), Qt::AlignLeft | Qt::AlignVCenter, {}, false, false, false},
};

// Two tables over the same cells, one with the style's delegate and one with ours.
struct TwinTables {
    TwinTables()
    {
        int row = 0;
        for (const Cell& cell : kCells) {
            model.setItem(row, 0, MakeItem(cell));
            model.setItem(row++, 1, new QStandardItem(QStringLiteral("%1").arg(row)));
        }
        // Only the delegate differs between the two views, so equal images mean the delegate
        // paints as the style does.
        for (QTableView* view : {&stock, &ours}) {
            view->setStyle(&style);
            view->setModel(&model);
            view->setColumnWidth(0, 180);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setWordWrap(false); // as the lists
            view->resize(300, 420);
        }
        ours.setItemDelegate(&delegate);
    }
    void select(int row)
    {
        for (QTableView* view : {&stock, &ours}) {
            // Both the current index and the selection are set, so the focus frame and the
            // highlight land on the same row in each view.
            view->setCurrentIndex(model.index(row, 0));
            view->selectRow(row);
        }
    }
    CellCountingStyle style;
    QStandardItemModel model;
    QTableView stock;
    QTableView ours;
    OneLineCellDelegate delegate;
};

QImage Painted(QWidget& view)
{
    // grab() renders the widget offscreen, so the views never need to be shown.
    return view.grab().toImage();
}

TEST(OneLineCellDelegateTest, PaintsEveryCellAsTheStyleDoes)
{
    TwinTables tables;
    const struct {
        const char* name;
        int selectedRow;
        bool enabled;
    } states[] = {{"nothing selected", -1, true}, {"a row selected", 0, true},
                  {"the check box row selected", 6, true}, {"disabled", 2, false}};
    // The states build on one another: the disabled state still has the selection left over from
    // earlier states, and it then selects row 2 as well.
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        tables.stock.setEnabled(state.enabled);
        tables.ours.setEnabled(state.enabled);
        if (state.selectedRow >= 0)
            tables.select(state.selectedRow);
        EXPECT_EQ(Painted(tables.ours), Painted(tables.stock));
    }
}

TEST(OneLineCellDelegateTest, OnlyTheCellsThatDoNotFitOneLineGoToTheStyle)
{
    TwinTables tables;
    tables.select(0);
    // Only our view is painted, so the style's record holds only what OneLineCellDelegate passed
    // on.
    Painted(tables.ours);
    QSet<QString> expected;
    for (const Cell& cell : kCells) {
        if (!cell.laidOutOnce)
            expected.insert(cell.text);
    }
    EXPECT_EQ(tables.style.withText, expected);
    // At least one cell must still be drawn by the style with its text emptied.
    EXPECT_GT(tables.style.withoutText, 0);
}

TEST(OneLineCellDelegateTest, ATreePaintsItsBranchesAndNamesAsTheStyleDoes)
{
    CellCountingStyle style;
    OneLineCellDelegate delegate;
    QTreeWidget stock, ours;
    // Each tree gets one expanded parent with three children and the second child current, so the
    // branch lines and the current row both appear in the image.
    for (QTreeWidget* tree : {&stock, &ours}) {
        tree->setStyle(&style);
        tree->setHeaderHidden(true);
        auto* slot = new QTreeWidgetItem(tree, {QStringLiteral("Slot 1: DI 16")});
        for (const char* name : {"S1_DI0_Value", "S1_DI1_Value", "Modbus Slave TCP"})
            new QTreeWidgetItem(slot, {QString::fromLatin1(name)});
        tree->expandAll();
        tree->setCurrentItem(slot->child(1));
        tree->resize(220, 160);
    }
    ours.setItemDelegate(&delegate);
    EXPECT_EQ(Painted(ours), Painted(stock));
}

} // namespace
