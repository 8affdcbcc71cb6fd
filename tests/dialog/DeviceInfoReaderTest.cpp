/*
 * Checks how a controller's device information XML is read. CDeviceInfoReader turns the file into
 * display lines, a slot count and a device slot layout, while ReadModuleFirmwareList and
 * ReadCalibrationModules read the same file into their own lists and refuse a bad slot in the same
 * words. The fixture writes each test's XML to one fixed file name in a temporary folder, so every
 * write replaces the previous file at that path. Further tests cover the model-name table, the
 * comparison of the device layout with a project's DeviceConfiguration, and the texts for error
 * slots, result words, log types and IEC resources.
 */
#include "CDeviceInfoReader.h"
#include "DeviceInfoLists.h"
#include "DeviceInfoTexts.h"
#include "DeviceResultTexts.h"
#include "LanguagePack.h"
#include "ResultCodes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Owns a temporary folder that lives as long as the test, so the files written into it go away
// with the fixture.
class DeviceInfoFileTest : public testing::Test {
protected:
    // Wraps body in an XML declaration and an x5_Info root element, then returns the path. The
    // file is truncated first, so a test that calls write twice reads only the second body. A
    // failed open is only a non-fatal expectation, and the path is still returned.
    QString write(const QString& body)
    {
        const QString path = folder_.filePath(QStringLiteral("x5_Info.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\"?>\n<x5_Info>\n" + body.toUtf8() + "</x5_Info>\n");
        return path;
    }

    QTemporaryDir folder_;
};

// Puts a power module and the CPU both in slot 0, and a third module in slot 3 with config_error
// set to 1. eth0 holds nested mac and ip elements, and System carries two attributes, each of
// which the tests expect as a line of its own.
const QString kSlots = QStringLiteral(
    "<System Total_slots=\"8\" Firmware=\"2.1\"/>\n"
    "<slot value=\"0\" name=\"PWR-24\" version=\"1.0\" apid=\"0x8000890A\" config_error=\"0\"/>\n"
    "<slot value=\"0\" name=\"ulTEK 4100-CPU35-C-T\" version=\"1.2\" serial_number=\"SN9\" apid=\"0x80008924\"/>\n"
    "<slot value=\"3\" name=\"42M-5470\" version=\"2.0\" apid=\"0x80008924\" config_error=\"1\"/>\n"
    "<eth0 name=\"eth0\"><mac value=\"00-11-22-33-44-55\"/><ip value=\"127.0.0.1\"/></eth0>\n");

TEST_F(DeviceInfoFileTest, InformationListShowsMarksAttributesAndErrors)
{
    CDeviceInfoReader reader;
    // The list starts non-empty, so the expected result shows that LoadDeviceInfoFile replaces the
    // list rather than appending to it.
    QStringList lines{QStringLiteral("old line")};
    EXPECT_EQ(reader.LoadDeviceInfoFile(&lines, write(kSlots)), kS_OK);
    // The two slot 0 entries are told apart by (PWR) and (CPU). Each slot line ends with a blank
    // after its last value. config_error of 1 adds the error mark, and 0 adds nothing.
    EXPECT_EQ(lines, QStringList({
                         QStringLiteral("System=8"),
                         QStringLiteral("System=2.1"),
                         QStringLiteral("slot 0(PWR)=PWR-24 1.0 "),
                         QStringLiteral("slot 0(CPU)=ulTEK 4100-CPU35-C-T 1.2 SN9 "),
                         QStringLiteral("slot 3=42M-5470 2.0 (config. error)"),
                         QStringLiteral("eth0=eth0"),
                         QStringLiteral("mac=00-11-22-33-44-55"),
                         QStringLiteral("ip=127.0.0.1"),
                     }));
    // The count is Total_slots, 8, not the number of slot elements, which is 3. Layout entry 2 is
    // the module in slot 3.
    EXPECT_EQ(reader.DeviceSlotCount(), 8);
    EXPECT_TRUE(reader.IsLayoutKnown());
    ASSERT_EQ(reader.DeviceLayout().size(), 3u);
    EXPECT_EQ(reader.DeviceLayout()[2].slot, 3);
    EXPECT_EQ(reader.DeviceLayout()[2].APID, QStringLiteral("0x80008924"));
}

TEST_F(DeviceInfoFileTest, SlotCountFromATotalSlotsElement)
{
    CDeviceInfoReader reader;
    QStringList lines;
    EXPECT_EQ(reader.LoadDeviceInfoFile(&lines, write(QStringLiteral("<Total_slots value=\"5\"/><slot value=\"1\"/>"))),
              kS_OK);
    // When there is no System element, a Total_slots element gives the count through its value
    // attribute, here 5.
    EXPECT_EQ(lines.first(), QStringLiteral("Total_slots=5"));
    EXPECT_EQ(reader.DeviceSlotCount(), 5);
    EXPECT_FALSE(reader.IsLayoutKnown()); // no apid anywhere: no comparison before a send
}

TEST_F(DeviceInfoFileTest, AnUnreadableFileLeavesTheListEmptyAndTheLayout)
{
    CDeviceInfoReader reader;
    QStringList lines;
    ASSERT_EQ(reader.LoadDeviceInfoFile(&lines, write(kSlots)), kS_OK);
    const QString broken = folder_.filePath(QStringLiteral("broken.xml"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<x5_Info><slot");
    file.close();
    // The first load gave the reader a three-entry layout. The truncated second file fails and
    // empties the line list, but that earlier layout is kept.
    EXPECT_EQ(reader.LoadDeviceInfoFile(&lines, broken), kE_FAIL);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(reader.DeviceLayout().size(), 3u);
}

TEST_F(DeviceInfoFileTest, FirmwareAndCalibrationListsOfTheSameFile)
{
    QStringList firmware;
    QString refusal;
    // This list differs from the information list: there is no trailing blank, no config-error
    // mark, and mac and ip keep a blank before the equals sign.
    ASSERT_EQ(ReadModuleFirmwareList(write(kSlots), firmware, refusal), kS_OK);
    EXPECT_EQ(firmware, QStringList({
                            QStringLiteral("System=8"),
                            QStringLiteral("System=2.1"),
                            QStringLiteral("slot 0(PWR)=PWR-24 1.0"),
                            QStringLiteral("slot 0(CPU)=ulTEK 4100-CPU35-C-T 1.2 SN9"),
                            QStringLiteral("slot 3=42M-5470 2.0"),
                            QStringLiteral("eth0=eth0"),
                            QStringLiteral("mac =00-11-22-33-44-55"),
                            QStringLiteral("ip =127.0.0.1"),
                        }));

    CalibrationModules modules;
    ASSERT_EQ(ReadCalibrationModules(write(kSlots), modules, refusal), kS_OK);
    // Calibration lines drop the (PWR) and (CPU) marks and the serial number. mid(2, 3) skips the
    // two System lines.
    EXPECT_EQ(modules.lines.mid(2, 3),
              QStringList({QStringLiteral("slot 0=PWR-24 1.0"), QStringLiteral("slot 0=ulTEK 4100-CPU35-C-T 1.2"),
                           QStringLiteral("slot 3=42M-5470 2.0")}));
    // Only slot 3 is offered, with 8 channels. Both slot 0 modules are listed but not offered.
    EXPECT_EQ(modules.offeredSlots, QList<int>{3});
    EXPECT_EQ(modules.channelCounts[3], 8);
}

TEST_F(DeviceInfoFileTest, CalibrationSkipsSlotsItCannotIndex)
{
    CalibrationModules modules;
    QString refusal;
    const QString body = QStringLiteral("<slot value=\"9\" name=\"42M-5480\"/><slot value=\"65535\" name=\"42M-5480\"/>"
                                        "<slot value=\"8\" name=\"42M-5480\"/><slot value=\"0\" name=\"42M-5470\"/>");
    // Slots 9 and 65535 lie past 8 and are listed but not offered. Slots 8 and 0 are offered in
    // file order, the 42M-5480 with 6 channels and the 42M-5470 with 8.
    ASSERT_EQ(ReadCalibrationModules(write(body), modules, refusal), kS_OK);
    EXPECT_EQ(modules.offeredSlots, QList<int>({8, 0})) << "slots 0 to 8, both ends held";
    EXPECT_EQ(modules.channelCounts[8], 6);
    EXPECT_EQ(modules.channelCounts[0], 8);
    EXPECT_EQ(modules.lines.size(), 4) << "later slots listed, not offered";
    EXPECT_TRUE(refusal.isEmpty());
}

// The information list, the module firmware list and the calibration list read a slot by the one
// rule: a file naming a slot by no number, or a slot twice, is refused whole, in the same words, by
// each of them.
TEST_F(DeviceInfoFileTest, EveryReaderRefusesASlotThatIsNoSlotNumberInTheSameWords)
{
    // %1 is the slot attribute exactly as written, so an empty attribute shows as empty quotes.
    const QString refused = QStringLiteral("The device information the controller sent gives slot \"%1\", which is "
                                           "no slot number (a whole number from 0 to 65535); it was refused.");
    const QString twice = QStringLiteral("The device information the controller sent lists more than one module in "
                                         "slot 1; it was refused.");
    // Each case adds a second module after the one in slot 1. An empty refusal selects kS_OK, and
    // a non-empty one selects kE_FAIL and is also the text both free readers must give. The
    // rejected values include 65536, just past the range, and one too large for 32 bits. Slot 1 is
    // rejected as a duplicate. Slot 65535 is accepted but not offered for calibration.
    const struct {
        const char* slot;
        QString refusal;      // empty: taken
        QList<int> offered;   // the calibration slots offered when taken
    } cases[] = {
        {"4294967296", refused.arg(QStringLiteral("4294967296")), {}},
        {"65536", refused.arg(QStringLiteral("65536")), {}},
        {"-1", refused.arg(QStringLiteral("-1")), {}},
        {"x", refused.arg(QStringLiteral("x")), {}},
        {"", refused.arg(QString()), {}},
        {"65535", {}, {1}},
        {"0", {}, {1, 0}},
        {"1", twice, {}},
        {"2", {}, {1, 2}},
    };
    // Each round uses a new reader and fresh outputs, so nothing carries over between cases; only
    // the file at the same path is rewritten.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const QString path = write(QStringLiteral("<System Total_slots=\"2\"/><slot value=\"1\" name=\"42M-5480\"/>"
                                                  "<slot value=\"%1\" name=\"42M-5470\"/>")
                                       .arg(QLatin1String(c.slot)));
        const int expected = c.refusal.isEmpty() ? kS_OK : kE_FAIL;
        CDeviceInfoReader reader;
        QStringList information;
        EXPECT_EQ(reader.LoadDeviceInfoFile(&information, path), expected);
        QStringList firmware;
        QString firmwareRefusal;
        EXPECT_EQ(ReadModuleFirmwareList(path, firmware, firmwareRefusal), expected);
        CalibrationModules calibration;
        QString calibrationRefusal;
        EXPECT_EQ(ReadCalibrationModules(path, calibration, calibrationRefusal), expected);
        EXPECT_EQ(firmwareRefusal, c.refusal);
        EXPECT_EQ(calibrationRefusal, c.refusal);
        if (c.refusal.isEmpty()) {
            // Three lines: one for System's single attribute, plus one for each of the two slots.
            EXPECT_EQ(firmware.size(), 3);
            EXPECT_EQ(calibration.offeredSlots, c.offered);
            continue;
        }
        // On refusal, the reader's FailureText matches the wording of the free readers. Every
        // output is emptied, including the line for the slot 1 module that was read before the bad
        // entry.
        EXPECT_EQ(reader.FailureText(), c.refusal);
        EXPECT_TRUE(information.isEmpty());
        EXPECT_TRUE(firmware.isEmpty()) << "the module in slot 1 is not listed either";
        EXPECT_TRUE(calibration.lines.isEmpty());
        EXPECT_TRUE(calibration.offeredSlots.isEmpty());
    }
}

// Slot 0 holds the CPU and, beside it, a power module: that pair is no slot listed twice; two CPUs,
// two power modules or another module beside the CPU are.
TEST_F(DeviceInfoFileTest, OnlyAPowerModuleSharesSlotZero)
{
    const QString cpu = QStringLiteral("<slot value=\"0\" name=\"ulTEK 4100-CPU35-C-T\" apid=\"0x80008924\"/>");
    const QString power = QStringLiteral("<slot value=\"0\" name=\"PWR-24\" apid=\"0x8000890A\"/>");
    const QString input = QStringLiteral("<slot value=\"0\" name=\"42M-5480\" apid=\"0x2\"/>");
    const QString twice = QStringLiteral("The device information the controller sent lists more than one module in "
                                         "slot 0; it was refused.");
    // For the accepted pair, order does not matter. Two power modules are refused even when a CPU
    // is present.
    const struct {
        const char* label;
        QString listed;
        QString refusal; // empty: taken
    } cases[] = {
        {"a power module beside the CPU", power + cpu, {}},
        {"the CPU beside a power module", cpu + power, {}},
        {"two CPUs", cpu + cpu, twice},
        {"two power modules", power + power + cpu, twice},
        {"an input module beside the CPU", cpu + input, twice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = write(QStringLiteral("<System Total_slots=\"2\"/>") + c.listed);
        CDeviceInfoReader reader;
        QStringList information;
        EXPECT_EQ(reader.LoadDeviceInfoFile(&information, path), c.refusal.isEmpty() ? kS_OK : kE_FAIL);
        QStringList firmware;
        QString refusal;
        // The return value is not checked here; only the refusal text is compared.
        ReadModuleFirmwareList(path, firmware, refusal);
        EXPECT_EQ(refusal, c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(reader.FailureText(), c.refusal);
        }
    }
}

TEST_F(DeviceInfoFileTest, AFileThatDoesNotParseIsRefusedAsAFailedFetch)
{
    // A body of only "<slot" does not parse. Both free readers then give the generic fetch-failure
    // text instead of a slot refusal.
    const QString path = write(QStringLiteral("<slot"));
    QStringList firmware;
    QString firmwareRefusal;
    EXPECT_EQ(ReadModuleFirmwareList(path, firmware, firmwareRefusal), kE_FAIL);
    CalibrationModules calibration;
    QString calibrationRefusal;
    EXPECT_EQ(ReadCalibrationModules(path, calibration, calibrationRefusal), kE_FAIL);
    EXPECT_EQ(firmwareRefusal, QStringLiteral("Get device information fail."));
    EXPECT_EQ(calibrationRefusal, QStringLiteral("Get device information fail."));
}

TEST(ModelTableTest, NamesTheControllerByItsCpuModuleAndSlotCount)
{
    // The name depends on both the APID and the slot count: the same APID with 4 slots gives no
    // name. 0x80008511 is named with a count of 0.
    EXPECT_EQ(GetModelNameForApid(QStringLiteral("0x80000189"), 5), QStringLiteral("ulTEK 4200-5-C-T"));
    EXPECT_EQ(GetModelNameForApid(QStringLiteral("0x8000018f"), 9), QStringLiteral("ulTEK 4200-9-IEC-T"));
    EXPECT_EQ(GetModelNameForApid(QStringLiteral("0x80000189"), 4), QString());
    EXPECT_EQ(GetModelNameForApid(QStringLiteral("0x80008511"), 0), QStringLiteral("ulTEK 2301-IEC-T"));
    // A differing first argument still matches when the second argument names the model that the
    // APID and count give. With no name, equal APID strings match.
    EXPECT_TRUE(
        IsSameController(QStringLiteral("x"), QStringLiteral("ulTEK 4200-5-C-T"), QStringLiteral("0x80000189"), 5));
    EXPECT_FALSE(
        IsSameController(QStringLiteral("x"), QStringLiteral("ulTEK 4200-9-C-T"), QStringLiteral("0x80000189"), 5));
    EXPECT_TRUE(IsSameController(QStringLiteral("0x1"), QString(), QStringLiteral("0x1"), 0));
}

TEST(LayoutCheckTest, MarksSlotsWhoseModulesDiffer)
{
    const std::vector<SlotConfigEntry> project{
        {0, QStringLiteral("ulTEK 4200-5-C-T"), QStringLiteral("0x80000189"), 0},
        {1, QStringLiteral("DI"), QStringLiteral("0x8000AB01"), 0},
        {2, QStringLiteral("DO"), QStringLiteral("0x8000CD01"), 0},
    };
    std::vector<SlotConfigEntry> device{
        {0, QStringLiteral("PWR"), QStringLiteral("0X8000890B"), 0},  // power ids are not compared
        {1, QStringLiteral("DI"), QStringLiteral("0x8000AB01FF"), 0}, // first 8 characters equal
        {2, QStringLiteral("AI"), QStringLiteral("0x8000EF01"), 0},
    };
    // A true result means some difference was found. Each device entry's differs field is set to 0
    // or 1 for its slot, and only slot 2 is marked.
    EXPECT_TRUE(MarkLayoutDifferences(device, project, 5));
    EXPECT_EQ(device[0].differs, 0);
    EXPECT_EQ(device[1].differs, 0);
    EXPECT_EQ(device[2].differs, 1);

    std::vector<SlotConfigEntry> same{project[0], project[1], project[2]};
    // Identical lists give false. Dropping one entry gives true even though every remaining slot
    // still matches.
    EXPECT_FALSE(MarkLayoutDifferences(same, project, 5));
    same.pop_back();
    EXPECT_TRUE(MarkLayoutDifferences(same, project, 5)); // counts differ
}

TEST(LayoutCheckTest, ReaderComparesTheProjectsDeviceConfiguration)
{
    QTemporaryDir folder;
    const QString info = folder.filePath(QStringLiteral("x5_Info.xml"));
    QFile file(info);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<x5_Info><System Total_slots=\"5\"/><slot value=\"0\" name=\"CPU\" apid=\"0x80000189\"/>"
               "<slot value=\"1\" name=\"DI\" apid=\"0x8000AB01\"/></x5_Info>");
    file.close();
    CDeviceInfoReader reader;
    // A null list pointer is accepted, and the reader still builds its layout.
    ASSERT_EQ(reader.LoadDeviceInfoFile(nullptr, info), kS_OK);

    // Builds the project configuration in memory as Slot_N children, each carrying Result, Name
    // and APID.
    XMLParserPtr parser(CreateXMLParser());
    IXMLElement* configuration = parser->CreateRoot(QStringLiteral("DeviceConfiguration"));
    IXMLElement* cpu = configuration->AddChild(QStringLiteral("Slot_0"));
    cpu->SetAttribute(QStringLiteral("Result"), QStringLiteral("0"));
    cpu->SetAttribute(QStringLiteral("Name"), QStringLiteral("ulTEK 4200-5-C-T"));
    // This differs from the device's 0x80000189, yet both share the first eight characters,
    // 0x800001, so slot 0 is not marked below. Slot 1, DO against DI, is marked.
    cpu->SetAttribute(QStringLiteral("APID"), QStringLiteral("0x80000180"));
    IXMLElement* di = configuration->AddChild(QStringLiteral("Slot_1"));
    di->SetAttribute(QStringLiteral("Result"), QStringLiteral("1"));
    di->SetAttribute(QStringLiteral("Name"), QStringLiteral("DO"));
    di->SetAttribute(QStringLiteral("APID"), QStringLiteral("0x8000CD01"));
    reader.ReadProjectSlotLayout(configuration);

    EXPECT_TRUE(reader.CompareLayouts());
    const auto layout = reader.DeviceLayout();
    EXPECT_EQ(layout[0].differs, 0);
    EXPECT_EQ(layout[1].differs, 1);

    // Read again (the next send): the project's layout is replaced, not appended to.
    reader.ReadProjectSlotLayout(configuration);
    EXPECT_EQ(reader.ProjectLayout().size(), 2u);
    // The root made by CreateRoot is released through the same parser.
    parser->Release(configuration);
}

TEST(DeviceInfoTextsTest, SlotsResultsLogTypesAndIecResources)
{
    // 0x10003 has bits set above the low 16, and only those low bits, 3, pick the slot.
    EXPECT_EQ(FormatErrorSlot(0), QStringLiteral("Slot 0(CPU)"));
    EXPECT_EQ(FormatErrorSlot(0x10003), QStringLiteral("Slot:3"));
    // 20 lies in the 17 to 32 range and gives no text. 40 gives a device error text.
    EXPECT_EQ(FormatErrorSlot(20), QString());
    EXPECT_FALSE(FormatErrorSlot(40).isEmpty());
    // Result words 0 and 2 have texts, and 3 has none.
    EXPECT_EQ(FormatResultWord(0), QStringLiteral(": Success"));
    EXPECT_EQ(FormatResultWord(2), QStringLiteral(": Invalid"));
    EXPECT_EQ(FormatResultWord(3), QString());
    // 65535 maps to language string 784. A type with no name, such as 42, is shown as its number.
    EXPECT_EQ(LogTypeName(65535), LoadLangString(784));
    EXPECT_EQ(LogTypeName(42), QStringLiteral("42"));
    // Each pair yields one line in input order, and the pair {9, 0} yields an empty string. An
    // empty input gives the single language string 845.
    EXPECT_EQ(FormatIecResourceLines({{101, 0}, {1, 77}, {9, 0}}),
              QStringList({QStringLiteral("Resource 0: Not Running"),
                           QStringLiteral("Resource 1: Running (Process ID = 77)"), QString()}));
    EXPECT_EQ(FormatIecResourceLines({}), QStringList{LoadLangString(845)});
}

// The low 16 bits name the slot: the CPU, slots 1 to 16 by number, 17 to 32 nothing, and from 33
// on a device error code. Each range is tried at both ends.
TEST(DeviceInfoTextsTest, ErrorSlotTextsAtTheEndsOfEachRange)
{
    QString code33;
    // The expected text for 33 comes from GetDeviceErrorText, so the test does not fix its
    // wording.
    GetDeviceErrorText(code33, 33);
    ASSERT_FALSE(code33.isEmpty());
    const struct {
        std::uint32_t value;
        QString text;
    } cases[] = {
        {0, QStringLiteral("Slot 0(CPU)")}, {1, QStringLiteral("Slot:1")}, {16, QStringLiteral("Slot:16")},
        {0x20010, QStringLiteral("Slot:16")}, {17, QString()}, {32, QString()}, {33, code33},
    };
    // The case 0x20010 shows that high bits are ignored, since its low 16 bits are 16.
    for (const auto& c : cases)
        EXPECT_EQ(FormatErrorSlot(c.value), c.text) << c.value;
}

} // namespace
