// The launch window: its choices, the switch for later starts, and the plain window when an
// image is missing.
#include "CLaunchDlg.h"

#include "CGdipButton.h"
#include "ConfigFiles.h"
#include "DialogTemplate.h"
#include "IniFile.h"
#include "LaunchAction.h"
#include "MainFormIds.h"
#include "ProfileKeys.h"
#include "NoticeableDelays.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Deletes the profile file first, so each case starts with no stored switch; a null value leaves
// the key absent, so the window's own default applies. The ASSERT inside this void helper only
// returns from the helper, not from the calling test.
void setShowSplash(const char* value)
{
    QFile::remove(GetProfilePath());
    if (value) {
        ASSERT_TRUE(
            WritePrivateProfileString(kProfilePreferenceSection, kProfileShowSplashKey, value, GetProfilePath()));
    }
}

QString storedShowSplash()
{
    return GetPrivateProfileString(kProfilePreferenceSection, kProfileShowSplashKey, QStringLiteral("<none>"),
                                   GetProfilePath());
}

// These fields start as -1 and false. The shown flag stays false unless the zero-delay callback in
// runLaunch ran.
struct LaunchRun {
    int result = -1;
    int choice = -1;
    bool shown = false;
};

// Runs the window; once it is up, does what the user does. A window left open is closed after a
// while, so a fault cannot hang the test.
LaunchRun runLaunch(CLaunchDlg& launch, const std::function<void(CLaunchDlg&)>& user)
{
    // Both timers use the dialog as their context object. Qt drops a pending call whose context
    // has been destroyed, so a callback can't reach a dead dialog.
    LaunchRun run;
    // A zero-delay single shot fires only once DoModal's event loop is turning, so the user's
    // steps run while the window is up rather than before it exists.
    QTimer::singleShot(0, &launch, [&] {
        // Visibility is read at the moment the user's steps start.
        run.shown = launch.isVisible();
        user(launch);
    });
    // If the steps leave the window open, reject ends DoModal after kHangGuard with result 0, so
    // the run finishes either way.
    QTimer::singleShot(NoticeableDelays::kHangGuard, &launch, &QDialog::reject);
    // DoModal blocks until the window ends; the choice is read only afterwards, once it is final.
    run.result = launch.DoModal();
    run.choice = launch.GetLaunchChoice();
    return run;
}

void click(CLaunchDlg& launch, int controlId)
{
    // Returns null when the control was never built, for example when the window ended without
    // showing.
    QAbstractButton* button = launch.button(controlId);
    ASSERT_NE(button, nullptr) << controlId;
    button->click();
}

void pressKey(QWidget& widget, int key)
{
    // The event is sent straight to the given widget, not to whatever holds the focus, and no key
    // release follows. Escape and Return sent to the dialog reach QDialog's own key handling.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Choices that go on (new, open, help) end with result 1. Close, Esc and the window's own close
// all end with 0 and kLaunchChoiceEnd.
TEST(LaunchDlgTest, EachButtonAndKeyEndsWithItsChoice)
{
    const struct {
        const char* label;
        std::function<void(CLaunchDlg&)> user;
        int result;
        int choice;
    } cases[] = {
        {"new project", [](CLaunchDlg& d) { click(d, kButtonLaunchNew); }, 1, kLaunchChoiceNewProject},
        {"open project", [](CLaunchDlg& d) { click(d, kButtonLaunchOpen); }, 1, kLaunchChoiceOpenProject},
        {"help", [](CLaunchDlg& d) { click(d, kButtonLaunchHelp); }, 1, kLaunchChoiceHelp},
        {"close", [](CLaunchDlg& d) { click(d, kButtonLaunchClose); }, 0, kLaunchChoiceEnd},
        {"Esc", [](CLaunchDlg& d) { pressKey(d, Qt::Key_Escape); }, 0, kLaunchChoiceEnd},
        {"Enter on New Project, the first focus",
         [](CLaunchDlg& d) {
             // Waiting for activation lets the first focus settle on New Project, so Return
             // presses that button and gives kLaunchChoiceNewProject.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
             pressKey(d, Qt::Key_Return);
         },
         1, kLaunchChoiceNewProject},
        {"system close", [](CLaunchDlg& d) { d.close(); }, 0, kLaunchChoiceEnd},
    };
    for (const auto& c : cases) {
        // Each case clears the switch, so the window always shows; no case here depends on another
        // case's profile.
        setShowSplash(nullptr);
        // The false argument means no command-line arguments. That argument, together with a
        // stored switch, is what lets the window end without showing.
        CLaunchDlg launch(false);
        const LaunchRun run = runLaunch(launch, c.user);
        EXPECT_TRUE(run.shown) << c.label;
        // With every image loaded by default, every case runs in the picture window.
        EXPECT_TRUE(launch.IsPictureWindow()) << c.label;
        EXPECT_EQ(run.result, c.result) << c.label;
        EXPECT_EQ(run.choice, c.choice) << c.label;
    }
}

// The window ends at once with result 1 when there are arguments, or when the switch is "0".
// Arguments win over the switch: arguments plus "0" still give kLaunchChoiceCommandLine.
TEST(LaunchDlgTest, ArgumentsOrTheSwitchEndItWithoutShowingIt)
{
    const struct {
        const char* label;
        bool hasArguments;
        const char* showSplash;
        int choice;
    } cases[] = {
        {"arguments", true, nullptr, kLaunchChoiceCommandLine},
        {"arguments come before the switch", true, "0", kLaunchChoiceCommandLine},
        {"switched off", false, "0", kLaunchChoiceLatestProject},
    };
    for (const auto& c : cases) {
        setShowSplash(c.showSplash);
        CLaunchDlg launch(c.hasArguments);
        // No user steps are given; the window ends without an event loop needing them.
        const LaunchRun run = runLaunch(launch, [](CLaunchDlg&) {});
        EXPECT_EQ(run.result, 1) << c.label;
        EXPECT_EQ(run.choice, c.choice) << c.label;
        EXPECT_FALSE(launch.isVisible()) << c.label;
        // A null button shows the controls were never created, not merely hidden.
        EXPECT_EQ(launch.button(kButtonLaunchNew), nullptr) << c.label << ": nothing was built";
    }
}

// Each click flips the switch and writes it straight away. One click stores "0", two store "1",
// three store "0"; an odd count turns showing at start off.
TEST(LaunchDlgTest, TheToggleWritesTheSwitchToTheProfileAtOnce)
{
    const struct {
        int clicks;
        const char* stored;
        bool showsAtStart;
    } cases[] = {{1, "0", false}, {2, "1", true}, {3, "0", false}};
    for (const auto& c : cases) {
        setShowSplash(nullptr);
        CLaunchDlg launch(false);
        QString afterClicks;
        const LaunchRun run = runLaunch(launch, [&](CLaunchDlg& d) {
            for (int i = 0; i < c.clicks; ++i)
                click(d, kButtonLaunchSplashToggle);
            // The profile is read before Close is clicked, which proves the write does not wait
            // for the window to end.
            afterClicks = storedShowSplash(); // written before the window closes
            click(d, kButtonLaunchClose);
        });
        EXPECT_EQ(afterClicks, QString::fromLatin1(c.stored)) << c.clicks << " clicks";
        EXPECT_EQ(launch.ShowsAtStart(), c.showsAtStart) << c.clicks << " clicks";
        // Close still gives kLaunchChoiceEnd whatever the switch was set to.
        EXPECT_EQ(run.choice, kLaunchChoiceEnd) << "the toggle does not end the window";
    }

    // The next start honours it.
    setShowSplash("0");
    // With "0" stored and no arguments, the next window skips itself and reports
    // kLaunchChoiceLatestProject.
    CLaunchDlg next(false);
    EXPECT_EQ(runLaunch(next, [](CLaunchDlg&) {}).choice, kLaunchChoiceLatestProject);
}

// The window takes the background image's size and has no frame. Each button sits at its own left
// edge on the row at y=358, sized to its image.
TEST(LaunchDlgTest, PictureWindowPlacesItsButtonsOnTheBackground)
{
    setShowSplash(nullptr);
    CLaunchDlg launch(false);
    const LaunchImages images = LoadLaunchImages();
    ASSERT_TRUE(HasAllLaunchImages(images));
    runLaunch(launch, [&](CLaunchDlg& d) {
        EXPECT_EQ(d.size(), images[kImageLaunchBackground].size());
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
        const struct {
            int id;
            QPoint topLeft;
            unsigned image;
        } buttons[] = {{kButtonLaunchNew, {45, 358}, kImageLaunchNew},
                       {kButtonLaunchOpen, {156, 358}, kImageLaunchOpen},
                       {kButtonLaunchHelp, {272, 358}, kImageLaunchHelp},
                       {kButtonLaunchClose, {387, 358}, kImageLaunchClose}};
        for (const auto& b : buttons) {
            ASSERT_NE(d.button(b.id), nullptr) << b.id;
            EXPECT_EQ(d.button(b.id)->geometry(), QRect(b.topLeft, images[b.image].size())) << b.id;
        }
        auto* toggle = qobject_cast<CGdipButton*>(d.button(kButtonLaunchSplashToggle));
        ASSERT_NE(toggle, nullptr);
        // The switch is a fixed 24 by 24 square at (45, 550), not sized from any image.
        EXPECT_EQ(toggle->geometry(), QRect(45, 550, 24, 24));
        EXPECT_TRUE(toggle->IsToggleMode());
        // The untoggled image stands for the on state, showing the window at start-up. The same
        // mapping is checked in the check-box test below.
        EXPECT_FALSE(toggle->IsShowingToggledImage()); // "shown at start" first
        // Ending the run here means the hang guard isn't needed.
        d.reject();
    });
}

// On a screen of 1.5 or 2 pixels per logical pixel each picture is the one drawn at twice the
// pixels, shown at the same logical size as the 1x one; at 1 the 1x one.
TEST(LaunchDlgTest, TheScreensPixelRatioPicksThePicturesDrawnForIt)
{
    // At ratio 1.0 the background is 520 by 600. Both 1.5 and 2.0 load the double set: a 1040 by
    // 1200 background and every image exactly twice its plain size, tagged with ratio 2.0.
    const LaunchImages plain = LoadLaunchImages(1.0);
    ASSERT_TRUE(HasAllLaunchImages(plain));
    EXPECT_EQ(plain[kImageLaunchBackground].size(), QSize(520, 600));
    EXPECT_EQ(plain[kImageLaunchBackground].devicePixelRatio(), 1.0);
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const LaunchImages sharp = LoadLaunchImages(ratio);
        ASSERT_TRUE(HasAllLaunchImages(sharp));
        EXPECT_EQ(sharp[kImageLaunchBackground].size(), QSize(1040, 1200));
        // The New Project picture is 192 by 240 pixels, which shows at the logical 96 by 120
        // checked further down.
        EXPECT_EQ(sharp[kImageLaunchNew].size(), QSize(192, 240));
        for (auto image = sharp.begin(); image != sharp.end(); ++image) {
            EXPECT_EQ(image->devicePixelRatio(), 2.0) << image.key();
            EXPECT_EQ(image->size(), plain[image.key()].size() * 2) << image.key();
        }
    }

    // The window built of them has the 1x window's size and places.
    setShowSplash(nullptr);
    // A window built from the 2x set keeps the 1x logical layout.
    CLaunchDlg launch(false, LoadLaunchImages(2.0));
    runLaunch(launch, [](CLaunchDlg& d) {
        // Size and places are checked only where the screen's available height holds 600 logical
        // pixels.
        if (d.screen()->availableGeometry().height() >= 600) {
            EXPECT_EQ(d.size(), QSize(520, 600));
            EXPECT_EQ(d.button(kButtonLaunchNew)->geometry(), QRect(45, 358, 96, 120));
        }
        const QImage drawn = d.grab().toImage();
        // The grab's device-independent size equals the window's logical size, so the double
        // pictures are not drawn at twice the size.
        EXPECT_EQ(drawn.deviceIndependentSize().toSize(), d.size());
        d.reject();
    });
}

// Tab walks the picture buttons as it does plain ones: the one Space would press shows it, and
// each is named as the plain window names it.
TEST(LaunchDlgTest, PictureButtonsShowTheFocusAndCarryNames)
{
    setShowSplash(nullptr);
    CLaunchDlg launch(false);
    // The plain template supplies the expected accessible names.
    const std::optional<DialogTemplate> plain = LoadDialogTemplate(kTemplateLaunch);
    ASSERT_TRUE(plain.has_value());
    runLaunch(launch, [&](CLaunchDlg& d) {
        for (int id : {kButtonLaunchNew, kButtonLaunchOpen, kButtonLaunchHelp, kButtonLaunchClose}) {
            ASSERT_NE(d.button(id), nullptr) << id;
            // Each picture button's accessible name is the template's text with the '&' mnemonic
            // marks removed, and it is never empty.
            EXPECT_EQ(d.button(id)->accessibleName(), plain->control(id)->text.Resolve().remove(u'&')) << id;
            EXPECT_FALSE(d.button(id)->accessibleName().isEmpty()) << id;
        }
        auto* open = qobject_cast<CGdipButton*>(d.button(kButtonLaunchOpen));
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The focus reason is given as Tab's, so the focus is shown as Tab would show it. New
        // Project is the starting point, and one Tab then reaches Open Project.
        d.button(kButtonLaunchNew)->setFocus(Qt::TabFocusReason);
        const QImage unfocused = open->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), open);
        // Comparing grabs of Open Project before and after it gets the focus proves the focus is
        // drawn on a picture button.
        EXPECT_NE(open->grab().toImage(), unfocused) << "the focus is drawn";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    // Space pressed the focused button, so the choice is Open Project.
    EXPECT_EQ(launch.GetLaunchChoice(), kLaunchChoiceOpenProject) << "Space pressed the button shown with the focus";
}

// The picture window, or the plain one when an image is missing.
LaunchImages launchImages(bool plain)
{
    // Removing only the help image is enough for the window to fall back to its plain form.
    LaunchImages images = LoadLaunchImages();
    if (plain)
        images.remove(kImageLaunchHelp);
    return images;
}

// Gives the button the focus as Tab would, with the window active, and presses the key into
// whatever has the focus then.
void pressOn(CLaunchDlg& d, int controlId, Qt::Key key)
{
    // A controlId of 0 keeps the current focus. Activation is awaited so that focusWidget is not
    // null, and keyClick sends both press and release to the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    if (controlId != 0) {
        ASSERT_NE(d.button(controlId), nullptr) << controlId;
        d.button(controlId)->setFocus(Qt::TabFocusReason);
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Enter ended the program whichever button had the focus: exit 0, no window, no word. It presses
// the button with the focus now, as Space does, in the picture window and in the plain one.
TEST(LaunchDlgTest, EnterPressesTheButtonWithTheFocus)
{
    // Using 0 makes pressOn leave the focus where the window put it at start-up.
    constexpr int kFirstFocus = 0;
    const struct {
        const char* label;
        int focus;
        Qt::Key key;
        int result;
        int choice;
    } cases[] = {
        {"Enter at start", kFirstFocus, Qt::Key_Return, 1, kLaunchChoiceNewProject},
        {"keypad Enter at start", kFirstFocus, Qt::Key_Enter, 1, kLaunchChoiceNewProject},
        {"Enter on Open Project", kButtonLaunchOpen, Qt::Key_Return, 1, kLaunchChoiceOpenProject},
        {"Enter on Help", kButtonLaunchHelp, Qt::Key_Enter, 1, kLaunchChoiceHelp},
        {"Enter on Close", kButtonLaunchClose, Qt::Key_Return, 0, kLaunchChoiceEnd},
        {"Space on Open Project", kButtonLaunchOpen, Qt::Key_Space, 1, kLaunchChoiceOpenProject},
    };
    // Every case runs in both the picture window and the plain one, each time with a fresh window
    // and a cleared switch.
    for (const bool plain : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (plain ? ", plain window" : ", picture window"));
            setShowSplash(nullptr);
            CLaunchDlg launch(false, launchImages(plain));
            QWidget* firstFocus = nullptr;
            const LaunchRun run = runLaunch(launch, [&](CLaunchDlg& d) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                // The focus is captured before any key is pressed, to check that New Project
                // starts with it in both windows.
                firstFocus = QApplication::focusWidget();
                pressOn(d, c.focus, c.key);
            });
            // Removing the help image in launchImages is what makes this window plain.
            EXPECT_EQ(launch.IsPictureWindow(), !plain);
            EXPECT_EQ(firstFocus, launch.button(kButtonLaunchNew)) << "New Project has the focus at start";
            EXPECT_EQ(run.result, c.result);
            EXPECT_EQ(run.choice, c.choice);
        }
    }
}

// Enter on the switch turns it over as Space does and leaves the window open.
TEST(LaunchDlgTest, EnterOnTheSwitchTurnsItOverAndKeepsTheWindow)
{
    // Return, keypad Enter and Space each flip the switch, storing "0", then "1", then "0", and
    // none of them closes the window.
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain window" : "picture window");
        setShowSplash(nullptr);
        CLaunchDlg launch(false, launchImages(plain));
        QStringList stored;
        bool openAfterEnter = false;
        const LaunchRun run = runLaunch(launch, [&](CLaunchDlg& d) {
            pressOn(d, kButtonLaunchSplashToggle, Qt::Key_Return);
            stored << storedShowSplash();
            pressOn(d, kButtonLaunchSplashToggle, Qt::Key_Enter);
            stored << storedShowSplash();
            pressOn(d, kButtonLaunchSplashToggle, Qt::Key_Space);
            stored << storedShowSplash();
            openAfterEnter = d.isVisible();
            // Escape is sent to the switch, which still holds the focus, and it still ends the
            // window with 0.
            pressOn(d, 0, Qt::Key_Escape); // the focus stays on the switch
        });
        EXPECT_EQ(stored, (QStringList{"0", "1", "0"}));
        EXPECT_TRUE(openAfterEnter);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.choice, kLaunchChoiceEnd);
    }
}

TEST(LaunchDlgTest, AMissingImageGivesAPlainWindowWithTheSameChoices)
{
    // Each of the background, the splash label or the help image, when missing on its own, gives
    // the plain window.
    for (unsigned missing : {kImageLaunchBackground, kImageSplashLabel, kImageLaunchHelp}) {
        setShowSplash(nullptr);
        LaunchImages images = LoadLaunchImages();
        images.remove(missing);
        CLaunchDlg launch(false, images);
        bool toggleChecked = false;
        const LaunchRun run = runLaunch(launch, [&](CLaunchDlg& d) {
            QAbstractButton* toggle = d.button(kButtonLaunchSplashToggle);
            ASSERT_NE(toggle, nullptr);
            // In the plain window the switch starts checked, meaning shown at start. One click
            // unchecks it and stores "0", and Open still gives kLaunchChoiceOpenProject.
            toggleChecked = toggle->isChecked();
            click(d, kButtonLaunchSplashToggle);
            click(d, kButtonLaunchOpen);
        });
        EXPECT_TRUE(run.shown) << missing;
        EXPECT_FALSE(launch.IsPictureWindow()) << missing;
        EXPECT_TRUE(toggleChecked) << missing;
        EXPECT_EQ(run.choice, kLaunchChoiceOpenProject) << missing;
        EXPECT_EQ(storedShowSplash(), QStringLiteral("0")) << missing;
    }
}

// A screen reader meets the switch as the check box it is, in either window: named by its words,
// checked while the window shows at start-up, and heard turning over with Space.
TEST(LaunchDlgTest, TheSwitchIsACheckBoxThatSaysWhetherItIsOn)
{
    // The same accessibility checks run in both windows.
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain window" : "picture window");
        setShowSplash(nullptr);
        CLaunchDlg launch(false, launchImages(plain));
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QList<bool> checked;
        QStringList stored;
        bool imageFollows = true;
        runLaunch(launch, [&](CLaunchDlg& d) {
            // The switch presents itself to assistive tools as a checkable check box with its own
            // text as the name. It starts checked, and two Spaces give unchecked and then checked
            // again, storing "0" and then "1".
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(d.button(kButtonLaunchSplashToggle));
            ASSERT_NE(face, nullptr);
            role = face->role();
            name = face->text(QAccessible::Name);
            EXPECT_TRUE(face->state().checkable);
            checked << face->state().checked;
            for (int press = 0; press < 2; ++press) {
                pressOn(d, kButtonLaunchSplashToggle, Qt::Key_Space);
                checked << face->state().checked;
                stored << storedShowSplash();
                // Only the picture window's switch is a CGdipButton; there, the toggled image must
                // show exactly when the box is unchecked. In the plain window the cast is null and
                // imageFollows stays true.
                if (auto* picture = qobject_cast<CGdipButton*>(d.button(kButtonLaunchSplashToggle)))
                    imageFollows = imageFollows && picture->IsShowingToggledImage() == !checked.last();
            }
            d.reject();
        });
        EXPECT_EQ(role, QAccessible::CheckBox);
        EXPECT_EQ(name, QStringLiteral("Show this window at start-up"));
        EXPECT_EQ(checked, (QList<bool>{true, false, true}));
        EXPECT_EQ(stored, (QStringList{"0", "1"}));
        EXPECT_TRUE(imageFollows) << "the picture shows what the check box says";
    }
}

} // namespace
