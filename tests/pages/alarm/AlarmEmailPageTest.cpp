// The e-mail alarm page driven as a user would: entries added with their automatic tags, the
// validation of the entry and the SMTP account, the server presets, the message tokens, deleting.
#include "CAlarmEmail.h"

#include "AlarmPageFixture.h"
#include "ProjectReopen.h"
#include "SecretField.h"
#include "TypeIds.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <limits>

#include <gtest/gtest.h>

using namespace AlarmEmailIds;

namespace {

const QString kTo = QStringLiteral("a@b.com;c@d.org");
const QString kNames = QStringLiteral("Ann; ");

// The page's recipient editor and tag chooser are swapped for lambdas that return this fixture's
// fields. A test changes editorAddresses, editorNames or chosenTags before it triggers them.
class AlarmEmailPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installed before Show so the page already holds both hooks when it first appears.
        page().SetRecipientEditor([this](QString& addresses, QString& names) {
            addresses = editorAddresses;
            names = editorNames;
            return true;
        });
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosenTags); });
        harness.Show(node);
    }

    CAlarmEmail& page() { return harness.page(); }
    const ALARM_MAIL_SETTINGS& service() { return harness.model().AlarmMail; }

    // Fills every field with a good value, then the given changes.
    void Fill(const char* name, std::initializer_list<ControlInput> changes = {})
    {
        // Server type 1 is the one whose server and port stay as typed; type 0 fills in the preset
        // provider's values. Password and confirmation match, so the fields raise no complaint.
        harness.Set({{kEditName, QString::fromUtf8(name)},
                     {kEditFrom, QStringLiteral("rtu@plant.org")},
                     {kEditSubject, QStringLiteral("Alarm")},
                     {kComboServerType, 1},
                     {kEditServer, QStringLiteral("mail.plant.example")},
                     {kEditPort, QStringLiteral("25")},
                     {kEditUsername, QStringLiteral("rtu")},
                     {kEditPassword, QStringLiteral("Secret")},
                     {kEditConfirmation, QStringLiteral("Secret")}});
        // This runs the replaced editor and fills To. Without it To stays empty and Add names "To"
        // as missing, as the five-empty-fields case shows.
        page().EditRecipients();
        // The changes come after the good values, so they override them.
        harness.Set(changes);
    }
    void Add(const char* name, std::initializer_list<ControlInput> changes = {})
    {
        Fill(name, changes);
        harness.Press(kButtonAdd);
    }
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CAlarmEmail> harness;
    // The page is shown for the AlarmMail service. node.shownText reappears in the log lines for
    // adding and deleting.
    const TreeNodeInfo node = NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail"));
    QString editorAddresses = kTo;
    QString editorNames = kNames;
    std::vector<TagRecord> chosenTags;
};

} // namespace

TEST_F(AlarmEmailPageTest, TheTemplateHoldsThePagesControls)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(AlarmEmailPageTest, TheFirstEntryGetsIndexZeroAndItsTwoTagsWithTheirUse)
{
    // Before any entry exists, the trigger name field already shows the name the next entry's tag
    // will take.
    EXPECT_EQ(page().itemText(kEditTriggerName), "MailTrigger_0") << "the next entry's tag names";
    Add("Pump alarm");
    ASSERT_EQ(service().Entries.size(), 1);
    const ALARM_MAIL_ITEM_SETTINGS& entry = service().Entries[0];
    EXPECT_EQ(entry.Index, 0);
    EXPECT_EQ(entry.TriggerTag, "0.0.137.1");
    EXPECT_EQ(entry.StatusTag, "0.0.137.2");
    EXPECT_EQ(entry.To, kTo);
    EXPECT_EQ(entry.ContactName, kNames);
    EXPECT_EQ(entry.From, "rtu@plant.org");
    EXPECT_EQ(entry.TagDefinitions.size(), 2);
    EXPECT_EQ(harness.model().GetTagNameByAddress(entry.TriggerTag), "MailTrigger_0");
    EXPECT_EQ(harness.model().GetTagNameByAddress(entry.StatusTag), "MailStatus_0");
    // Both tags are marked as used by the AlarmMail service for entry index 0.
    EXPECT_TRUE(CarriesUse(harness.model(), entry.TriggerTag, ServiceId::AlarmMail, 0));
    EXPECT_TRUE(CarriesUse(harness.model(), entry.StatusTag, ServiceId::AlarmMail, 0));
    // the log pane shows the newest line on top: 616, then the two 732 lines
    EXPECT_EQ(harness.logLines(), TagLines(kStringTagCreated, {"MailTrigger_0", "MailStatus_0"})
                                      << FormatLangString(kStringEntryAdded, node.shownText, 1));
    EXPECT_EQ(service().MailServer, "mail.plant.example");
    EXPECT_EQ(service().Password, "Secret");
    EXPECT_EQ(service().ServerType, 1);
    // Each address is followed by its name in brackets, and an address with an empty name is shown
    // alone.
    EXPECT_EQ(page().itemText(kEditRecipients), "a@b.com(Ann);c@d.org");
    harness.Screenshot(QStringLiteral("alarm-email-page"));
}

// The entries' columns are headed by what they hold: the alarm's name, then its two tags.
TEST_F(AlarmEmailPageTest, EachColumnIsHeadedByWhatItHolds)
{
    Add("Pump alarm");
    const QList<std::pair<QString, QString>> expected{
        {"No.", "1"}, {"Alarm Name", "Pump alarm"}, {"Trigger Tag", "MailTrigger_0"}, {"Status Tag", "MailStatus_0"}};
    // The "No." column counts from 1 while the entry's Index starts at 0.
    EXPECT_EQ(CellsUnderHeaders(*page().item<CListCtrlEx>(kListEntries), 0), expected);
}

// The To box shows what the recipient editor chose: a click leaves the focus where it was, Tab
// reaches it (a screen reader reads the recipients there) and Shift+Tab leaves it, keys typed there
// change nothing, and it is drawn as a box nobody types into.
TEST_F(AlarmEmailPageTest, TheToBoxIsReachedByTabOnlyAndLooksReadOnly)
{
    Fill("Plant");
    QWidget* window = page().window();
    window->activateWindow();
    // Focus only takes effect in an active window, so events are pumped up to 50 times, 10 ms
    // each, until the window becomes active.
    for (int tries = 0; tries < 50 && !window->isActiveWindow(); ++tries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* to = page().item<QLineEdit>(kEditRecipients);
    QWidget* from = page().control(kEditFrom);
    from->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(from->hasFocus());

    const QPointF middle(to->width() / 2.0, to->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A press and then a release at the box's centre. The release carries no held buttons, as
        // a real click would.
        QMouseEvent click(type, middle, to->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &click);
    }
    EXPECT_FALSE(to->hasFocus()) << "a click leaves the focus in the sender";
    const auto press = [](QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &event);
    };

    // Keys go straight to the focused widget through sendEvent, so Tab order is tested without a
    // real keyboard.
    press(from, Qt::Key_Tab, QString());
    EXPECT_EQ(QApplication::focusWidget(), to) << "Tab from the sender reaches the To box";
    // A typed "x" followed by Backspace would leave the text unchanged anyway. The check below
    // shows the box text is still the editor's result.
    press(to, Qt::Key_X, QStringLiteral("x"));
    press(to, Qt::Key_Backspace, QString());
    EXPECT_EQ(to->text(), "a@b.com(Ann);c@d.org");
    press(to, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), from) << "Shift+Tab goes back to the sender";
    EXPECT_TRUE(to->isReadOnly());
    // The read-only look: the box's base colour is its window colour, unlike the sender box, which
    // keeps an editable base.
    EXPECT_EQ(to->palette().color(QPalette::Base), to->palette().color(QPalette::Window));
    EXPECT_NE(to->palette().color(QPalette::Base), page().item<QLineEdit>(kEditFrom)->palette().color(QPalette::Base));
}

TEST_F(AlarmEmailPageTest, ANinthEntryIsRefused)
{
    // Eight entries reach the limit. Forget then drops what was recorded so far, so only the ninth
    // Add's message and log are checked.
    for (int i = 0; i < 8; ++i)
        Add(qPrintable(QStringLiteral("Mail%1").arg(i)));
    ASSERT_EQ(service().Entries.size(), 8);
    harness.Forget();
    Add("Mail8");
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(751, 8)});
    EXPECT_EQ(service().Entries.size(), 8);
    EXPECT_TRUE(harness.logLines().isEmpty());
}

TEST_F(AlarmEmailPageTest, TheNextIndexFollowsTheLastEntry)
{
    struct Case {
        int deletedRow;
        QList<qint32> after;
    };
    // Only after.back() is checked, as the expected next index. Deleting row 0 leaves indexes 1
    // and 2, so the next index is 3. Deleting row 2 leaves 0 and 1, so it is 2: the last entry's
    // index plus one.
    for (const Case& c : {Case{0, {1, 2, 3}}, Case{2, {0, 1, 2}}}) {
        SCOPED_TRACE(c.deletedRow);
        // A fresh harness per case, so each starts with exactly three entries indexed 0, 1 and 2.
        // Its lambda uses the file's constants, not this fixture's fields.
        PageHarness<CAlarmEmail> fresh;
        fresh.page().SetRecipientEditor([](QString& addresses, QString& names) {
            addresses = kTo;
            names = kNames;
            return true;
        });
        fresh.Show(node);
        for (const char* name : {"A", "B", "C"}) {
            fresh.Set({{kEditName, QString::fromUtf8(name)},
                       {kEditFrom, QStringLiteral("rtu@plant.org")},
                       {kEditSubject, QStringLiteral("Alarm")},
                       {kEditServer, QStringLiteral("mail.plant.example")},
                       {kEditPort, QStringLiteral("25")},
                       {kEditUsername, QStringLiteral("rtu")},
                       {kEditPassword, QStringLiteral("pw")},
                       {kEditConfirmation, QStringLiteral("pw")}});
            fresh.page().EditRecipients();
            fresh.Press(kButtonAdd);
        }
        ASSERT_EQ(fresh.model().AlarmMail.Entries.size(), 3);
        fresh.page().SelectRow(c.deletedRow);
        fresh.Forget();
        fresh.Press(kButtonDelete);
        const QString trigger = QStringLiteral("MailTrigger_%1").arg(c.deletedRow);
        const QString status = QStringLiteral("MailStatus_%1").arg(c.deletedRow);
        // Deleting releases the entry's two tags, named after its index, and logs the deletion.
        EXPECT_EQ(fresh.logLines(), TagLines(kStringTagReleased, {trigger, status})
                                        << FormatLangString(kStringEntriesDeleted, node.shownText));
        EXPECT_EQ(fresh.model().IsTagNameFree(trigger), 1) << "the entry's tags are gone";
        EXPECT_EQ(fresh.page().NextEntryIndex(), c.after.back());
        // After deleting, the trigger name field still proposes a name for the next entry.
        EXPECT_EQ(fresh.page().itemText(kEditTriggerName).isEmpty(), false);
    }
}

// A file may give an entry the largest number there is: nothing lies past it, so Add is refused
// with the limit's message instead of numbering an entry below zero.
TEST_F(AlarmEmailPageTest, AnEntryNumberedAtTheTopOfTheRangeTakesNoFurtherEntry)
{
    ALARM_MAIL_ITEM_SETTINGS stored;
    stored.Name = QStringLiteral("Read from a file");
    // The largest qint32 is put straight into the model, as a loaded file could, and only then is
    // the page shown.
    stored.Index = std::numeric_limits<qint32>::max();
    harness.model().AlarmMail.Entries.append(stored);
    harness.Show(node);
    // The next index stays at the maximum rather than wrapping past it.
    EXPECT_EQ(page().NextEntryIndex(), std::numeric_limits<qint32>::max());
    Add("Pump alarm");
    // The refusal uses the same message as the ninth entry. Nothing is added and nothing is
    // logged.
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(751, 8)});
    ASSERT_EQ(service().Entries.size(), 1);
    EXPECT_EQ(service().Entries[0].Index, std::numeric_limits<qint32>::max());
    EXPECT_TRUE(harness.logLines().isEmpty());
}

TEST_F(AlarmEmailPageTest, ValidationNamesEveryBadFieldInOneBox)
{
    struct Case {
        const char* name;
        std::vector<ControlInput> changes;
        QString recipients;
        QStringList lines;
    };
    // The line shared by the malformed sender cases: the field name in quotes, " - ", the language
    // string, and a CRLF ending.
    const QString fromLine = QStringLiteral("\"From\" - %1\r\n").arg(LoadLangString(413));
    // Each case breaks only some fields. Every line of the one box ends in "\r\n", and the
    // expected text is its lines joined with nothing between them.
    const Case cases[] = {
        {"confirmation differs in case",
         {{kEditConfirmation, QStringLiteral("secret")}},
         kTo,
         {LoadLangString(635) + "\r\n"}},
        {"From not an address", {{kEditFrom, QStringLiteral("foo")}}, kTo, {fromLine}},
        {"From with text before the address", {{kEditFrom, QStringLiteral("x a@b.com")}}, kTo, {fromLine}},
        {"five empty fields",
         {{kEditServer, QString()},
          {kEditUsername, QString()},
          {kEditPassword, QString()},
          {kEditConfirmation, QString()},
          {kEditSubject, QString()}},
         QString(),
         {QStringLiteral("No entry in \"Mail server\", \"User name\", \"Password\", \"To\" and \"Subject\": each of "
                         "these fields needs a value.\r\n")}},
        {"port no number",
         {{kEditPort, QStringLiteral("port")}},
         kTo,
         {QStringLiteral("Port: \"port\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only "
                         "in front (such as 250).\r\n")}},
        {"port out of range", {{kEditPort, QStringLiteral("65536")}}, kTo, {FormatRangeErrorLine("Port", 1, 65535)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        // Set before Fill so EditRecipients hands this To over. In the five-empty-fields case it
        // is empty, which adds "To" to the list of missing fields.
        editorAddresses = c.recipients;
        Fill("Mail", {});
        // The changes are applied after Fill's good values, so only these fields are bad.
        for (const ControlInput& input : c.changes)
            SetControl(page(), input);
        harness.Press(kButtonAdd);
        // All faults found by one Add must arrive in a single box.
        ASSERT_EQ(harness.boxes().texts().size(), 1);
        EXPECT_EQ(harness.messages().first(), c.lines.join(QString()));
        EXPECT_TRUE(service().Entries.isEmpty());
    }
}

// A password with "€" was stored in a form the controller decodes as other characters: characters
// 1-255 are taken, any other is refused by name before anything is stored.
TEST_F(AlarmEmailPageTest, APasswordIsRefusedForACharacterItsStoredFormCannotKeep)
{
    const struct {
        const char* typed;
        QStringList messages;
    } cases[] = {
        {"Pa€ß", {SecretCharacterLine(QStringLiteral("Pa€ß"), QStringLiteral("Password"))}},
        {"Paß é", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Show(node);
        Fill("Mail");
        // Both fields are cleared and typed key by key with the same text. The confirmation then
        // matches, and only the character rule can refuse.
        for (const ControlId edit : {kEditPassword, kEditConfirmation}) {
            page().control(edit)->setFocus();
            harness.Set({{edit, QString()}});
            TypeText(*page().control(edit), QString::fromUtf8(c.typed));
        }
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
        // "Paß é" stays within characters 1-255 (ß is U+00DF, é is U+00E9), so the entry and
        // password are kept. The € of "Pa€ß" is U+20AC, so nothing is stored.
        EXPECT_EQ(service().Entries.size(), c.messages.isEmpty() ? 1 : 0);
        EXPECT_EQ(service().Password, c.messages.isEmpty() ? QString::fromUtf8(c.typed) : QString());
    }
}

TEST_F(AlarmEmailPageTest, SenderAddressesWithLongDomainEndingsAreTaken)
{
    const struct {
        const char* name;
        const char* from;
    } cases[] = {{"Plant", "rtu@plant.example"}, {"Works", "alarm@works.industries"}};
    for (const auto& [name, from] : cases) {
        SCOPED_TRACE(from);
        harness.Show(node);
        // Each pass adds a new entry with a new name, so the last entry is the one just added.
        Add(name, {{kEditFrom, QString::fromUtf8(from)}});
        EXPECT_TRUE(harness.messages().isEmpty());
        ASSERT_FALSE(service().Entries.isEmpty());
        EXPECT_EQ(service().Entries.last().From, QString::fromUtf8(from));
    }
}

TEST_F(AlarmEmailPageTest, NamesAreUniqueIgnoringCaseExceptForTheEntryItself)
{
    Add("Mail1");
    // "MAIL1" differs from "Mail1" only in case and is refused as a duplicate name.
    Add("MAIL1");
    EXPECT_EQ(harness.messages(), QStringList{FormatItemErrorLine("Name")});
    EXPECT_EQ(service().Entries.size(), 1);
    harness.Forget();
    // Modifying the selected entry to its own name in another case is accepted, and its tags are
    // kept.
    page().SelectRow(0);
    Fill("MAIL1");
    harness.Press(kButtonModify);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(service().Entries[0].Name, "MAIL1");
    EXPECT_EQ(harness.model().GetTagNameByAddress(service().Entries[0].TriggerTag), "MailTrigger_0")
        << "renaming keeps the tags";
}

TEST_F(AlarmEmailPageTest, TheServerPresetsFillTheAccount)
{
    auto* serverType = page().item<QComboBox>(kComboServerType);
    auto* encryption = page().item<QComboBox>(kComboEncryption);
    // Type 1 empties the server and takes encryption 0 and port 25.
    serverType->setCurrentIndex(1);
    EXPECT_EQ(page().itemText(kEditPort), "25");
    EXPECT_EQ(page().itemText(kEditServer), "");
    EXPECT_EQ(encryption->currentIndex(), 0);

    // Back to type 0: the preset gives encryption 1, authentication 0, port 587 and a server.
    // Under type 0, encryption 0 switches the port to 465.
    serverType->setCurrentIndex(0);
    EXPECT_EQ(encryption->currentIndex(), 1);
    EXPECT_EQ(page().item<QComboBox>(kComboAuthentication)->currentIndex(), 0);
    EXPECT_EQ(page().itemText(kEditPort), "587");
    EXPECT_FALSE(page().itemText(kEditServer).isEmpty());
    encryption->setCurrentIndex(0);
    EXPECT_EQ(page().itemText(kEditPort), "465");

    // Under type 1, changing the encryption leaves the port at 25.
    serverType->setCurrentIndex(1);
    encryption->setCurrentIndex(1);
    EXPECT_EQ(page().itemText(kEditPort), "25") << "the port rule is the preset provider's only";
}

TEST_F(AlarmEmailPageTest, ContentShowsTagNamesAndStoresAddresses)
{
    harness.model().AppendTag(MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5")));
    // A token naming a known tag is stored as that tag's address. Tokens naming no tag, such as
    // {{Time}} and {{Nobody}}, are kept as typed.
    Add("Mail", {{kEditContent, QStringLiteral("T={{Pump1}} at {{Time}} {{Nobody}}")}});
    ASSERT_EQ(service().Entries.size(), 1);
    EXPECT_EQ(service().Entries[0].Content, "T={{0.1.5}} at {{Time}} {{Nobody}}");
    // Shown again, the stored addresses turn back into tag names, and Modify with no change stores
    // the same text.
    harness.Show(node);
    EXPECT_EQ(page().itemText(kEditContent), "T={{Pump1}} at {{Time}} {{Nobody}}");
    harness.Press(kButtonModify);
    EXPECT_EQ(service().Entries[0].Content, "T={{0.1.5}} at {{Time}} {{Nobody}}") << "stored back unchanged";

    // Insert Tags writes each chosen tag as a {{name}} token into the emptied content.
    chosenTags = {MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5"))};
    harness.Set({{kEditContent, QString()}});
    harness.Press(kButtonInsertTags);
    EXPECT_EQ(page().itemText(kEditContent), "{{Pump1}}");
}

TEST_F(AlarmEmailPageTest, AnEntryWhoseTagsCannotBeMadeIsNotKept)
{
    // MailStatus_0 is taken by another tag, so the new entry's second tag cannot be made. The
    // message is given MailTrigger_0.
    harness.model().AppendTag(MakeTestTag(QStringLiteral("MailStatus_0"), QStringLiteral("9.9.9")));
    Add("Mail");
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(9251, QStringLiteral("MailTrigger_0"))});
    EXPECT_TRUE(service().Entries.isEmpty());
    EXPECT_TRUE(harness.logLines().isEmpty()) << "no tag and no entry is reported as made";
    // The trigger tag is not left behind: its name is free again.
    EXPECT_EQ(harness.model().IsTagNameFree(QStringLiteral("MailTrigger_0")), 1);
    EXPECT_TRUE(service().MailServer.isEmpty()) << "the account is written only with an entry";
}

// Two entries and the account typed with a value of their own in every field, each apart from the
// other entry's and from the account's other pass, keep each through a save and a reopen, and the
// page shows each in its own field again.
TEST_F(AlarmEmailPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    const struct {
        const char* name;
        const char* from;
        const char* subject;
        const char* content;
        const char* to;
        const char* contacts;
        const char* shownTo;
        int serverType;
        int encryption;
        int authentication;
        const char* server;
        const char* port;
        const char* user;
        const char* password;
    } cases[] = {
        {"Pump alarm", "ops@plant.org", "Level high", "Tank full", "a@b.com;c@d.org", "Ann; ", "a@b.com(Ann);c@d.org",
         1, 0, 3, "smtp.plant.example", "2525", "rtu-user", "Pw-123"},
        {"Door alarm", "gate@works.net", "Door open", "Gate left open", "x@y.net;z@w.org", "Xena;Zed",
         "x@y.net(Xena);z@w.org(Zed)", 0, 1, 2, "relay.works.example", "465", "gatekeeper", "Gk-4567"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        page().item<CListCtrlEx>(kListEntries)->clearSelection();
        editorAddresses = QString::fromUtf8(c.to);
        editorNames = QString::fromUtf8(c.contacts);
        Fill(c.name);
        // The combos are set before the text is typed because changing the server type resets the
        // server and the port. The typed values then stand.
        harness.Set({{kComboServerType, c.serverType},
                     {kComboEncryption, c.encryption},
                     {kComboAuthentication, c.authentication}});
        for (const auto& [edit, typed] :
             {std::pair{kEditName, c.name}, std::pair{kEditFrom, c.from}, std::pair{kEditSubject, c.subject},
              std::pair{kEditContent, c.content}, std::pair{kEditServer, c.server}, std::pair{kEditPort, c.port},
              std::pair{kEditUsername, c.user}, std::pair{kEditPassword, c.password},
              std::pair{kEditConfirmation, c.password}})
            TypeInto(page(), edit, QString::fromUtf8(typed));
        harness.Forget();
        harness.Press(kButtonAdd);
        ASSERT_EQ(harness.messages(), QStringList{});
        // The project is saved and reopened in place, so entries build up: the pass for row n
        // checks entry n among n + 1.
        ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
        ASSERT_EQ(service().Entries.size(), row + 1);
        const ALARM_MAIL_ITEM_SETTINGS& entry = service().Entries[row];
        EXPECT_EQ(entry.Name, c.name);
        EXPECT_EQ(entry.From, c.from);
        EXPECT_EQ(entry.Subject, c.subject);
        EXPECT_EQ(entry.Content, c.content);
        EXPECT_EQ(entry.To, c.to);
        EXPECT_EQ(entry.ContactName, c.contacts);
        EXPECT_EQ(service().ServerType, c.serverType);
        EXPECT_EQ(service().Encryption, c.encryption);
        EXPECT_EQ(service().Authentication, c.authentication);
        EXPECT_EQ(service().MailServer, c.server);
        // The port is stored as a number and compared with the typed text converted.
        EXPECT_EQ(service().Port, QByteArray(c.port).toInt());
        EXPECT_EQ(service().Username, c.user);
        EXPECT_EQ(service().Password, c.password);

        harness.Show(node);
        page().SelectRow(row);
        const struct {
            ControlId id;
            const char* shown;
        } fields[] = {{kEditName, c.name},          {kEditFrom, c.from},         {kEditSubject, c.subject},
                      {kEditContent, c.content},    {kEditRecipients, c.shownTo}, {kEditServer, c.server},
                      {kEditPort, c.port},          {kEditUsername, c.user},     {kEditPassword, c.password},
                      {kEditConfirmation, c.password}};
        for (const auto& f : fields)
            EXPECT_EQ(page().itemText(f.id), QString::fromUtf8(f.shown)) << f.id.id;
        EXPECT_EQ(page().item<QComboBox>(kComboServerType)->currentIndex(), c.serverType);
        EXPECT_EQ(page().item<QComboBox>(kComboEncryption)->currentIndex(), c.encryption);
        EXPECT_EQ(page().item<QComboBox>(kComboAuthentication)->currentIndex(), c.authentication);
        ++row;
    }
}

// The entry's name and the account typed key by key at their limits: a name of 64 bytes and a
// server of 500 bytes (the address length of [IPURLCtrl]) are kept, one byte more is refused; the
// user name and the password take 64 characters and no 65th, the text 512 and no 513th.
TEST_F(AlarmEmailPageTest, TheNameTheAccountAndTheTextHoldAtTheirLimits)
{
    Add("Base");
    ASSERT_EQ(service().Entries.size(), 1);
    using Read = QString (*)(const ALARM_MAIL_SETTINGS&);
    const Read name = [](const ALARM_MAIL_SETTINGS& s) { return s.Entries[0].Name; };
    const Read server = [](const ALARM_MAIL_SETTINGS& s) { return s.MailServer; };
    const Read user = [](const ALARM_MAIL_SETTINGS& s) { return s.Username; };
    const Read password = [](const ALARM_MAIL_SETTINGS& s) { return s.Password; };
    const Read content = [](const ALARM_MAIL_SETTINGS& s) { return s.Entries[0].Content; };
    const QString serverTooLong = FormatLangString(628, QStringLiteral("Mail server"), quint32(500)) + "\r\n";
    // 496 letters plus ".com" make exactly 500 bytes.
    const QString server500 = QString(496, u's') + QStringLiteral(".com");
    // 63 letters plus é, which takes two bytes in UTF-8, make 64 characters but 65 bytes.
    const QString twoByteEnd = QString(63, u'N') + u'\u00e9';
    const struct {
        const char* label;
        std::vector<ControlId> edits; // typed alike
        QString typed;
        QString shown;
        Read stored;
        QString line; // empty: kept
    } cases[] = {
        {"name of 64 bytes", {kEditName}, QString(64, u'N'), QString(64, u'N'), name, {}},
        {"name of 65 bytes", {kEditName}, QString(65, u'N'), QString(65, u'N'), name, FormatLimitErrorLine("Name", 64)},
        {"name of 65 bytes in 64 letters", {kEditName}, twoByteEnd, twoByteEnd, name, FormatLimitErrorLine("Name", 64)},
        {"server of 500 bytes", {kEditServer}, server500, server500, server, {}},
        {"server of 501 bytes", {kEditServer}, u's' + server500, u's' + server500, server, serverTooLong},
        {"user name of 64", {kEditUsername}, QString(64, u'u'), QString(64, u'u'), user, {}},
        {"user name of 65", {kEditUsername}, QString(65, u'v'), QString(64, u'v'), user, {}},
        {"password of 64", {kEditPassword, kEditConfirmation}, QString(64, u'p'), QString(64, u'p'), password, {}},
        {"password of 65", {kEditPassword, kEditConfirmation}, QString(65, u'q'), QString(64, u'q'), password, {}},
        {"text of 512", {kEditContent}, QString(512, u'm'), QString(512, u'm'), content, {}},
        {"text of 513", {kEditContent}, QString(513, u'n'), QString(512, u'n'), content, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        harness.Show(node);
        page().SelectRow(0);
        for (const ControlId edit : c.edits) {
            TypeInto(page(), edit, c.typed);
            EXPECT_EQ(page().itemText(edit), c.shown);
        }
        // Read before Modify so a refused case can check that the stored value did not change.
        const QString before = c.stored(service());
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.line.isEmpty() ? QStringList{} : QStringList{c.line});
        // A kept case stores what the field shows; a refused one leaves the earlier value.
        EXPECT_EQ(c.stored(service()), c.line.isEmpty() ? c.shown : before);
    }
}

// The port at both ends of 1..65535 is kept; one step beyond either end is refused.
TEST_F(AlarmEmailPageTest, ThePortHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    Add("Mail");
    ASSERT_EQ(service().Entries.size(), 1);
    // 1 and 65535 are kept. 0 and 65536 bring the range line, and the stored port stays as it was.
    for (const auto& [port, kept] : {std::pair{1, true}, std::pair{65535, true}, std::pair{0, false},
                                     std::pair{65536, false}}) {
        SCOPED_TRACE(port);
        harness.Show(node);
        page().SelectRow(0);
        Fill("Mail", {{kEditPort, QString::number(port)}});
        const int before = service().Port;
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), kept ? QStringList{} : QStringList{FormatRangeErrorLine("Port", 1, 65535)});
        EXPECT_EQ(service().Port, kept ? port : before);
    }
}

// A name another entry holds is refused on Modify from either side, whatever its case; an entry
// may take its own name in another case.
TEST_F(AlarmEmailPageTest, ModifyRefusesAnotherEntrysNameFromEitherSide)
{
    Add("Mail0");
    Add("Mail1");
    ASSERT_EQ(service().Entries.size(), 2);
    const struct {
        int row;
        const char* typed;
        bool kept;
    } cases[] = {{0, "MAIL1", false}, {1, "mail0", false}, {1, "MAIL1", true}, {0, "mAIL0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Show(node);
        page().SelectRow(c.row);
        const QString before = service().Entries[c.row].Name;
        // The name is typed into the selected row's fields, so only the name differs from what is
        // stored.
        TypeInto(page(), kEditName, QString::fromUtf8(c.typed));
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.kept ? QStringList{} : QStringList{FormatItemErrorLine("Name")});
        EXPECT_EQ(service().Entries[c.row].Name, c.kept ? QString::fromUtf8(c.typed) : before);
    }
}
