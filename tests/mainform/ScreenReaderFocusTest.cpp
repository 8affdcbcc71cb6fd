// What a screen reader follows: the focus events the program sends. The arrow keys in the tree
// speak of the tree's nodes alone, never of a cell of the page that comes up beside it.
#include "MainWindowFixture.h"

#include "AccessibleEventLog.h"

#include <QAccessible>
#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

class ScreenReaderFocusTest : public RichProjectWindowFixture {};

// Every node from the top to the bottom of the tree, walked with Down: the keys stay in the tree
// and every focus event names a node of it.
TEST_F(ScreenReaderFocusTest, TheTreesArrowsSpeakOfNodesAlone)
{
    tree()->expandAll();
    tree()->setFocus(Qt::MouseFocusReason);
    tree()->setCurrentItem(tree()->topLevelItem(0));
    QApplication::processEvents();
    AccessibleEventLog events;
    int steps = 0;
    for (QTreeWidgetItem* next = tree()->itemBelow(tree()->currentItem()); next; next = tree()->itemBelow(next)) {
        SCOPED_TRACE(next->text(0).toStdString());
        AccessibleEventLog::Clear();
        press(Qt::Key_Down);
        ASSERT_EQ(tree()->currentItem(), next);
        ASSERT_EQ(QApplication::focusWidget(), tree());
        const QList<AccessibleEventLog::Entry> focus = AccessibleEventLog::Of(QAccessible::Focus);
        ASSERT_FALSE(focus.isEmpty());
        for (const AccessibleEventLog::Entry& event : focus)
            EXPECT_EQ(event.object, tree()) << "a focus event for \"" << event.name.toStdString() << "\" in a "
                                            << event.object->metaObject()->className();
        EXPECT_EQ(focus.last().name.toStdString(), next->text(0).toStdString());
        ++steps;
    }
    EXPECT_GT(steps, 20) << "the rich project's tree has every service";
}

} // namespace
