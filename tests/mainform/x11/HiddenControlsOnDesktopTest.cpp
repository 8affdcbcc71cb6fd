// What an open of the sample and a page change send a screen reader from controls that are not
// showing, heard on the accessibility bus: every event of their text, caret, selection, states,
// names and values counted, not only the names. Each is an event a screen reader works through
// before it speaks again; an open sent over a hundred and the first words came seconds late.
#include "AtSpiListener.h"
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "DesktopSession.h"
#include "HeardEvents.h"
#include "KeyboardUser.h"
#include "MainFormIds.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "SampleOnDesktopFixture.h"
#include "ScopedMessageBoxService.h"
#include "TreeNodeLookup.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

namespace {

constexpr int kSystemLogFormId = 141;
constexpr int kLanFormId = 1001;
// What a user would not notice: a few events of controls about to show or just hidden.
constexpr int kMostEventsOfControlsNotShowing = 5;
// A page change tells the new page's changed names, never each of its fields again.
constexpr int kMostNameChangesPerPageChange = 5;

const QString kNameChange = QStringLiteral("object:property-change:accessible-name");

// An event that tells what a control holds or is (its text, caret, selection, states, name,
// description or value), not that it shows, hides or has the focus.
bool tellsWhatItHolds(const AtSpiEvent& event)
{
    if (event.type.startsWith(QLatin1String("object:state-changed:")))
        return !event.type.endsWith(QLatin1String(":showing")) && !event.type.endsWith(QLatin1String(":visible")) &&
               !event.type.endsWith(QLatin1String(":focused"));
    return event.type.startsWith(QLatin1String("object:text-")) ||
           event.type.startsWith(QLatin1String("object:property-change:")) ||
           event.type == QLatin1String("object:selection-changed");
}

class HiddenControlsOnDesktopTest : public testing::Test, protected SampleOnDesktopFixture {
protected:
    void SetUp() override { StartOnDesktop(); }

    void showPage(int formId)
    {
        QTreeWidget* tree = frame.GetDeviceForm()->tree();
        QTreeWidgetItem* node = FirstNodeOfForm(tree, formId);
        ASSERT_NE(node, nullptr) << "the sample shows form " << formId;
        tree->setFocus();
        tree->setCurrentItem(node);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const CPropertyUIDialog* page = frame.GetPropertyForm()->VisiblePage();
                return page && page->isVisible();
            },
            kWindowWaitMs));
    }

    // The events that tell what a control holds, from controls not showing; each source asked once.
    QList<AtSpiEvent> ofControlsNotShowing(const QList<AtSpiEvent>& events) const
    {
        QHash<QString, bool> showing;
        QList<AtSpiEvent> found;
        for (const AtSpiEvent& event : events) {
            if (!tellsWhatItHolds(event))
                continue;
            const QString source = event.sender + event.path;
            if (!showing.contains(source))
                showing.insert(source, HeardEvents::SourceShowing(listener, event));
            if (!showing.value(source))
                found.append(event);
        }
        return found;
    }

    static std::string tally(const QList<AtSpiEvent>& events)
    {
        QMap<QString, int> byKind;
        for (const AtSpiEvent& event : events)
            ++byKind[QStringLiteral("%1 %2 \"%3\"").arg(event.type, event.role, event.name)];
        QString lines;
        for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
            lines += QStringLiteral("%1 x %2\n").arg(it.value()).arg(it.key());
        return lines.toStdString();
    }

    static QList<AtSpiEvent> nameChanges(QList<AtSpiEvent> events)
    {
        events.removeIf([](const AtSpiEvent& e) { return e.type != kNameChange; });
        return events;
    }

};

// The sample opened into the empty window, then again over itself: the pages it builds and fills
// are not shown, and say nothing. The figures are printed for the record.
TEST_F(HiddenControlsOnDesktopTest, AnOpenSendsAlmostNothingOfControlsNotShowing)
{
    for (const char* what : {"first open", "open again"}) {
        SCOPED_TRACE(what);
        HeardEvents::ForgetSoFar(listener);
        ASSERT_NO_FATAL_FAILURE(openProject());
        const QList<AtSpiEvent> events = HeardEvents::SoFar(listener);
        const QList<AtSpiEvent> hidden = ofControlsNotShowing(events);
        EXPECT_LE(hidden.size(), kMostEventsOfControlsNotShowing) << tally(hidden);
        std::cout << what << ": " << hidden.size() << " events of controls not showing, of " << events.size()
                  << " events\n"
                  << tally(events);
    }
}

// From LAN to System Log and back: the page left and the pages never shown say nothing, and the
// page shown sends no name it had already.
TEST_F(HiddenControlsOnDesktopTest, APageChangeSendsAlmostNothingOfControlsNotShowing)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    ASSERT_NO_FATAL_FAILURE(showPage(kLanFormId));
    for (const int formId : {kSystemLogFormId, kLanFormId, kSystemLogFormId}) {
        SCOPED_TRACE(formId);
        HeardEvents::ForgetSoFar(listener);
        ASSERT_NO_FATAL_FAILURE(showPage(formId));
        const QList<AtSpiEvent> events = HeardEvents::SoFar(listener);
        const QList<AtSpiEvent> hidden = ofControlsNotShowing(events);
        EXPECT_LE(hidden.size(), kMostEventsOfControlsNotShowing) << tally(hidden);
        const QList<AtSpiEvent> names = nameChanges(events);
        EXPECT_LE(names.size(), kMostNameChangesPerPageChange) << tally(names);
        std::cout << "to form " << formId << ": " << hidden.size() << " events of controls not showing, of "
                  << events.size() << " events\n"
                  << tally(events);
    }
}

} // namespace
