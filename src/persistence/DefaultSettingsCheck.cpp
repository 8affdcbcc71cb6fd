#include "DefaultSettingsCheck.h"

#include "ConfigFiles.h"
#include "MessageBoxService.h"
#include "RegularFile.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QByteArray>
#include <QFileInfo>


namespace {

using Problem = DefaultSettingsCheck::Problem;

// Far beyond the shipped file of some kilobytes: a larger one is no settings file and is not read.
constexpr qint64 kMaxSettingsFileBytes = qint64(16) << 20;

// Text holds no control bytes but tabs and line ends; binary data nearly always does.
bool isText(QByteArrayView bytes)
{
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

bool isSectionLine(QStringView line)
{
    return line.startsWith(u'[') && line.indexOf(u']') > 1;
}

constexpr char16_t kByteOrderMark = 0xFEFF;

// A key with a value inside a section: what the readers can find.
bool holdsAValue(QString text)
{
    if (text.startsWith(QChar(kByteOrderMark)))
        text.remove(0, 1);
    bool inSection = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (isSectionLine(line)) {
            inSection = true;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inSection && equals > 0 && !line.left(equals).trimmed().isEmpty() &&
            !line.mid(equals + 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

// The file's bytes, opened without waiting so that a pipe put in its place is seen as one.
Problem readBytes(const QString& path, QByteArray& bytes)
{
    RegularFile file(path);
    if (!file.Open())
        return file.IsNotRegular() ? Problem::NotRegularFile : Problem::Unreadable;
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
    case Problem::None:
        break;
    }
    return 0;
}

} // namespace

DefaultSettingsCheck::DefaultSettingsCheck() : DefaultSettingsCheck(DefaultSettingsFilePath())
{}

DefaultSettingsCheck::DefaultSettingsCheck(const QString& path) : path_(path), problem_(Inspect(path))
{
    if (problem_ != Problem::None)
        TraceLog("%s:%d %s %s", __FILE__, __LINE__, qUtf8Printable(path_), qUtf8Printable(ProblemText()));
}

DefaultSettingsCheck::Problem DefaultSettingsCheck::Inspect(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Problem::Missing;
    if (!info.isFile())
        return Problem::NotRegularFile;
    QByteArray bytes;
    if (const Problem read = readBytes(path, bytes); read != Problem::None)
        return read;
    if (!isText(bytes))
        return Problem::NotSettingsFile;
    return holdsAValue(QString::fromUtf8(bytes)) ? Problem::None : Problem::NoValues;
}

QString DefaultSettingsCheck::ProblemText() const
{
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
