/*
 * Checks the program's argument list and classifies it as a window run, a batch save, a usage
 * request or a refused line. Each argument is first stripped of its double quotes on its own. The
 * checks then run in order: help options, options after the batch switch, the argument count and
 * empty paths. The first failure gives the string and the argument it names. Separately,
 * NoteUnkeptArguments records at start-up the raw arguments whose bytes do not survive decoding,
 * in a static list that IsUnkeptArgument consults later.
 */
#include "CommandLine.h"

#include <QFile>

#include <algorithm>
#include <iterator>

QStringList ParseCommandLineArguments(const QStringList& arguments)
{
    QStringList kept;
    // Only the first kMaxCommandLineArguments are kept; for example, seven arguments give five.
    for (const QString& argument : arguments.mid(0, kMaxCommandLineArguments)) {
        QString bare = argument;
        // Every double quote is removed wherever it stands, so a"b".pelx gives ab.pelx.
        bare.remove(u'"');
        kept.append(bare);
    }
    return kept;
}

namespace {

constexpr const char* kHelpOptions[] = {"-h", "--help"};
// Qt's own options (QGuiApplication, QApplication, the xcb platform), with and without a value.
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "name", "title", "visual", "geometry", "style", "stylesheet"};
constexpr const char* kQtFlags[] = {"reverse", "nograb", "dograb", "widgetcount", "testability", "sync"};

bool IsOption(const QString& argument)
{
    return argument.startsWith(u'-');
}

bool IsHelpOption(const QString& argument)
{
    return std::any_of(std::begin(kHelpOptions), std::end(kHelpOptions),
                       [&](const char* option) { return argument == QLatin1String(option); });
}

// The option's name without its one or two leading dashes; empty for no option.
QString QtOptionName(const QString& argument)
{
    if (!IsOption(argument))
        return QString();
    // Both "--platform" and "-platform" give "platform"; a lone "-" gives an empty name, which
    // matches no Qt option.
    return argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
}

bool IsNamedIn(const QString& name, const auto& names)
{
    return std::any_of(std::begin(names), std::end(names), [&](const char* known) { return name == QLatin1String(known); });
}

CommandLineRequest Refused(unsigned problemString, const QString& argument = QString())
{
    CommandLineRequest request;
    request.kind = CommandLineRequest::Kind::Refused;
    request.problemString = problemString;
    request.problemArgument = argument;
    return request;
}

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
        // Decoding and encoding back must give the same bytes; a sequence that does not survive
        // this round trip in the file name encoding is noted.
        if (QFile::encodeName(decoded) != raw)
            unkept.append(decoded);
    }
}

bool IsUnkeptArgument(const QString& argument)
{
    const QStringList& unkept = unkeptArguments();
    return std::any_of(unkept.begin(), unkept.end(), [&](const QString& name) {
        // Matches the argument either as noted or with its double quotes removed, as
        // ParseCommandLineArguments would give it.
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
    // The && stops here for an empty list, so begin() + 1 is never past its end.
    return IsBatchSave(ParseCommandLineArguments(rawArguments)) &&
           std::none_of(rawArguments.begin() + 1, rawArguments.end(),
                        [](const QString& argument) { return argument.startsWith(u'-'); });
}

QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString name = QtOptionName(arguments[at]);
        if (IsNamedIn(name, kQtOptionsWithValue)) {
            // For example, "-platform offscreen a.pelx" keeps only a.pelx; a value-taking option
            // at the very end simply ends the loop.
            ++at; // its value
            continue;
        }
        // qmljsdebugger carries its value in the same argument, after the equals sign, so nothing
        // further is skipped.
        if (name.startsWith(QLatin1String("qmljsdebugger=")) || IsNamedIn(name, kQtFlags))
            continue;
        kept.append(arguments[at]);
    }
    return kept;
}

CommandLineRequest CheckCommandLine(const QStringList& arguments)
{
    QStringList bare;
    for (const QString& argument : arguments)
        bare.append(ParseCommandLineArguments({argument}));
    // The usage is asked for alone; with anything beside it the line is as wrong as any other.
    if (!bare.isEmpty() && IsHelpOption(bare.first()))
        return bare.size() == 1 ? CommandLineRequest{CommandLineRequest::Kind::Help}
                                : Refused(kStringExtraArgument, bare[1]);
    // A help option anywhere but first is refused, and the refusal names it.
    if (const auto help = std::find_if(bare.begin(), bare.end(), IsHelpOption); help != bare.end())
        return Refused(kStringExtraArgument, *help);
    const bool batch = IsBatchSave(bare);
    // The switch, then the project and the optional output; or one project to open.
    const qsizetype first = batch ? 1 : 0;
    const qsizetype allowed = batch ? 3 : 1;
    for (qsizetype at = first; at < bare.size(); ++at) {
        if (IsOption(bare[at]))
            return Refused(kStringUnknownOption, bare[at]);
    }
    // For example, "-S a.pelx b.pelx c" has four arguments, one over the three allowed, and is
    // refused naming c.
    if (bare.size() > allowed)
        return Refused(kStringExtraArgument, bare[allowed]);
    // value gives an empty string past the end, so a lone "-S" is refused here, as is "-S"
    // followed by an empty path.
    if (batch && bare.value(1).isEmpty())
        return Refused(kStringBatchSaveNeedsInput);
    // An empty path names no file (an unset variable in a script gives one); as the output it
    // would have meant "in place".
    if (std::any_of(bare.begin() + first, bare.end(), [](const QString& path) { return path.isEmpty(); }))
        return Refused(kStringEmptyPath);
    CommandLineRequest request;
    request.kind = batch ? CommandLineRequest::Kind::BatchSave : CommandLineRequest::Kind::Window;
    return request;
}

bool EndsBeforeAnyWindow(const QStringList& rawArguments)
{
    // Qt's options are taken out first, as CheckCommandLine expects.
    const CommandLineRequest::Kind kind = CheckCommandLine(WithoutQtOptions(rawArguments)).kind;
    return kind == CommandLineRequest::Kind::Help || kind == CommandLineRequest::Kind::Refused;
}
