#pragma once
// Whether a file read from the controller opens as a project in this program: the program's own
// project loader reads it into a model of its own, without questions, before the file may take the
// place of one of the user's. A file that opens (whatever it passed over) counts as a project; the
// loader's words for one it refuses (its refusal, and any box it would have shown, such as the
// version refusal) are the reason. Runs on the UI thread, like every open of a project.

#include <QString>

struct ProjectReadCheck {
    enum class Verdict {
        Loads,       // opens as a project
        NotAProject, // the loader refused it
        NotChecked,  // the program's settings file is unusable, so no project can be opened at all
    };
    Verdict verdict = Verdict::Loads;
    QString reason; // why it was refused or not checked; may be empty when the loader named nothing

    static ProjectReadCheck Of(const QString& path);
};
