// Modify of an entry that names tags: the tags it no longer names are released, the tags it now
// names are taken, and the uses of the other entries stay where they were; seen through the
// model's tag uses.
#include "CDataLoggingDlg.h"
#include "CModbusMasterDlg.h"
#include "CSelectTagsPage.h"
#include "LanguagePack.h"
#include "CTAVOServerDlg.h"
#include "SweepEntries.h"
#include "TypeIds.h"

#include <QString>

#include <algorithm>
#include <vector>

using namespace ListSweep;

namespace {

// The item numbers of the service's uses that the tag at the address carries, in order.
std::vector<int> UsesOf(const CDataCenter& model, const char* address, int serviceId)
{
    // A missing tag yields {-1}, which can never equal an expected list of item numbers, so "no
    // tag" and "a tag with no uses" (an empty list) stay distinct.
    TagRecord tag;
    if (!model.FindTagByAddress(QString::fromUtf8(address), tag))
        return {-1}; // no such tag
    std::vector<int> items;
    for (const TagServiceLink& link : tag.RelatedServices)
        if (link.ServiceId == serviceId)
            items.push_back(link.ItemIndex);
    // The item numbers are sorted so the checks do not depend on the order in which the uses were
    // stored.
    std::sort(items.begin(), items.end());
    return items;
}

// Two profiles, numbered 0 and 1, logging tags that share one in the middle: T1.
class DataLogModifyTest : public testing::Test {
protected:
    // The uses are registered by hand to match the profiles. Tag 0 is used by profile 0, tag 1 by
    // both profiles, tag 2 by profile 1, and tag 3 by none.
    void SetUp() override
    {
        CDataCenter& m = harness.model();
        for (int i = 0; i < 4; ++i)
            AddProjectTag(m, qPrintable(QStringLiteral("Logged%1").arg(i)), kTags[i]);
        DATA_LOG_ITEM_SETTINGS first = DataLog(m, 0, "LogA");
        DATA_LOG_ITEM_SETTINGS second = DataLog(m, 1, "LogB");
        first.SelectedTags = {{"Logged0", kTags[0]}, {"Logged1", kTags[1]}};
        second.SelectedTags = {{"Logged1", kTags[1]}, {"Logged2", kTags[2]}};
        m.DataLogging.Profiles = {first, second};
        // Each pair is (profile, index into kTags).
        for (const auto& [profile, address] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 2}})
            m.AddTagServiceUse(QString::fromUtf8(kTags[address]), ServiceId::DataLogging, profile);
        // The chooser is replaced by a lambda that hands over the fixture's chosen list. It reads
        // that list when it is called, so AddTags takes whatever Modify has just put there and no
        // dialog is opened.
        harness.page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosen); });
        harness.Show(NodeFor(ServiceId::DataLogging, QStringLiteral("Data Logging")));
    }
    // On the profile's row: the logged tags at the rows removed, the tags given added, Modify.
    void Modify(int row, std::initializer_list<int> removedRows, std::vector<int> added)
    {
        harness.page().SelectRow(row);
        CSelectTagsPage& tab = harness.page().TagsTab();
        auto* list = ListOf(tab, DataLogSelectTagsIds::kListTags);
        ASSERT_NE(list, nullptr);
        SelectRows(*list, removedRows);
        PressButton(tab, DataLogSelectTagsIds::kButtonRemove);
        // The list is cleared first, so tags from an earlier call are not added again. With both
        // lists empty, nothing is removed or added before Modify.
        chosen.clear();
        for (int i : added) {
            TagRecord tag;
            ASSERT_TRUE(harness.model().FindTagByAddress(QString::fromUtf8(kTags[i]), tag));
            chosen.push_back(tag);
        }
        tab.AddTags();
        harness.Press(DataLoggingIds::kButtonModify);
        ASSERT_EQ(harness.messages(), QStringList());
    }
    std::vector<int> Uses(int tag) { return UsesOf(harness.model(), kTags[tag], ServiceId::DataLogging); }

    // Index i is the address of the tag named Logged followed by i.
    static constexpr const char* kTags[] = {"0.97.0", "0.97.1", "0.97.2", "0.97.3"};
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CDataLoggingDlg> harness;
    std::vector<TagRecord> chosen;
};

TEST_F(DataLogModifyTest, TheLastProfileReleasesTheSharedTagAndTakesANewOne)
{
    Modify(1, {0}, {3}); // LogB: Logged1 out, Logged3 in
    EXPECT_EQ(harness.model().DataLogging.Profiles[1].SelectedTags,
              (QVector<SelectedTag>{{"Logged2", "0.97.2"}, {"Logged3", "0.97.3"}}));
    EXPECT_EQ(Uses(0), std::vector<int>{0});
    // Profile 1 dropped tag 1, but profile 0 still logs it, so only use 0 remains.
    EXPECT_EQ(Uses(1), std::vector<int>{0}) << "LogA still logs it";
    EXPECT_EQ(Uses(2), std::vector<int>{1});
    EXPECT_EQ(Uses(3), std::vector<int>{1});
}

TEST_F(DataLogModifyTest, TheFirstProfileReleasesItsFirstTagAndTakesOneTheOtherLogs)
{
    Modify(0, {0}, {2}); // LogA: Logged0 out, Logged2 in
    EXPECT_EQ(harness.model().DataLogging.Profiles[0].SelectedTags,
              (QVector<SelectedTag>{{"Logged1", "0.97.1"}, {"Logged2", "0.97.2"}}));
    // The tag exists but no profile logs it any more, so the result is empty rather than {-1}.
    EXPECT_EQ(Uses(0), std::vector<int>{});
    EXPECT_EQ(Uses(1), (std::vector<int>{0, 1}));
    // Profile 0 now takes tag 2, which profile 1 already logs, so tag 2 carries both item numbers.
    EXPECT_EQ(Uses(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(Uses(3), std::vector<int>{});
}

TEST_F(DataLogModifyTest, AModifyWithoutAnEditKeepsEveryUse)
{
    Modify(1, {}, {});
    EXPECT_EQ(Uses(0), std::vector<int>{0});
    // Modify with nothing removed or added must leave the uses exactly as SetUp registered them.
    EXPECT_EQ(Uses(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(Uses(2), std::vector<int>{1});
    EXPECT_EQ(Uses(3), std::vector<int>{});
}

// As with Uses in the slave test, a use registered twice makes this false.
bool CarriesOnce(const CDataCenter& model, const QString& address, int serviceId, int item)
{
    TagRecord tag;
    if (!model.FindTagByAddress(address, tag))
        return false;
    return std::count(tag.RelatedServices.begin(), tag.RelatedServices.end(), MakeIntPair(serviceId, item)) == 1;
}

// A TAVO server modified in the second row keeps its number, its tags and the uses of its own
// position; the first server's uses stay with the first position.
TEST(ModifyTagUseSweepTest, AModifiedTavoServerKeepsItsTagsAndTheUsesOfItsPosition)
{
    using namespace TavoServerIds;
    TablePageHarness harness(131);
    CDataCenter& m = harness.model();
    m.Tavo.Servers = {Tavo(m, 3, "PushA", "127.0.0.11", 2001), Tavo(m, 5, "PushB", "127.0.0.12", 2002)};
    // TAVO uses are registered by the server's position (0 and 1), not by its Index (3 and 5).
    for (int position = 0; position < 2; ++position)
        for (const QString& address : {m.Tavo.Servers[position].ControlTag, m.Tavo.Servers[position].StatusTag})
            m.AddTagServiceUse(address, 131, position);
    harness.Show(NodeFor(131, QStringLiteral("TAVO")));
    SelectRows(*ListOf(harness.page(), kListServers), {1});
    harness.Set({{kEditName, QStringLiteral("PushB2")},
                 {kEditAddress, QStringLiteral("127.0.0.22")},
                 {kEditPort, QStringLiteral("2702")},
                 {kEditReconnect, QStringLiteral("60")},
                 {kEditQueue, QStringLiteral("500")}});
    harness.Press(kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList());

    const TAVO_SERVER_ITEM_SETTINGS& modified = m.Tavo.Servers[1];
    EXPECT_EQ(modified.Name, "PushB2");
    EXPECT_EQ(modified.Port, 2702);
    // Index 5 and the tag addresses that contain it survive the rename.
    EXPECT_EQ(modified.Index, 5);
    EXPECT_EQ(modified.ControlTag, "0.5.9101");
    EXPECT_EQ(modified.StatusTag, "0.5.9102");
    EXPECT_EQ(m.Tavo.Servers[0].Name, "PushA");
    // The second server's tags keep one use at position 1 and gain none at position 0.
    for (const char* address : {"0.5.9101", "0.5.9102"}) {
        EXPECT_TRUE(CarriesOnce(m, QString::fromUtf8(address), 131, 1)) << address;
        EXPECT_FALSE(CarriesOnce(m, QString::fromUtf8(address), 131, 0)) << address;
    }
    for (const char* address : {"0.3.9101", "0.3.9102"}) {
        EXPECT_TRUE(CarriesOnce(m, QString::fromUtf8(address), 131, 0)) << address;
        EXPECT_FALSE(CarriesOnce(m, QString::fromUtf8(address), 131, 1)) << address;
    }
    // The control and status columns still show PushB_Ctl and PushB_Sta after the rename to
    // PushB2, so the tags keep their names.
    EXPECT_EQ(RowCells(*ListOf(harness.page(), kListServers), 1),
              (QStringList{"2", "PushB2", "127.0.0.22", "2702", "PushB_Ctl", "PushB_Sta"}));
}

// The last Modbus device modified keeps its id, its two tags and their uses; the list shows the
// new values in its row and leaves the first row alone.
TEST(ModifyTagUseSweepTest, AModifiedModbusDeviceKeepsItsIdItsTagsAndTheirUses)
{
    using namespace ModbusMasterIds;
    TablePageHarness harness(105);
    CDataCenter& m = harness.model();
    m.ModbusMasterDevices = {Device(m, 1, "PumpA", "127.0.0.21", 5021, 17, 1500, 30, 250),
                             Device(m, 4, "PumpC", "127.0.0.23", 5023, 25, 1700, 90, 270)};
    for (const auto& device : m.ModbusMasterDevices)
        for (const QString& address : {device.StatusTag, device.ErrorTag})
            m.AddTagServiceUse(address, 105, device.Index);
    harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
    auto* list = ListOf(harness.page(), kListDevices);
    list->setFocus();
    // Both the current index and the selection are placed on row 1 before the fields are edited.
    list->setCurrentIndex(list->model()->index(1, 0));
    SelectRows(*list, {1});
    harness.Set({{kEditName, QStringLiteral("PumpZ")},
                 {kIpAddress, QStringLiteral("127.0.0.99")},
                 {kEditTcpPort, QStringLiteral("5099")},
                 {kEditUnitId, QStringLiteral("99")}});
    harness.Press(kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList());

    const MODBUS_EXTERNAL_DEVICE_SETTINGS& modified = m.ModbusMasterDevices[1];
    EXPECT_EQ(modified.Name, "PumpZ");
    EXPECT_EQ(modified.IpAddress, "127.0.0.99");
    EXPECT_EQ(modified.TCPPort, 5099);
    EXPECT_EQ(modified.UnitID, 99);
    EXPECT_EQ(modified.Index, 4);
    EXPECT_EQ(modified.StatusTag, "0.4.9401");
    EXPECT_EQ(modified.ErrorTag, "0.4.9402");
    EXPECT_TRUE(CarriesOnce(m, QStringLiteral("0.4.9401"), 105, 4));
    EXPECT_TRUE(CarriesOnce(m, QStringLiteral("0.4.9402"), 105, 4));
    EXPECT_TRUE(CarriesOnce(m, QStringLiteral("0.1.9401"), 105, 1));
    EXPECT_EQ(m.ModbusMasterDevices[0].Name, "PumpA");
    // Only the first eight cells are compared. The status and error columns keep the PumpC names
    // after the rename, and the fifth column is the language pack's string 429.
    EXPECT_EQ(RowCells(*list, 1).mid(0, 8),
              (QStringList{"2", "PumpZ", "PumpC_Status", "PumpC_Error", LoadLangString(429), "127.0.0.99", "5099",
                           "99"}));
    EXPECT_EQ(RowCells(*list, 0).mid(0, 2), (QStringList{"1", "PumpA"}));
}

} // namespace
