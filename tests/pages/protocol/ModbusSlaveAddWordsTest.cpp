// Modbus Slave's Add as a keyboard user meets it on a new project: before any tag is in the set
// the box says a tag comes first (not that the empty Function is wrong), the drop list offers no
// function yet, and the keys go to the set's tag list; once tags are in, the function is asked
// for by its label.
#include "CModbusSlaveDlg.h"
#include "KeyboardPress.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ModbusSlaveIds;
using namespace ModbusPageSupport;

class ModbusSlaveAddWordsTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(node); }

    void typeSetName(const QString& name)
    {
        QWidget* edit = page.control(kEditSetName);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, name);
    }

    PageHarness<CModbusSlaveDlg> harness;
    CModbusSlaveDlg& page = harness.page();
    const TreeNodeInfo node = NodeFor(117, QStringLiteral("Modbus Slave"));
};

TEST_F(ModbusSlaveAddWordsTest, AddBeforeAnyTagSaysATagComesFirst)
{
    typeSetName(QStringLiteral("Pumps"));
    EXPECT_EQ(page.item<QComboBox>(kComboFunction)->count(), 0) << "no function before a tag";
    PressByKeys(*page.control(kButtonAdd));
    EXPECT_EQ(harness.messages(), QStringList{QStringLiteral("Please add at least one tag first.\r\n")});
    EXPECT_EQ(QApplication::focusWidget(), page.control(kListTags)) << FocusedControlText();
    EXPECT_TRUE(harness.model().ModbusSlave.MulitTagSet.isEmpty());
}

TEST_F(ModbusSlaveAddWordsTest, WithTagsInTheSetTheFunctionIsAskedFor)
{
    typeSetName(QStringLiteral("Pumps"));
    page.AddChosenTags(AddTags(harness.model(), QStringLiteral("P"), 5, 2));
    EXPECT_GT(page.item<QComboBox>(kComboFunction)->count(), 0) << "the tags' functions are offered";
    PressByKeys(*page.control(kButtonAdd));
    EXPECT_EQ(harness.messages(), QStringList{QStringLiteral("\"Function\" is not valid.\r\n")});
    EXPECT_EQ(QApplication::focusWidget(), page.control(kComboFunction)) << FocusedControlText();
    EXPECT_TRUE(harness.model().ModbusSlave.MulitTagSet.isEmpty());
}

} // namespace
