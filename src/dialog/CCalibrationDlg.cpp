/*
 * A calibration panel on COperationPanel with a module list, a combo of calibratable slots and a
 * combo of the chosen slot's channels. Fill, or FillFromFile, stores per-slot channel counts and
 * modules and refills the controls. Choosing a module runs OnModuleChanged, which offers that
 * slot's channels, and Select, TakesCalibration and the Selected getters read these combos and
 * arrays. A slot indexes the arrays only after a 0..kCalibrationSlotCount-1 check.
 */
#include "CCalibrationDlg.h"

#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "DeviceDialogIds.h"
#include "LanguagePack.h"
#include "ResultCodes.h"

#include <QComboBox>

namespace {

int numberOf(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int value = combo->currentText().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

CCalibrationDlg::CCalibrationDlg(int commandId, int width, int height, QWidget* toolDialog)
    : COperationPanel(kTemplateCalibration, commandId, width, height, toolDialog)
{}

bool CCalibrationDlg::OnInitDialog()
{
    setItemText(kStaticCalibrationNotice, LoadLangString(kStringCalibrationNotice));
    if (auto* list = item<CListCtrlEx>(kListDeviceModules)) {
        list->InsertColumn(0, LoadLangString(kStringModuleColumn), 0);
        FitColumnsToWidth(*list, {{.share = 1}});
    }
    onChanged(kComboCalibrationModule, [this] { OnModuleChanged(); });
    return true;
}

void CCalibrationDlg::Fill(const CalibrationModules& modules)
{
    channelCounts_ = modules.channelCounts;
    slotModules_ = modules.slotModules;
    if (auto* list = item<CListCtrlEx>(kListDeviceModules)) {
        list->DeleteAllItems();
        for (const QString& line : modules.lines)
            list->InsertItem(list->GetItemCount(), line);
    }
    if (auto* channels = item<QComboBox>(kComboCalibrationChannel))
        channels->clear();
    if (auto* choice = item<QComboBox>(kComboCalibrationModule)) {
        // Blocked signals keep the refill from running OnModuleChanged; the channel combo was
        // cleared above instead.
        const QSignalBlocker quiet(choice);
        choice->clear();
        for (const int slot : modules.offeredSlots)
            choice->addItem(QString::number(slot));
        // Index -1 leaves no module chosen, so SelectedModule returns -1 until the user picks one.
        choice->setCurrentIndex(-1);
    }
}

QString CCalibrationDlg::FillFromFile(const QString& path)
{
    infoFilePath_ = path;
    CalibrationModules modules;
    QString refusal;
    // Fill runs even when the file is refused, with default modules, and the path is kept either
    // way.
    ReadCalibrationModules(path, modules, refusal);
    Fill(modules);
    return refusal;
}

void CCalibrationDlg::OnModuleChanged()
{
    auto* channels = item<QComboBox>(kComboCalibrationChannel);
    if (!channels)
        return;
    channels->clear();
    const int slot = SelectedModule();
    if (slot < 0 || slot >= kCalibrationSlotCount)
        return;
    // A slot whose count is 4 offers channels "0" to "3", none chosen.
    for (int channel = 0; channel < channelCounts_[static_cast<size_t>(slot)]; ++channel)
        channels->addItem(QString::number(channel));
    channels->setCurrentIndex(-1);
}

CalibrationModule CCalibrationDlg::ModuleIn(int slot) const
{
    if (slot < 0 || slot >= kCalibrationSlotCount)
        return {};
    return slotModules_[static_cast<size_t>(slot)];
}

bool CCalibrationDlg::TakesCalibration(int module, int channel) const
{
    if (module < 0 || module >= kCalibrationSlotCount || channel < 0)
        return false;
    const auto* choice = item<QComboBox>(kComboCalibrationModule);
    // The slot must be offered by the combo now shown, not merely have a channel count.
    return choice && choice->findText(QString::number(module)) >= 0 &&
           channel < channelCounts_[static_cast<size_t>(module)];
}

void CCalibrationDlg::Select(int module, int channel)
{
    auto* choice = item<QComboBox>(kComboCalibrationModule);
    auto* channels = item<QComboBox>(kComboCalibrationChannel);
    if (!choice || !channels)
        return;
    // The module is set first because the channel combo's items follow it; text that is not found
    // gives index -1, which clears that choice.
    choice->setCurrentIndex(choice->findText(QString::number(module)));
    channels->setCurrentIndex(channels->findText(QString::number(channel)));
}

int CCalibrationDlg::SelectedModule() const
{
    return numberOf(item<QComboBox>(kComboCalibrationModule));
}

int CCalibrationDlg::SelectedChannel() const
{
    return numberOf(item<QComboBox>(kComboCalibrationChannel));
}
