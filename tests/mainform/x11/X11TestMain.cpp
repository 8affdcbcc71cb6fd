// Test main of the tests that need a real X display: the main window on Qt's xcb platform,
// against a private Xvfb at 1366 x 768.
#include "PrivateXServer.h"
#include "RealDisplayMain.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    PrivateXServer server;
    if (!server.Start(QSize(1366, 768))) {
        std::fprintf(stderr, "%s could not be started (scripts/setup.sh installs the package xvfb)\n",
                     PrivateXServer::kProgram);
        return 1;
    }
    ::setenv("DISPLAY", server.Display().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    TestEnvironment::PrepareUserFolders();
    return RunTestsInApplication(argc, argv);
}
