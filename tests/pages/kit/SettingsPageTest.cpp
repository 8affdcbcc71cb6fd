// The settings-page shape and the bindings under it: filling on show, one report naming every
// bad field, focus on the first, storing and writing on Apply with the log line; the busy flag.
#include "CSettingsPage.h"
#include "KitTemplates.h"
#include "LanguagePack.h"
#include "PageConversions.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// One field for each bound control. The defaulted == lets the tests compare whole records.
struct ServerRecord {
    QString Host;
    qint32 Port = 0;
    qint32 Mode = 0;
    QString Address;
    qint32 Enable = 0;
    quint32 Mask = 0;
    friend bool operator==(const ServerRecord&, const ServerRecord&) = default;
};

// Where the test page keeps its record, standing in for the model's setter and getter.
ServerRecord g_stored;

constexpr ControlId kLabelHost{30, ControlType::Static};
constexpr ControlId kEditHost{31, ControlType::Edit};
constexpr ControlId kLabelPort{32, ControlType::Static};
constexpr ControlId kEditPort{33, ControlType::Edit};
constexpr ControlId kComboMode{34, ControlType::DropList};
constexpr ControlId kEditAddress{35, ControlType::Edit};
constexpr ControlId kCheckEnable{36, ControlType::CheckBox};
constexpr ControlId kEditMask{37, ControlType::Edit};
constexpr ControlId kButtonApply{38, ControlType::Button};
// Every control the page binds or uses. The first test checks that the template holds each one
// with its type.
constexpr ControlId kServerControls[] = {kLabelHost,   kEditHost,    kLabelPort, kEditPort,   kComboMode,
                                         kEditAddress, kCheckEnable, kEditMask,  kButtonApply};

// Its last two numbers are the range that a refused port names (1 to 65535). Port 25 also matters
// to the page's own cross-field rule.
constexpr SettingTriple kPortTriple{25, 1, 65535};
// AsIndex shows a record value as the mode at that index, so Mode 1 is "Plain". An index past the
// list shows as empty text.
const QStringList kModes{QStringLiteral("Off"), QStringLiteral("Plain"), QStringLiteral("TLS")};

class ServerPage : public CSettingsPage<ServerRecord> {
public:
    explicit ServerPage(IPageHost* host)
        : CSettingsPage(KitTemplate(9100, {{kLabelHost, 0, 0, "Host name:"},
                                           {kEditHost, 0, 1},
                                           {kLabelPort, 1, 0, "Port:"},
                                           {kEditPort, 1, 1},
                                           {kComboMode, 2, 1},
                                           {kEditAddress, 3, 1},
                                           {kCheckEnable, 4, 1, "Enable"},
                                           {kEditMask, 5, 1},
                                           {kButtonApply, 6, 1, "Apply"}}),
                        host, kButtonApply)
    {
        // The binding order is the order of lines in the error report. A field is named by its
        // label's text without the colon (for example "Host name"), or by the string given.
        Bindings()
            .Bind(kEditHost, kLabelHost, &ServerRecord::Host, AsRequiredText(64))
            .Bind(kEditPort, kLabelPort, &ServerRecord::Port, AsNumber{kPortTriple})
            .Bind(kComboMode, "Mode", &ServerRecord::Mode, AsIndex{kModes})
            .Bind(kEditAddress, "Address", &ServerRecord::Address, AsIPv4{})
            .Bind(kCheckEnable, "Enable", &ServerRecord::Enable, AsCheck{})
            .Bind(kEditMask, "Mask", &ServerRecord::Mask, AsHex{0xFFFF});
    }
    int userEdits = 0;

protected:
    bool OnInitDialog() override
    {
        // Counts only the user's changes; filling the page on show must not raise it.
        OnUserChange(kEditHost, [this] { ++userEdits; });
        return true;
    }
    ServerRecord ReadRecord(const CDataCenter&) const override { return g_stored; }
    void WriteRecord(CDataCenter&, const ServerRecord& record) override { g_stored = record; }
    QString AppliedLogLine() const override { return QStringLiteral("[Server] Apply setting successfully"); }
    // A rule across fields: mode 2, TLS, with port 25 is refused, and the error is tied to the
    // port edit so that the port edit gets the focus.
    void CheckRecord(const ServerRecord& record, ValidationReport& report) const override
    {
        if (record.Mode == 2 && record.Port == 25)
            report.Add(FormatItemErrorLine(QStringLiteral("Port")), control(kEditPort));
    }
};

// Passed to RunPageCase so it can read what Apply wrote.
ServerRecord storedRecord(const CDataCenter&)
{
    return g_stored;
}

ServerRecord sampleRecord()
{
    // Mask 0x1A is shown as "1A" and Mode 1 as "Plain" when the page is filled.
    return {QStringLiteral("mail"), 587, 1, QStringLiteral("10.0.0.2"), 1, 0x1A};
}

class SettingsPageTest : public testing::Test {
protected:
    // g_stored is global and shared by all tests, so each test starts from the sample record.
    void SetUp() override { g_stored = sampleRecord(); }

    PageHarness<ServerPage> harness_;
    const TreeNodeInfo node_ = NodeFor(125, QStringLiteral("Server"));
};

TEST_F(SettingsPageTest, ShowingFillsEveryBoundControlWithoutRunningChangeHandlers)
{
    harness_.Show(node_);
    ServerPage& page = harness_.page();
    EXPECT_EQ(page.itemText(kEditHost), QStringLiteral("mail"));
    EXPECT_EQ(page.itemText(kEditPort), QStringLiteral("587"));
    EXPECT_EQ(page.itemText(kComboMode), QStringLiteral("Plain"));
    EXPECT_EQ(page.itemText(kEditAddress), QStringLiteral("10.0.0.2"));
    EXPECT_TRUE(page.isItemChecked(kCheckEnable));
    // The mask is shown in upper-case hex without a prefix.
    EXPECT_EQ(page.itemText(kEditMask), QStringLiteral("1A"));
    EXPECT_EQ(page.userEdits, 0) << "filling is not the user's edit";
    harness_.Set({{kEditHost, QStringLiteral("smtp")}});
    EXPECT_EQ(page.userEdits, 1);
    // Fails if any declared control is missing from the template or has another type there.
    EXPECT_TRUE(ControlsMissingFromTemplate(*page.dialogTemplate(), kServerControls).isEmpty());
    harness_.Screenshot(QStringLiteral("kit-settings-page"));
}

TEST_F(SettingsPageTest, ApplyWritesWhatPassesAndReportsEveryBadField)
{
    const QString hostTooLong = QString(65, u'h');
    const QString logLine = QStringLiteral("[Server] Apply setting successfully");
    const std::vector<PageCase<ServerRecord>> cases = {
        {"all fields changed",
         {{kEditHost, QStringLiteral("smtp.example")},
          {kEditPort, QStringLiteral("2525")},
          {kComboMode, 2},
          {kEditAddress, QStringLiteral("192.168.1.20")},
          {kCheckEnable, false},
          {kEditMask, QStringLiteral("ff")}},
         kButtonApply,
         [](ServerRecord& r) {
             // The whole record after Apply. The unchecked box becomes 0, and "ff" becomes 0xFF.
             r = {QStringLiteral("smtp.example"), 2525, 2, QStringLiteral("192.168.1.20"), 0, 0xFF};
         },
         {logLine},
         {}},
        {"bounds of the triple pass",
         {{kEditPort, QStringLiteral("65535")}},
         kButtonApply,
         [](ServerRecord& r) { r.Port = 65535; },
         {logLine},
         {}},
        {"every bad field in one box, in table order",
         {{kEditHost, QString()},
          {kEditPort, QStringLiteral("0")},
          {kEditAddress, QStringLiteral("10.0.0")},
          {kEditMask, QStringLiteral("10000")}},
         kButtonApply,
         nullptr,
         {},
         {FormatNoEntryLine(QStringLiteral("Host name")) + FormatRangeErrorLine(QStringLiteral("Port"), 1, 65535) +
          FormatInvalidItemLine(QStringLiteral("Address")) + FormatInvalidItemLine(QStringLiteral("Mask"))}},
        {"text over 64 bytes",
         {{kEditHost, hostTooLong}},
         kButtonApply,
         nullptr,
         {},
         {FormatLimitErrorLine(QStringLiteral("Host name"), 64)}},
        {"a number with text after it: named as no number, never taken as its leading 25",
         {{kEditPort, QStringLiteral("25x")}},
         kButtonApply,
         nullptr,
         {},
         {QStringLiteral("Port: \"25x\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only "
                         "in front (such as 250).\r\n")}},
        {"the page's own rule across fields",
         {{kComboMode, 2}, {kEditPort, QStringLiteral("25")}},
         kButtonApply,
         nullptr,
         {},
         {FormatItemErrorLine(QStringLiteral("Port"))}},
    };
    // Rows here run one after another without restoring g_stored, unlike the boundary test below.
    for (const auto& row : cases)
        RunPageCase(harness_, row, storedRecord, node_);
}

// Each conversion at both ends of what it takes and one step past each.
TEST_F(SettingsPageTest, EveryConversionAtBothEndsAndOneStepPast)
{
    const QString logLine = QStringLiteral("[Server] Apply setting successfully");
    const QString portRefused = FormatRangeErrorLine(QStringLiteral("Port"), 1, 65535);
    const QString hostLimit = FormatLimitErrorLine(QStringLiteral("Host name"), 64);
    const QString badAddress = FormatInvalidItemLine(QStringLiteral("Address"));
    const QString badMask = FormatInvalidItemLine(QStringLiteral("Mask"));
    // é takes two bytes in UTF-8: 32 of them make 64 bytes and pass, and one more 'h' makes 65 and
    // is refused.
    const QString twoByteLetter(1, QChar(0xE9));
    const std::vector<PageCase<ServerRecord>> cases = {
        {"port at its minimum", {{kEditPort, QStringLiteral("1")}}, kButtonApply,
         [](ServerRecord& r) { r.Port = 1; }, {logLine}, {}},
        {"port at its maximum", {{kEditPort, QStringLiteral("65535")}}, kButtonApply,
         [](ServerRecord& r) { r.Port = 65535; }, {logLine}, {}},
        {"port below", {{kEditPort, QStringLiteral("0")}}, kButtonApply, nullptr, {}, {portRefused}},
        {"port above", {{kEditPort, QStringLiteral("65536")}}, kButtonApply, nullptr, {}, {portRefused}},
        {"host of 64 bytes", {{kEditHost, QString(64, u'h')}}, kButtonApply,
         [](ServerRecord& r) { r.Host = QString(64, u'h'); }, {logLine}, {}},
        {"host of 64 bytes in two-byte letters", {{kEditHost, twoByteLetter.repeated(32)}}, kButtonApply,
         [&](ServerRecord& r) { r.Host = twoByteLetter.repeated(32); }, {logLine}, {}},
        {"host of 65 bytes", {{kEditHost, twoByteLetter.repeated(32) + u'h'}}, kButtonApply, nullptr, {},
         {hostLimit}},
        {"mask at its minimum", {{kEditMask, QStringLiteral("0")}}, kButtonApply,
         [](ServerRecord& r) { r.Mask = 0; }, {logLine}, {}},
        {"mask at its maximum", {{kEditMask, QStringLiteral("FFFF")}}, kButtonApply,
         [](ServerRecord& r) { r.Mask = 0xFFFF; }, {logLine}, {}},
        {"mask above", {{kEditMask, QStringLiteral("10000")}}, kButtonApply, nullptr, {}, {badMask}},
        {"highest address", {{kEditAddress, QStringLiteral("255.255.255.255")}}, kButtonApply,
         [](ServerRecord& r) { r.Address = QStringLiteral("255.255.255.255"); }, {logLine}, {}},
        {"an octet above 255", {{kEditAddress, QStringLiteral("10.0.0.256")}}, kButtonApply, nullptr, {},
         {badAddress}},
        {"two parts", {{kEditAddress, QStringLiteral("10.1")}}, kButtonApply, nullptr, {}, {badAddress}},
        {"three parts", {{kEditAddress, QStringLiteral("10.0.1")}}, kButtonApply, nullptr, {}, {badAddress}},
        {"five parts", {{kEditAddress, QStringLiteral("10.0.0.1.2")}}, kButtonApply, nullptr, {}, {badAddress}},
    };
    for (const auto& row : cases) {
        // Resetting before each row makes every expected record start from the sample values.
        g_stored = sampleRecord();
        RunPageCase(harness_, row, storedRecord, node_);
    }
}

TEST_F(SettingsPageTest, TheFirstBadFieldGetsTheFocus)
{
    harness_.Show(node_);
    harness_.page().activateWindow();
    // Both port and mask are bad. The port is bound first, so it is the one that gets the focus.
    harness_.Set({{kEditPort, QStringLiteral("0")}, {kEditMask, QStringLiteral("zz")}});
    harness_.Press(kButtonApply);
    EXPECT_EQ(harness_.page().window()->focusWidget(), harness_.page().control(kEditPort));
    // A refused Apply stores nothing.
    EXPECT_EQ(g_stored, sampleRecord());
}

TEST_F(SettingsPageTest, ShowingAgainDropsEditsThatWereNotApplied)
{
    harness_.Show(node_);
    harness_.Set({{kEditHost, QStringLiteral("changed")}});
    // Showing the page again refills it from the stored record, so the unapplied host edit and the
    // working copy both return to the sample.
    harness_.Show(node_);
    EXPECT_EQ(harness_.page().itemText(kEditHost), QStringLiteral("mail"));
    EXPECT_EQ(harness_.page().WorkingCopy(), sampleRecord());
}

TEST(PageBindingsTest, FocusBringsTheTabOfTheControlToTheFront)
{
    QTabWidget tabs;
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* edit = new QLineEdit(second);
    tabs.addTab(first, QStringLiteral("One"));
    tabs.addTab(second, QStringLiteral("Two"));
    tabs.show();
    tabs.activateWindow();
    ValidationReport report;
    // A line without text is not recorded as a failure and marks no control.
    report.Add(QString(), edit); // an empty line marks nothing
    EXPECT_EQ(report.FirstFailingControl(), nullptr);
    report.Add(QStringLiteral("bad\r\n"), edit);
    // The edit lives on the second tab, so focusing it must make that tab current as well.
    FocusControlAndItsTab(report.FirstFailingControl());
    EXPECT_EQ(tabs.currentWidget(), second);
    EXPECT_EQ(tabs.focusWidget(), edit);
}

TEST(PageBindingsTest, ColumnsShowFieldsAsTheirControlsDo)
{
    PageBindings<ServerRecord> bindings;
    bindings.Bind(kComboMode, "Mode", &ServerRecord::Mode, AsIndex{kModes})
        .Bind(kEditMask, "Mask", &ServerRecord::Mask, AsHex{})
        .Bind(kCheckEnable, "Enable", &ServerRecord::Enable, AsCheck{});
    // A checked box shows as "1". kEditHost has no binding here, so its column text is empty.
    EXPECT_EQ(bindings.ColumnTexts({kComboMode, kEditMask, kCheckEnable, kEditHost}, sampleRecord()),
              (QStringList{QStringLiteral("Plain"), QStringLiteral("1A"), QStringLiteral("1"), QString()}));
    ServerRecord outOfList = sampleRecord();
    outOfList.Mode = 7;
    EXPECT_EQ(bindings.ColumnText(kComboMode, outOfList), QString());
}

TEST(ControlIdTest, EveryDeclaredControlIsInTheTemplateWithItsType)
{
    const DialogTemplate page = KitTemplate(9100, {{kEditHost}, {kEditPort}});
    const ControlId declared[] = {kEditHost, kEditPort};
    EXPECT_TRUE(ControlsMissingFromTemplate(page, declared).isEmpty());
    // A known id with the wrong type and an unknown id each give one problem line, and each line
    // names the id.
    const ControlId wrong[] = {{kEditPort.id, ControlType::DropList}, {4711, ControlType::Edit}};
    const QStringList problems = ControlsMissingFromTemplate(page, wrong);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("33"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(QStringLiteral("4711"))) << problems[1].toStdString();
    // A template number that names no template gives a single problem, not one for each control.
    EXPECT_EQ(ControlsMissingFromTemplate(99999, wrong).size(), 1);
}

} // namespace
