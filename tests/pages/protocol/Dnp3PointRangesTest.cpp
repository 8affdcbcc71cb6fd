// The deadband ranges of the DNP3 point tabs at both their ends: each end is stored, one step
// beyond either end is refused with its line. The points are tags of the shipped project named
// here by their addresses, with the ranges their definitions give.
#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "CListCtrlEx.h"
#include "ListRows.h"
#include "PageHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace Dnp3PointTab;

// Tab positions and object types are separate numberings. The analog tab is at position 2 with
// type 2, but the counter tab is at position 4 with type 5, and typeOf maps one to the other.
constexpr int kAnalogInputTab = 2;
constexpr int kCounterTab = 4;
constexpr int kAnalogInputType = 2;
constexpr int kCounterType = 5;
// These are entries of the deviation combo. The same numbers come back as the stored
// DeviationType, which the stored cases check.
constexpr int kPercentage = 0;
constexpr int kValue = 1;

// Tags that carry events: an integer analog value of 0..65535, a floating-point analog value of
// 4..20, a counter.
const QString kIntegerAnalog = QStringLiteral("6.0.1");
const QString kFloatAnalog = QStringLiteral("6.0.0");
const QString kCounter = QStringLiteral("4.0.1");

// Every test shows the page once in SetUp, and every case then drives that same page. Showing
// swaps a tab's single point only when its address differs, so consecutive cases on one tag edit
// the same stored point.
class Dnp3PointRangesTest : public testing::Test {
protected:
    // node is a member that is initialised before SetUp runs, so Show receives the finished value.
    void SetUp() override { harness.Show(node); }

    // The tab showing a single point: the tag at the address.
    CDnp3SelTagPage& Showing(int position, const QString& address)
    {
        harness.page().ShowTab(position);
        CDnp3SelTagPage& tab = harness.page().Tab(position);
        // pointAddress gives an empty string unless the group holds exactly one point. For
        // example, going from 6.0.1 to 6.0.0 on the analog tab removes row 0 and adds the float
        // tag.
        if (pointAddress(position) != address) {
            auto& list = *tab.item<CListCtrlEx>(kListPoints);
            if (list.GetItemCount() > 0) { // the point of the other tag goes, as the user removes it
                SelectListRows(list, {0});
                PressButton(tab, kButtonRemove);
            }
            TagRecord tag;
            // An ASSERT macro cannot be used in a function that returns a reference, so a missing
            // tag is only reported, with its address.
            EXPECT_TRUE(harness.model().FindTagByName(address, tag)) << address.toStdString();
            tab.AddTags({tag});
        }
        // Row 0 is selected even when the point was already there, because the editors and Apply
        // act on the selected rows.
        SelectListRows(*tab.item<CListCtrlEx>(kListPoints), {0});
        // This drops what showing and swapping reported, so messages() in a case holds only the
        // lines of that case's Apply.
        harness.Forget();
        return tab;
    }
    // Each group here holds a single point, so the first point is the one being edited.
    DNP3_POINT_SETTINGS Stored(int position)
    {
        Dnp3PointGroup group;
        harness.model().GetDnp3PointGroup(typeOf(position), group);
        return group.Points.value(0);
    }

    PageHarness<CDNP3SelectTagDlg> harness;
    const TreeNodeInfo node = NodeFor(130, QStringLiteral("DNP3 Points"));

private:
    // Only the two tabs used here are mapped. Position 4 gives type 5, and any other position
    // gives type 2.
    static int typeOf(int position) { return position == kCounterTab ? kCounterType : kAnalogInputType; }
    QString pointAddress(int position)
    {
        Dnp3PointGroup group;
        harness.model().GetDnp3PointGroup(typeOf(position), group);
        return group.Points.size() == 1 ? group.Points[0].ResourceID : QString();
    }
};

TEST_F(Dnp3PointRangesTest, EachDeadbandHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    enum Stores { kInteger, kFloat, kChange };
    const struct {
        const char* name;
        int position;
        const QString& address;
        int deviation; // analog tab only
        const char* typed;
        const char* line; // empty: stored
        Stores stores;
        // A double holds every expected value exactly, including 4294967295, which is past the int
        // range. It is cast to qint64 or float at the check.
        double stored;
    } cases[] = {
        {"percentage, the smallest", kAnalogInputTab, kIntegerAnalog, kPercentage, "1", "", kInteger, 1},
        {"percentage, the largest", kAnalogInputTab, kIntegerAnalog, kPercentage, "100", "", kInteger, 100},
        {"percentage, one below", kAnalogInputTab, kIntegerAnalog, kPercentage, "0", "Value Range: 1-100.", kInteger, 0},
        {"percentage, one above", kAnalogInputTab, kIntegerAnalog, kPercentage, "101", "Value Range: 1-100.", kInteger, 0},
        {"integer value, the smallest", kAnalogInputTab, kIntegerAnalog, kValue, "0", "", kInteger, 0},
        {"integer value, the largest", kAnalogInputTab, kIntegerAnalog, kValue, "65535", "", kInteger, 65535},
        {"integer value, one above", kAnalogInputTab, kIntegerAnalog, kValue, "65536", "Value Range: 0-65535.", kInteger, 0},
        {"float value, the smallest", kAnalogInputTab, kFloatAnalog, kValue, "4", "", kFloat, 4},
        {"float value, the largest", kAnalogInputTab, kFloatAnalog, kValue, "20", "", kFloat, 20},
        {"float value, a tenth below", kAnalogInputTab, kFloatAnalog, kValue, "3.9", "Value Range: 4.0-20.0.", kFloat, 0},
        {"float value, a tenth above", kAnalogInputTab, kFloatAnalog, kValue, "20.1", "Value Range: 4.0-20.0.", kFloat, 0},
        {"change, the smallest", kCounterTab, kCounter, 0, "1", "", kChange, 1},
        {"change, the largest", kCounterTab, kCounter, 0, "4294967295", "", kChange, 4294967295.0},
        {"change, one below", kCounterTab, kCounter, 0, "0", "Value Range: 1-4294967295.", kChange, 0},
        {"change, one above", kCounterTab, kCounter, 0, "4294967296", "Value Range: 1-4294967295.", kChange, 0},
    };
    // The cases share one page in order. A refused case leaves the point as the last stored case
    // left it, which is why before is read per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDnp3SelTagPage& tab = Showing(c.position, c.address);
        const DNP3_POINT_SETTINGS before = Stored(c.position);
        // Class 1 is chosen first, because with no class the deadband and change editors are
        // closed.
        SetControl(tab, {kComboClass, 1});
        if (c.position == kAnalogInputTab)
            SetControl(tab, {kComboDeviation, c.deviation});
        // The counter tab has no deviation combo and types into its own change edit.
        SetControl(tab, {c.position == kCounterTab ? kEditChange : kEditDeadband, QString::fromUtf8(c.typed)});
        PressButton(tab, kButtonApply);
        const DNP3_POINT_SETTINGS after = Stored(c.position);
        // A non-empty line marks a refused case.
        if (*c.line) {
            // The refusal text is expected with a trailing CR LF.
            EXPECT_EQ(harness.messages(), QStringList{QString::fromUtf8(c.line) + QStringLiteral("\r\n")});
            // The records are compared whole, so a refusal must leave every field as it was, not
            // only the deadband.
            EXPECT_TRUE(after == before) << "nothing is written";
            continue;
        }
        EXPECT_EQ(harness.messages(), QStringList{});
        EXPECT_EQ(after.Class, 1);
        // The field that holds the value depends on the tag. The integer tag uses DeadbandInteger,
        // the float tag uses DeadbandFloat, and the counter uses ChangeDeviation.
        switch (c.stores) {
        case kInteger:
            EXPECT_EQ(after.DeviationType, c.deviation);
            EXPECT_EQ(after.DeadbandInteger, qint64(c.stored));
            break;
        case kFloat:
            EXPECT_EQ(after.DeviationType, c.deviation);
            // The ends 4 and 20 are exact in float, so the tolerance of EXPECT_FLOAT_EQ is not
            // needed to pass.
            EXPECT_FLOAT_EQ(after.DeadbandFloat, float(c.stored));
            break;
        case kChange:
            EXPECT_EQ(after.ChangeDeviation, qint64(c.stored));
            break;
        }
    }
}

// Both float data-type codes take a float deadband: a value with a fraction is stored as typed.
TEST_F(Dnp3PointRangesTest, EitherFloatCodeTakesAFractionalValueDeadband)
{
    // Only the tag record's DataTypeCode changes between runs. The point added in the first run
    // stays, since Showing re-adds only when the address differs.
    for (const int code : {12, 3}) {
        SCOPED_TRACE(code);
        // This guards the size_t cast below, where a negative position would wrap to a huge index.
        const int position = harness.model().Tags.FirstPositionAt(kFloatAnalog);
        ASSERT_GE(position, 0);
        harness.model().Tags[size_t(position)].DataTypeCode = code;
        CDnp3SelTagPage& tab = Showing(kAnalogInputTab, kFloatAnalog);
        SetControl(tab, {kComboClass, 1});
        SetControl(tab, {kComboDeviation, kValue});
        SetControl(tab, {kEditDeadband, QStringLiteral("4.5")});
        PressButton(tab, kButtonApply);
        EXPECT_EQ(harness.messages(), QStringList{});
        EXPECT_EQ(Stored(kAnalogInputTab).DeviationType, kValue);
        EXPECT_FLOAT_EQ(Stored(kAnalogInputTab).DeadbandFloat, 4.5f);
    }
}

} // namespace
