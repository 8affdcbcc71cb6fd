#include "CommandLine.h"

#include <QFile>

#include <algorithm>

QStringList ParseCommandLineArguments(const QStringList& arguments)
{
    QStringList kept;
    for (const QString& argument : arguments.mid(0, kMaxCommandLineArguments)) {
        QString bare = argument;
        bare.remove(u'"');
        kept.append(bare);
    }
    return kept;
}

namespace {

QStringList& unkeptArguments()
{
    static QStringList unkept;
    return unkept;
}

} // namespace

void NoteUnkeptArguments(int argc, const char* const* argv)
{
    QStringList& unkept = unkeptArguments();
    unkept.clear();
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString decoded = QFile::decodeName(raw);
        if (QFile::encodeName(decoded) != raw)
            unkept.append(decoded);
    }
}

bool IsUnkeptArgument(const QString& argument)
{
    const QStringList& unkept = unkeptArguments();
    return std::any_of(unkept.begin(), unkept.end(), [&](const QString& name) {
        return name == argument || ParseCommandLineArguments({name}).value(0) == argument;
    });
}

bool IsBatchSaveSwitch(const QString& argument)
{
    return argument.compare(QLatin1String(kBatchSaveSwitch), Qt::CaseInsensitive) == 0;
}

bool IsBatchSave(const QStringList& arguments)
{
    return !arguments.isEmpty() && IsBatchSaveSwitch(arguments.first());
}

bool IsPlainBatchSave(const QStringList& rawArguments)
{
    return IsBatchSave(ParseCommandLineArguments(rawArguments)) &&
           std::none_of(rawArguments.begin() + 1, rawArguments.end(),
                        [](const QString& argument) { return argument.startsWith(u'-'); });
}
