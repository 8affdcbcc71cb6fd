// Every page of the page table walked with the keyboard alone, in a window shown at 1366 x 768:
// Tab from the device tree goes through every enabled control of the page and comes back round to
// the tree, Shift+Tab the same way backwards, and no list (nor any other control) keeps the focus;
// Enter presses each page button with the focus. Every device dialog walked with Tab in its own
// modal loop: the controls in the order they stand on screen, OK and Cancel last, and the button
// with the focus framed otherwise than the default button.
#include "CMainFrame.h"

#include "CAlarmEmail.h"
#include "CTimeSyncDlg.h"
#include "CToolBaseDlg.h"
#include "CUpdateDlg.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CPropertyForm.h"
#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CPropertyUIDialog.h"
#include "DeviceDialogIds.h"
#include "ILogLineSink.h"
#include "FilledProject.h"
#include "ModalDialogCanceller.h"
#include "PropertyPageTable.h"
#include "RecordingMessageBoxService.h"
#include "RichProject.h"
#include "ScopedMessageBoxService.h"
#include "WidgetScreenshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr QSize kScreen{1366, 768};
// Far more stops than any page has: a walk that does not come back round by then is stuck.
constexpr int kMostTabs = 300;
// The stops a stuck walk names, from its end.
constexpr int kShownStops = 8;

QString nameOf(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("<no focus>");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// What one walk met: the controls that had the focus on the way, in order, and where it got stuck.
struct TabWalk {
    QList<QWidget*> reached;
    QString stuck; // empty when the walk came back round to where it started
};

class PageTabWalkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        frame.resize(kScreen);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    QTreeWidget* tree() const { return frame.GetDeviceForm()->tree(); }
    CPropertyUIDialog* shownPage() const { return frame.GetPropertyForm()->VisiblePage(); }

    // A new project of the model with every free slot filled, saved and opened in the frame.
    void OpenFilledProject(const QString& modelName)
    {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("plant.pelx"));
        ASSERT_TRUE(FilledProject::SaveFilledProject(modelName, path));
        frame.OnOpenCommandLineProject(path);
        ASSERT_FALSE(frame.GetDeviceForm()->IsTreeEmpty());
    }

    // Presses Tab (Shift+Tab backwards) into whatever has the focus until the focus is back on the
    // tree; a key that leaves the focus where it was ends the walk as stuck.
    TabWalk Walk(bool forward)
    {
        TabWalk walk;
        tree()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        for (int step = 0; step < kMostTabs; ++step) {
            QWidget* from = QApplication::focusWidget();
            if (!from) {
                walk.stuck = QStringLiteral("the focus was lost");
                return walk;
            }
            QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QApplication::processEvents();
            QWidget* to = QApplication::focusWidget();
            if (to == tree())
                return walk;
            if (to == from) {
                walk.stuck = nameOf(from);
                return walk;
            }
            walk.reached.append(to);
        }
        QStringList last;
        for (const QWidget* widget : walk.reached.mid(walk.reached.size() - kShownStops))
            last << nameOf(widget);
        walk.stuck = QStringLiteral("never back at the tree, going round ") + last.join(QStringLiteral(", "));
        return walk;
    }

    // The page's stops a user can tab to: each control shown, enabled and taking the focus itself,
    // as a list of one; a group of radio buttons is one stop, reached on any of its buttons (Tab
    // goes to the checked one, the arrows go round the group).
    static QList<QList<QWidget*>> TabStops(const QWidget& page)
    {
        QList<QList<QWidget*>> stops;
        QHash<const QObject*, qsizetype> radioGroups; // group or parent -> index in stops
        for (QWidget* control : page.findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus) ||
                control->focusProxy())
                continue;
            const auto* radio = qobject_cast<QRadioButton*>(control);
            if (!radio || !(radio->group() || radio->autoExclusive())) {
                stops.append(QList<QWidget*>{control});
                continue;
            }
            const QObject* group = radio->group() ? static_cast<const QObject*>(radio->group()) : radio->parent();
            if (!radioGroups.contains(group)) {
                radioGroups.insert(group, stops.size());
                stops.append(QList<QWidget*>{});
            }
            stops[radioGroups.value(group)].append(control);
        }
        return stops;
    }

    // Walks the shown page both ways and checks each walk against the page's tab stops.
    void WalkShownPage(const QString& label)
    {
        CPropertyUIDialog* page = shownPage();
        ASSERT_NE(page, nullptr) << label.toStdString();
        const QList<QList<QWidget*>> stops = TabStops(*page);
        for (bool forward : {true, false}) {
            SCOPED_TRACE(label.toStdString() + (forward ? ", Tab" : ", Shift+Tab"));
            const TabWalk walk = Walk(forward);
            EXPECT_EQ(walk.stuck.toStdString(), "") << "the focus stayed in this control";
            QStringList missed;
            for (const QList<QWidget*>& stop : stops) {
                const bool reached = std::any_of(stop.begin(), stop.end(),
                                                 [&](QWidget* control) { return walk.reached.contains(control); });
                if (!reached)
                    missed << nameOf(stop.first());
            }
            missed.sort();
            EXPECT_EQ(missed.join(QStringLiteral("; ")).toStdString(), "") << "never reached";
            for (QWidget* reached : walk.reached) {
                if (qobject_cast<QAbstractItemView*>(reached) && page->isAncestorOf(reached))
                    ++listsLeft;
            }
        }
    }

    // Shows every page of the page table once and hands it to visit: the pages of each node of
    // the two filled projects, then the rows no node leads to, shown for a node of their own.
    void VisitEveryPage(const std::function<void(const QString& label)>& visit)
    {
        for (const char* model : {"ulTEK 4100-CPU15-C-T", "ulTEK 2300-C-T"}) {
            ASSERT_NO_FATAL_FAILURE(OpenFilledProject(QString::fromLatin1(model)));
            for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
                const auto node = CDeviceForm::NodeInfo(*it);
                if (!node || walked.contains(node->formId))
                    continue;
                tree()->setCurrentItem(*it);
                QApplication::processEvents();
                if (shownPage()) {
                    visit(QStringLiteral("%1 (form %2)").arg((*it)->text(0)).arg(node->formId));
                    walked.insert(node->formId);
                }
            }
        }
        for (const PropertyPageKind& kind : kPropertyPageTable) {
            if (walked.contains(kind.formId))
                continue;
            TreeNodeInfo node;
            node.formId = kind.formId;
            node.shownText = QString::fromLatin1(kind.pageClass);
            frame.GetPropertyForm()->SelectNodePage(node);
            QApplication::processEvents();
            if (shownPage()) {
                visit(QStringLiteral("%1 (form %2, no node)").arg(node.shownText).arg(kind.formId));
                walked.insert(kind.formId);
            }
        }
        for (const PropertyPageKind& kind : kPropertyPageTable)
            EXPECT_TRUE(walked.contains(kind.formId)) << kind.pageClass << " was not visited";
    }

    // The page's buttons Enter may press: push buttons, not check boxes or radio buttons.
    static QList<QPointer<QAbstractButton>> PushButtons(const QWidget& page)
    {
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* button : page.findChildren<QAbstractButton*>())
            if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button))
                buttons.append(button);
        return buttons;
    }

    // Enter on each button of the shown page that a user can tab to, with the focus on it: the
    // button is pressed once. What the press does runs as after a click (its boxes recorded, a
    // dialog it opens cancelled).
    void PressEnterOnEveryButton(const QString& label)
    {
        CPropertyUIDialog* page = shownPage();
        ASSERT_NE(page, nullptr) << label.toStdString();
        for (const QPointer<QAbstractButton>& button : PushButtons(*page)) {
            // A press before may have taken it away or switched it off.
            if (!button || !button->isVisible() || !button->isEnabled() || !(button->focusPolicy() & Qt::TabFocus))
                continue;
            // A dialog a press before opened and closed may have left another window active.
            frame.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
            button->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), button.data()) << label.toStdString();
            int presses = 0;
            const QMetaObject::Connection counting =
                QObject::connect(button, &QAbstractButton::clicked, [&presses] { ++presses; });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            QObject::disconnect(counting);
            EXPECT_EQ(presses, 1) << label.toStdString() << ": " << nameOf(button).toStdString() << " "
                                  << button->text().toStdString();
            ++buttonsPressed;
        }
    }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
    QSet<int> walked;       // form ids whose page was visited
    int listsLeft = 0;      // lists of pages that Tab entered and left again
    int buttonsPressed = 0; // page buttons Enter was pressed on
};

TEST_F(PageTabWalkTest, TabAndShiftTabFromTheTreeReachEveryControlOfEveryPageAndLeaveEveryList)
{
    VisitEveryPage([this](const QString& label) { WalkShownPage(label); });
    EXPECT_GT(listsLeft, 0) << "the walks passed through lists";
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(PageTabWalkTest, EnterPressesTheFocusedButtonOfEveryPage)
{
    const ModalDialogCanceller cancelDialogs;
    VisitEveryPage([this](const QString& label) { PressEnterOnEveryButton(label); });
    EXPECT_GT(buttonsPressed, 50) << "the pages' Add, Modify, Delete and Apply buttons";
}

// The user's own case: on the e-mail alarm page, Enter on the focused Modify modifies the entry
// as Space does.
TEST_F(PageTabWalkTest, EnterOnTheFocusedModifyOfTheEmailAlarmPageModifiesTheEntry)
{
    constexpr int kEmailAlarmForm = 137;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("rich.pelx"));
    ASSERT_TRUE(WriteRichProject(path));
    frame.OnOpenCommandLineProject(path);
    TreeNodeInfo node;
    node.formId = kEmailAlarmForm;
    frame.GetPropertyForm()->SelectNodePage(node);
    QApplication::processEvents();
    CPropertyUIDialog* page = shownPage();
    ASSERT_NE(page, nullptr);
    CListCtrlEx* entries = page->MainList();
    ASSERT_NE(entries, nullptr);
    ASSERT_GT(entries->GetItemCount(), 0) << "the project has e-mail alarms";
    entries->SelectRow(0);
    CListCtrlEx* log = frame.GetLogForm()->list();
    const auto modifiedLines = [log] {
        int count = 0;
        for (int row = 0; row < log->GetItemCount(); ++row)
            for (int column = 0; column < log->GetColumnCount(); ++column)
                count += log->GetItemText(row, column).contains(QStringLiteral("Entry 1 modified")) ? 1 : 0;
        return count;
    };
    auto* modify = page->item<QAbstractButton>(AlarmEmailIds::kButtonModify);
    ASSERT_NE(modify, nullptr);
    ASSERT_TRUE(modify->isEnabled());
    for (const int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        const int before = modifiedLines();
        modify->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), modify);
        QTest::keyClick(modify, static_cast<Qt::Key>(key));
        QApplication::processEvents();
        EXPECT_EQ(modifiedLines(), before + 1);
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

} // namespace

namespace {

// ---- the device dialogs ----

struct DroppedLines : ILogLineSink {
    void AddLogLine(const QString&) override {}
};

constexpr int kDeviceCommands[] = {
    kCmdSendConfiguration, kCmdDeviceInformation, kCmdTimeSync,   kCmdRestart,       kCmdReset,
    kCmdModuleFirmware,    kCmdSendFileForProcessing, kCmdReadConfiguration, kCmdWarmReset, kCmdCalibration,
    kCmdChangePassword,    kCmdIecReset,          kCmdIecResources, kCmdLogSettings,   kCmdDiagnosticConsole,
};

// A control's place in the dialog.
QRect placeIn(const QWidget& dialog, const QWidget& control)
{
    return QRect(control.mapTo(&dialog, QPoint(0, 0)), control.size());
}

// b stands before a on screen: wholly above it, or beside it on its left.
bool standsBefore(const QRect& b, const QRect& a)
{
    if (b.bottom() < a.top())
        return true;
    const bool sideBySide = b.top() <= a.bottom() && a.top() <= b.bottom();
    return sideBySide && b.right() < a.left();
}

// The pixels that differ between two pictures of one button, within a band along its edge where
// the frames are drawn (the label in the middle left out).
int frameBandDifferences(const QImage& a, const QImage& b)
{
    constexpr int kBand = 5;
    if (a.size() != b.size())
        return -1;
    int differences = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inBand = x < kBand || y < kBand || x >= a.width() - kBand || y >= a.height() - kBand;
            differences += inBand && a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    return differences;
}

// Each device dialog runs in its own modal loop; the test's steps run inside it.
class DeviceDialogKeyboardTest : public testing::Test {
protected:
    // Builds the dialog of the command, runs it and calls steps inside its modal loop once it is
    // active; the steps end it.
    void RunDialog(int command, const std::function<void(CToolBaseDlg&)>& steps)
    {
        CToolBaseDlg dialog(model, &log, command, QString());
        ASSERT_TRUE(dialog.Create());
        bool ran = false;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.activateWindow();
            if (QTest::qWaitForWindowActive(&dialog)) {
                steps(dialog);
                ran = true;
            }
            dialog.done(QDialog::Rejected);
        });
        dialog.DoModal();
        EXPECT_TRUE(ran) << "the dialog never became active";
    }

    // Tab (Shift+Tab backwards) from the control with the focus until the focus is back on it:
    // the controls met on the way, the start first. Each step must leave the focus on a control
    // shown in the dialog.
    static QList<QWidget*> Walk(CToolBaseDlg& dialog, bool forward)
    {
        QList<QWidget*> met{QApplication::focusWidget()};
        for (int step = 0; step < kMostTabs; ++step) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QApplication::processEvents();
            QWidget* to = QApplication::focusWidget();
            EXPECT_NE(to, nullptr) << "no focus after " << step + 1 << " Tabs";
            if (!to)
                break;
            EXPECT_TRUE(to->isVisible() && to->isEnabled() && dialog.isAncestorOf(to)) << nameOf(to).toStdString();
            if (to == met.first())
                return met;
            met.append(to);
        }
        ADD_FAILURE() << "the walk never came back round";
        return met;
    }

    static QString names(const QList<QWidget*>& controls)
    {
        QStringList out;
        for (const QWidget* control : controls)
            out << nameOf(control);
        return out.join(QStringLiteral(", "));
    }

    static constexpr int kMostTabs = 60;
    CDataCenter model;
    DroppedLines log;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
};

TEST_F(DeviceDialogKeyboardTest, TabWalksEveryDeviceDialogInTheOrderOnScreenWithOkAndCancelLast)
{
    for (const int command : kDeviceCommands) {
        SCOPED_TRACE(command);
        RunDialog(command, [](CToolBaseDlg& dialog) {
            // The clock's date and time fields take the focus once a time of one's own is chosen.
            if (CTimeSyncDlg* clock = dialog.timeSyncPage())
                clock->item<QRadioButton>(kRadioUseGivenTime)->click();
            QWidget* device = dialog.control(kComboDeviceAddress);
            device->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), device) << "the device box takes the focus";
            const QList<QWidget*> forward = Walk(dialog, true);
            const QString walked = names(forward);
            for (qsizetype i = 1; i < forward.size(); ++i)
                EXPECT_FALSE(standsBefore(placeIn(dialog, *forward[i]), placeIn(dialog, *forward[i - 1])))
                    << nameOf(forward[i]).toStdString() << " comes after " << nameOf(forward[i - 1]).toStdString()
                    << " but stands before it: " << walked.toStdString();
            ASSERT_GE(forward.size(), 4);
            EXPECT_EQ(forward.last(), dialog.control(IDCANCEL)) << walked.toStdString();
            // OK waits for the settings read before it on the log settings.
            if (dialog.control(IDOK)->isEnabled()) {
                EXPECT_EQ(forward[forward.size() - 2], dialog.control(IDOK)) << walked.toStdString();
            }

            QList<QWidget*> backward = Walk(dialog, false);
            std::reverse(backward.begin() + 1, backward.end());
            EXPECT_EQ(names(backward), walked) << "Shift+Tab goes the same way back";

            // Every control a user can reach is on the way.
            QStringList missed;
            for (QWidget* control : dialog.findChildren<QWidget*>())
                if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) &&
                    !control->focusProxy() && !qobject_cast<QRadioButton*>(control) && !forward.contains(control))
                    missed << nameOf(control);
            EXPECT_EQ(missed.join(QStringLiteral(", ")).toStdString(), "");
        });
    }
}

// The file dialogs' own case: the file field and Browse come before OK, and each takes what is
// typed or pressed.
TEST_F(DeviceDialogKeyboardTest, ReadConfigurationTakesItsFileFieldBeforeOk)
{
    RunDialog(kCmdReadConfiguration, [](CToolBaseDlg& dialog) {
        QWidget* device = dialog.control(kComboDeviceAddress);
        device->setFocus(Qt::TabFocusReason);
        QWidget* field = dialog.filePage()->control(kEditFilePath);
        QStringList stops;
        for (int tab = 0; tab < 6 && QApplication::focusWidget() != dialog.control(IDOK); ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops << nameOf(QApplication::focusWidget());
            if (QApplication::focusWidget() == field)
                QTest::keyClicks(field, QStringLiteral("plant.cfg"));
        }
        EXPECT_EQ(dialog.filePage()->itemText(kEditFilePath), QStringLiteral("plant.cfg")) << stops.join(u',').toStdString();
        const QStringList expected{nameOf(dialog.control(kButtonSearchDevices)), nameOf(field),
                                   nameOf(dialog.filePage()->control(kButtonBrowseFile)), nameOf(dialog.control(IDOK))};
        EXPECT_EQ(stops, expected);
    });
}

// The button with the focus draws a frame the default button does not: OK with the focus looks
// otherwise than OK as the default while the device box has the focus, and so does every button
// against itself without the focus.
TEST_F(DeviceDialogKeyboardTest, TheFocusedButtonsFrameDiffersFromTheDefaultButtonsFrame)
{
    RunDialog(kCmdReadConfiguration, [](CToolBaseDlg& dialog) {
        auto* ok = dialog.item<QPushButton>(IDOK);
        QWidget* device = dialog.control(kComboDeviceAddress);
        device->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(ok->isDefault()) << "OK is the default while a field has the focus";
        const QImage okAsDefault = ok->grab().toImage();
        for (const int id : {kButtonSearchDevices, IDOK, IDCANCEL}) {
            SCOPED_TRACE(id);
            auto* button = dialog.item<QPushButton>(id);
            device->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QImage without = button->grab().toImage();
            // Tab to the button, as the user gets there.
            for (int tab = 0; tab < 10 && QApplication::focusWidget() != button; ++tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), button);
            QApplication::processEvents();
            const QImage focused = button->grab().toImage();
            EXPECT_GT(frameBandDifferences(without, focused), 2 * (button->width() + button->height()) / 4)
                << "the focus shows";
            if (id == IDOK) {
                EXPECT_GT(frameBandDifferences(okAsDefault, focused), 2 * (button->width() + button->height()) / 4)
                    << "the focus frame is not the default frame";
            }
        }
        SaveWidgetScreenshot(dialog, QStringLiteral("read-configuration-focus-on-cancel"));
    });
}

} // namespace
