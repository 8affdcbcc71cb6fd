#pragma once
// The analog-input tab of the DNP3 points page with free analog-input tags added as points, and
// the names the model then stores, for the sweeps that move and remove several points at once.

#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "ListSweepFixture.h"

#include <QStringList>

#include <vector>

namespace ListSweep {

inline constexpr int kDnp3AnalogInputTab = 2;
inline constexpr int kDnp3AnalogInputType = 2;

// Shows the page on its analog-input tab and adds the first count free analog-input tags as
// points; the tags added, fewer than count when the project has too few.
inline std::vector<TagRecord> ShowAnalogInputPoints(PageHarness<CDNP3SelectTagDlg>& harness, size_t count)
{
    harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
    harness.page().ShowTab(kDnp3AnalogInputTab);
    std::vector<TagRecord> free;
    harness.model().GetTagsForDnp3PointType(kDnp3AnalogInputType, free);
    if (free.size() > count)
        free.resize(count);
    harness.page().Tab(kDnp3AnalogInputTab).AddTags(free);
    return free;
}

inline QStringList StoredAnalogInputPointNames(CDataCenter& model)
{
    Dnp3PointGroup group;
    model.GetDnp3PointGroup(kDnp3AnalogInputType, group);
    QStringList names;
    for (const DNP3_POINT_SETTINGS& point : group.Points)
        names << point.Name;
    return names;
}

} // namespace ListSweep
