// The cellular module page: both tabs checked together into one box, the reconnection rules only
// while the check is on, the "Setting" tab in front on every show.
#include "CCellularReconnectionPage.h"
#include "CCellularSettingPage.h"
#include "CDevSettingCellularDlg.h"
#include "ChannelPageFixture.h"
#include "LanguagePack.h"
#include "SecretField.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QTabWidget>

using namespace ChannelFixture;
using namespace CellularPage;

namespace {

// Tests the cellular module dialog, which holds a setting tab and a reconnection tab. SetUp shows
// it for the kCellular slot with one channel and six tag lines, and Stored reads the
// CellularConfig back from the model. Fill writes texts into a tab's controls, checkItem switches
// the reconnection check, and Press applies both tabs at once. A refused Apply is expected to
// raise one message box that joins the failures of both tabs and to leave the stored config and
// the log unchanged. Tests that loop over cases call ShowPage again so each case starts from a
// newly shown page.
class DevSettingCellularTest : public ChannelPageTest<CDevSettingCellularDlg> {
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        ShowPage(kCellular, 1, 6);
    }
    CellularConfig Stored()
    {
        CellularRecord record;
        EXPECT_EQ(harness.model().GetCellularSetting(kCellular.slot, record), 1);
        return record.Config;
    }
    // Pairs are written in order, so a later text for the same control replaces an earlier one;
    // the cases lay their own values over a valid base this way.
    void Fill(DialogControls& tab, const std::vector<std::pair<int, QString>>& texts)
    {
        for (const auto& [id, text] : texts)
            tab.setItemText(id, text);
    }
    // Tabs are reached through the page's accessors and dereferenced unchecked, so the page must
    // have been shown first.
    CCellularSettingPage& Setting() { return *harness.page().SettingTab(); }
    CCellularReconnectionPage& Reconnection() { return *harness.page().ReconnectionTab(); }
};

TEST(DevSettingCellularTemplate, EveryControlIsInTheTemplates)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
    // The APN label lives in the setting tab's own template, so it is checked there separately.
    const ControlId apn[] = {kLabelApn};
    ExpectControlsMatchTemplate(CellularSettingTab::kTemplate, apn);
}

TEST_F(DevSettingCellularTest, EveryFailingRuleIsOneLineOfOneBox)
{
    using namespace CellularSettingTab;
    using namespace CellularReconnectionTab;
    const CellularConfig before = Stored();
    // A password mismatch and an empty APN on the setting tab, plus two failures on the
    // reconnection tab below.
    Fill(Setting(), {{kEditPassword, "secret"}, {kEditPasswordAgain, "other"}, {kEditApn, ""}});
    Reconnection().checkItem(CellularReconnectionTab::kCheckEnable, true);
    Fill(Reconnection(), {{kEditAddress, ""}, {kEditInterval, "5"}});
    harness.Press(kButtonApply);
    // The range is read from the tab, so the expected line follows whatever limits the tab holds.
    const SettingTriple range = Reconnection().GetRetryRange();
    // The box lists the mismatch line (the same text as in the password test), then one line
    // naming both empty fields across the tabs, then the interval range line.
    const QString expected =
        LoadLangString(579) + "\r\n" +
        QStringLiteral("No entry in \"APN\" and \"Check address\": each of these fields needs a value.\r\n") +
        FormatRangeErrorLine(QStringLiteral("Retry interval"), quint32(range.minimum), quint32(range.maximum));
    EXPECT_EQ(harness.messages(), QStringList{expected});
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(harness.logLines().isEmpty());
}

// The box answered, the keys are in the first refused field, its tab in front, whichever tab
// the user pressed Apply from.
TEST_F(DevSettingCellularTest, TheKeysGoToTheFirstRefusedFieldOnItsTab)
{
    using namespace CellularSettingTab;
    using namespace CellularReconnectionTab;
    // Tab indexes in the tab widget.
    constexpr int kSetting = 0;
    constexpr int kReconnection = 1;
    struct Case {
        const char* name;
        std::vector<std::pair<int, QString>> setting;
        std::vector<std::pair<int, QString>> reconnection;
        int pressedFrom; // the tab in front when Apply is pressed
        int tab;
        const ControlId& focus;
    };
    // Each case presses Apply from the other tab, to show that the page switches tabs. In "APN and
    // interval" both tabs fail, and the focus goes to the APN because the setting tab's fields
    // come first.
    const Case cases[] = {
        {"confirmation differs", {{kEditPasswordAgain, "other"}}, {}, kReconnection, kSetting, kEditPasswordAgain},
        {"SIM PIN character", {{kEditSimPin, "12\u0663"}}, {}, kReconnection, kSetting, kEditSimPin},
        {"APN empty", {{kEditApn, ""}}, {}, kReconnection, kSetting, kEditApn},
        {"APN and interval", {{kEditApn, ""}}, {{kEditInterval, "601"}}, kReconnection, kSetting, kEditApn},
        {"check address empty", {}, {{kEditAddress, ""}}, kSetting, kReconnection, kEditAddress},
        {"interval one below", {}, {{kEditInterval, "9"}}, kSetting, kReconnection, kEditInterval},
        {"interval one above", {}, {{kEditInterval, "601"}}, kSetting, kReconnection, kEditInterval},
    };
    auto* tabs = harness.page().item<QTabWidget>(kTabs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(kCellular, 1, 6);
        // A valid base for both tabs, so only the case's own texts can fail.
        Fill(Setting(), {{kEditPassword, "pw"}, {kEditPasswordAgain, "pw"}, {kEditSimPin, "1234"}, {kEditApn, "internet"}});
        Reconnection().checkItem(CellularReconnectionTab::kCheckEnable, true);
        Fill(Reconnection(), {{kEditAddress, "127.0.0.1"}, {kEditInterval, "60"}});
        Fill(Setting(), c.setting);
        Fill(Reconnection(), c.reconnection);
        tabs->setCurrentIndex(c.pressedFrom);
        QWidget* apply = harness.page().control(kButtonApply);
        // Focus is put on Apply first, so the focus check below shows that the page moved it.
        apply->setFocus();
        harness.Press(kButtonApply);
        EXPECT_EQ(harness.messages().size(), 1);
        EXPECT_EQ(tabs->currentIndex(), c.tab);
        // The cast gives both branches of the conditional the same type.
        DialogControls& tab = c.tab == kSetting ? static_cast<DialogControls&>(Setting()) : Reconnection();
        EXPECT_EQ(harness.page().window()->focusWidget(), tab.control(c.focus));
    }
}

TEST_F(DevSettingCellularTest, TheReconnectionIntervalAtBothEndsAndOneStepPast)
{
    using namespace CellularSettingTab;
    using namespace CellularReconnectionTab;
    // With the range fixed at 10–600, the cases are its two ends and one step past each.
    const SettingTriple range = Reconnection().GetRetryRange();
    ASSERT_EQ(range.minimum, 10);
    ASSERT_EQ(range.maximum, 600);
    const QString refused =
        FormatRangeErrorLine(QStringLiteral("Retry interval"), quint32(range.minimum), quint32(range.maximum));
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The page is not shown again between these cases, so an accepted interval stays stored for
    // the next case's before snapshot.
    for (const Case& c : {Case{"10", true}, Case{"600", true}, Case{"9", false}, Case{"601", false}}) {
        SCOPED_TRACE(c.typed);
        harness.Forget();
        const CellularConfig before = Stored();
        Fill(Setting(), {{kEditPassword, "pw"}, {kEditPasswordAgain, "pw"}, {kEditApn, "internet"}});
        Reconnection().checkItem(CellularReconnectionTab::kCheckEnable, true);
        Fill(Reconnection(), {{kEditAddress, "127.0.0.1"}, {kEditInterval, c.typed}});
        harness.Press(kButtonApply);
        if (!c.accepted) {
            EXPECT_EQ(harness.messages(), QStringList{refused});
            EXPECT_EQ(Stored(), before);
            continue;
        }
        // On failure, the joined messages show what was refused.
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        EXPECT_EQ(Stored().AutoCheck.AutoCheckInterval, QString(c.typed).toInt());
    }
}

// The password and its confirmation must be equal: one longer than the other, either way round,
// or differing in case only, is refused.
TEST_F(DevSettingCellularTest, ThePasswordAndItsConfirmationAreComparedBothWays)
{
    using namespace CellularSettingTab;
    struct Case {
        const char* password;
        const char* again;
        bool accepted;
    };
    // Lengths differing either way round, a difference in case only, and an empty value on either
    // side are all refused.
    const Case cases[] = {
        {"pw-one", "pw-one", true},  {"pw-one", "pw-one2", false}, {"pw-one2", "pw-one", false},
        {"pw-one", "PW-ONE", false}, {"", "pw-one", false},        {"pw-one", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.again);
        ShowPage(kCellular, 1, 6);
        const CellularConfig before = Stored();
        Fill(Setting(), {{kEditPassword, c.password}, {kEditPasswordAgain, c.again}, {kEditApn, "internet"}});
        // With the check off, the reconnection fields can add no lines, so the mismatch is the
        // only failure.
        Reconnection().checkItem(CellularReconnectionTab::kCheckEnable, false);
        harness.Press(kButtonApply);
        if (!c.accepted) {
            // The mismatch gives this single line and nothing more.
            EXPECT_EQ(harness.messages(), QStringList{LoadLangString(579) + "\r\n"});
            EXPECT_EQ(Stored(), before);
            continue;
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        EXPECT_EQ(Stored().Password, c.password);
    }
}

TEST_F(DevSettingCellularTest, WithoutTheReconnectionCheckItsFieldsAreNotChecked)
{
    using namespace CellularSettingTab;
    using namespace CellularReconnectionTab;
    Fill(Setting(), {{kEditPassword, "pw"}, {kEditPasswordAgain, "pw"}, {kEditApn, "internet"}});
    Reconnection().checkItem(CellularReconnectionTab::kCheckEnable, false);
    // Both fields empty would be refused if they were checked.
    Fill(Reconnection(), {{kEditAddress, ""}, {kEditInterval, ""}});
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty());
    // One log line naming the module's node.
    EXPECT_EQ(harness.logLines(), QStringList{FormatLangString(678, QStringLiteral("Slot 8"))});
    EXPECT_EQ(Stored().APN, "internet");
    EXPECT_EQ(Stored().Password, "pw");
    // The check being off is stored as 0.
    EXPECT_EQ(Stored().AutoCheck.AutoCheckEnable, 0);
}

// The password and SIM PIN are stored one byte per character: a character beyond 255 in either is
// refused by name before anything is stored.
TEST_F(DevSettingCellularTest, ASecretWithACharacterItsStoredFormCannotKeepIsRefused)
{
    using namespace CellularSettingTab;
    const CellularConfig before = Stored();
    Fill(Setting(), {{kEditApn, "internet"}});
    // Both password edits get the same text, so no mismatch line joins the box.
    for (const ControlId edit : {kEditPassword, kEditPasswordAgain})
        TypeText(*Setting().control(edit), QStringLiteral("Paß€"));
    TypeText(*Setting().control(kEditSimPin), QStringLiteral("12\u0663"));
    harness.Press(kButtonApply);
    // One line per field, the password first; the confirmation edit adds no line of its own.
    const QString expected = SecretCharacterLine(QStringLiteral("Paß€"), QStringLiteral("Password")) +
                             SecretCharacterLine(QStringLiteral("12\u0663"), QStringLiteral("SIM PIN"));
    EXPECT_EQ(harness.messages(), QStringList{expected});
    EXPECT_EQ(Stored(), before);
}

TEST_F(DevSettingCellularTest, EveryShowBringsTheSettingTabToTheFront)
{
    auto* tabs = harness.page().item<QTabWidget>(kTabs);
    // The reconnection tab is put in front before showing again.
    tabs->setCurrentIndex(1);
    harness.Show(NodeOf(kCellular, 1, 6));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The show also fills the tag list.
    EXPECT_GT(harness.page().item<CListCtrlEx>(kListTags)->GetItemCount(), 0);
    harness.Screenshot(QStringLiteral("channel-cellular-page"));
}

} // namespace
