// Start-up: the language pack, one interactive instance, the launch choice reaching the frame.
#include "CPelandrixApp.h"

#include "CBatchSave.h"
#include "CDialogBase.h"
#include "CLaunchDlg.h"
#include "CMainFrame.h"
#include "ConfigFiles.h"
#include "IniFile.h"
#include "InstanceChannelChatter.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "NoticeableDelays.h"
#include "ProfileKeys.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "ShellOpen.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Every start-up here runs with recording dialogs and a private single-instance channel.
class PelandrixAppTest : public testing::Test {
protected:
    // The initialiser list runs in declaration order, so boxes_ is built before installed_ takes
    // it, and installed_ is destroyed before boxes_.
    PelandrixAppTest() : installed_(boxes_)
    {
        // Removing the profile file means no preference written by an earlier test, such as the
        // one switchLaunchWindowOff writes, carries into this one.
        QFile::remove(GetProfilePath());
        // The shell opener is replaced for the whole test: it records each target in call order
        // and answers with openerSucceeds_ as it stands at call time, so a test can change the
        // answer after construction. The replaced opener is kept so the destructor can put it
        // back.
        previousOpener_ = SetShellOpener([this](const QString& target, const QString&) {
            opened_.append(target);
            return openerSucceeds_;
        });
    }
    // The application unloads the language pack when it ends (or fails to load it); the tests that
    // follow in this process need it again.
    ~PelandrixAppTest() override
    {
        SetShellOpener(previousOpener_);
        if (!LanguagePack::IsLoaded())
            LanguagePack::LoadDefault();
    }

    // Each test gets its own channel name under the home folder, so instances from different tests
    // never find each other; only starts given the same name meet.
    static QString channel(const char* name)
    {
        return TestEnvironment::HomeFolder() + QStringLiteral("/tmp/app-") + QString::fromLatin1(name);
    }
    static void switchLaunchWindowOff()
    {
        // Writing "0" under the splash key turns the launch window off, so InitInstance goes
        // straight on to the frame. The constructor has already removed the profile, so this must
        // be called after it and before InitInstance.
        ASSERT_TRUE(WritePrivateProfileString(kProfilePreferenceSection, kProfileShowSplashKey, QStringLiteral("0"),
                                              GetProfilePath()));
    }
    // Clicks a button of the launch window once it is up.
    static void clickInLaunchWindow(int controlId)
    {
        // The click is queued with a zero delay. It runs only when events are processed, which
        // happens inside the launch window's modal loop during InitInstance, so this must be
        // called before InitInstance.
        QTimer::singleShot(0, [controlId] {
            auto* launch = qobject_cast<CLaunchDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(launch, nullptr);
            launch->button(controlId)->click();
        });
    }

    // Records every message box instead of showing it; installed_ makes it the active service for
    // this fixture's lifetime.
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    RecordingFileDialogService chooser_;
    // Targets handed to the shell opener, in call order.
    QStringList opened_;
    bool openerSucceeds_ = true;
    ShellOpener previousOpener_;
};

TEST_F(PelandrixAppTest, MissingLanguagePackIsReportedAndEndsWithCodeOne)
{
    // The empty temporary folder holds no Lang subfolder, so the pack cannot be found there.
    QTemporaryDir emptyProgramFolder;
    SetProgramDirectory(emptyProgramFolder.path());
    CPelandrixApp app(channel("nopack"));
    testing::internal::CaptureStderr();
    const bool started = app.InitInstance({});
    const std::string err = testing::internal::GetCapturedStderr();
    // The program directory is restored and the pack reloaded before any check, because a failing
    // ASSERT would return early and leave later tests without either.
    SetProgramDirectory(QStringLiteral(PELANDRIX_RUNTIME_DIR));
    ASSERT_TRUE(LanguagePack::LoadDefault());

    EXPECT_FALSE(started);
    EXPECT_EQ(app.ExitCode(), CPelandrixApp::kExitNoLanguagePack);
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    // The missing file is expected under the program folder, for example
    // "<tmp>/Lang/PelandrixEnu.rcc". It must appear both on stderr and in the single error box.
    const QString expectedPath = emptyProgramFolder.path() + QStringLiteral("/Lang/PelandrixEnu.rcc");
    EXPECT_NE(err.find(expectedPath.toStdString()), std::string::npos) << err;
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_TRUE(boxes_.boxes()[0].text.contains(expectedPath)) << boxes_.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes_.boxes()[0].flags, MB_OK | MB_ICONERROR);
}

TEST_F(PelandrixAppTest, ClosingTheLaunchWindowEndsWithoutAFrame)
{
    CPelandrixApp app(channel("closed"));
    clickInLaunchWindow(kButtonLaunchClose);
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_EQ(app.ExitCode(), CPelandrixApp::kExitNormal);
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(PelandrixAppTest, LaunchChoiceReachesTheFrameOnceItRuns)
{
    CPelandrixApp app(channel("help"));
    clickInLaunchWindow(kButtonLaunchHelp);
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_TRUE(app.GetMainFrame()->isVisible());
    // The chosen Help is queued: nothing is opened while InitInstance runs, only once events are
    // processed afterwards.
    EXPECT_TRUE(opened_.isEmpty()) << "queued, not run during start-up";
    // DefaultSettings.ini names no help page: the maker's page opens.
    EXPECT_TRUE(NoticeableDelays::RunEventsUntil([&] { return !opened_.isEmpty(); }));
    EXPECT_EQ(opened_, QStringList{QLatin1String(CPelandrixApp::kMakerHelpPage)});
}

// A chooser that, when asked, lets the test look at the program and then cancels.
class LookingChooser : public IFileDialogService {
public:
    // previous_ is declared before look_, so the current service is saved first and this chooser
    // then installs itself.
    explicit LookingChooser(std::function<void()> look) : previous_(SetFileDialogService(this)), look_(std::move(look))
    {}
    // The service that was current before construction is put back on destruction.
    ~LookingChooser() override { SetFileDialogService(previous_); }
    FileDialogAnswer Choose(const FileDialogRequest&) override
    {
        // The look runs while the program is waiting for the answer, so it sees the program
        // mid-command; the empty answer is taken as a cancel.
        look_();
        return {};
    }

private:
    IFileDialogService* previous_;
    std::function<void()> look_;
};

QAbstractButton* helpButton(const CMainFrame& frame)
{
    // Every action bound to the Help command is tried, and the first one the toolbar shows as a
    // button is returned. The result is null when none of them is on the toolbar.
    for (QAction* action : frame.FindCommandActions(kCommandHelp)) {
        if (auto* button = qobject_cast<QAbstractButton*>(frame.GetToolBar()->widgetForAction(action)))
            return button;
    }
    return nullptr;
}

// Without a latest project the frame's first command asks for one; the Help button works meanwhile.
TEST_F(PelandrixAppTest, HelpButtonWorksWhileTheFirstCommandRuns)
{
    // With the launch window off, the frame's first command runs right away and asks the chooser
    // for a project.
    switchLaunchWindowOff();
    CPelandrixApp app(channel("helpbutton"));
    // The optional stays empty until the chooser has been asked, which tells "never asked" apart
    // from "asked and disabled".
    std::optional<bool> helpEnabled;
    LookingChooser chooser([&] {
        QAbstractButton* help = helpButton(*app.GetMainFrame());
        ASSERT_NE(help, nullptr);
        helpEnabled = help->isEnabled();
        help->click();
    });
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(NoticeableDelays::RunEventsUntil([&] { return helpEnabled.has_value(); }))
        << "the frame asks for a project";
    EXPECT_TRUE(*helpEnabled);
    // The Help click made inside the chooser has to open the page before the command that asked
    // for a project finishes.
    EXPECT_EQ(opened_, QStringList{QLatin1String(CPelandrixApp::kMakerHelpPage)});
}

TEST_F(PelandrixAppTest, AHelpPageThatCannotBeOpenedIsReportedInABox)
{
    CPelandrixApp app(channel("nohelp"));
    openerSucceeds_ = false;
    // OnCommand is called directly, without InitInstance, so no launch window or frame takes part.
    app.OnCommand(kCommandHelp);
    ASSERT_EQ(opened_, QStringList{QLatin1String(CPelandrixApp::kMakerHelpPage)});
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_TRUE(boxes_.boxes()[0].text.contains(QLatin1String(CPelandrixApp::kMakerHelpPage)))
        << boxes_.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes_.boxes()[0].flags, MB_OK | MB_ICONERROR);

    openerSucceeds_ = true;
    app.OnCommand(kCommandHelp);
    // With the opener succeeding, the count stays at the single box from the failed attempt.
    EXPECT_EQ(boxes_.boxes().size(), 1) << "an opened page needs no box";
}

TEST_F(PelandrixAppTest, AProjectArgumentSkipsTheLaunchWindow)
{
    CPelandrixApp app(channel("arguments"));
    // The surrounding quotes are stripped, so the stored argument is the plain path. No
    // launch-window click is queued here.
    ASSERT_TRUE(app.InitInstance({"\"/data/Plant.pelx\""}));
    EXPECT_EQ(app.Arguments(), QStringList{QStringLiteral("/data/Plant.pelx")});
    EXPECT_NE(app.GetMainFrame(), nullptr);
}

// Arguments past the first five were dropped unseen, and the sixth with them: a line the program
// cannot take ends the start with the usage and exit code 2, before any window.
TEST_F(PelandrixAppTest, ALineWithMoreThanTheProgramTakesEndsTheStart)
{
    CPelandrixApp app(channel("extra"));
    testing::internal::CaptureStderr();
    const bool started = app.InitInstance({"\"/data/Plant.pelx\"", "b", "c", "d", "e", "f"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_EQ(app.ExitCode(), CPelandrixApp::kExitRefusedCommandLine);
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    // The message names b, the argument right after the project, not f, the sixth.
    EXPECT_NE(err.find("Pelandrix: The argument b is one too many.\nUsage:"), std::string::npos) << err;
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(PelandrixAppTest, ASecondStartBringsTheFirstToTheFrontButTheBatchSaveRunsBeside)
{
    // All three starts share one channel name, so the later two find the first.
    const QString name = channel("instances");
    switchLaunchWindowOff();
    CPelandrixApp first(name);
    ASSERT_TRUE(first.InitInstance({}));
    CMainFrame* frame = first.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // Minimising first makes the restore that the second start asks for observable.
    frame->showMinimized();
    ASSERT_TRUE(frame->isMinimized());

    CPelandrixApp second(name);
    EXPECT_FALSE(second.InitInstance({QStringLiteral("/data/Other.pelx")}));
    EXPECT_EQ(second.ExitCode(), CPelandrixApp::kExitNormal);
    EXPECT_EQ(second.GetMainFrame(), nullptr);
    EXPECT_TRUE(NoticeableDelays::RunEventsUntil([&] { return !frame->isMinimized(); }))
        << "the first instance is restored";

    frame->showMinimized();
    CPelandrixApp batch(name);
    // "-s" makes the start a batch save, which runs beside the first instance instead of handing
    // its arguments to it.
    EXPECT_FALSE(batch.InitInstance({QStringLiteral("-s"), QStringLiteral("/data/In.pelx")}))
        << "the batch save runs during start-up and ends the program";
    EXPECT_EQ(batch.ExitCode(), CBatchSave::kExitFailed) << "no such project";
    EXPECT_EQ(batch.GetMainFrame(), nullptr) << "headless";
    // This waits until the first instance has dealt with its channel, so the next check does not
    // race a restore still on its way.
    ASSERT_TRUE(InstanceChannelChatter::SendAndAwaitHangUp(name)) << "the first instance has dealt with its channel";
    EXPECT_TRUE(frame->isMinimized()) << "the batch save does not disturb the running instance";
    // ExitInstance returns the same code the batch save set during start-up.
    EXPECT_EQ(batch.ExitInstance(), CBatchSave::kExitFailed);
    ASSERT_TRUE(LanguagePack::LoadDefault()); // shut-down let go of the pack
}

// Without a channel a later start can find, a second start opened a second window on the same
// project and only the trace said so. The window says it, and only then.
TEST_F(PelandrixAppTest, AWindowThatALaterStartWouldNotFindSaysSo)
{
    switchLaunchWindowOff();
    const struct {
        const char* label;
        QString name;
        bool said;
    } cases[] = {
        {"no folder for the channel", TestEnvironment::HomeFolder() + QStringLiteral("/no-such-folder/Pelandrix"),
         true},
        {"a private channel", channel("findable"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CPelandrixApp app(c.name);
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        // The label is looked up by its object name. For a findable channel it must be missing
        // entirely, not merely hidden.
        const auto* word = frame->statusBar()->findChild<QLabel*>(QLatin1String(CPelandrixApp::kNotFindableLabel));
        if (!c.said) {
            EXPECT_EQ(word, nullptr);
            continue;
        }
        ASSERT_NE(word, nullptr);
        EXPECT_TRUE(word->isVisible());
        EXPECT_EQ(word->text(), QStringLiteral("A second start of Pelandrix will not find this window and will open "
                                               "another one: there is no private runtime folder for the program's "
                                               "channel (see the trace)."));
    }
}

} // namespace
