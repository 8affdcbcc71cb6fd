// The recipient editors' rows as the user works them, in both editors: a selected row's name and
// address each in its own edit (the last row and an empty name included), Modify only with
// exactly one row selected, and Add with no address doing nothing and saying nothing.
#include "CMailEdit.h"
#include "CPhoneEdit.h"

#include "AlarmPageFixture.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <gtest/gtest.h>

namespace {

struct EditorCase {
    const char* name;
    const RecipientEditorKind* kind;
    QStringList addresses; // three, stored with the names "Ann; ;Cy"
    const char* typed;     // another good address
};

const EditorCase kEditors[] = {
    {"e-mail", &kMailRecipientEditor, {"ann@plant.org", "desk@plant.org", "cy@works.net"}, "new@plant.org"},
    {"phone", &kPhoneRecipientEditor, {"+4930111", "+4930222", "+4930333"}, "+4930999"},
};

class RecipientRowsTest : public testing::Test {
protected:
    std::unique_ptr<CRecipientEditDlg> Open(const EditorCase& c)
    {
        auto editor = std::make_unique<CRecipientEditDlg>(*c.kind, c.addresses.join(u';'), QStringLiteral("Ann; ;Cy"));
        EXPECT_TRUE(editor->Create());
        return editor;
    }
    static CListCtrlEx& rows(CRecipientEditDlg& editor) { return *editor.item<CListCtrlEx>(editor.Kind().list); }

    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
};

} // namespace

TEST_F(RecipientRowsTest, ASelectedRowShowsItsNameAndItsAddressEachInItsOwnEdit)
{
    for (const EditorCase& c : kEditors) {
        SCOPED_TRACE(c.name);
        auto editor = Open(c);
        const struct {
            int row;
            const char* name;
        } cases[] = {{2, "Cy"}, {0, "Ann"}, {1, ""}};
        for (const auto& r : cases) {
            SCOPED_TRACE(r.row);
            SelectListRows(rows(*editor), {r.row});
            EXPECT_EQ(editor->itemText(c.kind->nameEdit), r.name);
            EXPECT_EQ(editor->itemText(c.kind->addressEdit), c.addresses[r.row]);
        }
    }
}

// Two rows selected: Modify changes neither; one selected: that row alone.
TEST_F(RecipientRowsTest, ModifyChangesARowOnlyWhenExactlyOneIsSelected)
{
    for (const EditorCase& c : kEditors) {
        SCOPED_TRACE(c.name);
        auto editor = Open(c);
        SelectListRows(rows(*editor), {1, 2});
        SetControl(*editor, {c.kind->addressEdit, QString::fromUtf8(c.typed)});
        SetControl(*editor, {c.kind->nameEdit, QStringLiteral("Dee")});
        PressButton(*editor, c.kind->modifyButton);
        EXPECT_EQ(editor->Recipients().Addresses, c.addresses);
        EXPECT_EQ(editor->Recipients().Names, QStringList({"Ann", "", "Cy"}));

        SelectListRows(rows(*editor), {2});
        SetControl(*editor, {c.kind->addressEdit, QString::fromUtf8(c.typed)});
        SetControl(*editor, {c.kind->nameEdit, QStringLiteral("Dee")});
        PressButton(*editor, c.kind->modifyButton);
        EXPECT_EQ(editor->Recipients().Addresses, QStringList({c.addresses[0], c.addresses[1], c.typed}));
        EXPECT_EQ(editor->Recipients().Names, QStringList({"Ann", "", "Dee"}));
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
}

TEST_F(RecipientRowsTest, AddWithoutAnAddressAddsNothingAndSaysNothing)
{
    for (const EditorCase& c : kEditors) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        auto editor = Open(c);
        SetControl(*editor, {c.kind->addressEdit, QStringLiteral("  ")});
        SetControl(*editor, {c.kind->nameEdit, QStringLiteral("Dee")});
        PressButton(*editor, c.kind->addButton);
        EXPECT_EQ(editor->Recipients().Addresses, c.addresses);
        EXPECT_EQ(rows(*editor).GetItemCount(), 3);
        EXPECT_EQ(editor->itemText(c.kind->nameEdit), "") << "the edits start over";
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
}
