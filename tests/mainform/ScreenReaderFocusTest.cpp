// What a screen reader follows: the focus events the program sends. The arrow keys in the tree
// speak of the tree's nodes alone, never of a cell of the page that comes up beside it.
#include "MainWindowFixture.h"

#include "AccessibleEventLog.h"

#include "QtFileDialogService.h"
#include "ScopedFileDialogService.h"

#include <QAccessible>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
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
            EXPECT_EQ(event.object.data(), tree())
                << "a focus event for \"" << event.name.toStdString() << "\" in a "
                << (event.object ? event.object->metaObject()->className() : "widget gone since");
        EXPECT_EQ(focus.last().name.toStdString(), next->text(0).toStdString());
        ++steps;
    }
    EXPECT_GT(steps, 20) << "the rich project's tree has every service";
}

// The program's own chooser, where the user picks the path.
class PickingChooser : public IFileDialogService {
public:
    explicit PickingChooser(QString path) : path_(std::move(path)) {}

    FileDialogAnswer Choose(const FileDialogRequest& request) override
    {
        QTimer::singleShot(0, [this] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            chooser->selectFile(path_);
            static_cast<QDialog*>(chooser)->accept();
            AccessibleEventLog::Clear(); // what the chooser said of its own controls held
        });
        return chooser_.Choose(request);
    }

private:
    QtFileDialogService chooser_;
    QString path_;
};

// Open from a main window left empty by a file that failed to load, with no window active (as X11
// left it with a screen reader's bridge running, after the launch window closed): the chooser
// belongs to the main window, and the project opens in the main window active again, the keys go to a control of it (Tab moves on from there), and no focus event
// names a control that has no focus.
TEST_F(ScreenReaderFocusTest, OpenLeavesTheKeysInTheActiveMainWindow)
{
    const QString broken = QDir(folder.path()).filePath(QStringLiteral("broken.pelx"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Project");
    file.close();
    {
        PickingChooser chooser(broken);
        ScopedFileDialogService scoped(chooser);
        frame.OnCommand(kCommandOpenProject);
    }
    ASSERT_EQ(boxes.boxes().size(), 1) << "the broken file is refused";
    ASSERT_TRUE(frame.IsProjectEmpty());

    AccessibleEventLog events;
    PickingChooser chooser(projectFile());
    ScopedFileDialogService scoped(chooser);
    QApplication::setActiveWindow(nullptr);
    frame.OnCommand(kCommandOpenProject);
    QApplication::processEvents();
    ASSERT_EQ(frame.GetProjectPath(), projectFile());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame; }));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(frame.isAncestorOf(focused));
    for (const AccessibleEventLog::Entry& event : AccessibleEventLog::Of(QAccessible::Focus)) {
        auto* widget = qobject_cast<QWidget*>(event.object.data());
        if (!widget || !frame.isAncestorOf(widget))
            continue; // the chooser, closing
        EXPECT_TRUE(widget->hasFocus()) << "a focus event for \"" << event.name.toStdString() << "\" in a "
                                        << widget->metaObject()->className() << " while the keys are in a "
                                        << focused->metaObject()->className();
    }
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), focused) << "Tab moves on";
}

} // namespace
