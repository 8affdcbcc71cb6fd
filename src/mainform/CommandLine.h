#pragma once
// The program's command line: a project path to open, or "-S in.pelx [out.pelx]" to open, save
// and end, or "-h" / "--help" alone for the usage. Anything else is refused with the usage.

#include <QString>
#include <QStringList>

inline constexpr int kMaxCommandLineArguments = 5;
inline constexpr const char* kBatchSaveSwitch = "-S";

// Language-pack strings of the command line's own texts.
inline constexpr unsigned kStringCommandLineUsage = 9780;
inline constexpr unsigned kStringUnknownOption = 9781;    // the option
inline constexpr unsigned kStringExtraArgument = 9782;    // the argument
inline constexpr unsigned kStringBatchSaveNeedsInput = 9783;
inline constexpr unsigned kStringEmptyPath = 9779;

// What the whole command line asks for.
struct CommandLineRequest {
    enum class Kind { Window, BatchSave, Help, Refused };
    Kind kind = Kind::Window;
    // For Refused: the language-pack string saying why, and the argument it names (if any).
    unsigned problemString = 0;
    QString problemArgument;
};

// Every argument after the program name counts (none is dropped unseen), each without its double
// quotes. Options of Qt's own (WithoutQtOptions) must be taken out first.
CommandLineRequest CheckCommandLine(const QStringList& arguments);
// The arguments without the options Qt's applications take for themselves ("-platform offscreen",
// "-reverse" ...), which a widget application takes out before the program sees them.
QStringList WithoutQtOptions(const QStringList& arguments);
// True when the raw arguments ask for the usage or are refused: a run that needs no window.
bool EndsBeforeAnyWindow(const QStringList& rawArguments);

// The arguments after the program name: at most the first five, each without its double quotes.
QStringList ParseCommandLineArguments(const QStringList& arguments);
// The batch save switch, in either case. The argument itself is never changed.
bool IsBatchSaveSwitch(const QString& argument);
// Notes, once at start-up, the arguments whose bytes their decoded text does not keep (bytes that
// are no UTF-8 text): a file of such a name would be read or written under another name.
void NoteUnkeptArguments(int argc, const char* const* argv);
// True when the argument (quotes taken out or not) is one of those.
bool IsUnkeptArgument(const QString& argument);
// True when the arguments ask for the batch save.
bool IsBatchSave(const QStringList& arguments);
// True for the arguments as the program got them (before Qt takes out the options it knows) when
// they ask for the batch save and no option follows the switch: a run that needs no widgets, with
// the same arguments whether a widget application looks at them or not.
bool IsPlainBatchSave(const QStringList& rawArguments);
