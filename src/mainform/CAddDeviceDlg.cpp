/*
 * Runs the add-module dialog. OnInitDialog lists the series' module models from the default
 * settings, then calls OnModuleChanged once so that the slot combo and OK start out matching the
 * first model. Each change of model refills the slots offered for it, and OK is enabled only for
 * an allowed placement. OnOK checks that again and also checks the model's slot limit.
 */
#include "CAddDeviceDlg.h"

#include "CDataCenter.h"
#include "ComboChoice.h"
#include "DialogHelpers.h"
#include "MessageBoxService.h"
#include "ModuleKind.h"
#include "NewProjectLists.h"
#include "ProjectDialogIds.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <QComboBox>

namespace {

constexpr int kNoSlot = 0;

} // namespace

CAddDeviceDlg::CAddDeviceDlg(const CDataCenter& model, QWidget* parent)
    : CDialogBase(kTemplateAddDevice, parent), layout_(SlotLayout::FromModel(model)),
      series4100_(model.IsSeries4100() != 0)
{}

bool CAddDeviceDlg::OnInitDialog()
{
    const char* key = series4100_ ? kNewModule4100Key : kNewModule4200Key;
    modules_ = ReadDefaultSettingsList(QLatin1String(kNewModuleSection), QLatin1String(key));
    QStringList choices;
    for (const QString& module : modules_)
        choices.append(ModuleChoiceText(module));
    FillCombo(item<QComboBox>(kComboAddModule), choices);
    onChanged(kComboAddModule, [this] { OnModuleChanged(); });
    onChanged(kComboAddSlot, [this] { OnSlotChanged(); });
    OnModuleChanged();
    typed_.Watch();
    return true;
}

void CAddDeviceDlg::OnModuleChanged()
{
    // The selected entry's data indexes modules_, which is kept in combo order; an index out of
    // range yields an empty name.
    module_ = modules_.value(ComboSelectedData(item<QComboBox>(kComboAddModule)));
    FillSlots();
    UpdateOKState();
}

void CAddDeviceDlg::OnSlotChanged()
{
    // kNoSlot (0) stands for no selection, because offered slots start at 1, so CanAdd can test
    // slot_ > kNoSlot.
    slot_ = ComboSelectedData(item<QComboBox>(kComboAddSlot), kNoSlot);
    UpdateOKState();
}

void CAddDeviceDlg::FillSlots()
{
    QList<ComboEntry> entries;
    for (int slot : OfferedSlots(layout_, module_))
        entries.append({QString::number(slot), slot});
    auto* slotCombo = item<QComboBox>(kComboAddSlot);
    FillCombo(slotCombo, entries);
    // slot_ is read again so that it matches the refilled combo; with no slot offered it is
    // kNoSlot and the combo is disabled.
    slot_ = ComboSelectedData(slotCombo, kNoSlot);
    enableItem(kComboAddSlot, !entries.isEmpty());
}

bool CAddDeviceDlg::CanAdd() const
{
    return HasComboChoice(item<QComboBox>(kComboAddModule)) && slot_ > kNoSlot &&
           IsPlacementAllowed(layout_, module_, slot_);
}

void CAddDeviceDlg::UpdateOKState()
{
    enableItem(IDOK, CanAdd());
}

void CAddDeviceDlg::OnOK()
{
    // When either check fails the dialog stays open.
    if (CanAdd() && IsBelowSlotLimit())
        EndDialog(IDOK);
}

bool CAddDeviceDlg::IsBelowSlotLimit() const
{
    const QString key = SlotLimitKey(module_);
    const int limit = ReadSlotLimit(key);
    // A limit of 0 means no limit. For example, with a limit of 2 and two modules of that key
    // already placed, the refusal is shown and false is returned.
    if (limit == 0 || CountModulesWithKey(layout_, key) < limit)
        return true;
    ShowFieldRefusal(FormatLangString(kStringSlotLimitReached, key, limit), control(kComboAddModule), MB_OK);
    return false;
}
