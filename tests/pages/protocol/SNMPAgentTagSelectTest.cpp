// The SNMP agent tag page: entries numbered from the start number, the 1024-entry limit, moves,
// the start number's range, entries of tags that are gone, and the tag uses written by Apply.
#include "CListCtrlEx.h"
#include "CSNMPAgentTagSelect.h"
#include "ListRows.h"
#include "PageHarness.h"
#include "StayOpenChooserRounds.h"
#include "TypeIds.h"
#include "Validation.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <algorithm>

using namespace SnmpAgentTagPage;

namespace {

// Apply adds this service link to each listed tag's RelatedServices and removes it from tags that
// are no longer listed. UsedByAgent searches for it.
const TagServiceLink kAgentUse = MakeIntPair(ServiceId::SnmpAgentLink2, 0);

class SNMPAgentTagSelectTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness.model().GetTagList(tags, 1, 0);
        // The tests index up to tags[5] and take Tags(0, 10), so a shorter list would read past
        // the end.
        ASSERT_GE(tags.size(), 12u);
    }
    void Show() { harness.Show(NodeFor(145, QStringLiteral("SNMP Agent Tags"))); }
    CListCtrlEx& List() { return *harness.page().item<CListCtrlEx>(kListTags); }
    // The texts are read from the displayed list row by row. Oids, by contrast, reads the page's
    // Items, so each test can check what is shown and what is held separately.
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < List().GetItemCount(); ++row)
            texts << List().GetItemText(row, column);
        return texts;
    }
    std::vector<quint32> Oids()
    {
        std::vector<quint32> oids;
        for (const SNMP_AGENT_TAG_ITEM& item : harness.page().Items())
            oids.push_back(item.OID);
        return oids;
    }
    // Copies the half-open range [first, first + count). The caller must keep first + count within
    // tags.size().
    std::vector<TagRecord> Tags(size_t first, size_t count) const
    {
        return {tags.begin() + long(first), tags.begin() + long(first + count)};
    }
    // Returns false both when the address finds no tag and when the tag lacks the agent link.
    bool UsedByAgent(const QString& address)
    {
        TagRecord tag;
        if (!harness.model().FindTagByName(address, tag))
            return false;
        return std::find(tag.RelatedServices.begin(), tag.RelatedServices.end(), kAgentUse) !=
               tag.RelatedServices.end();
    }
    void SelectRows(const QList<int>& rows) { SelectListRows(List(), rows); }

    PageHarness<CSNMPAgentTagSelect> harness;
    std::vector<TagRecord> tags;
};

TEST(SNMPAgentTagSelectTemplate, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(SNMPAgentTagSelectTest, EntriesAreNumberedFromTheStartNumberAndColumnZeroShowsTheOid)
{
    Show();
    // With a start of 100, chosen tags get consecutive OIDs 100, 101, 102 in the order given.
    harness.Set({{kEditStart, QStringLiteral("100")}});
    harness.page().OnTagsChosen(Tags(0, 3));
    EXPECT_EQ(Oids(), (std::vector<quint32>{100, 101, 102}));
    EXPECT_EQ(Column(0), (QStringList{"100", "101", "102"}));
    // tags[1] is already listed, so choosing it again leaves the count at 3.
    harness.page().OnTagsChosen(Tags(1, 1));
    EXPECT_EQ(Oids().size(), 3u) << "a published tag is not added twice";

    // Removing row 1 (OID 101) renumbers what follows. tags[2] moves from 102 to 101, so OIDs stay
    // consecutive from the start number.
    SelectRows({1});
    harness.Press(kButtonRemove);
    EXPECT_EQ(Oids(), (std::vector<quint32>{100, 101}));
    EXPECT_EQ(Column(1), (QStringList{tags[0].TagName, tags[2].TagName}));

    harness.Press(kButtonApply);
    // After Apply the page is rebuilt from the stored table, so the numbers come from the stored
    // OIDs and the start edit from the first of them.
    Show();
    EXPECT_EQ(Column(0), (QStringList{"100", "101"})) << "shown again: the numbers, not positions";
    EXPECT_EQ(harness.page().itemText(kEditStart), QStringLiteral("100"));
    harness.Screenshot(QStringLiteral("snmp-agent-tags-page"));
}

TEST_F(SNMPAgentTagSelectTest, MovesSwapTheTagsWhilePositionsKeepTheirNumbers)
{
    Show();
    harness.page().OnTagsChosen(Tags(0, 3));
    // The cases share one list and run in order, each starting where the last one left it. The
    // fourth case moves row 0, which now holds tags[1], back below tags[0].
    const struct {
        const char* name;
        QList<int> selected;
        int button;
        QStringList names;
    } cases[] = {
        {"first row up: nothing", {0}, kButtonUp, {tags[0].TagName, tags[1].TagName, tags[2].TagName}},
        {"last row down: nothing", {2}, kButtonDown, {tags[0].TagName, tags[1].TagName, tags[2].TagName}},
        {"middle row up", {1}, kButtonUp, {tags[1].TagName, tags[0].TagName, tags[2].TagName}},
        {"the same row down again", {0}, kButtonDown, {tags[0].TagName, tags[1].TagName, tags[2].TagName}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectRows(c.selected);
        harness.Press(c.button);
        EXPECT_EQ(Column(1), c.names);
        // The numbers stay 0, 1, 2 by position, so a move changes which tag holds an OID, not the
        // OIDs.
        EXPECT_EQ(Column(0), (QStringList{"0", "1", "2"}));
    }
}

TEST_F(SNMPAgentTagSelectTest, TheLimitStopsAdditionsAndDisablesSelect)
{
    QVector<SNMP_AGENT_TAG_ITEM> table;
    // 1020 existing entries leave room for 4 of the 10 chosen tags, so tags[0] to tags[3] are
    // taken and tags[3] ends the list.
    for (int i = 0; i < 1020; ++i)
        table.push_back({QStringLiteral("Old%1").arg(i), QStringLiteral("9.9.%1").arg(i), 0, quint32(i)});
    harness.model().SnmpAgent.TagTable = table;
    Show();
    EXPECT_TRUE(harness.page().control(kButtonSelect)->isEnabled());
    harness.page().OnTagsChosen(Tags(0, 10));
    EXPECT_EQ(harness.page().Items().size(), 1024u);
    EXPECT_EQ(harness.messages(), QStringList{QStringLiteral(
                                      "More than 1024 tags were selected, only first 1024 tags have been included")});
    EXPECT_FALSE(harness.page().control(kButtonSelect)->isEnabled());
    EXPECT_EQ(harness.page().Items().back().TagResID, tags[3].ResID);
}

TEST_F(SNMPAgentTagSelectTest, TheStartNumberMustLieInItsRange)
{
    Show();
    harness.page().OnTagsChosen(Tags(0, 2));
    const QString rangeLine = FormatRangeErrorLine(QStringLiteral("Start number"), 0, 65535);
    // The bad values are one below the range, one above it and a non-number. Forget clears earlier
    // messages so that only this Apply's message is compared, and the empty table shows that
    // nothing was written.
    for (const char* bad : {"-1", "65536", "abc"}) {
        SCOPED_TRACE(bad);
        harness.Forget();
        harness.Set({{kEditStart, QString(bad)}});
        harness.Press(kButtonApply);
        EXPECT_EQ(harness.messages(), QStringList{rangeLine});
        EXPECT_TRUE(harness.model().SnmpAgent.TagTable.isEmpty());
    }
    // The entry at position 1 gets start + 1 at both ends: 0 gives 1, and 65535 gives 65536. Only
    // the start number is range-checked, not the OIDs that follow it.
    for (const auto& [start, second] : {std::pair{"0", 1u}, std::pair{"65535", 65536u}}) {
        SCOPED_TRACE(start);
        harness.Forget();
        harness.Set({{kEditStart, QString(start)}});
        harness.Press(kButtonApply);
        EXPECT_TRUE(harness.messages().isEmpty());
        EXPECT_EQ(harness.model().SnmpAgent.TagTable.at(1).OID, second);
    }
}

// Around the last of the 1024 entries: the 1023rd and the 1024th are added without a word, Select
// stays offered until the 1024th; one more is refused with the message.
TEST_F(SNMPAgentTagSelectTest, TheLimitHoldsAtTheLastEntryAndRefusesOneBeyond)
{
    const QString tooMany =
        QStringLiteral("More than 1024 tags were selected, only first 1024 tags have been included");
    const struct {
        int before;
        size_t after;
        QStringList messages;
        bool selectOffered;
    } cases[] = {{1022, 1023, {}, true}, {1023, 1024, {}, false}, {1024, 1024, {tooMany}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        QVector<SNMP_AGENT_TAG_ITEM> table;
        for (int i = 0; i < c.before; ++i)
            table.push_back({QStringLiteral("Old%1").arg(i), QStringLiteral("9.9.%1").arg(i), 0, quint32(i)});
        harness.model().SnmpAgent.TagTable = table;
        Show();
        harness.page().OnTagsChosen(Tags(0, 1));
        EXPECT_EQ(harness.page().Items().size(), c.after);
        EXPECT_EQ(harness.messages(), c.messages);
        EXPECT_EQ(harness.page().control(kButtonSelect)->isEnabled(), c.selectOffered);
    }
}

TEST_F(SNMPAgentTagSelectTest, EntriesOfMissingTagsStayListedInGrey)
{
    // The second entry's name and address belong to no tag in the model, so it stands for a tag
    // that has been deleted.
    harness.model().SnmpAgent.TagTable = {{tags[0].TagName, tags[0].ResID, 1, 5},
                                          {QStringLiteral("Gone"), QStringLiteral("9.9.9"), 0, 6}};
    Show();
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(Column(1), (QStringList{tags[0].TagName, QStringLiteral("Gone")}));
    // The grey is read as the row's BackgroundRole brush in the list model rather than from a
    // screenshot.
    EXPECT_EQ(List().listModel().data(List().listModel().index(1, 0), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(210, 210, 210));
    harness.Press(kButtonApply);
    EXPECT_EQ(harness.model().SnmpAgent.TagTable.size(), 2) << "what is listed is what Apply writes";
}

// A read-only tag (direction 0) is published with access 1, a writable one with access 0.
TEST_F(SNMPAgentTagSelectTest, AnAddedTagsAccessFollowsItsDirection)
{
    const auto readOnly = std::find_if(tags.begin(), tags.end(), [](const TagRecord& t) { return t.Direction == 0; });
    const auto writable = std::find_if(tags.begin(), tags.end(), [](const TagRecord& t) { return t.Direction == 1; });
    // Both asserts stop the test if the tag list lacks either direction, before the iterators are
    // dereferenced.
    ASSERT_NE(readOnly, tags.end());
    ASSERT_NE(writable, tags.end());
    Show();
    harness.page().OnTagsChosen({*readOnly, *writable});
    harness.Press(kButtonApply);

    const auto& table = harness.model().SnmpAgent.TagTable;
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table.at(0).TagName, readOnly->TagName);
    EXPECT_EQ(table.at(0).TagAccess, 1);
    EXPECT_EQ(table.at(1).TagName, writable->TagName);
    EXPECT_EQ(table.at(1).TagAccess, 0);
}

TEST_F(SNMPAgentTagSelectTest, ApplyMovesTheAgentsUseToTheListedTags)
{
    // The table starts with tags[5], already marked as used. Chosen tags are appended after it, so
    // row 0 removed below is tags[5].
    harness.model().SnmpAgent.TagTable = {{tags[5].TagName, tags[5].ResID, 1, 0}};
    harness.model().AddTagServiceUse(tags[5].ResID, kAgentUse);
    Show();
    harness.page().OnTagsChosen(Tags(0, 2));
    SelectRows({0});
    harness.Press(kButtonRemove);
    harness.Press(kButtonApply);
    EXPECT_FALSE(UsedByAgent(tags[5].ResID));
    EXPECT_TRUE(UsedByAgent(tags[0].ResID));
    EXPECT_TRUE(UsedByAgent(tags[1].ResID));
    // An empty log shows that moving the links produced no log lines.
    EXPECT_TRUE(harness.logLines().isEmpty());
}

// Select Tags as the user meets it: each OK of the chooser, which stays open, shows its tags as
// rows at once; Cancel afterwards takes none of them back.
TEST_F(SNMPAgentTagSelectTest, EachOKOfTheOpenChooserAddsItsRowsAtOnce)
{
    Show();
    // The helper drives the Select button and reads the name column after each OK of the chooser.
    ExpectEachOKAddsItsRowsAtOnce(*harness.page().control(kButtonSelect), [this] { return Column(1); });
    harness.Screenshot(QStringLiteral("snmp-agent-tags-after-ok"));
}

} // namespace
