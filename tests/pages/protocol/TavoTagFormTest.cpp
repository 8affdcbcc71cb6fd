// The TAVO tag page's form as a user reads it for each pushed tag: the interval of a tag not
// pushed by interval, the direction stored, the unit; and an alias of a pushed tag on Apply.
#include "CTAVOTagSelectionDlg.h"

#include "../alarm/AlarmPageFixture.h"
#include "TypeIds.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace TavoTagIds;

namespace {

const QString kOutput = QStringLiteral("3.1.0"); // digital outputs: their direction can be chosen
const QString kOutput2 = QStringLiteral("3.4.0");

class TavoTagFormTest : public testing::Test {
protected:
    CTAVOTagSelectionDlg& page() { return harness.page(); }
    CListCtrlEx& list() { return *page().item<CListCtrlEx>(kListTags); }
    TagRecord Tag(const QString& address)
    {
        TagRecord tag;
        EXPECT_TRUE(harness.model().FindTagByName(address, tag)) << address.toStdString();
        return tag;
    }
    QString ComboText(int id) { return page().item<QComboBox>(id)->currentText(); }
    bool Enabled(int id) { return page().control(id)->isEnabled(); }

    PageHarness<CTAVOTagSelectionDlg> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::TavoTagLink, QStringLiteral("TAVO Tags"));
};

// Each stored setting shows in its own control; a tag pushed on change alone shows the default
// interval, and ticking interval update pushes it at that interval.
TEST_F(TavoTagFormTest, TheFormShowsEachPushedTagsOwnSettings)
{
    harness.model().AddTavoTagUses(kOutput, TagRecordExtra{0, 0, 0, 1, 0, 0, {}, {}});    // on change, read only
    harness.model().AddTavoTagUses(kOutput2, TagRecordExtra{1, 45, 2, 0, 0, 1, {}, {}}); // 45 hours, read/write
    harness.Show(node);
    ASSERT_EQ(list().GetItemCount(), 2);
    ASSERT_EQ(list().GetItemText(0, 0), Tag(kOutput).TagName);
    EXPECT_EQ(list().GetSelectedRows(), QList<int>{0}) << "the page opens on the first pushed tag";
    EXPECT_TRUE(page().isItemChecked(kCheckOnChange));

    const struct {
        int row;
        bool interval;
        const char* intervalText;
        const char* unit;
        bool onChange;
        const char* direction;
    } rows[] = {
        {0, false, "60", "sec", true, "Read only"},
        {1, true, "45", "hour", false, "Read/Write"},
        {0, false, "60", "sec", true, "Read only"}, // back to the first
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        SelectListRows(list(), {r.row});
        EXPECT_EQ(page().isItemChecked(kCheckInterval), r.interval);
        EXPECT_EQ(page().itemText(kEditInterval), QString::fromUtf8(r.intervalText));
        EXPECT_EQ(Enabled(kEditInterval), r.interval);
        EXPECT_EQ(ComboText(kComboUnit), QString::fromUtf8(r.unit));
        EXPECT_EQ(page().isItemChecked(kCheckOnChange), r.onChange);
        EXPECT_EQ(ComboText(kComboDirection), QString::fromUtf8(r.direction));
        EXPECT_TRUE(Enabled(kComboDirection));
    }

    harness.Set({{kCheckInterval, true}});
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    EXPECT_EQ(Tag(kOutput).Tavo, (TagRecordExtra{1, 60, 0, 1, 0, 0, {}, {}}));
    EXPECT_EQ(Tag(kOutput2).Tavo, (TagRecordExtra{1, 45, 2, 0, 0, 1, {}, {}})) << "the other row is left alone";
}

// A second name at a pushed tag's address is the same tag: Apply marks the use on it too, and
// unpushing releases both.
TEST_F(TavoTagFormTest, AnAliasOfAPushedTagCarriesTheUseToo)
{
    TagRecord alias = Tag(kOutput);
    alias.TagName += QStringLiteral("Alias");
    alias.RelatedServices.clear();
    harness.model().AppendTag(alias);
    const std::vector<size_t> positions = harness.model().Tags.PositionsAt(kOutput);
    ASSERT_EQ(positions.size(), 2u);
    harness.Show(node);
    page().OnTagsChosen({Tag(kOutput)});
    harness.Press(kButtonApply);
    const std::vector<TagServiceLink> pushed{MakeIntPair(ServiceId::TavoTagLink, 0)};
    for (size_t position : positions)
        EXPECT_EQ(harness.model().Tags[position].RelatedServices, pushed) << position;

    SelectListRows(list(), {0});
    harness.Press(kButtonRemove);
    harness.Press(kButtonApply);
    for (size_t position : positions)
        EXPECT_TRUE(harness.model().Tags[position].RelatedServices.empty()) << position;
}

} // namespace
