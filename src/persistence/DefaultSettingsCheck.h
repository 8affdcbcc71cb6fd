#pragma once
// Whether DefaultSettings.ini beside the program can be used to read, build and save a project.
// A key the file lacks falls back to its reader's built-in value, but parts of a project have no
// built-in value (the channel abbreviations of the resource elements, the status tags): without
// them they would be left out or built differently. So open, new and save look here first and
// refuse, naming the file and what is wrong with it (the first of those keys it lacks), before
// anything is changed. The file is read by the program's own INI reader: what that reader reads
// is what counts.

#include "RequiredDefaultSettings.h"

#include <QString>

class DefaultSettingsCheck {
public:
    enum class Problem { None, Missing, NotRegularFile, Unreadable, NotSettingsFile, NoValues, LacksSetting };

    // Language-pack strings: the refusals (the file's path and the problem's text as arguments)
    // and the problems' texts.
    static constexpr unsigned kStringNotOpened = 9704;
    static constexpr unsigned kStringNotSaved = 9705; // the project's path first
    static constexpr unsigned kStringNoNewProject = 9706;
    static constexpr unsigned kStringMissing = 9707;
    static constexpr unsigned kStringNotRegularFile = 9708;
    static constexpr unsigned kStringUnreadable = 9709;
    static constexpr unsigned kStringNotSettingsFile = 9710;
    static constexpr unsigned kStringNoValues = 9711;
    static constexpr unsigned kStringModulesNotChanged = 9712;
    static constexpr unsigned kStringLacksSetting = 9713; // the key, then its section
    static constexpr unsigned kStringPageNotChanged = 9784; // the page first

    // What is refused without the file.
    enum class Action { Open, NewProject, Save, ModuleChange, PageChange };

    // Looks at the file beside the program as it is now.
    DefaultSettingsCheck();
    // Looks at that file (tests).
    explicit DefaultSettingsCheck(const QString& path);

    bool IsUsable() const { return problem_ == Problem::None; }
    Problem GetProblem() const { return problem_; }
    // Where the file is looked for, also when it is missing.
    const QString& Path() const { return path_; }
    // What is wrong with the file ("is missing"); empty when it is usable.
    QString ProblemText() const;

    // The refusal of the action; a save names the file it would have written, a page change the page.
    QString RefusalMessage(Action action, const QString& savedPath = QString()) const;

    // Looks at the file beside the program: true when it is usable, otherwise false after the
    // refusal was shown through the message-box service.
    static bool Allows(Action action, const QString& savedPath = QString());

private:
    void Inspect();

    QString path_;
    Problem problem_ = Problem::None;
    DefaultSettingsKey missing_{"", ""}; // with LacksSetting: the first required key without a value
};
