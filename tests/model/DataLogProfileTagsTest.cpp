// The five automatic tags of a data-logging profile and its uses (114, profile number): made all
// or nothing, the FTP trigger only while the upload is configured, removed again with the profile
// without renumbering the others.
#include "DataLogProfileTags.h"
#include "CAutoResource.h"
#include "DefaultSettingsFolder.h"
#include "TagEngineFixture.h"
#include "TypeIds.h"

#include <gtest/gtest.h>

using namespace TagFixture;

namespace {

// Two-part resource ids; a profile's tags are expected at 0, profile number and id, so profile 0's
// start/stop tag sits at 0.0.114.1.
const QByteArray kDataLogNames = R"([DataLog]
DataLogStartStopResourceID=114.1
DataLogStartStopName=LogStartStop
DataLogTriggerResourceID=114.2
DataLogTriggerName=LogTrigger
DataLogStatusResourceID=114.3
DataLogStatusName=LogStatus
FTPTriggerResourceID=124.1
FTPTriggerName=UploadTrigger
FTPStatusResourceID=124.2
FTPStatusName=UploadStatus
)";

class DataLogProfileTagsTest : public DefaultSettingsFolder {
protected:
    // The names file is written before the instance is released, so the profile tags are named
    // from kDataLogNames; A and B are the two plain tags that every profile built by profile()
    // logs.
    void SetUp() override
    {
        DefaultSettingsFolder::SetUp();
        UseDefaultSettings(kDataLogNames);
        CAutoResource::ReleaseInstance();
        for (const char* name : {"A", "B"})
            model.AppendTag(MakeTag(name, QStringLiteral("1.0.%1").arg(QChar(name[0]))));
    }
    // Releasing after the folder is gone keeps these names from reaching a later test.
    void TearDown() override
    {
        DefaultSettingsFolder::TearDown();
        CAutoResource::ReleaseInstance();
    }

    // The upload counts as configured only when both server and user are non-empty, as the first
    // test's four cases show.
    DATA_LOG_ITEM_SETTINGS profile(const QString& server = {}, const QString& user = {})
    {
        DATA_LOG_ITEM_SETTINGS item;
        item.Upload.FTPServer = server;
        item.Upload.Username = user;
        item.SelectedTags = {{"A", "1.0.A"}, {"B", "1.0.B"}};
        return item;
    }
    // Takes the number before the profile joins the list, since NextProfileNumber reads that list;
    // the copy that is pushed and returned is the one CreateProfileTags filled with tag addresses.
    DATA_LOG_ITEM_SETTINGS added(DATA_LOG_ITEM_SETTINGS item)
    {
        std::vector<CDataCenter::TagChange> created;
        const int number = DataLogProfileTags::NextProfileNumber(model.DataLogging.Profiles);
        EXPECT_TRUE(DataLogProfileTags::CreateProfileTags(model, item, number, created));
        model.DataLogging.Profiles.push_back(item);
        return item;
    }
    // A missing tag counts as having no uses, so a removed address compares equal to an empty
    // list.
    std::vector<TagServiceLink> usesOf(const QString& address) const
    {
        const TagRecord* tag = TagAt(model, address);
        return tag ? tag->RelatedServices : std::vector<TagServiceLink>{};
    }

    CDataCenter model;
};

// The link a tag holds for one data-logging profile: the service and the profile's number.
TagServiceLink logUse(int number)
{
    return {ServiceId::DataLogging, number};
}

} // namespace

// Each case uses a fresh model holding only A; B is selected but absent, and creation still
// succeeds. Four tags are made without an upload and five with one; only the trigger's address
// depends on the upload, while the definition lists always hold 3 and 2.
TEST_F(DataLogProfileTagsTest, TheUploadDecidesWhetherTheFtpTriggerIsMade)
{
    const struct {
        const char* label;
        QString server;
        QString user;
        QStringList names;
        QString triggerId;
    } cases[] = {
        {"no upload", "", "", {"LogStartStop_0", "LogTrigger_0", "LogStatus_0", "UploadStatus_0"}, ""},
        {"server only", "ftp", "", {"LogStartStop_0", "LogTrigger_0", "LogStatus_0", "UploadStatus_0"}, ""},
        {"user only", "", "me", {"LogStartStop_0", "LogTrigger_0", "LogStatus_0", "UploadStatus_0"}, ""},
        {"configured",
         "ftp",
         "me",
         {"LogStartStop_0", "LogTrigger_0", "LogStatus_0", "UploadTrigger_0", "UploadStatus_0"},
         "0.0.124.1"},
    };
    for (const auto& c : cases) {
        CDataCenter fresh;
        fresh.AppendTag(MakeTag("A", "1.0.A"));
        DATA_LOG_ITEM_SETTINGS item = profile(c.server, c.user);
        std::vector<CDataCenter::TagChange> created;
        // created receives one change per tag made, in the order made, and each of those tags must
        // link only to profile 0.
        ASSERT_TRUE(DataLogProfileTags::CreateProfileTags(fresh, item, 0, created)) << c.label;
        QStringList names;
        for (const auto& tag : created) {
            names << tag.Name;
            EXPECT_EQ(TagAt(fresh, tag.Address)->RelatedServices, std::vector<TagServiceLink>{logUse(0)})
                << tag.Name.toStdString();
        }
        EXPECT_EQ(names, c.names) << c.label;
        EXPECT_EQ(item.Profile.StartStopTag, "0.0.114.1") << c.label;
        EXPECT_EQ(item.Profile.LogTriggerTag, "0.0.114.2") << c.label;
        EXPECT_EQ(item.Profile.LogStatusTag, "0.0.114.3") << c.label;
        EXPECT_EQ(item.Upload.FTPUploadTriggerTag, c.triggerId) << c.label;
        EXPECT_EQ(item.Upload.FTPUploadRemainStorageTag, "0.0.124.2") << c.label;
        EXPECT_EQ(item.LogTagDefinitions.size(), 3) << c.label;
        EXPECT_EQ(item.UploadTagDefinitions.size(), 2) << c.label;
        EXPECT_EQ(TagAt(fresh, "1.0.A")->RelatedServices, std::vector<TagServiceLink>{logUse(0)}) << c.label;
    }
}

// The name UploadStatus_3 is taken, so creating profile 3 fails partway: the failing name is
// reported, the tags already made are removed again, A gets no use, and the item keeps its default
// index and empty addresses.
TEST_F(DataLogProfileTagsTest, ATakenNameLeavesNoTagNoUseAndNoNumber)
{
    model.AppendTag(MakeTag("UploadStatus_3", "9.9.9"));
    DATA_LOG_ITEM_SETTINGS item = profile("ftp", "me");
    std::vector<CDataCenter::TagChange> created;
    // Counted before the attempt so that the tags made and then undone show up as no net change.
    const size_t before = model.Tags.All().size();

    QString failed;
    EXPECT_FALSE(DataLogProfileTags::CreateProfileTags(model, item, 3, created, &failed));
    EXPECT_EQ(failed, "UploadStatus_3");
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(model.Tags.All().size(), before) << "the tags made before the failure went again";
    EXPECT_EQ(TagAt(model, "0.3.114.1"), nullptr);
    EXPECT_TRUE(usesOf("1.0.A").empty());
    EXPECT_EQ(item.Index, 0);
    EXPECT_TRUE(item.Profile.StartStopTag.isEmpty());
}

// The next number is the last profile's number plus one: 0 for an empty list, 3 after 0, 1, 2;
// removing the middle profile leaves 0, 2 and still gives 3, and removing the last then leaves 0
// and gives 1.
TEST_F(DataLogProfileTagsTest, NumbersFollowTheLastProfileAndAreNotReused)
{
    EXPECT_EQ(DataLogProfileTags::NextProfileNumber(model.DataLogging.Profiles), 0);
    added(profile());
    added(profile());
    added(profile());
    EXPECT_EQ(DataLogProfileTags::NextProfileNumber(model.DataLogging.Profiles), 3);

    // The profile's tags are deleted while it is still in the list; only then is it removed from
    // the list.
    DataLogProfileTags::DeleteProfileTags(model, model.DataLogging.Profiles[1]);
    model.DataLogging.Profiles.removeAt(1);
    EXPECT_EQ(DataLogProfileTags::NextProfileNumber(model.DataLogging.Profiles), 3) << "a middle number is not reused";
    DataLogProfileTags::DeleteProfileTags(model, model.DataLogging.Profiles[1]);
    model.DataLogging.Profiles.removeAt(1);
    EXPECT_EQ(DataLogProfileTags::NextProfileNumber(model.DataLogging.Profiles), 1) << "the last one's is";
}

// Profile 0 has an upload and so five tags, profile 1 has four; after deleting profile 0's tags
// all five of its addresses are empty, and profile 1's uses still carry number 1, not 0.
TEST_F(DataLogProfileTagsTest, DeletingAProfileKeepsTheOthersUsesAsTheyAre)
{
    added(profile("ftp", "me"));
    const DATA_LOG_ITEM_SETTINGS second = added(profile());

    const QStringList logged = DataLogProfileTags::DeleteProfileTags(model, model.DataLogging.Profiles[0]);
    EXPECT_EQ(logged, (QStringList{"LogStartStop_0", "LogTrigger_0", "LogStatus_0", "UploadStatus_0"}));
    for (const char* address : {"0.0.114.1", "0.0.114.2", "0.0.114.3", "0.0.124.1", "0.0.124.2"})
        EXPECT_EQ(TagAt(model, address), nullptr) << address;
    EXPECT_EQ(usesOf("1.0.A"), std::vector<TagServiceLink>{logUse(1)}) << "profile 1 keeps its number";
    EXPECT_EQ(usesOf(second.Profile.StartStopTag), std::vector<TagServiceLink>{logUse(1)});
}

// SyncUploadTrigger returns the name of a trigger it made and an empty text otherwise; it makes
// the trigger once the upload is configured, does nothing on a second call, and removes the tag
// and clears its address once the upload is no longer configured.
TEST_F(DataLogProfileTagsTest, TheFtpTriggerFollowsAModifiedUpload)
{
    DATA_LOG_ITEM_SETTINGS item = added(profile());
    bool failed = false;
    EXPECT_TRUE(DataLogProfileTags::SyncUploadTrigger(model, item, failed).isEmpty()) << "still not configured";

    item.Upload.FTPServer = "ftp";
    item.Upload.Username = "me";
    EXPECT_EQ(DataLogProfileTags::SyncUploadTrigger(model, item, failed), "UploadTrigger_0");
    EXPECT_FALSE(failed);
    EXPECT_EQ(item.Upload.FTPUploadTriggerTag, "0.0.124.1");
    EXPECT_EQ(usesOf("0.0.124.1"), std::vector<TagServiceLink>{logUse(0)});
    EXPECT_TRUE(DataLogProfileTags::SyncUploadTrigger(model, item, failed).isEmpty()) << "made once";

    item.Upload.Username.clear();
    EXPECT_TRUE(DataLogProfileTags::SyncUploadTrigger(model, item, failed).isEmpty());
    EXPECT_EQ(TagAt(model, "0.0.124.1"), nullptr);
    EXPECT_TRUE(item.Upload.FTPUploadTriggerTag.isEmpty());
}

// Equal old and new lists leave both uses in their order 0, 1; dropping A removes only profile 0's
// use of A, and B keeps profile 0's use in first place rather than having it removed and appended
// after profile 1's.
TEST_F(DataLogProfileTagsTest, ReplacingSelectedTagsMovesOnlyThisProfilesUse)
{
    added(profile());
    added(profile());
    const std::vector<TagServiceLink> bothProfiles{logUse(0), logUse(1)};
    const QVector<SelectedTag> logged{{"A", "1.0.A"}, {"B", "1.0.B"}};
    DataLogProfileTags::ReplaceSelectedTagUses(model, 0, logged, logged);
    EXPECT_EQ(usesOf("1.0.A"), bothProfiles) << "an unedited profile keeps every use where it stands";
    EXPECT_EQ(usesOf("1.0.B"), bothProfiles);

    DataLogProfileTags::ReplaceSelectedTagUses(model, 0, logged, {{"B", "1.0.B"}});
    EXPECT_EQ(usesOf("1.0.A"), std::vector<TagServiceLink>{logUse(1)});
    EXPECT_EQ(usesOf("1.0.B"), bothProfiles) << "a tag the profile keeps logging keeps its place";
}
