// The recipient editors: pairs added, changed and deleted in the list, the address rules, the
// limits, and the joined texts and display text handed back.
#include "CMailEdit.h"
#include "CPhoneEdit.h"

#include "AlarmPageFixture.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <gtest/gtest.h>

namespace {

class RecipientEditTest : public testing::Test {
protected:
    // Opens the editor over the joined texts, built but not run modally.
    std::unique_ptr<CRecipientEditDlg> Open(const RecipientEditorKind& kind, const QString& addresses = {},
                                            const QString& names = {})
    {
        // The addresses and names arrive as the joined, semicolon-separated texts that
        // GetAddresses and GetNames hand back, so a second editor can be opened straight from a
        // first one's results.
        auto editor = std::make_unique<CRecipientEditDlg>(kind, addresses, names);
        // EXPECT_TRUE records a failed Create without leaving the helper, so the editor is still
        // returned to the calling test.
        EXPECT_TRUE(editor->Create());
        return editor;
    }
    // Fills both edits through the kind's control ids and presses Add, so one helper drives the
    // mail and the phone editor alike. The name edit is always set, to empty when no name is
    // given.
    void Add(CRecipientEditDlg& editor, const QString& address, const QString& name = {})
    {
        SetControl(editor, {editor.Kind().addressEdit, address});
        SetControl(editor, {editor.Kind().nameEdit, name});
        PressButton(editor, editor.Kind().addButton);
    }

    RecordingMessageBoxService boxes;
    // Declared after boxes, so boxes is constructed before it and destroyed after it, as members
    // are built in declaration order and torn down in reverse.
    ScopedMessageBoxService scoped{boxes};
    // Held for the fixture's lifetime, so pressing Delete in the last test removes rows without a
    // confirmation having to be answered.
    ScopedDeleteConfirmationSkipped unasked;
};

} // namespace

// Each editor kind names a dialog template, and its controls are checked against the id list the
// tests below drive, so a control id missing from a template fails here first.
TEST_F(RecipientEditTest, TheTemplatesHoldTheEditorsControls)
{
    ExpectControlsMatchTemplate(kMailRecipientEditor.templateId, MailEditIds::kControls);
    ExpectControlsMatchTemplate(kPhoneRecipientEditor.templateId, PhoneEditIds::kControls);
}

TEST_F(RecipientEditTest, TwoRecipientsJoinAndReopenAsTwoRows)
{
    auto editor = Open(kMailRecipientEditor);
    Add(*editor, "a@b.com", "Ann");
    Add(*editor, "c@d.org");
    // Shown so that the screenshot captures a painted dialog.
    editor->show();
    SaveScreenshot(*editor, QStringLiteral("alarm-mail-recipients"));
    PressButton(*editor, MailEditIds::kButtonOK);
    EXPECT_EQ(editor->result(), IDOK);
    EXPECT_EQ(editor->GetAddresses(), "a@b.com;c@d.org");
    // The unnamed second recipient is kept as a single space, so the names text still holds one
    // entry per address: "Ann; " splits on ';' into two entries that line up with the two
    // addresses.
    EXPECT_EQ(editor->GetNames(), "Ann; ");
    // Each address is followed by its name in brackets, and stands bare where the name is empty.
    EXPECT_EQ(editor->GetDisplayText(), "a@b.com(Ann);c@d.org");

    auto reopened = Open(kMailRecipientEditor, editor->GetAddresses(), editor->GetNames());
    auto* list = reopened->item<CListCtrlEx>(MailEditIds::kListRecipients);
    ASSERT_EQ(list->GetItemCount(), 2);
    // Column 1 holds the name and column 2 the address. The space stored for the unnamed row does
    // not come back as a visible name.
    EXPECT_EQ(list->GetItemText(1, 1), "");
    EXPECT_EQ(list->GetItemText(1, 2), "c@d.org");
    // No message box was raised anywhere in the round trip.
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// The columns are headed by what they hold: the contact's name, then the address or number.
TEST_F(RecipientEditTest, EachColumnIsHeadedByWhatItHolds)
{
    // Each case pairs an editor kind with one valid address and the header its third column must
    // carry. The number and name columns are expected to be the same for both kinds.
    const struct {
        const RecipientEditorKind& kind;
        const char* address;
        const char* addressHeader;
    } cases[] = {
        {kMailRecipientEditor, "a@b.com", "E-mail Address"},
        {kPhoneRecipientEditor, "+4912345678", "Phone Number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addressHeader);
        auto editor = Open(c.kind, QString::fromUtf8(c.address), QStringLiteral("Ann"));
        const QList<std::pair<QString, QString>> expected{
            {"No.", "1"}, {"Contact Name", "Ann"}, {QString::fromUtf8(c.addressHeader), QString::fromUtf8(c.address)}};
        // Row 0 is compared as header and cell pairs, so the column order, the header texts and
        // the row number "1" are checked together.
        EXPECT_EQ(CellsUnderHeaders(*editor->item<CListCtrlEx>(c.kind.list), 0), expected);
    }
}

TEST_F(RecipientEditTest, DoubledSeparatorsAndLineBreaksGiveNoEmptyRows)
{
    // Between the two addresses lie an empty entry from the doubled ';' and a CR LF. Neither may
    // become a row, so exactly two rows remain.
    auto editor = Open(kMailRecipientEditor, "a@b.com;;\r\nc@d.org", "");
    EXPECT_EQ(editor->item<CListCtrlEx>(MailEditIds::kListRecipients)->GetItemCount(), 2);
}

TEST_F(RecipientEditTest, AddressesAreCheckedAndBadOnesLeaveTheListAlone)
{
    struct Case {
        const RecipientEditorKind* kind;
        const char* address;
        const char* name;
        unsigned message; // 0: accepted
    };
    // Mail: a digit ending the last label, a missing dot, a one-letter last label, a space, and
    // two addresses joined by ';' are all refused with one message. A name holding ';' or a line
    // break gets its own message. Phone: "+12" and twenty digits pass; one digit, a space, a dash
    // or twenty-one digits are refused.
    const Case cases[] = {
        {&kMailRecipientEditor, "a.b+c@x-y.co", "", 0},
        {&kMailRecipientEditor, "rtu@plant.example", "", 0},
        {&kMailRecipientEditor, "rtu@plant.example7", "", 413},
        {&kMailRecipientEditor, "ab@c", "", 413},
        {&kMailRecipientEditor, "a@b.c", "", 413},
        {&kMailRecipientEditor, "x a@b.com", "", 413},
        {&kMailRecipientEditor, "a@b.com;c@d.org", "", 413},
        {&kMailRecipientEditor, "a@b.com", "Ann;Bob", 9252},
        {&kPhoneRecipientEditor, "+12", "", 0},
        {&kPhoneRecipientEditor, "12345678901234567890", "", 0},
        {&kPhoneRecipientEditor, "1", "", 755},
        {&kPhoneRecipientEditor, "12 34", "", 755},
        {&kPhoneRecipientEditor, "12-34", "", 755},
        {&kPhoneRecipientEditor, "+123456789012345678901", "", 755},
        {&kPhoneRecipientEditor, "+4930", "Ann\nLee", 9252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Cleared for each case, so each case sees only the boxes it raised itself.
        boxes.Clear();
        auto editor = Open(*c.kind);
        Add(*editor, c.address, c.name);
        // The message id doubles as the flag: nonzero means refused and an empty list, zero means
        // one row added.
        EXPECT_EQ(editor->Recipients().Count(), c.message ? 0 : 1);
        // A refused entry raises exactly one box, whose text is the language string loaded for the
        // case's id. An accepted entry raises none.
        EXPECT_EQ(boxes.texts(), c.message ? QStringList{LoadLangString(c.message)} : QStringList{});
    }
}

TEST_F(RecipientEditTest, TheLimitRefusesThe33rdAddressAndThe17thNumber)
{
    struct Case {
        const RecipientEditorKind* kind;
        int limit;
        unsigned message;
        QString (*address)(int);
        int list;
    };
    const Case cases[] = {
        {&kMailRecipientEditor, 32, 754, [](int i) { return QStringLiteral("u%1@example.com").arg(i); },
         MailEditIds::kListRecipients},
        {&kPhoneRecipientEditor, 16, 752, [](int i) { return QStringLiteral("+49%1").arg(1000 + i); },
         PhoneEditIds::kListRecipients},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        auto editor = Open(*c.kind);
        // Fills to exactly the limit, i from 0 to limit-1, e.g. u0 to u31 for mail, without any
        // box being raised.
        for (int i = 0; i < c.limit; ++i)
            Add(*editor, c.address(i));
        EXPECT_TRUE(boxes.texts().isEmpty());
        editor->show();
        // The editor is shown and Add takes focus, so the check below can see focus move to the
        // list after the refusal.
        editor->control(c.kind->addButton)->setFocus();
        Add(*editor, c.address(c.limit));
        EXPECT_EQ(editor->Recipients().Count(), c.limit);
        // The refusal text is formatted with the limit itself, 32 for mail or 16 for phone, and
        // the count stays at that limit.
        EXPECT_EQ(boxes.texts(), QStringList{FormatLangString(c.message, c.limit)});
        EXPECT_EQ(editor->focusWidget(), editor->control(c.list)) << "the keys are in the full list";
    }
}

TEST_F(RecipientEditTest, ModifyReplacesTheSelectedRowAndDeleteRemovesSelectedRows)
{
    auto editor = Open(kPhoneRecipientEditor, "+111;+222;+333", "A;B;C");
    auto* list = editor->item<CListCtrlEx>(PhoneEditIds::kListRecipients);
    // Selecting row 1 copies that row's number into the edit, as the next check shows.
    SelectListRows(*list, {1});
    EXPECT_EQ(editor->itemText(PhoneEditIds::kEditNumber), "+222") << "selecting shows the row";
    SetControl(*editor, {PhoneEditIds::kEditNumber, QStringLiteral("+2222")});
    SetControl(*editor, {PhoneEditIds::kEditContactName, QStringLiteral("Bea")});
    // Modify replaces only the selected row's address and name, in place, so rows 0 and 2 keep
    // their positions.
    PressButton(*editor, PhoneEditIds::kButtonModify);
    EXPECT_EQ(editor->Recipients().Addresses, QStringList({"+111", "+2222", "+333"}));
    EXPECT_EQ(editor->Recipients().Names, QStringList({"A", "Bea", "C"}));

    SelectListRows(*list, {0, 2});
    // One Delete press removes both selected rows, 0 and 2, and leaves only the modified row.
    PressButton(*editor, PhoneEditIds::kButtonDelete);
    EXPECT_EQ(editor->Recipients().Addresses, QStringList({"+2222"}));
    // The list's rows follow Recipients, so one entry leaves one row.
    EXPECT_EQ(list->GetItemCount(), 1);
}
