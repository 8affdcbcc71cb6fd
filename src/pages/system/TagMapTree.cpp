/*
 * Draws the tag map tree. The controller sits at the root, with slots, their channel groups,
 * channels and tag leaves below it; internal registers are gathered under one node per slot.
 * Service nodes also hang under the root, each with one child per service use item. Build creates
 * only the root, slots, groups and service nodes; tags wait in pending_ under their group or
 * service node and become items only when that node is expanded or ShowTag needs them. Build keeps
 * a pointer to the tags vector, so the vector must stay alive and unchanged while the tree is
 * used.
 */
#include "TagMapTree.h"

#include "CDataCenter.h"
#include "ResourceTypeName.h"
#include "ServiceStatusTags.h"
#include "ShownCellText.h"
#include "TagMapFilter.h"
#include "TypeIds.h"

#include <QTreeWidget>

#include <algorithm>

namespace {

// The uses the tree draws, by the id of the use.
constexpr int kDrawnServices[] = {ServiceId::ModbusMaster,  ServiceId::DataLogging,   ServiceId::ModbusSlave,
                                  ServiceId::Dnp3Master,    ServiceId::Dnp3Point,     ServiceId::TavoServer,
                                  ServiceId::TavoTagLink,   ServiceId::AlarmMail,     ServiceId::AlarmSms,
                                  ServiceId::AlarmSnmpTrap, ServiceId::SnmpAgentLink, ServiceId::SnmpAgentLink2,
                                  ServiceId::RESTfulApi};

bool isDrawnGroup(int type)
{
    // Only ids above 999 are drawn, minus the listed port and switch types.
    static const int kNotDrawn[] = {ChannelType::Serial, ChannelType::Lan, ChannelType::CanPort, ChannelType::PortTrunk,
                                    ChannelType::Switch};
    return type > 999 && std::find(std::begin(kNotDrawn), std::end(kNotDrawn), type) == std::end(kNotDrawn);
}

QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& text, int data)
{
    // The item is appended to parent at creation, and the id is stored in UserRole.
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, Qt::UserRole, data);
    return item;
}

// The templates name no resource 2000: the controller is then called by its model.
QString controllerName(const CDataCenter& model)
{
    const QString named = model.GetResourceName(TagMapTree::kRootId);
    return named.isEmpty() ? model.ModType : named;
}

quint64 useKey(const TagServiceLink& use)
{
    // The service id goes in the high 32 bits and the item index in the low 32: service 7, item 2
    // give 0x0000000700000002.
    return (static_cast<quint64>(static_cast<quint32>(use.ServiceId)) << 32) | static_cast<quint32>(use.ItemIndex);
}

bool isDrawnUse(int nodeId)
{
    return std::find(std::begin(kDrawnServices), std::end(kDrawnServices), nodeId) != std::end(kDrawnServices);
}

} // namespace

TagMapTree::TagMapTree(QTreeWidget& tree) : tree_(tree)
{
    tree_.setHeaderHidden(true);
    tree_.setUniformRowHeights(true); // long branches lay out without measuring each row
    // The tree is the context object, so the connection also ends when the tree goes; expanding
    // any node builds its queued children.
    expandConnection_ = QObject::connect(&tree_, &QTreeWidget::itemExpanded, &tree_,
                                         [this](QTreeWidgetItem* item) { MakeChildren(item); });
}

TagMapTree::~TagMapTree()
{
    // Disconnected here because the lambda captures this and the tree may outlive this object.
    QObject::disconnect(expandConnection_);
}

void TagMapTree::Clear()
{
    // Highlights are dropped first, because they point at items that tree_.clear() is about to
    // delete.
    highlighted_.clear();
    highlightText_.clear();
    tree_.clear();
    slots_.clear();
    services_.clear();
    statusNodes_.clear();
    serviceItems_.clear();
    useNodes_.clear();
    pending_.clear();
    // The cached list pointer points into pending_ and must not outlive its clearing.
    lastPendingParent_ = nullptr;
    lastPending_ = nullptr;
    lastGroup_.reset();
    channels_.clear();
    leaves_.clear();
}

void TagMapTree::Build(const CDataCenter& model, const std::vector<TagRecord>& tags,
                       const std::vector<size_t>& positions)
{
    Clear();
    // Only the pointer is kept; leaves read their tags through it when their parent opens.
    tags_ = &tags;
    CollectStatusAddresses(model);
    // Built apart from the view, then handed over at once.
    auto* root = new QTreeWidgetItem({controllerName(model)});
    root->setData(0, Qt::UserRole, kRootId);
    // Slots are added in the same order that SlotEntries lists them.
    if (model.IsSeries4100() && model.SlotHasModule(kPowerSlot))
        AddSlot(model, root, kPowerSlot);
    for (int slot = 0; slot <= std::min(model.MaxSlotCount, kPowerSlot - 1); ++slot) {
        if (model.IsSlotUsed(slot))
            AddSlot(model, root, slot);
    }
    // Each passed tag is queued under its channel group and under each drawn service use.
    for (size_t position : positions) {
        const TagRecord& tag = tags[position];
        AddTagUnderChannel(tag, position);
        AddTagUnderServices(model, root, tag, position);
    }
    tree_.addTopLevelItem(root);
    // Expanding the root finds nothing pending, since its children are created directly.
    root->setExpanded(true);
}

void TagMapTree::AddSlot(const CDataCenter& model, QTreeWidgetItem* root, int slot)
{
    // The group cache is cleared each time slots_ changes.
    lastGroup_.reset();
    SlotNodes& nodes = slots_[slot];
    nodes.slot = node(root, SlotLabel(model, slot), slot);
    std::vector<ChannelGroupEntry> groups;
    model.GetSlotChannelGroups(slot, groups);
    QTreeWidgetItem* registers = nullptr;
    for (const ChannelGroupEntry& group : groups) {
        if (!isDrawnGroup(group.ChannelTypeId))
            continue;
        QTreeWidgetItem* parent = nodes.slot;
        if (IsInternalRegisterType(group.ChannelTypeId)) {
            // The internal registers node is made for the slot's first such group and reused for
            // the rest.
            if (!registers)
                registers = node(nodes.slot, model.GetResourceName(kInternalRegistersId), kInternalRegistersId);
            parent = registers;
        }
        nodes.groups.insert(group.ChannelTypeId, node(parent, ResourceTypeName(model, group), group.ChannelTypeId));
    }
}

QList<TagMapTree::PendingLeaf>& TagMapTree::PendingUnder(QTreeWidgetItem* parent)
{
    // Consecutive leaves for the same parent reuse the list found last time and skip the hash
    // lookup. pending_ gains a key only when the parent differs, and the pointer is replaced at
    // that point.
    if (parent != lastPendingParent_) {
        lastPending_ = &pending_[parent];
        lastPendingParent_ = parent;
    }
    return *lastPending_;
}

void TagMapTree::Defer(QTreeWidgetItem* parent, PendingLeaf leaf)
{
    QList<PendingLeaf>& waiting = PendingUnder(parent);
    // The first queued leaf makes the node show an expand arrow before it has any children.
    if (waiting.isEmpty())
        parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    waiting.append(std::move(leaf));
}

QTreeWidgetItem* TagMapTree::GroupOf(const TagRecord& tag)
{
    // Tags of one group usually come in a row, so the last slot and type pair and its group are
    // cached, even when the group is missing.
    if (lastGroup_ && lastGroup_->slot == tag.SlotIndex && lastGroup_->type == tag.ChannelTypeId)
        return lastGroup_->group;
    const auto slot = slots_.constFind(tag.SlotIndex);
    // A slot or group type that is not drawn gives null.
    QTreeWidgetItem* group = slot == slots_.constEnd() ? nullptr : slot->groups.value(tag.ChannelTypeId);
    lastGroup_ = LastGroup{tag.SlotIndex, tag.ChannelTypeId, group};
    return group;
}

void TagMapTree::AddTagUnderChannel(const TagRecord& tag, size_t position)
{
    // Tags whose group is not drawn stay out of the slot branch; the queued leaf keeps its channel
    // index so it can find its channel node on expansion.
    if (QTreeWidgetItem* group = GroupOf(tag))
        Defer(group, {position, tag.ChannelIndex});
}

QTreeWidgetItem* TagMapTree::ServiceNode(const CDataCenter& model, QTreeWidgetItem* root, int nodeId)
{
    QTreeWidgetItem*& service = services_[nodeId];
    // Created once per node id, directly under the root, and named by the resource with that id.
    if (!service)
        service = node(root, model.GetResourceName(nodeId), nodeId);
    return service;
}

QTreeWidgetItem* TagMapTree::UseNode(const CDataCenter& model, QTreeWidgetItem* root, const TagServiceLink& use)
{
    // The reference into useNodes_ lets the lookup and the later store share one hash access.
    QTreeWidgetItem*& known = useNodes_[useKey(use)];
    if (known)
        return known;
    QTreeWidgetItem* service = ServiceNode(model, root, ServiceNodeId(use.ServiceId));
    // Counted in 64 bits: an item number from a file may be the largest there is.
    const QString text = QStringLiteral("No.%1: %2")
                             .arg(qint64{use.ItemIndex} + 1)
                             .arg(model.GetServiceUseName(use.ServiceId, use.ItemIndex));
    // Uses that map to one service node and have the same text share one entry: a Dnp3Master item
    // and a Dnp3Point item with equal number and name land on one node.
    QTreeWidgetItem*& entry = serviceItems_[service][text];
    if (!entry)
        entry = node(service, text, use.ItemIndex);
    // Cached by use, so later tags of the same use skip building the text.
    known = entry;
    return entry;
}

void TagMapTree::CollectStatusAddresses(const CDataCenter& model)
{
    const auto& sources = StatusTagSources();
    for (size_t source = 0; source < sources.size(); ++source) {
        // ServiceResourceTexts is read with the same index as the status sources, so it needs at
        // least as many entries.
        const QString& resourceId = model.ServiceResourceTexts[source].ResourceId;
        if (sources[source].ServiceId != 0 && !resourceId.isEmpty())
            statusNodes_.insert(QStringLiteral("0.0.") + resourceId, ServiceNodeId(sources[source].ServiceId));
    }
}

bool TagMapTree::IsOwnStatusUse(const TagRecord& tag, const TagServiceLink& use) const
{
    const auto found = statusNodes_.constFind(tag.ResID);
    // True only when the tag is the status tag of the same service node this use belongs to.
    return found != statusNodes_.constEnd() && found.value() == ServiceNodeId(use.ServiceId);
}

void TagMapTree::AddTagUnderServices(const CDataCenter& model, QTreeWidgetItem* root, const TagRecord& tag,
                                     size_t position)
{
    for (const TagServiceLink& use : tag.RelatedServices) {
        const int nodeId = ServiceNodeId(use.ServiceId);
        if (!isDrawnUse(nodeId))
            continue;
        QTreeWidgetItem* parent =
            IsOwnStatusUse(tag, use) ? ServiceNode(model, root, nodeId) : UseNode(model, root, use);
        Defer(parent, {position, kNoChannelIndex});
    }
}

void TagMapTree::MakeChildren(QTreeWidgetItem* parent)
{
    const auto found = pending_.find(parent);
    if (found == pending_.end())
        return;
    // The queue is taken out and erased before any item is made, so a second expansion builds
    // nothing twice; the list cache is reset because the erase invalidated it.
    const QList<PendingLeaf> waiting = std::move(found.value());
    pending_.erase(found);
    lastPendingParent_ = nullptr;
    lastPending_ = nullptr;
    // From now on the arrow follows real children.
    parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QList<QTreeWidgetItem*> children;
    for (const PendingLeaf& leaf : waiting) {
        // Leaves whose position lies outside the current table are dropped.
        if (!tags_ || leaf.position >= tags_->size())
            continue;
        if (leaf.channel == kNoChannelIndex) {
            const TagRecord& tag = (*tags_)[leaf.position];
            auto* item = new QTreeWidgetItem({ShownCellText(tag.TagName)});
            // Every leaf is recorded by ResID, so ShowTag can find all of its places.
            leaves_[tag.ResID].append(item);
            children.append(item);
            continue;
        }
        // There is one channel node per parent and channel index: tags on channel 3 of a group
        // share one "Channel3" node and are queued again under it.
        QTreeWidgetItem*& channel = channels_[parent][leaf.channel];
        if (!channel) {
            channel = new QTreeWidgetItem({QStringLiteral("Channel%1").arg(leaf.channel)});
            channel->setData(0, Qt::UserRole, leaf.channel);
            children.append(channel);
        }
        Defer(channel, {leaf.position, kNoChannelIndex});
    }
    // One insertion: the view is told of the whole branch once.
    parent->addChildren(children);
}

QList<QTreeWidgetItem*> TagMapTree::PlacesOf(const TagRecord& tag)
{
    QList<QTreeWidgetItem*> places;
    QTreeWidgetItem* group = GroupOf(tag);
    // A tag without a channel is found at its group, whose expansion then turns it into a leaf.
    if (group && tag.ChannelIndex == kNoChannelIndex) {
        places.append(group);
    } else if (group) {
        // The group is opened first, so its channel nodes exist before the lookup.
        MakeChildren(group);
        if (QTreeWidgetItem* channel = channels_.value(group).value(tag.ChannelIndex))
            places.append(channel);
    }
    for (const TagServiceLink& use : tag.RelatedServices) {
        QTreeWidgetItem* entry =
            IsOwnStatusUse(tag, use) ? services_.value(ServiceNodeId(use.ServiceId)) : useNodes_.value(useKey(use));
        if (entry)
            places.append(entry);
    }
    return places;
}

QList<QTreeWidgetItem*> TagMapTree::LeavesOf(const TagRecord& tag)
{
    // Opening each place turns its queued leaves into items before leaves_ is read.
    for (QTreeWidgetItem* place : PlacesOf(tag))
        MakeChildren(place);
    return leaves_.value(tag.ResID);
}

bool TagMapTree::ShowTag(const TagRecord& tag)
{
    ClearHighlight();
    const QList<QTreeWidgetItem*> leaves = LeavesOf(tag);
    for (QTreeWidgetItem* leaf : leaves) {
        // Every ancestor is expanded so that the leaf is visible.
        for (QTreeWidgetItem* parent = leaf->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        // Colours come from the tree's palette, so highlighted rows use the style's selection
        // colours.
        leaf->setBackground(0, tree_.palette().brush(QPalette::Highlight));
        leaf->setForeground(0, tree_.palette().brush(QPalette::HighlightedText));
        tree_.scrollToItem(leaf);
    }
    highlighted_ = leaves;
    // False when the tag has no leaf in the tree, as when the filter left it out.
    if (leaves.isEmpty())
        return false;
    // Only the first leaf becomes current, and its text is kept in highlightText_.
    tree_.setCurrentItem(leaves.first());
    highlightText_ = leaves.first()->text(0);
    return true;
}

void TagMapTree::ClearHighlight()
{
    for (QTreeWidgetItem* leaf : std::as_const(highlighted_)) {
        // Clearing the roles returns the item to the view's default colours.
        leaf->setData(0, Qt::BackgroundRole, QVariant());
        leaf->setData(0, Qt::ForegroundRole, QVariant());
    }
    highlighted_.clear();
    highlightText_.clear();
}
