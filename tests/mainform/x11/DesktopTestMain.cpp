// Test main of the tests that need a user's desktop with a screen reader's plumbing: a private
// Xvfb at 1366 x 768 with openbox on it, a private session bus with the accessibility bus, and
// Qt's accessibility bridge on (as a running screen reader turns it on), on Qt's xcb platform.
// Without one of the programs every test is skipped, and says which is missing.
#include "DesktopSession.h"
#include "PrivateAccessibilityBus.h"
#include "PrivateWindowManager.h"
#include "PrivateXServer.h"
#include "RealDisplayMain.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr QSize kScreen(1366, 768);

PrivateWindowManager* desktopManager = nullptr;

} // namespace

QString& DesktopSkipReason()
{
    static QString reason;
    return reason;
}

bool WindowManagerRuns()
{
    return desktopManager && desktopManager->Runs();
}

bool RestartWindowManager()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (!desktopManager || display.isEmpty())
        return false;
    desktopManager->Stop();
    return desktopManager->Start(display);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TestEnvironment::PrepareUserFolders(); // openbox and the buses keep their files in the private home
    PrivateXServer server;
    PrivateWindowManager manager;
    PrivateAccessibilityBus bus;
    DesktopSkipReason() =
        MissingProgramReason({PrivateXServer::kProgram, PrivateWindowManager::kProgram, PrivateAccessibilityBus::kBusProgram,
                              PrivateAccessibilityBus::kAsker, PrivateAccessibilityBus::kLauncher});
    if (DesktopSkipReason().isEmpty()) {
        if (!server.Start(kScreen))
            return std::fprintf(stderr, "%s did not start\n", PrivateXServer::kProgram), 1;
        if (!manager.Start(server.Display()))
            return std::fprintf(stderr, "%s did not take the screen\n", PrivateWindowManager::kProgram), 1;
        desktopManager = &manager;
        if (!bus.Start(server.Display()))
            return std::fprintf(stderr, "the accessibility bus did not start\n"), 1;
        ::setenv("DISPLAY", server.Display().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    } else {
        std::fprintf(stderr, "skipping the desktop tests: %s\n", qUtf8Printable(DesktopSkipReason()));
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return RunTestsInApplication(argc, argv);
}
