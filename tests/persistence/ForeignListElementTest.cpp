// An element no writer of ours puts amid a numbered list: the open reads every item around it,
// so the next save loses none of them.
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"
#include "TypeIds.h"

namespace {

constexpr int kPointsPerGroup = 4;
constexpr int kTavoServers = 3;
constexpr int kListItems = 3; // each further list: a foreign element goes before its second item
const QString kModel = QStringLiteral("ulTEK 4100-CPU35-C-T"); // DNP3 and a HART module

class ForeignListElement : public ProjectFrameTest {
protected:
    void SetUp() override
    {
        ProjectFrameTest::SetUp();
        CDataCenter model;
        BuildProject(model, kModel);
        ASSERT_TRUE(model.Dnp3Supported) << "the model must offer DNP3";
        ASSERT_FALSE(model.Tags.empty());
        AddPoints(model);
        AddMasters(model);
        AddTavoServers(model);
        AddAlarms(model);
        AddSmtpServers(model);
        AddModbusDevices(model);
        AddDataLogProfiles(model);
        AddHartSensors(model);
        saved_ = SavedText(model, QStringLiteral("saved.pelx"));
        ASSERT_FALSE(saved_.isEmpty());
    }

    // Points naming the project's own tags, as the DNP3 page makes them.
    static void AddPoints(CDataCenter& model)
    {
        size_t tag = 0;
        for (Dnp3PointGroup& group : model.Dnp3Groups) {
            for (int i = 0; i < kPointsPerGroup; ++i, ++tag) {
                const TagRecord& named = model.Tags[tag % model.Tags.size()];
                DNP3_POINT_SETTINGS point;
                point.Name = named.TagName;
                point.ResourceID = named.ResID;
                point.Class = 1 + i % 3;
                group.Points.append(point);
            }
        }
    }

    static void AddMasters(CDataCenter& model)
    {
        QVector<DNP3_MASTER_ITEM_SETTINGS>& masters = model.Dnp3Outstation.Masters;
        ASSERT_FALSE(masters.isEmpty());
        while (masters.size() < 3)
            masters.append(masters.front());
        for (qsizetype i = 0; i < masters.size(); ++i)
            masters[i].Name = QStringLiteral("Master %1").arg(i);
    }

    static void AddTavoServers(CDataCenter& model)
    {
        for (int i = 0; i < kTavoServers; ++i) {
            TAVO_SERVER_ITEM_SETTINGS server;
            server.Index = i;
            server.Name = QStringLiteral("Server %1").arg(i);
            server.IpAddress = QStringLiteral("127.0.0.%1").arg(i + 1);
            model.Tavo.Servers.append(server);
        }
    }

    static QString Label(const char* what, int i) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(i); }

    static void AddAlarms(CDataCenter& model)
    {
        for (int i = 0; i < kListItems; ++i) {
            ALARM_MAIL_ITEM_SETTINGS mail;
            mail.Index = i;
            mail.Name = Label("Mail", i);
            model.AlarmMail.Entries.append(mail);
            ALARM_SMS_ITEM_SETTINGS sms;
            sms.Index = i;
            sms.Name = Label("Sms", i);
            model.AlarmSms.Entries.append(sms);
            ALARM_SNMP_TRAP_ITEM_SETTINGS trap;
            trap.Index = i;
            trap.Profile.TrapName = Label("Trap", i);
            model.AlarmSnmpTrap.Entries.append(trap);
        }
    }

    // Only the last server has users, so the first "Set_1" under "SMTPServer" is a server.
    static void AddSmtpServers(CDataCenter& model)
    {
        for (int i = 0; i < kListItems; ++i) {
            SMTP_SERVER_SETTINGS server;
            server.Name = Label("Smtp", i);
            if (i == kListItems - 1) {
                for (int user = 0; user < kListItems; ++user)
                    server.Users.append({ServiceId::AlarmMail, user});
            }
            model.SmtpServers.push_back(server);
        }
    }

    // Devices without commands, so their own lists hold no "Set_1".
    static void AddModbusDevices(CDataCenter& model)
    {
        for (int i = 0; i < kListItems; ++i) {
            MODBUS_EXTERNAL_DEVICE_SETTINGS device;
            device.Index = i;
            device.Name = Label("Device", i);
            device.StatusTag = QStringLiteral("0.%1.105.1").arg(i); // named: no status tag is queued
            device.ErrorTag = QStringLiteral("0.%1.105.2").arg(i);
            model.ModbusMasterDevices.push_back(device);
        }
    }

    static void AddDataLogProfiles(CDataCenter& model)
    {
        for (int i = 0; i < kListItems; ++i) {
            DATA_LOG_ITEM_SETTINGS profile;
            profile.Index = i;
            profile.Profile.Name = Label("Profile", i);
            model.DataLogging.Profiles.append(profile);
            HS_DATA_LOG_ITEM_SETTINGS fast;
            fast.Profile.ProfileName = Label("Fast", i);
            model.HighSpeedLogProfiles.push_back(fast);
        }
    }

    static void AddHartSensors(CDataCenter& model)
    {
        ASSERT_FALSE(model.HARTAISettings.empty()) << "the project must hold a HART module";
        ASSERT_FALSE(model.HARTAISettings.front().Channels.empty());
        model.HARTAISettings.front().Channels.front().Sensors = {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}};
    }

    // The saved text with a foreign element put before the item, the first one after the list's
    // start, itself the first after the service's. Each name ends as it does in the file.
    QByteArray WithForeignBefore(const QByteArray& service, const QByteArray& list, const QByteArray& item) const
    {
        QByteArray text = saved_;
        qsizetype at = text.indexOf("<" + service);
        for (const QByteArray& next : {"<" + list, "<" + item})
            at = at < 0 ? -1 : text.indexOf(next, at);
        EXPECT_GE(at, 0) << service.toStdString() << " " << list.toStdString() << " " << item.toStdString();
        return at < 0 ? text : text.insert(at, "<Foreign Result=\"1\"><Tag_9 /><Set_9 /></Foreign>");
    }

    QByteArray saved_;
};

TEST_F(ForeignListElement, EveryItemAroundItIsReadAndSavedAgain)
{
    const QByteArray dnp3 = "DNP3_Outstation ";
    const QByteArray tavo = "TAVO ";
    const QByteArray services = "ServiceConfiguration>";
    const struct {
        const char* label;
        QByteArray service;
        QByteArray list;
        QByteArray item;
    } cases[] = {
        {"DNP3 binary inputs", dnp3, "BinaryInput>", "Tag_2>"},
        {"DNP3 binary outputs", dnp3, "BinaryOutput>", "Tag_1>"},
        {"DNP3 analog inputs", dnp3, "AnalogInput>", "Tag_3>"},
        {"DNP3 analog outputs", dnp3, "AnalogOutput>", "Tag_2>"},
        {"DNP3 counters", dnp3, "Counter>", "Tag_2>"},
        {"DNP3 masters", dnp3, "Set_0>", "Set_1>"},
        {"TAVO servers", tavo, "Set_0>", "Set_2>"},
        {"e-mail alarms", services, "Email>", "Set_1>"},
        {"SMS alarms", services, "SMS>", "Set_1>"},
        {"SNMP traps", services, "SNMPTrap ", "Trap_1 "},
        {"SMTP servers", services, "SMTPServer>", "Set_1>"},
        {"SMTP server users", "SMTPServer>", "Users>", "Set_1>"},
        {"Modbus master devices", services, "Modbus_Master ", "Set_1>"},
        {"data-log profiles", services, "Data_Logging ", "Set_1>"},
        {"high-speed data-log profiles", services, "HighSpeed_Data_Logging ", "Set_1>"},
        {"HART sensors", "HART>", "SensorSetting>", "Set_1>"},
    };
    for (const auto& c : cases) {
        const QByteArray hostile = WithForeignBefore(c.service, c.list, c.item);
        ASSERT_NE(hostile, saved_) << c.label;
        CDataCenter model;
        ASSERT_EQ(OpenText(model, hostile, 0), kS_OK) << c.label;
        EXPECT_TRUE(SavedText(model, QStringLiteral("resaved.pelx")) == saved_) << c.label;
    }
}

} // namespace
