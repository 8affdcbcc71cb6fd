// The Modbus master's command editor opened with the page's Command button: a command's fields
// changed and Close clicked without Modify, or a new command typed and not added, ask the
// editor's question; Yes modifies or adds it (a command the editor refuses keeps it open with the
// refusal), No leaves it as the model holds it, Cancel stays. Escape is its Close.
#include "CExternalDeviceSettingDlg.h"
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "ListDialogLeaving.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"
#include "TextFormat.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ExternalDeviceIds;
using namespace ModbusPageSupport;
using ModbusMasterIds::kButtonCommands;

const QString kEditorTitle = QStringLiteral("External Device Settings");

void retype(DialogControls& dialog, int field, const QString& text)
{
    QTest::mouseClick(dialog.control(field), Qt::LeftButton);
    QTest::keyClick(dialog.control(field), Qt::Key_A, Qt::ControlModifier);
    TypeText(*dialog.control(field), text);
}

class CommandEditorLeaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AddEthernetMeter(harness.model()));
        harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
        harness.page().activateWindow();
        // "Druck lesen" made as a user makes it: its fields, its tag, Add, Close.
        const std::vector<TagRecord> tags = AddTags(harness.model(), QStringLiteral("Druck"), 4, 1);
        ASSERT_TRUE(runEditor([&](CExternalDeviceSettingDlg& editor) {
            SetControl(editor, {kComboFunction, ModbusCommandLayout::Function::ReadHoldingRegisters});
            retype(editor, kEditName, QStringLiteral("Druck lesen"));
            retype(editor, kEditStart, QStringLiteral("0"));
            retype(editor, kEditScanRate, QStringLiteral("500"));
            editor.SetChosenTags(tags);
            QTest::mouseClick(editor.control(kButtonAdd), Qt::LeftButton);
            QTest::mouseClick(editor.control(kButtonClose), Qt::LeftButton);
        }));
        ASSERT_EQ(harness.messages(), QStringList{});
        ASSERT_EQ(commandShown(), (std::pair{QStringLiteral("Druck lesen"), 500}));
        harness.Forget();
    }
    bool runEditor(const std::function<void(CExternalDeviceSettingDlg&)>& steps)
    {
        return ClickAndRunOpened(*harness.page().control(kButtonCommands),
                                 [&](QDialog& dialog) { steps(dynamic_cast<CExternalDeviceSettingDlg&>(dialog)); });
    }
    // The one command the model holds: its name and scan rate.
    std::pair<QString, int> commandShown()
    {
        const auto& commands = harness.model().ModbusMasterDevices.at(0).Commands;
        return commands.size() == 1 ? std::pair{commands[0].Name, int(commands[0].ScanRate)} : std::pair{QString(), -1};
    }

    PageHarness<CModbusMasterDlg> harness;
};

TEST_F(CommandEditorLeaveTest, ACommandChangedAndNotModifiedIsAskedForOnClose)
{
    const struct {
        int answer;
        const char* label;
        std::pair<QString, int> stored;
    } cases[] = {{IDNO, "No", {QStringLiteral("Druck lesen"), 500}},
                 {IDYES, "Yes", {QStringLiteral("Druck lesen neu"), 750}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        harness.Forget();
        ASSERT_TRUE(runEditor([&](CExternalDeviceSettingDlg& editor) {
            ASSERT_EQ(editor.itemText(kEditName), QStringLiteral("Druck lesen")) << "the command is selected";
            QTest::mouseClick(editor.control(kEditName), Qt::LeftButton);
            QTest::keyClick(editor.control(kEditName), Qt::Key_End);
            TypeText(*editor.control(kEditName), QStringLiteral(" neu"));
            retype(editor, kEditScanRate, QStringLiteral("750"));
            harness.boxes().QueueAnswer(c.answer);
            QTest::mouseClick(editor.control(kButtonClose), Qt::LeftButton);
            EXPECT_FALSE(editor.isVisible());
        }));
        EXPECT_EQ(harness.messages(), QStringList{FormatLangString(9761, kEditorTitle)});
        EXPECT_EQ(commandShown(), c.stored);
    }
}

// A new command typed over a blank one without tags: Yes is refused by the editor's own rule,
// which says so and keeps it open; Cancel stays; No at Escape then leaves without it.
TEST_F(CommandEditorLeaveTest, ANewCommandTypedAndNotAddedIsAskedForAndARefusalStays)
{
    ASSERT_TRUE(runEditor([&](CExternalDeviceSettingDlg& editor) {
        auto& commands = *editor.item<CListCtrlEx>(kListCommands);
        QTest::mouseClick(commands.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          commands.visualRect(commands.model()->index(0, 1)).center());
        ASSERT_TRUE(commands.GetSelectedRows().isEmpty()) << "Ctrl+click took the selection away";
        retype(editor, kEditName, QStringLiteral("Druck schreiben"));
        const QString asked = FormatLangString(9760, kEditorTitle);
        harness.boxes().QueueAnswer(IDYES);
        QTest::mouseClick(editor.control(kButtonClose), Qt::LeftButton);
        ASSERT_EQ(harness.messages().size(), 2);
        EXPECT_EQ(harness.messages().front(), asked);
        EXPECT_TRUE(harness.messages().back().contains(QStringLiteral("Tags")))
            << harness.messages().back().toStdString();
        EXPECT_TRUE(editor.isVisible()) << "a refused command keeps the editor open";
        harness.Forget();
        harness.boxes().QueueAnswer(IDCANCEL);
        QTest::mouseClick(editor.control(kButtonClose), Qt::LeftButton);
        EXPECT_TRUE(editor.isVisible());
        harness.boxes().QueueAnswer(IDNO);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(harness.messages(), (QStringList{asked, asked}));
        EXPECT_FALSE(editor.isVisible());
    }));
    EXPECT_EQ(commandShown(), (std::pair{QStringLiteral("Druck lesen"), 500}));
}

} // namespace
