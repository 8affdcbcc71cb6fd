// The program's windows on a real X server with a window manager (openbox): a 1024 x 600 screen at
// 144 dpi. Each window opens inside the screen with its frame as the manager draws it, sized for
// what it holds, with no scroll bar its controls do not need; an in-place notice stays on the
// screen too.
#include "CAlarmSNMPTrapDlg.h"
#include "CIPAddressCtrl.h"
#include "CLaunchDlg.h"
#include "CNetworkInterfaceDlg.h"
#include "CPreferenceDlg.h"
#include "CSNMPProfilePage.h"
#include "CDataCenter.h"
#include "CTimeSyncDlg.h"
#include "CToolBaseDlg.h"
#include "CToolProgressBarDlg.h"
#include "DeviceDialogIds.h"
#include "ElidingLabel.h"
#include "InputNotice.h"
#include "MainFormIds.h"
#include "PageHarness.h"
#include "QtMessageBoxService.h"
#include "RealScreen.h"
#include "ScopedMessageBoxService.h"
#include "UiDriving.h"
#include "WindowSystemWait.h"
#include "../../dialog/FocusedKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The screen as the program sees it: 1024 x 600 pixels at 1.5 (144 dpi), no panel.
constexpr QRect kScreenArea(0, 0, 683, 400);
// A request limit and a wait that the progress window announces at its first tick.
constexpr std::chrono::seconds kRequestLimit{60};
constexpr std::chrono::milliseconds kQuiet{1};
constexpr std::chrono::milliseconds kFastTick{20};
// Waits until the condition holds (as QTRY_VERIFY does, but for GoogleTest to report), as long as
// the window manager and the X server may take on a machine as busy as this one is.
bool soon(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, WindowSystemWait::BoundMs());
}

class WindowsOnRealScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!RealScreenSkipReason().isEmpty())
            GTEST_SKIP() << RealScreenSkipReason().toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreenArea);
    }
};

// The screen as it shows, for a person to look at (build/test-artefacts/<name>.png).
void saveScreen(const QString& name)
{
    const QDir folder(QString::fromUtf8(PELANDRIX_TEST_ARTEFACT_DIR));
    folder.mkpath(QStringLiteral("."));
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder.filePath(name + QStringLiteral(".png")));
}

QString described(const QRect& r)
{
    return QStringLiteral("%1 x %2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The window with the frame the manager put round it, as the server tells it now.
QRect frameOf(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
}

// Waits until the window is on the screen, and, for a framed one, until the manager's frame is
// round it.
void waitShown(QWidget& window, bool framed = true)
{
    ASSERT_TRUE(WindowSystemWait::Until(std::string("the ") + window.metaObject()->className() + " shown",
                                        [&] { return WindowSystemWait::IsExposed(window); }));
    if (framed) {
        ASSERT_TRUE(soon([&] { return frameOf(window) != window.geometry(); })) << "no frame round the window";
    }
}

// What of the window lies off the screen: the window with its frame, and each shown button.
QStringList offScreen(QWidget& window)
{
    QStringList found;
    if (!kScreenArea.contains(frameOf(window)))
        found << QStringLiteral("the window with its frame, %1").arg(described(frameOf(window)));
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (button->isVisible() && !(kScreenArea.contains(place) && window.geometry().contains(place)))
            found << QStringLiteral("button \"%1\" %2").arg(button->text(), described(place));
    }
    return found;
}

// The scroll bars shown in the window: here every window's controls fit the screen, so each is
// one they do not need.
QStringList scrollBarsShown(QWidget& window)
{
    QStringList found;
    for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
        if (area->horizontalScrollBar()->isVisible())
            found << QStringLiteral("horizontal");
        if (area->verticalScrollBar()->isVisible())
            found << QStringLiteral("vertical");
    }
    return found;
}

// The buttons (check boxes and radio buttons too) whose words the window cuts.
QStringList cutButtons(QWidget& window)
{
    QStringList found;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->width() < button->sizeHint().width())
            found << QStringLiteral("\"%1\" %2 of %3").arg(button->text()).arg(button->width()).arg(button->sizeHint().width());
    }
    return found;
}

void expectFits(QWidget& window)
{
    EXPECT_EQ(offScreen(window).join(u'\n'), QString());
    EXPECT_EQ(scrollBarsShown(window).join(u'\n'), QString());
    EXPECT_EQ(cutButtons(window).join(u'\n'), QString());
}

// Runs the launch window and looks at it once it is shown; then closes it.
void whileLaunchShown(CLaunchDlg& launch, const std::function<void()>& look)
{
    bool looked = false;
    QTimer::singleShot(0, &launch, [&] {
        look();
        looked = true;
        launch.reject();
    });
    launch.DoModal();
    EXPECT_TRUE(looked) << "the launch window was not shown";
}

TEST_F(WindowsOnRealScreenTest, LaunchWindowFitsTheScreenWithEveryButtonOnIt)
{
    const struct {
        const char* label;
        LaunchImages images;
        bool framed;
    } cases[] = {
        {"picture", LoadLaunchImages(), false},
        {"plain", LaunchImages(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CLaunchDlg launch(false, c.images);
        whileLaunchShown(launch, [&] {
            waitShown(launch, c.framed);
            saveScreen(QStringLiteral("real-screen-launch-%1").arg(QLatin1String(c.label)));
            expectFits(launch);
            for (const int id : {kButtonLaunchNew, kButtonLaunchOpen, kButtonLaunchHelp, kButtonLaunchClose,
                                 kButtonLaunchSplashToggle})
                EXPECT_TRUE(launch.button(id) && launch.button(id)->isVisible()) << id;
        });
    }
}

// The picture keeps its shape: the whole picture, shrunk as one, stands centred on the screen.
TEST_F(WindowsOnRealScreenTest, LaunchPictureShrinksWholeToTheScreenHeight)
{
    CLaunchDlg launch(false, LoadLaunchImages());
    whileLaunchShown(launch, [&] {
        waitShown(launch, false);
        ASSERT_TRUE(launch.IsPictureWindow());
        EXPECT_EQ(frameOf(launch), QRect(168, 0, 347, 400));
        // New at (45, 358) of the 520 x 600 picture, 96 x 120: two thirds of each.
        QAbstractButton* newProject = launch.button(kButtonLaunchNew);
        ASSERT_NE(newProject, nullptr);
        EXPECT_EQ(newProject->geometry(), QRect(30, 239, 64, 80));
    });
}

TEST_F(WindowsOnRealScreenTest, PreferencesOpenAtTheSizeOfTheirContents)
{
    CPreferenceDlg preferences;
    ASSERT_TRUE(preferences.Create());
    preferences.show();
    waitShown(preferences);
    saveScreen(QStringLiteral("real-screen-preferences"));
    expectFits(preferences);
    auto* area = preferences.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QSize contents = area->widget()->sizeHint();
    EXPECT_GE(area->viewport()->width(), contents.width());
    EXPECT_GE(area->viewport()->height(), contents.height());
}

TEST_F(WindowsOnRealScreenTest, NetworkInterfaceFitsWithoutScrolling)
{
    const auto named = [](std::vector<const char*> names) {
        return [names](QList<std::shared_ptr<HostInterfaceEntry>>& interfaces) {
            for (const char* name : names)
                interfaces.append(std::make_shared<HostInterfaceEntry>(HostInterfaceEntry{"127.0.0.1", name}));
        };
    };
    const struct {
        const char* label;
        HostInterfaceLister lister;
    } cases[] = {
        {"machine", GetHostInterfaces},
        {"short", named({"lo", "eth0"})},
        {"long", named({"enp0s31f6", "Intel(R) Ethernet Connection (7) I219-LM"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CNetworkInterfaceDlg choice(QString(), nullptr, c.lister);
        ASSERT_TRUE(choice.Create());
        choice.show();
        waitShown(choice);
        saveScreen(QStringLiteral("real-screen-network-interface-%1").arg(QLatin1String(c.label)));
        expectFits(choice);
    }
}

// The waiting line is longer than anything the window held before: the window stays on the
// screen, Cancel with it.
TEST_F(WindowsOnRealScreenTest, ProgressWindowKeepsToTheScreenWhileItWaits)
{
    CToolProgressBarDlg progress(ProgressMode::FileTransfer, nullptr, kFastTick);
    // As a device operation opens it: the wait is watched from the start, so the line comes as the
    // window opens.
    progress.NoticeStall(kQuiet, kRequestLimit);
    ASSERT_TRUE(progress.Create());
    progress.show();
    waitShown(progress);
    auto* status = progress.item<ElidingLabel>(kProgressStatusText);
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(soon([&] { return status->text().startsWith(QStringLiteral("Waiting for the controller to answer (")); }))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("a request waits at most 60 s)...")))
        << status->text().toStdString();
    // The window takes the width the line asks (the layout's turn comes after the text's).
    ASSERT_TRUE(soon([&] { return progress.width() >= progress.minimumSizeHint().width(); }));
    // Widened where it stood, it is back on the screen once the manager has moved it.
    EXPECT_TRUE(soon([&] { return offScreen(progress).isEmpty(); })) << offScreen(progress).join(u'\n').toStdString();
    saveScreen(QStringLiteral("real-screen-progress-waiting"));
    expectFits(progress);
    // What the line cannot show whole is cut where the user sees that it is, the whole in its tip.
    if (status->IsCut()) {
        EXPECT_TRUE(status->ShownText().endsWith(QChar(0x2026))) << status->ShownText().toStdString();
    }
    progress.close();
}

class NoticeOnRealScreenTest : public WindowsOnRealScreenTest {
protected:
    // The SNMP trap page's first host address, in a window placed as the main frame's property
    // pane stands: against the right edge of the screen.
    CIPAddressCtrl& hostAddress()
    {
        harness.Show(NodeFor(ServiceId::AlarmSnmpTrap, QStringLiteral("SNMP Trap")));
        auto* address = harness.page().ProfileTab().item<CIPAddressCtrl>(SnmpProfileIds::kIpHost1);
        EXPECT_NE(address, nullptr);
        return *address;
    }

    PageHarness<CAlarmSNMPTrapDlg> harness;
};

TEST_F(NoticeOnRealScreenTest, TooLargeAddressPartNoticeStaysOnTheScreen)
{
    QWidget& window = *harness.page().window();
    CIPAddressCtrl& address = hostAddress();
    window.show();
    waitShown(window);
    // The window moved right until the address's last part touches the screen's right edge.
    const int partRight = address.field(3)->mapToGlobal(QPoint(address.field(3)->width(), 0)).x();
    window.move(frameOf(window).topLeft() + QPoint(kScreenArea.right() - partRight, 0));
    ASSERT_TRUE(soon([&] { return address.field(3)->mapToGlobal(QPoint(address.field(3)->width(), 0)).x() == kScreenArea.right(); }));
    QLineEdit& part = *address.field(3);
    part.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(soon([&] { return part.hasFocus(); }));
    part.selectAll();
    UiDriving::TypeText(&part, QStringLiteral("300"));
    InputNotice* notice = InputNotice::Of(part);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(soon([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(),
              QStringLiteral("300 is too large for a part of an address: each part is a number from 0 to 255."));
    waitShown(*notice, false);
    saveScreen(QStringLiteral("real-screen-address-notice"));
    EXPECT_TRUE(kScreenArea.contains(frameOf(*notice))) << described(frameOf(*notice)).toStdString();
    // Still below the part it speaks of, whole.
    EXPECT_GE(notice->y(), part.mapToGlobal(QPoint(0, part.height())).y());
    EXPECT_GE(notice->width(), notice->sizeHint().width());
}

// The clock page refuses a time that is none ("25:61:00") in a real box over the dialog. Once the
// box is answered, the page's fields stand where they stood, and where the group's layout puts
// them: its next pass (a resize by the window manager, a field that changes its size) leaves them
// there too. The dialog keeps its size.
TEST_F(WindowsOnRealScreenTest, TimeSynchronizationKeepsItsLayoutAfterARefusedTime)
{
    QtMessageBoxService realBoxes;
    ScopedMessageBoxService installed(realBoxes);
    CDataCenter model;
    CToolBaseDlg dialog(model, nullptr, kCmdTimeSync, {});
    ASSERT_TRUE(dialog.Create());
    CTimeSyncDlg* page = dialog.timeSyncPage();
    ASSERT_NE(page, nullptr);
    QWidget* group = dialog.control(kGroupPageArea);
    ASSERT_NE(group, nullptr);
    QWidget* given = page->control(kRadioUseGivenTime);
    QWidget* time = page->timePicker();
    // Where each of the group's fields stands in the group, and the dialog's size.
    const auto layoutNow = [&] {
        QStringList places;
        for (QWidget* field : {given, static_cast<QWidget*>(page->datePicker()), time}) {
            const QPoint at = field->mapTo(group, QPoint(0, 0));
            places << QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        }
        places << QStringLiteral("dialog %1 x %2").arg(dialog.width()).arg(dialog.height());
        return places.join(u' ');
    };
    QString before;
    QString after;
    QString said;
    const auto refuse = [&] {
        waitShown(dialog);
        ASSERT_TRUE(WindowSystemWait::Until("the clock's dialog active", [&] { return WindowSystemWait::IsActive(dialog); }));
        QTest::mouseClick(given, Qt::LeftButton);
        ASSERT_TRUE(time->isEnabled());
        time->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(soon([&] { return time->hasFocus(); }));
        before = layoutNow();
        // The clock has no notice above it: its page opens the group.
        EXPECT_EQ(page->mapTo(group, QPoint(0, 0)).y(), group->layout()->contentsRect().top());
        // The box, once it is up: read, pictured with the dialog under it, and answered with Enter.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow())
                return;
            answer.stop();
            said = box->text();
            saveScreen(QStringLiteral("real-screen-time-refused-box"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        answer.start();
        TypeFocusedKeys(QStringLiteral("^25:61:00"));
        QTest::mouseClick(dialog.item<QPushButton>(IDOK), Qt::LeftButton);
        answer.stop();
        ASSERT_TRUE(WindowSystemWait::Until("the clock's dialog active", [&] { return WindowSystemWait::IsActive(dialog); }));
        group->layout()->invalidate();
        group->layout()->activate();
        after = layoutNow();
        saveScreen(QStringLiteral("real-screen-time-refused"));
    };
    QTimer::singleShot(0, &dialog, [&] {
        refuse();
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(said, QStringLiteral("The time 25:61:00 is not a time of day; nothing was sent to the controller."));
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(after.toStdString(), before.toStdString()) << "the fields and the dialog as they stood before the refusal";
}

} // namespace
