// Row removal and moves over a vector, the tag-pick list and tab pages gathered by their host.
#include "CListCtrlEx.h"
#include "CSettingsPage.h"
#include "KitTemplates.h"
#include "PageConversions.h"
#include "PageHarness.h"
#include "RowMoves.h"
#include "TagPickList.h"
#include "Validation.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

std::vector<char> letters(const char* text)
{
    // Copies the text without its terminating null, so each letter becomes one row.
    return std::vector<char>(text, text + std::strlen(text));
}

std::string text(const std::vector<char>& items)
{
    return std::string(items.begin(), items.end());
}

TEST(RowMovesTest, RemovingSelectedRowsCorrectsPositionsAndNamesTheRowToSelect)
{
    struct Case {
        const char* before;
        QList<int> rows;
        const char* after;
        int selected;
    };
    // Each case gives the rows to remove, the rows left and the row to select. In the first case B
    // and D go, leaving ACE, and 2 names E, the row after the last one removed. Removing the last
    // row selects the new last row, and removing every row gives -1.
    const Case cases[] = {
        {"ABCDE", {3, 1}, "ACE", 2},
        {"ABCDE", {4}, "ABCD", 3}, // the last row: the new last row
        {"ABC", {0, 1, 2}, "", -1},
        {"ABC", {1, 1, 9, -1}, "AC", 1}, // repeats and rows out of range are ignored
    };
    for (const Case& c : cases) {
        std::vector<char> items = letters(c.before);
        EXPECT_EQ(RemoveRows(items, c.rows), c.selected) << c.before;
        EXPECT_EQ(text(items), c.after) << c.before;
    }
}

TEST(RowMovesTest, MovingRowsKeepsBlocksAtTheEndInPlace)
{
    struct Case {
        const char* before;
        QList<int> rows;
        int step;
        const char* after;
        QList<int> moved;
    };
    // Each case gives the rows, the step, the result and where the moved rows end up. A block
    // already at the top with step -1, or at the bottom with +1, stays where it is. Other rows in
    // the same call still move: in the second case D goes from 3 to 2 while A and B stay.
    const Case cases[] = {
        {"ABCDE", {2, 4}, -1, "ACBED", {1, 3}},
        {"ABCDE", {0, 1, 3}, -1, "ABDCE", {0, 1, 2}}, // the block at the top stays
        {"ABCDE", {1, 3}, +1, "ACBED", {2, 4}},
        {"ABCDE", {3, 4}, +1, "ABCDE", {3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<char> items = letters(c.before);
        EXPECT_EQ(MoveRows(items, c.rows, c.step), c.moved) << c.before << c.step;
        EXPECT_EQ(text(items), c.after) << c.before << c.step;
    }
}

struct PickedTag {
    QString Name;
    QString Address;
};

TagRecord tagAt(const char* name, const char* address)
{
    TagRecord tag;
    tag.TagName = QString::fromUtf8(name);
    tag.ResID = QString::fromUtf8(address);
    return tag;
}

TagPickList<PickedTag>::Hooks pickHooks(std::vector<TagRecord> chosen)
{
    // The hooks, in order: hand the captured tags to the sink at once, give an item's address,
    // turn a tag into an item, and give an item's column texts.
    return {
        [chosen](const ChosenTagsSink& sink) { sink(chosen); },
        [](const PickedTag& item) { return item.Address; },
        [](const TagRecord& tag) {
            return PickedTag{tag.TagName, tag.ResID};
        },
        [](const PickedTag& item) {
            return QStringList{item.Name, item.Address};
        },
    };
}

TEST(TagPickListTest, ChosenTagsAlreadyListedAreSkippedAndTheLimitStopsWithItsMessage)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped(boxes);
    std::vector<PickedTag> items{{QStringLiteral("Level"), QStringLiteral("1.0.3")}};
    const std::vector<TagRecord> chosen{tagAt("Level", "1.0.3"), tagAt("Flow", "1.1.3"), tagAt("Flow", "1.1.3"),
                                        tagAt("Temp", "2.0.3"), tagAt("Alarm", "0.0.1")};
    const TagPickList<PickedTag> unlimited(pickHooks(chosen));
    std::vector<PickedTag> all = items;
    // Level is already listed and the second Flow repeats the first, so only Flow, Temp and Alarm
    // are added, 3 rows, with no message box.
    EXPECT_EQ(unlimited.Pick(all), 3);
    EXPECT_TRUE(boxes.texts().isEmpty());

    const TagPickList<PickedTag> limited(pickHooks(chosen), 3, QStringLiteral("At most 3 tags."));
    // Starting again from the one Level row, Flow and Temp bring the list to the limit of 3. Alarm
    // is refused, the limit message shows once, and the return counts the 2 rows added.
    EXPECT_EQ(limited.Pick(items), 2);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items.back().Name, QStringLiteral("Temp"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("At most 3 tags.")});

    CListCtrlEx list;
    for (int column = 0; column < 3; ++column)
        list.InsertColumn(column, QString(), 50);
    // Column 0 gets the 1-based row number and the following columns the item's texts, so row 2
    // reads "3" in column 0 and Temp's address "2.0.3" in column 2.
    limited.Rebuild(list, items);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(2, 0), QStringLiteral("3"));
    EXPECT_EQ(list.GetItemText(2, 2), QStringLiteral("2.0.3"));

    // A hand-over of no tags adds nothing and returns 0.
    const TagPickList<PickedTag> cancelled(pickHooks({}));
    EXPECT_EQ(cancelled.Pick(items), 0);
}

// A settings page whose record is edited partly on a tab.
struct Profile {
    QString Name;
    qint32 Interval = 0;
    friend bool operator==(const Profile&, const Profile&) = default;
};
// The record the page reads and writes; the test sets it before showing the page.
Profile g_profile;

constexpr ControlId kEditName{50, ControlType::Edit};
constexpr ControlId kTabs{51, ControlType::Tab};
constexpr ControlId kButtonApply{52, ControlType::Button};
constexpr ControlId kEditInterval{60, ControlType::Edit};

class ProfilePage : public CSettingsPage<Profile> {
public:
    explicit ProfilePage(IPageHost* host)
        : CSettingsPage(KitTemplate(9300, {{kEditName, 0, 0}, {kTabs, 1, 0}, {kButtonApply, 2, 0, "Apply"}}), host,
                        kButtonApply)
    {
        // Name is bound as required text, which is why an empty Name is reported as having no
        // entry.
        Bindings().Bind(kEditName, "Name", &Profile::Name, AsRequiredText(64));
    }
    using CSettingsPage::Tabs;

protected:
    bool OnInitDialog() override
    {
        // The first tab is an empty widget labelled General. The Timing tab is built from its own
        // template, and its ownership moves into Tabs(), whose Attach result becomes the init
        // result.
        auto* tabs = item<QTabWidget>(kTabs);
        tabs->addTab(new QWidget, QStringLiteral("General"));
        auto tab = std::make_unique<CEntryTab<Profile>>(KitTemplate(9301, {{kEditInterval, 0, 0}}));
        // The range 1 to 3600 is what the error line expects below.
        tab->Bindings().Bind(kEditInterval, "Interval", &Profile::Interval, AsNumber{{60, 1, 3600}});
        return Tabs().Attach(*tabs, QStringLiteral("Timing"), std::move(tab));
    }
    Profile ReadRecord(const CDataCenter&) const override { return g_profile; }
    void WriteRecord(CDataCenter&, const Profile& profile) override { g_profile = profile; }
    QString AppliedLogLine() const override { return QStringLiteral("[Profile] Apply setting successfully"); }
};

TEST(EntryTabsTest, TheHostGathersItsTabsAndReportsTheirBadFieldsWithItsOwn)
{
    g_profile = {QStringLiteral("Daily"), 60};
    PageHarness<ProfilePage> harness;
    harness.Show(NodeFor(114, QStringLiteral("Data logging")));
    CEntryTab<Profile>& tab = harness.page().Tabs().Tab(0);
    EXPECT_EQ(tab.itemText(kEditInterval), QStringLiteral("60"));

    // Both fields are wrong: the host's empty Name and the tab's Interval of 0.
    harness.Set({{kEditName, QString()}});
    SetControl(tab, {kEditInterval, QStringLiteral("0")});
    harness.Press(kButtonApply);
    // One message reports the host's bad field first and then the tab's. Nothing is written, so
    // g_profile keeps Daily and 60.
    EXPECT_EQ(harness.messages(), QStringList{FormatNoEntryLine(QStringLiteral("Name")) +
                                              FormatRangeErrorLine(QStringLiteral("Interval"), 1, 3600)});
    EXPECT_EQ(g_profile, (Profile{QStringLiteral("Daily"), 60}));

    harness.Forget();
    harness.Set({{kEditName, QStringLiteral("Hourly")}});
    SetControl(tab, {kEditInterval, QStringLiteral("0")});
    harness.Press(kButtonApply);
    // With only the tab's field wrong, the tab comes to the front and its edit gets the focus.
    EXPECT_EQ(harness.page().item<QTabWidget>(kTabs)->currentWidget(), &tab) << "the failing tab comes to the front";
    EXPECT_EQ(harness.page().window()->focusWidget(), tab.control(kEditInterval));

    SetControl(tab, {kEditInterval, QStringLiteral("900")});
    harness.Forget();
    harness.Press(kButtonApply);
    // With both fields valid, Apply writes the record through WriteRecord and logs the page's
    // applied line once.
    EXPECT_EQ(g_profile, (Profile{QStringLiteral("Hourly"), 900}));
    EXPECT_EQ(harness.logLines(), QStringList{QStringLiteral("[Profile] Apply setting successfully")});
}

} // namespace
