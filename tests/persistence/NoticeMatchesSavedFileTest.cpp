// Each line of the open's notice says what the next save writes, checked on real files: a value
// the open does not keep as it stands is named, and the saved file holds what its line says. Cases
// where the notice named a default the file never held (a serial device's TCP port), or said
// nothing while the file kept a value its page refuses (keep-alive 0, a pulse frequency of 1e39).
#include "EditedDocument.h"
#include "OutOfRangeProject.h"
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"

#include <string>
#include <vector>

namespace {

struct Edit {
    const char* element; // XPath
    const char* text;    // put into its "Result"
};

struct Saved {
    const char* element; // XPath
    const char* text;    // its "Result" after a save of the opened file
};

struct Row {
    const char* label;
    std::vector<Edit> edits;
    QStringList lines; // the notice's lines after its heading, in file order
    std::vector<Saved> saved;
};

const char* const kPort = "//ServiceConfiguration/Modbus_Master/Set_0/RTUPort";
const char* const kAddress = "//ServiceConfiguration/Modbus_Master/Set_0/IpAddress";
const char* const kTcpPort = "//ServiceConfiguration/Modbus_Master/Set_0/TCPPort";
const char* const kEnable = "//ServiceConfiguration/Modbus_Master/Set_0/KeepAliveEnable";
const char* const kInterval = "//ServiceConfiguration/Modbus_Master/Set_0/KeepAliveInterval";
const char* const kDoFrequency = "(//Setting/DO/Set_0/Frequency)[1]";
const char* const kRelayFrequency = "(//Setting/Relay/Set_0/Frequency)[1]";
const char* const kDioFrequency = "(//Setting/DIO/Set_0/Frequency)[1]";

const QString kHeading = QStringLiteral("The project file %1 is open; some of its parts were read as each line says:");

QString DeviceLine(const char* element, const char* text, const char* says)
{
    return QStringLiteral("- <%1 Result=\"%2\"> in Project/Product/ServiceConfiguration/Modbus_Master/Set_0 %3")
        .arg(QString::fromLatin1(element), QString::fromUtf8(text), QString::fromUtf8(says));
}

QString EthernetOnly(const char* element, const char* text)
{
    return DeviceLine(element, text, "is kept only for a device on the Ethernet port and is written as \"NA\".");
}

// parent: the channel list's path in the file.
QString FrequencyLine(const char* parent, const char* text, const char* says)
{
    return QStringLiteral("- <Frequency Result=\"%1\"> in %2 %3")
        .arg(QString::fromUtf8(text), QString::fromLatin1(parent), QString::fromUtf8(says));
}

constexpr const char* kFrequencyReplaced = "lies outside 0.10 to 1000.00 and was replaced by its default 1.00.";

class NoticeMatchesSavedFileTest : public ProjectFrameTest {
protected:
    // The filled 4100 project (digital outputs, relays, digital in/outputs) with a Modbus master
    // device on the Ethernet port.
    QByteArray Project()
    {
        CDataCenter model;
        BuildProject(model, OutOfRangeProject::kModel);
        OutOfRangeProject::AddBoundedRecords(model);
        return SavedText(model, QStringLiteral("project.pelx"));
    }

    void Check(const QByteArray& saved, const Row& row)
    {
        SCOPED_TRACE(row.label);
        EditedDocument edited(saved);
        for (const Edit& edit : row.edits) {
            pugi::xml_attribute value = edited.Node(edit.element).attribute("Result");
            ASSERT_TRUE(value) << edit.element;
            value.set_value(edit.text);
        }
        const QString path = Path(QStringLiteral("edited.pelx"));
        WriteBytes(path, edited.Text());
        CDataCenter model;
        CProjectLoader loader(model);
        ASSERT_EQ(loader.LoadProject(path, 0), kS_OK);
        QStringList lines = loader.PassedOverNotice().split(u'\n', Qt::SkipEmptyParts);
        if (!row.lines.isEmpty()) {
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.takeFirst(), kHeading.arg(path));
        }
        EXPECT_EQ(lines, row.lines);

        const QString resavedPath = Path(QStringLiteral("resaved.pelx"));
        ASSERT_TRUE(model.SaveProject(resavedPath));
        const QByteArray resavedText = ReadBytes(resavedPath);
        EditedDocument resaved(resavedText);
        for (const Saved& value : row.saved)
            EXPECT_STREQ(resaved.Node(value.element).attribute("Result").value(), value.text) << value.element;

        // The saved file opens without a word and saves the same bytes again.
        CDataCenter again;
        CProjectLoader second(again);
        ASSERT_EQ(second.LoadProject(resavedPath, 0), kS_OK);
        EXPECT_EQ(second.PassedOverNotice(), QString());
        const QString twicePath = Path(QStringLiteral("twice.pelx"));
        ASSERT_TRUE(again.SaveProject(twicePath));
        EXPECT_TRUE(ReadBytes(twicePath) == resavedText);
    }
};

TEST_F(NoticeMatchesSavedFileTest, EachLineSaysWhatTheSavedFileHolds)
{
    const QByteArray saved = Project();
    ASSERT_FALSE(saved.isEmpty());
    // Where the filled project holds its first channel of each kind.
    const char* const doList = "Project/Product/DeviceConfiguration/Slot_3/Setting/DO/Set_0";
    const char* const relayList = "Project/Product/DeviceConfiguration/Slot_4/Setting/Relay/Set_0";
    const char* const dioList = "Project/Product/DeviceConfiguration/Slot_5/Setting/DIO/Set_0";
    const Row rows[] = {
        // A device off the Ethernet port keeps neither address nor TCP port: the file holds "NA".
        {"serial port with an address and a port",
         {{kPort, "S_0-P_0"}, {kAddress, "192.168.1.10"}, {kTcpPort, "70000"}},
         {EthernetOnly("IpAddress", "192.168.1.10"), EthernetOnly("TCPPort", "70000")},
         {{kPort, "S_0-P_0"}, {kAddress, "NA"}, {kTcpPort, "NA"}}},
        {"a port key the program does not offer",
         {{kPort, "COM1"}, {kAddress, "192.168.1.10"}, {kTcpPort, "502"}},
         {EthernetOnly("IpAddress", "192.168.1.10"), EthernetOnly("TCPPort", "502")},
         {{kPort, "COM1"}, {kAddress, "NA"}, {kTcpPort, "NA"}}},
        {"no port",
         {{kPort, ""}, {kAddress, "no address"}, {kTcpPort, "1502"}},
         {EthernetOnly("IpAddress", "no address"), EthernetOnly("TCPPort", "1502")},
         {{kAddress, "NA"}, {kTcpPort, "NA"}}},
        {"serial port as written",
         {{kPort, "S_1-P_2"}, {kAddress, "NA"}, {kTcpPort, "NA"}},
         {},
         {{kAddress, "NA"}, {kTcpPort, "NA"}}},
        {"the Ethernet port written otherwise",
         {{kPort, "s_0-e_0"}, {kAddress, "10.0.0.9"}, {kTcpPort, "1502"}},
         {EthernetOnly("IpAddress", "10.0.0.9"), EthernetOnly("TCPPort", "1502")},
         {{kAddress, "NA"}, {kTcpPort, "NA"}}},
        {"the Ethernet port keeps both",
         {{kAddress, "10.0.0.8"}, {kTcpPort, "65535"}},
         {},
         {{kAddress, "10.0.0.8"}, {kTcpPort, "65535"}}},
        // Keep-alive: a switch, and an interval of one second to a day, as the page takes them.
        {"keep-alive off", {{kEnable, "0"}}, {}, {{kEnable, "0"}}},
        {"keep-alive on", {{kEnable, "1"}}, {}, {{kEnable, "1"}}},
        {"keep-alive 7",
         {{kEnable, "7"}},
         {DeviceLine("KeepAliveEnable", "7", "lies outside 0 to 1 and was replaced by its default 0.")},
         {{kEnable, "0"}}},
        {"keep-alive 2",
         {{kEnable, "2"}},
         {DeviceLine("KeepAliveEnable", "2", "lies outside 0 to 1 and was replaced by its default 0.")},
         {{kEnable, "0"}}},
        {"keep-alive -1",
         {{kEnable, "-1"}},
         {DeviceLine("KeepAliveEnable", "-1", "lies outside 0 to 1 and was replaced by its default 0.")},
         {{kEnable, "0"}}},
        {"interval 1", {{kInterval, "1"}}, {}, {{kInterval, "1"}}},
        {"interval 86400", {{kInterval, "86400"}}, {}, {{kInterval, "86400"}}},
        {"interval 0",
         {{kInterval, "0"}},
         {DeviceLine("KeepAliveInterval", "0", "lies outside 1 to 86400 and was replaced by its default 10.")},
         {{kInterval, "10"}}},
        {"interval 86401",
         {{kInterval, "86401"}},
         {DeviceLine("KeepAliveInterval", "86401", "lies outside 1 to 86400 and was replaced by its default 10.")},
         {{kInterval, "10"}}},
        {"keep-alive 7 with interval 0",
         {{kEnable, "7"}, {kInterval, "0"}},
         {DeviceLine("KeepAliveEnable", "7", "lies outside 0 to 1 and was replaced by its default 0."),
          DeviceLine("KeepAliveInterval", "0", "lies outside 1 to 86400 and was replaced by its default 10.")},
         {{kEnable, "0"}, {kInterval, "10"}}},
        // The pulse frequency within the range its page takes, as the file writes it: two decimals.
        {"frequency at its least", {{kDoFrequency, "0.10"}}, {}, {{kDoFrequency, "0.10"}}},
        {"frequency at its most", {{kDoFrequency, "1000.00"}}, {}, {{kDoFrequency, "1000.00"}}},
        {"frequency below its least",
         {{kDoFrequency, "0.09"}},
         {FrequencyLine(doList, "0.09", kFrequencyReplaced)},
         {{kDoFrequency, "1.00"}}},
        {"frequency past its most",
         {{kDoFrequency, "1000.01"}},
         {FrequencyLine(doList, "1000.01", kFrequencyReplaced)},
         {{kDoFrequency, "1.00"}}},
        {"frequency 1e39",
         {{kDoFrequency, "1e39"}},
         {FrequencyLine(doList, "1e39", kFrequencyReplaced)},
         {{kDoFrequency, "1.00"}}},
        {"frequency past every double",
         {{kDoFrequency, "1e999"}},
         {FrequencyLine(doList, "1e999", kFrequencyReplaced)},
         {{kDoFrequency, "1.00"}}},
        {"frequency nan",
         {{kDoFrequency, "nan"}},
         {FrequencyLine(doList, "nan", kFrequencyReplaced)},
         {{kDoFrequency, "1.00"}}},
        {"frequency inf",
         {{kDoFrequency, "inf"}},
         {FrequencyLine(doList, "inf", kFrequencyReplaced)},
         {{kDoFrequency, "1.00"}}},
        {"frequency -inf",
         {{kDoFrequency, "-inf"}},
         {FrequencyLine(doList, "-inf", kFrequencyReplaced)},
         {{kDoFrequency, "1.00"}}},
        {"frequency rounded into the range", {{kDoFrequency, "1000.004"}}, {}, {{kDoFrequency, "1000.00"}}},
        // Read in part: the line names the value the file then holds, with its two decimals.
        {"frequency read in part",
         {{kDoFrequency, "192.168.1.1"}},
         {FrequencyLine(doList, "192.168.1.1", "was read as 192.17: only the number it starts with counts.")},
         {{kDoFrequency, "192.17"}}},
        {"relay frequency 1e39",
         {{kRelayFrequency, "1e39"}},
         {FrequencyLine(relayList, "1e39", kFrequencyReplaced)},
         {{kRelayFrequency, "1.00"}}},
        {"relay frequency at its least", {{kRelayFrequency, "0.10"}}, {}, {{kRelayFrequency, "0.10"}}},
        {"in/output frequency 1e39",
         {{kDioFrequency, "1e39"}},
         {FrequencyLine(dioList, "1e39", kFrequencyReplaced)},
         {{kDioFrequency, "1.00"}}},
        {"in/output frequency at its most", {{kDioFrequency, "1000"}}, {}, {{kDioFrequency, "1000.00"}}},
    };
    for (const Row& row : rows)
        Check(saved, row);
}

} // namespace
