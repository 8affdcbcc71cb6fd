/*
 * Shows, read-only, either the controller's system variables or the system registers of the shown
 * node's slot, chosen by the channel type id. Each showing asks the model again and refills a
 * two-column list of item name and bound tag.
 */
#include "CResourceSystemVariable.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "PropertyPageKind.h"

using namespace SystemVariableIds;

CResourceSystemVariable::CResourceSystemVariable(IPageHost* host) : CPropertyUIDialog(kTemplate, host)
{}

CResourceSystemVariable::CResourceSystemVariable(const PropertyPageKind& kind, IPageHost* host)
    : CResourceSystemVariable(host)
{
    // A zero type id keeps the default, the system-variable list.
    if (kind.channelTypeId != 0)
        SetChannelTypeId(kind.channelTypeId);
}

bool CResourceSystemVariable::OnInitDialog()
{
    LayoutListPage({.list = kListVariables, .leftButton = kStaticBelowList});
    if (auto* list = item<CListCtrlEx>(kListVariables)) {
        list->InsertColumn(0, LoadLangString(kStringColumnItemName), 0);
        list->InsertColumn(1, LoadLangString(kStringColumnItemTag), 0);
        FitColumnsToWidth(*list, {{.share = 1}, {.share = 1}}); // half the list's width each
    }
    return true;
}

void CResourceSystemVariable::OnPageShown()
{
    // Any other type id shows the slot's registers.
    if (channelTypeId_ == ChannelType::SystemVariables)
        ShowSystemVariables();
    else
        ShowSlotRegisters();
    SelectFirstListItem(kListVariables);
}

void CResourceSystemVariable::ShowSystemVariables()
{
    // Without a model, the variables read last time stay and are shown again.
    if (const CDataCenter* model = GetDataCenter())
        systemVariables_ = model->GetSystemVariables();
    ShowDefinitions(systemVariables_.TagDefinitions);
}

void CResourceSystemVariable::ShowSlotRegisters()
{
    // A slot without registers shows nothing, not the registers of the slot shown before.
    slotRegisters_ = {};
    if (const CDataCenter* model = GetDataCenter())
        model->GetSlotSystemRegister(slotRegisters_, GetNodeInfo().slotIndex);
    ShowDefinitions(slotRegisters_.TagDefinitions);
}

void CResourceSystemVariable::ShowDefinitions(const std::vector<TagDefinition>& definitions)
{
    auto* list = item<CListCtrlEx>(kListVariables);
    if (!list)
        return;
    list->DeleteAllItems();
    for (const TagDefinition& definition : definitions) {
        // Appends at the end, so the rows keep the model's order; column 1 takes the bound tag
        // name.
        const int row = list->InsertItem(list->GetItemCount(), definition.Name);
        list->SetItemText(row, 1, definition.BoundTagName);
    }
}
