// The page base: list and channel layouts, the main list, text limits, the reset on hide.
#include "CListCtrlEx.h"
#include "CPropertyUIDialog.h"
#include "ConfigFiles.h"
#include "KitTemplates.h"
#include "LanguagePack.h"
#include "PageHarness.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each id pairs a control number with its control type. The template entries in ListPage place
// these controls, and control() and item() look them up by number.
constexpr ControlId kList{10, ControlType::List};
constexpr ControlId kDetail{11, ControlType::GroupBox};
constexpr ControlId kLeft{12, ControlType::Button};
constexpr ControlId kMiddle{13, ControlType::Button};
constexpr ControlId kRight{14, ControlType::Button};
constexpr ControlId kReference{15, ControlType::Static};
constexpr ControlId kEditAddress{16, ControlType::Edit};
constexpr ControlId kOtherList{17, ControlType::List};
constexpr ControlId kGroup{20, ControlType::GroupBox};

// A page with a reference label, three buttons in a row, the main list, an address edit and a
// second list. The layout field holds the ids for LayoutListPage, and shown counts OnPageShown
// calls.
class ListPage : public CPropertyUIDialog {
public:
    explicit ListPage(IPageHost* host)
        : CPropertyUIDialog(KitTemplate(9001, {{kReference, 0, 0, "Servers"},
                                               {kLeft, 1, 0, "Add"},
                                               {kMiddle, 1, 1, "Modify"},
                                               {kRight, 1, 2, "Delete"},
                                               {kList, 2, 0},
                                               {kEditAddress, 3, 0},
                                               {kOtherList, 4, 0}}),
                            host)
    {}
    ListPageIds layout{.list = kList, .leftButton = kLeft, .middleButton = kMiddle, .rightButton = kRight};
    int shown = 0;

protected:
    // Names the main list when the page is created. Hiding the page clears that name again, as the
    // hide test shows.
    bool OnInitDialog() override
    {
        SetMainListId(kList);
        return true;
    }
    void OnPageShown() override { ++shown; }
};

// The id must name a list control of the page, because the result of item() is dereferenced
// without a check.
CListCtrlEx& listOf(const ListPage& page, int id = kList)
{
    return *page.item<CListCtrlEx>(id);
}

// Adds the two columns only on the first call, then appends rows. The given text goes in column 0
// and "name <text>" in column 1, so a later renumbering can be seen to leave column 1 alone.
void fillRows(CListCtrlEx& list, std::initializer_list<const char*> firstColumn)
{
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, QStringLiteral("No."), 40);
        list.InsertColumn(1, QStringLiteral("Name"), 80);
    }
    for (const char* text : firstColumn) {
        const int row = list.InsertItem(list.GetItemCount(), QString::fromUtf8(text));
        list.SetItemText(row, 1, QStringLiteral("name %1").arg(text));
    }
}

class PropertyUIDialogTest : public testing::Test {
protected:
    PageHarness<ListPage> harness_;
    // harness_ is declared first, so the harness and its page exist before this reference is bound
    // to the page.
    ListPage& page_ = harness_.page();
};

TEST_F(PropertyUIDialogTest, ListPageLayoutPlacesListAndButtonsFromTheRightEdge)
{
    // At width 500 the list spans 3 to 488 and is 164 high. Buttons are 75 wide, placed 80 apart
    // from the right edge (414, 334, 254), and sit at y 172, 5 below the list's bottom at 167.
    page_.resize(500, 400);
    EXPECT_TRUE(page_.LayoutListPage(page_.layout));
    EXPECT_EQ(page_.control(kList)->geometry(), QRect(3, 3, 485, 164));
    EXPECT_EQ(page_.control(kRight)->geometry().left(), 414);
    EXPECT_EQ(page_.control(kMiddle)->geometry().left(), 334);
    EXPECT_EQ(page_.control(kLeft)->geometry().left(), 254);
    EXPECT_EQ(page_.control(kLeft)->geometry(), QRect(254, 172, 75, 23));
    harness_.Show(NodeFor(125, QStringLiteral("Servers")));
    // Shown through the harness, the controls after the list are placed at y 200 or lower.
    EXPECT_GE(page_.control(kEditAddress)->geometry().top(), 200) << "the other controls follow below";
    // The page follows its width.
    page_.resize(600, 400);
    EXPECT_EQ(page_.control(kList)->width(), 585);
    EXPECT_EQ(page_.control(kRight)->geometry().left(), 514);
    harness_.Screenshot(QStringLiteral("kit-list-page"));
}

TEST_F(PropertyUIDialogTest, ListPageLayoutSkipsMissingControlsAndKeepsTheEdgeForTheOthers)
{
    page_.resize(500, 400);
    // No middle button, an unknown detail id: the left button moves up to the right one.
    page_.LayoutListPage({.list = kList, .detail = 99, .leftButton = kLeft, .rightButton = kRight});
    EXPECT_EQ(page_.control(kRight)->geometry().left(), 414);
    EXPECT_EQ(page_.control(kLeft)->geometry().left(), 334);
}

TEST_F(PropertyUIDialogTest, ChannelPageLayoutPutsTheListInItsGroupBelowTheReference)
{
    PageHarness<CPropertyUIDialog> channel([](IPageHost* host) -> std::unique_ptr<CPropertyUIDialog> {
        return std::make_unique<CPropertyUIDialog>(
            KitTemplate(9002, {{kReference, 0, 0, "Module"}, {kGroup, 1, 0, "Tags"}, {kList, 0, 0, "", kGroup.id}}),
            host);
    });
    channel.page().resize(500, 400);
    // The group starts 10 below the reference's bottom edge, at x 5, and is 485 by 187. The list
    // sits inside it with 5 more on each side and 18 below the group's top, giving 475 by 164.
    channel.page().LayoutChannelPage({.groupBox = kGroup, .list = kList, .reference = kReference});
    const QRect group = channel.page().control(kGroup)->geometry();
    const int top = channel.page().control(kReference)->geometry().bottom() + 1 + 10;
    EXPECT_EQ(group, QRect(5, top, 485, 187));
    const QWidget* list = channel.page().control(kList);
    // The list's parent is the group, so its position is mapped to page coordinates before the
    // comparison.
    EXPECT_EQ(QRect(list->mapTo(&channel.page(), QPoint(0, 0)), list->size()), QRect(10, top + 18, 475, 164));
}

TEST_F(PropertyUIDialogTest, RenumberingWritesRowNumbersIntoColumnZeroOnly)
{
    CListCtrlEx& list = listOf(page_);
    // Column 0 starts as 7, 3, 9 and must read 1, 2, 3 afterwards, while column 1 keeps "name 7"
    // in row 0.
    fillRows(list, {"7", "3", "9"});
    page_.RenumberListRows();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.GetItemText(row, 0), QString::number(row + 1));
    EXPECT_EQ(list.GetItemText(0, 1), QStringLiteral("name 7"));
}

TEST_F(PropertyUIDialogTest, RenumberingHasNoFiveDigitLimit)
{
    CListCtrlEx& list = listOf(page_);
    list.InsertColumn(0, QStringLiteral("No."), 40);
    // 100001 needs six digits, one more than a five-digit number can hold.
    constexpr int kRows = 100'001;
    for (int row = 0; row < kRows; ++row)
        list.InsertItem(row, QStringLiteral("x"));
    page_.RenumberListRows();
    EXPECT_EQ(list.GetItemText(kRows - 1, 0), QStringLiteral("100001"));
}

TEST_F(PropertyUIDialogTest, EmptyMainListWarnsOnceAndSelectingChangesNothing)
{
    // An empty main list gives true and exactly one message. Selecting and renumbering on the
    // empty list then add no rows.
    EXPECT_TRUE(page_.WarnIfListEmpty());
    EXPECT_EQ(harness_.messages(), QStringList{LoadLangString(CPropertyUIDialog::kStringListEmpty)});
    page_.SelectFirstListItem(kList);
    page_.RenumberListRows();
    EXPECT_EQ(listOf(page_).GetItemCount(), 0);

    // Forget drops the recorded messages, so the empty check at the end covers only the calls made
    // after it.
    harness_.Forget();
    fillRows(listOf(page_), {"5", "6"});
    EXPECT_FALSE(page_.WarnIfListEmpty());
    page_.SelectFirstListItem(kList);
    EXPECT_EQ(listOf(page_).GetSelectedRows(), QList<int>{0});
    // Ids that name no list are left alone.
    page_.SelectFirstListItem(kEditAddress);
    page_.SelectFirstListItem(4711);
    EXPECT_TRUE(harness_.messages().isEmpty());
}

TEST_F(PropertyUIDialogTest, HidingForgetsTheMainListUntilThePageNamesItAgain)
{
    harness_.Show(NodeFor(125, QStringLiteral("Servers")));
    EXPECT_EQ(page_.shown, 1);
    EXPECT_EQ(page_.GetMainListId(), kList.id);
    harness_.Hide();
    // Hiding the page resets the main list id to 0.
    EXPECT_EQ(page_.GetMainListId(), 0);
    // A delete handler run now finds no main list and warns of nothing.
    EXPECT_FALSE(page_.WarnIfListEmpty());
    EXPECT_TRUE(harness_.messages().isEmpty());
    // Naming the empty second list as the main list makes the warning fire again.
    page_.SetMainListId(kOtherList);
    EXPECT_TRUE(page_.WarnIfListEmpty());
}

// A page whose address edit, when left, reads its other list, as a focus-lost check reads the page.
class WatchedFieldPage : public ListPage {
public:
    // The count is held in a shared_ptr, so the test can still read it after the page is
    // destroyed.
    WatchedFieldPage(IPageHost* host, std::shared_ptr<int> handled) : ListPage(host), handled_(std::move(handled)) {}

protected:
    bool OnInitDialog() override
    {
        // Each run adds 1 plus the row count of the second list, which is 0 here. So a value of 1
        // means exactly one run.
        OnFocusLost(kEditAddress, [this] { *handled_ += 1 + listOf(*this, kOtherList).GetItemCount(); });
        return ListPage::OnInitDialog();
    }

private:
    std::shared_ptr<int> handled_;
};

TEST_F(PropertyUIDialogTest, AFieldLeftRunsItsCheckButAPageDestroyedAroundTheFocusRunsNone)
{
    auto handled = std::make_shared<int>(0);
    auto page = std::make_unique<WatchedFieldPage>(&harness_.host(), handled);
    ASSERT_TRUE(page->Create());
    page->show();
    QWidget* field = page->control(kEditAddress);
    QWidget* other = page->control(kOtherList);
    field->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    // Focus arrives asynchronously after activateWindow, so the test waits for it before moving
    // focus away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(*handled, 1);

    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(field->hasFocus());
    // The field loses the focus only as it is destroyed, after the page's own parts are gone.
    page.reset();
    EXPECT_EQ(*handled, 1);
}

TEST(PropertyUIDialogTextTest, ByteLengthCountsUtf8Bytes)
{
    struct Case {
        QString text;
        bool fits;
    };
    const Case cases[] = {
        {QString(), true},
        {QString(64, u'a'), true},
        {QString(65, u'a'), false},
        {QString(32, QChar(0x00E9)), true}, // two bytes each
        {QString(33, QChar(0x00E9)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPropertyUIDialog::CheckTextByteLength(c.text), c.fits) << c.text.size();
}

// A program folder whose DefaultSettings.ini holds the given text, for the pages made meanwhile.
class ScopedProgramFolder {
public:
    // Writes DefaultSettings.ini into a temporary folder and points the program directory at that
    // folder. The destructor restores the previous directory, and the temporary folder is removed
    // afterwards.
    explicit ScopedProgramFolder(const QByteArray& settings) : previous_(ProgramDirectory())
    {
        QFile file(QDir(folder_.path()).filePath(QStringLiteral("DefaultSettings.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings);
        file.close();
        SetProgramDirectory(folder_.path());
    }
    ~ScopedProgramFolder() { SetProgramDirectory(previous_); }

private:
    QString previous_;
    QTemporaryDir folder_;
};

// Inserts 700 characters, which QLineEdit truncates to its maximum length, so the result is the
// limit that LimitIPURLEdit set.
int typedLength(ListPage& page)
{
    page.LimitIPURLEdit(kEditAddress);
    auto* edit = page.item<QLineEdit>(kEditAddress);
    edit->clear();
    edit->insert(QString(700, u'a'));
    return static_cast<int>(edit->text().size());
}

TEST(PropertyUIDialogTextTest, AddressEditsTakeTheLengthOfTheSettingsFile)
{
    {
        ScopedProgramFolder folder("[IPURLCtrl]\nMaxLength=128\n");
        // The page is built with a null host, and it is created inside the scope so it reads the
        // folder's settings.
        ListPage page(nullptr);
        ASSERT_TRUE(page.Create());
        EXPECT_EQ(typedLength(page), 128);
    }
    {
        ScopedProgramFolder folder("[Other]\nMaxLength=128\n");
        ListPage page(nullptr);
        ASSERT_TRUE(page.Create());
        // A MaxLength key outside the [IPURLCtrl] section is not used, and the limit is then 500.
        EXPECT_EQ(typedLength(page), 500);
    }
}

} // namespace
