// The SMTP servers page: the server rules in one box, renaming that follows into every alarm entry,
// deleting that stops at a server in use and names its users.
#include "CSettingSMTPServersDlg.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "PageConversions.h"
#include "PageHarness.h"
#include "SecretField.h"
#include "TextFormat.h"
#include "Validation.h"

#include <gtest/gtest.h>

namespace {

using Page = CSettingSMTPServersDlg;
// Service id paired with an alarm-entry index in each server's Users list; the delete test also
// passes it to GetResourceName to build the expected in-use lines.
constexpr int kAlarmMailService = 137;

// Builds a server with only name, address and port set; every other field keeps its default, so
// each test sets just what it checks.
SMTP_SERVER_SETTINGS server(const char* name, const char* address = "smtp.example", int port = 25)
{
    SMTP_SERVER_SETTINGS s;
    s.Name = QString::fromUtf8(name);
    s.ServerAddress = QString::fromUtf8(address);
    s.Port = port;
    return s;
}

// Reduces a server list to its names in order, so one assertion compares both the content and the
// order of the model's list.
QStringList names(const std::vector<SMTP_SERVER_SETTINGS>& servers)
{
    QStringList list;
    for (const auto& s : servers)
        list << s.Name;
    return list;
}

class SmtpPageTest : public testing::Test {
protected:
    // Fails early if the page's control list disagrees with its dialog template, before any test
    // relies on those ids.
    void SetUp() override { ExpectControlsMatchTemplate(Page::kTemplateId, Page::kControls); }
    CDataCenter& model() { return harness_.model(); }
    // Replaces the model's whole server list before showing, so a loop that calls this on each
    // case starts every case from the same list.
    void ShowWith(std::vector<SMTP_SERVER_SETTINGS> servers)
    {
        model().SmtpServers = std::move(servers);
        harness_.Show(node_);
    }
    // Fills the five main edits in one call; password and confirmation default to empty, so a
    // server without a password takes three arguments.
    void Type(const char* name, const char* address, const char* port, const char* password = "",
              const char* confirmation = "")
    {
        harness_.Set({{Page::kEditName, QString::fromUtf8(name)},
                      {Page::kEditAddress, QString::fromUtf8(address)},
                      {Page::kEditPort, QString::fromUtf8(port)},
                      {Page::kEditPassword, QString::fromUtf8(password)},
                      {Page::kEditConfirmPassword, QString::fromUtf8(confirmation)}});
    }
    // Clears the selection first, so an empty list leaves nothing selected; each listed row is
    // then added whole to the rows already selected.
    void SelectRows(std::initializer_list<int> rows)
    {
        auto* list = harness_.page().item<CListCtrlEx>(Page::kListServers);
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Declared before harness_, so it is constructed before the page exists and destroyed after
    // it.
    ScopedDeleteConfirmationSkipped unasked_;
    PageHarness<Page> harness_;
    const TreeNodeInfo node_ = NodeFor(125, QStringLiteral("SMTP Servers"));
};

TEST_F(SmtpPageTest, AddChecksEveryFieldIntoOneBox)
{
    // The address cases are sized from the edit's own limit rather than from a fixed number.
    const int maxLength = harness_.page().GetEditLengthLimit();
    const QString longAddress(maxLength, u'a');
    // Two UTF-8 bytes per letter: with a limit of 64, 33 letters fit in the edit but make 66
    // bytes, over the limit.
    const QString tooLongAddress(maxLength / 2 + 1, QChar(0xE9)); // the edit holds no more characters
    struct Case {
        const char* name;
        QString typedName;
        QString address;
        const char* port;
        const char* password;
        const char* confirmation;
        QStringList messages; // empty: added
        QString description = {};
    };
    // Shared by both descriptions that come to 65 bytes, since the limit is counted in bytes, not
    // letters.
    const QString descriptionTooLong = FormatLimitErrorLine(QStringLiteral("Description"), 64);
    // A refused add shows one message whose lines follow the fields' order: name, address, port,
    // then confirmation. "MAIL1" is refused against "Mail1", so names are compared without case.
    // The description cases trace the byte count: 32 two-byte letters make 64 and pass, while 63
    // letters plus one two-byte letter make 65 and fail.
    const Case cases[] = {
        {"port at the minimum, address of the maximum length", "Mail2", longAddress, "1", "pw", "pw", {}},
        {"port at the maximum", "Mail3", "10.0.0.1", "65535", "", "", {}},
        {"a name taken in another case",
         "MAIL1",
         "10.0.0.1",
         "25",
         "",
         "",
         {FormatItemErrorLine(QStringLiteral("Server name"))}},
        {"every bad field at once",
         "",
         tooLongAddress,
         "0",
         "a",
         "b",
         {FormatNoEntryLine(QStringLiteral("Server name")) +
          FormatLangString(kStringAddressTooLong, QStringLiteral("Server address"), maxLength) + "\r\n" +
          FormatRangeErrorLine(QStringLiteral("Port"), 1, 65535) + LoadLangString(kStringConfirmationDiffers) +
          "\r\n"}},
        {"empty address", "Mail4", "", "25", "", "", {FormatNoEntryLine(QStringLiteral("Server address"))}},
        // Stored one byte per character: "ß" is one, "€" has none.
        {"a password of Latin-1 letters", "Mail5", "10.0.0.1", "25", "Paß", "Paß", {}},
        {"a password with a character beyond 255",
         "Mail6",
         "10.0.0.1",
         "25",
         "Pa€",
         "Pa€",
         {SecretCharacterLine(QStringLiteral("Pa€"), QStringLiteral("Password"))}},
        {"name and description of 64 bytes, the most",
         QString(64, u'n'),
         "10.0.0.1",
         "25",
         "",
         "",
         {},
         QString(64, u'd')},
        {"a description of 65 bytes", "Mail9", "10.0.0.1", "25", "", "", {descriptionTooLong}, QString(65, u'd')},
        {"a description of 64 bytes in two-byte letters",
         "Mail10",
         "10.0.0.1",
         "25",
         "",
         "",
         {},
         QString(32, QChar(0xE9))},
        {"a description of 65 bytes, the last letter two bytes",
         "Mail11",
         "10.0.0.1",
         "25",
         "",
         "",
         {descriptionTooLong},
         QString(63, u'd') + QChar(0xE9)},
        {"port one below the minimum",
         "Mail7",
         "10.0.0.1",
         "0",
         "",
         "",
         {FormatRangeErrorLine(QStringLiteral("Port"), 1, 65535)}},
        {"port one above the maximum",
         "Mail8",
         "10.0.0.1",
         "65536",
         "",
         "",
         {FormatRangeErrorLine(QStringLiteral("Port"), 1, 65535)}},
        {"name over 64 bytes",
         QString(65, u'n'),
         "10.0.0.1",
         "25",
         "",
         "",
         {FormatLimitErrorLine(QStringLiteral("Server name"), 64)}},
    };
    // Each case shows again over Mail1 alone, so a server added by an earlier case neither clashes
    // with a later name nor changes the expected counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWith({server("Mail1")});
        harness_.Set({{Page::kEditName, c.typedName},
                      {Page::kEditDescription, c.description},
                      {Page::kEditAddress, c.address},
                      {Page::kEditPort, QString::fromUtf8(c.port)},
                      {Page::kEditPassword, QString::fromUtf8(c.password)},
                      {Page::kEditConfirmPassword, QString::fromUtf8(c.confirmation)}});
        harness_.Press(Page::kButtonAdd);
        EXPECT_EQ(harness_.messages(), c.messages);
        // On a refusal the model must still hold only Mail1.
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(model().SmtpServers.size(), 1u);
            continue;
        }
        // An accepted server is appended after Mail1, at index 1.
        ASSERT_EQ(model().SmtpServers.size(), 2u);
        EXPECT_EQ(model().SmtpServers[1].Name, c.typedName);
        EXPECT_EQ(model().SmtpServers[1].Description, c.description);
        EXPECT_EQ(model().SmtpServers[1].ServerAddress, c.address);
        // The port is stored as the integer parsed from the typed text.
        EXPECT_EQ(model().SmtpServers[1].Port, QString::fromUtf8(c.port).toInt());
        EXPECT_EQ(model().SmtpServers[1].Password, QString::fromUtf8(c.password));
        // The 2 in the log line is the new server's one-based place, which is also the list's new
        // size.
        EXPECT_EQ(harness_.logLines(),
                  QStringList{FormatLangString(kStringEntryAdded, QStringLiteral("SMTP Servers"), 2)});
    }
}

TEST_F(SmtpPageTest, ShowingSelectsTheFirstServerAndEmptiesForANewOne)
{
    // Port 587 differs from the default 25, so the check below proves the edit shows the stored
    // port.
    SMTP_SERVER_SETTINGS first = server("Mail1", "smtp.one", 587);
    first.Password = QStringLiteral("secret");
    ShowWith({first});
    Page& page = harness_.page();
    EXPECT_EQ(page.itemText(Page::kEditName), QStringLiteral("Mail1"));
    EXPECT_EQ(page.itemText(Page::kEditPort), QStringLiteral("587"));
    // The confirmation edit is filled with the stored password as well, matching the password
    // edit.
    EXPECT_EQ(page.itemText(Page::kEditConfirmPassword), QStringLiteral("secret"));
    EXPECT_EQ(page.itemText(Page::kStaticPortRange), QStringLiteral("(1-65535)"));
    // Column 4 of row 0 holds the port as text.
    EXPECT_EQ(page.item<CListCtrlEx>(Page::kListServers)->GetItemText(0, 4), QStringLiteral("587"));
    harness_.Screenshot(QStringLiteral("system-smtp-servers-page"));
    // With no servers the edits are emptied for a new entry, but the port edit falls back to 25.
    ShowWith({});
    EXPECT_EQ(page.itemText(Page::kEditName), QString());
    EXPECT_EQ(page.itemText(Page::kEditPort), QStringLiteral("25")) << "the default port";
}

// Each column is headed by what it holds: no column of servers speaks of tags.
TEST_F(SmtpPageTest, EachColumnIsHeadedByWhatItHolds)
{
    SMTP_SERVER_SETTINGS first = server("Mail1", "smtp.one", 587);
    first.Description = QStringLiteral("Plant relay");
    ShowWith({first});
    const QList<std::pair<QString, QString>> expected{{"No.", "1"},
                                                      {"Server Name", "Mail1"},
                                                      {"Description", "Plant relay"},
                                                      {"Server Address", "smtp.one"},
                                                      {"Port", "587"}};
    // Pairs each column's header with the cell under it in row 0.
    EXPECT_EQ(CellsUnderHeaders(*harness_.page().item<CListCtrlEx>(Page::kListServers), 0), expected);
}

TEST_F(SmtpPageTest, RenamingAServerRenamesItInEveryAlarmEntry)
{
    // Records 0 and 2 name Mail1 and record 1 names another server, so the rename must change
    // exactly two of the three.
    model().MailAlarmRecords = {{QStringLiteral("Mail1")}, {QStringLiteral("Other")}, {QStringLiteral("Mail1")}};
    SMTP_SERVER_SETTINGS used = server("Mail1");
    // Users point at entries 0 and 2; the rename must keep this list on the server unchanged.
    used.Users = {{kAlarmMailService, 0}, {kAlarmMailService, 2}};
    ShowWith({used});
    harness_.Set({{Page::kEditName, QStringLiteral("Relay")}});
    // Modify acts on the selected row, which showing the page has set to the first.
    harness_.Press(Page::kButtonModify);
    EXPECT_TRUE(harness_.messages().isEmpty());
    ASSERT_EQ(model().SmtpServers.size(), 1u);
    EXPECT_EQ(model().SmtpServers[0].Name, QStringLiteral("Relay"));
    EXPECT_EQ(model().SmtpServers[0].Users, used.Users) << "the users stay with the server";
    EXPECT_EQ(model().MailAlarmRecords[0].ServerName, QStringLiteral("Relay"));
    EXPECT_EQ(model().MailAlarmRecords[1].ServerName, QStringLiteral("Other"));
    EXPECT_EQ(model().MailAlarmRecords[2].ServerName, QStringLiteral("Relay"));
    EXPECT_EQ(harness_.logLines(),
              QStringList{FormatLangString(kStringEntryModified, QStringLiteral("SMTP Servers"), 1)});

    harness_.Forget();
    // Differs from the current name only in case: the duplicate check skips the edited row, and
    // the alarm records take the new spelling.
    harness_.Set({{Page::kEditName, QStringLiteral("RELAY")}});
    harness_.Press(Page::kButtonModify);
    EXPECT_TRUE(harness_.messages().isEmpty()) << "its own name in another case is no duplicate";
    EXPECT_EQ(model().MailAlarmRecords[0].ServerName, QStringLiteral("RELAY"));
}

// A name listed above the edited server and one listed below it are both refused.
TEST_F(SmtpPageTest, ModifyRefusesANameListedAboveOrBelow)
{
    const std::vector<SMTP_SERVER_SETTINGS> listed{server("Alpha"), server("Bravo"), server("Charlie")};
    struct Case {
        int row;
        const char* typed;
        bool refused;
    };
    // Row 1 is checked against both neighbours, and rows 0 and 2 against the far end. Only the
    // row's own name in another case, or a new name, passes.
    const Case cases[] = {{1, "ALPHA", true}, {1, "charlie", true}, {0, "Charlie", true},
                          {2, "alpha", true}, {1, "BRAVO", false},  {1, "Delta", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on row " + std::to_string(c.row));
        ShowWith(listed);
        SelectRows({c.row});
        harness_.Set({{Page::kEditName, QString::fromUtf8(c.typed)}});
        harness_.Press(Page::kButtonModify);
        // Starts from the listed names; only an accepted case changes the selected row's entry.
        QStringList expected = names(listed);
        if (c.refused) {
            EXPECT_EQ(harness_.messages(), QStringList{FormatItemErrorLine(QStringLiteral("Server name"))});
        } else {
            EXPECT_TRUE(harness_.messages().isEmpty()) << harness_.messages().join(u'|').toStdString();
            expected[c.row] = QString::fromUtf8(c.typed);
        }
        EXPECT_EQ(names(model().SmtpServers), expected);
    }
}

TEST_F(SmtpPageTest, DeletingStopsAtAServerInUseAndNamesItsUsers)
{
    ALARM_MAIL_ITEM_SETTINGS high;
    // Contains a format sequence, so the expected message proves the entry name is inserted as
    // plain text.
    high.Name = QStringLiteral("High%sLevel"); // a name that looks like a format stays as it is
    high.Index = 0;
    ALARM_MAIL_ITEM_SETTINGS door;
    door.Name = QStringLiteral("DoorOpen");
    // Index 3 appears as "No.4" below: the message numbers entries from one.
    door.Index = 3;
    model().AlarmMail.Entries = {high, door};
    model().MailAlarmRecords = {{QStringLiteral("First")}, {QStringLiteral("Second")}};
    SMTP_SERVER_SETTINGS second = server("Second");
    // Second is used by the alarm entries with Index 0 and Index 3, so both are named in the
    // refusal.
    second.Users = {{kAlarmMailService, 0}, {kAlarmMailService, 3}};
    ShowWith({server("First"), second, server("Third")});
    // All three rows are selected, but deleting handles them in list order and stops at the first
    // server in use. First is removed, while Second and the later Third both remain.
    SelectRows({0, 1, 2});
    harness_.Press(Page::kButtonDelete);

    EXPECT_EQ(names(model().SmtpServers), (QStringList{QStringLiteral("Second"), QStringLiteral("Third")}));
    const QString service = model().GetResourceName(kAlarmMailService);
    // One line per user follows the in-use text: the service name, an arrow, "No." with the
    // one-based index, an underscore and the entry name. The lines are joined by "\n" with no
    // trailing break.
    const QString expected = LoadLangString(Page::kStringServerInUse) + u'\n' + service +
                             QStringLiteral("\u2192No.1_High%sLevel\n") + service +
                             QStringLiteral("\u2192No.4_DoorOpen");
    EXPECT_EQ(harness_.messages(), QStringList{expected});
    // Only the record that named the removed First is emptied; the record naming Second is left
    // alone.
    EXPECT_TRUE(model().MailAlarmRecords[0].ServerName.isEmpty()) << "the deleted server's references are cleared";
    EXPECT_EQ(model().MailAlarmRecords[1].ServerName, QStringLiteral("Second"));
    // The deletion is logged even though it stopped part way.
    EXPECT_EQ(harness_.logLines(),
              QStringList{FormatLangString(kStringEntriesDeleted, QStringLiteral("SMTP Servers"))});
}

TEST_F(SmtpPageTest, DeleteNeedsARowAndAList)
{
    // With no servers at all, the page reports an empty list before it looks at any selection.
    ShowWith({});
    harness_.Press(Page::kButtonDelete);
    EXPECT_EQ(harness_.messages(), QStringList{LoadLangString(CPropertyUIDialog::kStringListEmpty)});
    ShowWith({server("First")});
    // With a server present but none selected, a different message is shown and nothing is
    // removed.
    SelectRows({});
    harness_.Press(Page::kButtonDelete);
    EXPECT_EQ(harness_.messages(), QStringList{LoadLangString(kStringNoEntrySelected)});
    EXPECT_EQ(model().SmtpServers.size(), 1u);
}

} // namespace
