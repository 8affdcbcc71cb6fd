// The serial page: the option lists of DefaultSettings.ini, Apply over several ports with one log
// line each, the modes that lock flow control, a stored value outside its list.
#include "CListCtrlEx.h"
#include "CSerialDlg.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using Page = CSerialDlg;

// Fixture for the serial tests. SetUp compares the page's controls with its template and takes the
// slot of the first serial module. The helpers reach that module's ports and the page's boxes by
// control id.
class SerialPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ExpectControlsMatchTemplate(Page::kTemplateId, Page::kControls);
        // A fatal failure here keeps the test body from running, so front() below and ports() in
        // the tests never meet an empty list.
        ASSERT_FALSE(harness_.model().SerialSettings.empty()) << "the harness project has a serial module";
        slot_ = harness_.model().SerialSettings.front().SlotIndex;
        // The node's name is the one that the log lines of Apply carry.
        node_ = NodeFor(1000, QStringLiteral("Serial"), slot_);
    }
    // Returns a reference into the model. Tests change ports before Show and read the stored
    // values after Apply.
    std::vector<SerialPort>& ports() { return harness_.model().SerialSettings.front().Ports; }
    QComboBox* combo(int id) { return harness_.page().item<QComboBox>(id); }
    // Clears the list's selection first, then adds each given row whole. An empty list leaves no
    // row selected.
    void SelectRows(std::initializer_list<int> rows)
    {
        auto* list = harness_.page().item<CListCtrlEx>(Page::kListPorts);
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    PageHarness<Page> harness_;
    int slot_ = 0;
    TreeNodeInfo node_;
};

TEST_F(SerialPageTest, DataBitsLeaveOutFiveAndSixAndStoreTheFullListsPosition)
{
    harness_.Show(node_);
    QComboBox* bits = combo(Page::kComboDataBits);
    ASSERT_EQ(bits->count(), 2);
    EXPECT_EQ(bits->itemText(0), QStringLiteral("7"));
    EXPECT_EQ(bits->itemText(1), QStringLiteral("8"));
    harness_.Set({{Page::kComboDataBits, QStringLiteral("7")}});
    harness_.Press(Page::kButtonApply);
    // The box shows only 7 and 8, yet 7 is stored as 2. That is its position in the full list 5,
    // 6, 7, 8 counted from 0, not its index 0 in the box.
    EXPECT_EQ(ports()[0].Setting.Databit, 2);
    // Column 4 of the port list shows the data bits as text.
    EXPECT_EQ(harness_.page().item<CListCtrlEx>(Page::kListPorts)->GetItemText(0, 4), QStringLiteral("7"));
    harness_.Screenshot(QStringLiteral("system-serial-page"));
}

TEST_F(SerialPageTest, ApplyGivesTheSettingsToEverySelectedPortWithALineEach)
{
    ASSERT_GE(ports().size(), 2u);
    // A service use is set on the second port before Show. Apply must leave it as it was, as the
    // checks below show.
    ports()[1].Setting.IsUsedByService = 1;
    ports()[1].Setting.UsedServiceType = 105;
    harness_.Show(node_);
    SelectRows({0, 1});
    harness_.Set({{Page::kComboBaudrate, QStringLiteral("115200")},
                  {Page::kComboParity, QStringLiteral("Even")},
                  {Page::kComboStopBits, QStringLiteral("2")}});
    harness_.Press(Page::kButtonApply);
    for (int port : {0, 1}) {
        SCOPED_TRACE(port);
        // These are the numbers the model keeps for 115200, Even and 2 stop bits, and they are the
        // same for both ports.
        EXPECT_EQ(ports()[port].Setting.Baudrate, 9);
        EXPECT_EQ(ports()[port].Setting.Parity, 2);
        EXPECT_EQ(ports()[port].Setting.Stopbit, 1);
    }
    // Each selected row shows its port's new settings: baudrate, parity and stop bits columns.
    const auto& list = *harness_.page().item<CListCtrlEx>(Page::kListPorts);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.GetItemText(row, 2), QStringLiteral("115200"));
        EXPECT_EQ(list.GetItemText(row, 3), QStringLiteral("Even"));
        EXPECT_EQ(list.GetItemText(row, 5), QStringLiteral("2"));
    }
    EXPECT_EQ(ports()[1].Setting.IsUsedByService, 1) << "the service use stays";
    EXPECT_EQ(ports()[1].Setting.UsedServiceType, 105);
    // Apply writes one line per selected port, numbered from 1: rows 0 and 1 give ports 1 and 2.
    EXPECT_EQ(harness_.logLines(), (QStringList{FormatLangString(kStringEntryModified, QStringLiteral("Serial"), 1),
                                                FormatLangString(kStringEntryModified, QStringLiteral("Serial"), 2)}));
    harness_.Forget();
    SelectRows({});
    harness_.Press(Page::kButtonApply);
    // With no row selected, Apply writes nothing and gives only this message.
    EXPECT_EQ(harness_.messages(), QStringList{LoadLangString(kStringNoEntrySelected)});
}

TEST_F(SerialPageTest, ModesTwoAndThreeLockFlowControl)
{
    harness_.Show(node_);
    // Flow control starts on item 2 so that the reset to 0 by a locking mode can be seen.
    harness_.Set({{Page::kComboFlowControl, 2}});
    struct Case {
        const char* mode;
        bool locked;
        int flow;
    };
    // The order matters. The first lock sets flow control to 0. RS-232 then frees the box but
    // keeps 0, and the 4-wire mode locks it again.
    for (const Case c : {Case{"RS-485 2-wire", true, 0}, {"RS-232", false, 0}, {"RS-485 4-wire", true, 0}}) {
        SCOPED_TRACE(c.mode);
        harness_.Set({{Page::kComboMode, QString::fromUtf8(c.mode)}});
        EXPECT_EQ(combo(Page::kComboFlowControl)->isEnabled(), !c.locked);
        EXPECT_EQ(combo(Page::kComboFlowControl)->currentIndex(), c.flow);
    }
    harness_.Press(Page::kButtonApply);
    // The last mode set, RS-485 4-wire, is stored as 3, and flow control stays 0.
    EXPECT_EQ(ports()[0].Setting.Mode, 3);
    EXPECT_EQ(ports()[0].Setting.FlowControl, 0);
}

TEST_F(SerialPageTest, AStoredValueOutsideItsListShowsNoSelection)
{
    // 40 lies outside the baud rate list. The box shows no item, and column 2 of the list is
    // empty.
    ports()[0].Setting.Baudrate = 40;
    harness_.Show(node_);
    EXPECT_EQ(combo(Page::kComboBaudrate)->currentIndex(), -1);
    EXPECT_EQ(harness_.page().item<CListCtrlEx>(Page::kListPorts)->GetItemText(0, 2), QString());
    harness_.Press(Page::kButtonApply);
    // Apply refuses the empty box with one invalid-item line and keeps the stored 40.
    EXPECT_EQ(harness_.messages(), QStringList{FormatInvalidItemLine(QStringLiteral("Baudrate"))});
    EXPECT_EQ(ports()[0].Setting.Baudrate, 40);
}

} // namespace
