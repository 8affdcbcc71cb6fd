// Every id the project dialogs name exists in the language pack, with the control type the code
// expects.
#include "ProjectDialogIds.h"
#include "CColorStatic.h"
#include "DialogTemplate.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"

#include <gtest/gtest.h>

namespace {

// Each id in the two lists is checked on its own, and the streamed id names the one that failed: a
// template must parse into a value, and a string must have some text in the language pack.
TEST(ProjectDialogIdsTest, TemplatesAndStringsExist)
{
    for (unsigned id : kProjectDialogTemplateIds)
        EXPECT_TRUE(LoadDialogTemplate(id).has_value()) << "template " << id;
    for (unsigned id : kProjectDialogStringIds)
        EXPECT_FALSE(LanguagePack::String(id).isEmpty()) << "string " << id;
}

TEST(ProjectDialogIdsTest, NamedControlsAreInTheirTemplates)
{
    // One expected control: the template that must hold it, its id within that template, and the
    // control type the dialog code relies on.
    struct Control {
        unsigned templateId;
        int controlId;
        ControlType type;
    };
    // The controls the dialog code looks up by id. The Yes/No confirm dialogs list their own
    // buttons here and get no OK/Cancel below.
    QList<Control> controls = {
        {kTemplateNewProject, kEditProjectName, ControlType::Edit},
        {kTemplateNewProject, kComboProductSeries, ControlType::DropList},
        {kTemplateNewProject, kComboProductModel, ControlType::DropList},
        {kTemplateNewProjectCPU, kComboNewProjectSlotCount, ControlType::DropList},
        {kTemplateNewProjectCPU, kComboNewProjectCPU, ControlType::DropList},
        {kTemplateNewProjectCPU, kComboNewProjectPower, ControlType::DropList},
        {kTemplateNewProjectCPU, kComboNewProjectSecondPower, ControlType::DropList},
        {kTemplateAddDevice, kComboAddModule, ControlType::DropList},
        {kTemplateAddDevice, kComboAddSlot, ControlType::DropList},
        {kTemplateChangeModule, kComboChangeSlotCount, ControlType::DropList},
        {kTemplateChangeModule, kComboChangeCPU, ControlType::DropList},
        {kTemplateChangeModule, kComboChangePower, ControlType::DropList},
        {kTemplateChangeModule, kComboChangeSecondPower, ControlType::DropList},
        {kTemplateConfigurationMessage, kIconConfigurationWarning, ControlType::Picture},
        {kTemplateConfigurationMessage, kListConfigurationSlots, ControlType::List},
        {kTemplatePreference, kRadioDisplayTypeDefault, ControlType::Radio},
        {kTemplatePreference, kRadioDisplayTypeOther, ControlType::Radio},
        {kTemplatePreference, kCheckResetConfirmDelete, ControlType::CheckBox},
        {kTemplatePreference, kCheckResetShowSplash, ControlType::CheckBox},
        {kTemplateConfirmDelete, kIconConfirmDelete, ControlType::Picture},
        {kTemplateConfirmDelete, kButtonConfirmDeleteYes, ControlType::Button},
        {kTemplateConfirmDelete, kButtonConfirmDeleteNo, ControlType::Button},
        {kTemplateConfirmDelete, kCheckConfirmDeleteDontAsk, ControlType::CheckBox},
        {kTemplateConfirmImport, kIconConfirmImport, ControlType::Picture},
        {kTemplateConfirmImport, kButtonConfirmImportYes, ControlType::Button},
        {kTemplateConfirmImport, kButtonConfirmImportNo, ControlType::Button},
        {kTemplateNetworkInterface, kComboNetworkInterface, ControlType::DropList},
    };
    // OK and Cancel of the dialogs that end with them.
    for (unsigned id : {kTemplateNewProject, kTemplateNewProjectCPU, kTemplateAddDevice, kTemplateChangeModule,
                        kTemplateConfigurationMessage, kTemplatePreference, kTemplateNetworkInterface}) {
        // The same OK and Cancel ids go into each of the seven templates, so a dialog missing
        // either one fails with its own template id.
        controls.append({id, IDOK, ControlType::Button});
        controls.append({id, IDCANCEL, ControlType::Button});
    }
    // The template is loaded again for every entry, so each check stands alone whatever the order
    // of the list.
    for (const Control& c : controls) {
        const auto parsed = LoadDialogTemplate(c.templateId);
        ASSERT_TRUE(parsed.has_value()) << c.templateId;
        const ControlTemplate* control = parsed->control(c.controlId);
        // ASSERT rather than EXPECT, because the type check on the next line dereferences the
        // control and would crash on null.
        ASSERT_NE(control, nullptr) << c.templateId << ": control " << c.controlId;
        EXPECT_EQ(control->type, c.type) << c.templateId << ": control " << c.controlId;
    }
    // The two display type radios are one group.
    const auto preference = LoadDialogTemplate(kTemplatePreference);
    // Both radios were already found in this template by the loop above, so only the template
    // itself is asserted before their groups are compared.
    ASSERT_TRUE(preference.has_value());
    EXPECT_EQ(preference->control(kRadioDisplayTypeDefault)->radioGroup,
              preference->control(kRadioDisplayTypeOther)->radioGroup);
}

} // namespace
