// An element no writer of ours puts amid a numbered list: the open reads every item around it,
// so the next save loses none of them.
#include "EditedDocument.h"
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"
#include "TypeIds.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <string>
#include <vector>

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
        // The first tag is used by the first two e-mail alarms.
        for (int i = 0; i < 2; ++i)
            model.AddTagServiceUse(model.Tags.front().ResID, MakeIntPair(ServiceId::AlarmMail, i));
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

// How a list of a saved file is changed. Most lists' items are read in the order of the file
// whatever their numbers, and every other element is passed over: the file then saves as its
// items renumbered from 0 in that order, without the stranger. In a list of places each item
// goes to the place its number names (an empty place is the table test's of PlacedListFiles.h).
enum class ListChange { Foreign, LookAlike, FirstRenamed, FirstMissing, SecondFirst };

const char* ChangeLabel(ListChange change)
{
    switch (change) {
    case ListChange::Foreign:
        return "foreign element before the second item";
    case ListChange::LookAlike:
        return "look-alike of an item before the second item";
    case ListChange::FirstRenamed:
        return "first item renamed";
    case ListChange::FirstMissing:
        return "first item missing";
    case ListChange::SecondFirst:
        return "second item before the first";
    }
    return "";
}

// The saved text as a document whose lists a test changes.
class ListDocument : public EditedDocument {
public:
    using EditedDocument::EditedDocument;

    pugi::xml_node List(const char* xpath) const { return Node(xpath); }

    // The items as the program's rule has them: the prefix and a decimal number.
    static std::vector<pugi::xml_node> Items(pugi::xml_node list, const QString& prefix)
    {
        const QRegularExpression item(QStringLiteral("^%1[0-9]+$").arg(prefix));
        std::vector<pugi::xml_node> items;
        for (pugi::xml_node child : list.children()) {
            if (item.match(QString::fromUtf8(child.name())).hasMatch())
                items.push_back(child);
        }
        return items;
    }

    static void Renumber(pugi::xml_node list, const QString& prefix)
    {
        int number = 0;
        for (pugi::xml_node item : Items(list, prefix))
            item.set_name(QStringLiteral("%1%2").arg(prefix).arg(number++).toUtf8().constData());
    }

    // A parsed fragment put before the element, renamed unless the name is empty.
    static void InsertBefore(pugi::xml_node before, const QByteArray& fragment, const QByteArray& name = {})
    {
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_buffer(fragment.constData(), static_cast<size_t>(fragment.size())));
        pugi::xml_node inserted = before.parent().insert_copy_before(parsed.document_element(), before);
        if (!name.isEmpty())
            inserted.set_name(name.constData());
    }

    // The change made to a list of at least two items.
    static void Change(pugi::xml_node list, const QString& prefix, const QByteArray& foreign, ListChange change)
    {
        std::vector<pugi::xml_node> items = Items(list, prefix);
        switch (change) {
        case ListChange::Foreign:
            InsertBefore(items[1], foreign);
            break;
        case ListChange::LookAlike:
            InsertBefore(items[1], foreign, QByteArray("Old") + items[1].name());
            break;
        case ListChange::FirstRenamed:
            items[0].set_name((prefix + QStringLiteral("100")).toUtf8().constData());
            break;
        case ListChange::FirstMissing:
            list.remove_child(items[0]);
            break;
        case ListChange::SecondFirst:
            list.insert_move_before(items[1], items[0]);
            break;
        }
    }
};

// How a list's items are told apart: by their order in the file, by the place their number
// names, or (slots) by the "Result" each carries.
enum class ListOrder { File, Places, Slots };

TEST_F(ForeignListElement, EveryItemIsReadInItsOrderAndEveryStrangerPassedOver)
{
    const struct {
        const char* label;
        const char* list; // XPath of the list's element
        QString prefix;
        QByteArray foreign = kForeign;
        ListOrder order = ListOrder::File;
    } cases[] = {
        {"DNP3 binary inputs", "//DNP3_Outstation/BinaryInput", "Tag_"},
        {"DNP3 binary outputs", "//DNP3_Outstation/BinaryOutput", "Tag_"},
        {"DNP3 analog inputs", "//DNP3_Outstation/AnalogInput", "Tag_"},
        {"DNP3 analog outputs", "//DNP3_Outstation/AnalogOutput", "Tag_"},
        {"DNP3 counters", "//DNP3_Outstation/Counter", "Tag_"},
        {"DNP3 masters", "//DNP3_Outstation", "Set_"},
        {"TAVO servers", "//ServiceConfiguration/TAVO", "Set_"},
        {"TAVO interval updates", "//TAVO/IntervalUpdate", "Tag_", ForeignTavoEntry()},
        {"TAVO on-change updates", "//TAVO/OnChangeUpdate", "Tag_", ForeignTavoEntry()},
        {"TAVO control-tag updates", "//TAVO/ControlTagUpdate", "Tag_", ForeignTavoEntry()},
        {"e-mail alarms", "//Alarm/Email", "Set_"},
        {"SMS alarms", "//Alarm/SMS", "Set_"},
        {"SNMP traps", "//Alarm/SNMPTrap", "Trap_"},
        {"SMTP servers", "//Alarm/SMTPServer", "Set_"},
        {"SMTP server users", "//Alarm/SMTPServer/*/Users[Set_1]", "Set_"},
        {"Modbus master devices", "//ServiceConfiguration/Modbus_Master", "Set_"},
        {"Modbus master commands", "//Modbus_Master/*/MultiTagResource[Set_1]", "Set_"},
        {"Modbus master command resources", "//Modbus_Master/*/MultiTagResource/Set_0/Resource", "Set_"},
        {"data-log profiles", "//ServiceConfiguration/Data_Logging", "Set_"},
        {"high-speed data-log profiles", "//ServiceConfiguration/HighSpeed_Data_Logging", "Set_"},
        {"tags", "//TagConfiguration", "Tag_"},
        {"a tag's related services", "//TagConfiguration/Tag_0/RelatedService", "Set_"},
        {"time servers", "//TimeSetting/TimeServer", "Set_"},
        {"FTP accounts", "//FtpAccount", "Set_"},
        {"HART sensors", "(//HART/Set_0/SensorSetting)[1]", "Set_"},
        {"HART channels", "(//Setting/HART)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"network interfaces", "(//Setting/NetworkSetting)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"serial ports", "(//Setting/SerialSetting)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"digital inputs", "(//Setting/DI)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"analog inputs", "(//Setting/AI)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"HART input ranges", "(//Setting/HARTAI)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"high-speed analog inputs", "(//Setting/HighSpeedAI)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"analog outputs", "(//Setting/AO)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"digital outputs", "(//Setting/DO)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"relays", "(//Setting/Relay)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"digital inputs/outputs", "(//Setting/DIO)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"thermocouples", "(//Setting/TC)[1]", "Set_", kForeignChannel, ListOrder::Places},
        {"RTD inputs", "(//Setting/RTD)[1]", "Set_", kForeignChannel, ListOrder::Places},
        // A slot's number is its "Result": slots keep their place and their names' numbers.
        {"slots", "//DeviceConfiguration", "Slot_", kForeign, ListOrder::Slots},
    };
    const ListChange changes[] = {ListChange::Foreign, ListChange::LookAlike, ListChange::FirstRenamed,
                                  ListChange::FirstMissing, ListChange::SecondFirst};
    for (const auto& c : cases) {
        for (const ListChange change : changes) {
            const bool gone = change == ListChange::FirstRenamed || change == ListChange::FirstMissing;
            if ((c.order == ListOrder::Slots && change != ListChange::Foreign && change != ListChange::LookAlike &&
                 change != ListChange::FirstRenamed) ||
                (c.order == ListOrder::Places && gone))
                continue;
            const std::string label = std::string(c.label) + ", " + ChangeLabel(change);
            ListDocument hostile(saved_);
            ASSERT_TRUE(hostile.Loaded());
            const pugi::xml_node list = hostile.List(c.list);
            ASSERT_TRUE(list) << label;
            ASSERT_GE(ListDocument::Items(list, c.prefix).size(), 2u) << label;
            ListDocument::Change(list, c.prefix, c.foreign, change);
            QByteArray expected = saved_;
            if (c.order == ListOrder::File &&
                (change == ListChange::FirstMissing || change == ListChange::SecondFirst)) {
                ListDocument renumbered(hostile.Text());
                ListDocument::Renumber(renumbered.List(c.list), c.prefix);
                CDataCenter reference;
                ASSERT_EQ(OpenText(reference, renumbered.Text(), 0), kS_OK) << label;
                expected = SavedText(reference, QStringLiteral("reference.pelx"));
            }
            CDataCenter model;
            const int opened = OpenText(model, hostile.Text(), 0);
            EXPECT_EQ(opened, kS_OK) << label;
            if (opened == kS_OK) {
                EXPECT_TRUE(SavedText(model, QStringLiteral("resaved.pelx")) == expected) << label;
            }
        }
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

// A list that holds values beside its items traced only look-alikes spelled with the prefix as
// it stands: "tag_5" and "Tags_1" went by without a word. Every spelling is named now, the values
// are not, and the file still saves as it would without them.
TEST_F(ForeignListElement, EveryLookAlikeInAListWithValuesIsTraced)
{
    const struct {
        const char* label;
        const char* list;
        QString prefix;
        std::vector<QByteArray> lookAlikes;
    } cases[] = {
        {"tags", "//TagConfiguration", "Tag_", {"tag_5", "Tags_1", "TAG_2", "Tag5"}},
        {"time servers", "//TimeSetting/TimeServer", "Set_", {"set_1", "Sets_1", "OldSet_9"}},
        {"network interfaces", "(//Setting/NetworkSetting)[1]", "Set_", {"SET_0", "Settings_2"}},
    };
    for (const auto& c : cases) {
        ListDocument hostile(saved_);
        const pugi::xml_node list = hostile.List(c.list);
        ASSERT_TRUE(list) << c.label;
        const std::vector<pugi::xml_node> items = ListDocument::Items(list, c.prefix);
        ASSERT_GE(items.size(), 2u) << c.label;
        for (const QByteArray& name : c.lookAlikes)
            ListDocument::InsertBefore(items[1], kForeign, name);
        CDataCenter model;
        testing::internal::CaptureStderr();
        const int opened = OpenText(model, hostile.Text(), 0);
        const std::string traced = testing::internal::GetCapturedStderr();
        ASSERT_EQ(opened, kS_OK) << c.label;
        for (const QByteArray& name : c.lookAlikes) {
            const std::string line = "passed over <" + name.toStdString() + "> in the list <" + list.name() + ">";
            EXPECT_NE(traced.find(line), std::string::npos) << c.label << ": " << line << "\n" << traced;
        }
        EXPECT_EQ(traced.find("passed over <CoilTagQuantity>"), std::string::npos) << traced;
        EXPECT_TRUE(SavedText(model, QStringLiteral("resaved.pelx")) == saved_) << c.label;
    }
}

} // namespace
