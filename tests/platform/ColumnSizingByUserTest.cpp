// The user's column sizing: a double click on a header divider, Ctrl with the keypad's plus and a
// drag of a divider, on the lists as pages make them (fixed widths, columns that stretch, widths
// fitted to the list). The widths then stay the user's and the list scrolls sideways for them.
#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "ShownText.h"
#include "UiDriving.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kLongValue = QStringLiteral("Fixed value, waveform off, 4-20 mA on channel 12 of slot 3");
const QString kShortValue = QStringLiteral("On");

enum class FirstWidths { Fixed, Stretched, Fitted };

struct ListSetup {
    const char* label;
    FirstWidths widths;
};

const ListSetup kSetups[] = {
    {"fixed widths", FirstWidths::Fixed},
    {"stretched columns, as a list page makes them", FirstWidths::Stretched},
    {"widths fitted to the list", FirstWidths::Fitted},
};

// Three columns, the long value in column 1, in a list 360 pixels wide.
void build(CListCtrlEx& list, FirstWidths widths)
{
    list.InsertColumn(0, QStringLiteral("No."), 40);
    list.InsertColumn(1, QStringLiteral("Mode"), 100);
    list.InsertColumn(2, QStringLiteral("State"), 100);
    list.InsertItem(0, QStringLiteral("1"));
    list.SetItemText(0, 1, kLongValue);
    list.SetItemText(0, 2, kShortValue);
    if (widths == FirstWidths::Stretched) {
        list.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        list.horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    }
    if (widths == FirstWidths::Fitted)
        FitColumnsToWidth(list, {{.pixels = 40}, {.share = 1}, {.share = 1}});
    list.resize(360, 160);
    list.show();
    QApplication::processEvents();
}

int dividerX(const CListCtrlEx& list, int column)
{
    const QHeaderView* header = list.horizontalHeader();
    return header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
}

void sendMouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    const QPointF local(x, widget->height() / 2);
    QMouseEvent event(type, local, widget->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// As the mouse does it: press, release, then the second press that is the double click.
void doubleClickDivider(CListCtrlEx& list, int column)
{
    QWidget* header = list.horizontalHeader()->viewport();
    const int x = dividerX(list, column);
    sendMouse(header, QEvent::MouseButtonPress, x, Qt::LeftButton);
    sendMouse(header, QEvent::MouseButtonRelease, x, Qt::NoButton);
    sendMouse(header, QEvent::MouseButtonDblClick, x, Qt::LeftButton);
    sendMouse(header, QEvent::MouseButtonRelease, x, Qt::NoButton);
}

void dragDivider(CListCtrlEx& list, int column, int by)
{
    QWidget* header = list.horizontalHeader()->viewport();
    const int x = dividerX(list, column);
    sendMouse(header, QEvent::MouseButtonPress, x, Qt::LeftButton);
    sendMouse(header, QEvent::MouseMove, x + by / 2, Qt::LeftButton);
    sendMouse(header, QEvent::MouseMove, x + by, Qt::LeftButton);
    sendMouse(header, QEvent::MouseButtonRelease, x + by, Qt::NoButton);
}

bool scrollsSideways(const CListCtrlEx& list)
{
    QApplication::processEvents(); // the view lays out its scroll bars when idle
    return list.horizontalScrollBar()->isVisible() && list.horizontalScrollBar()->maximum() > 0;
}

// The cell shows its whole text: the column is at least as wide as the text and its margins.
bool showsWhole(const CListCtrlEx& list, int column, const QString& text)
{
    return list.GetColumnWidth(column) >= list.fontMetrics().horizontalAdvance(text) + 6;
}

TEST(ColumnSizingByUserTest, ADividerDoubleClickSizesItsColumnToItsContentsAndTheListScrollsSideways)
{
    for (const ListSetup& setup : kSetups) {
        SCOPED_TRACE(setup.label);
        CListCtrlEx list;
        build(list, setup.widths);
        ASSERT_FALSE(showsWhole(list, 1, kLongValue)) << "the value starts cut";
        EXPECT_FALSE(scrollsSideways(list));
        const int state = list.GetColumnWidth(2);

        doubleClickDivider(list, 1);
        QApplication::processEvents();
        EXPECT_TRUE(showsWhole(list, 1, kLongValue)) << list.GetColumnWidth(1);
        EXPECT_LT(list.GetColumnWidth(1), list.fontMetrics().horizontalAdvance(kLongValue) + 60) << "no wider";
        EXPECT_EQ(list.GetColumnWidth(2), state) << "the other columns stay";
        EXPECT_TRUE(scrollsSideways(list));
        EXPECT_TRUE(list.ColumnWidthsAreUsers());

        // The list's owner resizing it leaves the user's widths alone.
        const int mode = list.GetColumnWidth(1);
        list.resize(500, 160);
        QApplication::processEvents();
        EXPECT_EQ(list.GetColumnWidth(1), mode);
        EXPECT_EQ(list.GetColumnWidth(2), state);
    }
}

TEST(ColumnSizingByUserTest, CtrlWithTheKeypadPlusSizesEveryColumnToItsContents)
{
    for (const ListSetup& setup : kSetups) {
        SCOPED_TRACE(setup.label);
        CListCtrlEx list;
        build(list, setup.widths);
        list.setFocus();
        // The main keyboard's plus is not the keypad's.
        UiDriving::KeyClick(&list, Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+"));
        EXPECT_FALSE(showsWhole(list, 1, kLongValue));
        EXPECT_FALSE(list.ColumnWidthsAreUsers());

        UiDriving::KeyClick(&list, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, QStringLiteral("+"));
        QApplication::processEvents();
        EXPECT_TRUE(showsWhole(list, 1, kLongValue));
        EXPECT_TRUE(showsWhole(list, 2, kShortValue));
        // Contents only: "State" is wider than "On", and the column fits "On".
        EXPECT_LT(list.GetColumnWidth(2), list.horizontalHeader()->sectionSizeHint(2));
        EXPECT_TRUE(scrollsSideways(list));
    }
}

TEST(ColumnSizingByUserTest, ADividerDragsWiderAndTheWidthStays)
{
    for (const ListSetup& setup : kSetups) {
        SCOPED_TRACE(setup.label);
        CListCtrlEx list;
        build(list, setup.widths);
        const int before = list.GetColumnWidth(1);
        dragDivider(list, 1, 250);
        QApplication::processEvents();
        EXPECT_EQ(list.GetColumnWidth(1), before + 250);
        EXPECT_TRUE(scrollsSideways(list));
        list.resize(420, 160);
        QApplication::processEvents();
        EXPECT_EQ(list.GetColumnWidth(1), before + 250);
    }
}

// Before the user sizes anything the widths are the owner's; a click on a title sorts and sizes
// nothing.
TEST(ColumnSizingByUserTest, FirstWidthsStayTheOwnersUntilTheUserSizesAColumn)
{
    CListCtrlEx list;
    build(list, FirstWidths::Fitted);
    const int mode = list.GetColumnWidth(1);
    UiDriving::ClickHeaderSection(*list.horizontalHeader(), 1);
    EXPECT_FALSE(list.ColumnWidthsAreUsers());
    EXPECT_EQ(list.GetColumnWidth(1), mode);
    list.resize(560, 160);
    QApplication::processEvents();
    EXPECT_GT(list.GetColumnWidth(1), mode) << "fitted to the wider list";
    // New columns start at their owner's widths again.
    doubleClickDivider(list, 1);
    ASSERT_TRUE(list.ColumnWidthsAreUsers());
    EXPECT_TRUE(list.DeleteAllColumns());
    EXPECT_FALSE(list.ColumnWidthsAreUsers());
}

// A title cut by its column's width shows whole in a tool tip; a whole one shows none.
TEST(ColumnSizingByUserTest, ACutTitleShowsWholeInItsToolTip)
{
    CListCtrlEx list;
    list.InsertColumn(0, QStringLiteral("Frequency of the pulse output"), 50);
    list.InsertColumn(1, QStringLiteral("On"), 120);
    list.resize(300, 120);
    list.show();
    QHeaderView& header = *list.horizontalHeader();
    const struct {
        int column;
        QString tip;
    } cases[] = {
        {1, QString()}, // first: a tip once shown fades out only after a while
        {0, QStringLiteral("Frequency of the pulse output")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QPoint at(header.sectionViewportPosition(c.column) + 10, header.height() / 2);
        EXPECT_EQ(HoverToolTipText(*header.viewport(), at), c.tip);
    }
}

// A cut cell shows its whole text in its tool tip.
TEST(ColumnSizingByUserTest, ACutCellShowsItsWholeTextInItsToolTip)
{
    CListCtrlEx list;
    build(list, FirstWidths::Fixed);
    HoverToolTip(list, list.model()->index(0, 1));
    EXPECT_EQ(ShownToolTipText(), kLongValue);
}

} // namespace
