// The tags page: the table of every tag, renaming with its rules, the picked-tag batches, clear
// and copy.
#include "CListCtrlEx.h"
#include "CTagsDlg.h"
#include "LanguagePack.h"
#include "PageHarness.h"
#include "TagDialogStrings.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "Validation.h"

#include "../../platform/UiDriving.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace TagsPageIds;

// Label that prefixes the name's error lines. It is used both in FormatItemErrorLine and in the
// literal message that the typed-rename test expects.
const QString kNameLabel = QStringLiteral("Tag name");

class TagsPageTest : public ::testing::Test {
public:
    // The tests index tag(0), tag(1) and tag(2). A fatal failure in SetUp skips the test body, so
    // none of them reads past the table.
    void SetUp() override
    {
        ASSERT_GE(harness.model().Tags.size(), 3u) << "the harness project has too few tags";
        harness.Show(NodeFor(100, "Tags"));
    }
    CListCtrlEx& list() { return *harness.page().item<CListCtrlEx>(kListTags); }
    QStringList column(int c)
    {
        QStringList texts;
        for (int row = 0; row < list().GetItemCount(); ++row)
            texts << list().GetItemText(row, c);
        return texts;
    }
    QStringList namesOf(const std::vector<TagRecord>& tags) const
    {
        QStringList names;
        for (const TagRecord& tag : tags)
            names << tag.TagName;
        return names;
    }
    // Reads the model's table at call time, so after a rename it returns the new name.
    const TagRecord& tag(size_t position) { return harness.model().Tags[position]; }

    PageHarness<CTagsDlg> harness;
};

TEST_F(TagsPageTest, ControlsMatchTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

// The name column follows the model's table order. Column 0 holds 1-based numbers: the first row
// is "1" and the last is the tag count.
TEST_F(TagsPageTest, ShowListsEveryTagInTableOrder)
{
    EXPECT_EQ(column(kColumnName), namesOf(harness.model().Tags.All()));
    EXPECT_EQ(column(0).first(), "1");
    EXPECT_EQ(column(0).last(), QString::number(harness.model().Tags.size()));
    EXPECT_EQ(list().GetFirstSelectedRow(), 0);
    EXPECT_EQ(harness.page().itemText(kEditName), tag(0).TagName);
    // For each row, the channel cell is empty exactly when the tag has kNoChannelIndex, and the
    // used cell is empty exactly when the tag has no related services.
    for (int row = 0; row < list().GetItemCount(); ++row) {
        const TagRecord& record = tag(static_cast<size_t>(row));
        SCOPED_TRACE(record.TagName.toStdString());
        EXPECT_EQ(list().GetItemText(row, kColumnChannel).isEmpty(), record.ChannelIndex == kNoChannelIndex);
        EXPECT_EQ(list().GetItemText(row, kColumnUsed).isEmpty(), record.RelatedServices.empty());
    }
    harness.Screenshot(QStringLiteral("tags-page"));
}

TEST_F(TagsPageTest, ProjectWithoutTagsShowsEmptyTableAndDetails)
{
    harness.model().Tags.clear();
    // Shown again after clearing so the page reads the now empty table; the details are left blank
    // rather than filled from a stale row.
    harness.Show(NodeFor(100, "Tags"));
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_TRUE(harness.page().itemText(kEditName).isEmpty());
    EXPECT_TRUE(harness.page().itemText(kStaticSlot).isEmpty());
}

// The cases run in order on one harness and each renames tag 0 from whatever name the previous
// case left. A case passes when the messages match and the name shown in the model, the table and
// the edit are all the expected one.
TEST_F(TagsPageTest, RenameRules)
{
    struct Case {
        const char* name;
        std::function<QString(TagsPageTest&)> newName;
        bool usedByService;
        QStringList messages; // empty: renamed
        int kept = -1;        // the edit holds no more characters than this; -1: all
    };
    // Both messages end in "\r\n", the same ending as the other lines compared here.
    const QString taken = FormatItemErrorLine(kNameLabel);
    const QString characters = LoadLangString(kStringTagNameCharacters) + QStringLiteral("\r\n");
    // Changing only the case of the tag's own name is accepted. Another tag's name in other case
    // is refused, so names clash regardless of case.
    const std::vector<Case> cases = {
        {"new valid name", [](TagsPageTest&) { return QStringLiteral("Pump_Run1"); }, false, {}},
        {"case-only change", [](TagsPageTest& t) { return t.tag(0).TagName.toUpper(); }, false, {}},
        {"another tag's name in other case",
         [](TagsPageTest& t) { return t.tag(1).TagName.toLower(); },
         false,
         {taken}},
        {"blank inside", [](TagsPageTest&) { return QStringLiteral("Pump Run"); }, false, {characters}},
        {"hyphen", [](TagsPageTest&) { return QStringLiteral("Pump-Run"); }, false, {characters}},
        {"64 characters, the most", [](TagsPageTest&) { return QStringLiteral("P") + QString(63, u'q'); }, false, {}},
        {"65 characters typed: the edit keeps 64",
         [](TagsPageTest&) { return QStringLiteral("R") + QString(63, u's') + QStringLiteral("t"); },
         false,
         {},
         64},
        {"empty", [](TagsPageTest&) { return QString(); }, false, {FormatNoEntryLine(kNameLabel)}},
        {"tag in use",
         [](TagsPageTest&) { return QStringLiteral("Pump_Run2"); },
         true,
         {LoadLangString(kStringTagInUseNoRename) + QStringLiteral("\r\n")}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The service use is added before Show so the page sees the tag in use. It is removed
        // after the checks so the model is not left changed.
        if (row.usedByService)
            harness.model().AddTagServiceUse(tag(0).ResID, ServiceId::ModbusSlave, 0);
        harness.Show(NodeFor(100, "Tags"));
        const QString oldName = tag(0).TagName;
        const QString newName = row.newName(*this);
        harness.Set({{kEditName, newName}});
        harness.Press(kButtonRename);
        EXPECT_EQ(harness.messages(), row.messages);
        // On success the expected name is the new one cut to kept characters. For example, the
        // 65-character case has kept 64, so the expected name is "R" followed by 63 's' and the
        // final 't' is dropped. On any message the old name stays.
        const QString expected =
            row.messages.isEmpty() ? newName.left(row.kept < 0 ? newName.size() : row.kept) : oldName;
        EXPECT_EQ(tag(0).TagName, expected);
        EXPECT_EQ(list().GetItemText(0, kColumnName), expected);
        EXPECT_EQ(harness.page().itemText(kEditName), expected);
        // Renaming, accepted or refused, writes nothing to the log.
        EXPECT_TRUE(harness.logLines().isEmpty());
        if (row.usedByService)
            harness.model().RemoveTagServiceUse(tag(0).ResID, MakeIntPair(ServiceId::ModbusSlave, 0));
    }
}

// Typed as the user does: another tag's name in other letter case is refused, and the message says
// why, not only where.
TEST_F(TagsPageTest, ARenameToATakenNameSaysItIsAlreadyInUse)
{
    // Types the name key by key into the edit instead of setting it. The full message text is then
    // compared, not only its label.
    QLineEdit* edit = harness.page().item<QLineEdit>(kEditName);
    ASSERT_NE(edit, nullptr);
    const QString oldName = tag(0).TagName;
    edit->setFocus();
    edit->selectAll();
    UiDriving::TypeText(edit, tag(1).TagName.toLower());
    harness.Press(kButtonRename);
    ASSERT_EQ(harness.messages().size(), 1);
    EXPECT_EQ(harness.messages()[0], kNameLabel + QStringLiteral(": already in use or reserved; choose another.\r\n"));
    EXPECT_EQ(tag(0).TagName, oldName);
}

TEST_F(TagsPageTest, RenameWithoutOneSelectedRowShows613)
{
    // With no row selected, Rename shows exactly the single language string 613 and nothing else.
    list().clearSelection();
    harness.Press(kButtonRename);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(613)});
}

// The first batch replaces the full tag list shown at Show, and the second is appended to it. Tag
// 2 appears twice and the numbering runs on from 1 to 4, with the first row still selected.
TEST_F(TagsPageTest, PickedBatchesReplaceThenAppendNumberedOn)
{
    const std::vector<TagRecord> first = {tag(2), tag(0)};
    const std::vector<TagRecord> second = {tag(1), tag(2)};
    harness.page().OnTagsSelected(first);
    EXPECT_EQ(column(kColumnName), namesOf(first));
    harness.page().OnTagsSelected(second);
    EXPECT_EQ(column(kColumnName), namesOf(first) + namesOf(second)); // tag 2 twice: not merged
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(list().GetFirstSelectedRow(), 0);
}

TEST_F(TagsPageTest, AfterClearTheNextBatchIsAppendedToTheEmptyTable)
{
    // After Clear the table is empty, so the first batch gives exactly one row and the next batch
    // is appended below it.
    harness.Press(kButtonClear);
    EXPECT_EQ(list().GetItemCount(), 0);
    harness.page().OnTagsSelected({tag(1)});
    EXPECT_EQ(column(kColumnName), QStringList{tag(1).TagName});
    harness.page().OnTagsSelected({tag(0)});
    EXPECT_EQ(column(kColumnName), (QStringList{tag(1).TagName, tag(0).TagName}));
}

TEST_F(TagsPageTest, DoubleClickCopiesTheNameAndLogs)
{
    // Row 1 is made current and the double-click is emitted on the same index. The clipboard must
    // then hold that row's name, and one log line is formatted from kStringTagNameCopied.
    list().setCurrentIndex(list().model()->index(1, kColumnName));
    emit list().doubleClicked(list().model()->index(1, kColumnName));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), tag(1).TagName);
    EXPECT_EQ(harness.logLines(), QStringList{FormatLangString(kStringTagNameCopied, tag(1).TagName)});
}

// The direction column is headed by the caption of the direction field, which follows the
// project's mode, and the header menu lists it under that caption.
TEST_F(TagsPageTest, DirectionColumnIsHeadedByTheDirectionCaption)
{
    const QString caption = harness.page().itemText(kStaticDirectionCaption);
    // A non-empty caption keeps the two comparisons from passing on two empty strings.
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_EQ(list().horizontalHeader()->model()->headerData(kColumnDirection, Qt::Horizontal).toString(), caption);
    EXPECT_EQ(list().GetColumnTitle(kColumnDirection), caption);
}

// The user clicks the name header of the shown table: first the names run ascending under an up
// arrow, the next click turns them round under a down arrow.
TEST_F(TagsPageTest, NameHeaderClicksSortAscendingFirstThenDescending)
{
    // The expected orders come from std::sort on QString, so the page's ascending order must agree
    // with that ordering for these names. ASSERT_NE ensures the two orders differ, so a click that
    // did nothing would fail.
    QStringList ascending = column(kColumnName);
    std::sort(ascending.begin(), ascending.end());
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    ASSERT_NE(ascending, descending);
    QHeaderView& header = *list().horizontalHeader();
    // The first click must sort ascending with an up arrow painted, and the second must reverse
    // the order with a down arrow.
    UiDriving::ClickHeaderSection(header, kColumnName);
    EXPECT_EQ(column(kColumnName), ascending);
    EXPECT_EQ(UiDriving::PaintedSortArrow(header, kColumnName), QStyleOptionHeader::SortUp);
    UiDriving::ClickHeaderSection(header, kColumnName);
    EXPECT_EQ(column(kColumnName), descending);
    EXPECT_EQ(UiDriving::PaintedSortArrow(header, kColumnName), QStyleOptionHeader::SortDown);
    harness.Screenshot(QStringLiteral("tags-page-sorted-descending"));
}

} // namespace
