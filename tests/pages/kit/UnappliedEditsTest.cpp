// Edits a page holds that its model does not: the user's typing, choosing and checking count, the
// page's own filling does not; an Apply that reports them written takes them, a refused one keeps them.
#include "CListDetailPage.h"
#include "CSettingsPage.h"
#include "FormTab.h"
#include "KitTemplates.h"
#include "PageConversions.h"
#include "PageHarness.h"
#include "CIPAddressCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct SiteRecord {
    QString Name;
    qint32 Mode = 0;
    qint32 Enable = 0;
    friend bool operator==(const SiteRecord&, const SiteRecord&) = default;
};

SiteRecord g_site;

constexpr ControlId kEditName{41, ControlType::Edit};
constexpr ControlId kComboMode{42, ControlType::DropList};
constexpr ControlId kCheckEnable{43, ControlType::CheckBox};
constexpr ControlId kButtonApply{44, ControlType::Button};
const QStringList kModes{QStringLiteral("Off"), QStringLiteral("On")};

class SitePage : public CSettingsPage<SiteRecord> {
public:
    explicit SitePage(IPageHost* host)
        : CSettingsPage(KitTemplate(9400, {{kEditName, 0, 0},
                                           {kComboMode, 1, 0},
                                           {kCheckEnable, 2, 0, "Enable"},
                                           {kButtonApply, 3, 0, "&Apply"}}),
                        host, kButtonApply)
    {
        Bindings()
            .Bind(kEditName, "Name", &SiteRecord::Name, AsRequiredText(64))
            .Bind(kComboMode, "Mode", &SiteRecord::Mode, AsIndex{kModes})
            .Bind(kCheckEnable, "Enable", &SiteRecord::Enable, AsCheck{});
    }

protected:
    SiteRecord ReadRecord(const CDataCenter&) const override { return g_site; }
    void WriteRecord(CDataCenter&, const SiteRecord& record) override { g_site = record; }
    QString AppliedLogLine() const override { return QString(); }
};

class UnappliedEditsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_site = {QStringLiteral("Hall 1"), 0, 0};
        harness.Show(NodeFor(125, QStringLiteral("Site")));
        harness.page().activateWindow();
    }
    SitePage& page() { return harness.page(); }

    PageHarness<SitePage> harness;
};

TEST_F(UnappliedEditsTest, WhatTheUserDoesCountsWhatThePageFillsDoesNot)
{
    const struct {
        const char* label;
        std::function<void(SitePage&)> act;
        bool pending;
    } cases[] = {
        {"typed", [](SitePage& p) { QTest::keyClicks(p.control(kEditName), QStringLiteral(" 3")); }, true},
        {"chosen",
         [](SitePage& p) {
             auto* combo = p.item<QComboBox>(kComboMode);
             combo->setFocus();
             QTest::keyClick(combo, Qt::Key_Down);
         },
         true},
        {"checked",
         [](SitePage& p) {
             auto* check = p.item<QCheckBox>(kCheckEnable);
             check->setFocus();
             QTest::keyClick(check, Qt::Key_Space);
         },
         true},
        {"set by code",
         [](SitePage& p) {
             p.setItemText(kEditName, QStringLiteral("Hall 2"));
             p.item<QComboBox>(kComboMode)->setCurrentIndex(1);
             p.checkItem(kCheckEnable, true);
         },
         false},
        {"nothing", [](SitePage&) {}, false},
    };
    for (const auto& c : cases) {
        harness.Show(NodeFor(125, QStringLiteral("Site")));
        EXPECT_FALSE(page().HasUnappliedEdits()) << c.label << ": a page just shown holds the model";
        c.act(page());
        EXPECT_EQ(page().HasUnappliedEdits(), c.pending) << c.label;
    }
}

TEST_F(UnappliedEditsTest, ApplyTakesTheEditsARefusedApplyKeepsThem)
{
    QTest::keyClicks(page().control(kEditName), QStringLiteral(" 3"));
    ASSERT_TRUE(page().HasUnappliedEdits());

    // The user presses Apply: the edits are in the model and nothing is left to ask about.
    QTest::mouseClick(page().control(kButtonApply), Qt::LeftButton);
    EXPECT_EQ(g_site.Name, QStringLiteral("Hall 1 3"));
    EXPECT_FALSE(page().HasUnappliedEdits());

    // An empty name is refused: the report shows, the edit stays, the model keeps its name.
    page().item<QLineEdit>(kEditName)->selectAll();
    QTest::keyClick(page().control(kEditName), Qt::Key_Delete);
    ASSERT_TRUE(page().HasUnappliedEdits());
    EXPECT_FALSE(page().ApplyEdits());
    EXPECT_EQ(harness.messages().size(), 1);
    EXPECT_TRUE(page().HasUnappliedEdits());
    EXPECT_EQ(g_site.Name, QStringLiteral("Hall 1 3"));

    QTest::keyClicks(page().control(kEditName), QStringLiteral("Hall 4"));
    EXPECT_TRUE(page().ApplyEdits());
    EXPECT_EQ(g_site.Name, QStringLiteral("Hall 4"));
    EXPECT_FALSE(page().HasUnappliedEdits());
}

TEST_F(UnappliedEditsTest, DiscardShowsTheModelAgain)
{
    QTest::keyClicks(page().control(kEditName), QStringLiteral(" 3"));
    page().DiscardEdits();
    EXPECT_EQ(page().itemText(kEditName), QStringLiteral("Hall 1"));
    EXPECT_FALSE(page().HasUnappliedEdits());
    EXPECT_EQ(g_site.Name, QStringLiteral("Hall 1"));
}

// A page whose Apply writes with a note or a warning, or refuses with one, and whose button has a
// caption of its own: the Apply's result says whether the edit is taken, found by the button's id.
constexpr ControlId kEditLevel{51, ControlType::Edit};
constexpr ControlId kButtonStore{52, ControlType::Button};

class LevelPage : public CPropertyUIDialog {
public:
    explicit LevelPage(IPageHost* host)
        : CPropertyUIDialog(KitTemplate(9401, {{kEditLevel, 0, 0}, {kButtonStore, 1, 0, "Take over"}}), host)
    {}

    unsigned boxFlags = MB_OK;
    bool applies = true;
    int applied = 0;

protected:
    bool OnInitDialog() override
    {
        OnApplyClicked(kButtonStore, [this] {
            ShowMessageBox(QStringLiteral("Level noted"), boxFlags);
            applied += applies ? 1 : 0;
            return applies;
        });
        return true;
    }
};

TEST(UnappliedEditsResultTest, TheApplysOwnResultSaysWhetherTheEditIsTaken)
{
    const struct {
        const char* label;
        unsigned boxFlags;
        bool applies;
    } cases[] = {
        {"applied quietly", MB_OK, true},
        {"applied with a warning", MB_OK | MB_ICONWARNING, true},
        {"applied after a question answered No", MB_YESNO | MB_ICONQUESTION, true},
        {"refused with a note", MB_OK | MB_ICONINFORMATION, false},
        {"refused with an error", MB_OK | MB_ICONERROR, false},
    };
    for (const auto& c : cases) {
        PageHarness<LevelPage> harness;
        harness.Show(NodeFor(126, QStringLiteral("Level")));
        LevelPage& page = harness.page();
        page.boxFlags = c.boxFlags;
        page.applies = c.applies;
        QTest::keyClicks(page.control(kEditLevel), QStringLiteral("12"));
        ASSERT_TRUE(page.HasUnappliedEdits()) << c.label << ": the button is found by its id, whatever its caption";

        QTest::mouseClick(page.control(kButtonStore), Qt::LeftButton);
        EXPECT_EQ(page.HasUnappliedEdits(), !c.applies) << c.label;
        EXPECT_EQ(harness.messages().size(), 1) << c.label;
        if (c.applies)
            continue;
        // Settled by a command: the page's Apply runs again and its result is the answer.
        EXPECT_FALSE(page.ApplyEdits()) << c.label;
        page.applies = true;
        EXPECT_TRUE(page.ApplyEdits()) << c.label;
        EXPECT_FALSE(page.HasUnappliedEdits()) << c.label;
        EXPECT_EQ(page.applied, 1) << c.label;
    }
}

// A list page with a setting of its own beside the entries, which only Add and Modify store.
struct Feeder {
    QString Name;
    friend bool operator==(const Feeder&, const Feeder&) = default;
};

std::vector<Feeder> g_feeders;
qint32 g_queue = 0; // the page's own setting in the model

constexpr ControlId kListFeeders{61, ControlType::List};
constexpr ControlId kLabelFeeder{62, ControlType::Static};
constexpr ControlId kEditFeeder{63, ControlType::Edit};
constexpr ControlId kLabelQueue{64, ControlType::Static};
constexpr ControlId kEditQueue{65, ControlType::Edit};
constexpr ControlId kButtonAddFeeder{66, ControlType::Button};
constexpr ControlId kButtonModifyFeeder{67, ControlType::Button};
constexpr ControlId kButtonDeleteFeeder{68, ControlType::Button};
constexpr SettingTriple kQueueRange{100, 1, 999};

struct QueueSetting {
    qint32 Queue = 0;
};

class FeederPage : public CListDetailPage<Feeder> {
public:
    explicit FeederPage(IPageHost* host)
        : CListDetailPage(KitTemplate(9402, {{kListFeeders, 0, 0},
                                             {kLabelFeeder, 1, 0, "Feeder:"},
                                             {kEditFeeder, 1, 1},
                                             {kLabelQueue, 2, 0, "Queue:"},
                                             {kEditQueue, 2, 1},
                                             {kButtonAddFeeder, 3, 0, "Add"},
                                             {kButtonModifyFeeder, 3, 1, "Modify"},
                                             {kButtonDeleteFeeder, 3, 2, "Delete"}}),
                          host, {kListFeeders, kButtonAddFeeder, kButtonModifyFeeder, kButtonDeleteFeeder})
    {
        SetNameField(kEditFeeder, kLabelFeeder, &Feeder::Name);
        SetPageFieldsApart();
        queue_.Bind(kEditQueue, kLabelQueue, &QueueSetting::Queue, AsNumber{kQueueRange});
        SetPageFieldControls(queue_.Controls());
    }
    int written = 0;

protected:
    bool OnInitDialog() override
    {
        auto* list = item<CListCtrlEx>(kListFeeders);
        list->InsertColumn(0, QStringLiteral("No."), 40);
        list->InsertColumn(1, QStringLiteral("Feeder"), 120);
        return true;
    }
    void OnPageShown() override
    {
        CListDetailPage::OnPageShown();
        BusyGuard busy(Busy());
        queue_.Fill(*this, QueueSetting{g_queue});
    }
    std::vector<Feeder> ReadEntries(const CDataCenter&) const override { return g_feeders; }
    void WriteEntries(CDataCenter&, const std::vector<Feeder>& feeders) override { g_feeders = feeders; }
    QStringList RowTexts(const Feeder& feeder) const override { return {feeder.Name}; }
    void CheckPageFields(int, ValidationReport& report) const override { queue_.Validate(*this, report); }
    void WritePageFields(CDataCenter&) override
    {
        QueueSetting setting;
        queue_.Store(*this, setting);
        g_queue = setting.Queue;
        ++written;
    }

private:
    PageBindings<QueueSetting> queue_;
};

class PageSettingEditsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_feeders = {{QStringLiteral("North")}};
        g_queue = 100;
        show();
    }
    void show()
    {
        harness.Show(NodeFor(127, QStringLiteral("Feeders")));
        harness.page().activateWindow();
    }
    void type(ControlId edit, const QString& text)
    {
        page().item<QLineEdit>(edit)->selectAll();
        QTest::keyClicks(page().control(edit), text);
    }
    FeederPage& page() { return harness.page(); }

    PageHarness<FeederPage> harness;
};

TEST_F(PageSettingEditsTest, ASettingTypedAloneIsStoredAloneWhenSettled)
{
    type(kEditQueue, QStringLiteral("250"));
    EXPECT_TRUE(page().HasUnappliedEdits());
    EXPECT_FALSE(page().HasUnaddedEntry());
    EXPECT_EQ(g_queue, 100);

    // Settled alone (the pane's Yes): the setting is checked and stored, the shown entry is not added.
    EXPECT_TRUE(page().ApplyEdits());
    EXPECT_EQ(g_queue, 250);
    EXPECT_EQ(g_feeders, (std::vector<Feeder>{{QStringLiteral("North")}}));
    EXPECT_FALSE(page().HasUnappliedEdits());
}

// An entry typed into the detail fields and not added is an edit: typed back, or shown anew by the
// list, it is none; settled, it modifies the listed entry the fields showed, or is added when they
// showed a blank one, with the page's setting.
TEST_F(PageSettingEditsTest, AnEntryTypedAndNotAddedIsAnEditUntilTheFieldsShowAnEntryAgain)
{
    g_feeders = {{QStringLiteral("North")}, {QStringLiteral("East")}};
    show();
    type(kEditFeeder, QStringLiteral("South"));
    EXPECT_TRUE(page().HasUnaddedEntry());
    EXPECT_TRUE(page().HasUnappliedEdits());
    type(kEditFeeder, QStringLiteral("North"));
    EXPECT_FALSE(page().HasUnappliedEdits()) << "typed back to the entry shown";

    type(kEditFeeder, QStringLiteral("East"));
    page().SelectRow(1); // the list shows the same text as its entry: nothing typed is pending
    EXPECT_EQ(page().itemText(kEditFeeder), QStringLiteral("East"));
    EXPECT_FALSE(page().HasUnappliedEdits());

    type(kEditQueue, QStringLiteral("250"));
    type(kEditFeeder, QStringLiteral("North 2")); // over East, shown
    EXPECT_TRUE(page().IsUnaddedEntryListed());
    EXPECT_TRUE(page().ApplyEdits());
    EXPECT_EQ(g_feeders, (std::vector<Feeder>{{QStringLiteral("North")}, {QStringLiteral("North 2")}}));
    EXPECT_EQ(g_queue, 250);
    EXPECT_EQ(page().written, 1) << "Modify stored the setting; it is not stored twice";
    EXPECT_FALSE(page().HasUnappliedEdits());

    page().item<CListCtrlEx>(kListFeeders)->clearSelection(); // the fields show a blank entry
    type(kEditFeeder, QStringLiteral("South"));
    EXPECT_FALSE(page().IsUnaddedEntryListed());
    EXPECT_TRUE(page().ApplyEdits());
    EXPECT_EQ(g_feeders, (std::vector<Feeder>{{QStringLiteral("North")},
                                              {QStringLiteral("North 2")},
                                              {QStringLiteral("South")}}));
    EXPECT_FALSE(page().HasUnappliedEdits());
    EXPECT_TRUE(harness.messages().isEmpty());
}

TEST_F(PageSettingEditsTest, ARefusedEntryStaysAnEditAndDiscardDropsIt)
{
    g_feeders = {{QStringLiteral("North")}, {QStringLiteral("East")}};
    show();
    type(kEditFeeder, QStringLiteral("east")); // another entry's name, ignoring case
    EXPECT_FALSE(page().ApplyEdits());
    EXPECT_EQ(harness.messages().size(), 1);
    EXPECT_EQ(g_feeders, (std::vector<Feeder>{{QStringLiteral("North")}, {QStringLiteral("East")}}));
    EXPECT_TRUE(page().HasUnaddedEntry());

    page().DiscardEdits();
    EXPECT_EQ(page().itemText(kEditFeeder), QStringLiteral("North"));
    EXPECT_FALSE(page().HasUnappliedEdits());
}

TEST_F(PageSettingEditsTest, AListButtonThatStoresTheSettingTakesTheEdit)
{
    const struct {
        const char* label;
        ControlId button;
        const char* feeder;
    } cases[] = {{"Add", kButtonAddFeeder, "South"}, {"Modify", kButtonModifyFeeder, "North 2"}};
    for (const auto& c : cases) {
        show();
        type(kEditQueue, QStringLiteral("300"));
        type(kEditFeeder, QString::fromUtf8(c.feeder));
        ASSERT_TRUE(page().HasUnappliedEdits()) << c.label;
        QTest::mouseClick(page().control(c.button), Qt::LeftButton);
        EXPECT_EQ(g_queue, 300) << c.label;
        EXPECT_FALSE(page().HasUnappliedEdits()) << c.label;
        g_queue = 100;
    }
    // Delete stores no setting: a typed one stays an edit.
    show();
    type(kEditQueue, QStringLiteral("400"));
    ScopedDeleteConfirmationSkipped confirmed;
    QTest::mouseClick(page().control(kButtonDeleteFeeder), Qt::LeftButton);
    EXPECT_EQ(g_queue, 100);
    EXPECT_TRUE(page().HasUnappliedEdits());
}

TEST_F(PageSettingEditsTest, ARefusedSettingStaysAnEditAndNoDropsIt)
{
    type(kEditQueue, QStringLiteral("1000")); // one past the range
    EXPECT_FALSE(page().ApplyEdits());
    EXPECT_EQ(harness.messages().size(), 1);
    EXPECT_EQ(page().written, 0);
    EXPECT_TRUE(page().HasUnappliedEdits());

    page().DiscardEdits();
    EXPECT_EQ(page().itemText(kEditQueue), QStringLiteral("100"));
    EXPECT_FALSE(page().HasUnappliedEdits());
    EXPECT_EQ(g_queue, 100);
}

// A page of two tabs, each with its own Apply writing only its own value, beside a value of the
// page's own with the page's Apply: an edit belongs to the Apply of the tab it was made in.
constexpr ControlId kTabsZones{71, ControlType::Tab};
constexpr ControlId kEditSite{72, ControlType::Edit};
constexpr ControlId kButtonApplySite{73, ControlType::Button};
constexpr ControlId kEditSetpoint{74, ControlType::Edit};
constexpr ControlId kButtonApplyZone{75, ControlType::Button};
constexpr qint32 kHighestSetpoint = 99; // a zone's Apply refuses more

class ZoneTab : public CFormBase {
public:
    explicit ZoneTab(qint32& stored)
        : CFormBase(KitTemplate(9404, {{kEditSetpoint, 0, 0}, {kButtonApplyZone, 1, 0, "&Apply"}})), stored_(stored)
    {}
    bool Apply()
    {
        const qint32 typed = itemText(kEditSetpoint).toInt();
        if (typed > kHighestSetpoint) {
            ShowMessageBox(QStringLiteral("Setpoint too high"), MB_OK);
            return false;
        }
        stored_ = typed;
        return true;
    }
    void Show() { setItemText(kEditSetpoint, QString::number(stored_)); }

private:
    qint32& stored_;
};

qint32 g_zoneSetpoints[2] = {};
QString g_siteName;

class ZonesPage : public CPropertyUIDialog {
public:
    explicit ZonesPage(IPageHost* host)
        : CPropertyUIDialog(KitTemplate(9403, {{kEditSite, 0, 0}, {kButtonApplySite, 1, 0, "Apply"}, {kTabsZones, 2, 0}}),
                            host)
    {}
    ZoneTab& Zone(int index) { return *zones_.at(index); }

protected:
    bool OnInitDialog() override
    {
        OnApplyClicked(kButtonApplySite, [this] {
            g_siteName = itemText(kEditSite);
            return true;
        });
        for (qint32& stored : g_zoneSetpoints) {
            ZoneTab* zone = AttachFormTab(*item<QTabWidget>(kTabsZones), QStringLiteral("Zone"),
                                          std::make_unique<ZoneTab>(stored));
            OnTabApplyClicked(*zone, kButtonApplyZone, [zone] { return zone->Apply(); });
            zones_.push_back(zone);
        }
        return true;
    }
    void OnPageShown() override
    {
        setItemText(kEditSite, g_siteName);
        for (ZoneTab* zone : zones_)
            zone->Show();
    }

private:
    std::vector<ZoneTab*> zones_;
};

class TabApplyEditsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_zoneSetpoints[0] = 10;
        g_zoneSetpoints[1] = 20;
        g_siteName = QStringLiteral("Hall 1");
        harness.Show(NodeFor(128, QStringLiteral("Zones")));
        harness.page().activateWindow();
    }
    ZonesPage& page() { return harness.page(); }
    void type(int zone, const QString& text)
    {
        page().item<QTabWidget>(kTabsZones)->setCurrentIndex(zone);
        auto* edit = page().Zone(zone).item<QLineEdit>(kEditSetpoint);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    PageHarness<ZonesPage> harness;
};

TEST_F(TabApplyEditsTest, AnEditOnATabIsThatTabsAndOnlyItsApplyTakesIt)
{
    type(1, QStringLiteral("25"));
    EXPECT_TRUE(page().HasUnappliedEdits());
    EXPECT_TRUE(page().HasUnappliedTabEdits(page().Zone(1)));
    EXPECT_FALSE(page().HasUnappliedTabEdits(page().Zone(0)));

    // The page's own Apply and the other tab's leave it pending.
    QTest::mouseClick(page().control(kButtonApplySite), Qt::LeftButton);
    page().item<QTabWidget>(kTabsZones)->setCurrentIndex(0);
    QTest::mouseClick(page().Zone(0).control(kButtonApplyZone), Qt::LeftButton);
    EXPECT_TRUE(page().HasUnappliedEdits());
    EXPECT_EQ(g_zoneSetpoints[1], 20);

    page().item<QTabWidget>(kTabsZones)->setCurrentIndex(1);
    QTest::mouseClick(page().Zone(1).control(kButtonApplyZone), Qt::LeftButton);
    EXPECT_EQ(g_zoneSetpoints[1], 25);
    EXPECT_FALSE(page().HasUnappliedEdits());
}

// Settled by a command (the pane's Yes): every tab holding edits applies them; a refusing tab keeps
// its edits and the answer is no, the tabs before it stay applied.
TEST_F(TabApplyEditsTest, SettlingAppliesEveryTabHoldingEditsAndStopsAtARefusal)
{
    const struct {
        const char* label;
        QString site, first, second;
        bool settled;
        QString storedSite;
        qint32 stored[2];
        bool pending[2];
        int boxes;
    } cases[] = {
        {"both tabs and the page", "Hall 2", "11", "22", true, "Hall 2", {11, 22}, {false, false}, 0},
        {"the second tab one past its highest", "", "11", "100", false, "Hall 1", {11, 20}, {false, true}, 1},
        {"the first tab one past its highest", "", "100", "22", false, "Hall 1", {10, 20}, {true, true}, 1},
        {"the highest on the second tab", "", "", "99", true, "Hall 1", {10, 99}, {false, false}, 0},
        {"nothing typed", "", "", "", true, "Hall 1", {10, 20}, {false, false}, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        harness.Forget();
        if (!c.site.isEmpty()) {
            page().item<QLineEdit>(kEditSite)->selectAll();
            QTest::keyClicks(page().control(kEditSite), c.site);
        }
        if (!c.first.isEmpty())
            type(0, c.first);
        if (!c.second.isEmpty())
            type(1, c.second);
        EXPECT_EQ(page().ApplyEdits(), c.settled) << c.label;
        EXPECT_EQ(page().HasUnappliedEdits(), !c.settled) << c.label;
        EXPECT_EQ(g_siteName, c.storedSite) << c.label;
        for (int zone : {0, 1}) {
            EXPECT_EQ(g_zoneSetpoints[zone], c.stored[zone]) << c.label << ", zone " << zone;
            EXPECT_EQ(page().HasUnappliedTabEdits(page().Zone(zone)), c.pending[zone]) << c.label << ", zone " << zone;
        }
        EXPECT_EQ(harness.messages().size(), c.boxes) << c.label;
    }
}

TEST_F(TabApplyEditsTest, DiscardDropsTheEditsOfEveryTab)
{
    type(0, QStringLiteral("11"));
    type(1, QStringLiteral("22"));
    page().DiscardEdits();
    EXPECT_FALSE(page().HasUnappliedEdits());
    EXPECT_EQ(page().Zone(0).itemText(kEditSetpoint), QStringLiteral("10"));
    EXPECT_EQ(page().Zone(1).itemText(kEditSetpoint), QStringLiteral("20"));
    EXPECT_EQ(g_zoneSetpoints[0], 10);
    EXPECT_EQ(g_zoneSetpoints[1], 20);
}

// A page with a value control of every kind pages use, filled from its "model" while busy.
constexpr ControlId kKindEdit{81, ControlType::Edit};
constexpr ControlId kKindCombo{82, ControlType::DropList};
constexpr ControlId kKindCheck{83, ControlType::CheckBox};
constexpr ControlId kKindRadioA{84, ControlType::Radio};
constexpr ControlId kKindRadioB{85, ControlType::Radio};
constexpr ControlId kKindSpin{86, ControlType::Spin};
constexpr ControlId kKindAddress{87, ControlType::IPAddress};
constexpr ControlId kKindText{88, ControlType::MultiLineEdit};
constexpr ControlId kKindApply{89, ControlType::Button};

class KindsPage : public CPropertyUIDialog {
public:
    explicit KindsPage(IPageHost* host)
        : CPropertyUIDialog(KitTemplate(9405, {{kKindEdit, 0, 0},
                                               {kKindCombo, 1, 0},
                                               {kKindCheck, 2, 0, "Check"},
                                               {kKindRadioA, 3, 0, "A"},
                                               {kKindRadioB, 3, 1, "B"},
                                               {kKindSpin, 4, 0},
                                               {kKindAddress, 5, 0},
                                               {kKindText, 6, 0},
                                               {kKindApply, 7, 0, "Apply"}}),
                            host)
    {}
    QDoubleSpinBox* number = nullptr; // no template kind of its own: a page makes one itself

protected:
    bool OnInitDialog() override
    {
        item<QComboBox>(kKindCombo)->addItems({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Auto")});
        item<QSpinBox>(kKindSpin)->setRange(0, 10);
        number = new QDoubleSpinBox(this);
        number->setRange(0.0, 10.0);
        static_cast<QGridLayout*>(layout())->addWidget(number, 8, 0);
        OnApplyClicked(kKindApply, [] { return true; });
        return true;
    }
    void OnPageShown() override
    {
        BusyGuard busy(Busy());
        setItemText(kKindEdit, QStringLiteral("Hall"));
        item<QComboBox>(kKindCombo)->setCurrentIndex(1);
        checkItem(kKindCheck, false);
        checkItem(kKindRadioA, true);
        item<QSpinBox>(kKindSpin)->setValue(5);
        number->setValue(2.5);
        item<CIPAddressCtrl>(kKindAddress)->SetAddress(IPAddressFieldsFromText(QStringLiteral("10.0.0.1")));
        item<QPlainTextEdit>(kKindText)->setPlainText(QStringLiteral("note"));
    }
};

void keyInto(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, key, modifiers);
}

// Each kind changed with the keys is an edit; brought back with the keys to what it showed, it is
// none; set by the page's code it is none either.
TEST(UnappliedEditKindsTest, AChangeOfEveryKindIsAnEditUntilItIsBroughtBack)
{
    PageHarness<KindsPage> harness;
    harness.Show(NodeFor(129, QStringLiteral("Kinds")));
    KindsPage& page = harness.page();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.window()));
    const auto address = [&page](int octet) { return page.item<CIPAddressCtrl>(kKindAddress)->field(octet); };
    const struct {
        const char* kind;
        std::function<void()> change;
        std::function<void()> back;
        std::function<void(KindsPage&)> byCode;
    } cases[] = {
        {"line edit", [&] { QTest::keyClicks(page.control(kKindEdit), QStringLiteral("x")); },
         [&] { QTest::keyClick(page.control(kKindEdit), Qt::Key_Backspace); },
         [](KindsPage& p) { p.setItemText(kKindEdit, QStringLiteral("Hall 2")); }},
        {"combo box", [&] { keyInto(page.control(kKindCombo), Qt::Key_Down); },
         [&] { keyInto(page.control(kKindCombo), Qt::Key_Up); },
         [](KindsPage& p) { p.item<QComboBox>(kKindCombo)->setCurrentIndex(0); }},
        {"check box", [&] { keyInto(page.control(kKindCheck), Qt::Key_Space); },
         [&] { keyInto(page.control(kKindCheck), Qt::Key_Space); }, [](KindsPage& p) { p.checkItem(kKindCheck, true); }},
        {"radio button", [&] { keyInto(page.control(kKindRadioB), Qt::Key_Space); },
         [&] { keyInto(page.control(kKindRadioA), Qt::Key_Space); },
         [](KindsPage& p) { p.checkItem(kKindRadioB, true); }},
        {"spin box", [&] { keyInto(page.control(kKindSpin), Qt::Key_Up); },
         [&] { keyInto(page.control(kKindSpin), Qt::Key_Down); },
         [](KindsPage& p) { p.item<QSpinBox>(kKindSpin)->setValue(7); }},
        {"double spin box", [&] { keyInto(page.number, Qt::Key_Up); }, [&] { keyInto(page.number, Qt::Key_Down); },
         [](KindsPage& p) { p.number->setValue(7.5); }},
        {"address octet", [&] { QTest::keyClick(address(3), Qt::Key_9); },
         [&] { QTest::keyClick(address(3), Qt::Key_Backspace); },
         [](KindsPage& p) {
             p.item<CIPAddressCtrl>(kKindAddress)->SetAddress(IPAddressFieldsFromText(QStringLiteral("10.0.0.2")));
         }},
        {"text box",
         [&] {
             page.control(kKindText)->setFocus();
             QTest::keyClicks(page.control(kKindText), QStringLiteral("s"));
         },
         [&] { QTest::keyClick(page.control(kKindText), Qt::Key_Backspace); },
         [](KindsPage& p) { p.item<QPlainTextEdit>(kKindText)->setPlainText(QStringLiteral("other")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        harness.Show(NodeFor(129, QStringLiteral("Kinds")));
        ASSERT_FALSE(page.HasUnappliedEdits());
        c.change();
        EXPECT_TRUE(page.HasUnappliedEdits()) << "changed";
        c.back();
        EXPECT_FALSE(page.HasUnappliedEdits()) << "brought back";
        c.change();
        EXPECT_TRUE(page.HasUnappliedEdits()) << "changed again";

        // The page sets it itself, outside its filling, as a handler answering the user elsewhere does.
        harness.Show(NodeFor(129, QStringLiteral("Kinds")));
        page.control(kKindEdit)->setFocus();
        c.byCode(page);
        EXPECT_FALSE(page.HasUnappliedEdits()) << "set by the page's code";
    }
}


// A list page whose tab holds rows the user puts there with a button standing for a sub-dialog (a
// tag chooser's OK): the rows are part of the entry, as its typed name is.
struct Tank {
    QString Name;
    QStringList Tags;
    friend bool operator==(const Tank&, const Tank&) = default;
};

std::vector<Tank> g_tanks;

constexpr ControlId kListTanks{81, ControlType::List};
constexpr ControlId kLabelTank{82, ControlType::Static};
constexpr ControlId kEditTank{83, ControlType::Edit};
constexpr ControlId kTabsTank{84, ControlType::Tab};
constexpr ControlId kButtonAddTank{85, ControlType::Button};
constexpr ControlId kButtonModifyTank{86, ControlType::Button};
constexpr ControlId kButtonDeleteTank{87, ControlType::Button};
constexpr ControlId kListTankTags{91, ControlType::List};
constexpr ControlId kButtonPickTag{92, ControlType::Button};
constexpr ControlId kButtonDropTag{93, ControlType::Button};

class TankTagsTab : public CEntryTab<Tank> {
public:
    TankTagsTab()
        : CEntryTab(KitTemplate(9411, {{kListTankTags, 0, 0}, {kButtonPickTag, 1, 0, "Pick"}, {kButtonDropTag, 1, 1, "Drop"}}))
    {
        SetShownByUser({kListTankTags});
    }
    void ShowEntry(const Tank& tank) override
    {
        tags_ = tank.Tags;
        refill();
    }
    void Gather(Tank& tank) const override { tank.Tags = tags_; }
    QString picked; // what the sub-dialog hands over

protected:
    bool OnInitDialog() override
    {
        item<CListCtrlEx>(kListTankTags)->InsertColumn(0, QStringLiteral("Tag"), 100);
        onClicked(kButtonPickTag, [this] {
            tags_ << picked;
            refill();
        });
        onClicked(kButtonDropTag, [this] {
            tags_.removeLast();
            refill();
        });
        return true;
    }

private:
    void refill()
    {
        auto* list = item<CListCtrlEx>(kListTankTags);
        list->DeleteAllItems();
        for (int row = 0; row < tags_.size(); ++row)
            list->InsertItem(row, tags_[row]);
    }

    QStringList tags_;
};

class TankPage : public CListDetailPage<Tank> {
public:
    explicit TankPage(IPageHost* host)
        : CListDetailPage(KitTemplate(9410, {{kListTanks, 0, 0},
                                             {kLabelTank, 1, 0, "Tank:"},
                                             {kEditTank, 1, 1},
                                             {kTabsTank, 2, 0},
                                             {kButtonAddTank, 3, 0, "Add"},
                                             {kButtonModifyTank, 3, 1, "Modify"},
                                             {kButtonDeleteTank, 3, 2, "Delete"}}),
                          host, {kListTanks, kButtonAddTank, kButtonModifyTank, kButtonDeleteTank})
    {
        SetNameField(kEditTank, kLabelTank, &Tank::Name);
    }
    TankTagsTab* tags = nullptr;

protected:
    bool OnInitDialog() override
    {
        auto* list = item<CListCtrlEx>(kListTanks);
        list->InsertColumn(0, QStringLiteral("No."), 40);
        list->InsertColumn(1, QStringLiteral("Tank"), 120);
        tags = Tabs().Attach(*item<QTabWidget>(kTabsTank), QStringLiteral("Tags"), std::make_unique<TankTagsTab>());
        return tags != nullptr;
    }
    std::vector<Tank> ReadEntries(const CDataCenter&) const override { return g_tanks; }
    void WriteEntries(CDataCenter&, const std::vector<Tank>& tanks) override { g_tanks = tanks; }
    QStringList RowTexts(const Tank& tank) const override { return {tank.Name}; }
};

class ShownRowsEditsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_tanks = {{QStringLiteral("North"), {QStringLiteral("Level")}}, {QStringLiteral("East"), {}}};
        harness.Show(NodeFor(130, QStringLiteral("Tanks")));
        harness.page().activateWindow();
    }
    TankPage& page() { return harness.page(); }
    void pick(const QString& tag)
    {
        page().tags->picked = tag;
        QTest::mouseClick(page().tags->control(kButtonPickTag), Qt::LeftButton);
    }

    PageHarness<TankPage> harness;
};

TEST_F(ShownRowsEditsTest, ARowPutIntoTheShownEntryIsAnEditUntilItIsTakenOrShownAnew)
{
    pick(QStringLiteral("Flow"));
    EXPECT_TRUE(page().HasUnaddedEntry()) << "a row added to the listed entry";
    EXPECT_TRUE(page().IsUnaddedEntryListed());
    QTest::mouseClick(page().tags->control(kButtonDropTag), Qt::LeftButton);
    EXPECT_FALSE(page().HasUnappliedEdits()) << "the rows it showed again";

    pick(QStringLiteral("Flow"));
    page().SelectRow(1); // another entry shown: the rows are that entry's
    EXPECT_FALSE(page().HasUnappliedEdits());
    page().SelectRow(0);
    pick(QStringLiteral("Flow"));
    page().DiscardEdits();
    EXPECT_FALSE(page().HasUnappliedEdits());
    EXPECT_EQ(g_tanks.front().Tags, QStringList{QStringLiteral("Level")});

    // Settled, the row goes into the entry the fields showed.
    pick(QStringLiteral("Flow"));
    EXPECT_TRUE(page().ApplyEdits());
    EXPECT_EQ(g_tanks, (std::vector<Tank>{{QStringLiteral("North"), {QStringLiteral("Level"), QStringLiteral("Flow")}},
                                          {QStringLiteral("East"), {}}}));
    EXPECT_FALSE(page().HasUnappliedEdits());
    EXPECT_TRUE(harness.messages().isEmpty());
}

} // namespace
