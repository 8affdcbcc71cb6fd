// File > Open and File > New as a screen reader hears them on the accessibility bus: the names an
// open sends, which a screen reader works through before it speaks again, and where the focus
// event puts the user afterwards.
#include "AtSpiListener.h"
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "DesktopSession.h"
#include "KeyboardUser.h"
#include "MainFormIds.h"
#include "ModalOkAnswerer.h"
#include "OpenNameSteps.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "SampleOnDesktopFixture.h"
#include "ScopedMessageBoxService.h"
#include "TreeNodeLookup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

namespace {

constexpr int kLanFormId = 1001;
constexpr int kModbusSlaveFormId = 117;
const QString kNameChange = QStringLiteral("object:property-change:accessible-name");
const QString kFocus = QStringLiteral("focus:");
const QString kLastEventProbe = QStringLiteral("Last event probe");
// The listener asks each event's source what it is, one at a time, while the program answers:
// an open's events before the probe's all take their turn.
int allEventsHeardMs()
{
    return 3 * kWindowWaitMs;
}

class ProjectOnDesktopTest : public testing::Test, protected SampleOnDesktopFixture {
protected:
    void SetUp() override { StartOnDesktop(); }

    void newProject()
    {
        boxes.Clear();
        boxes.QueueAnswer(IDNO);
        ModalOkAnswerer user(QStringLiteral("Tank"));
        frame.OnCommand(kCommandNewProject);
        ASSERT_FALSE(frame.IsProjectEmpty()) << boxes.texts().join(u' ').toStdString();
    }

    // The events the program sent so far, all of them: a probe's name is changed and heard last.
    QList<AtSpiEvent> eventsSoFar()
    {
        QWidget probe;
        AtSpiListener::SendProbe(probe, kLastEventProbe);
        EXPECT_TRUE(listener.WaitFor([](const AtSpiEvent& e) { return e.name == kLastEventProbe; },
                                     allEventsHeardMs()))
            << "the probe's name change, sent after the program's events, never heard";
        QList<AtSpiEvent> events = listener.Events();
        events.removeIf([](const AtSpiEvent& e) { return e.name == kLastEventProbe; });
        return events;
    }

    static QList<AtSpiEvent> nameChanges(const QList<AtSpiEvent>& events)
    {
        QList<AtSpiEvent> changes;
        for (const AtSpiEvent& event : events) {
            if (event.type == kNameChange)
                changes.append(event);
        }
        return changes;
    }

    // The names changed more than once, for a failure message.
    static std::string tally(const QList<AtSpiEvent>& changes)
    {
        QMap<QString, int> byName;
        for (const AtSpiEvent& change : changes)
            ++byName[QStringLiteral("%1 \"%2\"").arg(change.role, change.name)];
        QString lines;
        for (auto it = byName.cbegin(); it != byName.cend(); ++it)
            lines += QStringLiteral("%1 x %2\n").arg(it.value()).arg(it.key());
        return lines.toStdString();
    }

    QTreeWidget* tree() const { return frame.GetDeviceForm()->tree(); }

    QTreeWidgetItem* nodeOf(int formId) const { return FirstNodeOfForm(tree(), formId); }

    // The keys in the first text field of the page, as a user who went there.
    void focusFieldOf(int formId)
    {
        QTreeWidgetItem* node = nodeOf(formId);
        ASSERT_NE(node, nullptr) << "the sample shows form " << formId;
        tree()->setCurrentItem(node);
        CPropertyUIDialog* page = frame.GetPropertyForm()->VisiblePage();
        ASSERT_NE(page, nullptr);
        auto* field = page->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, kWindowWaitMs));
    }

};

// The sample opened into the empty window, then again, then a new project made: each sends a few
// dozen names at most. The figures are printed for the record.
TEST_F(ProjectOnDesktopTest, AnOpenSendsEachNameOnce)
{
    for (const OpenNameStep& step : kOpenNameSteps) {
        SCOPED_TRACE(step.what);
        listener.Clear();
        if (step.newProject)
            ASSERT_NO_FATAL_FAILURE(newProject());
        else
            ASSERT_NO_FATAL_FAILURE(openProject());
        const QList<AtSpiEvent> events = eventsSoFar();
        const QList<AtSpiEvent> changes = nameChanges(events);
        EXPECT_LE(changes.size(), kMostNameChangesPerOpen) << tally(changes);
        std::cout << step.what << ": " << changes.size() << " accessible-name changes of " << events.size()
                  << " events\n" << tally(changes);
    }
}

struct FocusCase {
    const char* name;
    int formId; // the page whose first text field holds the keys before the command
    bool newProject; // File > New, else File > Open
};

void PrintTo(const FocusCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProjectFocusOnDesktopTest : public ProjectOnDesktopTest, public testing::WithParamInterface<FocusCase> {};

// From a page's field the command ends with the focus event on the tree's selected node: a screen
// reader says the node, not the log pane.
TEST_P(ProjectFocusOnDesktopTest, TheFocusEventIsOnTheTreesNode)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    ASSERT_NO_FATAL_FAILURE(focusFieldOf(GetParam().formId));
    eventsSoFar(); // the events of getting there, heard to their end before the command
    listener.Clear();
    if (GetParam().newProject)
        ASSERT_NO_FATAL_FAILURE(newProject());
    else
        ASSERT_NO_FATAL_FAILURE(openProject());
    const QTreeWidgetItem* current = tree()->currentItem();
    ASSERT_NE(current, nullptr);
    const QString node = current->text(0);
    EXPECT_TRUE(listener.WaitFor([&](const AtSpiEvent& e) { return e.type == kFocus && e.name == node; },
                                 allEventsHeardMs()))
        << "no focus event on the tree's node \"" << node.toStdString() << "\"; "
        << DesktopKeyboard::WhereTheKeysAre() << "; heard:\n"
        << listener.Describe();
    QList<AtSpiEvent> focus = eventsSoFar();
    focus.removeIf([](const AtSpiEvent& e) { return e.type != kFocus; });
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(focus.last().name.toStdString(), node.toStdString()) << listener.Describe();
    EXPECT_EQ(focus.last().role.toStdString(), "tree item") << listener.Describe();
    // The window's own focus: where its keys go. The application's stays empty until the window
    // system gives the window its activation back, which a loaded desktop may do late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.focusWidget() == tree(); }, kWindowWaitMs))
        << "the window's keys are in " << (frame.focusWidget() ? frame.focusWidget()->metaObject()->className() : "none");
}

const FocusCase kFocusCases[] = {
    {"OpenFromALanField", kLanFormId, false},
    {"OpenFromAModbusSlaveField", kModbusSlaveFormId, false},
    {"NewFromALanField", kLanFormId, true},
    {"NewFromAModbusSlaveField", kModbusSlaveFormId, true},
};

INSTANTIATE_TEST_SUITE_P(Commands, ProjectFocusOnDesktopTest, testing::ValuesIn(kFocusCases),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

} // namespace
