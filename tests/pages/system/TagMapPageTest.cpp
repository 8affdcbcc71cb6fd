// The tag map: filters applied only by the filter button, the mode and service rules, renaming
// of tags that services use, the reset after a new or opened project.
#include "CListCtrlEx.h"
#include "CProjectLoader.h"
#include "CTagsDlg.h"
#include "CTagsMapDlg.h"
#include "FilledProject.h"
#include "LanguagePack.h"
#include "PageDriving.h"
#include "PageHarness.h"
#include "ServiceStatusTags.h"
#include "TagMapTree.h"
#include "TypeIds.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QMultiHash>
#include <QSet>
#include <QTreeWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

using namespace TagMapIds;

class TagMapPageTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Show(NodeFor(102, "Tag Map")); }
    CListCtrlEx& list() { return *harness.page().item<CListCtrlEx>(kListTags); }
    QStringList names()
    {
        QStringList texts;
        for (int row = 0; row < list().GetItemCount(); ++row)
            texts << list().GetItemText(row, kColumnName);
        return texts;
    }
    static QStringList namesOf(const std::vector<TagRecord>& tags)
    {
        QStringList out;
        for (const TagRecord& tag : tags)
            out << tag.TagName;
        return out;
    }
    PageHarness<CTagsMapDlg> harness;
};

TEST_F(TagMapPageTest, ControlsMatchTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(TagMapPageTest, ShowListsEveryTagAndDrawsTheController)
{
    EXPECT_EQ(names(), namesOf(harness.model().Tags.All()));
    const auto* tree = harness.page().item<QTreeWidget>(kTree);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_GT(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_FALSE(harness.page().control(kButtonFilter)->isEnabled());
    EXPECT_FALSE(harness.Screenshot(QStringLiteral("tag-map-page")).isEmpty());
}

TEST_F(TagMapPageTest, FilterWaitsForItsButtonAlsoAcrossShows)
{
    const QStringList all = names();
    harness.Set({{kComboKind, 1}}); // by slot: the first slot is chosen
    EXPECT_EQ(names(), all);
    EXPECT_TRUE(harness.page().control(kButtonFilter)->isEnabled());
    harness.Show(NodeFor(102, "Tag Map"));
    EXPECT_EQ(names(), all);
    EXPECT_TRUE(harness.page().control(kButtonFilter)->isEnabled());
    harness.Press(kButtonFilter);
    const int slot = harness.page().Filter().target;
    std::vector<TagRecord> expected;
    for (const TagRecord& tag : harness.model().Tags.All())
        if (tag.SlotIndex == slot)
            expected.push_back(tag);
    EXPECT_EQ(names(), namesOf(expected));
    EXPECT_FALSE(harness.page().control(kButtonFilter)->isEnabled());
}

TEST(TagMapFilterTest, ModeRulesAndServiceIds)
{
    struct Case {
        int type, mode;
        QList<int> passing; // resource types 0..8 that pass
    };
    const std::vector<Case> cases = {
        {ChannelType::DigitalInput, 1, {0}},
        {ChannelType::DigitalInput, 2, {1, 2, 3, 4, 6, 7, 8}},
        {ChannelType::DigitalInput, 3, {5, 6, 7, 8}},
        {ChannelType::DigitalInputOutput, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {ChannelType::DigitalInputOutput, 2, {2, 3, 4, 5}},
        {ChannelType::DigitalInputOutput, 5, {7, 8}},
        {ChannelType::DigitalOutput, 4, {0, 3, 4, 5, 6, 7, 8}},
        {ChannelType::Relay, 5, {1, 2, 3, 4, 5, 6, 7, 8}},
        {ChannelType::DigitalOutput, 2, {}},
    };
    for (const Case& row : cases) {
        QList<int> passed;
        for (int rt = 0; rt <= 8; ++rt)
            if (ModePasses(row.type, row.mode, rt))
                passed << rt;
        EXPECT_EQ(passed, row.passing) << row.type << " mode " << row.mode;
    }
    TagRecord tag;
    tag.RelatedServices = {{ServiceId::TavoTagLink, 0}};
    EXPECT_TRUE(ServiceUseMatches(tag, ServiceId::Tavo));
    EXPECT_FALSE(ServiceUseMatches(tag, ServiceId::SnmpAgent));
    EXPECT_TRUE((TagMapFilter{TagMapFilter::kByService, TagMapFilter::kAllServices}).Passes(tag));
    EXPECT_FALSE((TagMapFilter{TagMapFilter::kByService, TagMapFilter::kAllServices}).Passes(TagRecord{}));
}

TEST_F(TagMapPageTest, RenamesATagInUseAndRefusesATakenName)
{
    harness.model().AddTagServiceUse(harness.model().Tags[0].ResID, ServiceId::ModbusSlave, 0);
    harness.Show(NodeFor(102, "Tag Map"));
    list().SelectRow(0);
    harness.Set({{kEditName, QStringLiteral("Renamed_1")}});
    harness.Press(kButtonRename);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(harness.model().Tags[0].TagName, "Renamed_1");
    EXPECT_EQ(names().first(), "Renamed_1");

    list().SelectRow(0);
    harness.Set({{kEditName, harness.model().Tags[1].TagName.toUpper()}});
    harness.Press(kButtonRename);
    EXPECT_EQ(harness.messages().size(), 1);
    EXPECT_EQ(harness.model().Tags[0].TagName, "Renamed_1");
    EXPECT_EQ(harness.page().itemText(kEditName), "Renamed_1");
}

// A new name takes 30 characters at most; a longer name given on the Tags page is shown whole, so
// a rename of it never takes a name the field cut short.
TEST_F(TagMapPageTest, TheNameFieldTakesThirtyCharactersAndShowsALongerNameWhole)
{
    const QString twentyNine = QStringLiteral("Pump_station_north_level_0030");
    ASSERT_EQ(twentyNine.size(), 29);
    const QString longName = QStringLiteral("Pump_station_north_level_transmitter_0041");
    ASSERT_EQ(longName.size(), 41);
    TagRecord renamed = harness.model().Tags[1];
    renamed.TagName = longName;
    harness.model().UpdateTagRecord(renamed.ResID, renamed);
    harness.Show(NodeFor(102, "Tag Map"));
    auto& edit = *harness.page().item<QLineEdit>(kEditName);

    list().SelectRow(0);
    edit.setFocus();
    edit.selectAll();
    TypeText(edit, twentyNine + QStringLiteral("AB"));
    EXPECT_EQ(edit.text(), twentyNine + u'A') << "the 31st character is not taken";
    harness.Press(kButtonRename);
    EXPECT_EQ(harness.model().Tags[0].TagName, twentyNine + u'A');

    list().SelectRow(1);
    EXPECT_EQ(edit.text(), longName);
    harness.Press(kButtonRename);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(harness.model().Tags[1].TagName, longName);
    edit.setFocus();
    edit.end(false);
    TypeText(edit, QStringLiteral("X"));
    EXPECT_EQ(edit.text(), longName) << "a longer name may only get shorter";
    edit.backspace();
    harness.Press(kButtonRename);
    EXPECT_EQ(harness.model().Tags[1].TagName, longName.chopped(1));

    list().SelectRow(0);
    edit.selectAll();
    TypeText(edit, longName);
    EXPECT_EQ(edit.text(), longName.left(30)) << "the next tag's field takes 30 again";
}

// The tree's nodes below the item whose item data is the value, depth first.
QTreeWidgetItem* childWithData(QTreeWidgetItem* parent, int value)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->data(0, Qt::UserRole).toInt() == value)
            return child;
        if (QTreeWidgetItem* deeper = child->data(0, Qt::UserRole).toInt() == TagMapTree::kInternalRegistersId
                                          ? childWithData(child, value)
                                          : nullptr)
            return deeper;
    }
    return nullptr;
}

QStringList childTexts(const QTreeWidgetItem* parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

bool isHighlighted(const QTreeWidgetItem* item)
{
    return item->background(0).style() != Qt::NoBrush;
}

TEST_F(TagMapPageTest, ExpandingABranchShowsItsChannelsAndLeaves)
{
    auto* tree = harness.page().item<QTreeWidget>(kTree);
    const std::vector<TagRecord>& tags = harness.model().Tags.All();
    // A tag with a channel whose group was not opened by the row selected on show.
    const TagRecord* other = nullptr;
    QTreeWidgetItem* group = nullptr;
    for (const TagRecord& tag : tags) {
        group = childWithData(childWithData(tree->topLevelItem(0), tag.SlotIndex), tag.ChannelTypeId);
        if (tag.ChannelIndex != kNoChannelIndex && group && !group->isExpanded()) {
            other = &tag;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(group->childCount(), 0);
    EXPECT_EQ(group->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    group->setExpanded(true);
    QTreeWidgetItem* channel = childWithData(group, other->ChannelIndex);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->text(0), QStringLiteral("Channel%1").arg(other->ChannelIndex));
    channel->setExpanded(true);
    QStringList expected;
    for (const TagRecord& tag : tags)
        if (tag.SlotIndex == other->SlotIndex && tag.ChannelTypeId == other->ChannelTypeId &&
            tag.ChannelIndex == other->ChannelIndex)
            expected << tag.TagName;
    EXPECT_EQ(childTexts(channel), expected);
    group->setExpanded(false);
    group->setExpanded(true);
    EXPECT_EQ(childTexts(channel), expected); // made once
}

// The sample's tags change slot and group from one to the next: each channel leaf, every branch
// opened, sits under its own tag's slot, group and channel, and every tag of a drawn group has one.
TEST_F(TagMapPageTest, EveryTagHangsUnderItsOwnSlotGroupAndChannel)
{
    auto* tree = harness.page().item<QTreeWidget>(kTree);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QMultiHash<QString, const TagRecord*> byName;
    QSet<QTreeWidgetItem*> slotNodes;
    int drawn = 0;
    for (const TagRecord& tag : harness.model().Tags.All()) {
        byName.insert(tag.TagName, &tag);
        QTreeWidgetItem* slot = childWithData(root, tag.SlotIndex);
        drawn += childWithData(slot, tag.ChannelTypeId) ? 1 : 0;
        slotNodes.insert(slot);
    }
    tree->expandAll();
    tree->expandAll(); // the channels made by the first pass
    int leaves = 0;
    for (int s = 0; s < root->childCount(); ++s) {
        QTreeWidgetItem* slot = root->child(s);
        if (!slotNodes.contains(slot))
            continue; // a service's branch
        for (QTreeWidgetItemIterator it(slot); *it && (*it == slot || (*it)->parent() != root); ++it) {
            QTreeWidgetItem* leaf = *it;
            if (leaf->data(0, Qt::UserRole).isValid()) // a node, not a tag's leaf
                continue;
            QTreeWidgetItem* above = leaf->parent();
            const bool inChannel = above->text(0).startsWith(QStringLiteral("Channel"));
            QTreeWidgetItem* group = inChannel ? above->parent() : above;
            const QList<const TagRecord*> named = byName.values(leaf->text(0));
            const bool matches = std::any_of(named.begin(), named.end(), [&](const TagRecord* tag) {
                return tag->SlotIndex == slot->data(0, Qt::UserRole).toInt() &&
                       tag->ChannelTypeId == group->data(0, Qt::UserRole).toInt() &&
                       (!inChannel || tag->ChannelIndex == above->data(0, Qt::UserRole).toInt());
            });
            EXPECT_TRUE(matches) << leaf->text(0).toStdString() << " under " << group->text(0).toStdString();
            leaves += named.isEmpty() ? 0 : 1;
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(leaves, drawn);
}

// A service item number read from a file may be the largest there is; the tree counts from 1.
TEST_F(TagMapPageTest, AServiceItemAtTheTopOfTheRangeIsDrawnWithItsNumber)
{
    bool first = true;
    harness.model().Tags.EditEach([&first](TagRecord& tag) {
        if (std::exchange(first, false))
            tag.RelatedServices.push_back(MakeIntPair(ServiceId::Dnp3Point, std::numeric_limits<qint32>::max()));
    });
    harness.Show(NodeFor(102, "Tag Map"));
    const auto* tree = harness.page().item<QTreeWidget>(kTree);
    EXPECT_EQ(tree->findItems(QStringLiteral("No.2147483648:"), Qt::MatchStartsWith | Qt::MatchRecursive).size(), 1);
}

TEST_F(TagMapPageTest, SelectingATagHighlightsItsPlacesUntilTheTreeIsTouched)
{
    const int row = static_cast<int>(harness.model().Tags.size()) - 1;
    const TagRecord tag = harness.model().Tags[row];
    harness.model().AddTagServiceUse(tag.ResID, ServiceId::ModbusSlave, 0);
    harness.Show(NodeFor(102, "Tag Map"));
    auto* tree = harness.page().item<QTreeWidget>(kTree);
    list().SelectRow(row);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), tag.TagName);
    const QList<QTreeWidgetItem*> found = tree->findItems(tag.TagName, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 2); // under its channel and under the service item
    for (const QTreeWidgetItem* leaf : found) {
        EXPECT_TRUE(isHighlighted(leaf));
        for (const QTreeWidgetItem* parent = leaf->parent(); parent; parent = parent->parent())
            EXPECT_TRUE(parent->isExpanded()) << parent->text(0).toStdString();
    }

    tree->setCurrentItem(tree->topLevelItem(0));
    for (const QTreeWidgetItem* leaf : found)
        EXPECT_FALSE(isHighlighted(leaf));
}

// A channel of the table's first digital-input tag leaves its mode: its tags go from the table.
// The position of the first tag after them, before they went.
size_t removeTagsOfAChannelMode(CDataCenter& model)
{
    const std::vector<TagRecord>& tags = model.Tags.All();
    const auto first = std::find_if(tags.begin(), tags.end(), [](const TagRecord& tag) {
        return tag.ChannelTypeId == ChannelType::DigitalInput && tag.ChannelIndex != kNoChannelIndex;
    });
    if (first == tags.end())
        return 0;
    const TagRecord channelTag = *first;
    const std::vector<TagDefinition> definitions =
        model.CollectResourceTags(channelTag.SlotIndex, channelTag.ChannelTypeId, channelTag.ChannelIndex);
    int oldKey = -1;
    int newKey = -1;
    for (const TagDefinition& definition : definitions) {
        if (definition.ResourceText == channelTag.ResID)
            oldKey = definition.ChMode;
    }
    for (const TagDefinition& definition : definitions) {
        if (definition.ChMode != oldKey)
            newKey = definition.ChMode;
    }
    if (oldKey < 0 || newKey < 0)
        return 0;
    size_t after = static_cast<size_t>(first - tags.begin());
    while (after < tags.size() && tags[after].SlotIndex == channelTag.SlotIndex &&
           tags[after].ChannelTypeId == channelTag.ChannelTypeId)
        ++after;
    model.RebuildChannelTags(channelTag.SlotIndex, channelTag.ChannelTypeId, channelTag.ChannelIndex, definitions,
                             oldKey, newKey);
    return after;
}

TEST_F(TagMapPageTest, RenameAfterATagWentElsewhereWithAFilterPendingRenamesTheTagOfTheRow)
{
    harness.Set({{kComboKind, 1}}); // pending: the list keeps every tag
    harness.Hide();
    const size_t row = [&] {
        const std::vector<TagRecord> before = harness.model().Tags.All();
        const size_t position = removeTagsOfAChannelMode(harness.model());
        return position < before.size() ? position : 0;
    }();
    ASSERT_GT(row, 0u) << "no channel whose mode change removes tags";
    harness.Show(NodeFor(102, "Tag Map"));
    ASSERT_TRUE(harness.page().IsFilterPending());
    const QString shownName = list().GetItemText(static_cast<int>(row), kColumnName);
    const TagRecord* shown = harness.model().Tags.FirstNamed(shownName);
    ASSERT_NE(shown, nullptr) << "the row's tag is still in the table";
    const QString address = shown->ResID;
    const std::vector<TagRecord> others = harness.model().Tags.All();

    list().SelectRow(static_cast<int>(row));
    EXPECT_EQ(harness.page().itemText(kEditName), shownName);
    harness.Set({{kEditName, QStringLiteral("Renamed_Row")}});
    harness.Press(kButtonRename);

    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(harness.model().Tags.FirstAt(address)->TagName, "Renamed_Row");
    EXPECT_EQ(list().GetItemText(static_cast<int>(row), kColumnName), "Renamed_Row");
    int renamed = 0;
    for (size_t position = 0; position < others.size(); ++position)
        renamed += harness.model().Tags[position].TagName != others[position].TagName;
    EXPECT_EQ(renamed, 1);
}

TEST_F(TagMapPageTest, AServiceStatusTagHangsDirectlyUnderItsServiceAndOtherUsesUnderTheirItem)
{
    struct Case {
        StatusTagSource source;
        int serviceNode;
    };
    const std::vector<Case> cases = {{StatusTagSource::AlarmMail, ServiceId::AlarmMail},
                                     {StatusTagSource::ModbusMaster, ServiceId::ModbusMaster},
                                     {StatusTagSource::DataLogging, ServiceId::DataLogging},
                                     {StatusTagSource::SnmpAgent, ServiceId::SnmpAgentLink},
                                     {StatusTagSource::Tavo, ServiceId::TavoServer}};
    const QString prefix = QStringLiteral("0.0.");
    const QString mailStatus =
        prefix + harness.model().ServiceResourceTexts[StatusTagPosition(StatusTagSource::AlarmMail)].ResourceId;
    harness.model().AddTagServiceUse(mailStatus, ServiceId::ModbusSlave, 0); // also mapped to an item
    harness.Show(NodeFor(102, "Tag Map"));
    auto* tree = harness.page().item<QTreeWidget>(kTree);
    for (const Case& row : cases) {
        const QString address = prefix + harness.model().ServiceResourceTexts[StatusTagPosition(row.source)].ResourceId;
        SCOPED_TRACE(address.toStdString());
        const int position = harness.model().Tags.FirstPositionAt(address);
        ASSERT_GE(position, 0) << "the project has the status tag";
        list().SelectRow(position);
        const QList<QTreeWidgetItem*> leaves =
            tree->findItems(harness.model().Tags[position].TagName, Qt::MatchExactly | Qt::MatchRecursive);
        QList<int> parents;
        for (const QTreeWidgetItem* leaf : leaves) {
            if (leaf->parent() && leaf->parent()->parent() == tree->topLevelItem(0))
                parents << leaf->parent()->data(0, Qt::UserRole).toInt();
        }
        EXPECT_TRUE(parents.contains(row.serviceNode)) << "not directly under its service node";
    }
    // The mail status tag's Modbus slave use hangs under that service's item, not its node.
    const QString mailName = harness.model().Tags.FirstAt(mailStatus)->TagName;
    int underItem = 0;
    for (const QTreeWidgetItem* leaf : tree->findItems(mailName, Qt::MatchExactly | Qt::MatchRecursive)) {
        const QTreeWidgetItem* item = leaf->parent();
        underItem += item && item->parent() && item->parent()->data(0, Qt::UserRole).toInt() == ServiceId::ModbusSlave;
    }
    EXPECT_EQ(underItem, 1);
}

// The tag map over the sample project at the sizes the main window gives it at 1366x768 (its tree
// pane as wide as its items, or narrow): every name is shown whole in the list and in the tree.
TEST(TagMapPaneTest, TheSamplesNamesAreShownWholeAtTheRealPaneSizes)
{
    constexpr int kPaneHeight = 542;
    for (int paneWidth : {1003, 1144}) {
        SCOPED_TRACE(paneWidth);
        PageHarness<CTagsMapDlg> harness;
        ASSERT_EQ(CProjectLoader(harness.model(), nullptr).LoadProject(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT), 0),
                  0);
        harness.host().parentWidget().resize(paneWidth, kPaneHeight);
        harness.page().setGeometry(0, 0, paneWidth, kPaneHeight);
        harness.Show(NodeFor(102, "Tag Map"));
        harness.Screenshot(QStringLiteral("tag-map-sample-%1x%2").arg(paneWidth).arg(kPaneHeight));

        // A view cuts (elides) a text whose cell is narrower than what it asks for the column.
        const auto widthAskedFor = [](const QAbstractItemView& view, int column) {
            return view.sizeHintForColumn(column);
        };
        const CListCtrlEx& list = *harness.page().item<CListCtrlEx>(kListTags);
        ASSERT_EQ(list.GetItemCount(), static_cast<int>(harness.model().Tags.size()));
        EXPECT_GE(list.columnWidth(kColumnName), widthAskedFor(list, kColumnName)) << "a name is cut";
        EXPECT_LE(list.columnViewportPosition(kColumnName) + list.columnWidth(kColumnName), list.viewport()->width())
            << "the names are out of view";
        const QTreeWidget& tree = *harness.page().item<QTreeWidget>(kTree);
        EXPECT_GE(tree.viewport()->width(), widthAskedFor(tree, 0)) << "a tree item is cut";
    }
}

// The filters are filled when a kind is chosen, after the page was shown: each shows every entry
// whole ("Slot 0(CPU): ulTEK 2300-C-T", a service's name), not cut to the width of its first show.
TEST(TagMapPaneTest, TheFiltersShowEveryEntryWhole)
{
    PageHarness<CTagsMapDlg> harness;
    ASSERT_EQ(CProjectLoader(harness.model(), nullptr).LoadProject(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT), 0), 0);
    harness.host().parentWidget().resize(1003, 542);
    harness.page().setGeometry(0, 0, 1003, 542);
    harness.Show(NodeFor(102, "Tag Map"));
    const auto textRoom = [](const QComboBox& combo) {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.rect = combo.rect();
        return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
    };
    for (int kind : {1, 2}) {
        harness.Set({{kComboKind, kind}});
        QApplication::processEvents(); // the layout that follows the new entries
        harness.Screenshot(QStringLiteral("tag-map-filter-%1").arg(kind));
        for (ControlId id : {kComboKind, kComboTarget, kComboType}) {
            const auto& combo = *harness.page().item<QComboBox>(id);
            if (combo.isHidden())
                continue;
            for (int entry = 0; entry < combo.count(); ++entry)
                EXPECT_GE(textRoom(combo), combo.fontMetrics().horizontalAdvance(combo.itemText(entry)))
                    << "kind " << kind << ": " << combo.itemText(entry).toStdString() << " is cut";
        }
    }
}

// Many tags, the longest name last: the name column is as wide as that name asks, wherever in the
// list it stands.
TEST(TagMapPaneTest, TheLongestNameIsShownWholeFarDownAManyTagList)
{
    constexpr int kTagCount = 3000;
    PageHarness<CTagsMapDlg> harness;
    for (int i = 0; static_cast<int>(harness.model().Tags.size()) < kTagCount; ++i) {
        TagRecord tag;
        tag.Construct(QStringLiteral("T%1").arg(i), QString(), QStringLiteral("IR_LONG"), RegisterType::Base + 13,
                      QStringLiteral("0.%1.2.3.0").arg(i + 1000), 0, 13, 2);
        harness.model().AppendTag(std::move(tag));
    }
    const QString longest = QStringLiteral("Last_WWWWWWWWWWWWWWWWWWWWWWW");
    harness.model().Tags[harness.model().Tags.size() - 1].TagName = longest;
    harness.Show(NodeFor(102, "Tag Map"));

    const CListCtrlEx& list = *harness.page().item<CListCtrlEx>(kListTags);
    const int last = list.GetItemCount() - 1;
    ASSERT_EQ(list.GetItemText(last, kColumnName), longest);
    EXPECT_GE(list.columnWidth(kColumnName), list.sizeHintForIndex(list.model()->index(last, kColumnName)).width())
        << "the last name is cut";
}

// The root of the tree is the controller, called by its model where the templates give it no name.
TEST(TagMapPaneTest, TheRootNamesTheSamplesController)
{
    PageHarness<CTagsMapDlg> harness;
    ASSERT_EQ(CProjectLoader(harness.model(), nullptr).LoadProject(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT), 0), 0);
    harness.Show(NodeFor(102, "Tag Map"));
    const QTreeWidget& tree = *harness.page().item<QTreeWidget>(kTree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("ulTEK 2300-C-T"));
    EXPECT_EQ(tree.topLevelItem(0)->data(0, Qt::UserRole).toInt(), TagMapTree::kRootId);
}

TEST_F(TagMapPageTest, ResetFiltersShowsEveryTagAgain)
{
    harness.Set({{kComboKind, 2}});
    harness.Press(kButtonFilter);
    harness.page().ResetFilters();
    EXPECT_EQ(harness.page().Filter().kind, TagMapFilter::kAll);
    EXPECT_FALSE(harness.page().IsFilterPending());
    EXPECT_TRUE(harness.page().control(kComboTarget)->isHidden());
    harness.Show(NodeFor(102, "Tag Map"));
    EXPECT_EQ(names(), namesOf(harness.model().Tags.All()));
}

} // namespace

namespace {

// Both tag pages on the largest project there is list every tag; pictured for a look by eye.
TEST(TagPagesLargestProjectTest, BothListsShowEveryTagOfTheLargestProject)
{
    PageHarness<CTagsMapDlg> map;
    map.model().ResetProjectData();
    ASSERT_TRUE(FilledProject::BuildLargestProject(map.model()));
    map.Show(NodeFor(102, "Tag Map"));
    EXPECT_EQ(map.page().item<CListCtrlEx>(kListTags)->GetItemCount(), static_cast<int>(map.model().Tags.size()));
    map.Screenshot(QStringLiteral("tag-map-largest-project"));

    PageHarness<CTagsDlg> tags;
    tags.model().ResetProjectData();
    ASSERT_TRUE(FilledProject::BuildLargestProject(tags.model()));
    tags.Show(NodeFor(100, "Tags"));
    EXPECT_EQ(tags.page().item<CListCtrlEx>(TagsPageIds::kListTags)->GetItemCount(),
              static_cast<int>(tags.model().Tags.size()));
    tags.Screenshot(QStringLiteral("tags-page-largest-project"));
}

} // namespace

// Keyboard only: from the tag list, Tab reaches the name field and Rename, and the rename done
// with keys takes; Shift+Tab leads back into the list.
TEST_F(TagMapPageTest, ATagIsRenamedWithTheKeyboardAloneAfterTabLeavesTheList)
{
    QWidget* window = harness.page().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    };
    const QString oldSecond = harness.model().Tags[1].TagName;
    const QString third = harness.model().Tags[2].TagName;
    list().setFocus(Qt::TabFocusReason);
    list().SelectRow(0);
    press(Qt::Key_Down);
    ASSERT_EQ(list().GetSelectedRows(), QList<int>{1});
    QWidget* edit = harness.page().control(kEditName);
    QWidget* rename = harness.page().control(kButtonRename);
    ASSERT_TRUE(rename->isEnabled());

    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "Tab leaves the list for the name field";
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(list().currentIndex().row(), 1) << "the row Tab left stays current";
    press(Qt::Key_A, Qt::ControlModifier);
    TypeText(*edit, QStringLiteral("Keyed_Name"));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), rename) << "Tab goes on to Rename";
    press(Qt::Key_Space);

    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
    EXPECT_EQ(harness.model().Tags[1].TagName, "Keyed_Name");
    EXPECT_NE(oldSecond, "Keyed_Name");
    EXPECT_EQ(harness.model().Tags[2].TagName, third) << "its neighbour keeps its name";
    EXPECT_EQ(list().GetItemText(1, kColumnName), "Keyed_Name");

    // Back the way it came: Shift+Tab from Rename passes the name field into the list.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &list());
}

// Keyboard only in a long tag list: End and Home reach the last and first row, Page Down and Page
// Up a page at a time, and the first letters of a name the row of that tag, where 31 presses of
// Down used to be the only way.
TEST_F(TagMapPageTest, HomeEndPagesAndTypedNamesWalkTheTagList)
{
    constexpr int kTargetRow = 31;
    ASSERT_GT(harness.model().Tags.size(), kTargetRow + 2u) << "a list longer than one page";
    TagRecord target = harness.model().Tags[kTargetRow];
    target.TagName = QStringLiteral("Zulu_Flow_Meter");
    harness.model().UpdateTagRecord(target.ResID, target);
    harness.Show(NodeFor(102, "Tag Map"));
    QWidget* window = harness.page().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const int last = list().GetItemCount() - 1;
    const auto press = [](int key) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QApplication::processEvents();
    };
    const auto selected = [this] {
        const QList<int> rows = list().GetSelectedRows();
        return rows.size() == 1 ? rows.first() : -1;
    };
    list().setFocus(Qt::TabFocusReason);
    list().SelectRow(2);
    press(Qt::Key_End);
    EXPECT_EQ(selected(), last);
    EXPECT_EQ(harness.page().item<QLineEdit>(kEditName)->text(), list().GetItemText(last, kColumnName))
        << "the row's tag is the one shown for renaming";
    press(Qt::Key_Home);
    EXPECT_EQ(selected(), 0);
    press(Qt::Key_PageDown);
    const int page = selected();
    EXPECT_GT(page, 1) << "more than one row on";
    EXPECT_LT(page, last);
    press(Qt::Key_PageUp);
    EXPECT_EQ(selected(), 0);

    // The three letters make one name however slowly the machine runs.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    QTest::keyClicks(&list(), QStringLiteral("zul"));
    QApplication::setKeyboardInputInterval(interval);
    QApplication::processEvents();
    EXPECT_EQ(selected(), kTargetRow);
    EXPECT_EQ(list().GetItemText(kTargetRow, kColumnName), QStringLiteral("Zulu_Flow_Meter"));
    EXPECT_EQ(harness.page().item<QLineEdit>(kEditName)->text(), QStringLiteral("Zulu_Flow_Meter"));
}

namespace {

// Two tags at one address: each row of the list shows its own tag's name.
template <typename Page>
void ExpectEachAliasShowsItsOwnName(int nodeId, const char* title, int listId, int nameColumn)
{
    PageHarness<Page> harness;
    ASSERT_FALSE(harness.model().Tags.empty());
    TagRecord alias = harness.model().Tags[0];
    const QString first = alias.TagName;
    alias.TagName = QStringLiteral("Alias_Of_First");
    harness.model().AppendTag(alias);
    harness.Show(NodeFor(nodeId, title));
    const CListCtrlEx& list = *harness.page().template item<CListCtrlEx>(listId);
    QStringList names;
    for (int row = 0; row < list.GetItemCount(); ++row)
        names << list.GetItemText(row, nameColumn);
    EXPECT_EQ(names.count(first), 1) << first.toStdString();
    EXPECT_EQ(names.count(QStringLiteral("Alias_Of_First")), 1);
}

TEST(TagListAliasTest, TheTagsPageAndTheTagMapShowEachAliasUnderItsOwnName)
{
    {
        SCOPED_TRACE("tags page");
        ExpectEachAliasShowsItsOwnName<CTagsDlg>(100, "Tags", TagsPageIds::kListTags, TagsPageIds::kColumnName);
    }
    {
        SCOPED_TRACE("tag map");
        ExpectEachAliasShowsItsOwnName<CTagsMapDlg>(102, "Tag Map", TagMapIds::kListTags, TagMapIds::kColumnName);
    }
}

} // namespace
