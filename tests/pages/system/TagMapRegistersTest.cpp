// The tag map's rows of internal variables in an IEC project: the data type by its IEC name, a
// floating-point variable apart from an integer one, each with its own direction.
#include "CListCtrlEx.h"
#include "CTagsMapDlg.h"
#include "PageHarness.h"
#include "TagMapRows.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFloat = 2;
constexpr int kLong = 3;

void addVariable(CDataCenter& model, int typeIndex, int direction, const char* name)
{
    InternalVariableRecord record;
    record.TagType = 10 + typeIndex; // the written kind's code
    record.Definition.TagType = record.TagType;
    record.Direction = direction;
    ASSERT_FALSE(model.AddInternalVariable(record, typeIndex, QString::fromUtf8(name)).isEmpty()) << name;
}

TEST(TagMapRegistersTest, IecVariablesShowTheirOwnTypeAndDirection)
{
    PageHarness<CTagsMapDlg> harness;
    harness.model().ResetProjectData();
    ASSERT_TRUE(BuildHarnessProject(harness.model(), QStringLiteral("ulTEK 4100-CPU15-IEC-T")));
    harness.model().SetIECMode(1);
    addVariable(harness.model(), kFloat, 1, "InflowRate");
    addVariable(harness.model(), kLong, 0, "BatchCount");
    harness.Show(NodeFor(102, "Tag Map"));
    const auto& list = *harness.page().item<CListCtrlEx>(TagMapIds::kListTags);
    QList<QStringList> shown;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const QString name = list.GetItemText(row, TagMapRows::kColumnName);
        if (name == "InflowRate" || name == "BatchCount")
            shown.append({name, list.GetItemText(row, TagMapRows::kColumnDataType),
                          list.GetItemText(row, TagMapRows::kColumnDirection)});
    }
    EXPECT_EQ(shown, (QList<QStringList>{{"InflowRate", "REAL", "Input (%I)"}, {"BatchCount", "DINT", "Output (%Q)"}}));
}

} // namespace
