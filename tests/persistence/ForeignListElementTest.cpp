// An element no writer of ours puts amid a numbered list: the open reads every item around it,
// so the next save loses none of them.
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"
#include "TypeIds.h"

#include <QRegularExpression>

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
        PublishToTavo(model);
        for (int i = 0; i < kListItems; ++i)
            model.FtpServer.Accounts.append({QString(), Label("User", i), Label("Password", i), {}});
        model.Time.TimeServers = {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"),
                                  QStringLiteral("127.0.0.3")};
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

    // Only the last device has commands, so the first "Set_1" under "Modbus_Master" is a device.
    // Its first command has more than one resource.
    static void AddModbusDevices(CDataCenter& model)
    {
        for (int i = 0; i < kListItems; ++i) {
            MODBUS_EXTERNAL_DEVICE_SETTINGS device;
            device.Index = i;
            device.Name = Label("Device", i);
            device.StatusTag = QStringLiteral("0.%1.105.1").arg(i); // named: no status tag is queued
            device.ErrorTag = QStringLiteral("0.%1.105.2").arg(i);
            if (i == kListItems - 1)
                device.Commands = Commands();
            model.ModbusMasterDevices.push_back(device);
        }
    }

    static QVector<MODBUS_COMMAND_SETTINGS> Commands()
    {
        QVector<MODBUS_COMMAND_SETTINGS> commands;
        for (int i = 0; i < kListItems; ++i) {
            MODBUS_COMMAND_SETTINGS command;
            command.Name = Label("Command", i);
            command.Function_Code = i;
            command.Start_Addr = 10 * i;
            for (int r = 0; r < kListItems - i; ++r) {
                MODBUS_COMMAND_RESOURCE resource;
                resource.ResID = QStringLiteral("0.4.%1.%2").arg(i).arg(r);
                resource.Start_Addr = command.Start_Addr + r;
                resource.ReferenceAddress = 40001 + resource.Start_Addr;
                resource.DataTypeSize = resource.Length = 1;
                command.Resources.append(resource);
            }
            command.TotalLength = static_cast<qint32>(command.Resources.size());
            commands.append(command);
        }
        return commands;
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

    // The first tags go to each TAVO update list; the last one stays unpublished, so an entry
    // naming it can only come from the file.
    void PublishToTavo(CDataCenter& model)
    {
        ASSERT_GT(model.Tags.size(), static_cast<size_t>(kListItems));
        for (int i = 0; i < kListItems; ++i) {
            TagRecord& tag = model.Tags[i];
            tag.PublishToTavo = 1;
            tag.Tavo.IntervalUpdate = tag.Tavo.OnChangeUpdate = tag.Tavo.ControlTagUpdate = 1;
            tag.Tavo.Interval = 5 + i;
            tag.Tavo.Control = model.Tags[kListItems - 1 - i].ResID;
        }
        unpublished_ = model.Tags.back().ResID.toUtf8();
        ASSERT_FALSE(model.Tags.back().PublishToTavo);
    }

    // An entry of every TAVO update list in all but its name, naming the unpublished tag.
    QByteArray ForeignTavoEntry() const
    {
        return "<Foreign Result=\"" + unpublished_ + "\" Interval=\"1\" Unit=\"0\" Access=\"1\" Control=\"" +
               unpublished_ + "\"/>";
    }

    // The saved text with a foreign element put before the item, the first one after the list's
    // start, itself the first after the service's. Each name ends as it does in the file.
    QByteArray WithForeignBefore(const QByteArray& service, const QByteArray& list, const QByteArray& item,
                                 const QByteArray& foreign = kForeign) const
    {
        QByteArray text = saved_;
        qsizetype at = text.indexOf("<" + service);
        for (const QByteArray& next : {"<" + list, "<" + item})
            at = at < 0 ? -1 : text.indexOf(next, at);
        EXPECT_GE(at, 0) << service.toStdString() << " " << list.toStdString() << " " << item.toStdString();
        return at < 0 ? text : text.insert(at, foreign);
    }

    static inline const QByteArray kForeign = "<Foreign Result=\"1\"><Tag_9 /><Set_9 /></Foreign>";
    // Channels and ports of a kind look alike: only values of their own show one read from the
    // foreign element or moved one place on.
    static inline const QByteArray kForeignChannel =
        "<Foreign><InputRange Result=\"3\" /><Filter Result=\"0\" /><Mode Result=\"1\" /><Enable Result=\"0\" />"
        "<IpAddress Result=\"127.0.0.9\" /><DO_Mode Result=\"1\" /><Relay_Mode Result=\"1\" />"
        "<IODirection Result=\"1\" /><Offset Result=\"5\" /></Foreign>";
    QByteArray saved_;
    QByteArray unpublished_;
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
        QByteArray foreign = kForeign;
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
        {"Modbus master commands", services, "MultiTagResource>", "Set_1>"},
        {"Modbus master command resources", "MultiTagResource>", "Resource>", "Set_1>"},
        {"TAVO interval updates", tavo, "IntervalUpdate>", "Tag_1 ", ForeignTavoEntry()},
        {"TAVO on-change updates", tavo, "OnChangeUpdate>", "Tag_1 ", ForeignTavoEntry()},
        {"TAVO control-tag updates", tavo, "ControlTagUpdate>", "Tag_1 ", ForeignTavoEntry()},
        {"tags", "TagConfiguration>", "Tag_0>", "Tag_1>"},
        {"time servers", "TimeSetting>", "TimeServer>", "Set_1>"},
        {"network interfaces", "NetworkSetting>", "Set_0>", "Set_1>", kForeignChannel},
        {"serial ports", "SerialSetting>", "Set_0>", "Set_1>", kForeignChannel},
        {"digital inputs", "DI>", "Set_0>", "Set_1>", kForeignChannel},
        {"analog inputs", "AI>", "Set_0>", "Set_1>", kForeignChannel},
        {"HART input ranges", "HARTAI>", "Set_0>", "Set_1>", kForeignChannel},
        {"high-speed analog inputs", "HighSpeedAI>", "Set_0>", "Set_1>", kForeignChannel},
        {"analog outputs", "AO>", "Set_0>", "Set_1>", kForeignChannel},
        {"digital outputs", "DO>", "Set_0>", "Set_1>", kForeignChannel},
        {"relays", "Relay>", "Set_0>", "Set_1>", kForeignChannel},
        {"digital inputs/outputs", "DIO>", "Set_0>", "Set_1>", kForeignChannel},
        {"thermocouples", "TC>", "Set_0>", "Set_1>", kForeignChannel},
        {"RTD inputs", "RTD>", "Set_0>", "Set_1>", kForeignChannel},
        {"FTP accounts", "FtpAccount>", "Set_0>", "Set_1>"},
    };
    for (const auto& c : cases) {
        const QByteArray hostile = WithForeignBefore(c.service, c.list, c.item, c.foreign);
        ASSERT_NE(hostile, saved_) << c.label;
        CDataCenter model;
        const int opened = OpenText(model, hostile, 0);
        EXPECT_EQ(opened, kS_OK) << c.label;
        if (opened == kS_OK)
            EXPECT_TRUE(SavedText(model, QStringLiteral("resaved.pelx")) == saved_) << c.label;
    }
}

// Older files hold only the flat resource list, read as one command per resource.
TEST_F(ForeignListElement, OlderModbusFileReadsEveryFlatResourceAroundIt)
{
    const auto older = [](const QByteArray& text) {
        return QString::fromUtf8(text).remove(QRegularExpression(QStringLiteral("<MultiTagQuantity [^>]*/>"))).toUtf8();
    };
    const QByteArray plainText = older(saved_);
    ASSERT_NE(plainText, saved_);
    CDataCenter plain;
    ASSERT_EQ(OpenText(plain, plainText, 0), kS_OK);
    ASSERT_EQ(plain.ModbusMasterDevices.back().Commands.size(), 6); // 3 + 2 + 1 resources
    const QByteArray expected = SavedText(plain, QStringLiteral("older.pelx"));

    CDataCenter model;
    ASSERT_EQ(OpenText(model, older(WithForeignBefore("Modbus_Master ", "Resource>", "Set_1>")), 0), kS_OK);
    EXPECT_TRUE(SavedText(model, QStringLiteral("resaved.pelx")) == expected);
}

} // namespace
