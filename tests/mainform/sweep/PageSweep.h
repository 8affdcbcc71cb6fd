#pragma once
// The page sweep: a project file taken through the whole program as a user would meet it. The
// file is opened from the command line, every node of the device tree is selected and every
// other page of the page table shown through the property pane, each shown page's Apply pressed
// and, on a list page, Modify pressed on each row in turn without an edit (every message box
// answered with its first button, every dialog a page opens cancelled), the
// project saved, the saved file opened again and saved once more. A file the reader refuses ends
// the sweep after the open. The saves take the file's own name, so that the project keeps it and
// a file the program wrote can be compared with its first save.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct PageSweepReport {
    bool opened = false;     // the given file opened
    int pagesShown = 0;      // pages shown, counted per node or row
    int applyPresses = 0;    // Apply buttons pressed
    int modifyPresses = 0;   // Modify buttons pressed, once for each row of a list page
    bool saved = false;      // the first save wrote its file
    bool reopened = false;   // the saved file opened again
    bool savedAgain = false; // the second save wrote its file
    QByteArray original;     // the bytes of the file swept
    QByteArray firstSave;    // the bytes of the two saves
    QByteArray secondSave;
    QStringList boxes; // every message box text, in order

    // The second save gave the bytes of the first.
    bool SavesMatch() const { return saved && savedAgain && firstSave == secondSave; }
    // Every page shown and applied unedited, the first save gave the file's own bytes.
    bool FirstSaveKeptTheFile() const { return saved && firstSave == original; }
};

// Sweeps the file; the saves go into the folder (two subfolders, one per save, same file name so
// that the project keeps its name). Needs a QApplication.
PageSweepReport SweepPages(const QString& projectPath, const QString& workFolder);

// Where two files first differ: the line number and both lines, for a failure message.
QString FirstDifference(const QByteArray& expected, const QByteArray& actual);

// The line a run prints for a report: what happened, for a mutation run to count.
QString PageSweepOutcome(const PageSweepReport& report);
