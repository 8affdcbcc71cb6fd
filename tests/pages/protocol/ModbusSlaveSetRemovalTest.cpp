// Several Modbus slave tag sets removed at once: exactly the selected sets go, their tags are
// freed, the others keep theirs.
#include "CListCtrlEx.h"
#include "CModbusSlaveDlg.h"
#include "ListRows.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace ModbusSlaveIds;
using namespace ModbusPageSupport;

// The function combo is set by index, and on a page holding word tags index 0 selects the input
// registers area. Every set added below uses it, so all four sets share one area.
constexpr int kInputRegisters = 0; // position in the word areas

TEST(ModbusSlaveSetRemovalTest, SeveralSetsGoAtOnceAndOnlyTheirTagsAreFreed)
{
    // Each case holds zero-based rows to select in the list of sets A, B, C, D, and the names
    // expected to remain, in order. For example, rows {0, 2} remove A and C and leave B and D.
    const struct {
        const char* name;
        QList<int> rows;
        QStringList left;
    } cases[] = {
        {"the first and the third", {0, 2}, {"B", "D"}},
        {"the two in the middle", {1, 2}, {"A", "D"}},
        {"the last two", {2, 3}, {"A", "B"}},
    };
    const TreeNodeInfo node = NodeFor(117, QStringLiteral("Modbus Slave"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The guard is declared inside the loop, so its scope covers exactly one case and ends
        // before the next harness is built.
        ScopedDeleteConfirmationSkipped unasked;
        // A new harness for each case means every case starts with no sets and a new model.
        PageHarness<CModbusSlaveDlg> harness;
        CModbusSlaveDlg& page = harness.page();
        auto& list = *page.item<CListCtrlEx>(kListSets);
        harness.Show(node);
        std::vector<TagRecord> tags;
        for (const char* name : {"A", "B", "C", "D"}) {
            // Clears the selection so that no earlier set is selected when Add is pressed for the
            // next one.
            list.clearSelection();
            const std::vector<TagRecord> chosen = AddTags(harness.model(), name, 5, 1);
            tags.push_back(chosen[0]);
            // tags.size() is read after the push, so the start values are 10, 20, 30 and 40 for A
            // to D.
            harness.Set({{kEditSetName, QString::fromUtf8(name)}, {kEditStart, QString::number(tags.size() * 10)}});
            page.AddChosenTags(chosen);
            harness.Set({{kComboFunction, kInputRegisters}});
            harness.Press(kButtonAdd);
        }
        ASSERT_EQ(harness.model().ModbusSlave.MulitTagSet.size(), 4);
        SelectListRows(list, c.rows);
        harness.Press(kButtonDelete);
        QStringList names;
        for (const MODBUS_SLAVE_TAG_SET& set : harness.model().ModbusSlave.MulitTagSet)
            names << set.Name;
        EXPECT_EQ(names, c.left);
        EXPECT_EQ(Column(list, 1), c.left);
        // Set i was built from tags[i], so that tag's services must be empty exactly when row i
        // was deleted. With rows {1, 2}, for example, only the tags of B and C lose their
        // services.
        for (size_t i = 0; i < tags.size(); ++i) {
            TagRecord tag;
            ASSERT_TRUE(harness.model().FindTagByName(tags[i].ResID, tag));
            EXPECT_EQ(tag.RelatedServices.empty(), c.rows.contains(static_cast<int>(i))) << "tag of set " << i;
        }
    }
}

} // namespace
