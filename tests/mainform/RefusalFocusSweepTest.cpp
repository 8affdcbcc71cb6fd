// A refusal on every page kind, as a user meets it: a bad value in a field, then the page's button
// clicked, so the keys were on the button. Once the box is answered the keys are back in the field
// the box speaks of, and the field shows in the property pane, scrolled into view when it was not.
#include "MainWindowFixture.h"

#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

struct RefusalCase {
    const char* name;
    int formId;
    int listId;   // the list whose first row is selected first; 0: none
    int fieldId;  // the field given a value the page refuses
    const char* value;
    int buttonId; // Apply, Add or Modify
    std::function<void(CPropertyUIDialog&)> prepare = {}; // what makes the field take a value
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

// The input range that asks for a burn-out value.
void chooseBurnOutRange(CPropertyUIDialog& page)
{
    auto* range = qobject_cast<QComboBox*>(page.control(3442));
    ASSERT_NE(range, nullptr);
    const int burnOut = range->findData(4);
    ASSERT_GE(burnOut, 0);
    range->setCurrentIndex(burnOut);
}

class RefusalFocusSweepTest : public RichProjectWindowFixture, public testing::WithParamInterface<RefusalCase> {
protected:
    void typeOver(QWidget& field, const QString& text)
    {
        if (qobject_cast<CIPAddressCtrl*>(&field)) {
            shownPage()->setItemText(GetParam().fieldId, text);
            return;
        }
        auto* edit = qobject_cast<QLineEdit*>(&field);
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // The field's whole rectangle inside the viewport of every scroll area holding it.
    static bool showsWhole(QWidget& field)
    {
        for (QWidget* holder = field.parentWidget(); holder; holder = holder->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(holder);
            if (!area)
                continue;
            const QRect place(field.mapTo(area->viewport(), QPoint(0, 0)), field.size());
            if (!area->viewport()->rect().contains(place))
                return false;
        }
        return true;
    }

    // The case's page shown, its row selected and its field holding the value the page refuses.
    void typeRefusedValue(const RefusalCase& c)
    {
        QTreeWidgetItem* node = nodeOf(c.formId);
        ASSERT_NE(node, nullptr);
        clickNode(node);
        ASSERT_EQ(shownFormId(), c.formId);
        CPropertyUIDialog& page = *shownPage();
        if (c.listId != 0) {
            auto* list = qobject_cast<CListCtrlEx*>(page.control(c.listId));
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->GetItemCount(), 0);
            list->SelectRow(0);
            QApplication::processEvents();
        }
        if (c.prepare) {
            ASSERT_NO_FATAL_FAILURE(c.prepare(page));
        }
        QWidget* field = page.control(c.fieldId);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled());
        ASSERT_NO_FATAL_FAILURE(typeOver(*field, QString::fromUtf8(c.value)));
    }

    // The refused value typed, the keys left in its field; the page's button that checks it.
    void typeWithTheKeysInTheField(const RefusalCase& c, QWidget*& field, QAbstractButton*& button)
    {
        ASSERT_NO_FATAL_FAILURE(typeRefusedValue(c));
        field = shownPage()->control(c.fieldId);
        ASSERT_TRUE(field->hasFocus());
        button = qobject_cast<QAbstractButton*>(shownPage()->control(c.buttonId));
        ASSERT_NE(button, nullptr);
    }

    void expectKeysIn(const QWidget& field) const
    {
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == &field || field.isAncestorOf(focused))
            << "the keys are in a " << (focused ? focused->metaObject()->className() : "no control") << " \""
            << (focused ? focused->accessibleName().toStdString() : "")
            << "\" after: " << boxes.texts().join(u' ').toStdString();
    }
};

TEST_P(RefusalFocusSweepTest, TheKeysAreBackInTheRefusedField)
{
    const RefusalCase& c = GetParam();
    // A low window: the property pane scrolls, as on a laptop.
    frame.resize(kScreen.width(), 560);
    ASSERT_NO_FATAL_FAILURE(typeRefusedValue(c));
    CPropertyUIDialog& page = *shownPage();
    QWidget* field = page.control(c.fieldId);
    // The pane scrolled back to its top, as the user left it to reach the button.
    if (auto* area = frame.GetPropertyForm()->findChild<QScrollArea*>())
        area->ensureVisible(0, 0);
    QWidget* button = page.control(c.buttonId);
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1) << "the page refuses " << c.value;
    expectKeysIn(*field);
    EXPECT_TRUE(showsWhole(*field)) << "the refused field is scrolled out of view";
}

const RefusalCase kRefusalCases[] = {
    {"AnalogInputBurnOutValue", 204, 2691, 3512, "4.5", 3404, chooseBurnOutRange},
    {"Dnp3LocalPort", 129, 0, 3875, "70000", 3884},
    {"EmailUserNameEmpty", 137, 3645, 3649, "", 3657},
    {"ModbusMasterTcpPort", 105, 2137, 2153, "70000", 2161},
    {"LanAddressNotUsable", 1001, 2386, 3124, "0.0.0.0", 2417},
    {"DigitalInOutFilterOutOfRange", 203, 1004, 1005, "99999999", 1018},
    {"HighSpeedAnalogPreCountEmpty", 206, 1026, 3627, "", 1024},
    {"HartRetriesOutOfRange", 212, 3783, 1372, "999", 3790},
};

INSTANTIATE_TEST_SUITE_P(Pages, RefusalFocusSweepTest, testing::ValuesIn(kRefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The pulse mode of an output channel, whose frequency edit is checked as the user leaves it.
void choosePulseOutput(CPropertyUIDialog& page, int directionId, int modeId)
{
    for (const auto& [id, index] : {std::pair{directionId, 1}, std::pair{modeId, 1}}) {
        if (id == 0)
            continue;
        auto* combo = qobject_cast<QComboBox*>(page.control(id));
        ASSERT_NE(combo, nullptr);
        ASSERT_GT(combo->count(), index);
        combo->setCurrentIndex(index);
    }
}

// The pushed tag's interval edit, enabled by its box as the user enables it.
void chooseIntervalUpdate(CPropertyUIDialog& page)
{
    auto* box = qobject_cast<QAbstractButton*>(page.control(2359));
    ASSERT_NE(box, nullptr);
    if (!box->isChecked())
        box->click();
    ASSERT_TRUE(box->isChecked());
}

// A field checked as the user leaves it, left by a click on Apply: the press takes the focus from
// the field first, and Apply checks it again. One box says why, then the keys are in the field.
class MouseApplyRefusalTest : public RefusalFocusSweepTest {};

TEST_P(MouseApplyRefusalTest, OneBoxThenTheKeysAreInTheField)
{
    QWidget* field = nullptr;
    QAbstractButton* apply = nullptr;
    ASSERT_NO_FATAL_FAILURE(typeWithTheKeysInTheField(GetParam(), field, apply));
    // A click as the window system delivers it: the press moves the focus before the button sees it.
    QTest::mouseClick(apply, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    expectKeysIn(*field);
    boxes.Clear();
    // Once more with the value unchanged: again one box.
    QTest::mouseClick(apply, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    expectKeysIn(*field);
}

const RefusalCase kMouseApplyCases[] = {
    {"HighSpeedAnalogRateZero", 206, 1026, 3621, "0", 1024},
    {"HighSpeedAnalogRateOverRange", 206, 1026, 3621, "10001", 1024},
    {"DigitalOutputFrequency", 202, 1000, 3525, "5000", 1001,
     [](CPropertyUIDialog& page) { choosePulseOutput(page, 0, 1003); }},
    {"DigitalInOutFrequency", 203, 1004, 3688, "5000", 1018,
     [](CPropertyUIDialog& page) { choosePulseOutput(page, 3106, 3508); }},
    {"SnmpAgentTagsStartOverRange", 145, 0, 3749, "99999999", 1245},
    {"TavoTagsIntervalZero", 132, 2357, 2360, "0", 3565, chooseIntervalUpdate},
    {"TavoTagsIntervalOverRange", 132, 2357, 2360, "65536", 3565, chooseIntervalUpdate},
};

INSTANTIATE_TEST_SUITE_P(Pages, MouseApplyRefusalTest, testing::ValuesIn(kMouseApplyCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The same field and the button's shortcut key, which clicks the button a moment later. The pages
// give Apply no key of their own, so the test gives it one as a mnemonic would: one box, and the
// value stays as typed with the keys in it.
class ShortcutApplyRefusalTest : public RefusalFocusSweepTest {};

TEST_P(ShortcutApplyRefusalTest, OneBoxThenTheKeysAreInTheField)
{
    const RefusalCase& c = GetParam();
    QWidget* field = nullptr;
    QAbstractButton* apply = nullptr;
    ASSERT_NO_FATAL_FAILURE(typeWithTheKeysInTheField(c, field, apply));
    apply->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    for (int press = 0; press < 2; ++press) {
        boxes.Clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(!boxes.texts().isEmpty());
        QTRY_VERIFY(!apply->isDown()); // the click has come
        QApplication::processEvents();
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
        expectKeysIn(*field);
        EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), QString::fromUtf8(c.value)) << "kept as typed to be mended";
    }
}

const RefusalCase kShortcutApplyCases[] = {
    {"HighSpeedAnalogRateZero", 206, 1026, 3621, "0", 1024},
    {"SnmpAgentTagsStartOverRange", 145, 0, 3749, "99999999", 1245},
    {"TavoTagsIntervalOverRange", 132, 2357, 2360, "65536", 3565, chooseIntervalUpdate},
};

INSTANTIATE_TEST_SUITE_P(Pages, ShortcutApplyRefusalTest, testing::ValuesIn(kShortcutApplyCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A button that acts on the selected entry, pressed with none selected: once the box is answered
// the keys are in the list, where the user picks one.
struct NothingSelectedCase {
    const char* name;
    int formId;
    int listId;
    int buttonId;
};

void PrintTo(const NothingSelectedCase& c, std::ostream* out)
{
    *out << c.name;
}

class NothingSelectedFocusTest : public RichProjectWindowFixture,
                                 public testing::WithParamInterface<NothingSelectedCase> {};

TEST_P(NothingSelectedFocusTest, TheKeysAreInTheList)
{
    const NothingSelectedCase& c = GetParam();
    QTreeWidgetItem* node = nodeOf(c.formId);
    ASSERT_NE(node, nullptr);
    clickNode(node);
    ASSERT_EQ(shownFormId(), c.formId);
    auto* list = qobject_cast<CListCtrlEx*>(shownPage()->control(c.listId));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    list->clearSelection();
    QWidget* button = shownPage()->control(c.buttonId);
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), list)
        << "the keys are in a " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no control");
}

const NothingSelectedCase kNothingSelectedCases[] = {
    {"AnalogInputApply", 204, 2691, 3404},
    {"SmtpServerModify", 125, 2196, 2136},
    {"SmtpServerDelete", 125, 2196, 2139},
    {"LanApply", 1001, 2386, 2417},
    {"HartSensors", 212, 3783, 1401},
    {"SerialApply", 1000, 2418, 2439},
};

INSTANTIATE_TEST_SUITE_P(Pages, NothingSelectedFocusTest, testing::ValuesIn(kNothingSelectedCases),
                         [](const testing::TestParamInfo<NothingSelectedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
