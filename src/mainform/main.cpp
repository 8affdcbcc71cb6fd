// Start-up of the Pelandrix configuration program.
#include "CFileVersionInfo.h"
#include "CPelandrixApp.h"
#include "CommandLine.h"

#include <QApplication>

#include <csignal>
#include <memory>

namespace {

QStringList RawArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past the file size limit then fails with its error, which every save reports, instead
    // of ending the program with a signal and the unsaved work with it.
    std::signal(SIGXFSZ, SIG_IGN);
    // The batch save and the usage show no window: the core application spares them the widgets'
    // start-up (platform plugin, fonts) and a display.
    const QStringList rawArguments = RawArguments(argc, argv);
    const std::unique_ptr<QCoreApplication> app = IsPlainBatchSave(rawArguments) || EndsBeforeAnyWindow(rawArguments)
                                                      ? std::make_unique<QCoreApplication>(argc, argv)
                                                      : std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationVersion(ProgramVersionText());
    NoteUnkeptArguments(argc, argv);
    CPelandrixApp pelandrix;
    const int result =
        pelandrix.InitInstance(QCoreApplication::arguments().mid(1)) ? QCoreApplication::exec() : pelandrix.ExitCode();
    pelandrix.ExitInstance();
    return result;
}
