#pragma once
// The main window maximised on the test desktop with the keys in it and a listener on the
// accessibility bus, and the sample project at hand in a folder of the test's own.
#include "AtSpiListener.h"
#include "CMainFrame.h"
#include "DesktopSession.h"
#include "KeyboardUser.h"
#include "MainFormIds.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class SampleOnDesktopFixture {
protected:
    // Call from SetUp; skips the test where there is no desktop.
    void StartOnDesktop()
    {
        if (!DesktopSkipReason().isEmpty())
            GTEST_SKIP() << DesktopSkipReason().toStdString();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELANDRIX_SAMPLE_PROJECT), project));
        if (const QScreen* screen = frame.screen())
            frame.setGeometry(screen->availableGeometry());
        frame.showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopKeyboard::InputFocusWindow() == &frame; }, kWindowWaitMs));
        ASSERT_EQ(listener.Start().toStdString(), "");
    }

    void openProject()
    {
        files.QueueAnswer(project);
        boxes.Clear();
        boxes.QueueAnswer(IDNO); // should the window ask to save first
        frame.OnCommand(kCommandOpenProject);
        ASSERT_EQ(frame.GetProjectPath(), project) << boxes.texts().join(u' ').toStdString();
    }

    QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("pump.pelx"));
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    AtSpiListener listener;
};
