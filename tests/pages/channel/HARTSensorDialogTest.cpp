// The HART sensor list dialog: sensors added, changed and deleted in the list, at most five, the
// long-frame ids within their limits, and what the rows and editors show.
#include "CHARTSensorSettingDlg.h"
#include "CListCtrlEx.h"
#include "ListRows.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QComboBox>
#include <QTest>

#include <memory>

using namespace HARTSensorDialog;
using ChannelRules::UnsignedTriple;

namespace {

// Tests the HART sensor dialog on its own. Open builds a CHARTSensorSettingDlg over a sensor
// vector and an optional limit source, creates it and shows it. The helpers set controls, press
// buttons and read list rows, combo indexes and enabled states. Message boxes go to a recording
// service installed for each test, so their texts can be checked and answers queued. Sensors() is
// read after each action to see what Add, Modify and Delete did. kLongFrame is the frame type the
// rows show as "Long Frame".
constexpr int kLongFrame = 1;

// An opener that holds the limits of the test.
class FixedLimits : public IHartSensorLimitSource {
public:
    // Holds its own copy of the limits, so the source only needs to live as long as the dialog.
    explicit FixedLimits(HartSensorRules::SensorIdLimits limits) : limits_(limits) {}
    std::optional<UnsignedTriple> SensorLimit(const QString& key) const override
    {
        // The key lookup is done by HartSensorRules::LimitOfKey over the stored limits.
        return HartSensorRules::LimitOfKey(limits_, key);
    }

private:
    HartSensorRules::SensorIdLimits limits_;
};

class HARTSensorDialogTest : public testing::Test {
protected:
    void Open(std::vector<HARTSensorEntry> sensors = {}, const IHartSensorLimitSource* opener = nullptr)
    {
        // Opening again replaces the unique_ptr's dialog and destroys the previous one, which lets
        // a test open several dialogs in turn.
        dialog = std::make_unique<CHARTSensorSettingDlg>(0, std::move(sensors), opener);
        // ASSERT returns only from this helper, and the calling test then goes on.
        ASSERT_TRUE(dialog->Create());
        dialog->show();
    }
    void Set(std::initializer_list<ControlInput> inputs)
    {
        for (const ControlInput& input : inputs)
            SetControl(*dialog, input);
    }
    void Press(int button) { PressButton(*dialog, button); }
    CListCtrlEx& List() { return *dialog->item<CListCtrlEx>(kListSensors); }
    QStringList Row(int row)
    {
        QStringList texts;
        // Every column of the row, so a test compares the whole row at once.
        for (int column = 0; column < List().GetColumnCount(); ++column)
            texts << List().GetItemText(row, column);
        return texts;
    }
    int Index(int comboId) { return dialog->item<QComboBox>(comboId)->currentIndex(); }
    bool Enabled(int id) { return dialog->control(id)->isEnabled(); }
    QString Text(int id) { return dialog->itemText(id); }

    // The service is declared before the scoped install, and members are destroyed in reverse
    // order, so the dialog goes first and the service outlives the scope that installed it.
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    std::unique_ptr<CHARTSensorSettingDlg> dialog;
};

TEST(HARTSensorDialogTemplate, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(HARTSensorDialogTest, SensorsAreAddedUpToFiveAndDeletingFreesAPlace)
{
    Open();
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(Index(kComboPreambles), 5) << "a new sensor has five preambles";
    EXPECT_TRUE(Enabled(kComboAddress));
    EXPECT_FALSE(Enabled(kEditManufacturerId));
    for (int added = 1; added <= HartSensorRules::kMaximumSensors; ++added) {
        SCOPED_TRACE(added);
        // Combo indexes 10 to 50 give each sensor its own address; the stored address equals the
        // index.
        Set({{kComboAddress, added * 10}});
        Press(kButtonAdd);
        EXPECT_EQ(List().GetItemCount(), added);
        EXPECT_EQ(List().GetFirstSelectedRow(), added - 1) << "the new sensor is selected";
        EXPECT_EQ(dialog->Sensors().back().Address, quint32(added * 10));
    }
    EXPECT_FALSE(Enabled(kButtonAdd)) << "a channel has at most five sensors";
    SaveScreenshot(*dialog, QStringLiteral("channel-hart-sensors"));

    // The last added sensor is still selected, so Delete removes it, leaving four.
    Press(kButtonDelete);
    EXPECT_EQ(dialog->Sensors().size(), 4u);
    EXPECT_TRUE(Enabled(kButtonAdd));
}

// With five sensors Add is disabled, but a sixth typed and left with OK is offered for adding:
// Yes is refused, the dialog stays open and the keys are in the full list.
TEST_F(HARTSensorDialogTest, ASixthSensorTypedAndLeftIsRefusedWithTheKeysInTheList)
{
    // Five identical short-frame sensors fill the list.
    Open(std::vector<HARTSensorEntry>(size_t(HartSensorRules::kMaximumSensors), HARTSensorEntry{0, 1, 5, 0, 0, 0, 0}));
    dialog->activateWindow();
    // The window must be active for the mouse click and key press that follow.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Ctrl+click takes the first row's selection away: the fields show a new sensor.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      List().visualRect(List().model()->index(0, 1)).center());
    ASSERT_TRUE(List().GetSelectedRows().isEmpty());
    auto* address = dialog->item<QComboBox>(kComboAddress);
    address->setFocus(Qt::TabFocusReason);
    // Down changes the address, so the fields now hold a sensor that is not in the list.
    QTest::keyClick(address, Qt::Key_Down);
    dialog->control(kButtonOK)->setFocus(Qt::TabFocusReason);
    // The queued Yes answers the first box, the offer to add; adding is then refused with the
    // second box, formatted with the maximum of five.
    boxes.QueueAnswer(IDYES);
    Press(kButtonOK);
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts().at(1), FormatLangString(751, 5));
    EXPECT_EQ(dialog->Sensors().size(), 5u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->control(kListSensors));
}

TEST_F(HARTSensorDialogTest, IdsOutsideTheirLimitsAreRefusedInOneBoxWithTheFocusOnTheFirst)
{
    Open();
    struct Case {
        const char* manufacturer;
        const char* deviceType;
        const char* unique;
        QStringList lines; // empty: added
        int focus;
    };
    // With no limit source, the dialog uses these built-in ranges.
    const QString manufacturer = FormatRangeErrorLine("Manufacturer ID", 0, 255);
    const QString deviceType = FormatRangeErrorLine("Device type", 0, 255);
    const QString unique = FormatRangeErrorLine("Unique device ID", 0, 16777215);
    const auto notANumber = [](const char* label, const char* text) {
        return QStringLiteral("%1: \"%2\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only "
                              "in front (such as 250).\r\n")
            .arg(QString::fromUtf8(label), QString::fromUtf8(text));
    };
    // 256 is one past 255, and "-1" fails as a range, not as text. The second case fails two
    // fields, joined in one box with the focus on the first. "1,5", "25x" and a non-ASCII digit
    // are not whole numbers. The last two cases are both ends and are added.
    const Case cases[] = {
        {"256", "0", "0", {manufacturer}, kEditManufacturerId},
        {"0", "256", "16777216", {deviceType, unique}, kEditDeviceType},
        {"-1", "0", "0", {manufacturer}, kEditManufacturerId},
        {"0", "-1", "0", {deviceType}, kEditDeviceType},
        {"0", "0", "-1", {unique}, kEditUniqueId},
        // Not whole numbers: named as such, never taken as their leading 1 and 25.
        {"1,5", "0", "0", {notANumber("Manufacturer ID", "1,5")}, kEditManufacturerId},
        {"0", "25x", "٢", {notANumber("Device type", "25x"), notANumber("Unique device ID", "٢")}, kEditDeviceType},
        {"0", "0", "0", {}, 0},
        {"255", "255", "16777215", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manufacturer);
        boxes.Clear();
        const std::vector<HARTSensorEntry> before = dialog->Sensors();
        // The long frame type is chosen so the three id edits are used.
        Set({{kComboFrameType, kLongFrame},
             {kEditManufacturerId, QString::fromUtf8(c.manufacturer)},
             {kEditDeviceType, QString::fromUtf8(c.deviceType)},
             {kEditUniqueId, QString::fromUtf8(c.unique)}});
        Press(kButtonAdd);
        if (c.lines.isEmpty()) {
            EXPECT_TRUE(boxes.texts().isEmpty());
            ASSERT_EQ(dialog->Sensors().size(), before.size() + 1);
            // Preambles keep their default of 5, and address and command stay 0.
            EXPECT_EQ(dialog->Sensors().back(),
                      (HARTSensorEntry{kLongFrame, 0, 5, 0, QString(c.manufacturer).toUInt(),
                                       QString(c.deviceType).toUInt(), QString(c.unique).toUInt()}));
        } else {
            // Each line ends with CRLF, so they are joined with no separator into one box.
            EXPECT_EQ(boxes.texts(), QStringList{c.lines.join(QString())});
            EXPECT_EQ(dialog->Sensors(), before);
            EXPECT_EQ(dialog->focusWidget(), dialog->control(c.focus));
        }
    }
    // Modify is checked the same way.
    boxes.Clear();
    // The last added sensor is still selected, and its manufacturer stays 255 from the last
    // accepted case.
    Set({{kEditManufacturerId, QString("300")}});
    Press(kButtonModify);
    EXPECT_EQ(boxes.texts(), QStringList{manufacturer});
    EXPECT_EQ(dialog->Sensors().back().ManuID, 255u);
}

TEST_F(HARTSensorDialogTest, ModifyAndDeleteKeepTheSelectionInPlace)
{
    // The first sensor is selected on open, and the address combo index equals the address.
    Open({{0, 1, 5, 0, 0, 0, 0}, {0, 2, 5, 0, 0, 0, 0}, {0, 3, 5, 0, 0, 0, 0}});
    EXPECT_EQ(List().GetFirstSelectedRow(), 0) << "the first sensor is shown";
    EXPECT_EQ(Index(kComboAddress), 1);

    SelectListRows(List(), {1});
    EXPECT_EQ(Index(kComboAddress), 2);
    Set({{kComboAddress, 9}, {kComboCommand, 2}});
    Press(kButtonModify);
    EXPECT_EQ(dialog->Sensors()[1], (HARTSensorEntry{0, 9, 5, 2, 0, 0, 0}));
    EXPECT_EQ(List().GetFirstSelectedRow(), 1);

    SelectListRows(List(), {2});
    Press(kButtonDelete);
    // Deleting the last row selects the row that is now last.
    EXPECT_EQ(List().GetFirstSelectedRow(), 1) << "the new last row";
    SelectListRows(List(), {0});
    Press(kButtonDelete);
    EXPECT_EQ(List().GetFirstSelectedRow(), 0);
    // After deleting row 0, the sensor with address 9 moves to the top and is selected.
    EXPECT_EQ(Index(kComboAddress), 9) << "the sensor behind moved up";
    // The first column is the row number, renumbered after the delete.
    EXPECT_EQ(Row(0).first(), "1");
    Press(kButtonDelete);
    EXPECT_TRUE(dialog->Sensors().empty());
    EXPECT_EQ(Index(kComboAddress), 0) << "nothing selected: a new sensor's values";
}

TEST_F(HARTSensorDialogTest, RowsShowTheIdsOnlyWithAManufacturer)
{
    struct Case {
        HARTSensorEntry sensor;
        QStringList row;
    };
    // Command n shows as "Cmd n+1". The ids appear only when the manufacturer is non-zero,
    // whatever the frame. Frame type 5 and command 9 leave their columns empty.
    const Case cases[] = {
        {{1, 0, 7, 2, 0, 3, 4}, {"1", "Long Frame", "Cmd 3 (PV-QV)", "7", "0", "", "", ""}},
        {{1, 0, 7, 0, 1, 3, 4}, {"1", "Long Frame", "Cmd 1 (PV)", "", "0", "1", "3", "4"}},
        {{0, 12, 3, 1, 26, 0, 0}, {"1", "Short Frame", "Cmd 2 (mA / %)", "3", "12", "26", "0", "0"}},
        {{5, 0, 5, 9, 2, 0, 0}, {"1", "", "", "5", "0", "2", "0", "0"}},
    };
    for (const Case& c : cases) {
        Open({c.sensor});
        EXPECT_EQ(Row(0), c.row);
    }
}

TEST_F(HARTSensorDialogTest, ALongFrameSensorShowsItsOwnIdsAndChoosingOneStartsFromTheDefaults)
{
    // Each triple is default, minimum and maximum: the range labels show the last two, and
    // choosing a long frame fills in the first.
    const FixedLimits limits({{7, 1, 100}, {2, 0, 50}, {3, 0, 999}});
    Open({{0, 4, 5, 0, 0, 0, 0}, {kLongFrame, 0, 5, 1, 42, 43, 44}}, &limits);
    EXPECT_EQ(Text(kRangeManufacturerId), "(1-100)");
    EXPECT_EQ(Text(kRangeDeviceType), "(0-50)");
    EXPECT_EQ(Text(kRangeUniqueId), "(0-999)");
    // The first sensor, a short frame, is selected on open, so the id labels are disabled.
    EXPECT_FALSE(Enabled(kLabelManufacturerId));

    SelectListRows(List(), {1});
    EXPECT_EQ(Text(kEditManufacturerId), "42");
    EXPECT_EQ(Text(kEditUniqueId), "44");
    EXPECT_TRUE(Enabled(kEditUniqueId));
    // A long frame disables the address combo.
    EXPECT_FALSE(Enabled(kComboAddress));

    SelectListRows(List(), {0});
    // Switching a short-frame row to a long frame fills in the source's defaults 7, 2 and 3 rather
    // than the row's zero ids.
    Set({{kComboFrameType, kLongFrame}});
    EXPECT_EQ(Text(kEditManufacturerId), "7");
    EXPECT_EQ(Text(kEditDeviceType), "2");
    EXPECT_EQ(Text(kEditUniqueId), "3");
    Set({{kComboFrameType, 0}});
    EXPECT_TRUE(Enabled(kLabelAddress));
    EXPECT_FALSE(Enabled(kRangeDeviceType));

    SelectListRows(List(), {});
    EXPECT_EQ(Text(kEditManufacturerId), "7") << "nothing selected: the defaults";
}

TEST_F(HARTSensorDialogTest, OkAndCancelEndTheDialogWithTheirResult)
{
    // Add with the first sensor selected appends a copy, and the two sensors are still there after
    // OK and after Cancel.
    for (const auto& [button, result] : {std::pair{int(kButtonOK), IDOK}, std::pair{int(kButtonCancel), IDCANCEL}}) {
        Open({{0, 1, 5, 0, 0, 0, 0}});
        Press(kButtonAdd);
        Press(button);
        EXPECT_EQ(dialog->result(), result);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->Sensors().size(), 2u);
    }
}

} // namespace
