#pragma once
// Shared pieces of the template placer's tests: a device tree that records what placing reports,
// and program folders holding templates written by a test.

#include "CDataCenter.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "ITemplatePlacerObserver.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "SlotRecord.h"
#include "QtTextPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

namespace PlacerFixture {

// A tree as the pane keeps it: nodes in insertion order, a node's handle is its position plus 1.
class RecordingTree : public ITemplatePlacerObserver {
public:
    struct Node {
        NodeHandle parent = kTopLevel;
        TemplateNodeInfo info;
        QString label; // follows the port-trunk text
    };

    NodeHandle InsertTreeNode(NodeHandle parent, const TemplateNodeInfo& node) override
    {
        // The label starts as the node's shown text, and only SetPortTrunkNodeText changes it
        // later. Returning the new size gives the handle of the node just appended, so the third
        // insert returns 3.
        nodes.push_back({parent, node, node.ShownText});
        return nodes.size();
    }

    NodeHandle FindTopNodeByElementName(const QString& elementName) override
    {
        // The search covers the children of the first top-level node, not the top-level nodes
        // themselves. kTopLevel doubles as the not-found answer.
        const NodeHandle top = FirstChild(kTopLevel);
        for (NodeHandle handle : Children(top)) {
            if (At(handle).info.ElementName == elementName)
                return handle;
        }
        return kTopLevel;
    }

    // Nothing is reordered here: the parent is only recorded, so tests check sortedParents in call
    // order.
    void SortSlotNodes(NodeHandle parent) override { sortedParents.push_back(parent); }

    void SetPortTrunkNodeText(const QString& text) override
    {
        // Under the DeviceCfg node, each slot whose label IsPortTrunkModule accepts gets its first
        // child relabelled. A slot with no children is skipped.
        for (NodeHandle slotNode : Children(FindTopNodeByElementName(QStringLiteral("DeviceCfg")))) {
            const NodeHandle first = FirstChild(slotNode);
            if (IsPortTrunkModule(At(slotNode).label) && first != kTopLevel)
                nodes[first - 1].label = text;
        }
    }

    void TemplatePlaced(bool isProduct) override { placed.push_back(isProduct); }

    // Handles are 1-based, so .at(handle - 1) throws for a handle past the last node.
    const Node& At(NodeHandle handle) const { return nodes.at(handle - 1); }

    std::vector<NodeHandle> Children(NodeHandle parent) const
    {
        std::vector<NodeHandle> children;
        // A linear scan, so children come back in insertion order.
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].parent == parent)
                children.push_back(i + 1);
        }
        return children;
    }

    NodeHandle FirstChild(NodeHandle parent) const
    {
        const std::vector<NodeHandle> children = Children(parent);
        return children.empty() ? kTopLevel : children.front();
    }

    // The node made for a whole module template in that slot.
    NodeHandle SlotNode(int slot) const
    {
        // The first slot node recorded for that slot wins; kTopLevel is returned when there is
        // none.
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].info.Kind == TemplateNodeInfo::kSlotNode && nodes[i].info.Slot == slot)
                return i + 1;
        }
        return kTopLevel;
    }

    std::vector<Node> nodes;
    std::vector<NodeHandle> sortedParents;
    std::vector<bool> placed;
};

inline QStringList TagNames(const CDataCenter& model)
{
    QStringList names;
    for (const TagRecord& tag : model.Tags)
        names << tag.TagName;
    return names;
}

inline QStringList TagNamesOfSlot(const CDataCenter& model, int slot)
{
    QStringList names;
    for (const TagRecord& tag : model.Tags) {
        if (tag.SlotIndex == slot)
            names << tag.TagName;
    }
    return names;
}

inline QString ShippedTemplatePath(bool isProduct, const QString& name)
{
    // Products sit directly in RES and module templates in RES/Slot, so ShippedTemplatePath(false,
    // "X") gives <runtime dir>/RES/Slot/X.xml.
    return QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR))
        .filePath(QStringLiteral("RES/") + (isProduct ? QString() : QStringLiteral("Slot/")) + name +
                  QStringLiteral(".xml"));
}

// Program folders of the test's own: templates and DefaultSettings.ini written by the test. The
// message boxes are recorded.
class TemplateFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder that could not be made stops the test before the program directory is
        // moved.
        ASSERT_TRUE(root_.isValid());
        SetProgramDirectory(root_.path());
        // Only RES/Slot is made here (mkpath also makes RES). WriteFile creates no folders, so any
        // other relative path needs a parent that already exists.
        QDir(root_.path()).mkpath(QStringLiteral("RES/Slot"));
    }

    void TearDown() override { SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)); }

    void WriteFile(const QString& relativePath, const QByteArray& text)
    {
        QFile out(QDir(root_.path()).filePath(relativePath));
        // An ASSERT here leaves only this helper, since gtest's fatal assertions return from the
        // function they are in; the calling test goes on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(text), text.size());
    }

    void WriteProduct(const QString& name, const QByteArray& xml) { WriteFile("RES/" + name + ".xml", xml); }
    void WriteModule(const QString& name, const QByteArray& xml) { WriteFile("RES/Slot/" + name + ".xml", xml); }
    void WriteDefaultSettings(const QByteArray& text) { WriteFile(QStringLiteral("DefaultSettings.ini"), text); }

    // A controller of the small series with `slotCount` free module slots and nothing else.
    void PlaceBareProduct(CTemplatePlacer& placer, int slotCount = 5)
    {
        // With slotCount 5 this writes <Template><Product Result="Bare"
        // MaxSlotCnt="5"/></Template> to RES/Bare.xml before the placer reads it.
        WriteProduct(QStringLiteral("Bare"), QByteArray("<Template><Product Result=\"Bare\" MaxSlotCnt=\"") +
                                                 QByteArray::number(slotCount) + "\"/></Template>");
        ASSERT_TRUE(placer.InitProjectFromProduct(QStringLiteral("Bare")));
    }

    QString Root() const { return root_.path(); }

    // Members are built in declaration order and destroyed in reverse, so the recorder exists
    // before the scoped service routes boxes to it and outlives that service.
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService scopedBoxes_{boxes_};

private:
    // Removed with its contents when the fixture is destroyed, which is after TearDown has pointed
    // the program directory back.
    QTemporaryDir root_;
};

} // namespace PlacerFixture
