// The TAVO push-server page: the range each number field shows beside it.
#include "CTAVOServerDlg.h"

#include "PageHarness.h"
#include "TypeIds.h"

#include <gtest/gtest.h>

using namespace TavoServerIds;

namespace {

const TreeNodeInfo kNode = NodeFor(ServiceId::TavoServer, QStringLiteral("TAVO"));

// The shipped settings: port 1-65535, connect time-out 1-300 s, heartbeat 1-65535, reconnect
// 1-3600 s, queue 100-5000.
TEST(TavoServerListTest, EachNumberShowsItsOwnRange)
{
    PageHarness<CTAVOServerDlg> harness;
    harness.Show(kNode);
    const struct {
        int id;
        const char* text;
    } ranges[] = {
        {kStaticPortRange, "(1-65535)"},           {kStaticTimeoutRange, "sec(s) (1-300)"},
        {kStaticIntervalRange, "(1-65535)"},       {kStaticReconnectRange, "sec(s) (1-3600)"},
        {kStaticQueueRange, "(100-5000)"},
    };
    for (const auto& r : ranges)
        EXPECT_EQ(harness.page().itemText(r.id), QString::fromUtf8(r.text)) << r.id;
}

} // namespace
