// The command line and what each launch choice asks of the main frame.
#include "CommandLine.h"
#include "LaunchAction.h"
#include "MainFormIds.h"

#include <gtest/gtest.h>

namespace {

// Every double quote is removed, wherever it stands in an argument: a"b becomes ab. Case and empty
// arguments are kept, and only the first five arguments survive.
TEST(CommandLineTest, KeepsTheFirstFiveArgumentsWithoutQuotes)
{
    const struct {
        const char* label;
        QStringList given;
        QStringList kept;
    } cases[] = {
        {"none", {}, {}},
        {"quoted path", {"\"/home/ann/My Plant.pelx\""}, {"/home/ann/My Plant.pelx"}},
        {"quote inside", {"/tmp/a\"b.pelx"}, {"/tmp/ab.pelx"}},
        {"path keeps its case", {"/Projects/Plant.PELX"}, {"/Projects/Plant.PELX"}},
        {"switch untouched", {"-s", "in.pelx", "out.pelx"}, {"-s", "in.pelx", "out.pelx"}},
        {"more than five", {"1", "2", "3", "4", "5", "6", "7"}, {"1", "2", "3", "4", "5"}},
        {"empty argument stays", {"", "x"}, {"", "x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLineArguments(c.given), c.kept) << c.label;
}

// Only an argument equal to -S, in either case, is the switch. A trailing space, a longer word, a
// slash form or a bare S is not.
TEST(CommandLineTest, BatchSaveSwitchIsComparedWithoutCase)
{
    const struct {
        const char* argument;
        bool isSwitch;
    } cases[] = {
        {"-S", true}, {"-s", true}, {"-S ", false}, {"-Save", false}, {"/S", false}, {"S", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBatchSaveSwitch(QString::fromLatin1(c.argument)), c.isSwitch) << '"' << c.argument << '"';
    EXPECT_FALSE(IsBatchSave({}));
    EXPECT_FALSE(IsBatchSave({"plant.pelx", "-S"})); // only the first argument counts
}

// Only a batch save whose arguments Qt's widget application would leave as they are runs on the
// core application: an option after the switch would be taken out by the one and not the other.
TEST(CommandLineTest, APlainBatchSaveHasNoOptionAfterTheSwitch)
{
    // Plain means the switch is the first raw argument and no option of any kind follows it, even
    // beyond the five arguments that are kept.
    const struct {
        const char* label;
        QStringList raw;
        bool plain;
    } cases[] = {
        {"in and out", {"-S", "in.pelx", "out.pelx"}, true},
        {"in place, small switch", {"-s", "\"in.pelx\""}, true},
        {"switch alone", {"-S"}, true},
        {"Qt option after", {"-S", "in.pelx", "-platform", "offscreen"}, false},
        {"option past the fifth argument", {"-S", "a", "b", "c", "d", "-reverse"}, false},
        {"option first", {"-platform", "offscreen", "-S", "in.pelx"}, false},
        {"project to open", {"in.pelx"}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainBatchSave(c.raw), c.plain) << c.label;
}

// "--help" was taken as a project to open, a third path after "-S in out" was dropped unseen and
// "-S" alone went on to "The file  cannot be loaded.": the whole line is checked first now. The
// usage is asked for alone: beside anything else, help is refused as any other wrong line is.
// An empty output rewrote the input in place: an empty path is refused wherever it stands.
TEST(CommandLineTest, EveryArgumentCountsAndAnyOtherLineIsRefused)
{
    using Kind = CommandLineRequest::Kind;
    // The defaults of 0 and "" stand for no problem and no named argument, so cases that are
    // accepted can leave them out.
    const struct {
        const char* label;
        QStringList arguments;
        Kind kind;
        unsigned problem = 0;
        const char* named = "";
    } cases[] = {
        {"nothing", {}, Kind::Window},
        {"a project", {"plant.pelx"}, Kind::Window},
        {"a quoted project", {"\"My plant.pelx\""}, Kind::Window},
        {"batch in place", {"-S", "in.pelx"}, Kind::BatchSave},
        {"batch to another file", {"-s", "in.pelx", "out.pelx"}, Kind::BatchSave},
        {"long help", {"--help"}, Kind::Help},
        {"short help", {"-h"}, Kind::Help},
        {"help with more after it", {"--help", "extra"}, Kind::Refused, kStringExtraArgument, "extra"},
        {"short help before a project", {"-h", "in.pelx"}, Kind::Refused, kStringExtraArgument, "in.pelx"},
        {"short help after a project", {"in.pelx", "-h"}, Kind::Refused, kStringExtraArgument, "-h"},
        {"long help after a project", {"plant.pelx", "--help"}, Kind::Refused, kStringExtraArgument, "--help"},
        {"help after the batch save", {"-S", "in.pelx", "-h"}, Kind::Refused, kStringExtraArgument, "-h"},
        {"help twice", {"-h", "--help"}, Kind::Refused, kStringExtraArgument, "--help"},
        {"a third path", {"-S", "in.pelx", "out.pelx", "more.pelx"}, Kind::Refused, kStringExtraArgument, "more.pelx"},
        {"two projects", {"a.pelx", "b.pelx"}, Kind::Refused, kStringExtraArgument, "b.pelx"},
        {"the switch alone", {"-S"}, Kind::Refused, kStringBatchSaveNeedsInput},
        {"the switch with an empty path", {"-S", ""}, Kind::Refused, kStringBatchSaveNeedsInput},
        {"an empty input before an output", {"-S", "", "out.pelx"}, Kind::Refused, kStringBatchSaveNeedsInput},
        {"an empty output", {"-S", "in.pelx", ""}, Kind::Refused, kStringEmptyPath},
        {"a quoted empty output", {"-s", "in.pelx", "\"\""}, Kind::Refused, kStringEmptyPath},
        {"an empty project to open", {""}, Kind::Refused, kStringEmptyPath},
        {"a blank output is a name", {"-S", "in.pelx", " "}, Kind::BatchSave},
        {"an unknown option", {"--bogus"}, Kind::Refused, kStringUnknownOption, "--bogus"},
        {"help misspelt", {"-help"}, Kind::Refused, kStringUnknownOption, "-help"},
        {"an option after a project", {"a.pelx", "-x"}, Kind::Refused, kStringUnknownOption, "-x"},
        {"an option after the switch", {"-S", "-x", "out.pelx"}, Kind::Refused, kStringUnknownOption, "-x"},
        {"the switch after a project", {"a.pelx", "-S"}, Kind::Refused, kStringUnknownOption, "-S"},
        {"past the fifth", {"-S", "a", "b", "c", "d", "e"}, Kind::Refused, kStringExtraArgument, "c"},
    };
    // Each line gives its kind and, when it is refused, the language string for the reason and the
    // argument that is blamed.
    for (const auto& c : cases) {
        const CommandLineRequest request = CheckCommandLine(c.arguments);
        EXPECT_EQ(request.kind, c.kind) << c.label;
        EXPECT_EQ(request.problemString, c.problem) << c.label;
        EXPECT_EQ(request.problemArgument, QString::fromLatin1(c.named)) << c.label;
    }
}

// Qt's own options are Qt's, whichever application reads the line.
TEST(CommandLineTest, QtOptionsAreNotTheProgramsArguments)
{
    // Qt options are taken out together with their values (-platform offscreen, --style fusion,
    // -qwindowgeometry 100x100), and bare flags such as -reverse are taken out too. The program's
    // own arguments keep their order.
    EXPECT_EQ(WithoutQtOptions({"-platform", "offscreen", "a.pelx", "-reverse", "--style", "fusion"}),
              QStringList{"a.pelx"});
    EXPECT_EQ(WithoutQtOptions({"-S", "in.pelx", "-qwindowgeometry", "100x100", "out.pelx"}),
              (QStringList{"-S", "in.pelx", "out.pelx"}));
    // A line that asks for help, or that is refused, such as two projects, ends the run before any
    // window opens. A project to open, or no argument at all, goes on to the window.
    EXPECT_TRUE(EndsBeforeAnyWindow({"-platform", "offscreen", "--help"}));
    EXPECT_TRUE(EndsBeforeAnyWindow({"a.pelx", "b.pelx"}));
    EXPECT_FALSE(EndsBeforeAnyWindow({"-platform", "offscreen", "a.pelx"}));
    EXPECT_FALSE(EndsBeforeAnyWindow({}));
}

// Builds the Command action that is expected for a launch choice. Every field other than the kind
// and the command keeps its default.
LaunchAction commandAction(int command)
{
    LaunchAction action;
    action.kind = LaunchAction::Kind::Command;
    action.command = command;
    return action;
}

TEST(CommandLineTest, EachLaunchChoiceGivesItsFirstAction)
{
    LaunchAction latest;
    latest.kind = LaunchAction::Kind::OpenLatestProject;
    LaunchAction open;
    open.kind = LaunchAction::Kind::OpenProject;
    open.path = QStringLiteral("/Projects/Plant.pelx");
    LaunchAction batch;
    batch.kind = LaunchAction::Kind::BatchSave;
    batch.arguments = QStringList{"-s", "/Projects/In.pelx", "/Projects/Out.pelx"};

    const struct {
        const char* label;
        int choice;
        QStringList arguments;
        LaunchAction expected;
    } cases[] = {
        {"closed", kLaunchChoiceEnd, {}, {}},
        {"frame only", kLaunchChoiceFrameOnly, {}, {}},
        {"new", kLaunchChoiceNewProject, {}, commandAction(kCommandNewProjectFromLaunch)},
        {"open", kLaunchChoiceOpenProject, {}, commandAction(kCommandOpenProject)},
        {"help", kLaunchChoiceHelp, {}, commandAction(kCommandHelp)},
        {"switched off", kLaunchChoiceLatestProject, {}, latest},
        {"project path, case kept", kLaunchChoiceCommandLine, {"/Projects/Plant.pelx"}, open},
        {"lower-case switch", kLaunchChoiceCommandLine, batch.arguments, batch},
        {"command line without arguments", kLaunchChoiceCommandLine, {}, {}},
        {"unknown", 7, {}, {}},
    };
    // Each choice is mapped to its first action together with the arguments, and the result is
    // compared as a whole.
    for (const auto& c : cases) {
        const LaunchAction action = LaunchActionFor(c.choice, c.arguments);
        EXPECT_EQ(action, c.expected) << c.label;
    }
}

} // namespace
