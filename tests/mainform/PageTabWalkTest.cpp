// Every page of the page table walked with the keyboard alone, in a window shown at 1366 x 768:
// Tab from the device tree goes through every enabled control of the page and comes back round to
// the tree, Shift+Tab the same way backwards, and no list (nor any other control) keeps the focus.
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "FilledProject.h"
#include "PropertyPageTable.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QButtonGroup>
#include <QHash>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr QSize kScreen{1366, 768};
// Far more stops than any page has: a walk that does not come back round by then is stuck.
constexpr int kMostTabs = 300;
// The stops a stuck walk names, from its end.
constexpr int kShownStops = 8;

QString nameOf(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("<no focus>");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// What one walk met: the controls that had the focus on the way, in order, and where it got stuck.
struct TabWalk {
    QList<QWidget*> reached;
    QString stuck; // empty when the walk came back round to where it started
};

class PageTabWalkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        frame.resize(kScreen);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    QTreeWidget* tree() const { return frame.GetDeviceForm()->tree(); }
    CPropertyUIDialog* shownPage() const { return frame.GetPropertyForm()->VisiblePage(); }

    // A new project of the model with every free slot filled, saved and opened in the frame.
    void OpenFilledProject(const QString& modelName)
    {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("plant.pelx"));
        ASSERT_TRUE(FilledProject::SaveFilledProject(modelName, path));
        frame.OnOpenCommandLineProject(path);
        ASSERT_FALSE(frame.GetDeviceForm()->IsTreeEmpty());
    }

    // Presses Tab (Shift+Tab backwards) into whatever has the focus until the focus is back on the
    // tree; a key that leaves the focus where it was ends the walk as stuck.
    TabWalk Walk(bool forward)
    {
        TabWalk walk;
        tree()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        for (int step = 0; step < kMostTabs; ++step) {
            QWidget* from = QApplication::focusWidget();
            if (!from) {
                walk.stuck = QStringLiteral("the focus was lost");
                return walk;
            }
            QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QApplication::processEvents();
            QWidget* to = QApplication::focusWidget();
            if (to == tree())
                return walk;
            if (to == from) {
                walk.stuck = nameOf(from);
                return walk;
            }
            walk.reached.append(to);
        }
        QStringList last;
        for (const QWidget* widget : walk.reached.mid(walk.reached.size() - kShownStops))
            last << nameOf(widget);
        walk.stuck = QStringLiteral("never back at the tree, going round ") + last.join(QStringLiteral(", "));
        return walk;
    }

    // The page's stops a user can tab to: each control shown, enabled and taking the focus itself,
    // as a list of one; a group of radio buttons is one stop, reached on any of its buttons (Tab
    // goes to the checked one, the arrows go round the group).
    static QList<QList<QWidget*>> TabStops(const QWidget& page)
    {
        QList<QList<QWidget*>> stops;
        QHash<const QObject*, qsizetype> radioGroups; // group or parent -> index in stops
        for (QWidget* control : page.findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus) ||
                control->focusProxy())
                continue;
            const auto* radio = qobject_cast<QRadioButton*>(control);
            if (!radio || !(radio->group() || radio->autoExclusive())) {
                stops.append(QList<QWidget*>{control});
                continue;
            }
            const QObject* group = radio->group() ? static_cast<const QObject*>(radio->group()) : radio->parent();
            if (!radioGroups.contains(group)) {
                radioGroups.insert(group, stops.size());
                stops.append(QList<QWidget*>{});
            }
            stops[radioGroups.value(group)].append(control);
        }
        return stops;
    }

    // Walks the shown page both ways and checks each walk against the page's tab stops.
    void WalkShownPage(const QString& label)
    {
        CPropertyUIDialog* page = shownPage();
        ASSERT_NE(page, nullptr) << label.toStdString();
        const QList<QList<QWidget*>> stops = TabStops(*page);
        for (bool forward : {true, false}) {
            SCOPED_TRACE(label.toStdString() + (forward ? ", Tab" : ", Shift+Tab"));
            const TabWalk walk = Walk(forward);
            EXPECT_EQ(walk.stuck.toStdString(), "") << "the focus stayed in this control";
            QStringList missed;
            for (const QList<QWidget*>& stop : stops) {
                const bool reached = std::any_of(stop.begin(), stop.end(),
                                                 [&](QWidget* control) { return walk.reached.contains(control); });
                if (!reached)
                    missed << nameOf(stop.first());
            }
            missed.sort();
            EXPECT_EQ(missed.join(QStringLiteral("; ")).toStdString(), "") << "never reached";
            for (QWidget* reached : walk.reached) {
                if (qobject_cast<QAbstractItemView*>(reached) && page->isAncestorOf(reached))
                    ++listsLeft;
            }
        }
        walked.insert(page->GetNodeInfo().formId);
    }

    // Every node of the tree whose page was not walked yet.
    void WalkEveryNode()
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            const auto node = CDeviceForm::NodeInfo(*it);
            if (!node || walked.contains(node->formId))
                continue;
            tree()->setCurrentItem(*it);
            QApplication::processEvents();
            if (shownPage())
                WalkShownPage(QStringLiteral("%1 (form %2)").arg((*it)->text(0)).arg(node->formId));
        }
    }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
    QSet<int> walked;  // form ids whose page was walked
    int listsLeft = 0; // lists of pages that Tab entered and left again
};

TEST_F(PageTabWalkTest, TabAndShiftTabFromTheTreeReachEveryControlOfEveryPageAndLeaveEveryList)
{
    for (const char* model : {"ulTEK 4100-CPU15-C-T", "ulTEK 2300-C-T"}) {
        ASSERT_NO_FATAL_FAILURE(OpenFilledProject(QString::fromLatin1(model)));
        WalkEveryNode();
    }
    // Rows of the table no node of the two projects leads to: shown for a node of their own.
    for (const PropertyPageKind& kind : kPropertyPageTable) {
        if (walked.contains(kind.formId))
            continue;
        TreeNodeInfo node;
        node.formId = kind.formId;
        node.shownText = QString::fromLatin1(kind.pageClass);
        frame.GetPropertyForm()->SelectNodePage(node);
        QApplication::processEvents();
        if (shownPage())
            WalkShownPage(QStringLiteral("%1 (form %2, no node)").arg(node.shownText).arg(kind.formId));
    }
    for (const PropertyPageKind& kind : kPropertyPageTable)
        EXPECT_TRUE(walked.contains(kind.formId)) << kind.pageClass << " was not walked";
    EXPECT_GT(listsLeft, 0) << "the walks passed through lists";
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

} // namespace
