// A list between two edits, driven by the keyboard: Tab and Shift+Tab pass through it as one
// stop, the arrows walk its rows, and while it has the focus it draws a frame round the current
// row that is gone once the focus has left.
#include "CListCtrlEx.h"

#include "UiDriving.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr int kColumnWidths[] = {80, 60, 60};
constexpr int kRowsWidth = 200; // the three columns side by side

class ListKeyboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(list);
        layout->addWidget(after);
        for (int column = 0; column < 3; ++column)
            list->InsertColumn(column, QStringLiteral("C%1").arg(column), kColumnWidths[column]);
        for (const char* name : {"pump", "valve", "tank", "pipe"}) {
            const int row = list->InsertItem(list->GetItemCount(), QString::fromLatin1(name));
            list->SetItemText(row, 1, QStringLiteral("v%1").arg(row));
        }
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        UiDriving::KeyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }

    // The viewport as drawn: pixels of the pen colour along the top edge of the row.
    int framePixelsOnTopOfRow(int row, const QColor& colour)
    {
        const QImage shot = list->viewport()->grab().toImage();
        const int y = list->rowViewportPosition(row);
        int count = 0;
        for (int x = 0; x < kRowsWidth; ++x)
            count += shot.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }

    QWidget window;
    QLineEdit* before = new QLineEdit;
    CListCtrlEx* list = new CListCtrlEx;
    QLineEdit* after = new QLineEdit;
};

TEST_F(ListKeyboardTest, TabAndShiftTabPassThroughTheListAsOneStop)
{
    list->SelectRow(1);
    const struct {
        const char* label;
        QWidget* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    } steps[] = {
        {"Tab into the list", before, Qt::Key_Tab, Qt::NoModifier, list},
        {"Tab out of it", list, Qt::Key_Tab, Qt::NoModifier, after},
        {"Shift+Tab back into it", after, Qt::Key_Tab, Qt::ShiftModifier, list},
        {"Shift+Tab out of it", list, Qt::Key_Tab, Qt::ShiftModifier, before},
        {"Backtab out of it", list, Qt::Key_Backtab, Qt::ShiftModifier, before},
    };
    for (const auto& step : steps) {
        step.from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(step.from->hasFocus()) << step.label;
        press(step.key, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.to) << step.label;
        EXPECT_EQ(list->currentIndex().row(), 1) << step.label << ": the current row stays";
        EXPECT_EQ(list->currentIndex().column(), 0) << step.label << ": no cell walk";
    }
}

TEST_F(ListKeyboardTest, ArrowsWalkTheRowsAndCtrlTabLeavesTheRowAlone)
{
    list->SelectRow(0);
    list->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{2});
    press(Qt::Key_Up);
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{1});
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(list->currentIndex(), list->model()->index(1, 0)) << "Ctrl+Tab walks no cell";
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{1});
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{3});
    press(Qt::Key_Down);
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{3}) << "the last row stays";
}

TEST_F(ListKeyboardTest, TheListWithTheFocusFramesItsCurrentRow)
{
    const QColor onSelection = list->palette().color(QPalette::HighlightedText);
    const QColor onPlainRow = list->palette().color(QPalette::Text);
    list->SelectRow(2);
    before->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(framePixelsOnTopOfRow(2, onSelection), 0) << "no frame before the list has the focus";

    press(Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    // A dotted line along the whole row: every other pixel at least.
    EXPECT_GE(framePixelsOnTopOfRow(2, onSelection), kRowsWidth / 3) << "framed after Tab";
    EXPECT_EQ(framePixelsOnTopOfRow(1, onPlainRow), 0) << "the row above is not framed";

    press(Qt::Key_Up); // the frame follows the current row
    EXPECT_GE(framePixelsOnTopOfRow(1, onSelection), kRowsWidth / 3);
    EXPECT_EQ(framePixelsOnTopOfRow(2, onPlainRow), 0) << "the row left is no longer framed";

    press(Qt::Key_Tab);
    ASSERT_TRUE(after->hasFocus());
    EXPECT_EQ(framePixelsOnTopOfRow(1, onSelection), 0) << "gone once the focus left";

    // The focus taken by a click frames the row as well, not only after a Tab.
    list->setFocus(Qt::MouseFocusReason);
    EXPECT_GE(framePixelsOnTopOfRow(1, onSelection), kRowsWidth / 3) << "framed after a click";
}

TEST_F(ListKeyboardTest, AnEmptyListWithTheFocusFramesItsArea)
{
    list->DeleteAllItems();
    const QColor pen = list->palette().color(QPalette::Text);
    const auto framedEdge = [&] {
        const QImage shot = list->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            count += shot.pixelColor(0, y) == pen ? 1 : 0;
        return count;
    };
    EXPECT_EQ(framedEdge(), 0);
    before->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_GE(framedEdge(), list->viewport()->height() / 3);
}

} // namespace
