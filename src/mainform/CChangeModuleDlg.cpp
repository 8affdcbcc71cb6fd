/*
 * Wraps CpuPowerCombos in the change-module dialog. OnInitDialog builds the combos from the four
 * controls, the new-project lists and the project's current modules. OK is enabled only while the
 * combos hold the required choices. Until the combos exist, GetChoice returns the project's
 * current modules.
 */
#include "CChangeModuleDlg.h"

#include "CDataCenter.h"
#include "CpuPowerCombos.h"
#include "ModuleChange.h"
#include "ProjectDialogIds.h"

#include <QComboBox>

CChangeModuleDlg::CChangeModuleDlg(const CDataCenter& model, QWidget* parent)
    : CDialogBase(kTemplateChangeModule, parent), current_(CurrentModuleChoice(model)),
      variant_(model.IsIECMode() ? kVariantIEC : kVariantC), series4100_(model.IsSeries4100() != 0)
{}

CChangeModuleDlg::~CChangeModuleDlg() = default;

ModuleChoice CChangeModuleDlg::GetChoice() const
{
    return combos_ ? combos_->choice() : current_;
}

bool CChangeModuleDlg::OnInitDialog()
{
    const CpuPowerCombos::Combos combos{item<QComboBox>(kComboChangeSlotCount), item<QComboBox>(kComboChangeCPU),
                                        item<QComboBox>(kComboChangePower), item<QComboBox>(kComboChangeSecondPower)};
    // A missing control fails the init and leaves combos_ null, so OK stays refused and GetChoice
    // keeps the current modules.
    if (!combos.slotCount || !combos.cpu || !combos.power || !combos.secondPower)
        return false;
    combos_ = std::make_unique<CpuPowerCombos>(combos, ReadNewProjectLists(), current_, [this] { UpdateOKState(); });
    // A 4100 series project fills all four combos; any other project fills only the CPU.
    if (series4100_)
        combos_->FillCurrentValues(variant_);
    else
        combos_->FillCPUOnly(variant_);
    UpdateOKState();
    typed_.Watch();
    return true;
}

void CChangeModuleDlg::UpdateOKState()
{
    enableItem(IDOK, combos_ && combos_->HasRequiredChoices());
}

void CChangeModuleDlg::OnOK()
{
    if (combos_ && combos_->HasRequiredChoices())
        EndDialog(IDOK);
}
