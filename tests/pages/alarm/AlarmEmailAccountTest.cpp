// The e-mail alarm page's account and sender as the user meets them: the port range named beside
// the port, the server type starting the account over in both directions, and the sender required
// and kept without the blanks around it.
#include "CAlarmEmail.h"

#include "AlarmPageFixture.h"
#include "TypeIds.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace AlarmEmailIds;

namespace {

class AlarmEmailAccountTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness.page().SetRecipientEditor([](QString& addresses, QString& names) {
            addresses = QStringLiteral("ops@plant.org");
            names = QString();
            return true;
        });
        harness.Show(NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail")));
    }
    QComboBox& combo(ControlId id) { return *harness.page().item<QComboBox>(id); }
    // The account as the form shows it: type, encryption, authentication, server, port.
    QStringList account()
    {
        return {QString::number(combo(kComboServerType).currentIndex()),
                QString::number(combo(kComboEncryption).currentIndex()),
                QString::number(combo(kComboAuthentication).currentIndex()), harness.page().itemText(kEditServer),
                harness.page().itemText(kEditPort)};
    }

    PageHarness<CAlarmEmail> harness;
};

} // namespace

TEST_F(AlarmEmailAccountTest, ThePortRangeNamesTheLowestAndTheHighestPort)
{
    EXPECT_EQ(harness.page().itemText(kStaticPortRange), "(1-65535)");
}

// An unset account shows the preset provider; another server type empties the server and takes
// the first encryption and authentication and port 25, whatever the user had chosen; back to the
// preset, its values return.
TEST_F(AlarmEmailAccountTest, TheServerTypeStartsTheAccountOverInBothDirections)
{
    EXPECT_EQ(account(), (QStringList{"0", "1", "0", "smtp.example.com", "587"}));
    const struct {
        const char* name;
        int serverType;
        QStringList shown;
    } cases[] = {
        {"to another server", 1, {"1", "0", "0", "", "25"}},
        {"back to the preset", 0, {"0", "1", "0", "smtp.example.com", "587"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Set({{kComboEncryption, 1}, {kComboAuthentication, 3}, {kEditServer, QStringLiteral("typed.example")}});
        harness.Set({{kComboServerType, c.serverType}});
        EXPECT_EQ(account(), c.shown);
    }
}

// The sender is required: empty, it is named as missing, not as malformed; typed with blanks
// around it, it is kept without them.
TEST_F(AlarmEmailAccountTest, TheSenderIsRequiredAndKeptWithoutTheBlanksAroundIt)
{
    const struct {
        const char* typed;
        QStringList messages;
        const char* stored; // nullptr: nothing added
    } cases[] = {
        {"", {FormatNoEntryLine(QStringLiteral("From"))}, nullptr},
        {"  rtu@plant.org ", {}, "rtu@plant.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Show(NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail")));
        harness.Set({{kEditName, QStringLiteral("Sender")},
                     {kEditSubject, QStringLiteral("Alarm")},
                     {kComboServerType, 1},
                     {kEditServer, QStringLiteral("mail.plant.example")},
                     {kEditPort, QStringLiteral("25")},
                     {kEditUsername, QStringLiteral("rtu")},
                     {kEditPassword, QStringLiteral("pw")},
                     {kEditConfirmation, QStringLiteral("pw")},
                     {kEditFrom, QString()}});
        TypeInto(harness.page(), kEditFrom, QString::fromUtf8(c.typed));
        harness.page().EditRecipients();
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
        const auto& entries = harness.model().AlarmMail.Entries;
        ASSERT_EQ(entries.size(), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(entries[0].From, c.stored);
        }
    }
}
