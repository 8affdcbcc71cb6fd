// Each success the log records is said to a screen reader in the line's words: the project the
// window opened, and the tags an e-mail alarm entry makes with the entry added, in the order the
// log took them. The window is the one a user meets, over the rich project.
#include "CAlarmEmail.h"
#include "CLogForm.h"
#include "MainWindowFixture.h"
#include "RichProject.h"
#include "QtTextPrinters.h"
#include "ScreenReaderAnnouncer.h"

#include <QLineEdit>

namespace {

constexpr int kEmailAlarmForm = 137;

// The rich project with room for one more e-mail alarm, opened as from the command line.
class SuccessSpokenTest : public CellularPumpWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CellularPumpWindowFixture::SetUp());
        CDataCenter rich;
        ASSERT_TRUE(BuildRichProject(rich));
        rich.AlarmMail.Entries.pop_back();
        rich.ProjectName = QStringLiteral("pump");
        ASSERT_TRUE(rich.SaveProject(projectFile()).Ok());
        frame.OnOpenCommandLineProject(projectFile());
        QApplication::processEvents();
        ASSERT_EQ(frame.GetProjectPath(), projectFile());
        boxes.Clear();
    }

    QString said() const { return frame.GetLogForm()->announcer()->Words(); }
};

TEST_F(SuccessSpokenTest, TheProjectOpenedIsSaid)
{
    // The fixture opened the project as from the command line; its line was said as it came.
    EXPECT_EQ(said(), QStringLiteral("Project %1 opened.").arg(projectFile()));
    frame.OnOpenCommandLineProject(projectFile());
    QApplication::processEvents();
    EXPECT_EQ(said(), QStringLiteral("Project %1 opened.").arg(projectFile()));
}

TEST_F(SuccessSpokenTest, TheTagsAnEmailAlarmEntryMakesAreSaidWithTheEntry)
{
    QTreeWidgetItem* node = FirstNodeOfForm(tree(), kEmailAlarmForm);
    ASSERT_NE(node, nullptr);
    tree()->setCurrentItem(node);
    QApplication::processEvents();
    CPropertyUIDialog* page = shownPage();
    ASSERT_NE(page, nullptr);
    QWidget* name = page->control(AlarmEmailIds::kEditName);
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("Spoken"));
    QWidget* add = page->control(AlarmEmailIds::kButtonAdd);
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(said().toStdString(), QStringLiteral("Tag MailTrigger_13 created. Tag MailStatus_13 created. [Email Alarm] Entry 8 added.").toStdString());
}

} // namespace
