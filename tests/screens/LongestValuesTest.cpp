// What the pages put into their lists, in a window maximised on the screen this folder is built
// for: the longest value of every column of every list is readable whole, in its tool tip and in
// the cell once its divider is double-clicked; a title the column cuts shows whole in its tip.
#include "CDeviceForm.h"
#include "CListCtrlEx.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "FilledProject.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "ShownText.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// The room the style keeps round a cell's text, at most.
constexpr int kCellMargins = 6;

void doubleClickDivider(CListCtrlEx& list, int column)
{
    QHeaderView& header = *list.horizontalHeader();
    QWidget* viewport = header.viewport();
    const QPointF at(header.sectionViewportPosition(column) + header.sectionSize(column) - 1, viewport->height() / 2);
    const QPointF global(viewport->mapToGlobal(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// The longest value of each shown column that cannot be read whole where it stands: its tool tip
// or the cell after a divider double click do not show it whole.
QStringList unreadableValues(CListCtrlEx& list)
{
    QStringList found;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const std::vector<int> rows = list.LongestTextRows(column, 1);
        if (!list.IsColumnShown(column) || rows.empty())
            continue;
        const QString value = list.GetItemText(rows.front(), column);
        if (value.trimmed().isEmpty())
            continue;
        const QModelIndex cell = list.model()->index(rows.front(), column);
        list.scrollTo(cell);
        HoverToolTip(list, cell);
        const QString tip = ShownToolTipText();
        doubleClickDivider(list, column);
        const bool whole = list.GetColumnWidth(column) >= list.fontMetrics().horizontalAdvance(value) + kCellMargins;
        if (tip != value.simplified() || !whole)
            found << QStringLiteral("\"%1\" in \"%2\": tip \"%3\", column %4 wide")
                         .arg(value, list.GetColumnTitle(column), tip)
                         .arg(list.GetColumnWidth(column));
    }
    return found;
}

class LongestValuesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        frame.showMaximized();
        QApplication::processEvents();
    }

    void openFilledProject(const QString& modelName)
    {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("plant.pelx"));
        ASSERT_TRUE(FilledProject::SaveFilledProject(modelName, path));
        frame.OnOpenCommandLineProject(path);
        ASSERT_FALSE(frame.GetDeviceForm()->IsTreeEmpty());
    }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
};

TEST_F(LongestValuesTest, EveryListOfEveryPageShowsItsLongestValuesWhole)
{
    openFilledProject(QStringLiteral("ulTEK 4100-CPU15-C-T"));
    QTreeWidget* tree = frame.GetDeviceForm()->tree();
    int lists = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        tree->setCurrentItem(*it);
        QApplication::processEvents();
        CPropertyUIDialog* page = frame.GetPropertyForm()->VisiblePage();
        if (!page)
            continue;
        SCOPED_TRACE((*it)->text(0).toStdString());
        for (CListCtrlEx* list : page->findChildren<CListCtrlEx*>()) {
            if (!list->isVisible())
                continue;
            ++lists;
            EXPECT_EQ(unreadableValues(*list).join(QStringLiteral("; ")).toStdString(), "") << list->objectName().toStdString();
        }
    }
    EXPECT_GT(lists, 10);
}

} // namespace
