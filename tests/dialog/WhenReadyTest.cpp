// A wait for what never comes fails the test with its label and lets the modal loop end, instead of
// hanging to the suite's time-out.
#include "WhenReady.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(WhenReadyTest, AWaitPastItsDeadlineFailsNamingItsLabelAndEndsTheModalWindow)
{
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog dialog;
            bool ran = false;
            WhenReady never(
                QStringLiteral("the progress window's value"), [] { return false; }, [&ran] { ran = true; }, 50ms);
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
            EXPECT_FALSE(ran);
        },
        "WhenReady the progress window's value: still not ready after 50 ms");
}

TEST(WhenReadyTest, AWaitThatEndsInTimeRunsItsActionOnceAndFailsNothing)
{
    QDialog dialog;
    int looks = 0;
    int runs = 0;
    WhenReady soon([&looks] { return ++looks >= 3; },
                   [&] {
                       ++runs;
                       dialog.accept();
                   });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(looks, 3);
}

} // namespace
