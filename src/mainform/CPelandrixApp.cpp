#include "CPelandrixApp.h"

#include "ApplicationName.h"
#include "BatchMessageBoxService.h"
#include "CAboutDlg.h"
#include "CBatchSave.h"
#include "CLaunchDlg.h"
#include "CMainFrame.h"
#include "CSingleInstance.h"
#include "CTerminationSignals.h"
#include "CommandLine.h"
#include "ConfigFiles.h"
#include "FileDialogService.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "LaunchAction.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "PrivateTempFolder.h"
#include "QtFileDialogService.h"
#include "QtMessageBoxService.h"
#include "ShellOpen.h"
#include "TextFormat.h"
#include "WindowActivation.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QStatusBar>

#include <cstdio>

namespace {

constexpr const char* kHelpSection = "Help";

// The program's message boxes and file choosers, unless a service is installed already (a test's).
void installDialogServices()
{
    if (IMessageBoxService* installed = SetMessageBoxService(nullptr))
        SetMessageBoxService(installed);
    else
        InstallQtMessageBoxService();
    if (IFileDialogService* installed = SetFileDialogService(nullptr))
        SetFileDialogService(installed);
    else
        InstallQtFileDialogService();
}

// Offscreen or without widgets nobody sees a box, and a box would wait for ever.
bool HasDisplay()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void PrintTo(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qUtf8Printable(text));
    std::fflush(stream);
}

} // namespace

// From the first: finding the channel's name may wait for another start's lock.
CPelandrixApp::CPelandrixApp(QString instanceName, QObject* parent)
    : QObject(parent), termination_(std::make_unique<CTerminationSignals>()),
      instanceName_(instanceName.isEmpty() ? CSingleInstance::DefaultServerName() : std::move(instanceName))
{
    // A logout's SIGTERM or SIGHUP: the event loop ends (every modal loop with it, their boxes
    // answered as by Esc) and the shut-down runs; without one, the run ends after the step in hand.
    connect(termination_.get(), &CTerminationSignals::received, this, [this] {
        if (EndRequested())
            QCoreApplication::exit(exitCode_);
    });
}

CPelandrixApp::~CPelandrixApp()
{
    frame_.reset();
}

bool CPelandrixApp::InitInstance(const QStringList& arguments)
{
    ParseCommandLine(arguments);
    const CommandLineRequest request = CheckCommandLine(WithoutQtOptions(arguments));
    const bool windowRun = request.kind == CommandLineRequest::Kind::Window;
    // The batch save, the usage and a run without a display never wait for a user: their boxes
    // go to stderr, and no chooser is offered.
    if (!windowRun || !HasDisplay())
        InstallBatchMessageBoxService();
    else
        installDialogServices();
    // The batch save runs beside an open program.
    if (windowRun && CheckSingleInstance())
        return false;
    if (!LoadLanguagePack()) {
        exitCode_ = kExitNoLanguagePack;
        return false;
    }
    if (request.kind == CommandLineRequest::Kind::Help || request.kind == CommandLineRequest::Kind::Refused) {
        exitCode_ = AnswerCommandLine(request);
        return false;
    }
    if (RefuseUnkeptProjectName()) {
        exitCode_ = kExitRefusedCommandLine;
        return false;
    }
    // A run killed during a device operation left its copies of the user's files behind. Not for
    // the usage or a refused command line, which change nothing.
    RemoveStalePrivateTempFolders();
    QCoreApplication::setOrganizationName(QLatin1String(kFrameworkRegistryKey));
    QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
    if (EndRequested())
        return false;
    // The batch save runs headless and ends the program: no launch window, no frame.
    if (IsBatchSave(arguments_)) {
        CBatchSave batch(GetProfilePath());
        batch.Run(arguments_);
        exitCode_ = batch.ExitCode();
        EndRequested();
        return false;
    }

    int choice = kLaunchChoiceEnd;
    {
        CLaunchDlg launch(ArgumentCount() > 0);
        launch.DoModal();
        choice = launch.GetLaunchChoice();
    }
    if (choice == kLaunchChoiceEnd || EndRequested())
        return false;
    frame_ = std::make_unique<CMainFrame>(pageFactory_);
    frame_->SetApplicationCommands(this);
    // Without a window manager (a bare X server) maximising does nothing; start at the screen's size.
    if (const QScreen* screen = frame_->screen())
        frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
    // The launch window held the keys; a window manager just started does not always hand them on.
    GiveActivationBack(frame_.get());
    SayWhenNotFindable();
    PostLaunchChoice(choice);
    return true;
}

int CPelandrixApp::ExitInstance()
{
    frame_.reset();
    instance_.reset();
    LanguagePack::Unload();
    termination_.reset();
    return exitCode_;
}

bool CPelandrixApp::EndRequested()
{
    const int signal = CTerminationSignals::Received();
    if (signal == 0)
        return false;
    exitCode_ = CTerminationSignals::ExitCode(signal);
    return true;
}

bool CPelandrixApp::CheckSingleInstance()
{
    if (!instance_) {
        instance_ = std::make_unique<CSingleInstance>(instanceName_);
        connect(instance_.get(), &CSingleInstance::raiseRequested, this, &CPelandrixApp::RaiseMainWindow);
    }
    return instance_->CheckSingleInstance();
}

bool CPelandrixApp::LoadLanguagePack()
{
    if (LanguagePack::LoadDefault())
        return true;
    const QString path = QDir(ProgramDirectory()).filePath(QLatin1String(LanguagePack::kRelativePath));
    const QString text = QStringLiteral("The language pack %1 is missing or cannot be read. "
                                        "Pelandrix cannot start without it.")
                             .arg(QDir::toNativeSeparators(path));
    std::fprintf(stderr, "%s: %s\n", kApplicationName, qUtf8Printable(text));
    ShowMessageBox(text, MB_OK | MB_ICONERROR);
    return false;
}

int CPelandrixApp::AnswerCommandLine(const CommandLineRequest& request)
{
    const QString usage = LoadLangString(kStringCommandLineUsage);
    if (request.kind == CommandLineRequest::Kind::Help) {
        PrintTo(stdout, usage);
        return kExitNormal;
    }
    const QString reason = request.problemArgument.isEmpty()
                               ? LoadLangString(request.problemString)
                               : FormatLangString(request.problemString, request.problemArgument);
    PrintTo(stderr, QStringLiteral("%1: %2\n%3").arg(QLatin1String(kApplicationName), reason, usage));
    return kExitRefusedCommandLine;
}

bool CPelandrixApp::RefuseUnkeptProjectName()
{
    if (IsBatchSave(arguments_) || arguments_.isEmpty() || !IsUnkeptArgument(arguments_.first()))
        return false;
    ShowMessageBox(FormatLangString(CBatchSave::kStringNameNotKept, arguments_.first()), MB_OK | MB_ICONERROR);
    return true;
}

void CPelandrixApp::ParseCommandLine(const QStringList& arguments)
{
    arguments_ = ParseCommandLineArguments(arguments);
}

void CPelandrixApp::PostLaunchChoice(int choice)
{
    const LaunchAction action = LaunchActionFor(choice, arguments_);
    if (action.kind == LaunchAction::Kind::None || !frame_)
        return;
    // Dropped with the frame when the frame goes first.
    CMainFrame* frame = frame_.get();
    QMetaObject::invokeMethod(
        frame, [frame, action] { frame->RunLaunchAction(action); }, Qt::QueuedConnection);
}

// Two windows on one project would each save over the other: the user is told while it lasts.
void CPelandrixApp::SayWhenNotFindable()
{
    if (!instance_ || instance_->IsListening() || !frame_)
        return;
    QLabel* word = frame_->ShowStatusNote(LanguagePack::String(kStringNotFindable));
    word->setObjectName(QLatin1String(kNotFindableLabel));
}

// Restores the frame when minimised and brings the window the user works in to the front: an
// open dialog, else the frame (or the launch window before the frame exists).
void CPelandrixApp::RaiseMainWindow()
{
    if (frame_ && frame_->isMinimized())
        frame_->setWindowState((frame_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = frame_.get();
    if (!target)
        return;
    target->show();
    target->raise();
    target->activateWindow();
}

void CPelandrixApp::OpenHelpLink(const QString& key)
{
    const QString settings = GetDefaultSettingsPath();
    if (settings.isEmpty())
        return;
    const QString defaultPage = QLatin1String(kMakerHelpPage);
    const QString link = GetPrivateProfileString(QLatin1String(kHelpSection), key, defaultPage, settings);
    if (link.isEmpty())
        return;
    const QString target = link == defaultPage ? link : QDir(ProgramDirectory()).filePath(link);
    if (!ShellOpen(target))
        ShowMessageBox(FormatLangString(kStringHelpNotOpened, target), MB_OK | MB_ICONERROR);
}

void CPelandrixApp::OnAppAbout()
{
    CAboutDlg about(frame_.get());
    about.DoModal();
}

bool CPelandrixApp::HasCommand(int command) const
{
    return command == kCommandHelp || command == kCommandISaGRAFHelp || command == kCommandAbout;
}

void CPelandrixApp::OnCommand(int command)
{
    if (command == kCommandHelp)
        OpenHelpLink(QLatin1String(kHelpLinkKey));
    else if (command == kCommandISaGRAFHelp)
        OpenHelpLink(QLatin1String(kISaGRAFHelpLinkKey));
    else if (command == kCommandAbout)
        OnAppAbout();
}
