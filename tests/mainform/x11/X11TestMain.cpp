// Test main of the tests that need a real X display: the main window on Qt's xcb platform,
// against a private Xvfb at 1366 x 768. Without Xvfb every test is skipped, and says why.
#include "PrivateXServer.h"
#include "RealDisplayMain.h"
#include "TestEnvironment.h"
#include "X11SkipReason.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

QString& X11SkipReason()
{
    static QString reason;
    return reason;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    PrivateXServer server;
    X11SkipReason() = MissingProgramReason({PrivateXServer::kProgram});
    if (X11SkipReason().isEmpty()) {
        if (!server.Start(QSize(1366, 768)))
            return std::fprintf(stderr, "%s installed but it did not start\n", PrivateXServer::kProgram), 1;
        ::setenv("DISPLAY", server.Display().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        std::fprintf(stderr, "skipping the tests on a real X display: %s\n", qUtf8Printable(X11SkipReason()));
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    TestEnvironment::PrepareUserFolders();
    return RunTestsInApplication(argc, argv);
}
