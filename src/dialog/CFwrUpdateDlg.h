#pragma once
// The firmware panel: the controller's modules (from its information file), the modules of a
// chosen firmware file with a tick each, and the assembly of the ticked modules into one file.

#include "COperationPanel.h"
#include "FirmwareFile.h"

#include <QList>
#include <QStringList>

#include <vector>

class PrivateFolder;

class CFwrUpdateDlg : public COperationPanel {
    Q_OBJECT
public:
    // "The firmware file %s was not loaded: %s." and the reasons that are not the system's words.
    static constexpr unsigned kStringFirmwareRefused = 9872;
    static constexpr unsigned kStringFirmwareNotRegular = 9873;
    static constexpr unsigned kStringFirmwareUnreadable = 9874;
    static constexpr unsigned kStringFirmwareTooLarge = 9880;

    CFwrUpdateDlg(int commandId, int width, int height, QWidget* toolDialog);

    // The controller's modules from the information file; empty, or why the file was refused
    // (the list then stays empty).
    QString FillControllerModules(const QString& infoFilePath);
    // The browse button: a file chooser, then TakeFirmwareFile.
    void OnBrowseFirmwareFile();
    // A path typed into the path field, once the field is left or Enter is pressed in it: taken as
    // a browsed one; an emptied field empties the list.
    void OnFirmwarePathEdited();
    // Reads the file's modules into the list; false (list empty) when it cannot be read.
    bool LoadFirmwareFile(const QString& path);
    // The file the user chose: loaded, or refused in a box that says why (list empty then).
    bool TakeFirmwareFile(const QString& path);
    // Before the operation: a path in the field that is not the file loaded (a refused one, or one
    // typed but not yet taken) is taken now; false when it is refused (the box said why). An empty
    // field passes: the operation says that no file is chosen.
    bool TakeTypedFileOrRefuse();

    // The module indices of the ticked rows, in list order (with the rescue and group members).
    QList<int> ChosenModules() const;
    // Assembles the ticked modules in the private folder given; the path, or empty when nothing is
    // ticked or the file cannot be written.
    QString BuildChosenFirmware(const PrivateFolder& folder) const;
    // Whether a file of the older format (the copy to send) lists the modules loaded from the
    // chosen one: the ticks chose among those, and the file is sent whole.
    bool ListsTheLoadedModules(const QString& path) const;

    QStringList RowTexts() const;
    void SetRowTicked(int row, bool ticked);
    void TickAll(bool ticked);
    bool IsCurrentFormat() const { return currentFormat_; }
    const std::vector<FirmwareModuleRecord>& records() const { return records_; }

protected:
    bool OnInitDialog() override;

private:
    struct Row {
        int first = -1;
        int second = -1;
        QList<int> groupMembers;
    };
    void AddRow(const QString& text, Row row, bool ticked);
    void FillRows();
    void ClearFile();

    FirmwareHeaderWords words_{};
    std::vector<FirmwareModuleRecord> records_;
    bool currentFormat_ = false;
    bool loaded_ = false; // the file at takenPath_ is the one listed
    QList<Row> rows_;
    int rescueIndex_ = -1;
    QString takenPath_; // the path last loaded or refused, so that leaving the field again does not repeat it
};
