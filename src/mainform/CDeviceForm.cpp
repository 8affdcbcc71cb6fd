/*
 * Shows and edits the project's device tree and drives the property form from the selected node.
 * As the template placer's observer, it inserts nodes, sorts the slot nodes and, once a template
 * is placed, applies the display preference. Each node keeps its TreeNodeInfo in column 0 under
 * kNodeInfoRole, and lookups, removal and paging all read that. Selections the program makes go
 * through selectByCode, which sets selectingByCode_ so that OnCurrentNodeChanged does not ask the
 * property form whether the page may be left. Module removal asks the model, shows any refusal,
 * then clears the slot in the model and deletes the node.
 */
#include "CDeviceForm.h"

#include "AlarmTextTags.h"
#include "CDataCenter.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "IniFile.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "PlainText.h"
#include "ProfileKeys.h"
#include "ResultCodes.h"
#include "SlotRecord.h"
#include "TemplateVocabulary.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMetaObject>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Node info lives in column 0 under this role.
constexpr int kNodeInfoRole = Qt::UserRole;

// Ranks of the slot-node order.
constexpr int kRankPower = 0;
// The ranks put the power node first, then the CPU node, then module slots by slot number, then
// every other node.
constexpr int kRankCpu = 1;
constexpr int kRankSlot = 2;
constexpr int kRankOther = 3;

// These two refusals are fixed English text, whereas the other refusals come from the language
// pack.
const QString kPortTrunkPairText =
    QStringLiteral("Two Port Trunk modules are intsalled.Please remove previous module first");
const QString kSwitchAfterPortTrunkText =
    QStringLiteral("Port Trunk modules are intsalled.Please remove port trunk module first");

// The template node's Value and Size are kept as extra1 and extra2.
TreeNodeInfo toTreeNodeInfo(const TemplateNodeInfo& node)
{
    TreeNodeInfo info;
    info.templateName = node.TemplateName;
    info.formId = node.FormId;
    info.elementName = node.ElementName;
    info.shownText = node.ShownText;
    info.nodeKind = node.Kind;
    info.slotIndex = node.Slot;
    info.extra1 = node.Value;
    info.extra2 = node.Size;
    return info;
}

// The children are copied into a list, so a loop over it still works when the holder's children
// are taken, reordered or deleted.
QList<QTreeWidgetItem*> childrenOf(const QTreeWidgetItem* holder)
{
    QList<QTreeWidgetItem*> children;
    for (int i = 0; i < holder->childCount(); ++i)
        children.append(holder->child(i));
    return children;
}

// Only descendants are collected, not the item itself, and they are kept by pointer, depth first.
void collectExpanded(const QTreeWidgetItem* item, QSet<QTreeWidgetItem*>& expanded)
{
    for (QTreeWidgetItem* child : childrenOf(item)) {
        if (child->isExpanded())
            expanded.insert(child);
        collectExpanded(child, expanded);
    }
}

// This works because the same items are put back. It only expands nodes and never collapses any.
void restoreExpanded(const QTreeWidgetItem* item, const QSet<QTreeWidgetItem*>& expanded)
{
    for (QTreeWidgetItem* child : childrenOf(item)) {
        if (expanded.contains(child))
            child->setExpanded(true);
        restoreExpanded(child, expanded);
    }
}

// Every node with children expanded, parents first. A leaf is never marked expanded: a screen
// reader would call it so (QTreeView::expandAll marks leaves too).
void expandBranches(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* child : childrenOf(item)) {
        if (child->childCount() == 0)
            continue;
        child->setExpanded(true);
        expandBranches(child);
    }
}

// Also true when the item is the ancestor itself; a null item gives false.
bool isWithin(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    for (; item; item = item->parent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

} // namespace

CDeviceForm::CDeviceForm(QWidget* parent) : CFormBase(kTemplateDeviceForm, parent)
{
    Create();
}

// The tree's nodes go after this pane: their removal must not reach it, nor the frame.
CDeviceForm::~CDeviceForm()
{
    if (QTreeWidget* nodes = tree()) {
        nodes->model()->disconnect(this);
        nodes->disconnect(this);
    }
}

bool CDeviceForm::OnInitDialog()
{
    QTreeWidget* nodes = tree();
    if (!nodes)
        return false;
    // Labels name whole module models: the pane scrolls sideways rather than cut them short.
    nodes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    nodes->header()->setStretchLastSection(false);
    // The viewport gets the tool-tip events and the tree gets the focus events.
    nodes->viewport()->installEventFilter(this);
    nodes->installEventFilter(this);
    const QAbstractItemModel* model = nodes->model();
    // Every row insertion, removal or reset of the tree's model is passed on as treeChanged.
    connect(model, &QAbstractItemModel::rowsInserted, this, &CDeviceForm::treeChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CDeviceForm::treeChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &CDeviceForm::treeChanged);
    connect(nodes, &QTreeWidget::currentItemChanged, this, &CDeviceForm::OnCurrentNodeChanged);
    return true;
}

bool CDeviceForm::eventFilter(QObject* watched, QEvent* event)
{
    const QTreeWidget* nodes = tree();
    // Tool tips over the viewport are handled here entirely: true when a node is under the
    // pointer, false otherwise.
    if (event->type() == QEvent::ToolTip && nodes && watched == nodes->viewport())
        return showCutLabelTip(static_cast<const QHelpEvent&>(*event));
    // After Qt has told of the tree taking the focus, which it does once the focus is in.
    if (event->type() == QEvent::FocusIn && nodes && watched == nodes)
        QMetaObject::invokeMethod(this, &CDeviceForm::tellFocusedNode, Qt::QueuedConnection);
    return CFormBase::eventFilter(watched, event);
}

bool CDeviceForm::showCutLabelTip(const QHelpEvent& event)
{
    QTreeWidget* nodes = tree();
    const QTreeWidgetItem* node = nodes->itemAt(event.pos());
    if (!node)
        return false;
    const QString label = node->text(0);
    const QRect place = nodes->visualItemRect(node);
    const QFontMetrics metrics(node->font(0));
    // The label with the room the view keeps round a cell's text.
    const int right = place.left() + metrics.horizontalAdvance(label) + 2 * metrics.averageCharWidth();
    // A negative left means the tree is scrolled sideways past the label's start.
    const bool cut = place.left() < 0 || right > nodes->viewport()->width();
    // An uncut label passes an empty text, so no tip stands for it.
    ShowPlainToolTip(event.globalPos(), cut ? label : QString(), nodes->viewport(), place);
    return true;
}

// The user moves from node to node: the page shown may hold edits not applied, and Cancel keeps
// it, with its node selected. Selections the program makes itself are not the user's leaving.
void CDeviceForm::OnCurrentNodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // Both nodes must exist, so the first selection and a cleared selection are never checked.
    // With the tree's signals blocked, moving back does not call this handler again, and
    // treeChanged is not emitted.
    if (current && previous && !selectingByCode_.IsSet() && propertyForm_ && !propertyForm_->MayLeavePage()) {
        const QSignalBlocker quiet(tree());
        tree()->setCurrentItem(previous);
        // The view selects the node it moved to once this returns: the kept node is selected after.
        QMetaObject::invokeMethod(this, &CDeviceForm::selectCurrentNode, Qt::QueuedConnection);
        return;
    }
    // The page is shown before treeChanged, so listeners see the new node's page.
    showSelectedNodePage();
    emit treeChanged();
}

void CDeviceForm::selectCurrentNode()
{
    QTreeWidget* nodes = tree();
    if (QTreeWidgetItem* current = nodes ? nodes->currentItem() : nullptr) {
        const QSignalBlocker quiet(nodes);
        // With signals blocked, the selection is reset to the current node alone without calling
        // OnCurrentNodeChanged.
        nodes->clearSelection();
        current->setSelected(true);
    }
}

void CDeviceForm::selectByCode(QTreeWidgetItem* node)
{
    // The flag stays set only for this call; passing null clears the current node.
    const BusyGuard byCode(selectingByCode_);
    tree()->setCurrentItem(node);
}

CDataCenter* CDeviceForm::GetDataCenter() const
{
    return mainFrame_ ? mainFrame_->GetDataCenter() : nullptr;
}

QTreeWidget* CDeviceForm::tree() const
{
    return item<QTreeWidget>(kTreeDevices);
}

bool CDeviceForm::IsTreeEmpty() const
{
    const QTreeWidget* nodes = tree();
    return !nodes || nodes->topLevelItemCount() == 0;
}

void CDeviceForm::AttachNodeInfo(QTreeWidgetItem& item, const TreeNodeInfo& info)
{
    item.setData(0, kNodeInfoRole, QVariant::fromValue(info));
}

std::optional<TreeNodeInfo> CDeviceForm::NodeInfo(const QTreeWidgetItem* item)
{
    if (!item)
        return std::nullopt;
    const QVariant data = item->data(0, kNodeInfoRole);
    if (!data.canConvert<TreeNodeInfo>())
        return std::nullopt;
    return data.value<TreeNodeInfo>();
}

std::optional<TreeNodeInfo> CDeviceForm::GetSelectedNodeInfo() const
{
    const QTreeWidget* nodes = tree();
    return nodes ? NodeInfo(nodes->currentItem()) : std::nullopt;
}

int CDeviceForm::GetSelectedModuleKind() const
{
    const std::optional<TreeNodeInfo> node = GetSelectedNodeInfo();
    // A power module reports 0 because of the mark in its shown text, so OnRemoveModule refuses
    // it.
    if (!node || node->shownText.contains(QLatin1String(kPowerModuleMark)))
        return 0;
    return node->nodeKind;
}

void CDeviceForm::showSelectedNodePage()
{
    if (!propertyForm_)
        return;
    if (const std::optional<TreeNodeInfo> node = GetSelectedNodeInfo())
        propertyForm_->SelectNodePage(*node);
    else
        propertyForm_->HideAllPages();
}

// ---- looking nodes up ----

QTreeWidgetItem* CDeviceForm::RootNode() const
{
    const QTreeWidget* nodes = tree();
    return nodes ? nodes->topLevelItem(0) : nullptr;
}

// Only the root's direct children are searched; the first match wins.
QTreeWidgetItem* CDeviceForm::FindNodeByElementName(const QString& elementName) const
{
    const QTreeWidgetItem* root = RootNode();
    if (!root)
        return nullptr;
    for (QTreeWidgetItem* child : childrenOf(root)) {
        const std::optional<TreeNodeInfo> info = NodeInfo(child);
        if (info && info->elementName == elementName)
            return child;
    }
    return nullptr;
}

QTreeWidgetItem* CDeviceForm::SlotParentNode() const
{
    return FindNodeByElementName(TemplateElement::DeviceConfiguration);
}

QTreeWidgetItem* CDeviceForm::FindSlotNode(int slot) const
{
    const QTreeWidget* nodes = tree();
    if (!nodes)
        return nullptr;
    const QTreeWidgetItem* slotParent = SlotParentNode();
    // Without a device configuration node, top-level nodes hold the slots; the first node with
    // that slot wins.
    for (QTreeWidgetItem* child : childrenOf(slotParent ? slotParent : nodes->invisibleRootItem())) {
        const std::optional<TreeNodeInfo> info = NodeInfo(child);
        if (info && info->slotIndex == slot)
            return child;
    }
    return nullptr;
}

// ---- the project commands ----

bool CDeviceForm::NewProject(const NewProjectChoice& choice)
{
    CDataCenter* model = GetDataCenter();
    if (!model || !tree()) {
        TraceLog("%s:%d no model or tree to build the project into", __FILE__, __LINE__);
        return false;
    }
    // Any old tree is cleared before building so that placed nodes do not mix with it.
    ClearTree();
    CTemplatePlacer placer(*model, this);
    if (placer.BuildNewProject(choice))
        return true;
    ClearTree(); // the model was emptied: no node may stand for it
    return false;
}

bool CDeviceForm::AddModuleToSlot(const QString& moduleName, int slot)
{
    CDataCenter* model = GetDataCenter();
    // An empty tree means no project is open.
    if (!model || IsTreeEmpty()) {
        TraceLog("%s:%d no open project to take %s", __FILE__, __LINE__, qUtf8Printable(moduleName));
        return false;
    }
    CTemplatePlacer placer(*model, this);
    return placer.AddModuleFromTemplate(moduleName, slot);
}

void CDeviceForm::ClearTree()
{
    if (QTreeWidget* nodes = tree()) {
        // Clearing changes the current node; the flag keeps the property form from being asked
        // about leaving its page.
        const BusyGuard byCode(selectingByCode_);
        nodes->clear();
    }
    if (propertyForm_)
        propertyForm_->HideAllPages();
}

void CDeviceForm::ApplyTreeDisplayType()
{
    QTreeWidgetItem* root = RootNode();
    if (!root)
        return;
    root->setExpanded(true);
    const int displayType = GetPrivateProfileInt(QLatin1String(kProfilePreferenceSection),
                                                 QLatin1String(kDisplayTypeKey), kDisplayTypeDefault, GetProfilePath());
    // Expand-all opens only nodes with children. Any other setting closes the root's direct
    // children and leaves deeper nodes as they were.
    if (displayType == kDisplayTypeExpandAll) {
        expandBranches(root);
    } else {
        for (QTreeWidgetItem* child : childrenOf(root))
            child->setExpanded(false);
    }
    // The first child is selected by code, so no leaving check runs, and OnCurrentNodeChanged
    // shows its page.
    if (root->childCount() > 0)
        selectByCode(root->child(0));
}

void CDeviceForm::FocusSelectedNode()
{
    QTreeWidget* nodes = tree();
    if (!nodes || IsTreeEmpty())
        return;
    // The node is scrolled into view before the tree takes focus.
    if (QTreeWidgetItem* current = nodes->currentItem())
        nodes->scrollToItem(current);
    nodes->setFocus(Qt::OtherFocusReason);
}

void CDeviceForm::tellFocusedNode()
{
    QTreeWidget* nodes = tree();
    // The queued call may run after the focus has moved on, so the focus and the accessibility
    // state are checked again.
    if (!nodes || !nodes->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(nodes);
    QAccessibleInterface* node = view ? view->focusChild() : nullptr;
    if (!node)
        return;
    QAccessibleEvent focus(nodes, QAccessible::Focus);
    focus.setChild(view->indexOfChild(node));
    QAccessible::updateAccessibility(&focus);
}

// ---- module removal ----

// One line per alarm message that names a tag of the slot, each after a line break.
QString CDeviceForm::alarmTextUseLines(int slot) const
{
    const CDataCenter* model = GetDataCenter();
    if (!model)
        return {};
    QString lines;
    for (const AlarmTextUse& use : AlarmTextTags::UsesOfSlot(*model, slot)) {
        // The tag's name is used when a tag is found at the address; otherwise the address itself
        // is shown.
        const TagRecord* tag = model->Tags.FirstAt(use.TagAddress);
        lines += QStringLiteral("\n") + FormatLangString(kStringAlarmTextNamesTag, model->GetResourceName(use.ServiceId),
                                                         use.AlarmName, tag ? tag->TagName : use.TagAddress);
    }
    return lines;
}

bool CDeviceForm::ShowRemovalRefusal(int answer, int slot, const QString& moduleLabel) const
{
    QString text;
    switch (answer) {
    // Only this answer returns false: no message is shown and the removal may go on.
    case kRemovable:
        return false;
    case kTagsUsedByService:
        text = FormatLangString(kStringModuleTagsInUse, moduleLabel) + alarmTextUseLines(slot);
        break;
    case kPortUsedByModbusMaster:
        text = FormatLangString(kStringModulePortInModbusMaster, moduleLabel);
        break;
    case kPortUsedByService:
        text = FormatLangString(kStringModulePortInService, moduleLabel);
        break;
    case kPortTrunkPair:
        text = kPortTrunkPairText;
        break;
    case kSwitchAfterPortTrunk:
        text = kSwitchAfterPortTrunkText;
        break;
    default:
        // An answer this pane does not know never lets a module go.
        TraceLog("%s:%d removal of %s refused with %d", __FILE__, __LINE__, qUtf8Printable(moduleLabel), answer);
        return true;
    }
    ShowMessageBox(text, MB_OK | MB_ICONWARNING);
    return true;
}

void CDeviceForm::OnRemoveModule()
{
    QTreeWidget* nodes = tree();
    QTreeWidgetItem* selected = nodes ? nodes->currentItem() : nullptr;
    const std::optional<TreeNodeInfo> info = NodeInfo(selected);
    if (!info)
        return;
    // Only a module's own slot node stands for the module; the device, the CPU, a power module
    // and the nodes below a module are no module to remove.
    if (GetSelectedModuleKind() != TreeNodeInfo::kModuleNode) {
        TraceLog("%s:%d %s is no removable module", __FILE__, __LINE__, qUtf8Printable(info->shownText));
        return;
    }
    CDataCenter* model = GetDataCenter();
    if (!model) {
        TraceLog("%s:%d no model", __FILE__, __LINE__);
        return;
    }
    const QString label = selected->text(0);
    // A refusal ends the command; otherwise the user must answer Yes before the module is removed
    // with flag 1.
    if (ShowRemovalRefusal(model->CheckSerialAndSwitchModules(info->slotIndex), info->slotIndex, label))
        return;
    if (ShowMessageBox(FormatLangString(kStringConfirmRemoveModule, label), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RemoveSlotNodeModule(selected, 1);
}

int CDeviceForm::RemoveModuleAtSlot(int slot, int confirmTags)
{
    QTreeWidgetItem* node = FindSlotNode(slot);
    const std::optional<TreeNodeInfo> info = NodeInfo(node);
    CDataCenter* model = GetDataCenter();
    if (!model || !info || info->nodeKind != TreeNodeInfo::kModuleNode) {
        TraceLog("%s:%d no module node in slot %d", __FILE__, __LINE__, slot);
        return kE_FAIL;
    }
    const int answer = model->CheckSerialAndSwitchModules(slot);
    // When the only objection is tags used by a service and confirmTags is 0, the removal goes on
    // without a message. Every other refusing answer still stops it and returns kE_FAIL.
    const bool tagsGoAlong = answer == kTagsUsedByService && confirmTags == 0;
    if (!tagsGoAlong && ShowRemovalRefusal(answer, slot, node->text(0)))
        return kE_FAIL;
    RemoveSlotNodeModule(node, confirmTags);
    return kS_OK;
}

void CDeviceForm::RemoveSlotNodeModule(QTreeWidgetItem* slotNode, int flag)
{
    CDataCenter* model = GetDataCenter();
    // Precondition: slotNode holds node info and a model exists. Both callers check this first.
    const int slot = NodeInfo(slotNode)->slotIndex;
    // The slot's name is read before SetSlotModule changes the slot.
    const bool portTrunk = IsPortTrunkModule(model->GetSlotName(slot));
    if (portTrunk)
        model->PortTrunkMode = 0;
    model->SetSlotUsed(slot, 0);
    model->SetSlotModule(slot, flag);

    // Nothing stays selected in place of the removed node, so no page stands for it.
    QTreeWidget* nodes = tree();
    // When the current node lies in the removed subtree, the current node is cleared by code
    // first. Deleting it then neither asks about leaving nor shows a page for a gone node.
    if (isWithin(nodes->currentItem(), slotNode))
        selectByCode(nullptr);
    // Deleting a tree item removes it and its children from the tree.
    delete slotNode;
    if (propertyForm_)
        propertyForm_->HideAllPages();
    if (portTrunk)
        SetPortTrunkNodeText(CTemplatePlacer::PortTrunkNodeText(model->PortTrunkMode));
}

// ---- the template placer's observer ----

QTreeWidgetItem* CDeviceForm::itemOf(NodeHandle handle) const
{
    // Handles are node pointers; kTopLevel stands for the tree's invisible root, and a node not
    // found gives a null handle.
    return reinterpret_cast<QTreeWidgetItem*>(handle);
}

ITemplatePlacerObserver::NodeHandle CDeviceForm::handleOf(QTreeWidgetItem* item)
{
    return reinterpret_cast<NodeHandle>(item);
}

ITemplatePlacerObserver::NodeHandle CDeviceForm::InsertTreeNode(NodeHandle parent, const TemplateNodeInfo& node)
{
    QTreeWidget* nodes = tree();
    if (!nodes) {
        TraceLog("%s:%d no tree for %s", __FILE__, __LINE__, qUtf8Printable(node.ShownText));
        // Without a tree, nothing is inserted and kTopLevel is returned.
        return kTopLevel;
    }
    QTreeWidgetItem* holder = parent == kTopLevel ? nodes->invisibleRootItem() : itemOf(parent);
    // The new node is added under its holder, and the tree owns it from then on.
    auto* item = new QTreeWidgetItem(holder);
    item->setText(0, node.ShownText);
    AttachNodeInfo(*item, toTreeNodeInfo(node));
    return handleOf(item);
}

ITemplatePlacerObserver::NodeHandle CDeviceForm::FindTopNodeByElementName(const QString& elementName)
{
    return handleOf(FindNodeByElementName(elementName));
}

CDeviceForm::SlotOrderKey CDeviceForm::SlotNodeOrder(const QTreeWidgetItem* node)
{
    const std::optional<TreeNodeInfo> info = NodeInfo(node);
    if (!info)
        return {kRankOther, 0};
    if (info->nodeKind == TreeNodeInfo::kModuleNode) {
        // The power slot ranks first whatever its index.
        if (info->slotIndex == CTemplatePlacer::kPowerSlot)
            return {kRankPower, 0};
        return {kRankSlot, info->slotIndex};
    }
    // A CPU node is told apart by its kind together with its element name.
    if (info->nodeKind == TreeNodeInfo::kDeviceOrCpuNode && info->elementName == TemplateElement::CpuSlot)
        return {kRankCpu, 0};
    return {kRankOther, 0};
}

// Children equal in order keep their places, so the nodes that are no slots stay as placed.
void CDeviceForm::SortSlotNodes(NodeHandle parent)
{
    QTreeWidget* nodes = tree();
    if (!nodes)
        return;
    QTreeWidgetItem* holder = parent == kTopLevel ? nodes->invisibleRootItem() : itemOf(parent);
    const QList<QTreeWidgetItem*> placed = childrenOf(holder);
    QList<QTreeWidgetItem*> sorted = placed;
    // The sort is stable, so nodes with equal keys keep their placed order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return SlotNodeOrder(a) < SlotNodeOrder(b);
    });
    // Children already in order are left untouched, so no signals fire.
    if (sorted == placed)
        return;
    // Taking the nodes out forgets which of them were open and which was selected.
    QSet<QTreeWidgetItem*> expanded;
    collectExpanded(holder, expanded);
    QTreeWidgetItem* current = nodes->currentItem();
    // The tree's own signals, such as currentItemChanged, stay quiet while the children are taken
    // out and put back.
    const QSignalBlocker quiet(nodes);
    holder->takeChildren();
    holder->addChildren(sorted);
    restoreExpanded(holder, expanded);
    // The node that was current before the reorder is made current again.
    nodes->setCurrentItem(current);
}

void CDeviceForm::SetPortTrunkNodeText(const QString& text)
{
    QTreeWidget* nodes = tree();
    if (!nodes)
        return;
    const QTreeWidgetItem* slotParent = SlotParentNode();
    for (QTreeWidgetItem* slotNode : childrenOf(slotParent ? slotParent : nodes->invisibleRootItem())) {
        // Only port-trunk module nodes with children change: their first child takes the text.
        if (!IsPortTrunkModule(slotNode->text(0)) || slotNode->childCount() == 0)
            continue;
        QTreeWidgetItem* first = slotNode->child(0);
        first->setText(0, text);
        if (std::optional<TreeNodeInfo> info = NodeInfo(first)) {
            info->shownText = text; // the page names the node as the tree does
            AttachNodeInfo(*first, *info);
        }
    }
}

void CDeviceForm::TemplatePlaced(bool isProduct)
{
    // The pages are refreshed before ApplyTreeDisplayType selects the first node, so the page it
    // shows reads the new model.
    if (isProduct && propertyForm_)
        propertyForm_->RefreshPagesDataCenter();
    ApplyTreeDisplayType();
    if (isProduct && propertyForm_)
        propertyForm_->ResetTagsMapPage();
}
