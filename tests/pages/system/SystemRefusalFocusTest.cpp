// Refusals of the system pages and of the batch of internal variables, as a user meets them: the
// button pressed with the keys, one box, and once it is answered the keys are in the list or field
// the box speaks of.
#include "CListCtrlEx.h"
#include "CResourceCreateMultiTagDlg.h"
#include "CResourceInternalVariable.h"
#include "CSettingSMTPServersDlg.h"
#include "CSystemLogOfflineSettingDlg.h"
#include "CTagsDlg.h"
#include "CTagsMapDlg.h"
#include "KeyboardPress.h"
#include "ListDialogLeaving.h"
#include "PageHarness.h"
#include "TypeIds.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using MakePage = std::function<std::unique_ptr<CPropertyUIDialog>(IPageHost*)>;

template <class Page>
MakePage make()
{
    return [](IPageHost* host) { return std::make_unique<Page>(host); };
}

void clearSelection(CPropertyUIDialog& page, int listId)
{
    auto* list = page.item<CListCtrlEx>(listId);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    list->clearSelection();
}

// The selection gone without the page hearing of it, as when it goes while the page is busy:
// Rename stays enabled.
void clearSelectionQuietly(CPropertyUIDialog& page, int listId)
{
    auto* list = page.item<CListCtrlEx>(listId);
    ASSERT_NE(list, nullptr);
    const QSignalBlocker quiet(list);
    ASSERT_NO_FATAL_FAILURE(clearSelection(page, listId));
}

void expectEmpty(CPropertyUIDialog& page, int listId)
{
    auto* list = page.item<CListCtrlEx>(listId);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 0);
}

// Seven service logs switched on, one past the limit.
void sevenServiceLogs(CPropertyUIDialog& page)
{
    for (int check : {1320, 1192, 1194, 1196, 1198, 1208, 1346})
        ASSERT_TRUE(SetControl(page, {check, true}));
}

struct PageRefusal {
    const char* name;
    MakePage makePage;
    int formId;
    const char* shownText;
    std::function<void(CPropertyUIDialog&)> prepare;
    int buttonId;
    QString box;
    int focus; // the list or field the keys are in afterwards
};

void PrintTo(const PageRefusal& c, std::ostream* out)
{
    *out << c.name;
}

class SystemPageRefusalFocusTest : public testing::TestWithParam<PageRefusal> {
protected:
    void SetUp() override
    {
        const PageRefusal& c = GetParam();
        harness.Show(NodeFor(c.formId, QString::fromUtf8(c.shownText)));
        harness.page().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(harness.page().window()));
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CPropertyUIDialog> harness{GetParam().makePage};
};

TEST_P(SystemPageRefusalFocusTest, OneBoxThenTheKeysAreWhereItPoints)
{
    const PageRefusal& c = GetParam();
    CPropertyUIDialog& page = harness.page();
    ASSERT_NO_FATAL_FAILURE(c.prepare(page));
    harness.Forget();
    QWidget* button = page.control(c.buttonId);
    ASSERT_NE(button, nullptr);
    PressByKeys(*button);
    EXPECT_EQ(harness.messages(), QStringList{c.box});
    EXPECT_EQ(QApplication::focusWidget(), page.control(c.focus)) << "the keys are in a " << FocusedControlText();
}

const PageRefusal kPageRefusals[] = {
    {"TagsRenameWithNoneSelected", make<CTagsDlg>(), 100, "Tags",
     [](CPropertyUIDialog& page) { clearSelection(page, 2035); }, 2045, kNoEntrySelectedBox, 2035},
    {"TagMapRenameWithNoneSelected", make<CTagsMapDlg>(), 102, "Tag Map",
     [](CPropertyUIDialog& page) { clearSelectionQuietly(page, 2623); }, 2080, kNoEntrySelectedBox, 2623},
    {"SevenServiceLogs", make<CSystemLogOfflineSettingDlg>(), 141, "System Log", sevenServiceLogs, 1120,
     QStringLiteral("At most six service logs can be enabled."), 1320},
    {"SmtpModifyOnAnEmptyList", make<CSettingSMTPServersDlg>(), 125, "SMTP Servers",
     [](CPropertyUIDialog& page) { expectEmpty(page, 2196); }, 2136, kListEmptyBox, 2196},
    {"SmtpDeleteOnAnEmptyList", make<CSettingSMTPServersDlg>(), 125, "SMTP Servers",
     [](CPropertyUIDialog& page) { expectEmpty(page, 2196); }, 2139, kListEmptyBox, 2196},
    {"InternalVariableDeleteOnAnEmptyList", make<CResourceInternalVariable>(), 1500, "Internal Variable",
     [](CPropertyUIDialog& page) { expectEmpty(page, 3048); }, 3067, kListEmptyBox, 3048},
};

INSTANTIATE_TEST_SUITE_P(Pages, SystemPageRefusalFocusTest, testing::ValuesIn(kPageRefusals),
                         [](const testing::TestParamInfo<PageRefusal>& info) { return std::string(info.param.name); });

// The batch dialog as the page's Add opens it: what the user types into its fields, then OK.
struct BatchRefusal {
    const char* name;
    const char* prefix;
    const char* start;
    const char* quantity;
    const char* suffix;
    QString box;
    int focus;
};

void PrintTo(const BatchRefusal& c, std::ostream* out)
{
    *out << c.name;
}

const QString kNamePattern = QStringLiteral("Name: the text entered for Name must start with a letter, hold only "
                                            "letters, digits and underscores, and not be too long.\r\n");
const QString kNamesTooLong = QStringLiteral("Prefix and suffix together may hold at most 25 characters.\r\n");
const QString kStartEmpty = QStringLiteral("Start Number is empty!\r\n");
const QString kStartRange = QStringLiteral("Start must be a number from 0 to 9999.\r\n");
const QString kQuantityRange = QStringLiteral("Quantity must be a number from 1 to 100.\r\n");

constexpr int kPrefix = 1221;
constexpr int kStart = 1225;
constexpr int kQuantity = 1223;
constexpr int kSuffix = 1053;

class BatchRefusalFocusTest : public testing::TestWithParam<BatchRefusal> {
protected:
    void SetUp() override
    {
        // Valve2 is taken.
        TagRecord taken;
        taken.Construct(QStringLiteral("Valve2"), QString(), QStringLiteral("IR"), RegisterType::Base + 5,
                        QStringLiteral("0.990.1505"), 1, 5, 2);
        harness.model().AppendTag(taken);
        harness.page().SetBatchDialogRunner(
            [](CResourceInternalVariable& page) { CResourceCreateMultiTagDlg(page).DoModal(); });
        harness.Show(NodeFor(1500, QStringLiteral("Internal Variable")));
        harness.page().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&harness.page()));
    }

    static void retype(QDialog& dialog, int field, const char* text)
    {
        auto* controls = dynamic_cast<CDialogBase*>(&dialog);
        ASSERT_NE(controls, nullptr);
        QWidget* edit = controls->control(field);
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        TypeText(*edit, QString::fromUtf8(text));
    }

    PageHarness<CResourceInternalVariable> harness;
};

TEST_P(BatchRefusalFocusTest, OneBoxThenTheKeysAreInTheFirstFieldItNames)
{
    const BatchRefusal& c = GetParam();
    const TagTable before = harness.model().Tags;
    const bool opened = ClickAndRunOpened(*harness.page().control(3051), [&](QDialog& dialog) {
        auto& batch = dynamic_cast<CDialogBase&>(dialog);
        for (const auto& [field, text] : {std::pair{kPrefix, c.prefix}, std::pair{kStart, c.start},
                                          std::pair{kQuantity, c.quantity}, std::pair{kSuffix, c.suffix}})
            ASSERT_NO_FATAL_FAILURE(retype(dialog, field, text));
        harness.Forget();
        PressByKeys(*batch.control(IDOK));
        EXPECT_EQ(harness.messages(), QStringList{c.box});
        EXPECT_EQ(QApplication::focusWidget(), batch.control(c.focus)) << "the keys are in a " << FocusedControlText();
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(batch.control(IDCANCEL), Qt::LeftButton);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(harness.model().Tags, before);
}

const BatchRefusal kBatchRefusals[] = {
    {"PrefixStartsWithADigit", "9Tank", "1", "1", "", kNamePattern, kPrefix},
    {"SuffixStartsTheNameWithAnUnderscore", "", "1", "1", "_Tank", kNamePattern, kSuffix},
    {"PrefixAndSuffixOneTooLong", "Abcdefghijklm", "1", "1", "_nopqrstuvwxy", kNamesTooLong, kPrefix},
    {"SuffixAloneTooLong", "", "1", "1", "Abcdefghijklmnopqrstuvwxyz", kNamesTooLong, kSuffix},
    {"StartEmpty", "Tank", "", "1", "", kStartEmpty, kStart},
    {"StartOnePastTheEnd", "Tank", "10000", "1", "", kStartRange, kStart},
    {"QuantityZero", "Tank", "1", "0", "", kQuantityRange, kQuantity},
    {"QuantityOnePastTheEnd", "Tank", "1", "101", "", kQuantityRange, kQuantity},
    {"StartAndQuantityBoth", "Tank", "", "0", "", kStartEmpty + kQuantityRange, kStart},
    {"ANameTaken", "Valve", "1", "3", "",
     QStringLiteral("A tag of one of these names already exists; no variable was created."), kPrefix},
};

INSTANTIATE_TEST_SUITE_P(Batches, BatchRefusalFocusTest, testing::ValuesIn(kBatchRefusals),
                         [](const testing::TestParamInfo<BatchRefusal>& info) { return std::string(info.param.name); });

} // namespace
