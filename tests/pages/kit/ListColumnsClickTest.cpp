// The lists the kit sets up, as the user meets them: the text columns of a numbered list share
// its width, the picked-tag lists take several rows with Ctrl and Shift, and fixed columns keep
// their widths.
#include "CListCtrlEx.h"
#include "ListColumns.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

void fillRows(CListCtrlEx& list, int rows)
{
    for (int row = 0; row < rows; ++row) {
        list.InsertItem(row, QString::number(row + 1));
        for (int column = 1; column < list.GetColumnCount(); ++column)
            list.SetItemText(row, column, QStringLiteral("r%1c%2").arg(row).arg(column));
    }
}

void click(CListCtrlEx& list, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect cell = list.visualRect(list.model()->index(row, column));
    ASSERT_TRUE(cell.isValid()) << row << "," << column;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, cell.center());
}

TEST(KitListColumnsTest, TheTextColumnsOfANumberedListShareItsWidthOnceLaidOut)
{
    for (const QStringList& titles : {QStringList{"No.", "Name", "Port"}, QStringList{"No.", "Name", "Address", "Port"}}) {
        CListCtrlEx list; // inserted before the list has its width, as a page does while it is built
        InsertNumberedColumns(list, titles);
        fillRows(list, 2);
        list.resize(40 + 2 * list.frameWidth() + 300, 200);
        list.show();
        QApplication::processEvents();
        EXPECT_EQ(list.GetColumnWidth(0), 40);
        const int share = 300 / (static_cast<int>(titles.size()) - 1);
        for (int column = 1; column < titles.size(); ++column)
            EXPECT_NEAR(list.GetColumnWidth(column), share, 2) << titles[column].toStdString();
    }
}

TEST(KitListColumnsTest, ATagNameListTakesSeveralRowsWithCtrlAndShift)
{
    CListCtrlEx list;
    list.resize(300, 200);
    InsertTagNameColumn(list);
    fillRows(list, 5);
    list.show();
    click(list, 1, 0);
    click(list, 3, 0, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelectedRows(), (QList<int>{1, 3}));
    click(list, 4, 0, Qt::ShiftModifier);
    EXPECT_EQ(list.GetSelectedRows(), (QList<int>{1, 3, 4}));
    click(list, 0, 0);
    EXPECT_EQ(list.GetSelectedRows(), QList<int>{0});
}

TEST(KitListColumnsTest, FixedColumnsRepeatTheLastWidthGiven)
{
    const std::array<unsigned, 4> titles{360, 361, 492, 366};
    const struct {
        std::vector<int> widths;
        std::vector<int> shown;
    } cases[] = {
        {{40, 110}, {40, 110, 110, 110}},
        {{40, 110, 90, 70}, {40, 110, 90, 70}},
        {{60}, {60, 60, 60, 60}},
    };
    for (const auto& c : cases) {
        CListCtrlEx list;
        InsertColumns(list, titles, c.widths);
        std::vector<int> shown;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            shown.push_back(list.GetColumnWidth(column));
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
