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
        for (int i = 0; i < 3; ++i) {
            const TagRecord tag = MakeTestTag(QStringLiteral("Logged%1").arg(i), QStringLiteral("0.98.%1").arg(i));
            harness.model().AppendTag(tag);
            tags.push_back(tag);
        }
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosen); });
        harness.Show(node);
    }
    CDataLoggingDlg& page() { return harness.page(); }
    CProfilePage& profile() { return page().ProfileTab(); }
    CUploadPage& upload() { return page().UploadTab(); }
    const QVector<DATA_LOG_ITEM_SETTINGS>& profiles() { return harness.model().DataLogging.Profiles; }

    // A new profile logging at the interval with the tags chosen, the upload as given.
    void Fill(const QString& name, std::vector<TagRecord> logged, const QString& server = {}, const QString& user = {})
    {
        page().item<CListCtrlEx>(kListProfiles)->clearSelection();
        SetControl(profile(), {P::kEditName, name});
        profile().checkItem(P::kCheckInterval, true);
        for (const ControlInput& input : std::initializer_list<ControlInput>{{U::kEditServer, server},
                                                                             {U::kEditUser, user},
                                                                             {U::kEditPort, "21"},
                                                                             {U::kEditPassword, ""},
                                                                             {U::kEditConfirm, ""},
                                                                             {U::kEditRetryCount, "0"},
                                                                             {U::kEditRetryDelay, "1"}})
            SetControl(upload(), input);
        chosen = std::move(logged);
        page().TagsTab().AddTags();
    }
    void Add(const QString& name, const QString& server = {}, const QString& user = {})
    {
        Fill(name, {tags[0]}, server, user);
        harness.Press(kButtonAdd);
    }
    bool carriesOnly(const QString& address, int number)
    {
        TagRecord tag;
        if (!harness.model().FindTagByAddress(address, tag))
            return false;
        return tag.RelatedServices == std::vector<TagServiceLink>{MakeIntPair(ServiceId::DataLogging, number)};
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CDataLoggingDlg> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::DataLogging, QStringLiteral("Data Logging"));
    std::vector<TagRecord> tags;
    std::vector<TagRecord> chosen;
};

} // namespace

TEST_F(DataLoggingPageTest, TheTemplatesHoldThePageAndTabControls)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
    ExpectControlsMatchTemplate(P::kTemplate, P::kControls);
    ExpectControlsMatchTemplate(DataLogSelectTagsIds::kTemplate, DataLogSelectTagsIds::kControls);
    ExpectControlsMatchTemplate(U::kTemplate, U::kControls);
}

// The profile columns fill the list whatever width the pane gives the page, with no
// horizontal scroll bar.
TEST_F(DataLoggingPageTest, ProfileColumnsFollowThePageWidth)
{
    auto* list = page().item<CListCtrlEx>(kListProfiles);
    for (int pageWidth : {kHarnessPageWidth, 1366, 700}) {
        SCOPED_TRACE(pageWidth);
        page().resize(pageWidth, kHarnessPageHeight);
        int total = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            total += list->GetColumnWidth(column);
        EXPECT_EQ(total, list->viewport()->width());
        EXPECT_GT(list->GetColumnWidth(3), list->GetColumnWidth(2)) << "the trigger column is the wider";
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}

TEST_F(DataLoggingPageTest, TheFirstProfileWithoutServerGetsFourTagsAndItsUses)
{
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
    EXPECT_TRUE(stored.Upload.FTPUploadTriggerTag.isEmpty());
    EXPECT_EQ(stored.Upload.FTPUploadRemainStorageTag, "0.0.124.2");
    EXPECT_EQ(stored.Profile.LogCondition, CProfilePage::kLogAtInterval);
    EXPECT_EQ(stored.Profile.FileSplitEnable, 1) << "splitting by time is shown for a new profile";
    EXPECT_EQ(stored.SelectedTags, (QVector<SelectedTag>{{"Logged0", "0.98.0"}, {"Logged1", "0.98.1"}}));
    for (const char* address : {"0.0.114.1", "0.0.114.2", "0.0.114.3", "0.0.124.2", "0.98.0", "0.98.1"})
        EXPECT_TRUE(carriesOnly(address, 0)) << address;
    EXPECT_EQ(harness.logLines(),
              TagLines(kStringTagCreated, {"LogStartStop_0", "LogTrigger_0", "LogStatus_0", "UploadStatus_0"})
                  << FormatLangString(kStringEntryAdded, node.shownText, 1));
    EXPECT_TRUE(harness.messages().isEmpty());

    page().SelectRow(0);
    harness.Screenshot(QStringLiteral("datalog-profile-tab"));
    for (int tab : {kTabSelectTags, kTabUpload}) {
        page().item<QTabWidget>(kTabs)->setCurrentIndex(tab);
        harness.Screenshot(QStringLiteral("datalog-tab-%1").arg(tab));
    }
}

TEST_F(DataLoggingPageTest, ValidationStopsAfterTheFirstStageWithLines)
{
    const QString name = QStringLiteral("Profile name");
    const QString port = QStringLiteral("Port");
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
         {FormatInvalidItemLine(name)}},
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
         {FormatInvalidItemLine("User name")}},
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
        Fill(QStringLiteral("Good_1"), c.noTags ? std::vector<TagRecord>{} : std::vector<TagRecord>{tags[0]});
        profile().checkItem(P::kCheckInterval, !c.noCondition);
        for (const ControlInput& input : c.profileInputs)
            SetControl(profile(), input);
        for (const ControlInput& input : c.uploadInputs)
            SetControl(upload(), input);
        harness.Forget();
        harness.Press(kButtonAdd);
        EXPECT_TRUE(profiles().isEmpty()) << c.label;
        ASSERT_EQ(harness.messages().size(), 1) << c.label;
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(harness.messages().front(), c.messages.join(QString())) << c.label;
        }
        // Back to a blank profile for the next case.
        page().TagsTab().item<CListCtrlEx>(DataLogSelectTagsIds::kListTags)->selectAll();
        page().TagsTab().RemoveSelectedTags();
    }

    for (const char* good : {"A", "a_b9"}) {
        Add(QString::fromLatin1(good));
        EXPECT_EQ(profiles().back().Profile.Name, good);
    }
}

TEST_F(DataLoggingPageTest, IntervalWithTheThirdConditionWarnsAndStillChecksTheInterval)
{
    Fill(QStringLiteral("Both"), {tags[0]});
    profile().checkItem(P::kCheckCondition3, true);
    SetControl(profile(), {P::kEditInterval, "1"});
    harness.Forget();
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.messages().size(), 2);
    EXPECT_EQ(harness.messages()[0], LoadLangString(865));
    EXPECT_EQ(harness.messages()[1], FormatRangeErrorLine("Log interval", 5, 86400));
    EXPECT_TRUE(profiles().isEmpty());

    SetControl(profile(), {P::kEditInterval, "60"});
    harness.Forget();
    harness.Press(kButtonAdd);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(865)});
    ASSERT_EQ(profiles().size(), 1) << "the warning does not stop the add";
    EXPECT_EQ(profiles()[0].Profile.LogCondition, CProfilePage::kLogAtInterval | CProfilePage::kCondition3);
}

TEST_F(DataLoggingPageTest, TheFtpTriggerFollowsServerAndUserOnModify)
{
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
    EXPECT_EQ(harness.logLines(), QStringList({FormatLangString(kStringTagCreated, "UploadTrigger_1"),
                                               FormatLangString(kStringEntryModified, node.shownText, 2)}));

    page().SelectRow(1);
    SetControl(upload(), {U::kEditUser, ""});
    SetControl(upload(), {U::kEditServer, ""});
    harness.Press(kButtonModify);
    EXPECT_FALSE(harness.model().TagAddressExists("0.1.124.1"));
    EXPECT_TRUE(profiles()[1].Upload.FTPUploadTriggerTag.isEmpty());
}

TEST_F(DataLoggingPageTest, LimitsNamesAndNumbers)
{
    for (int i = 0; i < CDataLoggingDlg::kMaxProfiles; ++i)
        Add(QStringLiteral("Log%1").arg(i));
    ASSERT_EQ(profiles().size(), 8);
    harness.Forget();
    Add(QStringLiteral("Log8"));
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(751, 8)});

    harness.Forget();
    page().SelectRow(1);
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
    EXPECT_TRUE(carriesOnly("0.7.114.1", 7));
}

TEST_F(DataLoggingPageTest, AProfileWhoseTagCannotBeMadeIsNotKept)
{
    harness.model().AppendTag(MakeTestTag(QStringLiteral("LogStatus_0"), QStringLiteral("0.97.0")));
    harness.Forget();
    Add(QStringLiteral("Blocked"));
    EXPECT_TRUE(profiles().isEmpty());
    EXPECT_FALSE(harness.model().TagAddressExists("0.0.114.1"));
    EXPECT_TRUE(harness.model().FindTagByAddress("0.98.0", tags[0]) && tags[0].RelatedServices.empty());
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(9251, "LogStatus_0")});
    EXPECT_TRUE(harness.logLines().isEmpty());
}

TEST_F(DataLoggingPageTest, ADeletedTagLeavesTheListAndModifyStoresNoPairOfIt)
{
    Fill(QStringLiteral("Tags"), {tags[0], tags[1], tags[2]});
    harness.Press(kButtonAdd);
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
    const QHash<int, ControlId> labels = {{P::kEditInterval, P::kLabelInterval},
                                          {P::kEditFreeStorage, P::kLabelFreeStorage},
                                          {P::kEditSplitInterval, P::kRadioSplitByTime},
                                          {P::kEditRecordsPerFile, P::kRadioSplitByRecords},
                                          {U::kEditPort, U::kLabelPort},
                                          {U::kEditRetryCount, U::kLabelRetryCount},
                                          {U::kEditRetryDelay, U::kLabelRetryDelay}};
    for (const auto& f : fields) {
        const QString line =
            FormatRangeErrorLine(FieldLabel(labels.value(f.edit)).Text(*f.tab), f.minimum, f.maximum);
        for (const auto& [value, kept] : {std::pair{f.minimum, true}, std::pair{f.maximum, true},
                                          std::pair{f.minimum - 1, false}, std::pair{f.maximum + 1, false}}) {
            if (value < 0)
                continue; // the edits take digits only: nothing below 0 can be typed
            SCOPED_TRACE(std::string(f.label) + " " + std::to_string(value));
            harness.Show(node);
            page().SelectRow(0);
            SetControl(profile(), {f.splitRadio, true});
            ASSERT_TRUE(SetControl(*f.tab, {f.edit, QString::number(value)}));
            const int before = f.value(stored());
            harness.Forget();
            harness.Press(kButtonModify);
            EXPECT_EQ(harness.messages(), kept ? QStringList{} : QStringList{line});
            EXPECT_EQ(f.value(stored()), kept ? value : before);
        }
    }
}

// A profile typed with a value of its own in every field keeps each through a save and a
// reopen, and the tabs show each in its own field again.
TEST_F(DataLoggingPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    Fill(QStringLiteral("Hourly"), {tags[0], tags[1]}, QStringLiteral("127.0.0.5"), QStringLiteral("loguser"));
    SetControl(profile(), {P::kEditInterval, "61"});
    SetControl(profile(), {P::kCheckCondition2, true});
    SetControl(profile(), {P::kEditFreeStorage, "123"});
    SetControl(profile(), {P::kEditSplitInterval, "77"});
    SetControl(profile(), {P::kRadioSplitByRecords, true});
    SetControl(profile(), {P::kEditRecordsPerFile, "4321"});
    for (const ControlInput& input : std::initializer_list<ControlInput>{{U::kEditPort, "2121"},
                                                                         {U::kEditPassword, "pw-1"},
                                                                         {U::kEditConfirm, "pw-1"},
                                                                         {U::kEditRetryCount, "7"},
                                                                         {U::kEditRetryDelay, "33"}})
        SetControl(upload(), input);
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.messages(), QStringList{});
    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(profiles().size(), 1);
    const DATA_LOG_ITEM_SETTINGS& e = profiles()[0];
    EXPECT_EQ(e.Profile.Name, "Hourly");
    EXPECT_EQ(e.Profile.LogInterval, 61);
    EXPECT_EQ(e.Profile.LogCondition, CProfilePage::kLogAtInterval | CProfilePage::kCondition2);
    EXPECT_EQ(e.Profile.FreeStorageForLogging, 123);
    EXPECT_EQ(e.Profile.FileSplitInterval, 77);
    EXPECT_EQ(e.Profile.RecordsPerFile, 4321);
    EXPECT_EQ(e.Profile.RecordsEnable, 1);
    EXPECT_EQ(e.Profile.FileSplitEnable, 0);
    EXPECT_EQ(e.Upload.FTPServer, "127.0.0.5");
    EXPECT_EQ(e.Upload.Port, 2121);
    EXPECT_EQ(e.Upload.Username, "loguser");
    EXPECT_EQ(e.Upload.Password, "pw-1");
    EXPECT_EQ(e.Upload.ErrorHandlingRetry, 7);
    EXPECT_EQ(e.Upload.ErrorHandlingDelay, 33);
    EXPECT_EQ(e.SelectedTags.size(), 2);

    harness.Show(node);
    page().SelectRow(0);
    const struct {
        DialogControls* tab;
        int id;
        const char* shown;
    } fields[] = {{&profile(), P::kEditName, "Hourly"},       {&profile(), P::kEditInterval, "61"},
                  {&profile(), P::kEditFreeStorage, "123"},   {&profile(), P::kEditSplitInterval, "77"},
                  {&profile(), P::kEditRecordsPerFile, "4321"}, {&upload(), U::kEditServer, "127.0.0.5"},
                  {&upload(), U::kEditPort, "2121"},          {&upload(), U::kEditUser, "loguser"},
                  {&upload(), U::kEditRetryCount, "7"},       {&upload(), U::kEditRetryDelay, "33"}};
    for (const auto& f : fields)
        EXPECT_EQ(f.tab->itemText(f.id), QString::fromUtf8(f.shown)) << f.id;
    EXPECT_TRUE(profile().isItemChecked(P::kRadioSplitByRecords));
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
        {"server without user", "127.0.0.1", "", "", "", {FormatInvalidItemLine(FieldLabel(U::kLabelUser).Text(upload()))}},
        {"user without server", "", "me", "", "", {FormatInvalidItemLine(FieldLabel(U::kLabelServer).Text(upload()))}},
        {"confirmation differs in its last character", "127.0.0.1", "me", "secret1", "secret2", {differs}},
        {"both, the passwords alike", "127.0.0.1", "me", "secret1", "secret1", {}},
        {"neither", "", "", "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        Fill(QStringLiteral("P%1").arg(profiles().size()), {tags[0]}, QString::fromUtf8(c.server),
             QString::fromUtf8(c.user));
        SetControl(upload(), {U::kEditPassword, QString::fromUtf8(c.password)});
        SetControl(upload(), {U::kEditConfirm, QString::fromUtf8(c.confirmation)});
        const qsizetype before = profiles().size();
        harness.Forget();
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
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
    ExpectEachOKAddsItsRowsAtOnce(*tab.control(DataLogSelectTagsIds::kButtonAdd), *tab.item<CListCtrlEx>(DataLogSelectTagsIds::kListTags));
}
