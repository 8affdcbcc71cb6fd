// The data-logging page with its Profile, Select Tags and FTP Upload tabs: a profile's five
// automatic tags and its (114, number) uses, the validation stages, the FTP trigger following a
// modified upload, the 8-profile limit and the profile numbers.
#include "CDataLoggingDlg.h"
#include "CProfilePage.h"
#include "CSelectTagsPage.h"
#include "CUploadPage.h"

#include "AlarmPageFixture.h"
#include "FieldLabel.h"
#include "ProjectReopen.h"
#include "StayOpenChooserRounds.h"
#include "TypeIds.h"
#include "Validation.h"

#include <QAbstractButton>
#include <QHash>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace DataLoggingIds;

namespace {

namespace P = DataLogProfileIds;
namespace U = DataLogUploadIds;

class DataLoggingPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        tags = AppendNumberedTags(harness.model(), QStringLiteral("Logged"), QStringLiteral("0.98."), 3);
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosen); });
        harness.Show(node);
    }
    CDataLoggingDlg& page() { return harness.page(); }
    CProfilePage& profile() { return page().ProfileTab(); }
    CUploadPage& upload() { return page().UploadTab(); }
    // A const reference into the model's DataLogging.Profiles, so each call after a Press reads
    // what that press stored, or what a save and reopen loaded.
    const QVector<DATA_LOG_ITEM_SETTINGS>& profiles() { return harness.model().DataLogging.Profiles; }

    // A new profile logging at the interval with the tags chosen, the upload as given.
    void Fill(const QString& name, std::vector<TagRecord> logged, const QString& server = {}, const QString& user = {})
    {
        // With no row selected, the tabs describe the next new profile, whose automatic tag names
        // end in the next number. A row selected by an earlier step therefore does not leak its
        // values into the form.
        page().item<CListCtrlEx>(kListProfiles)->clearSelection();
        SetControl(profile(), {P::kEditName, name});
        // Interval logging gives the profile a log condition; without any condition Add refuses,
        // as the "no log condition" case shows.
        profile().checkItem(P::kCheckInterval, true);
        // Every upload field is reset to a value that passes: port 21, retry count 0 and retry
        // delay 1 lie inside their ranges (1-65535, 0-100, 1-3600), and the empty password equals
        // the empty confirmation. An upload check fails only if a test changes a field after Fill.
        // An empty server with an empty user also passes, as the "neither" case shows.
        for (const ControlInput& input : std::initializer_list<ControlInput>{{U::kEditServer, server},
                                                                             {U::kEditUser, user},
                                                                             {U::kEditPort, "21"},
                                                                             {U::kEditPassword, ""},
                                                                             {U::kEditConfirm, ""},
                                                                             {U::kEditRetryCount, "0"},
                                                                             {U::kEditRetryDelay, "1"}})
            SetControl(upload(), input);
        // The chooser lambda reads `chosen` when AddTags calls it, so the records moved in here
        // are the rows AddTags lists. An empty vector adds no rows, which the "no tags" case
        // relies on.
        chosen = std::move(logged);
        page().TagsTab().AddTags();
    }
    // One logged tag (tags[0]) and a press of Add. The messages are left for the calling test to
    // inspect.
    void Add(const QString& name, const QString& server = {}, const QString& user = {})
    {
        Fill(name, {tags[0]}, server, user);
        harness.Press(kButtonAdd);
    }
    // True only when a tag exists at the address and its RelatedServices is exactly one link,
    // (DataLogging, number). A missing tag gives false, and so does any second link. After the
    // first profile is added, for example, "0.98.0" carries only (DataLogging, 0).
    bool carriesOnly(const QString& address, int number)
    {
        TagRecord tag;
        // FindTagByAddress fills `tag` only when it finds one; a miss returns false before `tag`
        // is read.
        if (!harness.model().FindTagByAddress(address, tag))
            return false;
        return tag.RelatedServices == std::vector<TagServiceLink>{MakeIntPair(ServiceId::DataLogging, number)};
    }

    // Declared before `harness`, so it is constructed before the page and destroyed after it.
    ScopedDeleteConfirmationSkipped unasked;
    // Tests call Forget before a Press whose messages they check, so messages() holds only what
    // that press reported.
    PageHarness<CDataLoggingDlg> harness;
    // Show opens this node; its shownText is the text in the log lines for added and modified
    // entries.
    const TreeNodeInfo node = NodeFor(ServiceId::DataLogging, QStringLiteral("Data Logging"));
    std::vector<TagRecord> tags;
    // The records the next AddTags hands to the Select Tags list; Fill moves them in.
    std::vector<TagRecord> chosen;
};

} // namespace

TEST_F(DataLoggingPageTest, TheTemplatesHoldThePageAndTabControls)
{
    // One check per id set: the page, then its Profile, Select Tags and Upload tabs.
    ExpectControlsMatchTemplate(kTemplate, kControls);
    ExpectControlsMatchTemplate(P::kTemplate, P::kControls);
    ExpectControlsMatchTemplate(DataLogSelectTagsIds::kTemplate, DataLogSelectTagsIds::kControls);
    ExpectControlsMatchTemplate(U::kTemplate, U::kControls);
}

// The profile columns fill the list whatever width the pane gives the page, with no
// horizontal scroll bar.
TEST_F(DataLoggingPageTest, ProfileColumnsFollowThePageWidth)
{
    // The list is fetched once; each resize in the loop acts on the same widget.
    auto* list = page().item<CListCtrlEx>(kListProfiles);
    // The harness width, one wider and one narrower, so the columns must both grow and shrink.
    for (int pageWidth : {kHarnessPageWidth, 1366, 700}) {
        SCOPED_TRACE(pageWidth);
        page().resize(pageWidth, kHarnessPageHeight);
        int total = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            total += list->GetColumnWidth(column);
        // The sum of the column widths must equal the viewport width exactly: no gap on the right
        // and nothing past the edge.
        EXPECT_EQ(total, list->viewport()->width());
        EXPECT_GT(list->GetColumnWidth(3), list->GetColumnWidth(2)) << "the trigger column is the wider";
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}

TEST_F(DataLoggingPageTest, TheFirstProfileWithoutServerGetsFourTagsAndItsUses)
{
    // Before any Add, the greyed fields already show the names the first profile will get, with
    // suffix _0.
    EXPECT_EQ(profile().itemText(P::kEditStartStopTag), "LogStartStop_0") << "the next profile's names";
    EXPECT_EQ(upload().itemText(U::kEditFtpTriggerTag), "UploadTrigger_0");
    EXPECT_FALSE(profile().control(P::kEditStartStopTag)->isEnabled());

    Fill(QStringLiteral("Hourly"), {tags[0], tags[1]});
    harness.Press(kButtonAdd);
    ASSERT_EQ(profiles().size(), 1);
    const DATA_LOG_ITEM_SETTINGS& stored = profiles()[0];
    EXPECT_EQ(stored.Index, 0);
    EXPECT_EQ(stored.Profile.StartStopTag, "0.0.114.1");
    EXPECT_EQ(stored.Profile.LogTriggerTag, "0.0.114.2");
    EXPECT_EQ(stored.Profile.LogStatusTag, "0.0.114.3");
    // No FTP trigger tag is made while server and user are empty; the Modify test shows it
    // appearing once both are set.
    EXPECT_TRUE(stored.Upload.FTPUploadTriggerTag.isEmpty());
    EXPECT_EQ(stored.Upload.FTPUploadRemainStorageTag, "0.0.124.2");
    EXPECT_EQ(stored.Profile.LogCondition, CProfilePage::kLogAtInterval);
    // Fill never touches the split radios, so this 1 is the split-by-time default of a new
    // profile.
    EXPECT_EQ(stored.Profile.FileSplitEnable, 1) << "splitting by time is shown for a new profile";
    EXPECT_EQ(stored.SelectedTags, (QVector<SelectedTag>{{"Logged0", "0.98.0"}, {"Logged1", "0.98.1"}}));
    // Four made tags and two logged tags, each linked only to profile 0.
    for (const char* address : {"0.0.114.1", "0.0.114.2", "0.0.114.3", "0.0.124.2", "0.98.0", "0.98.1"})
        EXPECT_TRUE(carriesOnly(address, 0)) << address;
    // One created line per made tag, in the order start/stop, trigger, status, upload status, then
    // one entry-added line carrying the node text and 1, the profile's row number.
    EXPECT_EQ(harness.logLines(),
              TagLines(kStringTagCreated, {"LogStartStop_0", "LogTrigger_0", "LogStatus_0", "UploadStatus_0"})
                  << FormatLangString(kStringEntryAdded, node.shownText, 1));
    EXPECT_TRUE(harness.messages().isEmpty());

    // Selecting the stored row makes each tab show the stored profile before it is captured.
    page().SelectRow(0);
    harness.Screenshot(QStringLiteral("datalog-profile-tab"));
    for (int tab : {kTabSelectTags, kTabUpload}) {
        page().item<QTabWidget>(kTabs)->setCurrentIndex(tab);
        harness.Screenshot(QStringLiteral("datalog-tab-%1").arg(tab));
    }
}

// Each case starts from Fill's good profile and changes only some fields. Exactly one message and
// no stored profile are expected. In the first case the empty name is reported and the bad port is
// not, so the name stage stops the check before the port is read.
TEST_F(DataLoggingPageTest, ValidationStopsAfterTheFirstStageWithLines)
{
    const QString name = QStringLiteral("Profile name");
    const QString port = QStringLiteral("Port");
    // An empty `messages` list means only the count of one message is checked, not its text; the
    // 31-character refusal's text is checked in the length test.
    const struct {
        const char* label;
        QList<ControlInput> profileInputs;
        QList<ControlInput> uploadInputs;
        bool noTags;
        bool noCondition;
        QStringList messages;
    } cases[] = {
        {"empty name, bad port",
         {{P::kEditName, ""}},
         {{U::kEditPort, "0"}},
         false,
         false,
         {FormatNoEntryLine(name)}},
        {"name starting with a digit",
         {{P::kEditName, "1abc"}},
         {},
         false,
         false,
         {FormatPatternErrorLine("Name", "Name")}},
        {"31 characters", {{P::kEditName, QString(31, 'a')}}, {}, false, false, {}},
        {"no log condition", {}, {}, false, true, {LoadLangString(757) + "\r\n"}},
        {"server without user",
         {},
         {{U::kEditServer, "127.0.0.1"}},
         false,
         false,
         {FormatNoEntryLine("User name")}},
        {"password differs",
         {},
         {{U::kEditServer, "127.0.0.1"}, {U::kEditUser, "me"}, {U::kEditPassword, "a"}},
         false,
         false,
         {LoadLangString(635) + "\r\n"}},
        {"retry count", {}, {{U::kEditRetryCount, "101"}}, false, false, {FormatRangeErrorLine("Retry count", 0, 100)}},
        {"retry delay", {}, {{U::kEditRetryDelay, "0"}}, false, false, {FormatRangeErrorLine("Retry delay", 1, 3600)}},
        {"no tags", {}, {}, true, false, {QStringLiteral("Please add at least one tag first.\r\n")}},
    };
    for (const auto& c : cases) {
        // "Good_1" passes the name checks, so only the case's own change can be refused. With
        // noTags, `chosen` is empty and the list gets no rows.
        Fill(QStringLiteral("Good_1"), c.noTags ? std::vector<TagRecord>{} : std::vector<TagRecord>{tags[0]});
        // Runs after Fill, which checked interval logging, so noCondition leaves the profile with
        // no log condition at all.
        profile().checkItem(P::kCheckInterval, !c.noCondition);
        for (const ControlInput& input : c.profileInputs)
            SetControl(profile(), input);
        for (const ControlInput& input : c.uploadInputs)
            SetControl(upload(), input);
        harness.Forget();
        harness.Press(kButtonAdd);
        EXPECT_TRUE(profiles().isEmpty()) << c.label;
        ASSERT_EQ(harness.messages().size(), 1) << c.label;
        // Without an expected text, only the single message already asserted is checked.
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(harness.messages().front(), c.messages.join(QString())) << c.label;
        }
        // Back to a blank profile for the next case.
        page().TagsTab().item<CListCtrlEx>(DataLogSelectTagsIds::kListTags)->selectAll();
        // No profile was stored, so without this the rows added for this case would still be
        // listed when the next case's Fill adds its own.
        page().TagsTab().RemoveSelectedTags();
    }

    // After all the refusals, a single letter and a lower-case name with an underscore and a digit
    // are both accepted.
    for (const char* good : {"A", "a_b9"}) {
        Add(QString::fromLatin1(good));
        EXPECT_EQ(profiles().back().Profile.Name, good);
    }
}

// The warning lets the check go on: a refusal after it puts the keys in the refused field, an add
// after it leaves them on Add.
TEST_F(DataLoggingPageTest, IntervalWithTheThirdConditionWarnsAndStillChecksTheInterval)
{
    Fill(QStringLiteral("Both"), {tags[0]});
    // Both boxes clicked as the user clicks them: the interval edit is open to the keys.
    profile().checkItem(P::kCheckInterval, false);
    for (int box : {P::kCheckInterval.id, P::kCheckCondition3.id})
        qobject_cast<QAbstractButton*>(profile().control(box))->click();
    ASSERT_TRUE(profile().control(P::kEditInterval)->isEnabled());
    // 1 is below the interval's lower end of 5.
    SetControl(profile(), {P::kEditInterval, "1"});
    harness.Forget();
    QWidget* add = page().control(kButtonAdd);
    // Focus is put on Add so the test can see where the keys go after the press.
    add->setFocus();
    harness.Press(kButtonAdd);
    // The warning comes first and the range line second: the warning does not end the check.
    ASSERT_EQ(harness.messages().size(), 2);
    EXPECT_EQ(harness.messages()[0], LoadLangString(865));
    EXPECT_EQ(harness.messages()[1], FormatRangeErrorLine("Log interval", 5, 86400));
    EXPECT_TRUE(profiles().isEmpty());
    // After the refusal, focus moves to the refused interval edit.
    EXPECT_EQ(page().window()->focusWidget(), profile().control(P::kEditInterval));

    // 60 is inside 5-86400, so this time only the warning is reported.
    SetControl(profile(), {P::kEditInterval, "60"});
    harness.Forget();
    add->setFocus();
    harness.Press(kButtonAdd);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(865)});
    ASSERT_EQ(profiles().size(), 1) << "the warning does not stop the add";
    // The stored condition is the OR of both bits.
    EXPECT_EQ(profiles()[0].Profile.LogCondition, CProfilePage::kLogAtInterval | CProfilePage::kCondition3);
    EXPECT_EQ(page().window()->focusWidget(), add) << "the keys stay on Add";
}

TEST_F(DataLoggingPageTest, TheFtpTriggerFollowsServerAndUserOnModify)
{
    // Both profiles are added without server or user, so neither gets an FTP trigger tag.
    Add(QStringLiteral("First"));
    Add(QStringLiteral("Second"));
    page().SelectRow(1);
    SetControl(upload(), {U::kEditServer, "127.0.0.1"});
    SetControl(upload(), {U::kEditUser, "me"});
    harness.Forget();
    harness.Press(kButtonModify);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(profiles()[1].Upload.FTPUploadTriggerTag, "0.1.124.1");
    EXPECT_TRUE(carriesOnly("0.1.124.1", 1));
    // The creation of UploadTrigger_1 is logged before the modified line, whose 2 is row 1's
    // number.
    EXPECT_EQ(harness.logLines(), QStringList({FormatLangString(kStringTagCreated, "UploadTrigger_1"),
                                               FormatLangString(kStringEntryModified, node.shownText, 2)}));

    // The row is selected again so the form is reloaded from the stored profile before the upload
    // fields are cleared.
    page().SelectRow(1);
    SetControl(upload(), {U::kEditUser, ""});
    SetControl(upload(), {U::kEditServer, ""});
    harness.Press(kButtonModify);
    // Clearing both server and user removes the trigger tag from the model and empties the stored
    // address.
    EXPECT_FALSE(harness.model().TagAddressExists("0.1.124.1"));
    EXPECT_TRUE(profiles()[1].Upload.FTPUploadTriggerTag.isEmpty());
}

TEST_F(DataLoggingPageTest, LimitsNamesAndNumbers)
{
    // Eight profiles, "Log0" to "Log7", with Index 0 to 7.
    for (int i = 0; i < CDataLoggingDlg::kMaxProfiles; ++i)
        Add(QStringLiteral("Log%1").arg(i));
    ASSERT_EQ(profiles().size(), 8);
    harness.Forget();
    Add(QStringLiteral("Log8"));
    // The ninth Add is refused with a single message formatted with the limit, 8.
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(751, 8)});

    harness.Forget();
    page().SelectRow(1);
    // Row 1 holds "Log1"; "LOG2" differs from row 2's "Log2" only in case and is refused, so names
    // are compared without case.
    SetControl(profile(), {P::kEditName, "LOG2"});
    harness.Press(kButtonModify);
    EXPECT_EQ(harness.messages(), QStringList{FormatItemErrorLine("Profile name")});
    SetControl(profile(), {P::kEditName, "LOG1"});
    harness.Press(kButtonModify);
    EXPECT_EQ(profiles()[1].Profile.Name, "LOG1") << "its own name in another case";

    page().SelectRow(7);
    harness.Press(kButtonDelete);
    ASSERT_EQ(profiles().size(), 7);
    EXPECT_FALSE(harness.model().TagAddressExists("0.7.114.1"));
    Add(QStringLiteral("Again"));
    EXPECT_EQ(profiles().back().Index, 7) << "the last profile's number is given again";
    // The re-made tag links only to number 7, so no link of the deleted profile remains on it.
    EXPECT_TRUE(carriesOnly("0.7.114.1", 7));
}

// A tag named LogStatus_0 already exists at another address, so that automatic tag cannot be made.
// The whole Add is then undone: no profile, no automatic tags, no service link on the logged tag,
// and no log lines.
TEST_F(DataLoggingPageTest, AProfileWhoseTagCannotBeMadeIsNotKept)
{
    harness.model().AppendTag(MakeTestTag(QStringLiteral("LogStatus_0"), QStringLiteral("0.97.0")));
    harness.Forget();
    Add(QStringLiteral("Blocked"));
    EXPECT_TRUE(profiles().isEmpty());
    // In the creation order the first test shows, the start/stop tag comes before the status tag,
    // yet it is absent, so tags made before the failure are not left behind.
    EXPECT_FALSE(harness.model().TagAddressExists("0.0.114.1"));
    // FindTagByAddress overwrites tags[0] with the model's current record, so RelatedServices is
    // read as stored.
    EXPECT_TRUE(harness.model().FindTagByAddress("0.98.0", tags[0]) && tags[0].RelatedServices.empty());
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(9251, "LogStatus_0")});
    EXPECT_TRUE(harness.logLines().isEmpty());
}

// A logged address that two tags share is listed and stored once, under the first tag's name.
TEST_F(DataLoggingPageTest, AnAddressOfTwoTagsIsListedAndStoredOnce)
{
    // The alias is appended after the fixture's tags, so for "0.98.1" "Logged1" stays the first
    // name.
    harness.model().AppendTag(MakeTestTag(QStringLiteral("Logged1Alias"), QStringLiteral("0.98.1")));
    Fill(QStringLiteral("Tags"), {tags[0], tags[1]});
    harness.Press(kButtonAdd);

    // The selection is cleared first, so SelectRow(0) is a change of selection and the tabs show
    // the stored profile.
    page().item<CListCtrlEx>(kListProfiles)->clearSelection();
    page().SelectRow(0);
    const std::vector<SelectedTag> once{{"Logged0", "0.98.0"}, {"Logged1", "0.98.1"}};
    EXPECT_EQ(page().TagsTab().SelectedTags(), once);
    // Modify stores the same two pairs: no second pair for the alias's address.
    harness.Press(kButtonModify);
    EXPECT_EQ(profiles()[0].SelectedTags, QVector<SelectedTag>(once.begin(), once.end()));
}

TEST_F(DataLoggingPageTest, ADeletedTagLeavesTheListAndModifyStoresNoPairOfIt)
{
    Fill(QStringLiteral("Tags"), {tags[0], tags[1], tags[2]});
    harness.Press(kButtonAdd);
    // "0.98.1" is deleted and "0.98.2" renamed after the profile was stored. The tab then drops
    // the first and shows the new name of the second, and Modify stores exactly what is shown.
    harness.model().DeleteTagsByAddress(QStringLiteral("0.98.1"), 1);
    harness.model().UpdateTag(QStringLiteral("0.98.2"),
                              MakeTestTag(QStringLiteral("Renamed"), QStringLiteral("0.98.2")));

    page().item<CListCtrlEx>(kListProfiles)->clearSelection();
    page().SelectRow(0);
    EXPECT_EQ(page().TagsTab().SelectedTags(),
              (std::vector<SelectedTag>{{"Logged0", "0.98.0"}, {"Renamed", "0.98.2"}}));
    harness.Press(kButtonModify);
    EXPECT_EQ(profiles()[0].SelectedTags, (QVector<SelectedTag>{{"Logged0", "0.98.0"}, {"Renamed", "0.98.2"}}));
}

// Each number of a profile and its upload at both ends of its range is kept, one step beyond
// either end is refused with its line.
TEST_F(DataLoggingPageTest, EachNumberHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    Add(QStringLiteral("Base"));
    ASSERT_EQ(profiles().size(), 1);
    // A fresh read of row 0 on each call, so the value after Modify is read from the model, not
    // from a copy made before.
    const auto stored = [this] { return profiles()[0]; };
    const struct {
        const char* label;
        DialogControls* tab;
        int edit;
        ControlId splitRadio; // the split the field belongs to
        int minimum;
        int maximum;
        std::function<int(const DATA_LOG_ITEM_SETTINGS&)> value;
    } fields[] = {
        {"Log interval", &profile(), P::kEditInterval, P::kRadioSplitByTime, 5, 86400,
         [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Profile.LogInterval; }},
        {"Free storage", &profile(), P::kEditFreeStorage, P::kRadioSplitByTime, 1, 500,
         [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Profile.FreeStorageForLogging; }},
        {"Split by time", &profile(), P::kEditSplitInterval, P::kRadioSplitByTime, 5, 86400,
         [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Profile.FileSplitInterval; }},
        {"Split by records", &profile(), P::kEditRecordsPerFile, P::kRadioSplitByRecords, 100, 65000,
         [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Profile.RecordsPerFile; }},
        {"Port", &upload(), U::kEditPort, P::kRadioSplitByTime, 1, 65535,
         [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Upload.Port; }},
        {"Retry count", &upload(), U::kEditRetryCount, P::kRadioSplitByTime, 0, 100,
         [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Upload.ErrorHandlingRetry; }},
        {"Retry delay", &upload(), U::kEditRetryDelay, P::kRadioSplitByTime, 1, 3600,
         [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Upload.ErrorHandlingDelay; }},
    };
    // The label whose text names each field in its range line. The two split edits are named by
    // their radio's text.
    const QHash<int, ControlId> labels = {{P::kEditInterval, P::kLabelInterval},
                                          {P::kEditFreeStorage, P::kLabelFreeStorage},
                                          {P::kEditSplitInterval, P::kRadioSplitByTime},
                                          {P::kEditRecordsPerFile, P::kRadioSplitByRecords},
                                          {U::kEditPort, U::kLabelPort},
                                          {U::kEditRetryCount, U::kLabelRetryCount},
                                          {U::kEditRetryDelay, U::kLabelRetryDelay}};
    for (const auto& f : fields) {
        // The line expected on a refusal, for example the port's label with 1 and 65535.
        const QString line =
            FormatRangeErrorLine(FieldLabel(labels.value(f.edit)).Text(*f.tab), f.minimum, f.maximum);
        // Both ends are kept, and one step past either end is refused. For retry count: 0 and 100
        // are kept, -1 is skipped, and 101 is refused.
        for (const auto& [value, kept] : {std::pair{f.minimum, true}, std::pair{f.maximum, true},
                                          std::pair{f.minimum - 1, false}, std::pair{f.maximum + 1, false}}) {
            if (value < 0)
                continue; // the edits take digits only: nothing below 0 can be typed
            SCOPED_TRACE(std::string(f.label) + " " + std::to_string(value));
            // Showing the page and selecting the row again starts each value from the stored
            // profile, not from a refused value left in the edit.
            harness.Show(node);
            page().SelectRow(0);
            // The field's own split radio is chosen so its edit is enabled. The records-per-file
            // edit is greyed while splitting by time; for fields outside the split groups the
            // radio does not matter.
            SetControl(profile(), {f.splitRadio, true});
            ASSERT_TRUE(SetControl(*f.tab, {f.edit, QString::number(value)}));
            // Read before Modify: a refused value must leave the stored field at this number.
            const int before = f.value(stored());
            harness.Forget();
            harness.Press(kButtonModify);
            EXPECT_EQ(harness.messages(), kept ? QStringList{} : QStringList{line});
            EXPECT_EQ(f.value(stored()), kept ? value : before);
        }
    }
}

// Two profiles typed with a value of their own in every field, each apart from the other
// profile's, keep each through a save and a reopen, and the tabs show each in its own field again.
TEST_F(DataLoggingPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    const struct {
        const char* name;
        std::vector<TagRecord> logged;
        qint32 condition;
        const char* interval; // typed only while logging at the interval
        const char* freeStorage;
        bool byRecords;
        const char* splitInterval;
        const char* recordsPerFile;
        const char* server;
        const char* user;
        const char* port;
        const char* password;
        const char* retryCount;
        const char* retryDelay;
        QStringList messages;
    } cases[] = {
        {"Hourly", {tags[0], tags[1]}, CProfilePage::kLogAtInterval | CProfilePage::kCondition2, "61", "123", true,
         "77", "4321", "127.0.0.5", "loguser", "2121", "pw-1", "7", "33", {}},
        {"Nightly", {tags[2]}, CProfilePage::kCondition3, "5", "456", false, "88", "222", "127.0.0.6", "night",
         "2222", "pw-22", "8", "44", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is shown again, so each profile is typed into a fresh form.
        harness.Show(node);
        Fill(QString::fromUtf8(c.name), c.logged, QString::fromUtf8(c.server), QString::fromUtf8(c.user));
        // Fill left interval logging on; turning it off gives all three boxes a known start before
        // the loop sets each from the case's bits.
        profile().checkItem(P::kCheckInterval, false);
        // Hourly sets interval and condition 2, Nightly condition 3 only.
        for (const auto& [check, bit] : {std::pair{P::kCheckInterval, CProfilePage::kLogAtInterval},
                                         std::pair{P::kCheckCondition2, CProfilePage::kCondition2},
                                         std::pair{P::kCheckCondition3, CProfilePage::kCondition3}})
            SetControl(profile(), {check, (c.condition & bit) != 0});
        // The interval edit is greyed unless interval logging is on. Nightly therefore keeps "5",
        // the default restored when interval logging is off, and 5 is what is checked after the
        // reopen.
        if (c.condition & CProfilePage::kLogAtInterval)
            TypeInto(profile(), P::kEditInterval, QString::fromUtf8(c.interval));
        TypeInto(profile(), P::kEditFreeStorage, QString::fromUtf8(c.freeStorage));
        // Each split's number is typed while its radio lets the user reach it.
        SetControl(profile(), {P::kRadioSplitByTime, true});
        TypeInto(profile(), P::kEditSplitInterval, QString::fromUtf8(c.splitInterval));
        SetControl(profile(), {P::kRadioSplitByRecords, true});
        TypeInto(profile(), P::kEditRecordsPerFile, QString::fromUtf8(c.recordsPerFile));
        // Last comes the case's own radio: Hourly splits by records, Nightly by time. Both numbers
        // are still expected to be stored whichever radio is chosen.
        SetControl(profile(), {c.byRecords ? P::kRadioSplitByRecords : P::kRadioSplitByTime, true});
        // The password is typed into both the password and the confirmation edit, so they match.
        for (const auto& [edit, typed] : {std::pair{U::kEditPort, c.port}, std::pair{U::kEditPassword, c.password},
                                          std::pair{U::kEditConfirm, c.password},
                                          std::pair{U::kEditRetryCount, c.retryCount},
                                          std::pair{U::kEditRetryDelay, c.retryDelay}})
            TypeInto(upload(), edit, QString::fromUtf8(typed));
        harness.Forget();
        harness.Press(kButtonAdd);
        ASSERT_EQ(harness.messages(), c.messages);
    }
    // The model is saved and reloaded; every read below comes from the reopened project.
    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(profiles().size(), 2);
    // Row order equals case order, because each Add appended one profile.
    for (int row = 0; row < 2; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.name);
        const DATA_LOG_ITEM_SETTINGS& e = profiles()[row];
        EXPECT_EQ(e.Profile.Name, c.name);
        EXPECT_EQ(e.Profile.LogInterval, QByteArray(c.interval).toInt());
        EXPECT_EQ(e.Profile.LogCondition, c.condition);
        EXPECT_EQ(e.Profile.FreeStorageForLogging, QByteArray(c.freeStorage).toInt());
        EXPECT_EQ(e.Profile.FileSplitInterval, QByteArray(c.splitInterval).toInt());
        EXPECT_EQ(e.Profile.RecordsPerFile, QByteArray(c.recordsPerFile).toInt());
        // The two split flags are stored as opposites, 1 and 0.
        EXPECT_EQ(e.Profile.RecordsEnable, c.byRecords ? 1 : 0);
        EXPECT_EQ(e.Profile.FileSplitEnable, c.byRecords ? 0 : 1);
        EXPECT_EQ(e.Upload.FTPServer, c.server);
        EXPECT_EQ(e.Upload.Port, QByteArray(c.port).toInt());
        EXPECT_EQ(e.Upload.Username, c.user);
        EXPECT_EQ(e.Upload.Password, c.password);
        EXPECT_EQ(e.Upload.ErrorHandlingRetry, QByteArray(c.retryCount).toInt());
        EXPECT_EQ(e.Upload.ErrorHandlingDelay, QByteArray(c.retryDelay).toInt());
        QVector<SelectedTag> logged;
        // TagName with ResID, the address, as in the pairs the other tests expect, such as
        // {"Logged0", "0.98.0"}.
        for (const TagRecord& tag : c.logged)
            logged.append({tag.TagName, tag.ResID});
        EXPECT_EQ(e.SelectedTags, logged);

        // The tabs must show every reopened value again in its own field.
        harness.Show(node);
        page().SelectRow(row);
        const struct {
            DialogControls* tab;
            int id;
            const char* shown;
        } fields[] = {{&profile(), P::kEditName, c.name},
                      {&profile(), P::kEditInterval, c.interval},
                      {&profile(), P::kEditFreeStorage, c.freeStorage},
                      {&profile(), P::kEditSplitInterval, c.splitInterval},
                      {&profile(), P::kEditRecordsPerFile, c.recordsPerFile},
                      {&upload(), U::kEditServer, c.server},
                      {&upload(), U::kEditPort, c.port},
                      {&upload(), U::kEditUser, c.user},
                      {&upload(), U::kEditPassword, c.password},
                      {&upload(), U::kEditRetryCount, c.retryCount},
                      {&upload(), U::kEditRetryDelay, c.retryDelay}};
        for (const auto& f : fields)
            EXPECT_EQ(f.tab->itemText(f.id), QString::fromUtf8(f.shown)) << f.id;
        EXPECT_EQ(profile().isItemChecked(P::kRadioSplitByRecords), c.byRecords);
        EXPECT_EQ(profile().isItemChecked(P::kCheckCondition2), (c.condition & CProfilePage::kCondition2) != 0);
        EXPECT_EQ(profile().isItemChecked(P::kCheckCondition3), (c.condition & CProfilePage::kCondition3) != 0);
    }
}

// Server and user name go together, whichever of the two is left out; a confirmation that
// differs in one character only is refused.
TEST_F(DataLoggingPageTest, ServerAndUserGoTogetherAndTheConfirmationMustMatch)
{
    const QString differs = LoadLangString(635) + "\r\n";
    const struct {
        const char* name;
        const char* server;
        const char* user;
        const char* password;
        const char* confirmation;
        QStringList messages;
    } cases[] = {
        {"server without user", "127.0.0.1", "", "", "", {FormatNoEntryLine(FieldLabel(U::kLabelUser).Text(upload()))}},
        {"user without server", "", "me", "", "", {FormatNoEntryLine(FieldLabel(U::kLabelServer).Text(upload()))}},
        {"confirmation differs in its last character", "127.0.0.1", "me", "secret1", "secret2", {differs}},
        {"both, the passwords alike", "127.0.0.1", "me", "secret1", "secret1", {}},
        {"neither", "", "", "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        // The name uses the current count. The three refused cases all try "P0"; the fourth stores
        // "P0" and the fifth stores "P1", so no success repeats a name.
        Fill(QStringLiteral("P%1").arg(profiles().size()), {tags[0]}, QString::fromUtf8(c.server),
             QString::fromUtf8(c.user));
        SetControl(upload(), {U::kEditPassword, QString::fromUtf8(c.password)});
        SetControl(upload(), {U::kEditConfirm, QString::fromUtf8(c.confirmation)});
        const qsizetype before = profiles().size();
        harness.Forget();
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
        // The count grows by one only when no message is expected.
        EXPECT_EQ(profiles().size(), before + (c.messages.isEmpty() ? 1 : 0));
    }
}

// Select Tags of a logging profile as the user meets it: the tab's own chooser stays open, and each OK's tags are rows of
// the tab at once; Cancel afterwards takes none of them back.
TEST(DataLoggingChooserTest, EachOKOfTheOpenChooserAddsItsRowsAtOnce)
{
    PageHarness<CDataLoggingDlg> harness;
    harness.Show(NodeFor(ServiceId::DataLogging, QStringLiteral("Data Logging")));
    harness.page().item<QTabWidget>(kTabs)->setCurrentIndex(kTabSelectTags);
    auto& tab = harness.page().TagsTab();
    // The helper is given the tab's Add button and its logged-tag list.
    ExpectEachOKAddsItsRowsAtOnce(*tab.control(DataLogSelectTagsIds::kButtonAdd), *tab.item<CListCtrlEx>(DataLogSelectTagsIds::kListTags));
}

// The texts of a profile typed key by key into a stored profile: a name of a letter and 29 word
// characters is kept and one of 31 refused; the FTP user name, password and confirmation take ten
// characters each and no eleventh.
TEST_F(DataLoggingPageTest, EachTextHoldsAtItsLengthAndRefusesOneCharacterMore)
{
    // Server and user are set, so the upload text fields start filled on a stored profile.
    Add(QStringLiteral("Base"), QStringLiteral("127.0.0.9"), QStringLiteral("base"));
    ASSERT_EQ(profiles().size(), 1);
    using Read = QString (*)(const DATA_LOG_ITEM_SETTINGS&);
    const Read name = [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Profile.Name; };
    const Read user = [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Upload.Username; };
    const Read password = [](const DATA_LOG_ITEM_SETTINGS& e) { return e.Upload.Password; };
    // A letter followed by 29 word characters, 30 in all; a name starting with a digit is refused
    // elsewhere.
    const QString thirty = QStringLiteral("A") + QString(29, u'b');
    const struct {
        const char* label;
        DialogControls* tab;
        std::vector<int> edits; // typed alike
        QString typed;
        QString shown;
        Read stored;
        bool kept;
    } cases[] = {
        {"name of 30", &profile(), {P::kEditName}, thirty, thirty, name, true},
        {"name of 31", &profile(), {P::kEditName}, thirty + u'c', thirty + u'c', name, false},
        {"user of 10", &upload(), {U::kEditUser}, QString(10, u'u'), QString(10, u'u'), user, true},
        {"user of 11", &upload(), {U::kEditUser}, QString(11, u'v'), QString(10, u'v'), user, true},
        {"password of 10", &upload(), {U::kEditPassword, U::kEditConfirm}, QString(10, u'p'), QString(10, u'p'),
         password, true},
        {"password of 11", &upload(), {U::kEditPassword, U::kEditConfirm}, QString(11, u'q'), QString(10, u'q'),
         password, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        harness.Show(node);
        page().SelectRow(0);
        // The tab holding the edits is brought to the front before typing.
        page().item<QTabWidget>(kTabs)->setCurrentIndex(c.tab == &profile() ? kTabProfile : kTabUpload);
        for (int edit : c.edits) {
            TypeInto(*c.tab, edit, c.typed);
            // The shown text may be shorter than the typed one: the user and password edits stop
            // at 10 characters, so an eleventh key is dropped. Those cases are then kept, with ten
            // characters.
            EXPECT_EQ(c.tab->itemText(edit), c.shown);
            // Each edit is left after typing, as a user moves on to the next field.
            LeaveControl(*c.tab, edit);
        }
        const QString before = c.stored(profiles()[0]);
        harness.Forget();
        harness.Press(kButtonModify);
        if (c.kept) {
            EXPECT_EQ(harness.messages(), QStringList{});
        } else {
            ASSERT_EQ(harness.messages().size(), 1);
            // The refusal of the 31-character name mentions 30.
            EXPECT_TRUE(harness.messages().front().contains(QStringLiteral("30"))) << harness.messages().front().toStdString();
        }
        // A kept value is stored as shown; a refused one leaves the stored text as it was.
        EXPECT_EQ(c.stored(profiles()[0]), c.kept ? c.shown : before);
    }
}

// A name another profile holds is refused on Modify from either side, whatever its case; a
// profile may take its own name in another case.
TEST_F(DataLoggingPageTest, ModifyRefusesAnotherProfilesNameFromEitherSide)
{
    Add(QStringLiteral("Log0"));
    Add(QStringLiteral("Log1"));
    const struct {
        int row;
        const char* typed;
        bool kept;
    } cases[] = {{0, "LOG1", false}, {1, "log0", false}, {1, "LOG1", true}, {0, "lOG0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Show(node);
        page().SelectRow(c.row);
        // Read before typing, since a refused Modify must leave this name stored.
        const QString before = profiles()[c.row].Profile.Name;
        TypeInto(profile(), P::kEditName, QString::fromUtf8(c.typed));
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.kept ? QStringList{} : QStringList{FormatItemErrorLine("Profile name")});
        EXPECT_EQ(profiles()[c.row].Profile.Name, c.kept ? QString::fromUtf8(c.typed) : before);
    }
}
