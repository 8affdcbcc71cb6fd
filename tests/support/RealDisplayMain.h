#pragma once
// What the test mains on a real X display share: the programs they need, and the run of the tests
// in the program's application once the display is set up.

#include "LanguagePack.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <initializer_list>

#include <unistd.h>

// Why the tests cannot run: the first of the programs that is not installed (one given by its
// path is looked at there), else empty.
inline QString MissingProgramReason(std::initializer_list<const char*> programs)
{
    for (const char* program : programs) {
        const bool installed = program[0] == '/'
                                   ? ::access(program, X_OK) == 0
                                   : !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
        if (!installed)
            return QStringLiteral("%1 is not installed (scripts/setup.sh installs it)").arg(QLatin1String(program));
    }
    return {};
}

// Runs every test in the program's application, on the display the environment names.
inline int RunTestsInApplication(int& argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment::PrepareProgram();
    const int result = RUN_ALL_TESTS();
    LanguagePack::Unload();
    return result;
}
