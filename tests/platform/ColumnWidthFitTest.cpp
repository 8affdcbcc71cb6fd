// Column widths that follow the list's real width: built before the list has a size, then shown
// and resized as a pane does.
#include "ColumnWidthFit.h"

#include "CListCtrlEx.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

TEST(ColumnWidthFitTest, FixedColumnsKeepTheirWidthAndTheOthersShareTheRestOnShowAndResize)
{
    CListCtrlEx list;
    for (int column = 0; column < 4; ++column)
        list.InsertColumn(column, QStringLiteral("C%1").arg(column), 20);
    // As a page does it: before the list is laid out.
    FitColumnsToWidth(list, {{.pixels = 30}, {.share = 2}, {.share = 1}, {.share = 1}});
    for (int listWidth : {430, 830, 330}) {
        SCOPED_TRACE(listWidth);
        list.resize(listWidth, 200);
        list.show();
        const int width = list.viewport()->width();
        const int rest = width - 30;
        EXPECT_EQ(list.GetColumnWidth(0), 30);
        EXPECT_EQ(list.GetColumnWidth(1), rest / 2);
        EXPECT_EQ(list.GetColumnWidth(2), rest / 4);
        const int total =
            list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2) + list.GetColumnWidth(3);
        EXPECT_EQ(total, width) << "the last column reaches the edge";
    }
}

TEST(ColumnWidthFitTest, AColumnWithPixelsAndAShareGetsBoth)
{
    CListCtrlEx list;
    for (int column = 0; column < 3; ++column)
        list.InsertColumn(column, QStringLiteral("C%1").arg(column), 20);
    FitColumnsToWidth(list, {{.pixels = 30}, {.pixels = 4, .share = 1}, {.share = 1}});
    list.resize(500, 200);
    list.show();
    const int rest = list.viewport()->width() - 34;
    EXPECT_EQ(list.GetColumnWidth(1), 4 + rest / 2);
    EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2), list.viewport()->width());
}

TEST(ColumnWidthFitTest, ASecondCallReplacesTheWidths)
{
    CListCtrlEx list;
    list.InsertColumn(0, QStringLiteral("Name"), 10);
    list.InsertColumn(1, QStringLiteral("Tag"), 10);
    list.resize(400, 200);
    list.show();
    FitColumnsToWidth(list, {{.share = 1}, {.share = 1}});
    EXPECT_EQ(list.GetColumnWidth(0), list.viewport()->width() / 2);
    FitColumnsToWidth(list, {{.pixels = 100}, {.share = 1}});
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    list.resize(500, 200);
    EXPECT_EQ(list.GetColumnWidth(0), 100);
}

// A list of a short and a long title beside a column that asks for most of the width.
class ColumnTitlesTest : public testing::Test {
protected:
    void SetUp() override
    {
        list.InsertColumn(0, QStringLiteral("No."), 10);
        list.InsertColumn(1, QStringLiteral("Name"), 10);
        list.InsertColumn(2, QStringLiteral("Measurement Time (ms)"), 10);
        list.InsertColumn(3, QStringLiteral("Polling Delay"), 10);
    }

    int title(int column) const { return list.horizontalHeader()->sectionSizeHint(column); }
    int total() const
    {
        int sum = 0;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            sum += list.GetColumnWidth(column);
        return sum;
    }
    void showAt(int listWidth)
    {
        list.resize(listWidth, 200);
        list.show();
    }

    CListCtrlEx list;
};

// With room for every title, a column's share or pixels below its title give way to the title,
// paid for by the columns above theirs; a column of neither is as wide as its title; the list
// stays as wide as its viewport, so it never scrolls sideways.
TEST_F(ColumnTitlesTest, ATitleIsNeverCutWhileTheListHasRoomForEveryTitle)
{
    FitColumnsToWidth(list, {{.pixels = 4}, {.share = 5}, {.share = 1}, {}});
    for (int listWidth : {600, 400}) {
        SCOPED_TRACE(listWidth);
        showAt(listWidth);
        for (int column = 0; column < list.GetColumnCount(); ++column)
            EXPECT_GE(list.GetColumnWidth(column), title(column)) << column;
        EXPECT_EQ(list.GetColumnWidth(3), title(3)) << "no share: the title's width";
        EXPECT_GT(list.GetColumnWidth(1), title(1)) << "the wide column keeps what the titles leave";
        EXPECT_EQ(total(), list.viewport()->width());
    }
}

// A minimum holds like a title: the pixels come from the other columns.
TEST_F(ColumnTitlesTest, AMinimumIsKeptLikeATitle)
{
    FitColumnsToWidth(list, {{.pixels = 4}, {.pixels = 10, .minimum = 150}, {.share = 3}, {.share = 1}});
    showAt(500);
    EXPECT_EQ(list.GetColumnWidth(1), 150);
    EXPECT_EQ(total(), list.viewport()->width());
}

// Too narrow for the titles: the plain shares (a column of neither takes one), the list no wider
// than its viewport.
TEST_F(ColumnTitlesTest, AListTooNarrowForItsTitlesSharesItsWidthPlainly)
{
    FitColumnsToWidth(list, {{.pixels = 40}, {.share = 1}, {.share = 1}, {}});
    showAt(220);
    const int rest = list.viewport()->width() - 40;
    ASSERT_LT(list.viewport()->width(), title(0) + title(1) + title(2) + title(3));
    EXPECT_EQ(list.GetColumnWidth(0), 40);
    EXPECT_EQ(list.GetColumnWidth(1), rest / 3);
    EXPECT_EQ(list.GetColumnWidth(2), rest / 3);
    EXPECT_EQ(total(), list.viewport()->width());
}

} // namespace
