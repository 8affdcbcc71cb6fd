#pragma once
// The tree's node for a form, as the main-window tests look one up.

#include "CDeviceForm.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <optional>

// The first node of the tree that shows the form, null when none does.
inline QTreeWidgetItem* FirstNodeOfForm(QTreeWidget* tree, int formId)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const std::optional<TreeNodeInfo> node = CDeviceForm::NodeInfo(*it);
        if (node && node->formId == formId)
            return *it;
    }
    return nullptr;
}
