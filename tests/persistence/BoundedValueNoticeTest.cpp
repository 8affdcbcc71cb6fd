// Values of a project file that their readers bound: one outside its range still takes the
// default and the saved file holds it, and now the open's notice names it with what was taken; a
// number past its type likewise. Both ends of each range read silently, and so does a TAVO
// server named by its host name. And the load limits name themselves in the refusal.
#include "EditedDocument.h"
#include "OutOfRangeProject.h"
#include "ProjectFrameFixture.h"

#include "CXMLDocument.h"
#include "ResultCodes.h"

#include <pugixml.hpp>

#include <QFile>
#include <QStringEncoder>

#include <string>

namespace {

const QString kServicesModel = OutOfRangeProject::kModel;
const QString kDigitalModel = QStringLiteral("ulTEK 2300-C-T"); // digital inputs and outputs on the CPU

const QString kHeading = QStringLiteral("The project file %1 is open; some of its parts were read as each line says:");

QString PathOf(pugi::xml_node node)
{
    return QString::fromUtf8(node.path('/').c_str()).mid(1);
}

// What the notice says of a value.
enum class Said { Nothing, Replaced, PastType, NoHost, ItemPassedOver };

struct Row {
    const char* element; // XPath
    const char* attribute;
    const char* text;
    const char* saved; // what the second save writes there
    Said said;
    const char* range = nullptr; // "1 to 3600" when replaced or passed over
};

QString Expected(const Row& row, const QString& name, const QString& parent)
{
    const QString value = QStringLiteral("- <%1 %2=\"%3\"> in %4")
                              .arg(name, QString::fromLatin1(row.attribute), QString::fromUtf8(row.text), parent);
    switch (row.said) {
    case Said::Nothing:
        return {};
    case Said::Replaced:
        return value + QStringLiteral(" lies outside %1 and was replaced by its default %2.")
                           .arg(QString::fromLatin1(row.range), QString::fromLatin1(row.saved));
    case Said::PastType:
        return value + QStringLiteral(" is past what the value can hold and was read as %1.")
                           .arg(QString::fromLatin1(row.saved));
    case Said::NoHost:
        return value + QStringLiteral(" is no address of four numbers 0 to 255 nor a host name and was kept as it "
                                      "stands.");
    case Said::ItemPassedOver:
        return value + QStringLiteral(" lies outside %1 and was passed over with its item.")
                           .arg(QString::fromLatin1(row.range));
    }
    return {};
}

class BoundedValueNoticeTest : public ProjectFrameTest {
protected:
    QByteArray ServicesProject()
    {
        CDataCenter model;
        BuildProject(model, kServicesModel);
        OutOfRangeProject::AddBoundedRecords(model);
        TagRecord& published = model.Tags[0];
        published.PublishToTavo = 1;
        published.Tavo.IntervalUpdate = 1;
        published.Tavo.Interval = 5;
        model.AlarmMail.EventBufferSize = 500;
        return SavedText(model, QStringLiteral("services.pelx"));
    }

    QByteArray DigitalProject()
    {
        CDataCenter model;
        BuildProject(model, kDigitalModel);
        return SavedText(model, QStringLiteral("digital.pelx"));
    }

    // Opens the edited text, saves it again and checks the saved value and the notice's lines.
    void Check(const QByteArray& saved, const Row& row)
    {
        SCOPED_TRACE(std::string(row.element) + " " + row.text);
        EditedDocument edited(saved);
        pugi::xml_node element = edited.Node(row.element);
        ASSERT_TRUE(element) << row.element;
        ASSERT_TRUE(element.attribute(row.attribute)) << row.attribute;
        element.attribute(row.attribute).set_value(row.text);
        const QString parent = PathOf(element.parent());

        const QString path = Path(QStringLiteral("edited.pelx"));
        WriteBytes(path, edited.Text());
        CDataCenter model;
        CProjectLoader loader(model);
        ASSERT_EQ(loader.LoadProject(path, 0), kS_OK);
        QStringList lines = loader.PassedOverNotice().split(u'\n', Qt::SkipEmptyParts);
        if (row.said == Said::Nothing) {
            EXPECT_TRUE(lines.isEmpty()) << loader.PassedOverNotice().toStdString();
        } else {
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.takeFirst(), kHeading.arg(path));
            EXPECT_EQ(lines, QStringList{Expected(row, QString::fromUtf8(element.name()), parent)});
        }

        ASSERT_TRUE(model.SaveProject(Path(QStringLiteral("resaved.pelx"))));
        EditedDocument resaved(ReadBytes(Path(QStringLiteral("resaved.pelx"))));
        if (row.said == Said::ItemPassedOver) {
            EXPECT_FALSE(resaved.Node(row.element));
            return;
        }
        const pugi::xml_node again = resaved.Node(row.element);
        ASSERT_TRUE(again);
        EXPECT_STREQ(again.attribute(row.attribute).value(), row.saved);
    }
};

constexpr Said kSilent = Said::Nothing;
constexpr Said kReplaced = Said::Replaced;

// Every bounded service value: both ends and one step past each, and numbers past any 32-bit one.
TEST_F(BoundedValueNoticeTest, ServiceValuesOutsideTheirRangeAreReplacedAndNamed)
{
    const QByteArray saved = ServicesProject();
    ASSERT_FALSE(saved.isEmpty());
    const char* const reconnect = "//ServiceConfiguration/TAVO/ReconnectTimeout";
    const char* const queue = "//ServiceConfiguration/TAVO/QueueSize";
    const char* const listen = "//ServiceConfiguration/Modbus_Slave/ListenPort";
    const char* const mailPort = "//ServiceConfiguration/Alarm/Email/Port";
    const char* const buffer = "//ServiceConfiguration/Alarm/Email/EventBufferSize";
    const char* const serverPort = "//ServiceConfiguration/TAVO/Set_0/Port";
    const char* const heartbeat = "//ServiceConfiguration/TAVO/Set_0/Heartbeat";
    const Row rows[] = {
        {reconnect, "Result", "1", "1", kSilent},
        {reconnect, "Result", "3600", "3600", kSilent},
        {reconnect, "Result", "0", "60", kReplaced, "1 to 3600"},
        {reconnect, "Result", "3601", "60", kReplaced, "1 to 3600"},
        {reconnect, "Result", "100000", "60", kReplaced, "1 to 3600"},
        {reconnect, "Result", "4294967296", "60", kReplaced, "1 to 3600"},
        {reconnect, "Result", "2147483648", "60", kReplaced, "1 to 3600"},
        {reconnect, "Result", "-4294967296", "60", kReplaced, "1 to 3600"},
        {queue, "Result", "100", "100", kSilent},
        {queue, "Result", "5000", "5000", kSilent},
        {queue, "Result", "99", "500", kReplaced, "100 to 5000"},
        {queue, "Result", "5001", "500", kReplaced, "100 to 5000"},
        {queue, "Result", "4294967796", "500", kReplaced, "100 to 5000"},
        {listen, "Result", "1", "1", kSilent},
        {listen, "Result", "65535", "65535", kSilent},
        {listen, "Result", "0", "502", kReplaced, "1 to 65535"},
        {listen, "Result", "65536", "502", kReplaced, "1 to 65535"},
        {listen, "Result", "99999999999999999999", "502", kReplaced, "1 to 65535"},
        {mailPort, "Result", "65535", "65535", kSilent},
        {mailPort, "Result", "4294967297", "25", kReplaced, "1 to 65535"},
        {mailPort, "Result", "70000", "25", kReplaced, "1 to 65535"},
        {mailPort, "Result", "abc", "25", kReplaced, "1 to 65535"},
        {mailPort, "Result", "\xD9\xA1\xD9\xA0\xD9\xA0", "25", kReplaced, "1 to 65535"}, // Arabic-Indic 100
        {buffer, "Result", "-1", "500", kReplaced, "100 to 5000"},
        {buffer, "Result", "5000", "5000", kSilent},
        {serverPort, "Result", "1", "1", kSilent},
        {serverPort, "Result", "65536", "2000", kReplaced, "1 to 65535"},
        {heartbeat, "Interval", "65535", "65535", kSilent},
        {heartbeat, "Interval", "0", "1", kReplaced, "1 to 65535"},
        {heartbeat, "Unit", "2", "2", kSilent},
        {heartbeat, "Unit", "3", "0", kReplaced, "0 to 2"},
        {heartbeat, "Unit", "-1", "0", kReplaced, "0 to 2"},
    };
    for (const Row& row : rows)
        Check(saved, row);
}

// A Modbus master device's every bounded element takes its range, as the page does, and past it
// the default a new device takes: a device with unit 999 or a timeout of -5 ms was sent as it stood.
TEST_F(BoundedValueNoticeTest, ModbusMasterDeviceValuesOutsideTheirRangeAreReplacedAndNamed)
{
    const QByteArray saved = ServicesProject();
    ASSERT_FALSE(saved.isEmpty());
    const char* const port = "//ServiceConfiguration/Modbus_Master/Set_0/TCPPort";
    const char* const unit = "//ServiceConfiguration/Modbus_Master/Set_0/UnitID";
    const char* const retry = "//ServiceConfiguration/Modbus_Master/Set_0/FailRetry";
    const char* const timeout = "//ServiceConfiguration/Modbus_Master/Set_0/Timeout";
    const char* const polling = "//ServiceConfiguration/Modbus_Master/Set_0/Polling_Delay";
    const char* const recover = "//ServiceConfiguration/Modbus_Master/Set_0/RecoverDelay";
    const char* const keepAlive = "//ServiceConfiguration/Modbus_Master/Set_0/KeepAliveInterval";
    const Row rows[] = {
        {port, "Result", "1", "1", kSilent},
        {port, "Result", "65535", "65535", kSilent},
        {port, "Result", "0", "502", kReplaced, "1 to 65535"},
        {port, "Result", "65536", "502", kReplaced, "1 to 65535"},
        {port, "Result", "70000", "502", kReplaced, "1 to 65535"},
        {port, "Result", "NA", "502", kSilent}, // on the Ethernet port: the port the page shows
        {unit, "Result", "1", "1", kSilent},
        {unit, "Result", "247", "247", kSilent},
        {unit, "Result", "0", "1", kReplaced, "1 to 247"},
        {unit, "Result", "248", "1", kReplaced, "1 to 247"},
        {unit, "Result", "999", "1", kReplaced, "1 to 247"},
        {retry, "Result", "0", "0", kSilent},
        {retry, "Result", "9", "9", kSilent},
        {retry, "Result", "-1", "3", kReplaced, "0 to 9"},
        {retry, "Result", "10", "3", kReplaced, "0 to 9"},
        {timeout, "Result", "1", "1", kSilent},
        {timeout, "Result", "999999", "999999", kSilent},
        {timeout, "Result", "0", "1000", kReplaced, "1 to 999999"},
        {timeout, "Result", "1000000", "1000", kReplaced, "1 to 999999"},
        {timeout, "Result", "-5", "1000", kReplaced, "1 to 999999"},
        {polling, "Result", "0", "0", kSilent},
        {polling, "Result", "86400", "86400", kSilent},
        {polling, "Result", "-1", "0", kReplaced, "0 to 86400"},
        {polling, "Result", "86401", "0", kReplaced, "0 to 86400"},
        {polling, "Result", "99999999999", "0", kReplaced, "0 to 86400"},
        {recover, "Result", "0", "0", kSilent},
        {recover, "Result", "86400", "86400", kSilent},
        {recover, "Result", "-1", "10", kReplaced, "0 to 86400"},
        {recover, "Result", "86401", "10", kReplaced, "0 to 86400"},
        {keepAlive, "Result", "1", "1", kSilent},
        {keepAlive, "Result", "86400", "86400", kSilent},
        {keepAlive, "Result", "0", "10", kReplaced, "1 to 86400"},
        {keepAlive, "Result", "86401", "10", kReplaced, "1 to 86400"},
    };
    for (const Row& row : rows)
        Check(saved, row);
}

// One file with a value past its range in every kind of bounded record and in every bounded
// element of a Modbus master device: the notice names each, however many, and the saved file
// holds what each line says.
TEST_F(BoundedValueNoticeTest, ManyValuesAtOnceAreEachNamed)
{
    const QString clean = Path(QStringLiteral("clean.pelx"));
    ASSERT_TRUE(OutOfRangeProject::SaveBoundedProject(clean));
    const QByteArray saved = ReadBytes(clean);
    const QByteArray edited = OutOfRangeProject::Edited(saved);
    ASSERT_FALSE(edited.isEmpty());
    const QString path = Path(QStringLiteral("edited.pelx"));
    WriteBytes(path, edited);

    CDataCenter model;
    CProjectLoader loader(model);
    ASSERT_EQ(loader.LoadProject(path, 0), kS_OK);
    QStringList lines = loader.PassedOverNotice().split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), kHeading.arg(path));
    QStringList expected = OutOfRangeProject::ExpectedLines(edited);
    ASSERT_GE(expected.size(), 10);
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);

    const QString resaved = Path(QStringLiteral("resaved.pelx"));
    ASSERT_TRUE(model.SaveProject(resaved));
    EXPECT_EQ(OutOfRangeProject::ValuesNotTaken(ReadBytes(resaved)), QStringList());
}

// The DNP3 outstation's address and a CAN port's baud rate, which the file keeps unsigned but the
// program reads as a signed number.
TEST_F(BoundedValueNoticeTest, OutstationAddressAndBaudRateAreNamedWhenNotTakenAsTheyStand)
{
    const QByteArray saved = ServicesProject();
    ASSERT_FALSE(saved.isEmpty());
    const char* const address = "//ServiceConfiguration/DNP3_Outstation/LocalAddr";
    const char* const baudRate = "(//CanSetting/Set_0/Baudrate)[1]";
    const Row rows[] = {
        {address, "Result", "0", "0", kSilent},
        {address, "Result", "65519", "65519", kSilent},
        {address, "Result", "65520", "0", kReplaced, "0 to 65519"},
        {address, "Result", "-1", "0", kReplaced, "0 to 65519"},
        {address, "Result", "4294967305", "0", kReplaced, "0 to 65519"},
        {baudRate, "Result", "125000", "125000", kSilent},
        {baudRate, "Result", "-1", "4294967295", Said::PastType},
    };
    for (const Row& row : rows)
        Check(saved, row);
}

// An entry of the TAVO interval list with a number outside its range is passed over, and named.
TEST_F(BoundedValueNoticeTest, TavoListEntriesOutsideTheirRangeArePassedOverAndNamed)
{
    const QByteArray saved = ServicesProject();
    ASSERT_FALSE(saved.isEmpty());
    const char* const entry = "//ServiceConfiguration/TAVO/IntervalUpdate/Tag_0";
    const Row rows[] = {
        {entry, "Interval", "1", "1", kSilent},
        {entry, "Interval", "65535", "65535", kSilent},
        {entry, "Interval", "0", nullptr, Said::ItemPassedOver, "1 to 65535"},
        {entry, "Interval", "65536", nullptr, Said::ItemPassedOver, "1 to 65535"},
        {entry, "Unit", "2", "2", kSilent},
        {entry, "Unit", "3", nullptr, Said::ItemPassedOver, "0 to 2"},
        {entry, "Access", "2", nullptr, Said::ItemPassedOver, "0 to 1"},
    };
    for (const Row& row : rows)
        Check(saved, row);
}

// The server's address may be a host name; what is neither that nor an address is named and kept.
TEST_F(BoundedValueNoticeTest, ATavoServerNamedByItsHostIsReadSilently)
{
    const QByteArray saved = ServicesProject();
    ASSERT_FALSE(saved.isEmpty());
    const char* const address = "//ServiceConfiguration/TAVO/Set_0/IpAddress";
    const Row rows[] = {
        {address, "Result", "hist-a.plant.example", "hist-a.plant.example", kSilent},
        {address, "Result", "historian", "historian", kSilent},
        {address, "Result", "10.0.0.7", "10.0.0.7", kSilent},
        {address, "Result", "255.255.255.255", "255.255.255.255", kSilent},
        {address, "Result", "256.1.1.1", "256.1.1.1", Said::NoHost},
        {address, "Result", "10.0.0", "10.0.0", Said::NoHost},
        {address, "Result", "-hist.example", "-hist.example", Said::NoHost},
        {address, "Result", "hist a", "hist a", Said::NoHost},
        {address, "Result", "hist..example", "hist..example", Said::NoHost},
    };
    for (const Row& row : rows)
        Check(saved, row);
}

// Digital channels: an unsigned value given a minus sign is cut to its type and named; the
// measurement time outside its range takes its default.
TEST_F(BoundedValueNoticeTest, DigitalChannelValuesAreNamedWhenNotTakenAsTheyStand)
{
    const QByteArray saved = DigitalProject();
    ASSERT_FALSE(saved.isEmpty());
    const char* const filter = "(//DIO/Set_0/Filter)[1]";
    const char* const counter = "(//DIO/Set_0/InitVal_DIOCntVal)[1]";
    const char* const measurement = "(//DIO/Set_0/Measurement_Time)[1]";
    const Row rows[] = {
        {filter, "Result", "4294967295", "4294967295", kSilent},
        {filter, "Result", "-1", "4294967295", Said::PastType},
        {filter, "Result", "4294967296", "4294967295", Said::PastType},
        {counter, "Result", "-1", "4294967295", Said::PastType},
        {counter, "Result", "0", "0", kSilent},
        {measurement, "Result", "1", "1", kSilent},
        {measurement, "Result", "1000000", "1000000", kSilent},
        {measurement, "Result", "0", "1", kReplaced, "1 to 1000000"},
        {measurement, "Result", "1000001", "1", kReplaced, "1 to 1000000"},
        {measurement, "Result", "-1", "1", kReplaced, "1 to 1000000"},
    };
    for (const Row& row : rows)
        Check(saved, row);
}

// Written out whole, "NA" stays silent where a range would refuse its 0.
TEST_F(BoundedValueNoticeTest, NotApplicableIsNoValueToName)
{
    const QByteArray saved = ServicesProject();
    ASSERT_FALSE(saved.isEmpty());
    Check(saved, {"//ServiceConfiguration/TAVO/ReconnectTimeout", "Result", "NA", "60", kSilent});
    Check(saved, {"//ServiceConfiguration/TAVO/Set_0/Heartbeat", "Interval", "NA", "1", kSilent});
}

class LoadLimitTest : public ProjectFrameTest {
protected:
    QString Refusal(const QString& path)
    {
        CDataCenter model;
        CProjectLoader loader(model);
        EXPECT_NE(loader.LoadProject(path, 0), kS_OK);
        return loader.Refusal();
    }
};

// One byte past the size limit (a sparse file) and one level past the depth limit are refused
// with the limit named; the file at the depth limit is no longer refused for its depth.
TEST_F(LoadLimitTest, ARefusedFileNamesTheLimitItPassed)
{
    const QString large = Path(QStringLiteral("large.pelx"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(CXMLDocument::kMaxFileBytes + 1));
    }
    EXPECT_EQ(Refusal(large), QStringLiteral("It is larger than 1 GiB, the largest file the program loads."));

    const auto nested = [this](int levels) {
        QByteArray text = "<Project>";
        for (int i = 1; i < levels; ++i)
            text += "<a>";
        for (int i = 1; i < levels; ++i)
            text += "</a>";
        text += "</Project>";
        const QString path = Path(QStringLiteral("nested%1.pelx").arg(levels));
        WriteBytes(path, text);
        return path;
    };
    const QString tooDeep =
        QStringLiteral("It is nested deeper than 1000 elements, the deepest file the program loads.");
    EXPECT_EQ(Refusal(nested(1002)), tooDeep);
    EXPECT_NE(Refusal(nested(1001)), tooDeep); // refused for lacking a project, not for its depth
}

// A file cut short is refused with the parser's words and the offset in the file where it stopped:
// the last character of what is left, counted from 0 in the file's own bytes (a byte-order mark
// included, two bytes a character in UTF-16).
TEST_F(LoadLimitTest, AFileCutShortNamesWhereItBreaksOff)
{
    CDataCenter built;
    BuildProject(built, kDigitalModel);
    ASSERT_TRUE(built.SaveProject(Path(QStringLiteral("whole.pelx"))));
    const QByteArray whole = ReadBytes(Path(QStringLiteral("whole.pelx")));
    const qsizetype productEnd = whole.lastIndexOf("</Product>");
    const qsizetype slotName = whole.indexOf("Name=\"");
    const qsizetype tagEnd = whole.lastIndexOf("</TagConfiguration>");
    ASSERT_GT(productEnd, 0);
    ASSERT_GT(slotName, 0);
    ASSERT_GT(tagEnd, 0);
    const QByteArray bom = "\xEF\xBB\xBF";
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray inUtf16 = utf16.encode(
        QString::fromUtf8(whole.left(productEnd)).replace(QStringLiteral("\"UTF-8\""), QStringLiteral("\"UTF-16\"")));
    const QString mismatch = QStringLiteral("Start-end tags mismatch");
    const struct {
        const char* label;
        QByteArray text;
        QString words;
        qsizetype offset;
    } cases[] = {
        {"before the product's end", whole.left(productEnd), mismatch, productEnd - 1},
        {"inside an attribute's value", whole.left(slotName + 8), QStringLiteral("Error parsing start element tag"),
         slotName + 7},
        // "</Tag" names no element open there: the parser points at the name.
        {"inside an end tag", whole.left(tagEnd + 5), mismatch, tagEnd + 2},
        {"with a byte-order mark", bom + whole.left(productEnd), mismatch, productEnd + 2},
        {"in UTF-16 with its mark", inUtf16, mismatch, inUtf16.size() - 2},
        {"nothing left", QByteArray(), QStringLiteral("No document element found"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = Path(QStringLiteral("cut.pelx"));
        WriteBytes(path, c.text);
        EXPECT_EQ(Refusal(path), QStringLiteral("Its XML breaks off or is not well formed: %1 at offset %2 of the file.")
                                     .arg(c.words)
                                     .arg(c.offset));
    }
}

} // namespace
