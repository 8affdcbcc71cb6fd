// The high-speed data-logging page with its Profile, Select Tags and FTP Upload tabs: the
// (136, position) uses and FTP server references of the profiles and how deleting renumbers them,
// the validation lines and the tab they bring to the front, the create-tag entries of the tag
// combos, the tag lists following the tag table, and profiles surviving a save and a reopen.
#include "CHSDataLoggingDlg.h"
#include "CHSProfilePage.h"
#include "CHSSelectTagsPage.h"
#include "CHSUploadPage.h"
#include "CProjectLoader.h"
#include "ProjectReopen.h"

#include "AlarmPageFixture.h"
#include "ResultCodes.h"
#include "ShownCellText.h"
#include "TypeIds.h"
#include "Validation.h"

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace HsDataLoggingIds;

namespace {

namespace P = HsProfileIds;
namespace S = HsSelectTagsIds;
namespace U = HsUploadIds;

// Service id that opens each (service, position) pair. usesOf keeps only a tag's pairs that carry
// this id, and at() builds the expected pairs with it.
constexpr int kHighSpeedLog = ServiceId::HighSpeedDataLogging;
// Data type codes passed to makeTag. The create-entry test expects the boolean and integer codes
// to be the first codes offered by the trigger and status combos.
constexpr int kBooleanCode = 1;
constexpr int kIntegerCode = 5;
constexpr int kFloatCode = 3;

// Writes the same name into the first two arguments of Construct and keeps every other argument
// fixed. Test tags therefore differ only in name, address and data type code.
TagRecord makeTag(const QString& name, const QString& address, int dataTypeCode)
{
    TagRecord tag;
    tag.Construct(name, name, QStringLiteral("Test"), 1003, address, 1, dataTypeCode, 1);
    return tag;
}

// What one profile names, by tag name; empty: none.
struct ProfileInput {
    QString name;
    QString trigger;
    QStringList logged;
    QString server;
    QString uploadTrigger;
    QString uploadStatus;
};

// The fixture builds eight tags and two FTP servers, then opens the page on the high-speed logging
// node. The helpers drive the three tabs and read back what the model marks.
class HsDataLoggingPageTest : public testing::Test {
protected:
    // Adds Bool0-3 at 0.97.0-3, Level0-2 at 0.97.10-12 and Count0 at 0.97.20. It installs the tag
    // creator and shows the page last, so the page's lists and combos are filled from these tags.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            addTag(QStringLiteral("Bool%1").arg(i), QStringLiteral("0.97.%1").arg(i), kBooleanCode);
        for (int i = 0; i < 3; ++i)
            addTag(QStringLiteral("Level%1").arg(i), QStringLiteral("0.97.%1").arg(10 + i), kFloatCode);
        addTag(QStringLiteral("Count0"), QStringLiteral("0.97.20"), kIntegerCode);
        // The order of ServiceTagLists gives each server its index for referencesOf: ftpA is 0 and
        // ftpB is 1.
        harness.model().ServiceTagLists = {{QStringLiteral("ftpA"), {}}, {QStringLiteral("ftpB"), {}}};
        // The creator records the codes the page offers. If newTagName is set, it appends that tag
        // at 0.97.99 with the first offered code and returns the name. An empty return is what a
        // cancelled creation looks like to the page.
        page().SetTagCreator([this](const std::vector<int>& codes) {
            offeredCodes = codes;
            if (!newTagName.isEmpty())
                addTag(newTagName, QStringLiteral("0.97.99"), codes.front());
            return newTagName;
        });
        // Show runs after the tags and the creator are in place, so the page sees both.
        harness.Show(node);
    }

    void addTag(const QString& name, const QString& address, int code)
    {
        harness.model().AppendTag(makeTag(name, address, code));
    }
    QString addressOf(const QString& name)
    {
        TagRecord tag;
        // Gives an empty address when no tag has the name, so a missing tag compares equal to an
        // empty stored field.
        return harness.model().LookupTagByName(name, tag) ? tag.ResID : QString();
    }
    // Looks the tag up again on each call, so the result reflects the model after the latest
    // press. It keeps the high-speed pairs in their stored order, which makes comparisons with
    // at() order-sensitive.
    std::vector<TagServiceLink> usesOf(const QString& name)
    {
        TagRecord tag;
        if (!harness.model().LookupTagByName(name, tag))
            return {};
        std::vector<TagServiceLink> uses;
        for (const TagServiceLink& use : tag.RelatedServices) {
            if (use.ServiceId == kHighSpeedLog)
                uses.push_back(use);
        }
        return uses;
    }
    // The links stored under one server entry, in stored order. The server argument is the list
    // index from SetUp, so only 0 and 1 exist here.
    std::vector<TagServiceLink> referencesOf(int server)
    {
        return harness.model().ServiceTagLists[static_cast<size_t>(server)].Links;
    }
    // Builds the expected links in the order given. For example, at({0, 2}) gives the pairs
    // (service, 0) and then (service, 2).
    static std::vector<TagServiceLink> at(std::initializer_list<int> positions)
    {
        std::vector<TagServiceLink> uses;
        for (int position : positions)
            uses.push_back(MakeIntPair(kHighSpeedLog, position));
        return uses;
    }

    CHSDataLoggingDlg& page() { return harness.page(); }
    CHSProfilePage& profile() { return page().ProfileTab(); }
    CHSSelectTagsPage& tagsTab() { return page().TagsTab(); }
    CHSUploadPage& upload() { return page().UploadTab(); }
    // Returns a reference into the model, so it shows the result of each add, modify or delete
    // without being fetched again.
    const std::vector<HS_DATA_LOG_ITEM_SETTINGS>& profiles() { return harness.model().HighSpeedLogProfiles; }
    QTabWidget& tabs() { return *page().item<QTabWidget>(kTabs); }

    // Selects every available row whose tag name, the first of its pair, is in names, then moves
    // all of them at once. Rows go over in the available list's order, not the order of names. A
    // name that is not offered is skipped without a failure.
    void chooseLogged(const QStringList& names)
    {
        auto* list = tagsTab().item<CListCtrlEx>(S::kListAvailable);
        list->clearSelection();
        // All rows are selected before the move, so the Available list cannot change while this
        // loop indexes it.
        for (int row = 0; row < static_cast<int>(tagsTab().Available().size()); ++row) {
            if (names.contains(tagsTab().Available()[static_cast<size_t>(row)].first))
                list->selectionModel()->select(list->model()->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        tagsTab().SelectChosenRows();
    }
    // The detail controls as for a new profile, then the input.
    void fill(const ProfileInput& input)
    {
        page().item<CListCtrlEx>(kListProfiles)->clearSelection();
        enter(input);
    }
    void enter(const ProfileInput& input)
    {
        // The name and trigger are written even when empty. This is how the Bare profile and the
        // validation cases get an empty trigger.
        SetControl(profile(), {P::kEditName, input.name});
        SetControl(profile(), {P::kComboTrigger, input.trigger});
        chooseLogged(input.logged);
        const std::pair<int, QString> combos[] = {{U::kComboServer, input.server},
                                                  {U::kComboTrigger, input.uploadTrigger},
                                                  {U::kComboStatus, input.uploadStatus}};
        // Only non-empty upload texts are set. kSecond and kThird therefore leave the upload
        // trigger and status combos alone.
        for (const auto& [id, text] : combos) {
            if (!text.isEmpty())
                SetControl(upload(), {id, text});
        }
    }
    // Adds a profile through the page exactly as a user would. Each test checks the messages and
    // the model afterwards.
    void add(const ProfileInput& input)
    {
        fill(input);
        harness.Press(kButtonAdd);
    }

    // Lives for the whole test, so pressing Delete removes rows without stopping on a
    // confirmation.
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CHSDataLoggingDlg> harness;
    // The node that every Show opens. Its shown text is also the node name in the expected log
    // lines.
    const TreeNodeInfo node = NodeFor(kHighSpeedLog, QStringLiteral("High-Speed Data Logging"));
    // The codes from the most recent call of the tag creator.
    std::vector<int> offeredCodes;
    // The name the next creation returns. Left empty, the creation counts as cancelled.
    QString newTagName;
};

// kFirst fills all six fields. kThird also logs Level0 and uses ftpA, so after three adds Level0
// and ftpA are each marked at positions 0 and 2.
const ProfileInput kFirst{"Fast0", "Bool0", {"Level0"}, "ftpA", "Bool3", "Count0"};
const ProfileInput kSecond{"Fast1", "Bool1", {"Level1"}, "ftpB", {}, {}};
const ProfileInput kThird{"Fast2", "Bool2", {"Level2", "Level0"}, "ftpA", {}, {}};

} // namespace

// Checks each id table against its template: the page itself and its three tabs.
TEST_F(HsDataLoggingPageTest, TheTemplatesHoldThePageAndTabControls)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
    ExpectControlsMatchTemplate(P::kTemplate, P::kControls);
    ExpectControlsMatchTemplate(S::kTemplate, S::kControls);
    ExpectControlsMatchTemplate(U::kTemplate, U::kControls);
}

TEST_F(HsDataLoggingPageTest, ProfilesMarkTheirPositionsAndDeletingTheFirstMovesTheOthersDown)
{
    // The profiles are added at positions 0, 1 and 2.
    for (const ProfileInput& input : {kFirst, kSecond, kThird})
        add(input);
    ASSERT_EQ(profiles().size(), 3u);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    const HS_DATA_LOG_ITEM_SETTINGS& first = profiles()[0];
    EXPECT_EQ(first.Profile.TriggerTag, addressOf("Bool0"));
    EXPECT_EQ(first.SelectedTags, (QVector<QPair<QString, QString>>{{"Level0", addressOf("Level0")}}));
    EXPECT_EQ(first.Upload.FTPServer, "ftpA");
    EXPECT_EQ(first.Upload.UploadTriggerTag, addressOf("Bool3"));
    EXPECT_EQ(first.Upload.UploadStatusTag, addressOf("Count0"));
    // kThird logs Level2 and Level0, so its SelectedTags holds two pairs.
    EXPECT_EQ(profiles()[2].SelectedTags.size(), 2) << "two logged tags";
    // Every tag kFirst names is marked once, with position 0.
    for (const char* name : {"Bool0", "Bool3", "Count0"})
        EXPECT_EQ(usesOf(name), at({0})) << name;
    EXPECT_EQ(usesOf("Level0"), at({0, 2}));
    EXPECT_EQ(usesOf("Bool1"), at({1}));
    EXPECT_EQ(usesOf("Bool2"), at({2}));
    // Each FTP server keeps the positions of the profiles that upload to it: ftpA has 0 and 2,
    // ftpB has 1.
    EXPECT_EQ(referencesOf(0), at({0, 2}));
    EXPECT_EQ(referencesOf(1), at({1}));
    const QString nodeName = node.shownText;
    // One added line is logged per Add. Positions 0 to 2 appear in the lines as entries 1 to 3.
    EXPECT_EQ(harness.logLines(), (QStringList{FormatLangString(kStringEntryAdded, nodeName, 1),
                                               FormatLangString(kStringEntryAdded, nodeName, 2),
                                               FormatLangString(kStringEntryAdded, nodeName, 3)}));
    auto* list = page().item<CListCtrlEx>(kListProfiles);
    // Column 3 of the profile list shows the trigger by tag name, not by address.
    EXPECT_EQ(list->GetItemText(0, 3), "Bool0") << "the trigger tag's name";

    // Selecting row 0 loads Fast0 into the tabs. Each tab is then brought forward and captured.
    page().SelectRow(0);
    harness.Screenshot(QStringLiteral("hsdatalog-profile-tab"));
    for (int tab : {kTabSelectTags, kTabUpload}) {
        tabs().setCurrentIndex(tab);
        harness.Screenshot(QStringLiteral("hsdatalog-tab-%1").arg(tab));
    }

    harness.Forget();
    harness.Press(kButtonDelete);
    ASSERT_EQ(profiles().size(), 2u);
    EXPECT_EQ(profiles()[0].Profile.ProfileName, "Fast1");
    for (const char* name : {"Bool0", "Bool3", "Count0"})
        EXPECT_TRUE(usesOf(name).empty()) << name;
    // Each profile after the deleted one moves down a place. Bool1 goes from 1 to 0 and Bool2 from
    // 2 to 1. Level0 loses its 0 and its 2 becomes 1. ftpA goes from {0, 2} to {1}, and ftpB from
    // {1} to {0}.
    EXPECT_EQ(usesOf("Bool1"), at({0}));
    EXPECT_EQ(usesOf("Level1"), at({0}));
    EXPECT_EQ(usesOf("Bool2"), at({1}));
    EXPECT_EQ(usesOf("Level0"), at({1}));
    EXPECT_EQ(referencesOf(0), at({1}));
    EXPECT_EQ(referencesOf(1), at({0}));
    EXPECT_EQ(harness.logLines(), QStringList{FormatLangString(kStringEntriesDeleted, nodeName)});
}

TEST_F(HsDataLoggingPageTest, DeletingTheFirstAndLastOfThreeLeavesTheMiddleOneAtPositionZero)
{
    for (const ProfileInput& input : {kFirst, kSecond, kThird})
        add(input);
    // Rows 0 and 2 are selected together, so one press of Delete removes two profiles that are not
    // next to each other.
    SelectListRows(*page().item<CListCtrlEx>(kListProfiles), {0, 2});
    harness.Press(kButtonDelete);
    ASSERT_EQ(profiles().size(), 1u);
    EXPECT_EQ(profiles()[0].Profile.ProfileName, "Fast1");
    // Fast1 moves from position 1 to 0. Every mark of Fast0 and Fast2 is gone, including both of
    // Level0's.
    EXPECT_EQ(usesOf("Bool1"), at({0}));
    EXPECT_EQ(usesOf("Level1"), at({0}));
    for (const char* name : {"Bool0", "Bool2", "Level0", "Level2"})
        EXPECT_TRUE(usesOf(name).empty()) << name;
    EXPECT_TRUE(referencesOf(0).empty());
    EXPECT_EQ(referencesOf(1), at({0}));
}

TEST_F(HsDataLoggingPageTest, ModifyMovesTheMarksToWhatTheProfileNowNames)
{
    add(kFirst);
    add(kSecond);
    // Row 1 is Fast1. Its trigger, logged tag and server all change: Bool1 becomes Bool2, Level1
    // becomes Level2, and ftpB becomes ftpA.
    page().SelectRow(1);
    harness.Forget();
    SetControl(profile(), {P::kComboTrigger, QStringLiteral("Bool2")});
    // Selecting and deselecting every chosen row empties the logged list before Level2 is chosen.
    tagsTab().item<CListCtrlEx>(S::kListSelected)->selectAll();
    tagsTab().DeselectChosenRows();
    chooseLogged({"Level2"});
    SetControl(upload(), {U::kComboServer, QStringLiteral("ftpA")});
    harness.Press(kButtonModify);

    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    EXPECT_EQ(profiles()[1].Profile.TriggerTag, addressOf("Bool2"));
    EXPECT_TRUE(usesOf("Bool1").empty());
    EXPECT_TRUE(usesOf("Level1").empty());
    EXPECT_EQ(usesOf("Bool2"), at({1}));
    EXPECT_EQ(usesOf("Level2"), at({1}));
    EXPECT_EQ(usesOf("Bool0"), at({0})) << "the other profile keeps its marks";
    // ftpA now holds positions 0 and 1 in position order, and ftpB holds nothing.
    EXPECT_EQ(referencesOf(0), at({0, 1}));
    EXPECT_TRUE(referencesOf(1).empty());
    // The modified line gives row 1 as entry 2.
    EXPECT_EQ(harness.logLines(), QStringList{FormatLangString(kStringEntryModified, node.shownText, 2)});
}

// Another profile naming the same tag and server after this one: their marks stay in order.
TEST_F(HsDataLoggingPageTest, ModifyWithoutAnEditKeepsEveryMarkWhereItStands)
{
    add(kFirst);
    // kThird also names Level0 and ftpA. The marks of position 1 therefore follow those of
    // position 0 in the same lists.
    add(kThird);
    ASSERT_EQ(usesOf("Level0"), at({0, 1}));
    // The saved bytes taken before Modify. Equal bytes afterwards mean the unchanged Modify
    // altered nothing in the project, not even the order of marks.
    const QByteArray before = SavedProjectBytes(harness.model());
    page().SelectRow(0);
    harness.Forget();
    harness.Press(kButtonModify);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(usesOf("Level0"), at({0, 1}));
    EXPECT_EQ(referencesOf(0), at({0, 1}));
    EXPECT_EQ(SavedProjectBytes(harness.model()), before);
}

TEST_F(HsDataLoggingPageTest, AProfileNamingNothingIsValidAndMarksNothing)
{
    // Only a name is given: no trigger, no logged tags and no upload choices.
    add({"Bare", {}, {}, {}, {}, {}});
    ASSERT_EQ(profiles().size(), 1u);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    const HS_DATA_LOG_ITEM_SETTINGS& bare = profiles()[0];
    EXPECT_TRUE(bare.Profile.TriggerTag.isEmpty());
    EXPECT_TRUE(bare.SelectedTags.isEmpty());
    EXPECT_TRUE(bare.Upload.FTPServer.isEmpty());
    // An untouched file count is stored as the default of a newly constructed settings object.
    EXPECT_EQ(bare.Profile.FilesOfLog, HS_DATA_LOG_PROFILE_SETTINGS().FilesOfLog) << "the default file count";
    EXPECT_TRUE(referencesOf(0).empty());
    EXPECT_TRUE(referencesOf(1).empty());
}

TEST_F(HsDataLoggingPageTest, BadFieldsAreListedAndTheFirstOnesTabComesToTheFront)
{
    add(kFirst);
    // The expected ranges are read from the default settings objects, so these lines follow
    // whatever ranges the defaults hold.
    const SettingTriple files = HS_DATA_LOG_PROFILE_SETTINGS().ProfileFilesOfLogValue;
    const HS_DATA_LOG_UPLOAD_SETTINGS uploadRanges;
    const QString nameLabel = QStringLiteral("Profile name");
    // The range lines are built once and reused by both the single cases and the combined case.
    const QString filesLine = FormatRangeErrorLine("Number of files", files.minimum, files.maximum);
    const QString triesLine =
        FormatRangeErrorLine("Tries", uploadRanges.UploadTryValue.minimum, uploadRanges.UploadTryValue.maximum);
    const struct {
        const char* label;
        std::vector<ControlInput> profileInputs;
        std::vector<ControlInput> uploadInputs;
        QStringList lines;
        int tab;
    } cases[] = {
        {"65-byte name",
         {{P::kEditName, QString(63, u'a') + QStringLiteral("é")}},
         {},
         {FormatLimitErrorLine(nameLabel, 64)},
         kTabProfile},
        {"empty name", {{P::kEditName, QString()}}, {}, {FormatNoEntryLine(nameLabel)}, kTabProfile},
        {"another profile's name in other case",
         {{P::kEditName, QStringLiteral("FAST0")}},
         {},
         {FormatItemErrorLine(nameLabel)},
         kTabProfile},
        {"65-byte description",
         {{P::kEditDescription, QString(65, u'd')}},
         {},
         {FormatLimitErrorLine("Description", 64)},
         kTabProfile},
        {"trigger text naming no tag",
         {{P::kComboTrigger, QStringLiteral("NoSuchTag")}},
         {},
         {FormatInvalidNameLine("Trigger tag (starts the logging)")},
         kTabProfile},
        {"file count below the range",
         {{P::kEditFileCount, QString::number(files.minimum - 1)}},
         {},
         {filesLine},
         kTabProfile},
        {"file count above the range",
         {{P::kEditFileCount, QString::number(files.maximum + 1)}},
         {},
         {filesLine},
         kTabProfile},
        {"tries above the range",
         {},
         {{U::kEditTries, QString::number(uploadRanges.UploadTryValue.maximum + 1)}},
         {triesLine},
         kTabUpload},
        {"time-out 0",
         {},
         {{U::kEditTimeout, QStringLiteral("0")}},
         {FormatRangeErrorLine("Time-out", uploadRanges.UploadTimeoutValue.minimum,
                               uploadRanges.UploadTimeoutValue.maximum)},
         kTabUpload},
        {"empty name, file count and tries",
         {{P::kEditName, QString()}, {P::kEditFileCount, QStringLiteral("0")}},
         {{U::kEditTries, QStringLiteral("101")}},
         {FormatNoEntryLine(nameLabel), filesLine, triesLine},
         kTabProfile},
    };
    // Each case reopens the page and fills a valid new profile named Fast9. Only the case's own
    // inputs make it invalid.
    for (const auto& c : cases) {
        harness.Show(node);
        fill({"Fast9", {}, {}, {}, {}, {}});
        for (const ControlInput& input : c.profileInputs)
            SetControl(profile(), input);
        for (const ControlInput& input : c.uploadInputs)
            SetControl(upload(), input);
        tabs().setCurrentIndex(c.tab == kTabProfile ? kTabUpload : kTabProfile);
        harness.Forget();
        harness.Press(kButtonAdd);
        // A refused Add leaves only kFirst stored.
        EXPECT_EQ(profiles().size(), 1u) << c.label;
        // All of a case's lines arrive as one message, in order. In the last case the name line
        // comes first, then the file count line, then the tries line.
        EXPECT_EQ(harness.messages(), QStringList{c.lines.join(QString())}) << c.label;
        EXPECT_EQ(tabs().currentIndex(), c.tab) << c.label;
        EXPECT_TRUE(harness.logLines().isEmpty()) << c.label;
    }
}

// A trigger typed by name counts when a tag has that name, whatever its kind.
TEST_F(HsDataLoggingPageTest, ATypedTriggerNameIsTakenWhenItNamesATag)
{
    // Bool2 names a boolean tag, so the typed text is stored as that tag's address.
    fill({"Typed", "Bool2", {}, {}, {}, {}});
    harness.Press(kButtonAdd);
    ASSERT_EQ(profiles().size(), 1u);
    EXPECT_EQ(profiles()[0].Profile.TriggerTag, addressOf("Bool2"));

    // Level0 names a float tag. Add succeeds with no message, yet the stored trigger is empty.
    fill({"NotBoolean", "Level0", {}, {}, {}, {}});
    harness.Press(kButtonAdd);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    ASSERT_EQ(profiles().size(), 2u);
    EXPECT_TRUE(profiles()[1].Profile.TriggerTag.isEmpty()) << "only boolean tags trigger";
}

TEST_F(HsDataLoggingPageTest, ATypedTriggerNamingNoTagOutlivesASwitchOfTabs)
{
    // Bool9 names no tag, so it stays typed text rather than becoming a chosen item.
    fill({"Typo", "Bool9", {}, {}, {}, {}});
    tabs().setCurrentIndex(kTabSelectTags);
    tabs().setCurrentIndex(kTabProfile); // the trigger combo is refilled from the tag table
    // Refilling the combo from the tag table keeps the typed text.
    EXPECT_EQ(profile().itemText(P::kComboTrigger), "Bool9");
    harness.Press(kButtonAdd);
    // Add is refused with the invalid-name line, and nothing is stored.
    EXPECT_TRUE(profiles().empty());
    EXPECT_EQ(harness.messages(), QStringList{FormatInvalidNameLine("Trigger tag (starts the logging)")});
}

TEST_F(HsDataLoggingPageTest, TheCreateEntriesMakeATagOfTheirKindOrLeaveNoneWhenCancelled)
{
    const struct {
        const char* label;
        DialogControls* tab;
        int combo;
        int createEntry;
        std::vector<int> codes;
    } cases[] = {
        {"trigger", &profile(), P::kComboTrigger, 0, {1, 10}},
        {"upload trigger", &upload(), U::kComboTrigger, 0, {1, 10}},
        {"upload status", &upload(), U::kComboStatus, 1, {5, 14}},
    };
    for (const auto& c : cases) {
        auto* combo = c.tab->item<QComboBox>(c.combo);
        // First the creation is cancelled: the creator returns an empty name and adds no tag.
        newTagName.clear();
        SetControl(*c.tab, {c.combo, c.createEntry});
        EXPECT_EQ(offeredCodes, c.codes) << c.label;
        // A cancelled creation leaves the combo with no current item and no text, not with the
        // create entry chosen.
        EXPECT_EQ(combo->currentIndex(), -1) << c.label << ": cancelled";
        EXPECT_TRUE(combo->currentText().isEmpty()) << c.label;

        // Each combo gets its own name, built from its id, for the tag it creates.
        newTagName = QStringLiteral("Made_%1").arg(c.combo);
        SetControl(*c.tab, {c.combo, c.createEntry});
        EXPECT_EQ(combo->currentText(), newTagName) << c.label << ": the new tag is chosen";
        // Deleting the created tag frees 0.97.99 for the next case's creator.
        harness.model().DeleteTagsByAddress(QStringLiteral("0.97.99"), 1);
    }

    newTagName = QStringLiteral("MadeTrigger");
    // Show runs again so the page reloads after the deletions made behind its back.
    harness.Show(node); // the tag deleted behind the page's back leaves its combos
    fill({"Made", {}, {}, {}, {}, {}});
    // Choosing the create entry makes MadeTrigger at 0.97.99, and the combo then holds it for Add.
    SetControl(profile(), {P::kComboTrigger, 0});
    harness.Press(kButtonAdd);
    ASSERT_EQ(profiles().size(), 1u);
    EXPECT_EQ(profiles()[0].Profile.TriggerTag, QStringLiteral("0.97.99"));
    EXPECT_EQ(usesOf("MadeTrigger"), at({0}));
}

TEST_F(HsDataLoggingPageTest, TheTagListsFollowTheTagTable)
{
    // Three tags are logged, and no trigger or server is named.
    add({"Logged", {}, {"Level0", "Level1", "Count0"}, {}, {}, {}});
    // Deleting Level1 in the model also drops it from the stored SelectedTags, without any press
    // on the page.
    harness.model().DeleteTagsByAddress(addressOf("Level1"), 1);
    EXPECT_EQ(profiles()[0].SelectedTags.size(), 2) << "the model forgets the deleted tag";

    harness.Show(node);
    page().SelectRow(0);
    tabs().setCurrentIndex(kTabSelectTags);
    // The Selected list shows the two tags that are left, in their stored order.
    const std::vector<CHSSelectTagsPage::LoggedTag> expected{{"Level0", addressOf("Level0")},
                                                             {"Count0", addressOf("Count0")}};
    EXPECT_EQ(tagsTab().Selected(), expected);
    // A logged tag is not offered again in the Available list.
    for (const auto& available : tagsTab().Available())
        EXPECT_NE(available.first, "Level0");

    // Every tag of the project may be logged.
    tagsTab().item<CListCtrlEx>(S::kListAvailable)->selectAll();
    tagsTab().SelectChosenRows();
    // Moving every row leaves nothing available.
    EXPECT_TRUE(tagsTab().Available().empty());
    harness.Press(kButtonModify);
    QSet<QString> addresses;
    for (const TagRecord& tag : harness.model().Tags.All())
        addresses.insert(tag.ResID);
    // SelectedTags holds one pair per distinct address in the tag table. Here every fixture tag
    // has its own address.
    EXPECT_EQ(profiles()[0].SelectedTags.size(), addresses.size());
}

// Two tags at one address are offered once, under the first tag's name, and logged once.
TEST_F(HsDataLoggingPageTest, TwoTagsAtOneAddressAreListedAndLoggedOnce)
{
    // Level0Alias shares Level0's address and is added after it.
    const QString shared = addressOf("Level0");
    addTag(QStringLiteral("Level0Alias"), shared, kFloatCode);
    // Show runs again so the lists include the alias.
    harness.Show(node);
    QStringList offered;
    for (const auto& available : tagsTab().Available())
        if (available.second == shared)
            offered << available.first;
    // The shared address is offered once, under the name of the tag appended first.
    EXPECT_EQ(offered, QStringList{"Level0"});

    fill({"Logged", {}, {}, {}, {}, {}});
    tagsTab().item<CListCtrlEx>(S::kListAvailable)->selectAll();
    tagsTab().SelectChosenRows();
    harness.Press(kButtonAdd);
    ASSERT_EQ(profiles().size(), 1u);
    const auto& logged = profiles()[0].SelectedTags;
    // With every row moved, the shared address is still logged only once.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(), [&shared](const auto& tag) { return tag.second == shared; }),
              1);
}

// The project's own module tags: synthetic ones would not come back from the file alike.
TEST(HsDataLoggingProjectFileTest, ProfilesSurviveASaveAndAReopen)
{
    // Without the fixture the harness keeps its own project tags, so none of the fixture's tags
    // exist here.
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CHSDataLoggingDlg> harness;
    CDataCenter& model = harness.model();
    std::vector<TagRecord> booleans;
    for (const TagRecord& tag : model.Tags.All()) {
        if (tag.DataTypeCode == kBooleanCode)
            booleans.push_back(tag);
    }
    // Three booleans serve as profile triggers and the fourth as the upload trigger of every
    // profile.
    ASSERT_GE(booleans.size(), 4u);
    harness.Show(NodeFor(kHighSpeedLog, QStringLiteral("High-Speed Data Logging")));
    CHSDataLoggingDlg& page = harness.page();
    // Profile i is Fast<i>, triggered by booleans[i], and logs the i-th available row. All three
    // profiles upload on booleans[3].
    for (int i = 0; i < 3; ++i) {
        page.item<CListCtrlEx>(kListProfiles)->clearSelection();
        SetControl(page.ProfileTab(), {P::kEditName, QStringLiteral("Fast%1").arg(i)});
        SetControl(page.ProfileTab(), {P::kComboTrigger, booleans[static_cast<size_t>(i)].TagName});
        auto* available = page.TagsTab().item<CListCtrlEx>(S::kListAvailable);
        available->clearSelection();
        available->selectionModel()->select(available->model()->index(i, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        page.TagsTab().SelectChosenRows();
        SetControl(page.UploadTab(), {U::kComboTrigger, booleans[3].TagName});
        harness.Press(kButtonAdd);
    }
    // Deleting Fast0 leaves the other two at positions 0 and 1 before the save.
    page.SelectRow(0);
    harness.Press(kButtonDelete);
    ASSERT_EQ(model.HighSpeedLogProfiles.size(), 2u);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = folder.filePath(QStringLiteral("first.pelx"));
    const QString second = folder.filePath(QStringLiteral("second.pelx"));
    ASSERT_TRUE(model.SaveProject(first));
    CDataCenter reopened;
    CProjectLoader loader(reopened);
    ASSERT_EQ(loader.LoadProject(first, 0), kS_OK);
    // The reopened project holds the same profiles and the same marks on every boolean tag.
    EXPECT_TRUE(reopened.HighSpeedLogProfiles == model.HighSpeedLogProfiles);
    for (const TagRecord& tag : booleans) {
        TagRecord after;
        ASSERT_TRUE(reopened.LookupTagByName(tag.TagName, after));
        TagRecord before;
        model.LookupTagByName(tag.TagName, before);
        EXPECT_EQ(after.RelatedServices, before.RelatedServices) << tag.TagName.toStdString();
    }
    TagRecord uploadTrigger;
    ASSERT_TRUE(reopened.LookupTagByName(booleans[3].TagName, uploadTrigger));
    // booleans[3] had positions 0, 1 and 2. After the delete it should carry position 1 exactly
    // once: renumbered from 2, and not duplicated.
    EXPECT_EQ(std::count(uploadTrigger.RelatedServices.begin(), uploadTrigger.RelatedServices.end(),
                         MakeIntPair(kHighSpeedLog, 1)),
              1)
        << "the profiles' positions after the delete";
    // Saving the reopened project gives a file byte for byte equal to the first save.
    ASSERT_TRUE(reopened.SaveProject(second));
    QFile a(first);
    QFile b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// A tag name of a megabyte read from a file: each tag combo shows its start only (a combo lays
// out every item to find its own size, which stalled the page), and choosing it names that tag.
TEST(HsDataLoggingHugeNameTest, TheTagCombosShowTheStartOfAHugeNameAndChooseItsTag)
{
    // A name of 1,048,576 letters. The status tag's name adds an S so the two names differ.
    const QString huge(1024 * 1024, QLatin1Char('H'));
    const QString booleanAddress = QStringLiteral("0.97.50");
    const QString statusAddress = QStringLiteral("0.97.51");
    PageHarness<CHSDataLoggingDlg> harness;
    harness.model().AppendTag(makeTag(huge, booleanAddress, kBooleanCode));
    harness.model().AppendTag(makeTag(huge + u'S', statusAddress, kIntegerCode));
    harness.Show(NodeFor(kHighSpeedLog, QStringLiteral("High-Speed Data Logging")));
    CHSDataLoggingDlg& page = harness.page();
    const struct {
        CEntryTab<HS_DATA_LOG_ITEM_SETTINGS>& tab;
        int comboId;
        const QString& address;
    } combos[] = {{page.ProfileTab(), P::kComboTrigger, booleanAddress},
                  {page.UploadTab(), U::kComboTrigger, booleanAddress},
                  {page.UploadTab(), U::kComboStatus, statusAddress}};
    for (const auto& c : combos) {
        SCOPED_TRACE(c.comboId);
        auto& combo = *c.tab.item<QComboBox>(c.comboId);
        // Items are found by their data, the tag address, because the shown text is cut short.
        const int index = combo.findData(c.address);
        ASSERT_GE(index, 0);
        // The shown text is the first kMaxShownCellLength letters of the name.
        EXPECT_EQ(combo.itemText(index), huge.left(kMaxShownCellLength));
        combo.setCurrentIndex(index);
    }
    HS_DATA_LOG_ITEM_SETTINGS entry;
    // Gather reads the chosen items' addresses, not their shortened text, so the entry names the
    // right tags.
    page.ProfileTab().Gather(entry);
    page.UploadTab().Gather(entry);
    EXPECT_EQ(entry.Profile.TriggerTag, booleanAddress);
    EXPECT_EQ(entry.Upload.UploadTriggerTag, booleanAddress);
    EXPECT_EQ(entry.Upload.UploadStatusTag, statusAddress);
    // The model keeps the full name. Only the combos shorten it.
    EXPECT_EQ(harness.model().Tags.FirstAt(booleanAddress)->TagName, huge);
}

// Two profiles typed with a value of their own in every field, each apart from the other
// profile's, keep each through a save and a reopen, and the tabs show each in its own field again.
TEST_F(HsDataLoggingPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    // Count1 gives the second profile a status tag of its own. Show runs again so the combos list
    // it.
    addTag(QStringLiteral("Count1"), QStringLiteral("0.97.21"), kIntegerCode);
    harness.Show(node);
    const struct {
        ProfileInput input;
        const char* description;
        const char* files;
        const char* tries;
        const char* timeout;
    } cases[] = {
        {kFirst, "Fast lane", "123", "7", "33"},
        {{"Slow1", "Bool1", {"Level1", "Level2"}, "ftpB", "Bool2", "Count1"}, "Slow lane", "45", "8", "44"},
    };
    for (const auto& c : cases) {
        fill(c.input);
        // TypeInto types the text key by key into the field.
        TypeInto(profile(), P::kEditDescription, QString::fromUtf8(c.description));
        TypeInto(profile(), P::kEditFileCount, QString::fromUtf8(c.files));
        TypeInto(upload(), U::kEditTries, QString::fromUtf8(c.tries));
        TypeInto(upload(), U::kEditTimeout, QString::fromUtf8(c.timeout));
        harness.Press(kButtonAdd);
        ASSERT_EQ(harness.messages(), QStringList{});
    }
    // The test's tags keep no data type through a file, so their combos are read before it.
    for (int row = 0; row < 2; ++row) {
        harness.Show(node);
        page().SelectRow(row);
        EXPECT_EQ(profile().item<QComboBox>(P::kComboTrigger)->currentText(), cases[row].input.trigger);
        EXPECT_EQ(upload().item<QComboBox>(U::kComboServer)->currentText(), cases[row].input.server);
        EXPECT_EQ(upload().item<QComboBox>(U::kComboTrigger)->currentText(), cases[row].input.uploadTrigger);
        EXPECT_EQ(upload().item<QComboBox>(U::kComboStatus)->currentText(), cases[row].input.uploadStatus);
    }
    // The model is saved and reopened in place, so profiles() and addressOf read the reopened
    // project.
    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(profiles().size(), 2u);
    for (int row = 0; row < 2; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.description);
        const HS_DATA_LOG_ITEM_SETTINGS& stored = profiles()[static_cast<size_t>(row)];
        EXPECT_EQ(stored.Profile.ProfileName, c.input.name);
        EXPECT_EQ(stored.Profile.Description, c.description);
        // The typed digits are compared as numbers, so "123" must be stored as 123.
        EXPECT_EQ(stored.Profile.FilesOfLog, QByteArray(c.files).toInt());
        EXPECT_EQ(stored.Profile.TriggerTag, addressOf(c.input.trigger));
        QVector<QPair<QString, QString>> logged;
        for (const QString& name : c.input.logged)
            logged.append({name, addressOf(name)});
        EXPECT_EQ(stored.SelectedTags, logged);
        EXPECT_EQ(stored.Upload.FTPServer, c.input.server);
        EXPECT_EQ(stored.Upload.UploadTriggerTag, addressOf(c.input.uploadTrigger));
        EXPECT_EQ(stored.Upload.UploadStatusTag, addressOf(c.input.uploadStatus));
        EXPECT_EQ(stored.Upload.Tries, QByteArray(c.tries).toInt());
        EXPECT_EQ(stored.Upload.Timeout, QByteArray(c.timeout).toInt());

        // Each row is shown again from the reopened model, and every edit field must show its own
        // typed text.
        harness.Show(node);
        page().SelectRow(row);
        EXPECT_EQ(profile().itemText(P::kEditName), c.input.name);
        EXPECT_EQ(profile().itemText(P::kEditDescription), c.description);
        EXPECT_EQ(profile().itemText(P::kEditFileCount), c.files);
        EXPECT_EQ(upload().itemText(U::kEditTries), c.tries);
        EXPECT_EQ(upload().itemText(U::kEditTimeout), c.timeout);
    }
}

// A name another profile holds is refused on Modify from either side, whatever its case; a
// profile may take its own name in another case.
TEST_F(HsDataLoggingPageTest, ModifyRefusesAnotherProfilesNameFromEitherSide)
{
    add(kFirst);
    add(kSecond);
    const struct {
        int row;
        const char* typed;
        bool kept;
    } cases[] = {{0, "FAST1", false}, {1, "fast0", false}, {1, "FAST1", true}, {0, "fAST0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Show(node);
        page().SelectRow(c.row);
        // Read before typing, so a refused Modify can be checked against the stored name.
        const QString before = profiles()[static_cast<size_t>(c.row)].Profile.ProfileName;
        TypeInto(profile(), P::kEditName, QString::fromUtf8(c.typed));
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(),
                  c.kept ? QStringList{} : QStringList{FormatItemErrorLine(QStringLiteral("Profile name"))});
        EXPECT_EQ(profiles()[static_cast<size_t>(c.row)].Profile.ProfileName,
                  c.kept ? QString::fromUtf8(c.typed) : before);
    }
}

// Each limit of a profile typed key by key into a stored profile: both ends are kept, one step
// beyond either end is refused with its line and leaves the stored value. The ranges are those of
// DefaultSettings.ini ("ProfileFilesOfLogValue" 1-500, "UploadTryValue" 0-100,
// "UploadTimeoutValue" 1-3600) and the 64 bytes of a name and a description.
TEST_F(HsDataLoggingPageTest, EachLimitHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    add({"Base", {}, {}, {}, {}, {}});
    ASSERT_EQ(profiles().size(), 1u);
    using Read = QString (*)(const HS_DATA_LOG_ITEM_SETTINGS&);
    // Each reader returns its field as text, so every case compares the stored value with the
    // typed QString.
    const Read name = [](const HS_DATA_LOG_ITEM_SETTINGS& e) { return e.Profile.ProfileName; };
    const Read description = [](const HS_DATA_LOG_ITEM_SETTINGS& e) { return e.Profile.Description; };
    const Read files = [](const HS_DATA_LOG_ITEM_SETTINGS& e) { return QString::number(e.Profile.FilesOfLog); };
    const Read tries = [](const HS_DATA_LOG_ITEM_SETTINGS& e) { return QString::number(e.Upload.Tries); };
    const Read timeout = [](const HS_DATA_LOG_ITEM_SETTINGS& e) { return QString::number(e.Upload.Timeout); };
    const QString nameTooLong = FormatLimitErrorLine("Profile name", 64);
    const QString descriptionTooLong = FormatLimitErrorLine("Description", 64);
    // These literal ranges must match the defaults the page validates against.
    const QString filesLine = FormatRangeErrorLine("Number of files", 1, 500);
    const QString triesLine = FormatRangeErrorLine("Tries", 0, 100);
    const QString timeoutLine = FormatRangeErrorLine("Time-out", 1, 3600);
    const struct {
        const char* label;
        DialogControls* tab;
        int edit;
        QString typed;
        Read stored;
        QString line; // empty: kept
    } cases[] = {
        {"name of 64 bytes", &profile(), P::kEditName, QString(64, u'N'), name, {}},
        {"name of 65 bytes", &profile(), P::kEditName, QString(65, u'N'), name, nameTooLong},
        {"name of 64 bytes with a two-byte letter", &profile(), P::kEditName, QString(62, u'N') + u'\u00e9', name, {}},
        {"name of 65 bytes in 64 letters", &profile(), P::kEditName, QString(63, u'N') + u'\u00e9', name, nameTooLong},
        {"description of 64 bytes", &profile(), P::kEditDescription, QString(64, u'd'), description, {}},
        {"description of 65 bytes", &profile(), P::kEditDescription, QString(65, u'd'), description, descriptionTooLong},
        {"1 file", &profile(), P::kEditFileCount, "1", files, {}},
        {"500 files", &profile(), P::kEditFileCount, "500", files, {}},
        {"0 files", &profile(), P::kEditFileCount, "0", files, filesLine},
        {"501 files", &profile(), P::kEditFileCount, "501", files, filesLine},
        {"0 tries", &upload(), U::kEditTries, "0", tries, {}},
        {"100 tries", &upload(), U::kEditTries, "100", tries, {}},
        {"101 tries", &upload(), U::kEditTries, "101", tries, triesLine},
        {"time-out 1", &upload(), U::kEditTimeout, "1", timeout, {}},
        {"time-out 3600", &upload(), U::kEditTimeout, "3600", timeout, {}},
        {"time-out 0", &upload(), U::kEditTimeout, "0", timeout, timeoutLine},
        {"time-out 3601", &upload(), U::kEditTimeout, "3601", timeout, timeoutLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case reopens and reselects the stored profile. A value a refused case typed does
        // not carry over, while a kept one stays stored.
        harness.Show(node);
        page().SelectRow(0);
        // Brings the tab of the edited field to the front before typing.
        tabs().setCurrentIndex(c.tab == &profile() ? kTabProfile : kTabUpload);
        TypeInto(*c.tab, c.edit, c.typed);
        // Read after typing but before Modify, because typing alone leaves the model unchanged.
        const QString before = c.stored(profiles()[0]);
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.line.isEmpty() ? QStringList{} : QStringList{c.line});
        // A kept value reads back exactly as typed: "500" is stored as 500, which reads back as
        // "500".
        EXPECT_EQ(c.stored(profiles()[0]), c.line.isEmpty() ? c.typed : before);
    }
}

namespace {

// Clicks the row showing the name in the column.
void clickRowNamed(CListCtrlEx& list, const QString& name, int column = 0)
{
    // Clicks the first row that matches. It scrolls to the row first, so the row's visual rect is
    // on screen when the click lands at its centre.
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row, column) == name) {
            const QModelIndex index = list.model()->index(row, column);
            list.scrollTo(index);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(index).center());
            return;
        }
    }
    // A failure that does not end the test, so the checks after it still run.
    ADD_FAILURE() << "no row " << name.toStdString();
}

} // namespace

// Tags moved in an order of the user's own (not the tag table's) are logged in that order: showing
// the profile again and modifying only its text keeps it, in the list and through the file.
TEST_F(HsDataLoggingPageTest, ModifyOfTheTextKeepsTheOrderTheTagsWereMovedIn)
{
    // The Select Tags tab is put in front so the clicks reach visible widgets.
    tabs().setCurrentIndex(kTabSelectTags);
    auto& available = *tagsTab().item<CListCtrlEx>(S::kListAvailable);
    // Level2 goes before Level0, the reverse of their places in the tag table (0.97.12 and
    // 0.97.10).
    for (const char* name : {"Level2", "Level0"}) {
        clickRowNamed(available, QString::fromUtf8(name));
        // Each Select moves only the row just clicked, so the logged order is the order of the
        // clicks.
        QTest::mouseClick(tagsTab().control(S::kButtonSelect), Qt::LeftButton);
    }
    tabs().setCurrentIndex(kTabProfile);
    TypeInto(profile(), P::kEditName, QStringLiteral("Fast"));
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.messages(), QStringList{});
    const QVector<QPair<QString, QString>> moved{{"Level2", addressOf("Level2")}, {"Level0", addressOf("Level0")}};
    ASSERT_EQ(profiles().at(0).SelectedTags, moved);

    harness.Show(node);
    // The profile list shows the name in column 1.
    constexpr int kNameColumn = 1;
    clickRowNamed(*page().item<CListCtrlEx>(kListProfiles), QStringLiteral("Fast"), kNameColumn);
    // Only the description changes, so Modify has to keep the stored order of the logged tags.
    TypeInto(profile(), P::kEditDescription, QStringLiteral("changed"));
    harness.Press(kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList{});
    EXPECT_EQ(profiles().at(0).Profile.Description, QStringLiteral("changed"));

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(profiles().size(), 1u);
    // The moved order survives the file, and the Selected list shows it again row by row.
    EXPECT_EQ(profiles()[0].SelectedTags, moved);
    harness.Show(node);
    page().SelectRow(0);
    tabs().setCurrentIndex(kTabSelectTags);
    auto& selected = *tagsTab().item<CListCtrlEx>(S::kListSelected);
    ASSERT_EQ(selected.GetItemCount(), 2);
    EXPECT_EQ(selected.GetItemText(0, 0), QStringLiteral("Level2"));
    EXPECT_EQ(selected.GetItemText(1, 0), QStringLiteral("Level0"));
}
