// The automatic tags of service items: names and resource ids from DefaultSettings.ini, the
// numbers of triggers and status values, and what happens without the file.
#include "CAutoResource.h"
#include "DefaultSettingsFolder.h"
#include "TypeIds.h"

#include <limits>

namespace {

// One section per service giving an id number and a base name for each tag; the tests expect the
// name as base, underscore and item index, and the resource text as 0, item and number, so
// MailTrig for item 2 gives MailTrig_2 with 0.2.20.
constexpr char kSettings[] = R"([AlarmMail]
AlarmMailTriggerResourceID=20
AlarmMailTriggerName=MailTrig
AlarmMailStatusResourceID=21
AlarmMailStatusName=MailStatus
[AlarmSMS]
AlarmSMSTriggerResourceID=30
AlarmSMSTriggerName=SmsTrig
AlarmSMSStatusResourceID=31
AlarmSMSStatusName=SmsStatus
[AlarmSNMP]
AlarmSNMPTriggerResourceID=40
AlarmSNMPTriggerName=TrapTrig
AlarmSNMPStatusResourceID=41
AlarmSNMPStatusName=TrapStatus
[TAVO]
TAVOTriggerResourceID=50
TAVOTriggerName=PushTrig
TAVOStatusResourceID=51
TAVOStatusName=PushStatus
[ModbusMaster]
ModbusMasterStatusResourceID=60
ModbusMasterStatusName=MbStatus
ModbusMasterErrorResourceID=61
ModbusMasterErrorName=MbError
[DataLog]
DataLogStartStopResourceID=70
DataLogStartStopName=LogRun
DataLogTriggerResourceID=71
DataLogTriggerName=LogTrig
DataLogStatusResourceID=72
DataLogStatusName=LogStatus
FTPTriggerResourceID=73
FTPTriggerName=FtpTrig
FTPStatusResourceID=74
FTPStatusName=FtpStatus
[SNMPAgent]
ServiceSNMPAgentResourceID=80
ServiceSNMPAgentName=AgentTag
)";

// The signed 32-bit range expected for status tags; kULongMax is the upper bound expected for the
// upload status, whose minimum is 0.
constexpr qint64 kLongMin = std::numeric_limits<qint32>::min();
constexpr qint64 kLongMax = std::numeric_limits<qint32>::max();
constexpr qint64 kULongMax = std::numeric_limits<quint32>::max();

// One expected definition: name and resource-id texts, then the numbers.
struct Expected {
    const char* name;
    const char* resourceId;
    // When true, BoundTagName must equal the tag's own name; when false it must be empty.
    bool alias;
    int resType;
    int tagType;
    int dnp3TagType;
    int isInput;
    qint64 min;
    qint64 max;
};

// A trigger: bound to its own name, tag type 10, DNP3 type 3, not an input, range 0 to 1.
constexpr Expected trigger(const char* name, const char* id, int resType)
{
    return {name, id, true, resType, 10, 3, 0, 0, 1};
}
// A status: bound to its own name, tag type 4, DNP3 type 2, an input over the signed 32-bit range.
constexpr Expected status(const char* name, const char* id, int resType)
{
    return {name, id, true, resType, 4, 2, 1, kLongMin, kLongMax};
}

// One call of BuildServiceTags and the definitions it must append, in their order.
struct Case {
    int serviceId;
    int item;
    // Passed as BuildServiceTags' last argument; the two upload rows show its effect: with 0 the
    // FTP trigger gets no bound name, with 1 it does, while the FTP status is bound either way.
    int aliasFlag;
    std::vector<Expected> expected;
};

class AutoResourceTest : public DefaultSettingsFolder {
protected:
    void TearDown() override
    {
        CAutoResource::ReleaseInstance(); // the next user reads the build's file again
        DefaultSettingsFolder::TearDown();
    }
    // Starts from an empty list and requires a return of 1, so every service in the table, even
    // one that adds nothing, must report success.
    static QVector<TagDefinition> build(int serviceId, int item, int aliasFlag)
    {
        QVector<TagDefinition> definitions;
        EXPECT_EQ(CAutoResource::GetInstance()->BuildServiceTags(serviceId, item, definitions, aliasFlag), 1);
        return definitions;
    }
};

TEST_F(AutoResourceTest, EachServiceAppendsItsTagsFromTheFile)
{
    // The file is written first and the instance released afterwards, so the next GetInstance
    // reads these texts and not those of an earlier test.
    UseDefaultSettings(kSettings);
    CAutoResource::ReleaseInstance();
    // ResType numbers each service's tags from 1, except the upload's, which start at 0;
    // RESTfulApi and ModbusSlave append nothing but still return 1.
    const std::vector<Case> cases = {
        {ServiceId::AlarmMail, 0, 0, {trigger("MailTrig_0", "0.0.20", 1), status("MailStatus_0", "0.0.21", 2)}},
        {ServiceId::AlarmMail, 2, 0, {trigger("MailTrig_2", "0.2.20", 1), status("MailStatus_2", "0.2.21", 2)}},
        {ServiceId::AlarmSms, 1, 0, {trigger("SmsTrig_1", "0.1.30", 1), status("SmsStatus_1", "0.1.31", 2)}},
        {ServiceId::AlarmSnmpTrap, 3, 0, {trigger("TrapTrig_3", "0.3.40", 1), status("TrapStatus_3", "0.3.41", 2)}},
        {ServiceId::Tavo, 0, 0, {trigger("PushTrig_0", "0.0.50", 1), status("PushStatus_0", "0.0.51", 2)}},
        {ServiceId::SnmpAgent, 0, 0, {status("AgentTag_0", "0.0.80", 1)}},
        {ServiceId::ModbusMaster, 4, 0, {status("MbStatus_4", "0.4.60", 1), status("MbError_4", "0.4.61", 2)}},
        {ServiceId::DataLogging,
         1,
         0,
         {trigger("LogRun_1", "0.1.70", 1), trigger("LogTrig_1", "0.1.71", 2), status("LogStatus_1", "0.1.72", 3)}},
        {ServiceId::DataLoggingUpload,
         1,
         0,
         {{"FtpTrig_1", "0.1.73", false, 0, 10, 3, 0, 0, 1},
          {"FtpStatus_1", "0.1.74", true, 1, 8, 2, 1, 0, kULongMax}}},
        {ServiceId::DataLoggingUpload,
         0,
         1,
         {{"FtpTrig_0", "0.0.73", true, 0, 10, 3, 0, 0, 1}, {"FtpStatus_0", "0.0.74", true, 1, 8, 2, 1, 0, kULongMax}}},
        {ServiceId::RESTfulApi, 0, 0, {}},
        {ServiceId::ModbusSlave, 0, 1, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << "service " << row.serviceId << " item " << row.item);
        const QVector<TagDefinition> made = build(row.serviceId, row.item, row.aliasFlag);
        // Checked as an ASSERT so the loop below never indexes past the definitions actually made.
        ASSERT_EQ(made.size(), static_cast<qsizetype>(row.expected.size()));
        for (size_t i = 0; i < row.expected.size(); ++i) {
            const Expected& want = row.expected[i];
            const TagDefinition& got = made[static_cast<qsizetype>(i)];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got.Name, QLatin1String(want.name));
            EXPECT_EQ(got.ResourceText, QLatin1String(want.resourceId));
            EXPECT_EQ(got.BoundTagName, want.alias ? got.Name : QString());
            EXPECT_EQ(got.TagUseFlag, 1);
            EXPECT_EQ(got.ResType, want.resType);
            EXPECT_EQ(got.TagType, want.tagType);
            EXPECT_EQ(got.DNP3TagType, want.dnp3TagType);
            EXPECT_EQ(got.IsInput, want.isInput);
            // IoDirection, TagUseFlag, FloatMin and ChMode are expected to be the same for every
            // tag of every service.
            EXPECT_EQ(got.IoDirection, 2);
            EXPECT_EQ(got.Min, want.min);
            EXPECT_EQ(got.Max, want.max);
            EXPECT_EQ(got.FloatMin, 0.0f);
            EXPECT_EQ(got.ChMode, 0);
        }
    }
}

// A name in the file that holds place markers is taken as it stands, not filled with the index.
TEST_F(AutoResourceTest, ANameWithPlaceMarkersKeepsThem)
{
    // Turns the base name into Mail%2Trig%1; the result shows that the index is appended after an
    // underscore, never substituted into the markers.
    UseDefaultSettings(QByteArray(kSettings).replace("=MailTrig", "=Mail%2Trig%1"));
    CAutoResource::ReleaseInstance();
    EXPECT_EQ(CAutoResource::GetInstance()->TagName(CAutoResource::Kind::MailTrigger, 7),
              QStringLiteral("Mail%2Trig%1_7"));
}

// BuildServiceTags appends and never clears: the entry already in the list stays at position 0,
// and the two SMS tags follow it.
TEST_F(AutoResourceTest, AppendsAfterWhatTheListHolds)
{
    UseDefaultSettings(kSettings);
    CAutoResource::ReleaseInstance();
    QVector<TagDefinition> definitions(1);
    definitions[0].Name = QStringLiteral("Kept");
    CAutoResource::GetInstance()->BuildServiceTags(ServiceId::AlarmSms, 0, definitions, 0);
    ASSERT_EQ(definitions.size(), 3);
    EXPECT_EQ(definitions[0].Name, "Kept");
    EXPECT_EQ(definitions[1].Name, "SmsTrig_0");
}

// With no file the base names and id numbers are empty, so every name is only the underscore and
// index, and every resource text ends in the point; the numeric range still comes out as for a
// status read from the file.
TEST_F(AutoResourceTest, WithoutTheFileNamesAreTheIndexAndIdsEndInThePoint)
{
    CAutoResource::ReleaseInstance(); // the fixture's folder has no DefaultSettings.ini
    const QVector<TagDefinition> made = build(ServiceId::AlarmMail, 3, 0);
    ASSERT_EQ(made.size(), 2);
    for (const TagDefinition& definition : made) {
        EXPECT_EQ(definition.Name, "_3");
        EXPECT_EQ(definition.ResourceText, "0.3.");
    }
    EXPECT_EQ(made[1].Max, kLongMax);
}

// GetInstance reads the file only once; later builds reuse those texts even after the file
// changes, until ReleaseInstance makes the next GetInstance read the file again, and the instance
// keeps the same address throughout.
TEST_F(AutoResourceTest, TextsAreReadOnceUntilReleased)
{
    UseDefaultSettings(kSettings);
    CAutoResource::ReleaseInstance();
    CAutoResource* first = CAutoResource::GetInstance();
    EXPECT_EQ(build(ServiceId::SnmpAgent, 0, 0)[0].Name, "AgentTag_0");
    // Leaves only the agent's section in the file, under a new name.
    RewriteDefaultSettings("[SNMPAgent]\nServiceSNMPAgentName=Changed\n");
    EXPECT_EQ(build(ServiceId::SnmpAgent, 0, 0)[0].Name, "AgentTag_0"); // the file is not read again
    CAutoResource::ReleaseInstance();
    EXPECT_EQ(CAutoResource::GetInstance(), first); // records keep its address
    EXPECT_EQ(build(ServiceId::SnmpAgent, 0, 0)[0].Name, "Changed_0");
}

} // namespace
