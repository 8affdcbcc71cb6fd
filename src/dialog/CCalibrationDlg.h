#pragma once
// The calibration panel: the controller's modules from its information file, the choice of a
// calibratable module (by slot) and of one of its channels.

#include "COperationPanel.h"
#include "DeviceInfoLists.h"

class CCalibrationDlg : public COperationPanel {
    Q_OBJECT
public:
    CCalibrationDlg(int commandId, int width, int height, QWidget* toolDialog);

    // Lists the modules and offers the calibratable ones.
    void Fill(const CalibrationModules& modules);
    // Reads the file and fills the panel; empty, or why the file was refused (the panel then
    // offers nothing).
    QString FillFromFile(const QString& path);
    // The chosen slot and channel; -1 when none is chosen.
    int SelectedModule() const;
    int SelectedChannel() const;
    // The module the list now shown has in the slot; empty for a slot outside the channel table.
    CalibrationModule ModuleIn(int slot) const;
    // True when the module list now shown offers the slot and has the channel on it.
    bool TakesCalibration(int module, int channel) const;
    // Chooses the slot and channel again after the list was filled anew.
    void Select(int module, int channel);
    const QString& infoFilePath() const { return infoFilePath_; }

protected:
    bool OnInitDialog() override;

private:
    void OnModuleChanged();

    std::array<int, kCalibrationSlotCount> channelCounts_{};
    std::array<CalibrationModule, kCalibrationSlotCount> slotModules_{};
    QString infoFilePath_;
};
