// Every refusal the pages give once the user pressed a button, reached as the user reaches it in the
// rich project: the page clicked in the tree, its row picked, a bad value typed with keys, the button
// pressed with the keys on it. Once the box is answered the keys are in the control the box speaks
// of, named here by its id.
#include "MainWindowFixture.h"

#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"
#include "ListDialogLeaving.h"
#include "TypeIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A control of the window by its id: the one the user sees where tabs repeat the ids.
QWidget* shownControl(const QWidget& window, int id)
{
    QWidget* hidden = nullptr;
    for (QWidget* control : window.findChildren<QWidget*>(QString::number(id))) {
        if (control->isVisible())
            return control;
        hidden = control;
    }
    return hidden;
}

// One thing the user does before typing the refused value.
using Step = std::function<void(QWidget& window)>;

// The row of the list clicked, as the user picks an entry.
Step pickRow(int listId, int row = 0)
{
    return [=](QWidget& window) {
        auto* list = qobject_cast<CListCtrlEx*>(shownControl(window, listId));
        ASSERT_NE(list, nullptr) << "list " << listId;
        ASSERT_GT(list->GetItemCount(), row) << "list " << listId;
        list->SelectRow(row);
        QApplication::processEvents();
    };
}

// The entries of the drop lists tried in turn, the last one fastest, until the field can be typed
// into (the range and mode that ask for it).
Step chooseUntilEnabled(std::vector<int> comboIds, int fieldId)
{
    return [=](QWidget& window) {
        std::vector<QComboBox*> combos;
        for (int id : comboIds) {
            combos.push_back(qobject_cast<QComboBox*>(shownControl(window, id)));
            ASSERT_NE(combos.back(), nullptr) << "drop list " << id;
        }
        QWidget* field = shownControl(window, fieldId);
        ASSERT_NE(field, nullptr) << "field " << fieldId;
        const std::function<bool(size_t)> tryFrom = [&](size_t at) {
            if (at == combos.size())
                return field->isEnabled();
            for (int index = 0; index < combos[at]->count(); ++index) {
                combos[at]->setCurrentIndex(index);
                QApplication::processEvents();
                if (tryFrom(at + 1))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(field->isEnabled() || tryFrom(0)) << "no choice opens " << fieldId;
    };
}

Step chooseUntilEnabled(int comboId, int fieldId)
{
    return chooseUntilEnabled(std::vector<int>{comboId}, fieldId);
}

// Every row of the list selected, as Ctrl+A in it selects them.
Step pickAllRows(int listId)
{
    return [=](QWidget& window) {
        auto* list = qobject_cast<CListCtrlEx*>(shownControl(window, listId));
        ASSERT_NE(list, nullptr) << "list " << listId;
        ASSERT_GT(list->GetItemCount(), 0) << "list " << listId;
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(list->GetSelectedRows().size(), list->GetItemCount());
    };
}

// The button clicked, as the steps before the refused one click it.
Step click(int buttonId)
{
    return [=](QWidget& window) {
        QWidget* button = shownControl(window, buttonId);
        ASSERT_NE(button, nullptr) << "button " << buttonId;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    };
}

// The first row of the list whose pick offers more than one entry in the drop list (a point whose
// tag can carry events).
Step pickRowOffering(int listId, int comboId)
{
    return [=](QWidget& window) {
        auto* list = qobject_cast<CListCtrlEx*>(shownControl(window, listId));
        auto* combo = qobject_cast<QComboBox*>(shownControl(window, comboId));
        ASSERT_NE(list, nullptr) << "list " << listId;
        ASSERT_NE(combo, nullptr) << "drop list " << comboId;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            list->SelectRow(row);
            QApplication::processEvents();
            if (combo->count() > 1)
                return;
        }
        FAIL() << "no row of " << listId << " offers a choice in " << comboId;
    };
}

// The row of the list that shows the text in the column, clicked.
Step pickRowShowing(int listId, int column, const char* text)
{
    return [=](QWidget& window) {
        auto* list = qobject_cast<CListCtrlEx*>(shownControl(window, listId));
        ASSERT_NE(list, nullptr) << "list " << listId;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetItemText(row, column) == QString::fromUtf8(text)) {
                list->SelectRow(row);
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no row of " << listId << " shows " << text;
    };
}

// The dialog the button opens, the steps taken in it (the last one leaves it).
Step inDialog(int openerId, std::vector<Step> steps)
{
    return [=](QWidget& window) {
        QWidget* opener = shownControl(window, openerId);
        ASSERT_NE(opener, nullptr) << "button " << openerId;
        ASSERT_TRUE(ClickAndRunOpened(*opener, [&](QDialog& dialog) {
            for (const Step& step : steps)
                ASSERT_NO_FATAL_FAILURE(step(dialog));
        }));
        // The window system hands the window its activation back once the dialog is gone.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    };
}

// The drop list's entry at the index chosen.
Step chooseIndex(int comboId, int index)
{
    return [=](QWidget& window) {
        auto* combo = qobject_cast<QComboBox*>(shownControl(window, comboId));
        ASSERT_NE(combo, nullptr) << "drop list " << comboId;
        ASSERT_GT(combo->count(), index);
        combo->setCurrentIndex(index);
        QApplication::processEvents();
    };
}

// The drop list's entry that stores the data chosen.
Step chooseData(int comboId, int data)
{
    return [=](QWidget& window) {
        auto* combo = qobject_cast<QComboBox*>(shownControl(window, comboId));
        ASSERT_NE(combo, nullptr) << "drop list " << comboId;
        const int index = combo->findData(data);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        QApplication::processEvents();
    };
}

// The check box clicked into the checked state.
Step tick(int checkId)
{
    return [=](QWidget& window) {
        auto* box = qobject_cast<QAbstractButton*>(shownControl(window, checkId));
        ASSERT_NE(box, nullptr) << "check box " << checkId;
        if (!box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->isChecked());
    };
}

// The text typed over what the field holds: a click, Ctrl+A, Delete, then key by key.
Step typeInto(int fieldId, const char* value)
{
    return [=](QWidget& window) {
        QWidget* field = shownControl(window, fieldId);
        ASSERT_NE(field, nullptr) << "field " << fieldId;
        ASSERT_TRUE(field->isEnabled()) << "field " << fieldId;
        if (auto* address = qobject_cast<CIPAddressCtrl*>(field)) {
            // The boxes of an address move the keys on by themselves after a dot.
            QTest::mouseClick(address->field(0), Qt::LeftButton);
            QTest::keyClick(address->field(0), Qt::Key_A, Qt::ControlModifier);
            for (const char key : std::string(value))
                QTest::keyClick(QApplication::focusWidget(), key);
            ASSERT_EQ(address->AddressText(), QString::fromUtf8(value));
            return;
        }
        auto* edit = qobject_cast<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << "field " << fieldId;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(value));
    };
}

// How the button is pressed: the keys given to it, then Space, as a user tabs to it; or a click,
// whose press takes the keys from a field checked as it is left, leaving the check to the button.
enum class Press { Keys, Click };

void pressButton(QWidget& window, int buttonId, Press how)
{
    QWidget* button = shownControl(window, buttonId);
    ASSERT_NE(button, nullptr) << "button " << buttonId;
    ASSERT_TRUE(button->isEnabled()) << "button " << buttonId;
    if (how == Press::Click) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return;
    }
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // A field checked as it is left may refuse already: the keys are back in it, not on the button.
    if (button->hasFocus())
        QTest::keyClick(button, Qt::Key_Space);
    QApplication::processEvents();
}

// A refusal of the page, or of the dialog a button of the page opens (then the steps before the
// opener are the page's, the button and the control the dialog's).
struct AuditRow {
    const char* name;
    int formId;
    int tab; // the page's tab clicked first; -1: none
    std::vector<Step> steps;
    int buttonId;
    int focusId; // where the keys are once the box is answered
    int openerId = 0;
    std::vector<Step> dialogSteps = {};
    Press press = Press::Keys;
};

void PrintTo(const AuditRow& row, std::ostream* out)
{
    *out << row.name;
}

std::string rowName(const testing::TestParamInfo<AuditRow>& info)
{
    return info.param.name;
}

class RefusalAuditFixture : public RichProjectWindowFixture {
protected:
    void showPage(int formId, int tab = -1)
    {
        QTreeWidgetItem* node = nodeOf(formId);
        ASSERT_NE(node, nullptr) << "the rich project shows no page " << formId;
        clickNode(node);
        ASSERT_EQ(shownFormId(), formId);
        ASSERT_NO_FATAL_FAILURE(bringTabToFront(tab));
    }

    // The keys in the control, or in a part of it (an address's boxes).
    void expectKeysIn(const QWidget* control) const
    {
        ASSERT_NE(control, nullptr);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && (focused == control || control->isAncestorOf(focused)))
            << "the keys are in a " << (focused ? focused->metaObject()->className() : "no control") << " "
            << (focused ? focused->objectName().toStdString() : "")
            << " after: " << boxes.texts().join(u'|').toStdString();
    }
};

class RefusalFocusAuditTest : public RefusalAuditFixture, public testing::WithParamInterface<AuditRow> {};

TEST_P(RefusalFocusAuditTest, TheKeysAreInTheControlTheBoxSpeaksOf)
{
    const AuditRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(showPage(row.formId, row.tab));
    QWidget& page = *shownPage()->window();
    for (const Step& step : row.steps)
        ASSERT_NO_FATAL_FAILURE(step(page));
    const auto refuse = [&](QWidget& window) {
        boxes.Clear();
        ASSERT_NO_FATAL_FAILURE(pressButton(window, row.buttonId, row.press));
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
        expectKeysIn(shownControl(window, row.focusId));
    };
    if (row.openerId == 0) {
        refuse(page);
        return;
    }
    QWidget* opener = shownControl(page, row.openerId);
    ASSERT_NE(opener, nullptr);
    const bool opened = ClickAndRunOpened(*opener, [&](QDialog& dialog) {
        for (const Step& step : row.dialogSteps) {
            step(dialog);
            if (HasFatalFailure())
                break;
        }
        if (!HasFatalFailure())
            refuse(dialog);
        dialog.QDialog::done(QDialog::Rejected); // what was typed is left behind
    });
    EXPECT_TRUE(opened);
}

// The channel pages: a channel picked, its mode or range chosen, a value typed.
const AuditRow kChannelRows[] = {
    {"HighVoltageFirstOnOutOfRange", 211, -1, {pickRow(3711), tick(1267), typeInto(1297, "15.5")}, 3725, 1297},
    {"HighVoltageFirstOnNotAStep", 211, -1, {pickRow(3711), tick(1267), typeInto(1297, "1.25")}, 3725, 1297},
    {"HighVoltageFirstOnNotANumber", 211, -1, {pickRow(3711), tick(1267), typeInto(1297, "1.2.5")}, 3725, 1297},
    {"ThermocoupleOffsetOutOfRange",
     208,
     -1,
     {pickRow(2692), chooseUntilEnabled(3284, 2091), typeInto(2091, "99999")},
     2705,
     2091},
    {"RtdOffsetOutOfRange",
     209,
     -1,
     {pickRow(2702), chooseUntilEnabled(1139, 2095), typeInto(2095, "99999")},
     2706,
     2095},
    {"AnalogInputBurnOutEmpty", 204, -1, {pickRow(2691), chooseData(3442, 4), typeInto(3512, "")}, 3404, 3512},
    {"DigitalOutputDutyOutOfRange",
     202,
     -1,
     {pickRow(1000), chooseUntilEnabled(1003, 3578), typeInto(3578, "150")},
     1001,
     3578},
    {"DigitalOutputDutyOutOfRangeClicked",
     202,
     -1,
     {pickRow(1000), chooseUntilEnabled(1003, 3578), typeInto(3578, "150")},
     1001,
     3578,
     0,
     {},
     Press::Click},
    {"DigitalInOutDutyOutOfRange",
     203,
     -1,
     {pickRow(1004), chooseIndex(3106, 1), chooseIndex(3508, 1), typeInto(3691, "150")},
     1018,
     3691},
    {"DigitalInOutDutyOutOfRangeClicked",
     203,
     -1,
     {pickRow(1004), chooseIndex(3106, 1), chooseIndex(3508, 1), typeInto(3691, "150")},
     1018,
     3691,
     0,
     {},
     Press::Click},
    {"DigitalInOutMeasurementOutOfRange",
     203,
     -1,
     {pickRow(1004), chooseIndex(3106, 0), chooseUntilEnabled(3508, 1263), typeInto(1263, "99999999")},
     1018,
     1263},
    {"HighSpeedAnalogRecordLimit", 206, -1, {pickRow(1026), typeInto(3627, "99999999")}, 1024, 3627},
    {"AnalogOutputValueOutOfRange",
     205,
     -1,
     {pickRow(3444), chooseUntilEnabled({3454, 2098}, 3448), typeInto(3448, "99999")},
     1027,
     3448},
    {"AnalogOutputFrequencyOutOfRange",
     205,
     -1,
     {pickRow(3444), chooseUntilEnabled({3454, 2098}, 2103), typeInto(2103, "99999")},
     1027,
     2103},
    {"AnalogOutputOffsetOutOfRange",
     205,
     -1,
     {pickRow(3444), chooseUntilEnabled({3454, 2098}, 2675), typeInto(2675, "99999")},
     1027,
     2675},
    {"DigitalInputModeOfATagInUse", 201, -1, {pickRow(3639, 0), chooseIndex(3641, 2)}, 3519, 3639},
    // The CAN bus port: the typed rate corrected to a rate the bus runs at, an acceptance code or mask
    // that is no hexadecimal number; with both, the keys go to the code, the first of them.
    {"CanBusTypedRateCorrected",
     1016,
     -1,
     {pickRow(3701), chooseUntilEnabled(3704, 1293), typeInto(1293, "123457")},
     3705,
     1293},
    {"CanBusCodeNotHex", 1016, -1, {pickRow(3701), typeInto(3707, "XYZ")}, 3705, 3707},
    {"CanBusMaskNotHex", 1016, -1, {pickRow(3701), typeInto(3709, "G1")}, 3705, 3709},
    {"CanBusCodeAndMaskNotHex", 1016, -1, {pickRow(3701), typeInto(3709, "G1"), typeInto(3707, "XYZ")}, 3705, 3707},
};

INSTANTIATE_TEST_SUITE_P(Channel, RefusalFocusAuditTest, testing::ValuesIn(kChannelRows), rowName);

// The protocol pages and the dialogs they open: an entry picked, a value typed.
const AuditRow kProtocolRows[] = {
    {"ModbusSlaveStartOutOfRange", 117, -1, {pickRow(1264), typeInto(2324, "99999999")}, 2328, 2324},
    {"ModbusSlaveAddressTaken", 117, -1, {pickRow(1264, 1), typeInto(2324, "300")}, 2328, 2324},
    {"ModbusMasterKeepAliveOutOfRange",
     105,
     -1,
     {pickRow(2137, 0), tick(1232), typeInto(1233, "99999999")},
     2161,
     1233},
    {"ModbusMasterAddressOfAnotherDevice", 105, -1, {pickRow(2137, 0), typeInto(3142, "127.0.5.3")}, 2161, 3142},
    {"ModbusMasterSerialUnitTaken",
     105,
     -1,
     {pickRow(2137, 1), chooseIndex(2376, 1), typeInto(2144, "Pump A"), typeInto(2168, "5"), click(2159),
      typeInto(2144, "Pump B")},
     2159,
     2168},
    {"ModbusMasterPollingOutOfRange", 105, -1, {pickRow(2137, 0), typeInto(2149, "99999999")}, 2161, 2149},
    {"ModbusCommandNameEmpty", 105, -1, {pickRow(2137)}, 2786, 2454, 3398, {pickRow(2451, 3), typeInto(2454, "")}},
    {"ModbusCommandWithoutTags",
     105,
     -1,
     {pickRow(2137)},
     2786,
     3696,
     3398,
     {pickRow(2451, 3), pickAllRows(3696), click(1284)}},
    {"ModbusCommandTotalOutOfRange",
     105,
     -1,
     {pickRow(2137)},
     2786,
     3188,
     3398,
     {pickRow(2451), typeInto(3188, "99999")}},
    {"ModbusCommandStartPastTheEnd",
     105,
     -1,
     {pickRow(2137)},
     2786,
     2456,
     3398,
     {pickRow(2451), typeInto(3188, "200"), typeInto(2456, "65535")}},
    {"ModbusCommandScanRateOutOfRange",
     105,
     -1,
     {pickRow(2137)},
     2786,
     1292,
     3398,
     {pickRow(2451), typeInto(3188, "200"), typeInto(1292, "0")}},
    {"Dnp3AdvancedFragmentSizeOutOfRange", 129, -1, {}, 3831, 3824, 3883, {typeInto(3824, "99999999")}},
    {"Dnp3AnalogDeadbandOutOfRange",
     130,
     2,
     {inDialog(1153, {pickRowShowing(3554, 1, "S6_AI0_Value"), click(1)}), pickRowOffering(3151, 3858),
      chooseUntilEnabled(3858, 1416), chooseIndex(1422, 0), typeInto(1416, "101")},
     3862,
     1416},
    {"Dnp3CounterChangeOutOfRange", 130, 4, {pickRow(3151, 0), typeInto(1406, "99999999999")}, 3862, 1406},
    {"TavoIntervalOutOfRange", 132, -1, {pickRow(2357), tick(2359), typeInto(2360, "0")}, 3565, 2360},
};

INSTANTIATE_TEST_SUITE_P(Protocol, RefusalFocusAuditTest, testing::ValuesIn(kProtocolRows), rowName);

// The system pages and the alarm recipients.
const AuditRow kSystemAndAlarmRows[] = {
    {"LanAddressOfTheOtherInterface", 1001, -1, {pickRow(2386, 0), typeInto(3124, "192.168.126.254")}, 2417, 3124},
    {"TimeIntervalOutOfRange", 133, -1, {typeInto(2856, "time.example.org"), typeInto(2858, "0")}, 3104, 2858},
    {"SmsRecipientNotAPhoneNumber",
     138,
     -1,
     {pickRow(3646)},
     1036,
     1039,
     1076,
     {typeInto(1039, "12+34"), typeInto(1108, "Anna")}},
    {"SmsRecipientNameWithASeparator",
     138,
     -1,
     {pickRow(3646)},
     1036,
     1108,
     1076,
     {typeInto(1039, "0912345678"), typeInto(1108, "An;na")}},
};

INSTANTIATE_TEST_SUITE_P(SystemAndAlarm, RefusalFocusAuditTest, testing::ValuesIn(kSystemAndAlarmRows), rowName);

// A HART sensor whose tags a service uses, deleted in the sensors dialog: once the dialog is left
// with OK the page refuses the change, and the keys are in the channel list whose sensor it keeps.
class HartSensorInUseTest : public RefusalAuditFixture {
protected:
    std::set<QString> tagAddresses() const
    {
        std::set<QString> addresses;
        for (const TagRecord& tag : model().Tags)
            addresses.insert(tag.ResID);
        return addresses;
    }
};

TEST_F(HartSensorInUseTest, TheKeysAreInTheChannelList)
{
    ASSERT_NO_FATAL_FAILURE(showPage(212));
    QWidget& page = *shownPage()->window();
    ASSERT_NO_FATAL_FAILURE(pickRow(3783, 0)(page));
    const std::set<QString> before = tagAddresses();
    ASSERT_NO_FATAL_FAILURE(inDialog(1401, {chooseUntilEnabled(1369, 3804), typeInto(3804, "17"), typeInto(3806, "200"),
                                            typeInto(3808, "1234"), click(3809), click(1377)})(page));
    int used = 0;
    for (const QString& address : tagAddresses()) {
        if (!before.count(address)) {
            model().AddTagServiceUse(address, ServiceId::ModbusSlave, 0);
            ++used;
        }
    }
    ASSERT_GT(used, 0) << "the sensor made no tags";
    boxes.Clear();
    ASSERT_NO_FATAL_FAILURE(inDialog(1401, {pickRow(1365, 0), click(3811), click(1377)})(page));
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    expectKeysIn(shownControl(page, 3783));
}

} // namespace
