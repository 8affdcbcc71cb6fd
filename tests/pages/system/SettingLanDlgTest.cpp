// The LAN page: the address checks against the slot's other interfaces with Ethernet mode 0, none
// with mode 1, the refused addresses, the non-static option, stored addresses of fewer parts.
#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"
#include "CSettingLanDlg.h"
#include "InputNotice.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace {

// The rule this page applies to an interface's address, named in full: the device connection
// shares the string with a rule of its own.
const QString kNotUsable = QStringLiteral("The device address cannot be empty, 0.0.0.0 or 255.255.255.255.");

using Page = CSettingLanDlg;
// The node's name, which the log line of a written interface also carries.
const QString kNode = QStringLiteral("LAN");

// Fixture for the LAN tests. SetUp checks the controls against the template and requires a first
// LAN module with at least two interfaces. The helpers prepare that module's interfaces before
// Show.
class LanPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ExpectControlsMatchTemplate(Page::kTemplateId, Page::kControls);
        // A fatal failure here skips the test body, so record(), interfaceAt(0) and interfaceAt(1)
        // always meet a module with two interfaces.
        ASSERT_FALSE(model().NetworkSettings.empty()) << "the harness project has a LAN module";
        ASSERT_GE(record().Interfaces.size(), 2u);
        node_ = NodeFor(1001, kNode, record().SlotIndex);
    }
    CDataCenter& model() { return harness_.model(); }
    LanModuleSlotRecord& record() { return model().NetworkSettings.front(); }
    // Indexes into the first module's interfaces. Tests use only 0 and 1, which SetUp's size check
    // covers.
    LanPortSettingBlock& interfaceAt(int i) { return record().Interfaces[static_cast<size_t>(i)].Setting; }
    // Interface 0 is reset to its default block, and interface 1 is made static with the given
    // address and mask. Show comes last, so the page reads the prepared model.
    void ShowWithSecond(const char* address, const char* mask, int ethernetMode = 0)
    {
        record().EthernetMode = ethernetMode;
        interfaceAt(0) = {};
        interfaceAt(1).IPConfiguration = 0;
        interfaceAt(1).IpAddress = QString::fromUtf8(address);
        interfaceAt(1).Netmask = QString::fromUtf8(mask);
        harness_.Show(node_);
    }

    PageHarness<Page> harness_;
    TreeNodeInfo node_;
};

TEST_F(LanPageTest, ApplyChecksTheFirstInterfaceAgainstTheSecond)
{
    // The one log line that a written first interface gives, numbered 1.
    const QString written = FormatLangString(kStringEntryModified, kNode, 1);
    // The repeated-address line. An equal address also shares the network, so both lines come in
    // one message.
    const QString sameAddress = FormatItemErrorLine(QStringLiteral("IP address"));
    struct Case {
        const char* name;
        const char* secondAddress;
        const char* secondMask;
        // Mode 0 compares the edited interface with the slot's others, and mode 1 skips these
        // comparisons. The broadcast address is still refused in mode 1.
        int ethernetMode;
        const char* address;
        const char* mask;
        QStringList messages; // empty: written
    };
    const Case cases[] = {
        {"same network",
         "192.168.1.20",
         "255.255.255.0",
         0,
         "192.168.1.10",
         "255.255.255.0",
         {LoadLangString(Page::kStringSameNetwork)}},
        {"overlapping networks",
         "192.168.2.20",
         "255.255.255.0",
         0,
         "192.168.1.10",
         "255.255.0.0",
         {LoadLangString(Page::kStringOverlappingNetwork)}},
        {"the same address",
         "192.168.1.20",
         "255.255.255.0",
         0,
         "192.168.1.20",
         "255.255.255.0",
         {sameAddress + LoadLangString(Page::kStringSameNetwork)}},
        {"apart", "192.168.1.20", "255.255.255.0", 0, "10.0.0.1", "255.0.0.0", {}},
        // Both directions: the edited network wider or narrower than the stored one, down to one
        // address, and networks that touch without sharing an address.
        {"edited one bit wider",
         "192.168.1.20",
         "255.255.255.0",
         0,
         "192.168.0.10",
         "255.255.254.0",
         {LoadLangString(Page::kStringOverlappingNetwork)}},
        {"edited narrower, inside the stored network",
         "192.168.0.20",
         "255.255.0.0",
         0,
         "192.168.7.10",
         "255.255.255.0",
         {LoadLangString(Page::kStringOverlappingNetwork)}},
        {"edited one bit narrower",
         "192.168.0.20",
         "255.255.254.0",
         0,
         "192.168.1.10",
         "255.255.255.0",
         {LoadLangString(Page::kStringOverlappingNetwork)}},
        {"edited one address inside the stored network",
         "192.168.1.20",
         "255.255.255.0",
         0,
         "192.168.1.21",
         "255.255.255.255",
         {LoadLangString(Page::kStringOverlappingNetwork)}},
        {"edited network ends one below the stored one",
         "192.168.2.20",
         "255.255.255.0",
         0,
         "192.168.1.10",
         "255.255.254.0",
         {}},
        {"edited network starts one above the stored one",
         "192.168.0.20",
         "255.255.254.0",
         0,
         "192.168.2.10",
         "255.255.255.0",
         {}},
        {"switch mode: no comparisons", "192.168.1.20", "255.255.255.0", 1, "192.168.1.20", "255.255.255.0", {}},
        {"a stored address of three parts counts as blank",
         "192.168.1",
         "255.255.255.0",
         0,
         "192.168.1.0",
         "255.255.255.0",
         {}},
        {"0.0.0.0", "192.168.1.20", "255.255.255.0", 0, "0.0.0.0", "255.255.255.0", {kNotUsable}},
        {"blank", "192.168.1.20", "255.255.255.0", 0, "", "255.255.255.0", {kNotUsable}},
        {"broadcast", "192.168.1.20", "255.255.255.0", 1, "255.255.255.255", "255.255.255.0", {kNotUsable}},
        {"broadcast with the comparisons on",
         "192.168.1.20",
         "255.255.255.0",
         0,
         "255.255.255.255",
         "255.255.255.0",
         {kNotUsable}},
        // The usable addresses at both ends.
        {"0.0.0.1, the lowest", "192.168.1.20", "255.255.255.0", 0, "0.0.0.1", "255.255.255.0", {}},
        {"255.255.255.254, the highest", "192.168.1.20", "255.255.255.0", 0, "255.255.255.254", "255.255.255.0", {}},
    };
    // Each case prepares the model and shows the page anew, so no case inherits another case's
    // typed text or log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWithSecond(c.secondAddress, c.secondMask, c.ethernetMode);
        // A copy taken before Apply: a refused case must leave the whole first interface as it
        // was, not only its address.
        const LanPortSettingBlock before = interfaceAt(0);
        harness_.Set({{Page::kIpAddress, QString::fromUtf8(c.address)}, {Page::kIpNetmask, QString::fromUtf8(c.mask)}});
        harness_.Press(Page::kButtonApply);
        EXPECT_EQ(harness_.messages(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(interfaceAt(0), before) << "nothing written";
            EXPECT_TRUE(harness_.logLines().isEmpty());
            continue;
        }
        EXPECT_EQ(interfaceAt(0).IpAddress, QString::fromUtf8(c.address));
        EXPECT_EQ(interfaceAt(0).Netmask, QString::fromUtf8(c.mask));
        // Writing the interface must not change the Ethernet mode.
        EXPECT_EQ(record().EthernetMode, c.ethernetMode);
        EXPECT_EQ(harness_.logLines(), QStringList{written});
    }
}

// The other direction: the second interface edited against the first one stored, so that a
// check of the interfaces below the edited one only shows.
TEST_F(LanPageTest, ApplyChecksTheSecondInterfaceAgainstTheFirst)
{
    struct Case {
        const char* name;
        const char* firstAddress;
        const char* firstMask;
        const char* address;
        const char* mask;
        QStringList messages; // empty: written
    };
    const Case cases[] = {
        {"the same address",
         "192.168.1.20",
         "255.255.255.0",
         "192.168.1.20",
         "255.255.255.0",
         {FormatItemErrorLine(QStringLiteral("IP address")) + LoadLangString(Page::kStringSameNetwork)}},
        {"same network",
         "192.168.1.20",
         "255.255.255.0",
         "192.168.1.10",
         "255.255.255.0",
         {LoadLangString(Page::kStringSameNetwork)}},
        {"edited wider",
         "192.168.1.20",
         "255.255.255.0",
         "192.168.0.10",
         "255.255.254.0",
         {LoadLangString(Page::kStringOverlappingNetwork)}},
        {"edited narrower",
         "192.168.0.20",
         "255.255.0.0",
         "192.168.7.10",
         "255.255.255.0",
         {LoadLangString(Page::kStringOverlappingNetwork)}},
        {"edited network starts one above the stored one",
         "192.168.0.20",
         "255.255.254.0",
         "192.168.2.10",
         "255.255.255.0",
         {}},
    };
    // Taken once and used across the loop's Shows.
    auto* list = harness_.page().item<CListCtrlEx>(Page::kListInterfaces);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().EthernetMode = 0;
        // Interface 0 gets the case's stored address and mask. Interface 1 starts from the default
        // block, whose address a refused Apply must leave unchanged, as the expected text below
        // shows.
        interfaceAt(0) = {0, QString::fromUtf8(c.firstAddress), QString::fromUtf8(c.firstMask), {}};
        interfaceAt(1) = {};
        harness_.Show(node_);
        // Clearing the selection first and then selecting row 1 makes the second interface the
        // only one Apply edits.
        list->clearSelection();
        list->SelectRow(1);
        // The static option is chosen along with the addresses. With the non-static option the
        // address fields are disabled and nothing would be checked.
        harness_.Set({{Page::kComboIPConfig, 0},
                      {Page::kIpAddress, QString::fromUtf8(c.address)},
                      {Page::kIpNetmask, QString::fromUtf8(c.mask)}});
        harness_.Press(Page::kButtonApply);
        EXPECT_EQ(harness_.messages(), c.messages);
        // Accepted: the typed address. Refused: the default block's address, unchanged.
        const QString written = c.messages.isEmpty() ? QString::fromUtf8(c.address) : LanPortSettingBlock{}.IpAddress;
        EXPECT_EQ(interfaceAt(1).IpAddress, written);
        EXPECT_EQ(interfaceAt(0).IpAddress, QString::fromUtf8(c.firstAddress)) << "the first interface kept";
    }
}

// Every field gets a value of its own, none the default: a field stored or shown from its
// neighbour (the second DNS server from the first, the netmask from the gateway) shows.
TEST_F(LanPageTest, EveryFieldTypedIsStoredSavedAndShownAgain)
{
    // Stored as 0, so choosing item 1 in the gateway box below is a change that must reach the
    // model.
    record().DefaultGatewayInterface = 0;
    ShowWithSecond("10.20.0.5", "255.255.0.0");
    // Item 1 must exist for the choice below.
    ASSERT_GE(harness_.page().item<QComboBox>(Page::kComboGateway)->count(), 2);
    // The two DNS servers lie in different networks, and the gateway differs from the netmask. A
    // field taken from its neighbour would therefore fail its own check.
    harness_.Set({{Page::kComboIPConfig, 0},
                  {Page::kIpAddress, QStringLiteral("192.168.7.21")},
                  {Page::kIpNetmask, QStringLiteral("255.255.255.128")},
                  {Page::kIpGateway, QStringLiteral("192.168.7.1")},
                  {Page::kIpDns0, QStringLiteral("192.168.7.53")},
                  {Page::kIpDns1, QStringLiteral("10.20.0.54")},
                  {Page::kComboGateway, 1}});
    harness_.Press(Page::kButtonApply);
    ASSERT_TRUE(harness_.messages().isEmpty()) << harness_.messages().join(u'|').toStdString();
    // Runs on the model after Apply and again after the save and reopen, with the same
    // expectations.
    const auto expectStored = [this](const LanModuleSlotRecord& stored) {
        const LanPortSettingBlock& first = stored.Interfaces.at(0).Setting;
        EXPECT_EQ(first.IPConfiguration, 0);
        EXPECT_EQ(first.IpAddress, QStringLiteral("192.168.7.21"));
        EXPECT_EQ(first.Netmask, QStringLiteral("255.255.255.128"));
        EXPECT_EQ(first.Gateway, QStringLiteral("192.168.7.1"));
        EXPECT_EQ(stored.DNS_0, QStringLiteral("192.168.7.53"));
        EXPECT_EQ(stored.DNS_1, QStringLiteral("10.20.0.54"));
        EXPECT_EQ(stored.DefaultGatewayInterface, 1);
        EXPECT_EQ(stored.Interfaces.at(1).Setting.IpAddress, QStringLiteral("10.20.0.5")) << "the other interface kept";
    };
    expectStored(record());

    ASSERT_TRUE(SaveAndReopenInPlace(model()));
    // After the save and reopen, the same record() is read again.
    expectStored(record());
    // Shown again from the reopened model: each field and the gateway box must come back as typed.
    harness_.Show(node_);
    Page& page = harness_.page();
    EXPECT_EQ(page.itemText(Page::kIpAddress), QStringLiteral("192.168.7.21"));
    EXPECT_EQ(page.itemText(Page::kIpNetmask), QStringLiteral("255.255.255.128"));
    EXPECT_EQ(page.itemText(Page::kIpGateway), QStringLiteral("192.168.7.1"));
    EXPECT_EQ(page.itemText(Page::kIpDns0), QStringLiteral("192.168.7.53"));
    EXPECT_EQ(page.itemText(Page::kIpDns1), QStringLiteral("10.20.0.54"));
    EXPECT_EQ(page.item<QComboBox>(Page::kComboGateway)->currentIndex(), 1);

    // Applied again untouched, the page stores what it shows: nothing moves.
    const LanModuleSlotRecord before = record();
    // An Apply with nothing touched must store what the fields show, leaving interface 0 equal to
    // its copy.
    harness_.Press(Page::kButtonApply);
    expectStored(record());
    EXPECT_EQ(record().Interfaces.at(0).Setting, before.Interfaces.at(0).Setting);
}

// With the non-static option the address field is disabled. Apply stores an empty address, netmask
// and gateway with no message, although the second interface is static at 192.168.1.20.
TEST_F(LanPageTest, ANonStaticOptionStoresEmptyAddressesWithoutChecks)
{
    ShowWithSecond("192.168.1.20", "255.255.255.0");
    harness_.Set({{Page::kComboIPConfig, 1}});
    EXPECT_FALSE(harness_.page().control(Page::kIpAddress)->isEnabled());
    harness_.Press(Page::kButtonApply);
    EXPECT_TRUE(harness_.messages().isEmpty());
    EXPECT_EQ(interfaceAt(0).IPConfiguration, 1);
    EXPECT_TRUE(interfaceAt(0).IpAddress.isEmpty());
    EXPECT_TRUE(interfaceAt(0).Netmask.isEmpty());
    EXPECT_TRUE(interfaceAt(0).Gateway.isEmpty());
    // Column 1 of the interface list shows the option's own text from the box.
    EXPECT_EQ(harness_.page().item<CListCtrlEx>(Page::kListInterfaces)->GetItemText(0, 1),
              harness_.page().item<QComboBox>(Page::kComboIPConfig)->itemText(1));
}

TEST_F(LanPageTest, ShowsTheSlotAndTheSecondInterfaceHasNoSettingsInSwitchMode)
{
    // 7 is no item of the option box, so the box shows no selection (-1).
    interfaceAt(0).IPConfiguration = 7; // outside the option list
    record().DNS_0 = QStringLiteral("8.8.4.4");
    // In mode 1 the gateway box holds a single item, and selecting the second interface disables
    // its option and address.
    record().EthernetMode = 1;
    harness_.Show(node_);
    Page& page = harness_.page();
    EXPECT_EQ(page.item<QComboBox>(Page::kComboIPConfig)->currentIndex(), -1);
    EXPECT_EQ(page.itemText(Page::kIpDns0), QStringLiteral("8.8.4.4"));
    EXPECT_TRUE(page.control(Page::kComboEthernetMode)->isVisible()) << "a 4100 project";
    EXPECT_EQ(page.item<QComboBox>(Page::kComboGateway)->count(), 1);
    harness_.page().item<CListCtrlEx>(Page::kListInterfaces)->SelectRow(1);
    EXPECT_FALSE(page.control(Page::kComboIPConfig)->isEnabled());
    EXPECT_FALSE(page.control(Page::kIpAddress)->isEnabled());
    // Row 0 is selected again before the screenshot.
    harness_.page().item<CListCtrlEx>(Page::kListInterfaces)->SelectRow(0);
    harness_.Screenshot(QStringLiteral("system-lan-page"));
}

// Each key goes to whichever box has the focus, as on a keyboard: the address control moves on by
// itself after a full part and after a dot.
void typeIntoFocus(const QString& text)
{
    // Each character goes to the widget that has the focus at that moment, so the address
    // control's own moves to its next part decide where later keys land. Callers pass ASCII text
    // only, because toLatin1 gives 0 for other characters.
    for (const QChar c : text) {
        QWidget* focused = QApplication::focusWidget();
        // A fatal assertion here returns from this helper only. The calling test goes on with the
        // failure recorded.
        ASSERT_NE(focused, nullptr) << "no box has the focus";
        QTest::keyClick(focused, c.toLatin1());
    }
}

// Returns the notice's text only while a notice of the focused widget is visible. No focus, no
// notice or a hidden notice gives an empty string.
QString noticeAtFocus()
{
    const QWidget* focused = QApplication::focusWidget();
    const InputNotice* notice = focused ? InputNotice::Of(*focused) : nullptr;
    return notice && notice->isVisible() ? notice->text() : QString();
}

// 10.20.300.4 typed into Gateway: the third digit of 300 is refused at the key with a notice, the
// part keeps 30, and what is stored and saved is what the fields show, never 255.
TEST_F(LanPageTest, ATypedPartPast255IsRefusedAtItsKeyAndNeverStoredAsAnother)
{
    record().DefaultGatewayInterface = 0;
    ShowWithSecond("10.20.0.5", "255.255.0.0");
    harness_.Set({{Page::kComboIPConfig, 0}, {Page::kIpAddress, QStringLiteral("192.168.7.21")}});
    // The window is shown and made active, so the mouse click gives field 0 the focus and the key
    // clicks reach it.
    QWidget* window = harness_.page().window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const struct {
        int id;
        const char* untilRefused; // typed up to the refused key, that key included
        const char* rest;
        const char* refused; // the part the notice names; none: nothing refused
        const char* stored;
    } cases[] = {
        {Page::kIpNetmask, "255.255.255.0", "", nullptr, "255.255.255.0"},
        {Page::kIpGateway, "10.20.300", ".4", "300", "10.20.30.4"},
        {Page::kIpDns0, "9.9.300", ".9", "300", "9.9.30.9"},
        {Page::kIpDns1, "256", ".1.1.1", "256", "25.1.1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.untilRefused);
        auto* address = harness_.page().item<CIPAddressCtrl>(c.id);
        ASSERT_NE(address, nullptr);
        QTest::mouseClick(address->field(0), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), address->field(0));
        // Ctrl+A selects the text in field 0, so the first typed keys replace it.
        QTest::keyClick(address->field(0), Qt::Key_A, Qt::ControlModifier);
        typeIntoFocus(QString::fromLatin1(c.untilRefused));
        const QString notice =
            c.refused ? QStringLiteral("%1 is too large for a part of an address: each part is a number from 0 to 255.")
                            .arg(QString::fromLatin1(c.refused))
                      : QString();
        // Checked right after the refused key. For the netmask nothing is refused, so no notice
        // may show.
        EXPECT_EQ(noticeAtFocus(), notice);
        typeIntoFocus(QString::fromLatin1(c.rest));
        // itemText gives the whole address that the four fields show.
        EXPECT_EQ(harness_.page().itemText(c.id), QString::fromLatin1(c.stored));
    }
    harness_.Press(Page::kButtonApply);
    ASSERT_TRUE(harness_.messages().isEmpty()) << harness_.messages().join(u'|').toStdString();
    const auto expectStored = [this] {
        EXPECT_EQ(interfaceAt(0).Netmask, QStringLiteral("255.255.255.0"));
        EXPECT_EQ(interfaceAt(0).Gateway, QStringLiteral("10.20.30.4"));
        EXPECT_EQ(record().DNS_0, QStringLiteral("9.9.30.9"));
        EXPECT_EQ(record().DNS_1, QStringLiteral("25.1.1.1"));
    };
    expectStored();
    // The values come through the save and reopen unchanged, with no part raised to 255.
    ASSERT_TRUE(SaveAndReopenInPlace(model()));
    expectStored();
}

// An address of the project that is not four numbers 0-255 in the digits 0-9: the fields beside
// the list never show another address (192.168.0.1 for 192.168.١.1); they stay empty and say so,
// and an Apply that leaves them untouched keeps the project's text, through a save and a reopen.
// Typed over, the fields' address is stored.
TEST_F(LanPageTest, AnAddressTheFieldsCannotShowIsSaidAndKeptByAnUntouchedApply)
{
    const struct {
        const char* stored;
        QStringList messages; // of the untouched Apply
    } cases[] = {
        {"192.168.١.1", {}},
        // Fewer than four parts: no address to check, refused as blank, and the text stays.
        {"192.168.1", {kNotUsable}},
        {"192,168,1,1", {kNotUsable}},
    };
    // Each case writes a static first interface holding the odd text and a second interface in
    // another network, then shows the page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        record().EthernetMode = 0;
        interfaceAt(0).IPConfiguration = 0;
        interfaceAt(0).IpAddress = stored;
        interfaceAt(0).Netmask = QStringLiteral("255.255.255.0");
        interfaceAt(1).IpAddress = QStringLiteral("10.20.0.5");
        interfaceAt(1).Netmask = QStringLiteral("255.255.0.0");
        harness_.Show(node_);
        auto* address = harness_.page().item<CIPAddressCtrl>(Page::kIpAddress);
        ASSERT_NE(address, nullptr);
        QCoreApplication::processEvents(); // the notice waits for the page's layout
        const QString said = QStringLiteral("\"%1\" is no address these fields can show (four numbers from 0 to 255 "
                                            "in the digits 0-9). It is kept as it is until you type another one here.")
                                 .arg(stored);
        // None of the four parts shows anything read from the odd text.
        for (int part = 0; part < 4; ++part)
            EXPECT_EQ(address->field(part)->text(), QString()) << "part " << part;
        const InputNotice* notice = InputNotice::Of(*address->field(0));
        // The notice stands at field 0, and the same text is the control's tooltip. The list keeps
        // showing the stored text as it is.
        EXPECT_EQ(notice && notice->isVisible() ? notice->text() : QString(), said);
        EXPECT_EQ(address->toolTip(), said);
        EXPECT_EQ(harness_.page().item<CListCtrlEx>(Page::kListInterfaces)->GetItemText(0, 2), stored);

        // The untouched Apply passes the first case with no message and refuses the shorter and
        // comma forms as blank. In every case the stored text stays, also after the save and
        // reopen.
        harness_.Press(Page::kButtonApply);
        EXPECT_EQ(harness_.messages(), c.messages);
        EXPECT_EQ(interfaceAt(0).IpAddress, stored);
        ASSERT_TRUE(SaveAndReopenInPlace(model()));
        EXPECT_EQ(interfaceAt(0).IpAddress, stored) << "saved and read again";

        // Shown again with the window active, so the click gives field 0 the focus. The address
        // typed over the fields then replaces the kept text.
        harness_.Show(node_);
        QWidget* window = harness_.page().window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(address->field(0), Qt::LeftButton);
        typeIntoFocus(QStringLiteral("192.168.4.12"));
        harness_.Press(Page::kButtonApply);
        EXPECT_EQ(harness_.messages(), QStringList{});
        EXPECT_EQ(interfaceAt(0).IpAddress, QStringLiteral("192.168.4.12"));
    }
}

// Right to left (-reverse) the address fields keep the address order from left to right, as the
// list shows it: 192 . 168 . 127 . 254, never 254 . 127 . 168 . 192.
TEST_F(LanPageTest, RightToLeftTheAddressFieldsStandInAddressOrderAsTheListShowsIt)
{
    // Restores the application's layout direction when the test leaves, also on an early return
    // from a fatal assertion.
    struct LayoutDirectionGuard {
        Qt::LayoutDirection before = QGuiApplication::layoutDirection();
        ~LayoutDirectionGuard() { QApplication::setLayoutDirection(before); }
    } guard;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    record().EthernetMode = 0;
    interfaceAt(0).IPConfiguration = 0;
    interfaceAt(0).IpAddress = QStringLiteral("192.168.127.254");
    interfaceAt(0).Netmask = QStringLiteral("255.255.255.0");
    harness_.Show(node_);
    // The page takes the application's direction.
    ASSERT_TRUE(harness_.page().isRightToLeft());
    EXPECT_EQ(harness_.page().item<CListCtrlEx>(Page::kListInterfaces)->GetItemText(0, 2),
              QStringLiteral("192.168.127.254"));
    const struct {
        int id;
        const char* parts[4];
    } fields[] = {
        {Page::kIpAddress, {"192", "168", "127", "254"}},
        {Page::kIpNetmask, {"255", "255", "255", "0"}},
    };
    for (const auto& field : fields) {
        const auto* address = harness_.page().item<CIPAddressCtrl>(field.id);
        ASSERT_NE(address, nullptr);
        // Starts below any x, so part 0 always passes. The left edge of each following part must
        // lie right of the one before.
        int left = std::numeric_limits<int>::min();
        for (int part = 0; part < 4; ++part) {
            const QLineEdit* box = address->field(part);
            EXPECT_EQ(box->text(), QString::fromLatin1(field.parts[part]));
            // The box's left edge in the page's coordinates, comparable across the four boxes.
            const int x = box->mapTo(&harness_.page(), QPoint(0, 0)).x();
            EXPECT_GT(x, left) << field.parts[part] << " stands right of the part before it";
            left = x;
        }
    }
}

} // namespace
