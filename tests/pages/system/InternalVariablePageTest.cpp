// The internal variables page and its batch dialog: names of prefix, number and suffix, resource
// ids that continue after the last index, input errors, taken names, a batch left at Escape or
// the window's close asked about, and deletion that stops at a variable whose tag a service uses.
#include "CListCtrlEx.h"
#include "CResourceCreateMultiTagDlg.h"
#include "CResourceInternalVariable.h"
#include "LanguagePack.h"
#include "ListDialogLeaving.h"
#include "ListRows.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "Validation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace InternalVariableIds;

// The batch dialog's fields as they are typed: the values are kept as strings so that empty and
// out-of-range entries can be entered, and dataType is the index in the type combo, 0 wherever a
// case leaves it out.
struct Batch {
    QString prefix;
    QString start;
    QString quantity;
    QString suffix;
    int dataType = 0;
};

// Each test starts with the page shown for node 1500 and with the page's Add routed to runBatch,
// which fills the dialog from the current batch and presses OK without running a modal loop.
class InternalVariablePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the first Show, so every Add in a test goes through runBatch and not
        // through a modal dialog.
        harness.page().SetBatchDialogRunner([this](CResourceInternalVariable& page) { runBatch(page); });
        show();
    }
    void show() { harness.Show(NodeFor(1500, "Internal Variable")); }
    // Builds the dialog over the page, notes the prefix it opened with, sets the type before the
    // text fields, presses OK and keeps the dialog's result for the test to check.
    void runBatch(CResourceInternalVariable& page)
    {
        CResourceCreateMultiTagDlg dialog(page);
        ASSERT_TRUE(dialog.Create());
        dialogPrefixOnOpen = dialog.itemText(MultiTagIds::kEditPrefix);
        SetControl(dialog, {MultiTagIds::kComboDataType, batch.dataType});
        SetControl(dialog, {MultiTagIds::kEditPrefix, batch.prefix});
        SetControl(dialog, {MultiTagIds::kEditSuffix, batch.suffix});
        SetControl(dialog, {MultiTagIds::kEditStart, batch.start});
        SetControl(dialog, {MultiTagIds::kEditQuantity, batch.quantity});
        // OK either creates the batch and ends with IDOK, or shows a message; the bad-batch cases
        // see that second outcome as a result other than IDOK.
        PressButton(dialog, MultiTagIds::kButtonOk);
        dialogResult = dialog.result();
    }
    void add(Batch b)
    {
        batch = std::move(b);
        // Reset so that a result left from an earlier add is never read as this one; it stays -1
        // if the runner is not reached.
        dialogResult = -1;
        harness.Press(kButtonAdd);
    }
    CListCtrlEx& list() { return *harness.page().item<CListCtrlEx>(kListVariables); }
    // Column 3 holds the variable names, read for every row in list order.
    QStringList names()
    {
        QStringList texts;
        for (int row = 0; row < list().GetItemCount(); ++row)
            texts << list().GetItemText(row, 3);
        return texts;
    }
    // Type codes come after the data type names: with, say, 9 names, index 2 gives 9 + 2 + 1 = 12.
    // The same code lists variables in the model and is compared with tag codes.
    int code(int typeIndex) { return harness.page().DataTypeNames().size() + typeIndex + 1; }
    // The model's stored variables of one type, in the model's order, whatever the list happens to
    // show.
    std::vector<InternalVariableRecord> variables(int typeIndex)
    {
        std::vector<InternalVariableRecord> out;
        harness.model().GetResourceTypeList(code(typeIndex), out);
        return out;
    }

    PageHarness<CResourceInternalVariable> harness;
    Batch batch;
    int dialogResult = -1;
    QString dialogPrefixOnOpen;
};

TEST_F(InternalVariablePageTest, ControlsMatchTheirTemplates)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
    ExpectControlsMatchTemplate(MultiTagIds::kTemplate, MultiTagIds::kControls);
}

// A fresh Show offers nine types with the first one chosen, direction index 1, quantity 1 and
// start 0, and puts the page's own proposed name into the name edit.
TEST_F(InternalVariablePageTest, ShowOffersTheTypesAndProposesAName)
{
    const auto* types = harness.page().item<QComboBox>(kComboDataType);
    EXPECT_EQ(types->count(), 9);
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(harness.page().item<QComboBox>(kComboDirection)->currentIndex(), 1);
    EXPECT_EQ(harness.page().itemText(kEditQuantity), "1");
    EXPECT_EQ(harness.page().itemText(kEditStart), "0");
    EXPECT_FALSE(harness.page().GetDefaultName().isEmpty());
    EXPECT_EQ(harness.page().itemText(kEditName), harness.page().GetDefaultName());
}

TEST_F(InternalVariablePageTest, BatchMakesNamedVariablesContinuingAfterTheLastIndex)
{
    // Start 1, quantity 3 and the suffix _Lvl give Tank1_Lvl, Tank2_Lvl and Tank3_Lvl.
    add({"Tank", "1", "3", "_Lvl", 2});
    EXPECT_EQ(dialogResult, IDOK);
    EXPECT_TRUE(harness.messages().isEmpty());
    // Only the last three rows are compared, since the list can also hold variables made earlier.
    EXPECT_EQ(names().mid(names().size() - 3), (QStringList{"Tank1_Lvl", "Tank2_Lvl", "Tank3_Lvl"}));
    add({"Pump", "0", "2", "", 2});
    // Both batches use type 2, so there are five records: three Tank ones, then two Pump ones.
    const std::vector<InternalVariableRecord> made = variables(2);
    ASSERT_EQ(made.size(), 5u);
    for (size_t i = 0; i < made.size(); ++i) {
        // The second field counts on across batches: Tank takes 0 to 2 and Pump continues at 3 and
        // 4, even though Pump's own numbering starts at 0.
        EXPECT_EQ(made[i].Definition.ResourceText, QStringLiteral("0.%1.2.2.0").arg(i));
        TagRecord tag;
        ASSERT_TRUE(harness.model().FindTagByAddress(made[i].Definition.ResourceText, tag));
        EXPECT_EQ(tag.TagName, made[i].Definition.Name);
    }
    // Record 3 is the first Pump variable, named by its own start of 0.
    EXPECT_EQ(made[3].Definition.Name, "Pump0");
    // The row of the last variable made is the one selected.
    EXPECT_EQ(list().GetFirstSelectedRow(), list().GetItemCount() - 1);
}

TEST_F(InternalVariablePageTest, TheListShowsTheTagsNameAfterItWasRenamed)
{
    add({"Tank", "1", "1", "", 2});
    TagRecord tag;
    ASSERT_TRUE(harness.model().FindTagByAddress(variables(2).back().Definition.ResourceText, tag));
    tag.TagName = QStringLiteral("Tank1_Renamed");
    harness.model().UpdateTagRecord(tag.ResID, tag); // as the tags page renames it
    // Shown again, the list reads each name from its tag rather than from the variable's own
    // definition.
    show();
    EXPECT_TRUE(names().contains(QStringLiteral("Tank1_Renamed")));
    EXPECT_FALSE(names().contains(QStringLiteral("Tank1")));
}

// Each bad case gives exactly one message, the dialog does not end with OK, and the tag table is
// left as it was.
TEST_F(InternalVariablePageTest, BadBatchesCreateNothing)
{
    struct Case {
        const char* name;
        Batch batch;
        QString message;
    };
    // Each validation message ends with CR LF.
    const QString quantityRange = QStringLiteral("Quantity must be a number from 1 to 100.\r\n");
    const QString namesTooLong = LoadLangString(MultiTagIds::kStringNamesTooLong) + QStringLiteral("\r\n");
    // In the two long-name cases prefix and suffix add up to 13 + 13 = 26 and 14 + 13 = 27
    // characters, against the 13 + 12 = 25 accepted in the next test.
    const std::vector<Case> cases = {
        {"quantity 0", {"Tank", "1", "0", ""}, quantityRange},
        {"quantity 101", {"Tank", "1", "101", ""}, quantityRange},
        {"start 10000", {"Tank", "10000", "1", ""}, QStringLiteral("Start must be a number from 0 to 9999.\r\n")},
        {"start empty", {"Tank", "", "1", ""}, QStringLiteral("Start Number is empty!\r\n")},
        {"prefix and suffix of 26 characters together, one too many",
         {"Abcdefghijklm", "1", "1", "_nopqrstuvwxy"},
         namesTooLong},
        {"prefix and suffix too long", {"Abcdefghijklmn", "1", "1", "_opqrstuvwxyz"}, namesTooLong},
        {"name starts with a digit",
         {"9Tank", "1", "1", ""},
         FormatPatternErrorLine(QStringLiteral("Name"), QStringLiteral("Name"))},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TagTable before = harness.model().Tags;
        // Messages are cleared for each case, so only that case's message is compared.
        harness.Forget();
        add(row.batch);
        EXPECT_EQ(harness.messages(), QStringList{row.message});
        EXPECT_NE(dialogResult, IDOK);
        EXPECT_EQ(harness.model().Tags, before);
    }
}

// The batch's ranges at both ends: quantity 1 and 100, start 0 and 9999, prefix and suffix of
// 25 characters together; the steps past them are refused above (the start takes digits only).
TEST_F(InternalVariablePageTest, BatchesAtTheEndsOfEveryRangeAreCreated)
{
    struct Case {
        const char* name;
        Batch batch;
        QString lastName;
    };
    // Start 0 with quantity 2 makes Zero0 and Zero1, so the last name is Zero1; quantity 100 from
    // start 1 ends at Hundred100.
    const std::vector<Case> cases = {
        {"quantity 1", {"One", "5", "1", ""}, QStringLiteral("One5")},
        {"quantity 100", {"Hundred", "1", "100", ""}, QStringLiteral("Hundred100")},
        {"start 0", {"Zero", "0", "2", ""}, QStringLiteral("Zero1")},
        {"start 9999", {"Last", "9999", "1", ""}, QStringLiteral("Last9999")},
        {"25 characters of prefix and suffix", {"Abcdefghijklm", "1", "1", "_nopqrstuvwx"},
         QStringLiteral("Abcdefghijklm1_nopqrstuvwx")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        harness.Forget();
        add(row.batch);
        // On failure the messages are printed, joined by a bar.
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        EXPECT_EQ(dialogResult, IDOK);
        // The newest variable is in the last row.
        EXPECT_EQ(names().last(), row.lastName);
    }
}

TEST_F(InternalVariablePageTest, TakenSecondNameCreatesNothingAndEmptyPartsGiveBareNumbers)
{
    add({"Valve", "2", "1", ""});
    harness.Forget();
    const TagTable before = harness.model().Tags;
    add({"Valve", "1", "3", ""}); // Valve2 is taken
    // One clash refuses the whole batch: neither Valve1 nor Valve3 is made, and the only message
    // is the name-taken string.
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(MultiTagIds::kStringNameTaken)});
    EXPECT_EQ(harness.model().Tags, before);

    // With no prefix and no suffix, the names are the bare numbers 700 and 701.
    add({"", "700", "2", ""});
    EXPECT_EQ(dialogResult, IDOK);
    EXPECT_EQ(names().mid(names().size() - 2), (QStringList{"700", "701"}));
}

// A batch against a stored run of names (5 to 7): wider and narrower, sharing the first or the
// last name, touching it at either end, and one apart.
TEST_F(InternalVariablePageTest, ABatchSharingOneNameWithAStoredRunCreatesNothing)
{
    struct Case {
        const char* prefix; // each case its own, with its own stored run
        const char* start;
        const char* quantity;
        bool created;
    };
    const Case cases[] = {
        {"Wider", "4", "5", false},       // 4..8
        {"Narrower", "6", "1", false},    // 6
        {"SharesFirst", "3", "3", false}, // 3..5
        {"SharesLast", "7", "2", false},  // 7..8
        {"TouchesBelow", "2", "3", true}, // 2..4
        {"TouchesAbove", "8", "2", true}, // 8..9
        {"OneApart", "1", "3", true},     // 1..3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Each case first stores its own run, prefix5 to prefix7, so that no case meets another
        // case's names.
        add({c.prefix, "5", "3", ""});
        ASSERT_EQ(dialogResult, IDOK);
        harness.Forget();
        const TagTable before = harness.model().Tags;
        add({c.prefix, c.start, c.quantity, ""});
        // A batch that overlaps the run gives the name-taken message and leaves the tags as they
        // were.
        if (!c.created) {
            EXPECT_EQ(harness.messages(), QStringList{LoadLangString(MultiTagIds::kStringNameTaken)});
            EXPECT_EQ(harness.model().Tags, before);
            continue;
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        // A batch that is created adds one tag per variable: TouchesBelow, for one, adds 3.
        const int quantity = QString::fromUtf8(c.quantity).toInt();
        EXPECT_EQ(harness.model().Tags.All().size(), before.All().size() + static_cast<size_t>(quantity));
    }
}

// The batch dialog as the page's Add opens it, run modal and driven by keys.
class BatchDialogLeaveTest : public InternalVariablePageTest {
protected:
    // Here Add opens the dialog modally; the page is activated and waited for so the dialog it
    // opens can take focus and keys.
    void SetUp() override
    {
        InternalVariablePageTest::SetUp();
        harness.page().SetBatchDialogRunner([](CResourceInternalVariable& page) {
            CResourceCreateMultiTagDlg(page).DoModal();
        });
        harness.page().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&harness.page()));
    }

    // Opens the dialog with the page's Add and takes the steps in it; false when none opened.
    bool runDialog(const std::function<void(CResourceCreateMultiTagDlg&)>& steps)
    {
        // The steps run while the opened dialog is up; the cast to a reference throws
        // std::bad_cast if a dialog of any other class opened.
        return ClickAndRunOpened(*harness.page().control(kButtonAdd), [&](QDialog& dialog) {
            steps(dynamic_cast<CResourceCreateMultiTagDlg&>(dialog));
        });
    }

    // By keys, from the first: the name proposed for it comes with it.
    static void chooseThirdDataType(CResourceCreateMultiTagDlg& dialog)
    {
        // Home goes to the first type and two Downs go to the third, whatever was chosen before.
        QWidget* types = dialog.control(MultiTagIds::kComboDataType);
        types->setFocus();
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(types, key);
        EXPECT_EQ(dialog.item<QComboBox>(MultiTagIds::kComboDataType)->currentIndex(), 2);
    }

    static void retype(CResourceCreateMultiTagDlg& dialog, ControlId field, const QString& text)
    {
        // The click puts focus in the field and Ctrl+A selects its text, so the typed text
        // replaces it.
        QTest::mouseClick(dialog.control(field), Qt::LeftButton);
        QTest::keyClick(dialog.control(field), Qt::Key_A, Qt::ControlModifier);
        TypeText(*dialog.control(field), text);
    }

    QStringList madeNames()
    {
        QStringList made;
        // Type index 2 is the one chooseThirdDataType picks, so these are the variables the dialog
        // made.
        for (const InternalVariableRecord& variable : variables(2))
            made << variable.Definition.Name;
        return made;
    }
};

// The whole text of the question box, compared exactly.
const QString kUntakenQuestion = QStringLiteral(
    "The dialog \"Create Internal Variables\" holds values put into its fields that are not taken yet. Take "
    "them?\nYes takes them as its OK button does and closes the dialog; No discards them and closes the dialog, as "
    "its Cancel button does; Cancel stays in the dialog.");

// The start is left at 0, so a Yes with quantity 2 makes Tank0_Lvl and Tank1_Lvl; No and Cancel
// make nothing, and after a Cancel the dialog's own Cancel button closes it without a question.
TEST_F(BatchDialogLeaveTest, ATypedBatchIsAskedAboutAtEscapeAndTheWindowsClose)
{
    const struct {
        DialogLeave how;
        int answer;
        const char* prefix;
        QStringList made;
    } rows[] = {
        {DialogLeave::Escape, IDYES, "Tank", {"Tank0_Lvl", "Tank1_Lvl"}},
        {DialogLeave::Escape, IDNO, "Pump", {}},
        {DialogLeave::Escape, IDCANCEL, "Valve", {}},
        {DialogLeave::WindowClose, IDYES, "Silo", {"Silo0_Lvl", "Silo1_Lvl"}},
        {DialogLeave::WindowClose, IDNO, "Well", {}},
        {DialogLeave::WindowClose, IDCANCEL, "Pipe", {}},
    };
    QStringList made;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << DialogLeaveName(row.how) << ", " << DialogAnswerName(row.answer));
        harness.Forget();
        ASSERT_TRUE(runDialog([&](CResourceCreateMultiTagDlg& dialog) {
            chooseThirdDataType(dialog);
            retype(dialog, MultiTagIds::kEditPrefix, QString::fromUtf8(row.prefix));
            retype(dialog, MultiTagIds::kEditSuffix, QStringLiteral("_Lvl"));
            retype(dialog, MultiTagIds::kEditQuantity, QStringLiteral("2"));
            // Queued before leaving, since the question is asked while the dialog is being left.
            harness.boxes().QueueAnswer(row.answer);
            LeaveDialog(dialog, row.how, nullptr);
            EXPECT_EQ(harness.messages(), QStringList{kUntakenQuestion});
            // The dialog stays open only after Cancel in the box.
            EXPECT_EQ(dialog.isVisible(), row.answer == IDCANCEL);
            if (dialog.isVisible()) {
                EXPECT_EQ(dialog.itemText(MultiTagIds::kEditPrefix), QString::fromUtf8(row.prefix));
                harness.Forget();
                QTest::mouseClick(dialog.control(MultiTagIds::kButtonCancel), Qt::LeftButton);
                EXPECT_EQ(harness.messages(), QStringList{}) << "the Cancel button drops it unasked";
            }
        }));
        // Variables stay in the model from row to row, so the expected names accumulate.
        made << row.made;
        EXPECT_EQ(madeNames(), made);
    }
}

// For each way of leaving, a quantity typed to 5 and back to 1 matches the opened value, so the
// dialog closes without asking and makes nothing.
TEST_F(BatchDialogLeaveTest, TheBatchAsOpenedOrTypedBackLeavesUnasked)
{
    for (const DialogLeave how : kDialogLeaves) {
        SCOPED_TRACE(DialogLeaveName(how));
        harness.Forget();
        ASSERT_TRUE(runDialog([&](CResourceCreateMultiTagDlg& dialog) {
            EXPECT_EQ(dialog.itemText(MultiTagIds::kEditQuantity), QStringLiteral("1"));
            retype(dialog, MultiTagIds::kEditQuantity, QStringLiteral("5"));
            retype(dialog, MultiTagIds::kEditQuantity, QStringLiteral("1"));
            LeaveDialog(dialog, how, dialog.control(MultiTagIds::kButtonCancel));
            EXPECT_FALSE(dialog.isVisible());
        }));
        EXPECT_EQ(harness.messages(), QStringList{});
    }
    EXPECT_EQ(madeNames(), QStringList{});
}

// Yes with a quantity past its range: the range's box, the dialog stays with what was typed.
TEST_F(BatchDialogLeaveTest, AYesThatTheRangeRefusesKeepsTheDialogOpen)
{
    // Escape answered Yes runs into the range of 1 to 100: first the question, then the range
    // message, and the dialog stays open holding 101.
    ASSERT_TRUE(runDialog([&](CResourceCreateMultiTagDlg& dialog) {
        chooseThirdDataType(dialog);
        retype(dialog, MultiTagIds::kEditPrefix, QStringLiteral("Tank"));
        retype(dialog, MultiTagIds::kEditQuantity, QStringLiteral("101"));
        harness.boxes().QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Escape, nullptr);
        EXPECT_EQ(harness.messages(),
                  (QStringList{kUntakenQuestion, QStringLiteral("Quantity must be a number from 1 to 100.\r\n")}));
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.itemText(MultiTagIds::kEditQuantity), QStringLiteral("101"));
        harness.Forget();
        // At 100, a Yes at the window's close gives only the question and closes the dialog; start
        // 0 with quantity 100 gives Tank0 to Tank99, so index 99 is Tank99.
        retype(dialog, MultiTagIds::kEditQuantity, QStringLiteral("100"));
        harness.boxes().QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::WindowClose, nullptr);
        EXPECT_EQ(harness.messages(), QStringList{kUntakenQuestion});
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(madeNames().size(), 100);
    EXPECT_EQ(madeNames().value(99), QStringLiteral("Tank99"));
}

TEST_F(InternalVariablePageTest, DeleteStopsAtAVariableInUse)
{
    // With the confirmation skipped, the in-use message is the only message expected.
    ScopedDeleteConfirmationSkipped noQuestion;
    add({"Del", "1", "3", ""});
    const std::vector<InternalVariableRecord> made = variables(0);
    ASSERT_EQ(made.size(), 3u);
    // The middle variable's tag is marked as used by the Modbus slave service.
    harness.model().AddTagServiceUse(made[1].Definition.ResourceText, ServiceId::ModbusSlave, 0);
    // Shown again so the page picks up the use that was set directly in the model.
    show();
    // The three rows are taken to follow one another, starting at Del1.
    const int first = static_cast<int>(names().indexOf("Del1"));
    SelectListRows(list(), {first, first + 1, first + 2});
    harness.Forget();
    // Focus is put on Delete as a mouse click would put it, so the check below shows the page
    // moving it back to the list.
    harness.page().control(kButtonDelete)->setFocus(Qt::MouseFocusReason);
    harness.Press(kButtonDelete);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(kStringTagInUse)});
    EXPECT_EQ(harness.page().window()->focusWidget(), &list()) << "the keys are back on the variables";
    // Deletion removed Del1 and stopped at Del2, so both Del2 and Del3 remain.
    EXPECT_EQ(names().mid(first), (QStringList{"Del2", "Del3"}));
    EXPECT_EQ(variables(0).size(), 2u);
    EXPECT_FALSE(harness.model().TagAddressExists(made[0].Definition.ResourceText));
    EXPECT_TRUE(harness.model().TagAddressExists(made[2].Definition.ResourceText));
}

TEST_F(InternalVariablePageTest, DeleteNeedsRowsAndRenumbers)
{
    ScopedDeleteConfirmationSkipped noQuestion;
    add({"R", "1", "3", ""});
    SelectListRows(list(), {});
    harness.Forget();
    harness.page().control(kButtonDelete)->setFocus(Qt::MouseFocusReason);
    harness.Press(kButtonDelete);
    // With no row selected, Delete shows one message and removes nothing.
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(613)});
    EXPECT_EQ(harness.page().window()->focusWidget(), &list()) << "the keys are in the list, where a row is picked";
    SelectListRows(list(), {0});
    harness.Press(kButtonDelete);
    // Only R2 and R3 remain, and the first column starts again at 1.
    EXPECT_EQ(names(), (QStringList{"R2", "R3"}));
    EXPECT_EQ(list().GetItemText(0, 0), "1");
}

TEST_F(InternalVariablePageTest, SeveralSelectedRowsDisableAdd)
{
    add({"S", "1", "2", ""});
    SelectListRows(list(), {0, 1});
    // Two selected rows disable Add; a single selected row enables it again.
    EXPECT_FALSE(harness.page().control(kButtonAdd)->isEnabled());
    SelectListRows(list(), {1});
    EXPECT_TRUE(harness.page().control(kButtonAdd)->isEnabled());
}

// The same page over an IEC project, as the program opens one.
class InternalVariableIecPageTest : public InternalVariablePageTest {
protected:
    // The IEC project is built, saved and reopened in this test's folder, then loaded from that
    // file into the harness model, where a result of 0 means it loaded; only then does the base
    // SetUp show the page.
    void SetUp() override
    {
        CDataCenter iec;
        ASSERT_TRUE(BuildHarnessProject(iec, QStringLiteral("ulTEK 4100-CPU15-IEC-T")));
        ASSERT_TRUE(SaveAndReopenInPlaceAt(iec, folder.filePath(QStringLiteral("iec.pelx"))));
        ASSERT_EQ(CProjectLoader(harness.model(), nullptr).LoadProject(folder.filePath(QStringLiteral("iec.pelx")), 0),
                  0);
        ASSERT_TRUE(harness.model().IsIECMode());
        InternalVariablePageTest::SetUp();
    }
    QStringList typeTexts()
    {
        QStringList texts;
        for (int row = 0; row < list().GetItemCount(); ++row)
            texts << list().GetItemText(row, 1);
        return texts;
    }

    // A member, so the saved project file exists for the whole test; QTemporaryDir removes it when
    // destroyed.
    QTemporaryDir folder;
};

TEST_F(InternalVariableIecPageTest, VariablesOfTwoTypesKeepTheirTypesThroughSaveAndReopen)
{
    const auto* types = harness.page().item<QComboBox>(kComboDataType);
    ASSERT_EQ(types->count(), 9);
    for (int index = 0; index < types->count(); ++index)
        EXPECT_FALSE(types->itemText(index).isEmpty()) << index;
    // With the first type and the default direction, the proposed name is S0_IR_BOOL_OutputQ.
    EXPECT_EQ(harness.page().GetDefaultName(), "S0_IR_BOOL_OutputQ");

    constexpr int kBool = 0;
    constexpr int kReal = 2;
    add({"Flag", "1", "1", "", kBool});
    add({"Level", "1", "1", "", kReal});
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join('|').toStdString();
    // The type texts are taken before the reopen, to compare with what the list shows after it.
    const QStringList shownTypes{types->itemText(kBool), types->itemText(kReal)};

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    show();
    EXPECT_EQ(names().mid(names().size() - 2), (QStringList{"Flag1", "Level1"}));
    EXPECT_EQ(typeTexts().mid(typeTexts().size() - 2), shownTypes);
    // For each one, exactly one variable of its type, whose tag keeps the name and the code given
    // by code().
    for (const auto& [typeIndex, name] : {std::pair{kBool, "Flag1"}, std::pair{kReal, "Level1"}}) {
        SCOPED_TRACE(name);
        const std::vector<InternalVariableRecord> made = variables(typeIndex);
        ASSERT_EQ(made.size(), 1u);
        TagRecord tag;
        ASSERT_TRUE(harness.model().FindTagByAddress(made.front().Definition.ResourceText, tag));
        EXPECT_EQ(tag.TagName, name);
        EXPECT_EQ(tag.DataTypeCode, code(typeIndex));
    }
}

TEST_F(InternalVariableIecPageTest, TheChosenDirectionIsTheVariablesThroughSaveAndReopen)
{
    constexpr int kReal = 2;
    const QString input = QStringLiteral("Input (%I)");
    const QString output = QStringLiteral("Output (%Q)");
    // SetControl picks the combo entry by its text and reports whether it found it; the proposed
    // name then follows both the direction and the type.
    ASSERT_TRUE(SetControl(harness.page(), {kComboDirection, input}));
    SetControl(harness.page(), {kComboDataType, kReal});
    EXPECT_EQ(harness.page().itemText(kEditName), "S0_IR_REAL_InputI");
    add({"Inflow", "1", "1", "", kReal});
    ASSERT_TRUE(SetControl(harness.page(), {kComboDirection, output}));
    add({"Setpoint", "1", "1", "", kReal});
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join('|').toStdString();
    const int last = list().GetItemCount() - 1;
    // Column 2 shows each variable's direction as the combo's text.
    EXPECT_EQ(list().GetItemText(last - 1, 2), input);
    EXPECT_EQ(list().GetItemText(last, 2), output);

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    show();
    EXPECT_EQ(names().mid(names().size() - 2), (QStringList{"Inflow1", "Setpoint1"}));
    EXPECT_EQ(list().GetItemText(list().GetItemCount() - 2, 2), input);
    EXPECT_EQ(list().GetItemText(list().GetItemCount() - 1, 2), output);
    const std::vector<InternalVariableRecord> made = variables(kReal);
    ASSERT_EQ(made.size(), 2u);
    // The input record carries a nonzero Direction and the output record carries 0.
    EXPECT_NE(made[0].Direction, 0);
    EXPECT_EQ(made[1].Direction, 0);

    // The tag reads as an input of the kind: its code picks the input device of the workbench
    // export, and the DNP3 analog inputs offer it.
    constexpr int kRealInputCode = 3;
    TagRecord inflow;
    ASSERT_TRUE(harness.model().FindTagByAddress(made[0].Definition.ResourceText, inflow));
    EXPECT_EQ(inflow.Direction, 1);
    // The input tag takes code 3 in place of code(kReal), while the output tag keeps code(kReal).
    EXPECT_EQ(inflow.DataTypeCode, kRealInputCode);
    TagRecord setpoint;
    ASSERT_TRUE(harness.model().FindTagByAddress(made[1].Definition.ResourceText, setpoint));
    EXPECT_EQ(setpoint.Direction, 0);
    EXPECT_EQ(setpoint.DataTypeCode, code(kReal));
    std::vector<TagRecord> analogInputs;
    harness.model().GetTagsForDnp3PointType(Dnp3ObjectType::AnalogInput, analogInputs);
    QStringList offered;
    for (const TagRecord& tag : analogInputs)
        offered << tag.TagName;
    // Only the input tag is offered among the DNP3 analog inputs.
    EXPECT_TRUE(offered.contains("Inflow1"));
    EXPECT_FALSE(offered.contains("Setpoint1"));
}

} // namespace
