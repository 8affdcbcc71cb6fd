// What the internal variables list shows of variables of two types and directions, as added and as
// refilled, the batch dialog's proposals, and the type that follows the selected row.
#include "CListCtrlEx.h"
#include "CResourceCreateMultiTagDlg.h"
#include "CResourceInternalVariable.h"
#include "PageDriving.h"
#include "PageHarness.h"

#include "../../platform/UiDriving.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace InternalVariableIds;

// Indexes in the data type combo boxes; runBatch sets the dialog's combo with them and shownType
// reads the page's combo back as the same kind of index.
constexpr int kBool = 0;
constexpr int kFloat = 2;
// Direction texts: add selects them in the page's direction combo, and they are expected back
// unchanged in column 2.
const QString kRead = QStringLiteral("Read");
const QString kWrite = QStringLiteral("Write");

// What runBatch types into the batch dialog; add stores it in the member batch because the runner
// only reads it during the press of Add.
struct Batch {
    int dataType;
    QString direction;
    QString prefix;
    QString quantity;
};

class InternalVariableRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every press of Add goes through runBatch instead of the page's own dialog run.
        harness.page().SetBatchDialogRunner([this](CResourceInternalVariable& page) { runBatch(page); });
        show();
        // Every expected row list numbers from 1, so the project must start with no variables.
        ASSERT_EQ(list().GetItemCount(), 0) << "the harness project has internal variables already";
    }
    void show() { harness.Show(NodeFor(1500, "Internal Variable")); }
    // The dialog as opened: its proposals are kept before the batch is typed.
    void runBatch(CResourceInternalVariable& page)
    {
        CResourceCreateMultiTagDlg dialog(page);
        ASSERT_TRUE(dialog.Create());
        // Read before SetControl overwrites the fields; the order is prefix, start, quantity,
        // suffix, which the proposal test expects as {page name, "0", "1", ""}.
        proposed = {dialog.itemText(MultiTagIds::kEditPrefix), dialog.itemText(MultiTagIds::kEditStart),
                    dialog.itemText(MultiTagIds::kEditQuantity), dialog.itemText(MultiTagIds::kEditSuffix)};
        SetControl(dialog, {MultiTagIds::kComboDataType, batch.dataType});
        SetControl(dialog, {MultiTagIds::kEditPrefix, batch.prefix});
        // Start 1 numbers the names from 1 to the quantity, for example prefix Lvl with quantity 2
        // gives Lvl1 and Lvl2.
        SetControl(dialog, {MultiTagIds::kEditStart, QStringLiteral("1")});
        SetControl(dialog, {MultiTagIds::kEditQuantity, batch.quantity});
        PressButton(dialog, MultiTagIds::kButtonOk);
    }
    void add(const Batch& b)
    {
        // Must precede the press, since runBatch runs inside it.
        batch = b;
        ASSERT_TRUE(SetControl(harness.page(), {kComboDirection, b.direction}));
        harness.Press(kButtonAdd);
        // Any message means the batch was refused, and the expected rows would then be wrong.
        ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
    }
    CListCtrlEx& list() { return *harness.page().item<CListCtrlEx>(kListVariables); }
    QList<QStringList> rows()
    {
        QList<QStringList> out;
        // Row k gives its four column texts; column 0 is the shown row number, not the model's
        // index.
        for (int row = 0; row < list().GetItemCount(); ++row)
            out.append({list().GetItemText(row, 0), list().GetItemText(row, 1), list().GetItemText(row, 2),
                        list().GetItemText(row, 3)});
        return out;
    }
    void clickRow(int row)
    {
        // Scrolling first makes the visual rectangle lie inside the viewport, so the click lands
        // on that row.
        list().scrollTo(list().model()->index(row, 1));
        UiDriving::MouseClick(list().viewport(), list().visualRect(list().model()->index(row, 1)).center());
    }
    int shownType() { return harness.page().item<QComboBox>(kComboDataType)->currentIndex(); }

    PageHarness<CResourceInternalVariable> harness;
    Batch batch;
    QStringList proposed;
};

TEST_F(InternalVariableRowsTest, EveryColumnOfAddedAndRefilledRows)
{
    add({kFloat, kRead, QStringLiteral("Lvl"), QStringLiteral("2")});
    add({kBool, kWrite, QStringLiteral("Flag"), QStringLiteral("1")});
    // As added: in the order made, the last one selected.
    EXPECT_EQ(rows(), (QList<QStringList>{{"1", "IR_FLOAT", kRead, "Lvl1"},
                                           {"2", "IR_FLOAT", kRead, "Lvl2"},
                                           {"3", "IR_BOOL", kWrite, "Flag1"}}));
    // Row 2 is Flag1, the last variable made.
    EXPECT_EQ(list().GetSelectedRows(), QList<int>{2});
    // Shown again: by data type, the first type first.
    show();
    EXPECT_EQ(rows(), (QList<QStringList>{{"1", "IR_BOOL", kWrite, "Flag1"},
                                           {"2", "IR_FLOAT", kRead, "Lvl1"},
                                           {"3", "IR_FLOAT", kRead, "Lvl2"}}));
}

TEST_F(InternalVariableRowsTest, TheBatchDialogProposesThePagesNameOneVariableFromZero)
{
    const QString pageName = harness.page().itemText(kEditName);
    // A non-empty name keeps the prefix comparison from passing on two empty strings.
    ASSERT_FALSE(pageName.isEmpty());
    add({kBool, kWrite, QStringLiteral("Flag"), QStringLiteral("1")});
    EXPECT_EQ(proposed, (QStringList{pageName, "0", "1", ""}));
}

TEST_F(InternalVariableRowsTest, TheSelectedRowsTypeIsShownAlsoForTheFirstType)
{
    add({kFloat, kRead, QStringLiteral("Lvl"), QStringLiteral("2")});
    add({kBool, kWrite, QStringLiteral("Flag"), QStringLiteral("1")});
    show(); // Flag1 (IR_BOOL) in row 0, Lvl1 and Lvl2 (IR_FLOAT) below
    const QString boolName = harness.page().itemText(kEditName);
    clickRow(1);
    EXPECT_EQ(shownType(), kFloat);
    const QString floatName = harness.page().itemText(kEditName);
    // Different names prove the name field follows the clicked row, not just the type combo.
    EXPECT_NE(floatName, boolName);
    clickRow(0);
    EXPECT_EQ(shownType(), kBool);
    EXPECT_EQ(harness.page().itemText(kEditName), boolName);
    clickRow(1);
    EXPECT_EQ(shownType(), kFloat);

    // Deleting goes back to the first type, also when a row of another type is left selected.
    ScopedDeleteConfirmationSkipped noQuestion;
    // Deletes Lvl1, the row selected last, leaving Lvl2 of the float type next to Flag1.
    harness.Press(kButtonDelete);
    EXPECT_EQ(rows(), (QList<QStringList>{{"1", "IR_BOOL", kWrite, "Flag1"}, {"2", "IR_FLOAT", kRead, "Lvl2"}}));
    EXPECT_EQ(shownType(), kBool);
    EXPECT_EQ(harness.page().itemText(kEditName), boolName);
}

} // namespace
