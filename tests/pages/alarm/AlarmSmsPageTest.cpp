// The SMS alarm page: entries with phone numbers and their tags, the 128-character message and
// its tag insertion, and the PIN written only with an entry.
#include "CAlarmSMS.h"

#include "AlarmPageFixture.h"
#include "ProjectReopen.h"
#include "SecretField.h"
#include "TypeIds.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace AlarmSmsIds;

namespace {

// The recipient editor answers whatever editorNumbers holds, always named "Ann", and the tag
// chooser hands over chosenTags. SetUp shows the page, so each test starts on a shown page over an
// empty SMS service.
class AlarmSmsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        page().SetRecipientEditor([this](QString& numbers, QString& names) {
            numbers = editorNumbers;
            names = QStringLiteral("Ann");
            return true;
        });
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosenTags); });
        harness.Show(node);
    }
    CAlarmSMS& page() { return harness.page(); }
    const ALARM_SMS_SETTINGS& service() { return harness.model().AlarmSms; }
    // Sets only the name, fills the recipients through the editor, then presses Add. The PIN and
    // the message stay as the test left them.
    void Add(const char* name)
    {
        harness.Set({{kEditName, QString::fromUtf8(name)}});
        page().EditRecipients();
        harness.Press(kButtonAdd);
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CAlarmSMS> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::AlarmSms, QStringLiteral("SMS"));
    // A test clears this to make the editor answer no numbers.
    QString editorNumbers = QStringLiteral("+4930123");
    std::vector<TagRecord> chosenTags;
};

} // namespace

TEST_F(AlarmSmsPageTest, TheTemplateHoldsThePagesControls)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(AlarmSmsPageTest, AnEntryGetsItsTagsAndThePinGoesWithIt)
{
    harness.Set({{kEditPin, QStringLiteral("1234")}});
    Add("Pump");
    ASSERT_EQ(service().Entries.size(), 1);
    const ALARM_SMS_ITEM_SETTINGS& entry = service().Entries[0];
    EXPECT_EQ(entry.Phone, "+4930123");
    EXPECT_EQ(entry.PhoneName, "Ann");
    // The first entry's trigger tag is numbered 0. With entries up to index 7, the next one is
    // numbered 8.
    EXPECT_EQ(harness.model().GetTagNameByAddress(entry.TriggerTag), "SMSTrigger_0");
    EXPECT_TRUE(CarriesUse(harness.model(), entry.StatusTag, ServiceId::AlarmSms, 0));
    EXPECT_EQ(service().PIN, "1234");
    EXPECT_EQ(page().itemText(kEditRecipients), "+4930123(Ann)");
    harness.Screenshot(QStringLiteral("alarm-sms-page"));

    // A PIN typed but not followed by an Add or a Modify is dropped on hide. The shown field goes
    // back to the stored value.
    harness.Set({{kEditPin, QStringLiteral("9999")}});
    harness.Hide();
    harness.Show(node);
    EXPECT_EQ(service().PIN, "1234") << "leaving the page writes nothing";
    EXPECT_EQ(page().itemText(kEditPin), "1234");
}

// A PIN with a character beyond 255 has no stored form: refused by name, nothing is written.
TEST_F(AlarmSmsPageTest, APinIsRefusedForACharacterItsStoredFormCannotKeep)
{
    page().control(kEditPin)->setFocus();
    TypeText(*page().control(kEditPin), QStringLiteral("12\u0660"));
    Add("Pump");
    // The refusal line names both the text typed and the field.
    EXPECT_EQ(harness.messages(), QStringList{SecretCharacterLine(QStringLiteral("12\u0660"), QStringLiteral("PIN"))});
    EXPECT_TRUE(service().Entries.isEmpty());
    EXPECT_TRUE(service().PIN.isEmpty());
}

TEST_F(AlarmSmsPageTest, AnEntryWithoutNumbersIsRefused)
{
    editorNumbers.clear();
    Add("Pump");
    EXPECT_EQ(harness.messages(), QStringList{FormatNoEntryLine("Phone numbers")});
    EXPECT_TRUE(service().Entries.isEmpty());
}

TEST_F(AlarmSmsPageTest, TagInsertionsBeyond128CharactersAreDropped)
{
    chosenTags = {MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5"))}; // "{{Pump1}}": 9 characters
    struct Case {
        int before;
        bool inserted;
    };
    // Worked numbers: 119 + 9 = 128 fits the message limit, while 120 + 9 = 129 is over it. The
    // whole insertion is then dropped, not cut short.
    for (const Case& c : {Case{119, true}, Case{120, false}}) {
        SCOPED_TRACE(c.before);
        const QString text(c.before, QChar(u'x'));
        harness.Set({{kEditContent, text}});
        // The caret goes to the end with nothing selected, because tags go in only at a bare
        // caret.
        page().item<QPlainTextEdit>(kEditContent)->moveCursor(QTextCursor::End);
        harness.Press(kButtonInsertTags);
        EXPECT_EQ(page().itemText(kEditContent), c.inserted ? text + QStringLiteral("{{Pump1}}") : text);
    }
}

// The harness product has no cellular modem (HSPA 0); the tags of its SMS entries stay all the same.
TEST_F(AlarmSmsPageTest, AnEntrysTagsAreReopenedOnAProductWithoutCellularModem)
{
    ASSERT_EQ(harness.model().HasHSPA(), 0);
    Add("Pump");
    ASSERT_EQ(service().Entries.size(), 1);
    // A copy taken before the save, compared with operator== after the reopen.
    const ALARM_SMS_SETTINGS saved = service();

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_TRUE(service() == saved);
    const ALARM_SMS_ITEM_SETTINGS& entry = service().Entries[0];
    EXPECT_EQ(harness.model().GetTagNameByAddress(entry.TriggerTag), "SMSTrigger_0");
    EXPECT_EQ(harness.model().GetTagNameByAddress(entry.StatusTag), "SMSStatus_0");
    EXPECT_TRUE(CarriesUse(harness.model(), entry.TriggerTag, ServiceId::AlarmSms, 0));
    EXPECT_TRUE(CarriesUse(harness.model(), entry.StatusTag, ServiceId::AlarmSms, 0));
    harness.Show(node);
    EXPECT_EQ(page().itemText(kEditName), "Pump");
}

// Two entries and the PIN typed with a value of their own in every field, each apart from the
// other entry's, keep each through a save and a reopen, and the page shows each in its own field
// again.
TEST_F(AlarmSmsPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    // Lets "{{Pump1}}" in the first message be stored by the tag's address, as "{{0.1.5}}".
    harness.model().AppendTag(MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5")));
    const struct {
        const char* name;
        const char* numbers;
        const char* names;
        const char* shownNumbers;
        const char* content;
        const char* storedContent;
        const char* pin;
    } cases[] = {
        {"Pump", "+4930123;+4940567", "Ann;Bob", "+4930123(Ann);+4940567(Bob)", "Pump {{Pump1}} stopped",
         "Pump {{0.1.5}} stopped", "1234"},
        {"Door", "+3312345678", "Cy", "+3312345678(Cy)", "Door open", "Door open", "98765"},
    };
    // Entries pile up across the cases, so row is the index of the entry added in the current
    // pass. The second pass also checks that the first entry is still kept.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        // With no row selected, the fields typed below make a new entry.
        page().item<CListCtrlEx>(kListEntries)->clearSelection();
        // The lambda holds c by reference. This is sound only because EditRecipients calls it
        // within the same pass.
        page().SetRecipientEditor([&c](QString& numbers, QString& names) {
            numbers = QString::fromUtf8(c.numbers);
            names = QString::fromUtf8(c.names);
            return true;
        });
        page().EditRecipients();
        TypeInto(page(), kEditName, QString::fromUtf8(c.name));
        TypeInto(page(), kEditContent, QString::fromUtf8(c.content));
        TypeInto(page(), kEditPin, QString::fromUtf8(c.pin));
        // Clears the messages recorded so far, so the check below sees only what this Add reports.
        harness.Forget();
        harness.Press(kButtonAdd);
        ASSERT_EQ(harness.messages(), QStringList{});
        ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
        ASSERT_EQ(service().Entries.size(), row + 1);
        const ALARM_SMS_ITEM_SETTINGS& entry = service().Entries[row];
        EXPECT_EQ(entry.Name, c.name);
        EXPECT_EQ(entry.Phone, c.numbers);
        EXPECT_EQ(entry.PhoneName, c.names);
        EXPECT_EQ(entry.Content, c.storedContent);
        EXPECT_EQ(entry.Index, row);
        // The service holds a single PIN, so the second case's PIN replaces the first.
        EXPECT_EQ(service().PIN, c.pin);

        harness.Show(node);
        page().SelectRow(row);
        // The recipients box pairs each number with its name in parentheses, for example
        // "+4930123(Ann);+4940567(Bob)".
        for (const auto& [edit, shown] : {std::pair{kEditName, c.name}, std::pair{kEditRecipients, c.shownNumbers},
                                          std::pair{kEditContent, c.content}, std::pair{kEditPin, c.pin}})
            EXPECT_EQ(page().itemText(edit), QString::fromUtf8(shown)) << edit.id;
        ++row;
    }
}

// The limits of the page typed key by key: a name of 64 bytes is kept and one of 65 refused; the
// PIN takes 64 characters and no 65th, the message 128 and no 129th; an eighth entry is kept and
// a ninth refused.
TEST_F(AlarmSmsPageTest, TheNameThePinTheMessageAndTheEntriesHoldAtTheirLimits)
{
    // Every case edits this one entry through Modify, so each limit is checked on an existing
    // entry.
    Add("Base");
    ASSERT_EQ(service().Entries.size(), 1);
    using Read = QString (*)(const ALARM_SMS_SETTINGS&);
    // These lambdas capture nothing, so they convert to the plain function pointer Read.
    const Read name = [](const ALARM_SMS_SETTINGS& s) { return s.Entries[0].Name; };
    const Read pin = [](const ALARM_SMS_SETTINGS& s) { return s.PIN; };
    const Read content = [](const ALARM_SMS_SETTINGS& s) { return s.Entries[0].Content; };
    const struct {
        const char* label;
        ControlId edit;
        QString typed;
        QString shown;
        Read stored;
        QString line; // empty: kept
    } cases[] = {
        {"name of 64 bytes", kEditName, QString(64, u'N'), QString(64, u'N'), name, {}},
        {"name of 65 bytes", kEditName, QString(65, u'N'), QString(65, u'N'), name, FormatLimitErrorLine("Name", 64)},
        {"PIN of 64", kEditPin, QString(64, u'7'), QString(64, u'7'), pin, {}},
        {"PIN of 65", kEditPin, QString(65, u'8'), QString(64, u'8'), pin, {}},
        {"message of 128", kEditContent, QString(128, u'm'), QString(128, u'm'), content, {}},
        {"message of 129", kEditContent, QString(129, u'n'), QString(128, u'n'), content, {}},
    };
    // A name of 65 is taken by the box but refused on Modify. A PIN or a message over its limit is
    // cut off while typed, so only 64 or 128 characters reach Modify and no message follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        harness.Show(node);
        page().SelectRow(0);
        TypeInto(page(), c.edit, c.typed);
        EXPECT_EQ(page().itemText(c.edit), c.shown);
        const QString before = c.stored(service());
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.line.isEmpty() ? QStringList{} : QStringList{c.line});
        // When the value is kept, the stored value is what the box shows. When it is refused, it
        // is the value read before the press.
        EXPECT_EQ(c.stored(service()), c.line.isEmpty() ? c.shown : before);
    }

    harness.Show(node);
    // Seven more entries, Sms1 to Sms7, join Base to reach eight.
    for (int i = 1; i < 8; ++i) {
        page().item<CListCtrlEx>(kListEntries)->clearSelection();
        Add(qPrintable(QStringLiteral("Sms%1").arg(i)));
    }
    ASSERT_EQ(service().Entries.size(), 8);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    harness.Forget();
    page().item<CListCtrlEx>(kListEntries)->clearSelection();
    Add("Sms8");
    // The ninth is refused with language string 751 formatted with the limit of 8, and the count
    // stays at 8.
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(751, 8)});
    EXPECT_EQ(service().Entries.size(), 8);
}
