// The DNP3 analog points as a user reads them: every cell of the first and the last point, and a
// point's deadband in the format of its own tag's data type (a fraction for a floating-point tag
// in value mode, a whole number otherwise).
#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "ListSweepFixture.h"

#include <QString>

using namespace ListSweep;
using namespace Dnp3PointTab;

namespace {

constexpr int kAnalogInputTab = 2;
constexpr int kAnalogInputType = 2;
// Harness tags: an integer analog value and the system's floating-point CPU load.
const QString kIntegerAnalog = QStringLiteral("6.0.1");
const QString kFloatAnalog = QStringLiteral("0.1013.0");
const QString kSecondIntegerAnalog = QStringLiteral("6.1.1");

DNP3_POINT_SETTINGS Point(const CDataCenter& model, const QString& address, int pointClass, int deviation,
                          float deadbandFloat, qint64 deadbandInteger)
{
    DNP3_POINT_SETTINGS point;
    point.Name = model.GetTagNameByAddress(address);
    point.ResourceID = address;
    point.Class = pointClass;
    point.AIDeadbandEnable = pointClass != 0 ? 1 : 0;
    point.DeviationType = deviation;
    point.DeadbandFloat = deadbandFloat;
    point.DeadbandInteger = deadbandInteger;
    return point;
}

class Dnp3PointsShownTest : public testing::Test {
protected:
    void SetUp() override
    {
        CDataCenter& m = harness.model();
        // First a float tag in value mode, then an integer one in value mode, last the float
        // integer tag of the next channel in percentage mode: each field differs from its
        // neighbour's.
        const DNP3_POINT_SETTINGS points[] = {Point(m, kFloatAnalog, 2, 1, 2.0f, 9),
                                              Point(m, kIntegerAnalog, 3, 1, 4.5f, 7),
                                              Point(m, kSecondIntegerAnalog, 1, 0, 6.5f, 30)};
        for (const DNP3_POINT_SETTINGS& point : points)
            m.AddDnp3PointTagUses(kAnalogInputType, point);
        harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        harness.page().ShowTab(kAnalogInputTab);
    }
    CDnp3SelTagPage& tab() { return harness.page().Tab(kAnalogInputTab); }
    QAbstractItemView& list() { return *ListOf(tab(), kListPoints); }
    QString Shown(int row)
    {
        SelectRows(list(), {row});
        return tab().itemText(kEditDeadband);
    }

    PageHarness<CDNP3SelectTagDlg> harness;
};

TEST_F(Dnp3PointsShownTest, EveryCellOfTheFirstAndTheLastPoint)
{
    ASSERT_EQ(list().model()->rowCount(), 3);
    const QString floatName = harness.model().GetTagNameByAddress(kFloatAnalog);
    const QString integerName = harness.model().GetTagNameByAddress(kIntegerAnalog);
    EXPECT_EQ(RowCells(list(), 0), (QStringList{"0", floatName, "FLOAT", "Class 2"}));
    EXPECT_EQ(RowCells(list(), 1), (QStringList{"1", integerName, "UNSIGNED SHORT", "Class 3"}));
    EXPECT_EQ(RowCells(list(), 2), (QStringList{"2", harness.model().GetTagNameByAddress(kSecondIntegerAnalog),
                                                "UNSIGNED SHORT", "Class 1"}));
}

TEST_F(Dnp3PointsShownTest, TheDeadbandIsShownInItsTagsType)
{
    EXPECT_EQ(Shown(0), "2.0") << "a floating-point tag in value mode: one decimal";
    EXPECT_EQ(Shown(1), "7") << "an integer tag in value mode";
    EXPECT_EQ(Shown(2), "30") << "percentage mode";
    EXPECT_EQ(Shown(0), "2.0") << "back to the first";
}

} // namespace

namespace {

// A point added on a tab: its tag's name and address, the binary-input event condition 3 on the
// binary-input tab only, every other field fresh; the row it adds.
TEST(Dnp3NewPointTest, AnAddedPointTakesTheDefaultsOfItsTab)
{
    const struct {
        const char* name;
        int tab;
        int type;
        int sbiCondition;
    } tabs[] = {{"binary inputs", 0, 1, 3}, {"analog inputs", 2, 2, 0}, {"counters", 4, 5, 0}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.name);
        PageHarness<CDNP3SelectTagDlg> harness;
        harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        harness.page().ShowTab(t.tab);
        CDnp3SelTagPage& tab = harness.page().Tab(t.tab);
        std::vector<TagRecord> free;
        harness.model().GetTagsForDnp3PointType(t.type, free);
        ASSERT_GE(free.size(), 2u);
        free.resize(2);
        tab.AddTags(free);
        Dnp3PointGroup group;
        harness.model().GetDnp3PointGroup(t.type, group);
        ASSERT_EQ(group.Points.size(), 2);
        for (int i = 0; i < 2; ++i) {
            DNP3_POINT_SETTINGS expected;
            expected.Name = free[size_t(i)].TagName;
            expected.ResourceID = free[size_t(i)].ResID;
            expected.SBICondition = t.sbiCondition;
            expected.Range = group.Points[i].Range; // kept from the channel, not a page default
            EXPECT_TRUE(group.Points[i] == expected) << "point " << i;
            EXPECT_EQ(group.Points[i].Class, 0);
            EXPECT_EQ(group.Points[i].SBICondition, t.sbiCondition);
        }
        const QStringList last = RowCells(*ListOf(tab, kListPoints), 1);
        EXPECT_EQ(last.mid(0, 2), (QStringList{"1", free[1].TagName}));
        EXPECT_EQ(last.at(3), "None") << "class 0";
    }
}

} // namespace
