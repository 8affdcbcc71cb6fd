// What the tabs of both logging pages show: the range texts of their numbers, which fields are
// greyed and when, the tag names of a selected profile, the rows of the logged-tag lists after
// several are moved or removed, and the tags each tag combo offers by data type.
#include "CDataLoggingDlg.h"
#include "CHSDataLoggingDlg.h"
#include "CHSProfilePage.h"
#include "CHSSelectTagsPage.h"
#include "CHSUploadPage.h"
#include "CProfilePage.h"
#include "CSelectTagsPage.h"
#include "CUploadPage.h"

#include "AlarmPageFixture.h"
#include "TypeIds.h"

#include <QComboBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

namespace P = DataLogProfileIds;
namespace S = DataLogSelectTagsIds;
namespace U = DataLogUploadIds;
namespace HP = HsProfileIds;
namespace HS = HsSelectTagsIds;
namespace HU = HsUploadIds;

TagRecord typedTag(const QString& name, const QString& address, int dataTypeCode)
{
    TagRecord tag;
    tag.Construct(name, name, QStringLiteral("Test"), 1003, address, 1, dataTypeCode, 1);
    return tag;
}

QStringList listTexts(const DialogControls& tab, int listId)
{
    QStringList texts;
    const auto* list = tab.item<CListCtrlEx>(listId);
    for (int row = 0; list && row < list->GetItemCount(); ++row)
        texts << list->GetItemText(row, 0);
    return texts;
}

QStringList comboTexts(const DialogControls& tab, int comboId)
{
    QStringList texts;
    const auto* combo = tab.item<QComboBox>(comboId);
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The texts among the given ones, in the order shown: the project's own tags left out.
QStringList onlyOf(const QStringList& texts, const QStringList& ours)
{
    QStringList kept;
    for (const QString& text : texts) {
        if (ours.contains(text))
            kept << text;
    }
    return kept;
}

// Selects the rows showing those names, as a user's Ctrl+clicks do.
void selectRowsNamed(const DialogControls& tab, int listId, const QStringList& names)
{
    auto& list = *tab.item<CListCtrlEx>(listId);
    list.clearSelection();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (names.contains(list.GetItemText(row, 0)))
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

const QStringList kHsTags{"Bool0", "Level0", "Bit10", "Count5", "Level1", "Count14", "Bool1", "Short2", "Level0Alias", "Level1New", "Made"};

class DataLogTabsTest : public testing::Test {
protected:
    void SetUp() override
    {
        tags = AppendNumberedTags(harness.model(), QStringLiteral("Logged"), QStringLiteral("0.98."), 4);
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosen); });
        harness.Show(node);
    }
    CDataLoggingDlg& page() { return harness.page(); }
    CProfilePage& profile() { return page().ProfileTab(); }
    CSelectTagsPage& tagsTab() { return page().TagsTab(); }
    CUploadPage& upload() { return page().UploadTab(); }
    QTabWidget& tabs() { return *page().item<QTabWidget>(DataLoggingIds::kTabs); }
    const QVector<DATA_LOG_ITEM_SETTINGS>& profiles() { return harness.model().DataLogging.Profiles; }

    void add(const QString& name, std::vector<TagRecord> logged, const QString& server = {}, const QString& user = {})
    {
        page().item<CListCtrlEx>(DataLoggingIds::kListProfiles)->clearSelection();
        SetControl(profile(), {P::kEditName, name});
        profile().checkItem(P::kCheckInterval, true);
        SetControl(upload(), {U::kEditServer, server});
        SetControl(upload(), {U::kEditUser, user});
        chosen = std::move(logged);
        tagsTab().AddTags();
        harness.Press(DataLoggingIds::kButtonAdd);
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CDataLoggingDlg> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::DataLogging, QStringLiteral("Data Logging"));
    std::vector<TagRecord> tags;
    std::vector<TagRecord> chosen;
};

class HsDataLogTabsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            const char* name;
            const char* address;
            int code;
        } made[] = {{"Bool0", "0.97.0", 1},   {"Level0", "0.97.10", 3}, {"Bit10", "0.97.1", 10},
                    {"Count5", "0.97.20", 5}, {"Level1", "0.97.11", 3}, {"Count14", "0.97.21", 14},
                    {"Bool1", "0.97.2", 1},   {"Short2", "0.97.30", 2}};
        for (const auto& tag : made)
            harness.model().AppendTag(typedTag(tag.name, tag.address, tag.code));
        harness.model().ServiceTagLists = {{QStringLiteral("ftpA"), {}}, {QStringLiteral("ftpB"), {}}};
        page().SetTagCreator([this](const std::vector<int>& codes) {
            if (newTagName.isEmpty())
                return QString();
            harness.model().AppendTag(typedTag(newTagName, QStringLiteral("0.97.99"), codes.front()));
            return newTagName;
        });
        harness.Show(node);
    }
    CHSDataLoggingDlg& page() { return harness.page(); }
    CHSProfilePage& profile() { return page().ProfileTab(); }
    CHSSelectTagsPage& tagsTab() { return page().TagsTab(); }
    CHSUploadPage& upload() { return page().UploadTab(); }
    QTabWidget& tabs() { return *page().item<QTabWidget>(HsDataLoggingIds::kTabs); }
    const std::vector<HS_DATA_LOG_ITEM_SETTINGS>& profiles() { return harness.model().HighSpeedLogProfiles; }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CHSDataLoggingDlg> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::HighSpeedDataLogging, QStringLiteral("High-Speed Data Logging"));
    QString newTagName;
};

} // namespace

// Each range text names its own field's limits from DefaultSettings.ini: [DataLog]
// ProfileLogIntervalValue 5-86400, FreeStorageForLog 1-500, SeperatedIntervalValue 5-86400,
// RecordsPerFile 100-65000, PortValue 1-65535 (default 21), UploadTryValue 0-100,
// UploadTimeoutValue 1-3600, ProfileFilesOfLogValue 1-500 (default 500).
TEST(DataLogRangeTextsTest, EachNumberShowsItsOwnRange)
{
    PageHarness<CDataLoggingDlg> logging;
    logging.Show(NodeFor(ServiceId::DataLogging, QStringLiteral("Data Logging")));
    PageHarness<CHSDataLoggingDlg> fast;
    fast.Show(NodeFor(ServiceId::HighSpeedDataLogging, QStringLiteral("High-Speed Data Logging")));
    const struct {
        const char* label;
        const DialogControls& tab;
        int id;
        const char* shown;
    } cases[] = {
        {"log interval", logging.page().ProfileTab(), P::kRangeInterval, "sec(s) (5-86400)"},
        {"free storage", logging.page().ProfileTab(), P::kRangeFreeStorage, "(1-500)"},
        {"split interval", logging.page().ProfileTab(), P::kRangeSplitInterval, "min(s) (5-86400)"},
        {"records per file", logging.page().ProfileTab(), P::kRangeRecordsPerFile, "(100-65000)"},
        {"port", logging.page().UploadTab(), U::kRangePort, "(1-65535)"},
        {"retry count", logging.page().UploadTab(), U::kRangeRetryCount, "Time(s) (0-100)"},
        {"retry delay", logging.page().UploadTab(), U::kRangeRetryDelay, "sec(s) (1-3600)"},
        {"high-speed file count", fast.page().ProfileTab(), HP::kRangeFileCount, "(1-500)"},
        {"high-speed tries", fast.page().UploadTab(), HU::kRangeTries, "Time(s) (0-100)"},
        {"high-speed time-out", fast.page().UploadTab(), HU::kRangeTimeout, "sec(s) (1-3600)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tab.itemText(c.id), QString::fromUtf8(c.shown)) << c.label;
}

// The split radios grey the other group's number and range and uncheck the other group's box,
// in both directions; the five tag-name fields stay greyed for a new and for a stored profile.
TEST_F(DataLogTabsTest, TheSplitRadiosGreyTheOtherGroupAndTheTagNamesStayGreyed)
{
    const auto enabled = [this](int id) { return profile().control(id)->isEnabled(); };
    ASSERT_TRUE(SetControl(profile(), {P::kCheckTimeGroup, true}));
    ASSERT_TRUE(SetControl(profile(), {P::kRadioSplitByRecords, true}));
    EXPECT_FALSE(enabled(P::kEditSplitInterval));
    EXPECT_FALSE(enabled(P::kRangeSplitInterval));
    EXPECT_TRUE(enabled(P::kEditRecordsPerFile));
    EXPECT_TRUE(enabled(P::kRangeRecordsPerFile));
    EXPECT_FALSE(profile().isItemChecked(P::kCheckTimeGroup)) << "the greyed time group's box";

    ASSERT_TRUE(SetControl(profile(), {P::kCheckRecordGroup, true}));
    ASSERT_TRUE(SetControl(profile(), {P::kRadioSplitByTime, true}));
    EXPECT_TRUE(enabled(P::kEditSplitInterval));
    EXPECT_TRUE(enabled(P::kRangeSplitInterval));
    EXPECT_FALSE(enabled(P::kEditRecordsPerFile));
    EXPECT_FALSE(enabled(P::kRangeRecordsPerFile));
    EXPECT_FALSE(profile().isItemChecked(P::kCheckRecordGroup)) << "the greyed record group's box";

    add(QStringLiteral("Stored"), {tags[0]}, QStringLiteral("127.0.0.1"), QStringLiteral("me"));
    ASSERT_EQ(profiles().size(), 1);
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored profile" : "new profile");
        harness.Show(node);
        if (stored)
            page().SelectRow(0);
        for (int id : {P::kEditStartStopTag, P::kEditTriggerTag, P::kEditStatusTag})
            EXPECT_FALSE(enabled(id)) << id;
        for (int id : {U::kEditFtpTriggerTag, U::kEditFtpStatusTag})
            EXPECT_FALSE(upload().control(id)->isEnabled()) << id;
    }
}

// Turning interval logging off greys the interval and puts its default (5) back; on again lets
// the user type.
TEST_F(DataLogTabsTest, IntervalLoggingOffPutsTheDefaultIntervalBack)
{
    ASSERT_TRUE(SetControl(profile(), {P::kCheckInterval, true}));
    TypeInto(profile(), P::kEditInterval, QStringLiteral("60"));
    ASSERT_TRUE(SetControl(profile(), {P::kCheckInterval, false}));
    EXPECT_EQ(profile().itemText(P::kEditInterval), "5");
    EXPECT_FALSE(profile().control(P::kEditInterval)->isEnabled());
    ASSERT_TRUE(SetControl(profile(), {P::kCheckInterval, true}));
    EXPECT_TRUE(profile().control(P::kEditInterval)->isEnabled());
}

// A selected profile shows the names of its own five tags, the status and FTP status included;
// with none selected the names the next profile will get.
TEST_F(DataLogTabsTest, ASelectedProfileShowsItsOwnFiveTagNames)
{
    add(QStringLiteral("First"), {tags[0]});
    add(QStringLiteral("Second"), {tags[1]}, QStringLiteral("127.0.0.1"), QStringLiteral("me"));
    ASSERT_EQ(profiles().size(), 2);
    const auto shown = [this] {
        return QStringList{profile().itemText(P::kEditStartStopTag), profile().itemText(P::kEditTriggerTag),
                           profile().itemText(P::kEditStatusTag), upload().itemText(U::kEditFtpTriggerTag),
                           upload().itemText(U::kEditFtpStatusTag)};
    };
    harness.Show(node);
    page().SelectRow(1);
    EXPECT_EQ(shown(),
              (QStringList{"LogStartStop_1", "LogTrigger_1", "LogStatus_1", "UploadTrigger_1", "UploadStatus_1"}));
    page().item<CListCtrlEx>(DataLoggingIds::kListProfiles)->clearSelection();
    EXPECT_EQ(shown(),
              (QStringList{"LogStartStop_2", "LogTrigger_2", "LogStatus_2", "UploadTrigger_2", "UploadStatus_2"}));
}

// Removing the two middle of four logged tags leaves the first and the last, in the list and the
// file; a renamed tag shows its new name in the list when the profile is shown again.
TEST_F(DataLogTabsTest, RemovingSeveralLoggedTagsKeepsTheFirstAndTheLast)
{
    add(QStringLiteral("Tags"), {tags[0], tags[1], tags[2], tags[3]});
    ASSERT_EQ(profiles().size(), 1);
    harness.Show(node);
    page().SelectRow(0);
    tabs().setCurrentIndex(DataLoggingIds::kTabSelectTags);
    EXPECT_EQ(listTexts(tagsTab(), S::kListTags), (QStringList{"Logged0", "Logged1", "Logged2", "Logged3"}));
    SelectListRows(*tagsTab().item<CListCtrlEx>(S::kListTags), {1, 2});
    ASSERT_TRUE(PressButton(tagsTab(), S::kButtonRemove));
    EXPECT_EQ(listTexts(tagsTab(), S::kListTags), (QStringList{"Logged0", "Logged3"}));
    harness.Press(DataLoggingIds::kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList{});
    EXPECT_EQ(profiles()[0].SelectedTags, (QVector<SelectedTag>{{"Logged0", "0.98.0"}, {"Logged3", "0.98.3"}}));

    harness.model().UpdateTag(QStringLiteral("0.98.3"), MakeTestTag(QStringLiteral("Renamed3"), QStringLiteral("0.98.3")));
    harness.Show(node);
    page().SelectRow(0);
    tabs().setCurrentIndex(DataLoggingIds::kTabSelectTags);
    EXPECT_EQ(listTexts(tagsTab(), S::kListTags), (QStringList{"Logged0", "Renamed3"}));
}

// The FTP trigger tag that Modify cannot make (its name is taken) is reported by that name.
TEST_F(DataLogTabsTest, AnFtpTriggerTagModifyCannotMakeIsReportedByItsName)
{
    add(QStringLiteral("First"), {tags[0]});
    ASSERT_EQ(profiles().size(), 1);
    harness.model().AppendTag(MakeTestTag(QStringLiteral("UploadTrigger_0"), QStringLiteral("0.97.5")));
    harness.Show(node);
    page().SelectRow(0);
    SetControl(upload(), {U::kEditServer, QStringLiteral("127.0.0.1")});
    SetControl(upload(), {U::kEditUser, QStringLiteral("me")});
    harness.Forget();
    harness.Press(DataLoggingIds::kButtonModify);
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(kStringAutoTagNotMade, "UploadTrigger_0")});
}

// Each tag combo offers the tags of its data types only, in table order: boolean (1) and bit
// (10) tags start logging and uploads, 32-bit integer (5) and unsigned (14) ones report the upload
// state; float (3) and 16-bit (2) tags are offered by none.
TEST_F(HsDataLogTabsTest, EachTagComboOffersTheTagsOfItsTypesOnly)
{
    const QString create = LoadLangString(397);
    const QString none = LoadLangString(586);
    const QStringList shown = QStringList{create, none} + kHsTags;
    EXPECT_EQ(onlyOf(comboTexts(profile(), HP::kComboTrigger), shown), (QStringList{create, "Bool0", "Bit10", "Bool1"}));
    EXPECT_EQ(onlyOf(comboTexts(upload(), HU::kComboTrigger), shown), (QStringList{create, "Bool0", "Bit10", "Bool1"}));
    EXPECT_EQ(onlyOf(comboTexts(upload(), HU::kComboStatus), shown), (QStringList{none, create, "Count5", "Count14"}));

    // The last of each kind is stored by its address.
    tabs().setCurrentIndex(HsDataLoggingIds::kTabUpload);
    SetControl(profile(), {HP::kEditName, QStringLiteral("Kinds")});
    SetControl(profile(), {HP::kComboTrigger, QStringLiteral("Bit10")});
    SetControl(upload(), {HU::kComboTrigger, QStringLiteral("Bool1")});
    SetControl(upload(), {HU::kComboStatus, QStringLiteral("Count14")});
    harness.Press(HsDataLoggingIds::kButtonAdd);
    ASSERT_EQ(harness.messages(), QStringList{});
    ASSERT_EQ(profiles().size(), 1u);
    EXPECT_EQ(profiles()[0].Profile.TriggerTag, "0.97.1");
    EXPECT_EQ(profiles()[0].Upload.UploadTriggerTag, "0.97.2");
    EXPECT_EQ(profiles()[0].Upload.UploadStatusTag, "0.97.21");
}

// A tag made through one upload combo leaves the other combo's tag chosen, either way round.
TEST_F(HsDataLogTabsTest, ATagMadeInOneUploadComboKeepsTheOthersTag)
{
    tabs().setCurrentIndex(HsDataLoggingIds::kTabUpload);
    const struct {
        const char* label;
        int made;
        int createEntry;
        int kept;
        const char* keptName;
    } cases[] = {{"trigger made, status kept", HU::kComboTrigger, 0, HU::kComboStatus, "Count14"},
                 {"status made, trigger kept", HU::kComboStatus, 1, HU::kComboTrigger, "Bit10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(SetControl(upload(), {c.kept, QString::fromUtf8(c.keptName)}));
        newTagName = QStringLiteral("Made");
        ASSERT_TRUE(SetControl(upload(), {c.made, c.createEntry}));
        EXPECT_EQ(upload().item<QComboBox>(c.made)->currentText(), "Made");
        EXPECT_EQ(upload().item<QComboBox>(c.kept)->currentText(), c.keptName);
        harness.model().DeleteTagsByAddress(QStringLiteral("0.97.99"), 1);
    }
}

// A new profile has no FTP server chosen; a stored server the project's list no longer holds is
// still shown and kept through a Modify.
TEST_F(HsDataLogTabsTest, ANewProfileHasNoServerAndAVanishedServerIsKept)
{
    tabs().setCurrentIndex(HsDataLoggingIds::kTabUpload);
    EXPECT_EQ(upload().item<QComboBox>(HU::kComboServer)->currentIndex(), -1);
    SetControl(profile(), {HP::kEditName, QStringLiteral("Served")});
    SetControl(upload(), {HU::kComboServer, QStringLiteral("ftpB")});
    harness.Press(HsDataLoggingIds::kButtonAdd);
    ASSERT_EQ(profiles().size(), 1u);

    harness.model().ServiceTagLists = {{QStringLiteral("ftpA"), {}}};
    harness.Show(node);
    page().SelectRow(0);
    tabs().setCurrentIndex(HsDataLoggingIds::kTabUpload);
    EXPECT_EQ(upload().item<QComboBox>(HU::kComboServer)->currentText(), "ftpB");
    harness.Press(HsDataLoggingIds::kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList{});
    EXPECT_EQ(profiles()[0].Upload.FTPServer, "ftpB");
}

// Three tags moved at once are logged in list order; two moved back (the first and the last)
// return to their places in the table order of the available list.
TEST_F(HsDataLogTabsTest, SeveralTagsMoveAtOnceAndReturnToTheirPlaces)
{
    tabs().setCurrentIndex(HsDataLoggingIds::kTabSelectTags);
    const QStringList table{"Bool0", "Level0", "Bit10", "Count5", "Level1", "Count14", "Bool1", "Short2"};
    ASSERT_EQ(onlyOf(listTexts(tagsTab(), HS::kListAvailable), kHsTags), table);
    selectRowsNamed(tagsTab(), HS::kListAvailable, {"Level0", "Bit10", "Count5"});
    ASSERT_TRUE(PressButton(tagsTab(), HS::kButtonSelect));
    EXPECT_EQ(listTexts(tagsTab(), HS::kListSelected), (QStringList{"Level0", "Bit10", "Count5"}));
    EXPECT_EQ(onlyOf(listTexts(tagsTab(), HS::kListAvailable), kHsTags),
              (QStringList{"Bool0", "Level1", "Count14", "Bool1", "Short2"}));

    SelectListRows(*tagsTab().item<CListCtrlEx>(HS::kListSelected), {0, 2});
    ASSERT_TRUE(PressButton(tagsTab(), HS::kButtonDeselect));
    EXPECT_EQ(listTexts(tagsTab(), HS::kListSelected), QStringList{"Bit10"});
    EXPECT_EQ(onlyOf(listTexts(tagsTab(), HS::kListAvailable), kHsTags),
              (QStringList{"Bool0", "Level0", "Count5", "Level1", "Count14", "Bool1", "Short2"}));
}

// A logged address of two tags shows the first tag's name; a logged tag renamed while the page is
// open shows its new name when the tab is shown again, and Add stores that.
TEST_F(HsDataLogTabsTest, LoggedTagsShowTheFirstNameOfTheirAddressAndANewName)
{
    harness.model().AppendTag(typedTag(QStringLiteral("Level0Alias"), QStringLiteral("0.97.10"), 3));
    harness.Show(node);
    tabs().setCurrentIndex(HsDataLoggingIds::kTabSelectTags);
    EXPECT_EQ(onlyOf(listTexts(tagsTab(), HS::kListAvailable), kHsTags).mid(0, 2), (QStringList{"Bool0", "Level0"}))
        << "an address of two tags is offered once, by its first name";
    selectRowsNamed(tagsTab(), HS::kListAvailable, {"Level0", "Level1"});
    ASSERT_TRUE(PressButton(tagsTab(), HS::kButtonSelect));

    harness.model().UpdateTag(QStringLiteral("0.97.11"), typedTag(QStringLiteral("Level1New"), QStringLiteral("0.97.11"), 3));
    tabs().setCurrentIndex(HsDataLoggingIds::kTabProfile);
    tabs().setCurrentIndex(HsDataLoggingIds::kTabSelectTags);
    EXPECT_EQ(listTexts(tagsTab(), HS::kListSelected), (QStringList{"Level0", "Level1New"}));
    SetControl(profile(), {HP::kEditName, QStringLiteral("Logged")});
    harness.Press(HsDataLoggingIds::kButtonAdd);
    ASSERT_EQ(profiles().size(), 1u);
    EXPECT_EQ(profiles()[0].SelectedTags,
              (QVector<QPair<QString, QString>>{{"Level0", "0.97.10"}, {"Level1New", "0.97.11"}}));

    harness.Show(node);
    page().SelectRow(0);
    tabs().setCurrentIndex(HsDataLoggingIds::kTabSelectTags);
    EXPECT_EQ(listTexts(tagsTab(), HS::kListSelected), (QStringList{"Level0", "Level1New"}));
}

// The profile list names its columns in order and shows a stored profile under them; showing the
// page again brings the Profile tab to the front.
TEST_F(DataLogTabsTest, TheListNamesItsColumnsAndShowingThePageBringsTheProfileTab)
{
    add(QStringLiteral("First"), {tags[0]}, QStringLiteral("127.0.0.1"), QStringLiteral("me"));
    ASSERT_EQ(profiles().size(), 1);
    tabs().setCurrentIndex(DataLoggingIds::kTabUpload);
    harness.Show(node);
    EXPECT_EQ(tabs().currentIndex(), DataLoggingIds::kTabProfile);
    EXPECT_TRUE(page().isItemChecked(DataLoggingIds::kCheckShown));
    const QList<std::pair<QString, QString>> cells{{"No.", "1"},
                                                   {"Profile Name", "First"},
                                                   {"Start/Stop Tag", "LogStartStop_0"},
                                                   {"Trigger Tag", "LogTrigger_0"},
                                                   {"Status Tag", "LogStatus_0"},
                                                   {"FTP Trigger Tag", "UploadTrigger_0"},
                                                   {"FTP Status Tag", "UploadStatus_0"}};
    EXPECT_EQ(CellsUnderHeaders(*page().item<CListCtrlEx>(DataLoggingIds::kListProfiles), 0), cells);
}

TEST_F(HsDataLogTabsTest, TheListNamesItsColumnsAndShowingThePageBringsTheProfileTab)
{
    SetControl(profile(), {HP::kEditName, QStringLiteral("Fast")});
    SetControl(profile(), {HP::kEditDescription, QStringLiteral("burst")});
    SetControl(profile(), {HP::kComboTrigger, QStringLiteral("Bit10")});
    harness.Press(HsDataLoggingIds::kButtonAdd);
    ASSERT_EQ(profiles().size(), 1u);
    tabs().setCurrentIndex(HsDataLoggingIds::kTabUpload);
    harness.Show(node);
    EXPECT_EQ(tabs().currentIndex(), HsDataLoggingIds::kTabProfile);
    const QList<std::pair<QString, QString>> cells{
        {"No.", "1"}, {"Profile Name", "Fast"}, {"Description", "burst"}, {"Trigger Tag", "Bit10"}};
    EXPECT_EQ(CellsUnderHeaders(*page().item<CListCtrlEx>(HsDataLoggingIds::kListProfiles), 0), cells);
}
