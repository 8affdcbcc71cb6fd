// Moving several adjacent rows at once on every page that moves rows: two and three rows, the
// first and the last row of the list among them, up and down; the shown order, the rows still
// selected and the stored order, each case from the same five entries.
#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "CSNMPAgentTagSelect.h"
#include "MoveCases.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

using namespace ListSweep;

namespace {

// The SNMP agent's published tags: OIDs stay with the positions, the tags move; Apply stores.
TEST(RowMovesSweepTest, SnmpAgentTagsMoveInBlocksAndOidsStayWithThePositions)
{
    using namespace SnmpAgentTagPage;
    for (const MoveCase& move : kMoves) {
        SCOPED_TRACE(move.name);
        PageHarness<CSNMPAgentTagSelect> harness;
        std::vector<TagRecord> tags;
        harness.model().GetTagList(tags, 1, 0);
        ASSERT_GE(tags.size(), 5u);
        QVector<SNMP_AGENT_TAG_ITEM> table;
        QStringList names;
        for (int i = 0; i < 5; ++i) {
            // Writable and read-only entries alternate so that access must travel with its tag.
            table.push_back({tags[size_t(i)].TagName, tags[size_t(i)].ResID, i % 2, quint32(40 + i)});
            names << tags[size_t(i)].TagName;
        }
        harness.model().SnmpAgent.TagTable = table;
        harness.Show(NodeFor(145, QStringLiteral("SNMP Agent Tags")));
        auto* list = ListOf(harness.page(), kListTags);
        ASSERT_NE(list, nullptr);
        SelectRows(*list, move.selected);
        harness.Press(move.up ? kButtonUp : kButtonDown);

        const QStringList expected = Ordered(names, move.order);
        EXPECT_EQ(ColumnCells(*list, 1), expected);
        EXPECT_EQ(SelectedRows(*list), QList<int>(move.stillSelected));
        harness.Press(kButtonApply);
        const QVector<SNMP_AGENT_TAG_ITEM>& stored = harness.model().SnmpAgent.TagTable;
        ASSERT_EQ(stored.size(), 5);
        for (int i = 0; i < 5; ++i) {
            const int from = move.order[i] - 'A';
            EXPECT_EQ(stored[i].TagName, expected[i]) << "position " << i;
            EXPECT_EQ(stored[i].TagResID, tags[size_t(from)].ResID) << "position " << i;
            EXPECT_EQ(stored[i].TagAccess, from % 2) << "the access moves with its tag, position " << i;
            EXPECT_EQ(stored[i].OID, quint32(40 + i)) << "the number stays with the position " << i;
        }
    }
}

// The DNP3 points of one type: every move writes the points straight into the model.
TEST(RowMovesSweepTest, Dnp3PointsMoveInBlocksIntoTheModel)
{
    constexpr int kAnalogInputTab = 2;
    constexpr int kAnalogInputType = 2;
    for (const MoveCase& move : kMoves) {
        SCOPED_TRACE(move.name);
        PageHarness<CDNP3SelectTagDlg> harness;
        harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        harness.page().ShowTab(kAnalogInputTab);
        CDnp3SelTagPage& tab = harness.page().Tab(kAnalogInputTab);
        std::vector<TagRecord> free;
        harness.model().GetTagsForDnp3PointType(kAnalogInputType, free);
        ASSERT_GE(free.size(), 5u);
        free.resize(5);
        tab.AddTags(free);
        QStringList names;
        for (const TagRecord& tag : free)
            names << tag.TagName;
        auto* list = ListOf(tab, Dnp3PointTab::kListPoints);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(ColumnCells(*list, 1), names);

        SelectRows(*list, move.selected);
        PressButton(tab, move.up ? Dnp3PointTab::kButtonUp : Dnp3PointTab::kButtonDown);

        const QStringList expected = Ordered(names, move.order);
        EXPECT_EQ(ColumnCells(*list, 1), expected);
        EXPECT_EQ(ColumnCells(*list, 0), (QStringList{"0", "1", "2", "3", "4"})) << "indexes stay with the rows";
        EXPECT_EQ(SelectedRows(*list), QList<int>(move.stillSelected));
        Dnp3PointGroup group;
        harness.model().GetDnp3PointGroup(kAnalogInputType, group);
        QStringList stored;
        for (const DNP3_POINT_SETTINGS& point : group.Points)
            stored << point.Name;
        EXPECT_EQ(stored, expected);
    }
}

} // namespace
