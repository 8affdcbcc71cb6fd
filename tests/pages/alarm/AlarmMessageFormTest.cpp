// What the e-mail and the SMS alarm pages show and keep alike, run over both pages: a selected
// entry's own tag names in boxes nobody types into, a message of several lines, tags inserted at a
// bare caret only and several of them in the order chosen, and the recipients button opening the
// editor of the page's own kind.
#include "CAlarmEmail.h"
#include "CAlarmSMS.h"
#include "CMailEdit.h"
#include "CPhoneEdit.h"

#include "AlarmPageFixture.h"
#include "NoticeableDelays.h"
#include "ProjectReopen.h"
#include "TypeIds.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct EmailPage {
    using Page = CAlarmEmail;
    using Entry = ALARM_MAIL_ITEM_SETTINGS;
    static constexpr int kFormId = ServiceId::AlarmMail;
    static constexpr ControlId kList = AlarmEmailIds::kListEntries;
    static constexpr ControlId kAdd = AlarmEmailIds::kButtonAdd;
    static constexpr ControlId kModify = AlarmEmailIds::kButtonModify;
    static constexpr ControlId kName = AlarmEmailIds::kEditName;
    static constexpr ControlId kTriggerName = AlarmEmailIds::kEditTriggerName;
    static constexpr ControlId kStatusName = AlarmEmailIds::kEditStatusName;
    static constexpr ControlId kContent = AlarmEmailIds::kEditContent;
    static constexpr ControlId kInsertTags = AlarmEmailIds::kButtonInsertTags;
    static constexpr ControlId kRecipients = AlarmEmailIds::kEditRecipients;
    static constexpr ControlId kRecipientsButton = AlarmEmailIds::kButtonRecipients;
    static constexpr const char* kNextTrigger = "MailTrigger_8";
    static constexpr const char* kNextStatus = "MailStatus_8";
    static constexpr const char* kAddress = "ops@plant.org";
    static const RecipientEditorKind& Editor() { return kMailRecipientEditor; }
    static QVector<Entry>& Entries(CDataCenter& m) { return m.AlarmMail.Entries; }
    static QString Addresses(const Entry& e) { return e.To; }
    // The fields an entry needs besides its name, recipients and message.
    static void FillRequired(PageHarness<Page>& harness)
    {
        using namespace AlarmEmailIds;
        harness.Set({{kEditFrom, QStringLiteral("rtu@plant.org")},
                     {kEditSubject, QStringLiteral("Alarm")},
                     {kComboServerType, 1},
                     {kEditServer, QStringLiteral("mail.plant.example")},
                     {kEditPort, QStringLiteral("25")},
                     {kEditUsername, QStringLiteral("rtu")},
                     {kEditPassword, QStringLiteral("pw")},
                     {kEditConfirmation, QStringLiteral("pw")}});
    }
};

struct SmsPage {
    using Page = CAlarmSMS;
    using Entry = ALARM_SMS_ITEM_SETTINGS;
    static constexpr int kFormId = ServiceId::AlarmSms;
    static constexpr ControlId kList = AlarmSmsIds::kListEntries;
    static constexpr ControlId kAdd = AlarmSmsIds::kButtonAdd;
    static constexpr ControlId kModify = AlarmSmsIds::kButtonModify;
    static constexpr ControlId kName = AlarmSmsIds::kEditName;
    static constexpr ControlId kTriggerName = AlarmSmsIds::kEditTriggerName;
    static constexpr ControlId kStatusName = AlarmSmsIds::kEditStatusName;
    static constexpr ControlId kContent = AlarmSmsIds::kEditContent;
    static constexpr ControlId kInsertTags = AlarmSmsIds::kButtonInsertTags;
    static constexpr ControlId kRecipients = AlarmSmsIds::kEditRecipients;
    static constexpr ControlId kRecipientsButton = AlarmSmsIds::kButtonRecipients;
    static constexpr const char* kNextTrigger = "SMSTrigger_8";
    static constexpr const char* kNextStatus = "SMSStatus_8";
    static constexpr const char* kAddress = "+4930123";
    static const RecipientEditorKind& Editor() { return kPhoneRecipientEditor; }
    static QVector<Entry>& Entries(CDataCenter& m) { return m.AlarmSms.Entries; }
    static QString Addresses(const Entry& e) { return e.Phone; }
    static void FillRequired(PageHarness<Page>&) {}
};

template <class Kind>
class AlarmMessageFormTest : public testing::Test {
protected:
    using Page = typename Kind::Page;
    using Entry = typename Kind::Entry;

    void SetUp() override
    {
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosen); });
    }
    void UseRecipients(const char* addresses)
    {
        page().SetRecipientEditor([addresses](QString& joined, QString& names) {
            joined = QString::fromUtf8(addresses);
            names = QStringLiteral("Ann");
            return true;
        });
    }
    void Show() { harness.Show(NodeFor(Kind::kFormId, QStringLiteral("Alarm"))); }
    // A stored entry numbered index whose two tags "<name>_Trg" and "<name>_Sts" are apart.
    void Store(int index, const char* name)
    {
        Entry entry;
        entry.Name = QString::fromUtf8(name);
        entry.Index = index;
        entry.TriggerTag = QStringLiteral("0.%1.9201").arg(index);
        entry.StatusTag = QStringLiteral("0.%1.9202").arg(index);
        harness.model().AppendTag(MakeTestTag(entry.Name + QStringLiteral("_Trg"), entry.TriggerTag));
        harness.model().AppendTag(MakeTestTag(entry.Name + QStringLiteral("_Sts"), entry.StatusTag));
        Kind::Entries(harness.model()).append(entry);
    }
    CListCtrlEx& list() { return *page().template item<CListCtrlEx>(Kind::kList); }
    Page& page() { return harness.page(); }
    QStringList tagNamesShown() { return {page().itemText(Kind::kTriggerName), page().itemText(Kind::kStatusName)}; }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<Page> harness;
    std::vector<TagRecord> chosen;
};

using Pages = testing::Types<EmailPage, SmsPage>;
TYPED_TEST_SUITE(AlarmMessageFormTest, Pages);

} // namespace

// The last, the first and a middle row each show their own trigger and status tag names; with no
// row selected the names the next entry's tags get. The boxes only show: nobody types into them.
TYPED_TEST(AlarmMessageFormTest, ASelectedEntryShowsItsOwnTagNamesInBoxesNobodyTypesInto)
{
    this->Store(2, "First");
    this->Store(5, "Middle");
    this->Store(7, "Last");
    this->Show();
    const struct {
        int row;
        QStringList shown;
    } cases[] = {{2, {"Last_Trg", "Last_Sts"}}, {0, {"First_Trg", "First_Sts"}}, {1, {"Middle_Trg", "Middle_Sts"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        SelectListRows(this->list(), {c.row});
        EXPECT_EQ(this->tagNamesShown(), c.shown);
    }
    this->list().clearSelection();
    EXPECT_EQ(this->tagNamesShown(), (QStringList{TypeParam::kNextTrigger, TypeParam::kNextStatus}));
    for (const ControlId box : {TypeParam::kTriggerName, TypeParam::kStatusName})
        EXPECT_FALSE(this->page().control(box)->isEnabled()) << box.id;
}

// Lines typed apart are stored with CR LF between them, as the project file keeps them, and shown
// again as the lines typed; a Modify without an edit stores the same text.
TYPED_TEST(AlarmMessageFormTest, AMessageOfSeveralLinesIsStoredWithCrLfAndShownAsTyped)
{
    this->UseRecipients(TypeParam::kAddress);
    this->Show();
    this->harness.Set({{TypeParam::kName, QStringLiteral("Lines")}, {TypeParam::kContent, QStringLiteral("Pump off\nLevel low")}});
    TypeParam::FillRequired(this->harness);
    this->page().EditRecipients();
    this->harness.Press(TypeParam::kAdd);
    ASSERT_EQ(this->harness.messages(), QStringList{});
    ASSERT_EQ(TypeParam::Entries(this->harness.model()).size(), 1);
    EXPECT_EQ(TypeParam::Entries(this->harness.model())[0].Content, "Pump off\r\nLevel low");

    ASSERT_TRUE(SaveAndReopenInPlace(this->harness.model()));
    this->Show();
    SelectListRows(this->list(), {0});
    EXPECT_EQ(this->page().itemText(TypeParam::kContent), "Pump off\nLevel low");
    this->harness.Press(TypeParam::kModify);
    EXPECT_EQ(this->harness.messages(), QStringList{});
    EXPECT_EQ(TypeParam::Entries(this->harness.model())[0].Content, "Pump off\r\nLevel low");
}

// Two tags chosen go in at the caret in the order chosen and are stored by address; with text
// selected nothing is inserted and the selected text stays.
TYPED_TEST(AlarmMessageFormTest, TagsChosenGoInInTheirOrderAndOnlyAtABareCaret)
{
    this->UseRecipients(TypeParam::kAddress);
    this->harness.model().AppendTag(MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5")));
    this->harness.model().AppendTag(MakeTestTag(QStringLiteral("Valve2"), QStringLiteral("0.1.6")));
    this->Show();
    this->chosen = {MakeTestTag(QStringLiteral("Pump1"), QStringLiteral("0.1.5")),
                    MakeTestTag(QStringLiteral("Valve2"), QStringLiteral("0.1.6"))};
    auto* content = this->page().template item<QPlainTextEdit>(TypeParam::kContent);
    this->harness.Set({{TypeParam::kName, QStringLiteral("Tags")}, {TypeParam::kContent, QStringLiteral("Level at")}});
    content->moveCursor(QTextCursor::End);
    this->harness.Press(TypeParam::kInsertTags);
    EXPECT_EQ(content->toPlainText(), "Level at{{Pump1}}{{Valve2}}");

    content->moveCursor(QTextCursor::Start);
    content->moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor); // "Level " selected
    ASSERT_TRUE(content->textCursor().hasSelection());
    this->harness.Press(TypeParam::kInsertTags);
    EXPECT_EQ(content->toPlainText(), "Level at{{Pump1}}{{Valve2}}");

    TypeParam::FillRequired(this->harness);
    this->page().EditRecipients();
    this->harness.Press(TypeParam::kAdd);
    ASSERT_EQ(this->harness.messages(), QStringList{});
    ASSERT_EQ(TypeParam::Entries(this->harness.model()).size(), 1);
    EXPECT_EQ(TypeParam::Entries(this->harness.model())[0].Content, "Level at{{0.1.5}}{{0.1.6}}");
}

// The recipients button opens the page's own editor (the e-mail or the phone one): an address of
// its kind typed there with a contact name is the entry's recipient and shows in the To box.
TYPED_TEST(AlarmMessageFormTest, TheRecipientsButtonOpensTheEditorOfThePagesKind)
{
    this->Show();
    const RecipientEditorKind& kind = TypeParam::Editor();
    const QString address = QString::fromUtf8(TypeParam::kAddress);
    unsigned openedTemplate = 0;
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<CRecipientEditDlg*>(QApplication::activeModalWidget());
        if (!editor) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        QTimer::singleShot(NoticeableDelays::kHangGuard, editor, &QDialog::reject);
        openedTemplate = editor->templateId();
        TypeInto(*editor, kind.addressEdit, address);
        TypeInto(*editor, kind.nameEdit, QStringLiteral("Ann"));
        PressButton(*editor, kind.addButton);
        shown = this->harness.boxes().texts();
        PressButton(*editor, kind.okButton);
    });
    this->harness.Press(TypeParam::kRecipientsButton);
    EXPECT_EQ(openedTemplate, kind.templateId);
    EXPECT_EQ(shown, QStringList{});
    EXPECT_EQ(this->page().RecipientAddresses(), address);
    EXPECT_EQ(this->page().RecipientNames(), "Ann");
    EXPECT_EQ(this->page().itemText(TypeParam::kRecipients), address + QStringLiteral("(Ann)"));
}
