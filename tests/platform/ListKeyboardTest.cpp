// A list between two edits, driven by the keyboard: Tab and Shift+Tab pass through it as one
// stop, the arrows walk its rows, and while it has the focus it draws a frame round the current
// row that is gone once the focus has left. A list longer than its window: Home, End, Page Up and
// Page Down, and typed letters that find a row by its name.
#include "CListCtrlEx.h"

#include "UiDriving.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <map>
#include <string>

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

namespace {

// A list longer than its window: a row number column, then the names. Row 31 is the 32nd.
constexpr int kLongRows = 40;
const std::map<int, QString> kNamedRows = {
    {5, QStringLiteral("Pump_A")},   {12, QStringLiteral("Pump_B")}, {20, QStringLiteral("Tank")},
    {31, QStringLiteral("Valve")},   {33, QStringLiteral("val_2")},  {36, QStringLiteral("3_Way")},
};

void FillNamedRows(CListCtrlEx& list)
{
    list.InsertColumn(0, QStringLiteral("No."), 40);
    list.InsertColumn(1, QStringLiteral("Name"), 120);
    for (int row = 0; row < kLongRows; ++row) {
        list.InsertItem(row, QString::number(row + 1));
        const auto named = kNamedRows.find(row);
        list.SetItemText(row, 1, named != kNamedRows.end() ? named->second : QStringLiteral("Tag_%1").arg(row));
    }
}

class LongListKeyboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Letters typed in one case always make one text, however slowly the machine runs.
        previousInterval_ = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(kOneTextMs);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        FillNamedRows(*list);
        window.resize(300, 200); // a page of a few rows
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus(Qt::TabFocusReason);
    }
    void TearDown() override { QApplication::setKeyboardInputInterval(previousInterval_); }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        ASSERT_EQ(QApplication::focusWidget(), list);
        UiDriving::KeyClick(list, key, modifiers, text);
        QApplication::processEvents();
    }
    int selectedRow() const
    {
        const QList<int> rows = list->GetSelectedRows();
        return rows.size() == 1 ? rows.first() : -1;
    }
    // The row is drawn whole in the list's area.
    bool shown(int row) const
    {
        const int top = list->rowViewportPosition(row);
        return top >= 0 && top + list->rowHeight(row) <= list->viewport()->height();
    }

    static constexpr int kOneTextMs = 60000;
    int previousInterval_ = 0;
    QWidget window;
    CListCtrlEx* list = new CListCtrlEx;
};

TEST_F(LongListKeyboardTest, HomeEndPageUpAndPageDownWalkTheRows)
{
    list->SelectRow(3);
    press(Qt::Key_End);
    EXPECT_EQ(selectedRow(), kLongRows - 1);
    EXPECT_TRUE(shown(kLongRows - 1));
    press(Qt::Key_Home);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_TRUE(shown(0));

    const int visibleRows = list->viewport()->height() / list->rowHeight(0);
    ASSERT_GE(visibleRows, 3) << "the window shows a few rows";
    ASSERT_LT(visibleRows, kLongRows / 3) << "and far from all";
    press(Qt::Key_PageDown);
    const int pageDown = selectedRow();
    EXPECT_GE(pageDown, visibleRows - 2) << "about one page on";
    EXPECT_LE(pageDown, visibleRows + 1);
    EXPECT_TRUE(shown(pageDown));
    press(Qt::Key_PageDown);
    EXPECT_GT(selectedRow(), pageDown);
    EXPECT_TRUE(shown(selectedRow()));
    press(Qt::Key_PageUp);
    EXPECT_EQ(selectedRow(), pageDown);
    press(Qt::Key_PageUp);
    EXPECT_EQ(selectedRow(), 0);
    press(Qt::Key_PageUp);
    EXPECT_EQ(selectedRow(), 0) << "the first row stays";

    list->SelectRow(kLongRows - 2);
    press(Qt::Key_PageDown);
    EXPECT_EQ(selectedRow(), kLongRows - 1) << "a page down near the end stops at the last row";
}

TEST_F(LongListKeyboardTest, TypedLettersSelectTheNextRowWhoseNameStartsWithThem)
{
    const struct {
        const char* typed;
        int from; // -1: no row selected
        int expected;
    } cases[] = {
        {"v", -1, 31},       // the name column, not the numbers
        {"V", 0, 31},        // either case
        {"va", 0, 31},       {"val_", 0, 33},
        {"valve", 32, 31},   // round past the end
        {"p", 0, 5},         {"pp", 0, 12}, // the same letter again goes on to the next one
        {"ppp", 0, 5},       {"p", 12, 5},
        {"pump_b", 0, 12},   {"t", 19, 20}, {"t", 12, 13},
        {"ta", 5, 6},        {"tan", 5, 20},
        {"3", 0, 36},        // a name that starts with a digit; the number 3 of row 3 is no name
        {"x", 7, 7},         // no name: the row stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A list of its own per case: letters typed in one case are one text.
        auto* fresh = new CListCtrlEx;
        delete window.layout()->replaceWidget(list, fresh); // the old row of the layout
        delete list;
        list = fresh;
        FillNamedRows(*list);
        list->show();
        list->setFocus(Qt::TabFocusReason);
        if (c.from >= 0)
            list->SelectRow(c.from);
        for (const char letter : std::string(c.typed))
            press(QChar(letter).toUpper().unicode(), Qt::NoModifier, QString(QChar(letter)));
        EXPECT_EQ(selectedRow(), c.expected);
        EXPECT_TRUE(shown(c.expected));
    }
}

} // namespace
