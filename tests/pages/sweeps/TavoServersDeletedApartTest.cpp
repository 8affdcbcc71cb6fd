// TAVO servers deleted several at once, apart: the servers kept move up, and so do the uses their
// tags hold.
#include "CTAVOServerDlg.h"
#include "SweepEntries.h"
#include "TypeIds.h"

using namespace ListSweep;
using namespace TavoServerIds;

namespace {

// Servers deleted apart, the first among them: each kept server's two tags then carry the use of
// its new position and no other.
TEST(TavoServersDeletedApartTest, TheKeptServersTagsTakeTheUsesOfTheirNewPositions)
{
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CTAVOServerDlg> harness;
    CDataCenter& m = harness.model();
    m.Tavo.Servers = {Tavo(m, 0, "PushA", "127.0.0.1", 2001), Tavo(m, 1, "PushB", "127.0.0.2", 2002),
                      Tavo(m, 2, "PushC", "127.0.0.3", 2003), Tavo(m, 3, "PushD", "127.0.0.4", 2004)};
    for (int position = 0; position < 4; ++position)
        for (const QString& address : {m.Tavo.Servers[position].ControlTag, m.Tavo.Servers[position].StatusTag})
            m.AddTagServiceUse(address, MakeIntPair(ServiceId::TavoServer, position));
    harness.Show(NodeFor(ServiceId::TavoServer, QStringLiteral("TAVO")));
    SelectRows(*ListOf(harness.page(), kListServers), {0, 2});
    harness.Press(kButtonDelete);

    ASSERT_EQ(m.Tavo.Servers.size(), 2);
    const struct {
        const char* name;
        int position;
    } kept[] = {{"PushB", 0}, {"PushD", 1}};
    for (const auto& k : kept) {
        SCOPED_TRACE(k.name);
        const TAVO_SERVER_ITEM_SETTINGS& server = m.Tavo.Servers[k.position];
        EXPECT_EQ(server.Name, k.name);
        for (const QString& address : {server.ControlTag, server.StatusTag}) {
            TagRecord tag;
            ASSERT_TRUE(m.FindTagByName(address, tag));
            EXPECT_EQ(tag.RelatedServices,
                      std::vector<TagServiceLink>{MakeIntPair(ServiceId::TavoServer, k.position)})
                << address.toStdString();
        }
    }
}

} // namespace
