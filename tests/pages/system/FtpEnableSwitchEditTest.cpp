// The FTP server's enable switch (CPU35 layout), which only Add and Modify store: clicked alone it
// is an edit not applied, settled alone by the pane's Yes, dropped by its No.
#include "CSettingFTPHostDlg.h"
#include "PageHarness.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Page = CSettingFTPHostDlg;

TEST(FtpEnableSwitchEditTest, AClickedSwitchIsAnEditUntilStoredOrDropped)
{
    PageHarness<Page> harness;
    harness.model().SetCPU35Mode(1);
    harness.model().FtpServer.Enable = 0;
    harness.Show(NodeFor(128, QStringLiteral("Accounts")));
    Page& page = harness.page();
    auto* enable = page.item<QCheckBox>(Page::kCheckEnable);
    ASSERT_TRUE(enable->isVisible());

    QTest::mouseClick(enable, Qt::LeftButton);
    ASSERT_TRUE(enable->isChecked());
    EXPECT_TRUE(page.HasUnappliedEdits());
    EXPECT_TRUE(page.ApplyEdits()) << "Yes stores the switch alone";
    EXPECT_EQ(harness.model().FtpServer.Enable, 1);
    EXPECT_FALSE(page.HasUnappliedEdits());
    EXPECT_EQ(page.MainList()->GetItemCount(), 0) << "and adds no account";

    QTest::mouseClick(enable, Qt::LeftButton);
    EXPECT_TRUE(page.HasUnappliedEdits());
    page.DiscardEdits(); // No
    EXPECT_TRUE(enable->isChecked());
    EXPECT_EQ(harness.model().FtpServer.Enable, 1);
    EXPECT_FALSE(page.HasUnappliedEdits());

    // Add with no account typed still takes the switch.
    QTest::mouseClick(enable, Qt::LeftButton);
    harness.Press(Page::kButtonAdd);
    EXPECT_EQ(harness.model().FtpServer.Enable, 0);
    EXPECT_FALSE(page.HasUnappliedEdits());
    EXPECT_TRUE(harness.messages().isEmpty());
}

} // namespace
