// Test main of the fit tests on a real X display: a private Xvfb of 1024 x 600 with openbox on it,
// and the program at 144 dpi (QT_FONT_DPI=144: 683 x 400 logical pixels at 1.5), on Qt's xcb
// platform. Without Xvfb or openbox every test is skipped, and says why.
#include "PrivateWindowManager.h"
#include "PrivateXServer.h"
#include "RealScreen.h"
#include "RealDisplayMain.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr QSize kScreen(1024, 600);
constexpr const char* kFontDpi = "144";

} // namespace

QString& RealScreenSkipReason()
{
    static QString reason;
    return reason;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TestEnvironment::PrepareUserFolders(); // openbox keeps its own files in the private home too
    PrivateXServer server;
    PrivateWindowManager manager;
    RealScreenSkipReason() = MissingProgramReason({PrivateXServer::kProgram, PrivateWindowManager::kProgram});
    if (RealScreenSkipReason().isEmpty()) {
        if (!server.Start(kScreen))
            return std::fprintf(stderr, "%s did not start\n", PrivateXServer::kProgram), 1;
        if (!manager.Start(server.Display()))
            return std::fprintf(stderr, "%s did not take the screen\n", PrivateWindowManager::kProgram), 1;
        ::setenv("DISPLAY", server.Display().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("QT_FONT_DPI", kFontDpi, 1);
        // The scale comes from the font dpi alone, as on the user's desktop.
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
            ::unsetenv(name);
    } else {
        std::fprintf(stderr, "skipping the real-screen tests: %s\n", qUtf8Printable(RealScreenSkipReason()));
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return RunTestsInApplication(argc, argv);
}
