// The splitter's sizes follow the frame's client area until the user moves a divider, and the log
// pane below keeps room for its first rows, its message column reaching the pane's edge.
#include "CCboSplitterWnd.h"

#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CMainFrame.h"
#include "ResultCodes.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SplitterTest, IdealSizesAreAQuarterOfTheWidthAnd73PercentOfTheHeightLeavingTheLogItsRows)
{
    using S = CCboSplitterWnd::PaneSizes;
    const struct {
        QSize clientArea;
        int logHeight;
        S sizes;
    } cases[] = {
        {{1920, 1080}, 0, {480, 788}},
        {{1920, 1080}, 150, {480, 788}}, // the log has its rows anyway
        {{1366, 600}, 150, {341, 438}},  // 73 % leaves 162
        {{1024, 480}, 150, {256, 330}},  // 73 % would leave 130: the log keeps 150
        {{800, 180}, 150, {200, 50}},    // the property pane keeps its minimum
        {{0, 0}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const S sizes = CCboSplitterWnd::InitialPaneSizes(c.clientArea, c.logHeight);
        EXPECT_EQ(sizes.treeWidth, c.sizes.treeWidth) << c.clientArea.width();
        EXPECT_EQ(sizes.propertyHeight, c.sizes.propertyHeight) << c.clientArea.height() << " " << c.logHeight;
    }
}

struct Panes {
    Panes() { EXPECT_EQ(splitter.CreatePanes(tree, property, log), 0); }
    int propertyHeight() const { return splitter.nestedSplitter()->sizes().value(0); }
    int columnHeight() const { return splitter.height() - splitter.nestedSplitter()->handleWidth(); }
    CCboSplitterWnd splitter;
    QLabel* tree = new QLabel(QStringLiteral("tree"));
    QLabel* property = new QLabel(QStringLiteral("property"));
    QLabel* log = new QLabel(QStringLiteral("log"));
};

TEST(SplitterTest, PanesFollowTheFrameUntilTheUserMovesADivider)
{
    Panes panes;
    CCboSplitterWnd& splitter = panes.splitter;
    EXPECT_EQ(splitter.CreatePanes(new QLabel, new QLabel, new QLabel), kE_FAIL) << "panes exist already";
    EXPECT_EQ(splitter.GetPaneView(CCboSplitterWnd::kTreePane), panes.tree);
    EXPECT_EQ(splitter.GetPaneView(CCboSplitterWnd::kLogPane), panes.log);

    splitter.SetInitialPaneSizes();
    splitter.resize(1500, 950);
    splitter.show();
    EXPECT_EQ(splitter.sizes().value(0), 375);
    EXPECT_EQ(panes.propertyHeight(), static_cast<int>(panes.columnHeight() * 0.73));

    splitter.resize(1800, 1040);
    EXPECT_EQ(splitter.sizes().value(0), 450);
    EXPECT_EQ(panes.propertyHeight(), static_cast<int>(panes.columnHeight() * 0.73));

    // Once the user moved a divider, the user's sizes stay.
    splitter.setSizes({600, 1200});
    emit splitter.splitterMoved(600, 1);
    splitter.resize(1700, 1000);
    EXPECT_NE(splitter.sizes().value(0), 425);
}

TEST(SplitterTest, SmallFramesKeepThePanesUsable)
{
    Panes panes;
    panes.splitter.SetInitialPaneSizes();
    panes.splitter.resize(320, 200);
    panes.splitter.show();
    EXPECT_GE(panes.splitter.sizes().value(0), CCboSplitterWnd::kMinimumTreeWidth);
    EXPECT_GE(panes.propertyHeight(), CCboSplitterWnd::kMinimumPropertyHeight);
}

// A real main window at the sizes users run it: five whole rows of the log show, and a long
// message neither widens the list past the pane nor leaves the message column short of its edge.
TEST(SplitterTest, TheMainWindowsLogShowsFiveRowsAndNeverScrollsSideways)
{
    for (const QSize size : {QSize(1366, 768), QSize(1024, 600), QSize(1920, 1080)}) {
        CMainFrame frame;
        frame.resize(size);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        CLogForm* logPane = frame.GetLogForm();
        for (int line = 0; line < CLogForm::kShownRows + 2; ++line)
            logPane->AddLogLine(QStringLiteral("Applied the settings of a module %1 ").arg(line).repeated(8));
        QApplication::processEvents();
        CListCtrlEx* log = logPane->list();
        const QRect fifthRow = log->visualRect(log->model()->index(CLogForm::kShownRows - 1, 0));
        EXPECT_LE(fifthRow.bottom(), log->viewport()->height()) << size.width() << "x" << size.height();
        const QHeaderView* header = log->horizontalHeader();
        const int messageColumn = header->count() - 1;
        EXPECT_EQ(header->sectionViewportPosition(messageColumn) + header->sectionSize(messageColumn),
                  log->viewport()->width())
            << size.width() << "x" << size.height();
        EXPECT_EQ(log->horizontalScrollBar()->maximum(), 0) << size.width() << "x" << size.height();
    }
}

} // namespace
