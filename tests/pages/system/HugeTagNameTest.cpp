// A tag name of a megabyte read from a project file: the pages that list tags show and paint it at
// once (a view that lays the whole name out on each paint took seconds), and keep the whole name.
#include "CListCtrlEx.h"
#include "CTagsDlg.h"
#include "CTagsMapDlg.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "SanitizerSlowdown.h"
#include "ShownCellText.h"
#include "ThreadCpuTimer.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr qsizetype kHugeNameLength = 1024 * 1024;
constexpr int kShowAndPaintMs = 1000;

// The project of the harness, saved with its first tag renamed to the huge name and opened again.
template <class Page>
bool OpenWithHugeName(PageHarness<Page>& harness, const QString& huge)
{
    harness.model().Tags[0].TagName = huge;
    QTemporaryDir folder;
    return SaveAndReopenInPlaceAt(harness.model(), folder.filePath(QStringLiteral("huge-name.pelx")));
}

int RowNamed(const CListCtrlEx& list, int column, const QString& name)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, column) == name)
            return row;
    return -1;
}

// Shows the page and paints it, then selects the huge name's row and paints again; each in time.
// Then checks what else of the page shows the name.
template <class Page>
void ExpectHugeNameShownQuickly(int formId, const char* title, int listId, int nameColumn,
                                const std::function<void(Page&)>& checkSelected = {})
{
    SCOPED_TRACE(title);
    PageHarness<Page> harness;
    const QString huge(kHugeNameLength, QLatin1Char('T'));
    ASSERT_TRUE(OpenWithHugeName(harness, huge));
    ThreadCpuTimer timer;
    harness.Show(NodeFor(formId, QString::fromUtf8(title)));
    harness.page().grab();
    EXPECT_LT(timer.ElapsedMs(), SanitizerSlowdown::Scaled(kShowAndPaintMs)) << "shown and painted";

    auto& list = *harness.page().template item<CListCtrlEx>(listId);
    const int row = RowNamed(list, nameColumn, huge);
    ASSERT_GE(row, 0) << "the list lost the whole name";
    EXPECT_EQ(harness.model().Tags[0].TagName, huge);
    const QString shown = list.model()->index(row, nameColumn).data().toString();
    EXPECT_LE(shown.size(), kMaxShownCellLength);
    EXPECT_TRUE(huge.startsWith(shown));

    timer.Restart();
    list.SelectRow(row);
    harness.page().grab();
    EXPECT_LT(timer.ElapsedMs(), SanitizerSlowdown::Scaled(kShowAndPaintMs)) << "selected and painted";
    if (checkSelected)
        checkSelected(harness.page());
}

TEST(HugeTagNameTest, TheTagsPageShowsItAtOnce)
{
    ExpectHugeNameShownQuickly<CTagsDlg>(100, "Tags", TagsPageIds::kListTags, TagsPageIds::kColumnName);
}

// The tag map shows the name twice: in its list and as the tag's leaf in the tree.
TEST(HugeTagNameTest, TheTagMapShowsItAtOnceInListAndTree)
{
    ExpectHugeNameShownQuickly<CTagsMapDlg>(
        102, "Tag Map", TagMapIds::kListTags, TagMapIds::kColumnName, [](CTagsMapDlg& page) {
            const QTreeWidgetItem* leaf = page.item<QTreeWidget>(TagMapIds::kTree)->currentItem();
            ASSERT_NE(leaf, nullptr);
            EXPECT_LE(leaf->text(0).size(), kMaxShownCellLength);
            EXPECT_TRUE(leaf->text(0).startsWith(QStringLiteral("TTTT")));
        });
}

} // namespace
