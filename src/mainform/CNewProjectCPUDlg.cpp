/*
 * Runs the CPU step of a new project through a CpuPowerCombos that OnInitDialog builds over the
 * dialog's four combos. The combos call back on every change, so OK stays enabled only while the
 * required choices are made. OK copies the choice into the owner, the new-project dialog, before
 * the dialog ends. Before OnInitDialog succeeds, GetChoice gives an empty ModuleChoice.
 */
#include "CNewProjectCPUDlg.h"

#include "CNewProjectDlg.h"
#include "CpuPowerCombos.h"
#include "ProjectDialogIds.h"

#include <QComboBox>

CNewProjectCPUDlg::CNewProjectCPUDlg(CNewProjectDlg* owner) : CDialogBase(kTemplateNewProjectCPU, owner), owner_(owner)
{}

CNewProjectCPUDlg::~CNewProjectCPUDlg() = default;

ModuleChoice CNewProjectCPUDlg::GetChoice() const
{
    return combos_ ? combos_->choice() : ModuleChoice{};
}

bool CNewProjectCPUDlg::OnInitDialog()
{
    const CpuPowerCombos::Combos combos{item<QComboBox>(kComboNewProjectSlotCount),
                                        item<QComboBox>(kComboNewProjectCPU), item<QComboBox>(kComboNewProjectPower),
                                        item<QComboBox>(kComboNewProjectSecondPower)};
    // If any combo is missing, init fails and combos_ stays null, so OK does nothing.
    if (!combos.slotCount || !combos.cpu || !combos.power || !combos.secondPower)
        return false;
    // Starts from an empty choice; the callback re-checks OK after each combo change.
    combos_ =
        std::make_unique<CpuPowerCombos>(combos, ReadNewProjectLists(), ModuleChoice{}, [this] { UpdateOKState(); });
    combos_->FillFirstEntries(variant_);
    UpdateOKState();
    typed_.Watch();
    return true;
}

void CNewProjectCPUDlg::UpdateOKState()
{
    enableItem(IDOK, combos_ && combos_->HasRequiredChoices());
}

void CNewProjectCPUDlg::OnOK()
{
    // Without the required choices the dialog stays open, even if OK is reached with the button
    // disabled.
    if (!combos_ || !combos_->HasRequiredChoices())
        return;
    if (owner_) {
        const ModuleChoice& choice = combos_->choice();
        owner_->SetModel(choice.cpuModule);
        owner_->SetPowerModule(choice.powerModule);
        owner_->SetSecondPowerModule(choice.secondPowerModule);
        owner_->SetSlotCount(choice.slotCount);
    }
    EndDialog(IDOK);
}
