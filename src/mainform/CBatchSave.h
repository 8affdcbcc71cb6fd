#pragma once
// The batch save "pelandrix -S in.pelx [out.pelx]": opens the project into a model of its own,
// saves it to the output (named after the output file) or in place (keeping its name), and
// remembers what it wrote as the latest project: the real path of the folder it wrote in and the
// file's name, which is where it writes. A path that could not be remembered and opened again is
// refused before anything is written. It runs headless: no window is built for a run
// no one sees. Its messages go to the message-box service (stderr in the program).

#include <QString>
#include <QStringList>

class CDataCenter;

class CBatchSave {
public:
    // Language-pack strings of its own messages, each with a path (the failed open and save
    // show the frame's).
    static constexpr unsigned kStringOutOfMemory = 9701;
    static constexpr unsigned kStringNameNotKept = 9987;
    // What the program ends with.
    static constexpr int kExitDone = 0;
    static constexpr int kExitFailed = 2;
    static constexpr int kExitNotRemembered = 3; // saved, but the latest project could not be written
    // Saved, but the new file could not keep the access list or attributes of the one it replaced.
    static constexpr int kExitNotAllKept = 4;

    // The latest project is remembered in that Profile.ini.
    explicit CBatchSave(QString profilePath);

    // The arguments start with the switch. True when the output was written and remembered; a
    // huge input that exhausts memory ends the save, not the program.
    bool Run(const QStringList& arguments);
    // What the program ends with after Run.
    int ExitCode() const { return exitCode_; }

private:
    bool Save(CDataCenter& model, const QString& projectPath, const QString& outputPath);

    QString profilePath_;
    int exitCode_ = kExitFailed;
};
