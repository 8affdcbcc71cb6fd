// Modify of an entry that names tags: the tags it no longer names are released, the tags it now
// names are taken, and the uses of the other entries stay where they were; seen through the
// model's tag uses.
#include "CDataLoggingDlg.h"
#include "CSelectTagsPage.h"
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
    TagRecord tag;
    if (!model.FindTagByAddress(QString::fromUtf8(address), tag))
        return {-1}; // no such tag
    std::vector<int> items;
    for (const TagServiceLink& link : tag.RelatedServices)
        if (link.ServiceId == serviceId)
            items.push_back(link.ItemIndex);
    std::sort(items.begin(), items.end());
    return items;
}

// Two profiles, numbered 0 and 1, logging tags that share one in the middle: T1.
class DataLogModifyTest : public testing::Test {
protected:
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
        for (const auto& [profile, address] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 2}})
            m.AddTagServiceUse(QString::fromUtf8(kTags[address]), ServiceId::DataLogging, profile);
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
    EXPECT_EQ(Uses(1), std::vector<int>{0}) << "LogA still logs it";
    EXPECT_EQ(Uses(2), std::vector<int>{1});
    EXPECT_EQ(Uses(3), std::vector<int>{1});
}

TEST_F(DataLogModifyTest, TheFirstProfileReleasesItsFirstTagAndTakesOneTheOtherLogs)
{
    Modify(0, {0}, {2}); // LogA: Logged0 out, Logged2 in
    EXPECT_EQ(harness.model().DataLogging.Profiles[0].SelectedTags,
              (QVector<SelectedTag>{{"Logged1", "0.97.1"}, {"Logged2", "0.97.2"}}));
    EXPECT_EQ(Uses(0), std::vector<int>{});
    EXPECT_EQ(Uses(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(Uses(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(Uses(3), std::vector<int>{});
}

TEST_F(DataLogModifyTest, AModifyWithoutAnEditKeepsEveryUse)
{
    Modify(1, {}, {});
    EXPECT_EQ(Uses(0), std::vector<int>{0});
    EXPECT_EQ(Uses(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(Uses(2), std::vector<int>{1});
    EXPECT_EQ(Uses(3), std::vector<int>{});
}

} // namespace
