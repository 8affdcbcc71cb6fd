// A list page's own settings that only its Add or Modify store (the time page's sync interval and
// zone, the TAVO queue, the Modbus slave's port, the SMS PIN, the mail account), typed as a user
// does and then left: the main window asks as for any edit not applied, and the saved file holds
// the typed value exactly when the user said Yes.
#include "MainWindowFixture.h"

#include "CAlarmEmail.h"
#include "CAlarmSMS.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CModbusSlaveDlg.h"
#include "CProjectLoader.h"
#include "CSNMPAgentTagSelect.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CTAVOServerDlg.h"
#include "CTAVOTagSelectionDlg.h"
#include "CTimeSettingDlg.h"
#include "ConfigFiles.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "StayOpenChooserRounds.h"
#include "TextFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kTimeFormId = 133;
constexpr int kTavoTagsFormId = 132;
constexpr int kSnmpAgentTagsFormId = 145;
constexpr int kStoredInterval = 1440; // the template's
const QString kTypedInterval = QStringLiteral("60");

class PageSettingsLeaveTest : public MainWindowFixture {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_EQ(model().Time.SyncInterval, kStoredInterval);
    }

    NewProjectChoice ProjectChoice() const override
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = QStringLiteral("ulTEK 2301-HSPA-C-T"); // a cellular controller: SMS alarms too
        return choice;
    }

    // Replaces the edit's text as a user does: a click, Ctrl+A, the keys.
    void typeInto(int controlId, const QString& text)
    {
        QWidget* edit = shownPage()->control(controlId);
        ASSERT_TRUE(edit->isEnabled()) << controlId;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    void typeInterval()
    {
        ASSERT_NO_FATAL_FAILURE(walkTo(kTimeFormId));
        typeInto(CTimeSettingDlg::kEditInterval, kTypedInterval);
        boxes.Clear();
    }

    // Ctrl+S with an edit pending on the page: the question comes once, answered with answer, and
    // the page holds no edit afterwards.
    void saveAnswering(int answer)
    {
        ASSERT_TRUE(shownPage()->HasUnappliedEdits());
        boxes.Clear();
        const QString asked = question();
        boxes.QueueAnswer(answer);
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(boxes.texts(), QStringList{asked});
        EXPECT_FALSE(shownPage()->HasUnappliedEdits());
    }

    // The saved file read back as the program opens it.
    std::unique_ptr<CDataCenter> savedProject() const
    {
        auto saved = std::make_unique<CDataCenter>();
        CProjectLoader loader(*saved, nullptr);
        EXPECT_EQ(loader.LoadProject(projectFile(), 0), 0);
        return saved;
    }

};

TEST_F(PageSettingsLeaveTest, ATypedSyncIntervalIsAskedForWhenAnotherNodeIsChosen)
{
    const struct {
        const char* label;
        int answer;
        bool leaves;
        int modelInterval;
    } cases[] = {
        {"Cancel keeps the page and the typed interval", IDCANCEL, false, kStoredInterval},
        {"No drops the typed interval", IDNO, true, kStoredInterval},
        {"Yes stores the typed interval", IDYES, true, 60},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(typeInterval());
        SCOPED_TRACE(c.label);
        EXPECT_EQ(leaveByDownAnswering(c.answer), c.leaves);
        EXPECT_EQ(model().Time.SyncInterval, c.modelInterval) << c.label;
        if (!c.leaves) {
            EXPECT_EQ(shownPage()->itemText(CTimeSettingDlg::kEditInterval), kTypedInterval) << c.label;
            EXPECT_TRUE(shownPage()->HasUnappliedEdits()) << c.label;
            continue;
        }
        press(Qt::Key_Up); // back on the node, the page shows the model
        EXPECT_EQ(shownPage()->itemText(CTimeSettingDlg::kEditInterval), QString::number(c.modelInterval)) << c.label;
        EXPECT_FALSE(shownPage()->HasUnappliedEdits()) << c.label;
        EXPECT_EQ(boxes.boxes().size(), 1) << c.label << ": asked once";
        model().Time.SyncInterval = kStoredInterval;
    }
}

TEST_F(PageSettingsLeaveTest, CtrlSWithATypedSyncIntervalSavesItOnlyAfterYes)
{
    const struct {
        const char* label;
        int answer;
        bool written;
        int fileInterval;
    } cases[] = {
        {"Yes stores the interval, then saves", IDYES, true, 60},
        {"No saves without it", IDNO, true, kStoredInterval},
        {"Cancel saves nothing", IDCANCEL, false, kStoredInterval},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(typeInterval());
        const QString asked = question();
        ASSERT_TRUE(QFile::remove(projectFile()));
        boxes.QueueAnswer(c.answer);
        press(Qt::Key_S, Qt::ControlModifier);

        EXPECT_EQ(boxes.texts(), QStringList{asked}) << c.label;
        EXPECT_EQ(QFile::exists(projectFile()), c.written) << c.label;
        EXPECT_EQ(shownPage()->HasUnappliedEdits(), c.answer == IDCANCEL) << c.label;
        if (c.written) {
            EXPECT_EQ(savedProject()->Time.SyncInterval, c.fileInterval) << c.label;
        }
        shownPage()->DiscardEdits();
        model().Time.SyncInterval = kStoredInterval;
        ASSERT_TRUE(model().SaveProject(projectFile()));
    }
}

TEST_F(PageSettingsLeaveTest, NewOrOpenWithATypedSyncIntervalAsksAndCancelStays)
{
    for (int command : {kCommandNewProject, kCommandOpenProject}) {
        ASSERT_NO_FATAL_FAILURE(typeInterval());
        const QString asked = question();
        boxes.QueueAnswer(IDCANCEL);
        // No dialog may open; should one, it is closed so the failure shows instead of a hang.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        frame.OnCommand(command);
        EXPECT_EQ(boxes.texts(), QStringList{asked}) << command;
        EXPECT_EQ(frame.GetProjectPath(), projectFile()) << command;
        ASSERT_EQ(shownFormId(), kTimeFormId) << command;
        EXPECT_EQ(shownPage()->itemText(CTimeSettingDlg::kEditInterval), kTypedInterval) << command;
        EXPECT_EQ(model().Time.SyncInterval, kStoredInterval) << command;
    }
}

// Every other setting of a list page that only Add or Modify stores: typed alone, then Ctrl+S.
TEST_F(PageSettingsLeaveTest, EveryListPageSettingTypedAloneReachesTheFileOnlyAfterYes)
{
    using namespace AlarmEmailIds;
    const QString account = QStringLiteral("rtu7");
    const struct {
        const char* label;
        int formId;
        std::function<void(PageSettingsLeaveTest&)> edit;
        std::function<QString(const CDataCenter&)> stored;
        QString typed;
    } cases[] = {
        {"time zone", kTimeFormId,
         [](PageSettingsLeaveTest& t) {
             t.shownPage()->control(CTimeSettingDlg::kComboTimeZone)->setFocus();
             press(Qt::Key_Down);
         },
         [](const CDataCenter& m) { return QString::number(m.GetTimeZone()); }, QStringLiteral("23")},
        {"TAVO queue size", 131,
         [](PageSettingsLeaveTest& t) { t.typeInto(TavoServerIds::kEditQueue, QStringLiteral("750")); },
         [](const CDataCenter& m) { return QString::number(m.Tavo.QueueSize); }, QStringLiteral("750")},
        {"Modbus slave port", 117,
         [](PageSettingsLeaveTest& t) { t.typeInto(ModbusSlaveIds::kEditPort, QStringLiteral("1502")); },
         [](const CDataCenter& m) { return QString::number(m.ModbusSlave.ListenPort); }, QStringLiteral("1502")},
        {"SMS PIN", 138, [](PageSettingsLeaveTest& t) { t.typeInto(AlarmSmsIds::kEditPin, QStringLiteral("4321")); },
         [](const CDataCenter& m) { return m.AlarmSms.PIN; }, QStringLiteral("4321")},
        {"mail account", 137,
         [&account](PageSettingsLeaveTest& t) {
             t.typeInto(kEditUsername, account);
             t.typeInto(kEditPassword, QStringLiteral("pw"));
             t.typeInto(kEditConfirmation, QStringLiteral("pw"));
         },
         [](const CDataCenter& m) { return m.AlarmMail.Username; }, account},
    };
    for (const auto& c : cases) {
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(testing::Message() << c.label << (answer == IDYES ? ", Yes" : ", No"));
            ASSERT_NO_FATAL_FAILURE(walkTo(c.formId));
            const QString before = c.stored(model());
            ASSERT_NE(before, c.typed);
            c.edit(*this);
            ASSERT_NO_FATAL_FAILURE(saveAnswering(answer));
            EXPECT_EQ(c.stored(*savedProject()), answer == IDYES ? c.typed : before);
        }
    }
}

// Tags chosen on a tag page and not applied are an edit like a typed value: Save asks, and only
// Yes brings them into the file.
TEST_F(PageSettingsLeaveTest, TagsChosenButNotAppliedReachTheFileOnlyAfterYes)
{
    const auto pushedToTavo = [](const CDataCenter& m) {
        return int(std::count_if(m.Tags.begin(), m.Tags.end(), [](const TagRecord& t) { return t.PublishToTavo != 0; }));
    };
    const struct {
        const char* label;
        int formId;
        ControlId select;
        std::function<int(const CDataCenter&)> listed;
    } cases[] = {
        {"SNMP agent tags", kSnmpAgentTagsFormId, SnmpAgentTagPage::kButtonSelect,
         [](const CDataCenter& m) { return int(m.SnmpAgent.TagTable.size()); }},
        {"TAVO tags", kTavoTagsFormId, TavoTagIds::kButtonSelect, pushedToTavo},
    };
    for (const auto& c : cases) {
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(testing::Message() << c.label << (answer == IDYES ? ", Yes" : ", No"));
            ASSERT_NO_FATAL_FAILURE(walkTo(c.formId));
            const int before = c.listed(model());
            QWidget* select = shownPage()->control(c.select);
            ASSERT_EQ(RunStayOpenChooserRounds(*select, {{{0}, {}}}).size(), 1);
            frame.activateWindow(); // the closed chooser hands the focus back
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
            select->setFocus();
            ASSERT_NO_FATAL_FAILURE(saveAnswering(answer));
            EXPECT_EQ(c.listed(*savedProject()), answer == IDYES ? before + 1 : before);
        }
    }
}

} // namespace
