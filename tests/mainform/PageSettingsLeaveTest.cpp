// A list page's own settings that only its Add or Modify store (the time page's sync interval and
// zone, the TAVO queue, the Modbus slave's port, the SMS PIN, the mail account), and what a DNP3
// point tab holds for its own Apply (variations, a point's class and deadband), changed as a user
// does and then left: the main window asks as for any edit not applied, and the saved file holds
// the changed value exactly when the user said Yes.
#include "MainWindowFixture.h"

#include "CAlarmEmail.h"
#include "CAlarmSMS.h"
#include "CDNP3SelectTagDlg.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CDnp3SelTagPage.h"
#include "CListCtrlEx.h"
#include "CModbusSlaveDlg.h"
#include "CProjectLoader.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CSNMPAgentTagSelect.h"
#include "CTAVOServerDlg.h"
#include "CTAVOTagSelectionDlg.h"
#include "CTimeSettingDlg.h"
#include "ConfigFiles.h"
#include "Dnp3PointOptions.h"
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
constexpr int kDnp3PointsFormId = 130;
constexpr int kBinaryInputType = 1; // the first tab
constexpr int kAnalogInputTab = 2;
constexpr int kAnalogInputType = 2;
// SetUp checks that the loaded model holds this value, and each round of the interval tests puts
// it back, so every case starts from it.
constexpr int kStoredInterval = 1440; // the template's
// Differs from kStoredInterval, so a Yes shows in the model and in the file. The case tables write
// the same number as 60.
const QString kTypedInterval = QStringLiteral("60");

class PageSettingsLeaveTest : public CellularPumpWindowFixture {
public:
    void SetUp() override
    {
        // A failed window set-up in the fixture stops the test here, before the interval check or
        // any case runs.
        ASSERT_NO_FATAL_FAILURE(CellularPumpWindowFixture::SetUp());
        ASSERT_EQ(model().Time.SyncInterval, kStoredInterval);
    }

    // Replaces the edit's text as a user does: a click, Ctrl+A, the keys.
    void typeInto(int controlId, const QString& text)
    {
        QWidget* edit = shownPage()->control(controlId);
        // A disabled edit fails here with its id, before any key is sent. The edit is looked up on
        // whichever page is shown, so walkTo must have run first.
        ASSERT_TRUE(edit->isEnabled()) << controlId;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    void typeInterval()
    {
        ASSERT_NO_FATAL_FAILURE(walkTo(kTimeFormId));
        typeInto(CTimeSettingDlg::kEditInterval, kTypedInterval);
        // The boxes are cleared after typing, so later counts such as boxes().size() == 1 only
        // cover the leave or save step that follows.
        boxes.Clear();
    }

    // Ctrl+S with an edit pending on the page: the question comes once, answered with answer, and
    // the page holds no edit afterwards.
    void saveAnswering(int answer)
    {
        ASSERT_TRUE(shownPage()->HasUnappliedEdits());
        boxes.Clear();
        // The question text is taken from the fixture before the answer is queued. Afterwards it
        // is compared with the list of boxes raised, so Ctrl+S must raise exactly one box, with
        // this text.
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
        // A fresh CDataCenter is filled from projectFile(), so the checks see what was written to
        // disk rather than the window's model. A load result other than 0 is recorded as a
        // failure, but the object is still returned.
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
        // leaveByDownAnswering's result says whether the tree really left the time node after the
        // queued answer.
        EXPECT_EQ(leaveByDownAnswering(c.answer), c.leaves);
        EXPECT_EQ(model().Time.SyncInterval, c.modelInterval) << c.label;
        // After Cancel the typed text and the pending edit stay. The next round's typeInterval
        // types over it with the same text, so no reset is needed here.
        if (!c.leaves) {
            EXPECT_EQ(shownPage()->itemText(CTimeSettingDlg::kEditInterval), kTypedInterval) << c.label;
            EXPECT_TRUE(shownPage()->HasUnappliedEdits()) << c.label;
            continue;
        }
        press(Qt::Key_Up); // back on the node, the page shows the model
        EXPECT_EQ(shownPage()->itemText(CTimeSettingDlg::kEditInterval), QString::number(c.modelInterval)) << c.label;
        EXPECT_FALSE(shownPage()->HasUnappliedEdits()) << c.label;
        // Only boxes since typeInterval's Clear are counted, so one means the leave asked once and
        // going back with Up asked nothing.
        EXPECT_EQ(boxes.boxes().size(), 1) << c.label << ": asked once";
        // The model is put back so the next case starts from kStoredInterval again; this is needed
        // after the Yes case has stored 60.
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
        // The file is marked unwritten first, so fileWritten tells whether this Ctrl+S wrote it.
        ASSERT_NO_FATAL_FAILURE(markFileUnwritten());
        boxes.QueueAnswer(c.answer);
        press(Qt::Key_S, Qt::ControlModifier);

        EXPECT_EQ(boxes.texts(), QStringList{asked}) << c.label;
        EXPECT_EQ(fileWritten(), c.written) << c.label;
        // Only Cancel leaves the edit pending; Yes applies it and No drops it before the save.
        EXPECT_EQ(shownPage()->HasUnappliedEdits(), c.answer == IDCANCEL) << c.label;
        if (c.written) {
            EXPECT_EQ(savedProject()->Time.SyncInterval, c.fileInterval) << c.label;
        }
        // Each round ends with the page's edit discarded, the model reset and a save through the
        // window, so the file holds kStoredInterval again for the next case. After Cancel, the
        // discard is what removes the pending edit.
        shownPage()->DiscardEdits();
        model().Time.SyncInterval = kStoredInterval;
        saveThroughWindow();
    }
}

TEST_F(PageSettingsLeaveTest, NewOrOpenWithATypedSyncIntervalAsksAndCancelStays)
{
    // New and Open go through the same round, and the Cancel must stop each one before any project
    // dialog or file chooser opens.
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
        // After Cancel the project path, the shown form, the typed text and the model value must
        // all be as they were before the command.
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
    // Captured by reference by the mail case's lambda, and used as that case's expected value.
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
             // The case's typed value is compared with the zone number that GetTimeZone returns,
             // so it must be the zone that one Down press selects from the template's zone.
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
             // Only the username is compared later. The password and its confirmation are typed
             // with it and match each other.
             t.typeInto(kEditUsername, account);
             t.typeInto(kEditPassword, QStringLiteral("pw"));
             t.typeInto(kEditConfirmation, QStringLiteral("pw"));
         },
         [](const CDataCenter& m) { return m.AlarmMail.Username; }, account},
    };
    for (const auto& c : cases) {
        // No runs before Yes. After No the model keeps its value, so the Yes round's before still
        // differs from the typed value and the assertion below still holds.
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(testing::Message() << c.label << (answer == IDYES ? ", Yes" : ", No"));
            ASSERT_NO_FATAL_FAILURE(walkTo(c.formId));
            const QString before = c.stored(model());
            // If the stored value already equalled the typed one, the file could not tell Yes from
            // No.
            ASSERT_NE(before, c.typed);
            c.edit(*this);
            ASSERT_NO_FATAL_FAILURE(saveAnswering(answer));
            // The expected value is read back from the saved file, not taken from the window's
            // model.
            EXPECT_EQ(c.stored(*savedProject()), answer == IDYES ? c.typed : before);
        }
    }
}

// Tags chosen on a tag page and not applied are an edit like a typed value: Save asks, and only
// Yes brings them into the file.
TEST_F(PageSettingsLeaveTest, TagsChosenButNotAppliedReachTheFileOnlyAfterYes)
{
    // TAVO tags are counted by their nonzero PublishToTavo flag across the whole tag table, while
    // the SNMP case counts the agent's own table.
    const auto pushedToTavo = [](const CDataCenter& m) {
        return int(
            std::count_if(m.Tags.begin(), m.Tags.end(), [](const TagRecord& t) { return t.PublishToTavo != 0; }));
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
            // One chooser round is run from the page's Select button and must report one result.
            // The expected count after Yes is before + 1.
            ASSERT_EQ(RunStayOpenChooserRounds(*select, {{{0}, {}}}).size(), 1);
            frame.activateWindow(); // the closed chooser hands the focus back
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
            select->setFocus();
            ASSERT_NO_FATAL_FAILURE(saveAnswering(answer));
            // Rounds are not reset between No and Yes: after No the model is unchanged, so Yes
            // again adds one to the same before.
            EXPECT_EQ(c.listed(*savedProject()), answer == IDYES ? before + 1 : before);
        }
    }
}

// ---- a DNP3 point tab's own Apply ----

class Dnp3TabLeaveTest : public PageSettingsLeaveTest {
public:
    // The reference dynamic_cast throws std::bad_cast if the shown page is not the DNP3 points
    // page.
    CDNP3SelectTagDlg& pointsPage() const { return dynamic_cast<CDNP3SelectTagDlg&>(*shownPage()); }
    static int staticVariation(const CDataCenter& m)
    {
        // Reads the binary input group from whichever CDataCenter it is given, so it serves the
        // live model and a saved project alike.
        Dnp3PointGroup group;
        m.GetDnp3PointGroup(kBinaryInputType, group);
        return group.StaticVariation;
    }

    // On the DNP3 points page, the next static variation of the binary inputs chosen with the
    // keys and not applied; its number.
    int chooseStaticVariation()
    {
        walkTo(kDnp3PointsFormId);
        // A function that returns a value cannot use ASSERT, so a fatal failure in walkTo is
        // checked here and -1 is returned. Each caller then asserts HasFatalFailure itself.
        if (testing::Test::HasFatalFailure())
            return -1;
        auto* combo = pointsPage().Tab(0).item<QComboBox>(Dnp3PointTab::kComboStatic);
        combo->setFocus();
        // Same Down-or-Up rule as TypeIntoFirstField, so the variation changes even when the last
        // entry is current.
        press(combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        boxes.Clear();
        const QStringList variations = Dnp3PointOptions::Load(kBinaryInputType).StaticVariations;
        // The new combo index is mapped through the binary input option list to its variation
        // number, the form the model's group stores, so it can be compared with staticVariation.
        const int chosen = Dnp3PointRules::VariationNumber(variations.value(combo->currentIndex()));
        EXPECT_NE(chosen, staticVariation(model()));
        return chosen;
    }
};

TEST_F(Dnp3TabLeaveTest, AVariationNotAppliedIsAskedForWhenAnotherNodeIsChosen)
{
    // Taken once. Every case puts the group back to this value, so each chooseStaticVariation
    // starts from the same variation.
    const int stored = staticVariation(model());
    const struct {
        const char* label;
        int answer;
        bool leaves;
        bool stores;
    } cases[] = {
        {"Cancel keeps the page and the chosen variation", IDCANCEL, false, false},
        {"No drops the chosen variation", IDNO, true, false},
        {"Yes applies the chosen variation", IDYES, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int chosen = chooseStaticVariation();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(leaveByDownAnswering(c.answer), c.leaves);
        EXPECT_EQ(staticVariation(model()), c.stores ? chosen : stored);
        if (!c.leaves) {
            ASSERT_EQ(shownFormId(), kDnp3PointsFormId);
            // After Cancel the points page stays with its pending edit. It is discarded so the
            // next case's combo starts from the stored variation.
            EXPECT_TRUE(shownPage()->HasUnappliedEdits());
            shownPage()->DiscardEdits();
        }
        // The stored variation is written back to the model, with the other three settings passed
        // as 0.
        model().SetDnp3GroupSetting(kBinaryInputType, stored, 0, 0, 0);
    }
}

TEST_F(Dnp3TabLeaveTest, CtrlSWithAVariationNotAppliedSavesItOnlyAfterYes)
{
    const int stored = staticVariation(model());
    const struct {
        const char* label;
        int answer;
        bool written;
        bool stores;
    } cases[] = {
        {"Yes applies the variation, then saves", IDYES, true, true},
        {"No saves without it", IDNO, true, false},
        {"Cancel saves nothing", IDCANCEL, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int chosen = chooseStaticVariation();
        ASSERT_FALSE(HasFatalFailure());
        const QString asked = question();
        ASSERT_NO_FATAL_FAILURE(markFileUnwritten());
        boxes.QueueAnswer(c.answer);
        press(Qt::Key_S, Qt::ControlModifier);

        EXPECT_EQ(boxes.texts(), QStringList{asked});
        EXPECT_EQ(fileWritten(), c.written);
        EXPECT_EQ(shownPage()->HasUnappliedEdits(), c.answer == IDCANCEL);
        if (c.written) {
            EXPECT_EQ(staticVariation(*savedProject()), c.stores ? chosen : stored);
        }
        shownPage()->DiscardEdits();
        model().SetDnp3GroupSetting(kBinaryInputType, stored, 0, 0, 0);
        // Saving after the reset makes the file hold the stored variation again before the next
        // case.
        saveThroughWindow();
    }
}

TEST_F(Dnp3TabLeaveTest, NewWithAVariationNotAppliedAsksAndCancelStays)
{
    const int stored = staticVariation(model());
    const int chosen = chooseStaticVariation();
    ASSERT_FALSE(HasFatalFailure());
    const QString asked = question();
    boxes.QueueAnswer(IDCANCEL);
    // No dialog may open; should one, it is closed so the failure shows instead of a hang.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    frame.OnCommand(kCommandNewProject);
    EXPECT_EQ(boxes.texts(), QStringList{asked});
    EXPECT_EQ(frame.GetProjectPath(), projectFile());
    ASSERT_EQ(shownFormId(), kDnp3PointsFormId);
    const QStringList variations = Dnp3PointOptions::Load(kBinaryInputType).StaticVariations;
    const auto* combo = pointsPage().Tab(0).item<QComboBox>(Dnp3PointTab::kComboStatic);
    // After Cancel the combo still shows the chosen variation and the model still holds the stored
    // one.
    EXPECT_EQ(Dnp3PointRules::VariationNumber(variations.value(combo->currentIndex())), chosen);
    EXPECT_EQ(staticVariation(model()), stored);
}

// A deadband one past its range typed on the analog tab, then Ctrl+S and Yes: the tab refuses it,
// nothing is saved, the page stays with the typed value; corrected, the next Ctrl+S and Yes save it.
TEST_F(Dnp3TabLeaveTest, ARefusedDeadbandAtYesSavesNothingAndKeepsThePage)
{
    walkTo(kDnp3PointsFormId);
    ASSERT_FALSE(HasFatalFailure());
    pointsPage().ShowTab(kAnalogInputTab);
    CDnp3SelTagPage& analog = pointsPage().Tab(kAnalogInputTab);
    std::vector<TagRecord> tags;
    model().GetTagsForDnp3PointType(kAnalogInputType, tags);
    const auto integerWithEvents = std::find_if(tags.begin(), tags.end(), [this](const TagRecord& t) {
        // The first analog tag the model lets carry DNP3 events is picked, leaving out data type
        // codes 3 and 12. The deadband checked later is DeadbandInteger.
        return model().CanTagCarryDnp3Events(t) && t.DataTypeCode != 3 && t.DataTypeCode != 12;
    });
    ASSERT_NE(integerWithEvents, tags.end()) << "the project has no integer analog tag with events";
    // Adding the tag and saving puts one analog point in the file before any edit, so the refused
    // save can later be compared with it byte for byte.
    analog.AddTags({*integerWithEvents});
    saveThroughWindow();
    auto* points = analog.item<CListCtrlEx>(Dnp3PointTab::kListPoints);
    points->setFocus();
    // Row 0 is selected, so the class and deadband edits apply to the point just added.
    points->SelectRow(0);
    analog.control(Dnp3PointTab::kComboClass)->setFocus();
    press(Qt::Key_Down); // class 1 opens the percentage deadband, 1 to 100
    const auto typeDeadband = [&analog](const QString& text) {
        // Unlike typeInto, no click is sent: the edit is focused and its text selected with
        // Ctrl+A.
        QWidget* edit = analog.control(Dnp3PointTab::kEditDeadband);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    // 101 is one past the top of the 1 to 100 range.
    typeDeadband(QStringLiteral("101"));
    const QByteArray savedBefore = [this] {
        QFile file(projectFile());
        // An unreadable file gives empty bytes; the later check then fails, because that file must
        // open.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Re-reads the file on each call. value(0) gives a default point when the group has none.
    const auto savedPoint = [this] {
        Dnp3PointGroup group;
        savedProject()->GetDnp3PointGroup(kAnalogInputType, group);
        return group.Points.value(0);
    };

    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    press(Qt::Key_S, Qt::ControlModifier);
    // Two boxes appear: the leave question, answered Yes from the queue, and then the tab's range
    // message. Its text is matched exactly, including the trailing CR LF.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Value Range: 1-100.\r\n"));
    // The saved point keeps a deadband of 0, as before the typed value.
    EXPECT_EQ(savedPoint().DeadbandInteger, 0);
    EXPECT_EQ(shownFormId(), kDnp3PointsFormId);
    EXPECT_EQ(analog.itemText(Dnp3PointTab::kEditDeadband), QStringLiteral("101"));
    EXPECT_TRUE(shownPage()->HasUnappliedEdits());
    {
        QFile file(projectFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The whole file is compared, so any write during the refused save would show here.
        EXPECT_EQ(file.readAll(), savedBefore) << "nothing was saved";
    }

    // 100 is the top of the range, so the tab accepts it.
    typeDeadband(QStringLiteral("100"));
    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    press(Qt::Key_S, Qt::ControlModifier);
    // Only the question box appears this time, with no range message.
    EXPECT_EQ(boxes.texts().size(), 1);
    const DNP3_POINT_SETTINGS saved = savedPoint();
    EXPECT_EQ(saved.Class, 1);
    // Class 1 is what the Down press chose, and it turns on the deadband along with the value
    // typed.
    EXPECT_EQ(saved.AIDeadbandEnable, 1);
    EXPECT_EQ(saved.DeadbandInteger, 100);
    EXPECT_FALSE(shownPage()->HasUnappliedEdits());
}

} // namespace
