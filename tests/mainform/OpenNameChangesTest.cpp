// What File > Open and File > New tell a screen reader of names: each control's name once, when it
// is set, and nothing of the controls the window builds before anyone has met them. Every name
// change is an event a screen reader works through before it speaks again: the pages built at the
// first open sent nearly a thousand and kept the user waiting for seconds.
#include "AccessibleEventLog.h"
#include "CMainFrame.h"
#include "MainFormIds.h"
#include "ModalOkAnswerer.h"
#include "OpenNameSteps.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QAccessible>
#include <QApplication>
#include <QMap>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

class OpenNameChangesTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        ASSERT_TRUE(frame.IsProjectEmpty());
    }

    void openSample()
    {
        boxes.QueueAnswer(IDNO); // should the window ask to save first
        files.QueueAnswer(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT));
        frame.OnCommand(kCommandOpenProject);
        ASSERT_EQ(frame.GetProjectPath(), QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT));
    }

    void newProject()
    {
        boxes.QueueAnswer(IDNO);
        ModalOkAnswerer user(QStringLiteral("Tank"));
        frame.OnCommand(kCommandNewProject);
        ASSERT_FALSE(frame.IsProjectEmpty());
    }

    // The name changes a screen reader is sent: a combo box's new value comes to it as one too.
    static QList<AccessibleEventLog::Entry> nameChanges()
    {
        QList<AccessibleEventLog::Entry> changes = AccessibleEventLog::Of(QAccessible::NameChanged);
        for (const AccessibleEventLog::Entry& value : AccessibleEventLog::Of(QAccessible::ValueChanged)) {
            if (value.role == QAccessible::ComboBox)
                changes.append(value);
        }
        return changes;
    }

    static std::string tally(const QList<AccessibleEventLog::Entry>& changes)
    {
        QMap<QString, int> byName;
        for (const AccessibleEventLog::Entry& change : changes) {
            const char* kind = change.object ? change.object->metaObject()->className() : "gone";
            ++byName[QStringLiteral("%1 \"%2\"").arg(QLatin1String(kind), change.name)];
        }
        QString lines;
        for (auto it = byName.cbegin(); it != byName.cend(); ++it)
            lines += QStringLiteral("%1 x %2\n").arg(it.value()).arg(it.key());
        return lines.toStdString();
    }

    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
};

// From the empty window: the sample opened, the same file again, then a new project. The figures
// are printed for the record.
TEST_F(OpenNameChangesTest, EachStepSendsAFewDozenNamesAtMost)
{
    for (const OpenNameStep& step : kOpenNameSteps) {
        SCOPED_TRACE(step.what);
        AccessibleEventLog events;
        if (step.newProject)
            ASSERT_NO_FATAL_FAILURE(newProject());
        else
            ASSERT_NO_FATAL_FAILURE(openSample());
        QApplication::processEvents();
        const QList<AccessibleEventLog::Entry> changes = nameChanges();
        EXPECT_LE(changes.size(), kMostNameChangesPerOpen) << tally(changes);
        std::cout << step.what << ": " << changes.size() << " name changes\n";
    }
}

} // namespace
