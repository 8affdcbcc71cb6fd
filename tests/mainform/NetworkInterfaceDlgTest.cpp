// The network interface choice: which of the PC's interfaces are listed, which one is preselected,
// and the choice kept in Profile.ini.
#include "CNetworkInterfaceDlg.h"
#include "DialogProfileKeys.h"
#include "HostInterfaces.h"
#include "IniFile.h"
#include "ProjectDialogFixture.h"
#include "ProjectDialogIds.h"

namespace {

using NetworkInterfaceDlgTest = ProjectDialogTest;

// Builds a QHostAddress from a Latin-1 literal, which keeps the interface table below readable.
QHostAddress address(const char* text)
{
    return QHostAddress(QString::fromLatin1(text));
}

TEST(HostInterfaceListTest, ListsInterfacesThatAreUpAndNotLoopbackWithTheirFirstIPv4Address)
{
    const QList<HostInterfaceFacts> interfaces = {
        {"eth0", true, false, {address("fe80::1"), address("192.168.10.5"), address("10.0.0.7")}},
        {"lo", true, true, {address("127.0.0.1")}},
        {"eth1 (down)", false, false, {address("192.168.20.5")}},
        {"wlan0 (IPv6 only)", true, false, {address("fe80::2")}},
        {"tap0 (no address)", true, false, {}},
        {"eth2", true, false, {address("172.16.0.9")}},
    };
    QList<std::shared_ptr<HostInterfaceEntry>> list;
    // An entry already in the list checks that AppendUsableInterfaces appends after what is there
    // rather than replacing it, so "kept" must stay first.
    list.append(std::make_shared<HostInterfaceEntry>(HostInterfaceEntry{"0.0.0.0", "kept"}));
    AppendUsableInterfaces(interfaces, list);

    const struct {
        const char* address;
        const char* description;
    } expected[] = {{"0.0.0.0", "kept"}, {"192.168.10.5", "eth0"}, {"172.16.0.9", "eth2"}};
    // A fatal check, so the loop below never indexes past the end of expected.
    ASSERT_EQ(list.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->address, QByteArray(expected[i].address)) << i;
        EXPECT_EQ(list[i]->description, QByteArray(expected[i].description)) << i;
    }
}

// Returns a lister that ignores the host and appends one entry per description, all with the same
// address. This makes the dialog's list depend only on the descriptions given. The list is
// captured by value, so the lister outlives its argument.
HostInterfaceLister fakeInterfaces(QList<QByteArray> descriptions)
{
    return [descriptions](QList<std::shared_ptr<HostInterfaceEntry>>& list) {
        for (const QByteArray& description : descriptions)
            list.append(std::make_shared<HostInterfaceEntry>(HostInterfaceEntry{"192.168.1.2", description}));
    };
}

TEST_F(NetworkInterfaceDlgTest, PreselectsTheStoredInterfaceIgnoringCase)
{
    // The blanks around the first description check that the combo lists it trimmed, and that a
    // stored name without blanks still matches it.
    const HostInterfaceLister lister = fakeInterfaces({"  Ethernet Adapter  ", "Wireless Adapter", "USB LAN"});
    const struct {
        const char* current;
        const char* selected;
    } cases[] = {
        {"USB LAN", "USB LAN"},
        {"wireless adapter", "Wireless Adapter"},
        {"Ethernet Adapter", "Ethernet Adapter"}, // listed trimmed
        {"Gone Adapter", "Ethernet Adapter"},     // no longer present: the first
        {"", "Ethernet Adapter"},
    };
    // A fresh dialog per case. The stored name is matched without regard to case, and a name that
    // is unknown or empty falls back to the first entry, as the table shows.
    for (const auto& c : cases) {
        CNetworkInterfaceDlg dialog(QString::fromUtf8(c.current), nullptr, lister);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(ComboTexts(dialog.item<QComboBox>(kComboNetworkInterface)),
                  Texts({"Ethernet Adapter", "Wireless Adapter", "USB LAN"}));
        EXPECT_EQ(dialog.itemText(kComboNetworkInterface), QString::fromUtf8(c.selected)) << c.current;
        EXPECT_TRUE(dialog.control(IDOK)->isEnabled());
        // With at least one interface listed, the notice about having no network stays hidden.
        EXPECT_FALSE(dialog.control(kStaticNoNetworkInterface)->isVisibleTo(&dialog));
    }
}

TEST_F(NetworkInterfaceDlgTest, TheChoiceIsStoredForTheDeviceSearch)
{
    // Relies on the fixture starting from a profile that holds no interface yet.
    EXPECT_EQ(CNetworkInterfaceDlg::ReadStoredInterface(), QString()) << "nothing stored yet";
    ASSERT_TRUE(CNetworkInterfaceDlg::StoreInterface(QStringLiteral("Wireless Adapter")));

    // Feeding the stored value back in makes the first check in the modal callback a round trip
    // through StoreInterface and ReadStoredInterface.
    CNetworkInterfaceDlg dialog(CNetworkInterfaceDlg::ReadStoredInterface(), nullptr,
                                fakeInterfaces({"Ethernet Adapter", "Wireless Adapter"}));
    const int result = RunModal<CNetworkInterfaceDlg>(dialog, [](CNetworkInterfaceDlg& d) {
        EXPECT_EQ(d.itemText(kComboNetworkInterface), QStringLiteral("Wireless Adapter"));
        Pick(d.item<QComboBox>(kComboNetworkInterface), "Ethernet Adapter");
        Click(d.control(IDOK));
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetChosenInterface(), QStringLiteral("Ethernet Adapter"));
    // OK alone stores nothing; storing is its own call. The value is then read straight from
    // Profile.ini to pin down the section and key it lands in.
    ASSERT_TRUE(CNetworkInterfaceDlg::StoreInterface(dialog.GetChosenInterface()));
    EXPECT_EQ(GetPrivateProfileString(QLatin1String(kProfileGeneralSection), QLatin1String(kProfileNetworkInterfaceKey),
                                      QString(), GetProfilePath()),
              QStringLiteral("Ethernet Adapter"));

    // Cancel must leave GetChosenInterface empty, even though the dialog was opened with a current
    // name.
    CNetworkInterfaceDlg cancelled(QStringLiteral("Ethernet Adapter"), nullptr, fakeInterfaces({"Ethernet Adapter"}));
    EXPECT_EQ(RunModal<CNetworkInterfaceDlg>(cancelled, [](CNetworkInterfaceDlg& d) { Click(d.control(IDCANCEL)); }),
              IDCANCEL);
    EXPECT_EQ(cancelled.GetChosenInterface(), QString());
}

TEST_F(NetworkInterfaceDlgTest, WithoutInterfacesNothingCanBeChosen)
{
    CNetworkInterfaceDlg dialog(QStringLiteral("Ethernet Adapter"), nullptr, fakeInterfaces({}));
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.item<QComboBox>(kComboNetworkInterface)->count(), 0);
    EXPECT_FALSE(dialog.control(kComboNetworkInterface)->isEnabled());
    EXPECT_FALSE(dialog.control(IDOK)->isEnabled()) << "an empty choice would replace the stored one";
    // Only loopback is up: the dialog says so, and what to do.
    EXPECT_TRUE(dialog.control(kStaticNoNetworkInterface)->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.itemText(kStaticNoNetworkInterface),
              QStringLiteral("This PC has no network connection to search on: no interface but loopback (127.0.0.1) "
                             "is up with an IPv4 address. Connect the PC to the controllers' network, then open this "
                             "window again."));
    // A click on the disabled OK must not close the dialog with IDOK or set a choice.
    Click(dialog.control(IDOK));
    EXPECT_NE(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetChosenInterface(), QString());
}

// Uses the default lister, so the result depends on the machine that runs it. It checks only that
// the dialog lists as many entries as GetHostInterfaces finds, and that none of them is loopback.
TEST_F(NetworkInterfaceDlgTest, TheSystemsInterfacesAreUsable)
{
    CNetworkInterfaceDlg dialog{QString()};
    ASSERT_TRUE(dialog.Create());
    QList<std::shared_ptr<HostInterfaceEntry>> system;
    GetHostInterfaces(system);
    EXPECT_EQ(dialog.item<QComboBox>(kComboNetworkInterface)->count(), system.size());
    for (const auto& entry : system)
        EXPECT_NE(entry->address, QByteArray("127.0.0.1"));
}

} // namespace
