/*
 * Finds the first problem with the defaults file by checking, in order, that it exists, is a
 * regular file, can be read within kMaxSettingsFileBytes, has at least one section for the INI
 * reader, and gives a non-blank value for every required key. The constructor runs that check once
 * and traces any problem. problem_ and, for a lacking key, missing_ then feed ProblemText and
 * RefusalMessage, which turn them into language-pack strings. Allows builds a fresh check on each
 * call and shows the refusal itself.
 */
#include "DefaultSettingsCheck.h"

#include "ConfigFiles.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "RegularFile.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileInfo>

namespace {

using Problem = DefaultSettingsCheck::Problem;

// Far beyond the shipped file of some kilobytes: a larger one is no settings file and is not read.
constexpr qint64 kMaxSettingsFileBytes = qint64(16) << 20;
// Stripped from a line's start before the comment test, so a file saved with a byte order mark and
// holding only comments reads as empty rather than as no settings file.
constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// A file the reader finds no section in: empty of settings when it holds nothing but blank lines
// and comments, otherwise no settings file at all.
Problem problemWithoutSections(const QByteArray& bytes)
{
    // Example: "; note\n\n" holds only a comment and blank lines, so it gives NoValues. An empty
    // file splits into one empty line and also gives NoValues. A line "abc" gives NotSettingsFile.
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith(kUtf8ByteOrderMark))
            line = line.sliced(kUtf8ByteOrderMark.size()).trimmed();
        if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#'))
            return Problem::NotSettingsFile;
    }
    return Problem::NoValues;
}

bool hasValue(const DefaultSettingsKey& required, const QString& path)
{
    // A key whose value is only blanks counts as lacking, as does a missing key, since the empty
    // default trims to empty.
    return !GetPrivateProfileString(QLatin1String(required.Section), QLatin1String(required.Key), QString(), path)
                .trimmed()
                .isEmpty();
}

// The file's bytes, opened without waiting so that a pipe put in its place is seen as one.
Problem readBytes(const QString& path, QByteArray& bytes)
{
    RegularFile file(path);
    // A file that cannot be opened because it is not a regular file is told apart from one that
    // simply cannot be read.
    if (!file.Open())
        return file.IsNotRegular() ? Problem::NotRegularFile : Problem::Unreadable;
    // Going past kMaxSettingsFileBytes reports NotSettingsFile; any other read failure reports
    // Unreadable.
    if (!file.ReadAll(kMaxSettingsFileBytes, bytes))
        return file.IsTooLarge() ? Problem::NotSettingsFile : Problem::Unreadable;
    return Problem::None;
}

unsigned problemString(Problem problem)
{
    switch (problem) {
    case Problem::Missing:
        return DefaultSettingsCheck::kStringMissing;
    case Problem::NotRegularFile:
        return DefaultSettingsCheck::kStringNotRegularFile;
    case Problem::Unreadable:
        return DefaultSettingsCheck::kStringUnreadable;
    case Problem::NotSettingsFile:
        return DefaultSettingsCheck::kStringNotSettingsFile;
    case Problem::NoValues:
        return DefaultSettingsCheck::kStringNoValues;
    case Problem::LacksSetting:
        return DefaultSettingsCheck::kStringLacksSetting;
    case Problem::None:
        break;
    }
    // None has no text, and ProblemText never asks for it.
    return 0;
}

} // namespace

DefaultSettingsCheck::DefaultSettingsCheck() : DefaultSettingsCheck(DefaultSettingsFilePath())
{}

DefaultSettingsCheck::DefaultSettingsCheck(const QString& path) : path_(path)
{
    Inspect();
    if (problem_ != Problem::None)
        TraceLog("%s:%d %s %s", __FILE__, __LINE__, qUtf8Printable(path_), qUtf8Printable(ProblemText()));
}

void DefaultSettingsCheck::Inspect()
{
    const QFileInfo info(path_);
    // Checked by path before opening, so a missing file and a directory each get their own
    // problem; readBytes still catches a non-regular file that appears in between.
    if (!info.exists()) {
        problem_ = Problem::Missing;
        return;
    }
    if (!info.isFile()) {
        problem_ = Problem::NotRegularFile;
        return;
    }
    QByteArray bytes;
    problem_ = readBytes(path_, bytes);
    if (problem_ != Problem::None)
        return;
    // Sections are looked for with the same INI reader that later reads the values; only when it
    // finds none are the raw bytes inspected.
    if (GetPrivateProfileSectionNames(path_).isEmpty()) {
        problem_ = problemWithoutSections(bytes);
        return;
    }
    // Stops at the first required key without a value, and missing_ keeps that key for the
    // message.
    for (const DefaultSettingsKey& required : RequiredDefaultSettings::AllKeys()) {
        if (!hasValue(required, path_)) {
            problem_ = Problem::LacksSetting;
            missing_ = required;
            return;
        }
    }
}

QString DefaultSettingsCheck::ProblemText() const
{
    if (problem_ == Problem::LacksSetting)
        return FormatLangString(kStringLacksSetting, missing_.Key, missing_.Section);
    return problem_ == Problem::None ? QString() : LoadLangString(problemString(problem_));
}

QString DefaultSettingsCheck::RefusalMessage(Action action, const QString& savedPath) const
{
    switch (action) {
    case Action::Open:
        return FormatLangString(kStringNotOpened, path_, ProblemText());
    case Action::NewProject:
        return FormatLangString(kStringNoNewProject, path_, ProblemText());
    case Action::Save:
        return FormatLangString(kStringNotSaved, savedPath, path_, ProblemText());
    case Action::ModuleChange:
        return FormatLangString(kStringModulesNotChanged, path_, ProblemText());
    case Action::PageChange:
        return FormatLangString(kStringPageNotChanged, savedPath, path_, ProblemText());
    }
    return QString();
}

bool DefaultSettingsCheck::Allows(Action action, const QString& savedPath)
{
    const DefaultSettingsCheck defaults;
    if (defaults.IsUsable())
        return true;
    ShowMessageBox(defaults.RefusalMessage(action, savedPath), MB_OK | MB_ICONERROR);
    return false;
}
