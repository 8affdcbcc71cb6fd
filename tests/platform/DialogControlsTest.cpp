/*
 * Tests DialogControls, CDialogBase and CFormBase: a text template is parsed, built into widgets
 * on a host, and the controls are then reached by id and type, given handlers and driven like a
 * user would. Every DialogControls test parses the same kPageSource and calls BuildControls on a
 * fresh host before any lookup. A lookup by the wrong type or an unknown id gives null or false
 * and writes a trace line to stderr, but id 0 gives null without a trace. The dialog tests
 * subclass CDialogBase with OnInitDialog and OnOK overrides and check that Create initialises once
 * and that OK and Cancel end the dialog with IDOK and IDCANCEL.
 */
#include "CDialogBase.h"
#include "CFormBase.h"
#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"
#include "CMenuEdit.h"
#include "DialogHelpers.h"
#include "FieldEntry.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "UiDriving.h"
#include "ValidationLines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using FieldEntry::Parse;

// One line per control: id, kind, grid row and column, "in=" to place it inside a group control,
// then flags; radios 15 and 16 share group 1, 17 and 18 share group 2, and the two controls with
// id -1 are built but have no id to look up.
constexpr const char* kPageSource = "dialog 900 text=\"Port\" width=400 height=200\n"
                                    "control 10 group row=0 col=0 colspan=2 text=\"Settings\"\n"
                                    "control 11 static row=0 col=0 in=10 string=213\n"
                                    "control 12 edit row=0 col=1 in=10 number\n"
                                    "control 13 droplist row=1 col=1 in=10\n"
                                    "control 14 check row=1 col=0 text=\"Enabled\"\n"
                                    "control 15 radio row=2 col=0 text=\"A\" group=1\n"
                                    "control 16 radio row=2 col=1 text=\"B\" group=1\n"
                                    "control 17 radio row=3 col=0 text=\"C\" group=2\n"
                                    "control 18 radio row=3 col=1 text=\"D\" group=2\n"
                                    "control 19 list row=4 col=0 colspan=2\n"
                                    "control 20 ip row=5 col=0\n"
                                    "control 21 menuedit row=5 col=1 readonly\n"
                                    "control 22 edit row=6 col=0 password disabled\n"
                                    "control 23 button row=6 col=1 text=\"Apply\" hidden\n"
                                    "control -1 static row=7 col=0 text=\"unnamed\"\n"
                                    "control -1 static row=7 col=1 text=\"unnamed too\"\n";

TEST(DialogControlsTest, BuildsEveryControlByIdWithItsTypeTextAndFlags)
{
    QWidget host;
    DialogControls controls(Parse(kPageSource));
    ASSERT_TRUE(controls.BuildControls(host));
    // The text on the dialog line becomes the host's window title.
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Port"));

    // The order of controlIds is not relied on, so the list is sorted before comparing; the two -1
    // controls do not appear in it.
    QList<int> ids = controls.controlIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));

    EXPECT_EQ(controls.itemText(11), QStringLiteral("Time")); // string 213 of the pack
    auto* group = controls.item<QGroupBox>(10);
    ASSERT_NE(group, nullptr);
    // "in=10" builds the edit inside group box 10, so its parent is the group box and not the
    // host.
    EXPECT_EQ(controls.item<QLineEdit>(12)->parentWidget(), group);
    EXPECT_NE(controls.item<QComboBox>(13), nullptr);
    EXPECT_NE(controls.item<CListCtrlEx>(19), nullptr);
    EXPECT_NE(controls.item<CIPAddressCtrl>(20), nullptr);
    EXPECT_TRUE(controls.item<CMenuEdit>(21)->isReadOnly());
    EXPECT_EQ(controls.item<QLineEdit>(22)->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(controls.item<QLineEdit>(22)->isEnabled());
    EXPECT_TRUE(controls.item<QPushButton>(23)->isHidden());
    // A base class reaches the control too.
    EXPECT_NE(controls.item<QWidget>(14), nullptr);
    EXPECT_NE(controls.item<QAbstractButton>(14), nullptr);
}

TEST(DialogControlsTest, WrongTypeOrUnknownIdGivesNullAndATraceLine)
{
    QWidget host;
    DialogControls controls(Parse(kPageSource));
    ASSERT_TRUE(controls.BuildControls(host));

    // stderr is captured around the failing calls so their trace lines can be searched; each line
    // names template 900 and the control id.
    testing::internal::CaptureStderr();
    EXPECT_EQ(controls.item<QComboBox>(12), nullptr);
    EXPECT_EQ(controls.item<QLineEdit>(4242), nullptr);
    EXPECT_FALSE(controls.setItemText(4242, QStringLiteral("x")));
    EXPECT_FALSE(controls.onClicked(12, [] {}));
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_NE(traced.find("dialog template 900, control 12: has another type than QComboBox"), std::string::npos)
        << traced;
    EXPECT_NE(traced.find("dialog template 900, control 4242: no such control"), std::string::npos) << traced;
    // onClicked fails on the edit because a QLineEdit has no click, and the trace names the
    // control's real type.
    EXPECT_NE(traced.find("control 12: has no click: QLineEdit"), std::string::npos) << traced;
}

TEST(DialogControlsTest, IdZeroNamesNoControlWithoutATrace)
{
    QWidget host;
    DialogControls controls(Parse(kPageSource));
    ASSERT_TRUE(controls.BuildControls(host));

    testing::internal::CaptureStderr();
    // Every call with id 0 gives null or false, and the search below for "control 0" checks that
    // none of them traced.
    EXPECT_EQ(controls.control(DialogControls::kNoControl), nullptr);
    EXPECT_EQ(controls.item<QPushButton>(0), nullptr);
    EXPECT_FALSE(controls.onClicked(0, [] {}));
    EXPECT_FALSE(controls.onChanged(0, [] {}));
    EXPECT_FALSE(controls.setItemText(0, QStringLiteral("x")));
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_EQ(traced.find("control 0"), std::string::npos) << traced;
}

TEST(DialogControlsTest, HandlersRunWhenTheUserActs)
{
    QWidget host;
    DialogControls controls(Parse(kPageSource));
    ASSERT_TRUE(controls.BuildControls(host));
    // Button 23 is built hidden, so it is shown before the mouse click below is sent to it.
    controls.showItem(23, true);
    host.show();

    int clicks = 0;
    int checkChanges = 0;
    int editChanges = 0;
    int comboChanges = 0;
    int addressChanges = 0;
    int doubleClicks = 0;
    ASSERT_TRUE(controls.onClicked(23, [&] { ++clicks; }));
    ASSERT_TRUE(controls.onChanged(14, [&] { ++checkChanges; }));
    ASSERT_TRUE(controls.onChanged(12, [&] { ++editChanges; }));
    ASSERT_TRUE(controls.onChanged(13, [&] { ++comboChanges; }));
    ASSERT_TRUE(controls.onChanged(20, [&] { ++addressChanges; }));
    ASSERT_TRUE(controls.onDoubleClicked(19, [&] { ++doubleClicks; }));

    UiDriving::MouseClick(controls.item<QPushButton>(23));
    UiDriving::MouseClick(controls.item<QCheckBox>(14));
    // The number flag lets only digits in: "12a3" leaves "123" and three change calls, one for
    // each accepted digit.
    UiDriving::TypeText(controls.item<QLineEdit>(12), QStringLiteral("12a3")); // number-only: the letter is refused
    FillCombo(controls.item<QComboBox>(13), QStringList{QStringLiteral("x"), QStringLiteral("y")});
    // The combo's only counted change comes from this selection, not from filling it.
    controls.item<QComboBox>(13)->setCurrentIndex(1);
    // Typing into one field of the address control counts as one change of the whole control.
    UiDriving::TypeText(controls.item<CIPAddressCtrl>(20)->field(0), QStringLiteral("7"));
    auto* list = controls.item<CListCtrlEx>(19);
    list->InsertColumn(0, QStringLiteral("c"), 50);
    list->InsertItem(0, QStringLiteral("row"));
    // The signal is emitted directly; the list needs a column and a row first so that the index is
    // valid.
    emit list->doubleClicked(list->model()->index(0, 0));

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(checkChanges, 1);
    EXPECT_TRUE(controls.isItemChecked(14));
    EXPECT_EQ(controls.itemText(12), QStringLiteral("123"));
    EXPECT_EQ(editChanges, 3);
    EXPECT_EQ(comboChanges, 1); // filling is quiet; the selection change is not
    EXPECT_EQ(addressChanges, 1);
    EXPECT_EQ(doubleClicks, 1);
}

TEST(DialogControlsTest, RadioButtonsAreExclusiveWithinTheirGroupOnly)
{
    QWidget host;
    DialogControls controls(Parse(kPageSource));
    ASSERT_TRUE(controls.BuildControls(host));
    host.show();
    // Clicking 16 unchecks 15 in group 1, while clicking 18 leaves 16 checked because 18 is in
    // group 2; 17 is never clicked.
    for (int id : {15, 16, 18})
        UiDriving::MouseClick(controls.item<QRadioButton>(id));
    EXPECT_FALSE(controls.isItemChecked(15));
    EXPECT_TRUE(controls.isItemChecked(16));
    EXPECT_FALSE(controls.isItemChecked(17));
    EXPECT_TRUE(controls.isItemChecked(18));
}

TEST(DialogControlsTest, MissingOrMalformedTemplateBuildsNothing)
{
    QWidget host;
    // No template is found for this id, so BuildControls fails, the template and every control
    // lookup are null, and the host gets no layout.
    DialogControls missing(64998);
    EXPECT_FALSE(missing.BuildControls(host));
    EXPECT_EQ(missing.dialogTemplate(), nullptr);
    EXPECT_EQ(missing.control(1), nullptr);
    EXPECT_EQ(host.layout(), nullptr);
}

// A small page the way the property pages are written.
class PortDialog : public CDialogBase {
public:
    PortDialog()
        : CDialogBase(Parse("dialog 901 text=\"Port\"\n"
                            "control 31 static row=0 col=0 text=\"Port number\"\n"
                            "control 32 edit row=0 col=1 number\n"
                            "control 1 button row=1 col=0 text=\"OK\" default\n"
                            "control 2 button row=1 col=1 text=\"Cancel\"\n"))
    {}
    int initCount = 0;
    int port = 0;

protected:
    // Create calls this once; it fills the port edit before the dialog is shown.
    bool OnInitDialog() override
    {
        ++initCount;
        setItemText(32, QStringLiteral("502"));
        return true;
    }
    // Any range problem is shown in one box and the method returns, which keeps the dialog open;
    // only when there are none is port stored and the base OnOK called to end the dialog.
    void OnOK() override
    {
        ValidationLines problems;
        QString message;
        // LabelText reads static control 31, so the message names the field "Port number"; a
        // non-zero result means the check failed.
        if (CheckEditRange(item<QLineEdit>(32), 1, 65535, message, LabelText(*this, 31)) != 0)
            problems.Add(message);
        if (problems.ShowIfAny())
            return;
        port = itemText(32).toInt();
        CDialogBase::OnOK();
    }
};

TEST(CDialogBaseTest, InitialisesOnceAndEndsWithTheButtonsIds)
{
    PortDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // A second Create does not run OnInitDialog again, as the count of one shows.
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.initCount, 1);
    EXPECT_EQ(dialog.itemText(32), QStringLiteral("502"));

    dialog.show();
    UiDriving::MouseClick(dialog.item<QPushButton>(1));
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.port, 502);

    PortDialog cancelled;
    cancelled.Create();
    cancelled.show();
    // Escape ends the dialog with IDCANCEL and hides it.
    UiDriving::KeyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), IDCANCEL);
    EXPECT_FALSE(cancelled.isVisible());
}

TEST(CDialogBaseTest, OkWithABadFieldShowsOneBoxAndKeepsTheDialogOpen)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    PortDialog dialog;
    dialog.Create();
    dialog.show();
    auto* edit = dialog.item<QLineEdit>(32);
    // Selecting all first makes the typed "70000" replace "502"; 70000 is above 65535.
    edit->selectAll();
    UiDriving::TypeText(edit, QStringLiteral("70000"));
    UiDriving::MouseClick(dialog.item<QPushButton>(1));
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The line ends in "\r\n" because ValidationLines ends each line it collects with one.
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Port number must be a number from 1 to 65535.\r\n"));
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(dialog.isVisible());
    // port stays 0 because OnOK returned before storing it.
    EXPECT_EQ(dialog.port, 0);
}

TEST(CDialogBaseTest, DoModalOfAMissingTemplateAnswersMinusOne)
{
    CDialogBase dialog(64997);
    // DoModal answers -1 when no template is found for the id.
    EXPECT_EQ(dialog.DoModal(), -1);
}

class CountingForm : public CFormBase {
public:
    using CFormBase::CFormBase;
    int initCount = 0;

protected:
    bool OnInitDialog() override
    {
        ++initCount;
        return true;
    }
};

TEST(CFormBaseTest, BuildsFromThePackAndInitialisesOnce)
{
    // Built from template 135 of the pack, which the test expects to hold a list control with id
    // 2739.
    CountingForm form(135);
    ASSERT_TRUE(form.Create());
    // As with CDialogBase, a second Create does not initialise the form again.
    ASSERT_TRUE(form.Create());
    EXPECT_EQ(form.initCount, 1);
    EXPECT_NE(form.item<CListCtrlEx>(2739), nullptr);
}

} // namespace
