// Where the keys are after File > Open and File > New, started from a field of a page: in the
// device tree, on the node the tree selects, and the focus event a screen reader follows names
// that node, not the log pane or a page that went away with the old project.
#include "MainWindowFixture.h"

#include "AccessibleEventLog.h"
#include "ModalOkAnswerer.h"

#include <QAccessible>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kLanFormId = 1001;
constexpr int kModbusSlaveFormId = 117;

struct FocusCase {
    const char* name;
    int formId; // the page whose first text field holds the keys before the command
    bool newProject; // File > New, else File > Open of the window's own file
};

void PrintTo(const FocusCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProjectFocusTest : public RichProjectWindowFixture, public testing::WithParamInterface<FocusCase> {
protected:
    // The keys in the first text field of the page, as a user who clicked into it.
    void focusFieldOf(int formId)
    {
        QTreeWidgetItem* node = nodeOf(formId);
        ASSERT_NE(node, nullptr);
        clickNode(node);
        ASSERT_EQ(shownFormId(), formId);
        auto* field = shownPage()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

};

TEST_P(ProjectFocusTest, TheKeysAreOnTheTreesNodeAndItIsSpoken)
{
    ASSERT_NO_FATAL_FAILURE(focusFieldOf(GetParam().formId));
    AccessibleEventLog events;
    boxes.QueueAnswer(IDNO); // should the window ask to save first
    if (GetParam().newProject) {
        ModalOkAnswerer user(QStringLiteral("Tank"));
        frame.OnCommand(kCommandNewProject);
    } else {
        files.QueueAnswer(projectFile());
        frame.OnCommand(kCommandOpenProject);
        ASSERT_EQ(frame.GetProjectPath(), projectFile());
    }
    ASSERT_FALSE(frame.IsProjectEmpty());
    // The window has the keys again once the dialogs have gone (the offscreen platform leaves no
    // window active after a dialog: the window system's part is played here).
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == tree(); }))
        << "the keys are in a " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no control");
    // The node the project's page opens at: the root's first child, which the tree selects.
    QTreeWidgetItem* current = tree()->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, frame.GetDeviceForm()->RootNode()->child(0));
    EXPECT_EQ(current->text(0), QStringLiteral("Device Configuration"));
    EXPECT_TRUE(tree()->viewport()->rect().contains(tree()->visualItemRect(current)));
    const auto focusEvents = [] { return AccessibleEventLog::Of(QAccessible::Focus); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !focusEvents().isEmpty() && focusEvents().last().name == current->text(0); }))
        << "the last focus event names \"" << (focusEvents().isEmpty() ? "" : focusEvents().last().name.toStdString())
        << "\"";
    EXPECT_EQ(focusEvents().last().object.data(), tree());
    // The node's page is shown beside it, and the arrows walk the tree from there.
    EXPECT_NE(shownPage(), nullptr);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tree());
    EXPECT_NE(tree()->currentItem(), current);
}

const FocusCase kFocusCases[] = {
    {"OpenFromALanField", kLanFormId, false},
    {"OpenFromModbusSlaveStartAddress", kModbusSlaveFormId, false},
    {"NewFromALanField", kLanFormId, true},
    {"NewFromModbusSlaveStartAddress", kModbusSlaveFormId, true},
};

INSTANTIATE_TEST_SUITE_P(Commands, ProjectFocusTest, testing::ValuesIn(kFocusCases),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

} // namespace
