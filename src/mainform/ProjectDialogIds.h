#pragma once
// Language-pack ids of the project dialogs: new project, add module, change module, configuration
// message, preferences, confirmations and network interface.

#include "ConfirmDeleteIds.h" // the delete confirmation lives with the pages

// ---- dialog templates ----
inline constexpr unsigned kTemplateAddDevice = 138;
inline constexpr unsigned kTemplateNewProject = 206;
inline constexpr unsigned kTemplatePreference = 493;
inline constexpr unsigned kTemplateNetworkInterface = 510;
inline constexpr unsigned kTemplateConfirmImport = 682;
inline constexpr unsigned kTemplateNewProjectCPU = 733;
inline constexpr unsigned kTemplateConfigurationMessage = 807;
inline constexpr unsigned kTemplateChangeModule = 1522;

// ---- controls of the new-project dialog (206) ----
inline constexpr int kEditProjectName = 3169;
inline constexpr int kComboProductSeries = 1214;
inline constexpr int kComboProductModel = 3171;

// ---- controls of the new-project CPU dialog (733) ----
inline constexpr int kComboNewProjectSlotCount = 1217;
inline constexpr int kComboNewProjectCPU = 1216;
inline constexpr int kComboNewProjectPower = 1215;
inline constexpr int kComboNewProjectSecondPower = 2050;

// ---- controls of the add-module dialog (138) ----
inline constexpr int kComboAddModule = 2046;
inline constexpr int kComboAddSlot = 2048;

// ---- controls of the change-module dialog (1522) ----
inline constexpr int kComboChangeSlotCount = 3763;
inline constexpr int kComboChangeCPU = 3772;
inline constexpr int kComboChangePower = 3774;
inline constexpr int kComboChangeSecondPower = 3776;

// ---- controls of the configuration message dialog (807) ----
inline constexpr int kIconConfigurationWarning = 1132;
// The compared slots, one row each.
inline constexpr int kListConfigurationSlots = 1220;

// ---- controls of the preferences dialog (493) ----
inline constexpr int kRadioDisplayTypeDefault = 3101; // display type 0
inline constexpr int kRadioDisplayTypeOther = 3272;   // display type 1
inline constexpr int kCheckResetConfirmDelete = 3274;
inline constexpr int kCheckResetShowSplash = 3503;

// ---- controls of the import confirmation (682) ----
inline constexpr int kIconConfirmImport = 1132;
inline constexpr int kButtonConfirmImportYes = 1114;
inline constexpr int kButtonConfirmImportNo = 1115;

// ---- controls of the network interface dialog (510) ----
inline constexpr int kComboNetworkInterface = 2698;
inline constexpr int kStaticNoNetworkInterface = 2699; // why there is nothing to choose

// ---- strings ----
inline constexpr unsigned kStringSlotLimitReached = 585; // module key, limit
inline constexpr unsigned kStringDefaultProjectName = 590;
// A differing slot of the configuration message: its slot line, then what the other side holds.
inline constexpr unsigned kStringSlotProjectHasOther = 9950; // line, the project's module
inline constexpr unsigned kStringSlotNotInProject = 9951;    // line
inline constexpr unsigned kStringSlotNotInController = 9952; // line
// A module in a list to choose from: its model number and its kind.
inline constexpr unsigned kStringModuleWithKind = 9953;
// A new project refused for what it lacks (OK is disabled then; a Yes to the leaving question is told).
inline constexpr unsigned kStringProjectNameMissing = 9971;
inline constexpr unsigned kStringProjectModelMissing = 9972; // the series

// Every template and string above, for the language pack's check.
inline constexpr unsigned kProjectDialogTemplateIds[] = {
    kTemplateAddDevice,     kTemplateNewProject,           kTemplateConfirmDelete,
    kTemplatePreference,    kTemplateNetworkInterface,     kTemplateConfirmImport,
    kTemplateNewProjectCPU, kTemplateConfigurationMessage, kTemplateChangeModule,
};
inline constexpr unsigned kProjectDialogStringIds[] = {
    kStringSlotLimitReached,    kStringDefaultProjectName, kStringSlotProjectHasOther, kStringSlotNotInProject,
    kStringSlotNotInController, kStringModuleWithKind,     kStringProjectNameMissing,  kStringProjectModelMissing};
