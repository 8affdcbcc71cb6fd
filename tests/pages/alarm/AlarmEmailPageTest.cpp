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

class AlarmEmailPageTest : public testing::Test {
protected:
    void SetUp() override
    {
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
        harness.Set({{kEditName, QString::fromUtf8(name)},
                     {kEditFrom, QStringLiteral("rtu@plant.org")},
                     {kEditSubject, QStringLiteral("Alarm")},
                     {kComboServerType, 1},
                     {kEditServer, QStringLiteral("mail.plant.example")},
                     {kEditPort, QStringLiteral("25")},
                     {kEditUsername, QStringLiteral("rtu")},
                     {kEditPassword, QStringLiteral("Secret")},
                     {kEditConfirmation, QStringLiteral("Secret")}});
        page().EditRecipients();
        harness.Set(changes);
    }
    void Add(const char* name, std::initializer_list<ControlInput> changes = {})
    {
        Fill(name, changes);
        harness.Press(kButtonAdd);
    }
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CAlarmEmail> harness;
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
    EXPECT_TRUE(CarriesUse(harness.model(), entry.TriggerTag, ServiceId::AlarmMail, 0));
    EXPECT_TRUE(CarriesUse(harness.model(), entry.StatusTag, ServiceId::AlarmMail, 0));
    // the log pane shows the newest line on top: 616, then the two 732 lines
    EXPECT_EQ(harness.logLines(), TagLines(kStringTagCreated, {"MailTrigger_0", "MailStatus_0"})
                                      << FormatLangString(kStringEntryAdded, node.shownText, 1));
    EXPECT_EQ(service().MailServer, "mail.plant.example");
    EXPECT_EQ(service().Password, "Secret");
    EXPECT_EQ(service().ServerType, 1);
    EXPECT_EQ(page().itemText(kEditRecipients), "a@b.com(Ann);c@d.org");
    harness.Screenshot(QStringLiteral("alarm-email-page"));
}

// The entries' columns are headed by what they hold: the alarm's name, then its two tags.
TEST_F(AlarmEmailPageTest, EachColumnIsHeadedByWhatItHolds)
{
    Add("Pump alarm");
    const QList<std::pair<QString, QString>> expected{
        {"No.", "1"}, {"Alarm Name", "Pump alarm"}, {"Trigger Tag", "MailTrigger_0"}, {"Status Tag", "MailStatus_0"}};
    EXPECT_EQ(CellsUnderHeaders(*page().item<CListCtrlEx>(kListEntries), 0), expected);
}

// The To box shows what the recipient editor chose: a click leaves the focus where it was, Tab
// passes it by, and it is drawn as a box nobody types into.
TEST_F(AlarmEmailPageTest, TheToBoxTakesNoFocusAndLooksReadOnly)
{
    Fill("Plant");
    QWidget* window = page().window();
    window->activateWindow();
    for (int tries = 0; tries < 50 && !window->isActiveWindow(); ++tries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* to = page().item<QLineEdit>(kEditRecipients);
    QWidget* from = page().control(kEditFrom);
    from->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(from->hasFocus());

    const QPointF middle(to->width() / 2.0, to->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, middle, to->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &click);
    }
    EXPECT_FALSE(to->hasFocus());
    const auto press = [](QWidget* widget, int key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &event);
    };
    press(QApplication::focusWidget(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(to->text(), "a@b.com(Ann);c@d.org");

    from->setFocus(Qt::TabFocusReason);
    press(from, Qt::Key_Tab, QString());
    EXPECT_NE(QApplication::focusWidget(), to) << "Tab from the sender passes the To box by";
    EXPECT_TRUE(to->isReadOnly());
    EXPECT_EQ(to->palette().color(QPalette::Base), to->palette().color(QPalette::Window));
    EXPECT_NE(to->palette().color(QPalette::Base), page().item<QLineEdit>(kEditFrom)->palette().color(QPalette::Base));
}

TEST_F(AlarmEmailPageTest, ANinthEntryIsRefused)
{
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
    for (const Case& c : {Case{0, {1, 2, 3}}, Case{2, {0, 1, 2}}}) {
        SCOPED_TRACE(c.deletedRow);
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
        EXPECT_EQ(fresh.logLines(), TagLines(kStringTagReleased, {trigger, status})
                                        << FormatLangString(kStringEntriesDeleted, node.shownText));
        EXPECT_EQ(fresh.model().IsTagNameFree(trigger), 1) << "the entry's tags are gone";
        EXPECT_EQ(fresh.page().NextEntryIndex(), c.after.back());
        EXPECT_EQ(fresh.page().itemText(kEditTriggerName).isEmpty(), false);
    }
}

// A file may give an entry the largest number there is: nothing lies past it, so Add is refused
// with the limit's message instead of numbering an entry below zero.
TEST_F(AlarmEmailPageTest, AnEntryNumberedAtTheTopOfTheRangeTakesNoFurtherEntry)
{
    ALARM_MAIL_ITEM_SETTINGS stored;
    stored.Name = QStringLiteral("Read from a file");
    stored.Index = std::numeric_limits<qint32>::max();
    harness.model().AlarmMail.Entries.append(stored);
    harness.Show(node);
    EXPECT_EQ(page().NextEntryIndex(), std::numeric_limits<qint32>::max());
    Add("Pump alarm");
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
    const QString fromLine = QStringLiteral("\"From\" - %1\r\n").arg(LoadLangString(413));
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
         {FormatInvalidItemLine("Mail server"), FormatInvalidItemLine("User name"), FormatInvalidItemLine("Password"),
          FormatInvalidItemLine("To"), FormatInvalidItemLine("Subject")}},
        {"port out of range", {{kEditPort, QStringLiteral("port")}}, kTo, {FormatRangeErrorLine("Port", 1, 65535)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        editorAddresses = c.recipients;
        Fill("Mail", {});
        for (const ControlInput& input : c.changes)
            SetControl(page(), input);
        harness.Press(kButtonAdd);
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
        for (const ControlId edit : {kEditPassword, kEditConfirmation}) {
            page().control(edit)->setFocus();
            harness.Set({{edit, QString()}});
            TypeText(*page().control(edit), QString::fromUtf8(c.typed));
        }
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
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
        Add(name, {{kEditFrom, QString::fromUtf8(from)}});
        EXPECT_TRUE(harness.messages().isEmpty());
        ASSERT_FALSE(service().Entries.isEmpty());
        EXPECT_EQ(service().Entries.last().From, QString::fromUtf8(from));
    }
}

TEST_F(AlarmEmailPageTest, NamesAreUniqueIgnoringCaseExceptForTheEntryItself)
{
    Add("Mail1");
    Add("MAIL1");
    EXPECT_EQ(harness.messages(), QStringList{FormatItemErrorLine("Name")});
    EXPECT_EQ(service().Entries.size(), 1);
    harness.Forget();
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
    serverType->setCurrentIndex(1);
    EXPECT_EQ(page().itemText(kEditPort), "25");
    EXPECT_EQ(page().itemText(kEditServer), "");
    EXPECT_EQ(encryption->currentIndex(), 0);

    serverType->setCurrentIndex(0);
    EXPECT_EQ(encryption->currentIndex(), 1);
    EXPECT_EQ(page().item<QComboBox>(kComboAuthentication)->currentIndex(), 0);
    EXPECT_EQ(page().itemText(kEditPort), "587");
    EXPECT_FALSE(page().itemText(kEditServer).isEmpty());
    encryption->setCurrentIndex(0);
    EXPECT_EQ(page().itemText(kEditPort), "465");

    serverType->setCurrentIndex(1);
    encryption->setCurrentIndex(1);
    EXPECT_EQ(page().itemText(kEditPort), "25") << "the port rule is the preset provider's only";
}

TEST_F(AlarmEmailPageTest, ContentShowsTagNamesAndStoresAddresses)
{
    harness.model().AppendTag(MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5")));
    Add("Mail", {{kEditContent, QStringLiteral("T={{Pump1}} at {{Time}} {{Nobody}}")}});
    ASSERT_EQ(service().Entries.size(), 1);
    EXPECT_EQ(service().Entries[0].Content, "T={{0.1.5}} at {{Time}} {{Nobody}}");
    harness.Show(node);
    EXPECT_EQ(page().itemText(kEditContent), "T={{Pump1}} at {{Time}} {{Nobody}}");
    harness.Press(kButtonModify);
    EXPECT_EQ(service().Entries[0].Content, "T={{0.1.5}} at {{Time}} {{Nobody}}") << "stored back unchanged";

    chosenTags = {MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5"))};
    harness.Set({{kEditContent, QString()}});
    harness.Press(kButtonInsertTags);
    EXPECT_EQ(page().itemText(kEditContent), "{{Pump1}}");
}

TEST_F(AlarmEmailPageTest, AnEntryWhoseTagsCannotBeMadeIsNotKept)
{
    harness.model().AppendTag(MakeTestTag(QStringLiteral("MailStatus_0"), QStringLiteral("9.9.9")));
    Add("Mail");
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(9251, QStringLiteral("MailTrigger_0"))});
    EXPECT_TRUE(service().Entries.isEmpty());
    EXPECT_TRUE(harness.logLines().isEmpty()) << "no tag and no entry is reported as made";
    EXPECT_EQ(harness.model().IsTagNameFree(QStringLiteral("MailTrigger_0")), 1);
    EXPECT_TRUE(service().MailServer.isEmpty()) << "the account is written only with an entry";
}

// An entry and the account typed with a value of their own in every field keep each through a
// save and a reopen, and the page shows each in its own field again.
TEST_F(AlarmEmailPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    Add("Pump alarm", {{kEditFrom, QStringLiteral("ops@plant.org")},
                       {kEditSubject, QStringLiteral("Level high")},
                       {kEditContent, QStringLiteral("Tank full")},
                       {kEditServer, QStringLiteral("smtp.plant.example")},
                       {kComboEncryption, 1},
                       {kComboAuthentication, 1},
                       {kEditPort, QStringLiteral("2525")},
                       {kEditUsername, QStringLiteral("rtu-user")},
                       {kEditPassword, QStringLiteral("Pw-123")},
                       {kEditConfirmation, QStringLiteral("Pw-123")}});
    ASSERT_EQ(harness.messages(), QStringList{});
    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(service().Entries.size(), 1);
    const ALARM_MAIL_ITEM_SETTINGS& entry = service().Entries[0];
    EXPECT_EQ(entry.From, "ops@plant.org");
    EXPECT_EQ(entry.Subject, "Level high");
    EXPECT_EQ(entry.Content, "Tank full");
    EXPECT_EQ(entry.To, kTo);
    EXPECT_EQ(service().MailServer, "smtp.plant.example");
    EXPECT_EQ(service().Encryption, 1);
    EXPECT_EQ(service().Authentication, 1);
    EXPECT_EQ(service().Port, 2525);
    EXPECT_EQ(service().Username, "rtu-user");
    EXPECT_EQ(service().Password, "Pw-123");

    harness.Show(node);
    page().SelectRow(0);
    const struct {
        ControlId id;
        const char* shown;
    } fields[] = {{kEditName, "Pump alarm"},           {kEditFrom, "ops@plant.org"},  {kEditSubject, "Level high"},
                  {kEditServer, "smtp.plant.example"}, {kEditPort, "2525"},           {kEditUsername, "rtu-user"},
                  {kEditPassword, "Pw-123"},           {kEditConfirmation, "Pw-123"}};
    for (const auto& f : fields)
        EXPECT_EQ(page().itemText(f.id), QString::fromUtf8(f.shown)) << f.id.id;
}

// The port at both ends of 1..65535 is kept; one step beyond either end is refused.
TEST_F(AlarmEmailPageTest, ThePortHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    Add("Mail");
    ASSERT_EQ(service().Entries.size(), 1);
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
