// The device tree pane: projects built through it from the shipped templates, the order and
// labels of its nodes, the display preference, the page a selected node shows, and module removal.
#include "CDeviceForm.h"

#include "CDataCenter.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "IniFile.h"
#include "ProfileKeys.h"
#include "RecordingMessageBoxService.h"
#include "ResultCodes.h"
#include "ScopedMessageBoxService.h"
#include "TagTokenText.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "TreeNodeInfo.h"
#include "QtTextPrinters.h"
#include "ShownText.h"

#include <QFile>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The model names must match the template names exactly, because NewProject and AddModuleToSlot
// look modules up by these strings; an unknown name such as "ulTEK 9999" makes NewProject fail
// with a box naming "ulTEK 9999.xml".
const QString kCpu15 = QStringLiteral("ulTEK 4100-CPU15-C-T");
const QString kPower15W = QStringLiteral("ulTEK 4100-PK1-15W-T");
const QString kPower50W = QStringLiteral("ulTEK 4100-PK2-50W-T");
const QString kDI = QStringLiteral("41M-2116-T");
const QString kSerial = QStringLiteral("41M-3304-T");
const QString kAO = QStringLiteral("41M-5404-T");
const QString kPortTrunk = QStringLiteral("41M-3302U-T");
const QString kSwitch = QStringLiteral("41M-3320M-T");
const QString kCompact = QStringLiteral("ulTEK 2300-C-T");

// Every 4100 project here uses the 15 W power module first. With series4100(12, kPower50W), the
// tree shows the first power module as "Slot 0(PWR)" with slot index 15, and the second as "Slot
// 12" with slot index 12.
NewProjectChoice series4100(int slotCount, const QString& secondPower = QStringLiteral("N/A"))
{
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Plant");
    choice.ModelName = kCpu15;
    choice.SlotCount = slotCount;
    choice.PowerModule = kPower15W;
    choice.SecondPowerModule = secondPower;
    return choice;
}

// The compact controller gets no slot count or power modules, and it offers no module slots, so
// AddModuleToSlot on it returns false.
NewProjectChoice compact()
{
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Pump");
    choice.ModelName = kCompact;
    return choice;
}

// The ASSERT here returns only from this helper when the Profile.ini write fails, so the calling
// test goes on running; gtest still marks the test as failed.
void setDisplayType(const char* value)
{
    ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                          QLatin1String(CDeviceForm::kDisplayTypeKey), QLatin1String(value),
                                          GetProfilePath()));
}

// The null check sits in the loop condition, so a missing parent gives an empty list instead of a
// crash. Children are listed in tree order by their first column.
QStringList labelsOf(const QTreeWidgetItem* parent)
{
    QStringList labels;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        labels << parent->child(i)->text(0);
    return labels;
}

// The item counts itself plus every descendant, so a module node with two leaf children counts 3.
// Refusal tests compare this count before and after to prove no node went away.
int countNodes(const QTreeWidgetItem* item)
{
    int count = 1;
    for (int i = 0; i < item->childCount(); ++i)
        count += countNodes(item->child(i));
    return count;
}

// This walks the model's whole tag list and counts only the records whose SlotIndex equals slot.
// It gives 0 once a module's tags have been removed.
int tagsOfSlot(const CDataCenter& model, int slot)
{
    return static_cast<int>(std::count_if(model.Tags.begin(), model.Tags.end(),
                                          [slot](const TagRecord& tag) { return tag.SlotIndex == slot; }));
}

// A main frame with its placeholder pages; message boxes recorded, Profile.ini without a display type.
class DeviceFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Profile.ini is removed before the frame is built, so each test starts with no display
        // type and the tree expands fully unless a test writes one.
        QFile::remove(GetProfilePath());
        // The frame is held by pointer so that a test can replace it with a fresh one. The refusal
        // test does this for every case.
        frame_ = std::make_unique<CMainFrame>();
        frame_->show(); // a frame not shown makes no page
    }

    // These accessors dereference frame_, so they are usable only after SetUp has made it.
    CDeviceForm& pane() { return *frame_->GetDeviceForm(); }
    CDataCenter& model() { return *frame_->GetDataCenter(); }
    QTreeWidget& tree() { return *pane().tree(); }
    CPropertyForm& properties() { return *frame_->GetPropertyForm(); }

    // The recursive search covers every level and returns the first match in tree order. Where a
    // label repeats, as "Serial Port" does, this is the earliest node; an absent label gives
    // nullptr.
    QTreeWidgetItem* nodeLabelled(const QString& label)
    {
        const QList<QTreeWidgetItem*> found = tree().findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // A 4100 with 12 slots: power modules in slots 15 and 12 and the given modules, placed in turn.
    void build4100(std::initializer_list<std::pair<int, QString>> modules)
    {
        // NewProject replaces any tree already built, so calling build4100 again in a loop starts
        // from a fresh project each time. Modules are then placed in the order listed.
        ASSERT_TRUE(pane().NewProject(series4100(12, kPower50W)));
        for (const auto& [slot, module] : modules)
            ASSERT_TRUE(pane().AddModuleToSlot(module, slot)) << slot;
        // Boxes from building are dropped, so each test checks only the boxes its own actions
        // raise.
        boxes_.Clear();
    }

    void select(const QString& label)
    {
        // Selecting through setCurrentItem is what makes the property form switch pages, so tests
        // reach pages the way a user's click does.
        QTreeWidgetItem* node = nodeLabelled(label);
        ASSERT_NE(node, nullptr) << label.toStdString();
        tree().setCurrentItem(node);
    }

    // Member order matters here: scopedBoxes_ holds a reference to boxes_, so boxes_ is declared
    // first. Destruction runs in reverse, so frame_ goes first and the scoped service is restored
    // before boxes_ dies.
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService scopedBoxes_{boxes_};
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(DeviceFormTest, NewProjectsBuildTheirTreeInSlotOrderWithKindsAndLabels)
{
    // This holds one expected slot node: its label, its node kind, and the slot index stored in
    // its node info.
    struct Slot {
        const char* label;
        int kind;
        int slot;
    };
    const struct {
        const char* label;
        NewProjectChoice choice;
        std::vector<std::pair<int, QString>> modules;
        const char* rootLabel;
        std::vector<Slot> slotNodes;
    } cases[] = {
        {"4100 with modules placed out of order",
         series4100(12, kPower50W),
         {{5, kAO}, {1, kDI}, {3, kSerial}},
         "ulTEK 4100 Series",
         {{"Slot 0(PWR): ulTEK 4100-PK1-15W-T", TreeNodeInfo::kModuleNode, 15},
          {"Slot 0(CPU): ulTEK 4100-CPU15-C-T", TreeNodeInfo::kDeviceOrCpuNode, 0},
          {"Slot 1: 41M-2116-T", TreeNodeInfo::kModuleNode, 1},
          {"Slot 3: 41M-3304-T", TreeNodeInfo::kModuleNode, 3},
          {"Slot 5: 41M-5404-T", TreeNodeInfo::kModuleNode, 5},
          {"Slot 12: ulTEK 4100-PK2-50W-T", TreeNodeInfo::kModuleNode, 12}}},
        {"2300 compact controller",
         compact(),
         {},
         "ulTEK 2300-C-T",
         {{"Slot 0(CPU): ulTEK 2300-C-T", TreeNodeInfo::kDeviceOrCpuNode, 0}}},
    };
    // Both projects are built in the same fixture one after the other, so the second case also
    // proves that the first tree was replaced.
    for (const auto& c : cases) {
        ASSERT_TRUE(pane().NewProject(c.choice)) << c.label;
        for (const auto& [slot, module] : c.modules)
            ASSERT_TRUE(pane().AddModuleToSlot(module, slot)) << c.label << ": slot " << slot;

        ASSERT_EQ(tree().topLevelItemCount(), 1) << c.label; // a new project replaces the old tree
        // The root carries the device kind and form id 1, the same page that "Device
        // Configuration" shows later.
        const QTreeWidgetItem* root = pane().RootNode();
        EXPECT_EQ(root->text(0), c.rootLabel) << c.label;
        const std::optional<TreeNodeInfo> rootInfo = CDeviceForm::NodeInfo(root);
        ASSERT_TRUE(rootInfo) << c.label;
        EXPECT_EQ(rootInfo->nodeKind, TreeNodeInfo::kDeviceOrCpuNode) << c.label;
        EXPECT_EQ(rootInfo->formId, 1) << c.label;
        EXPECT_EQ(labelsOf(root), (QStringList{"Device Configuration", "Tags", "Services"})) << c.label;

        // The slot level is the root's first child, and its child count must match exactly, so no
        // stray node can hide there.
        const QTreeWidgetItem* slotParent = pane().SlotParentNode();
        ASSERT_EQ(slotParent, root->child(0)) << c.label;
        ASSERT_EQ(slotParent->childCount(), static_cast<int>(c.slotNodes.size())) << c.label;
        // For each node, the check covers its label, that the stored shownText equals what is
        // shown, its kind, its slot, and that FindSlotNode finds this very node from the slot
        // number. Modules placed as 5, 1, 3 come out in the order 1, 3, 5.
        for (int i = 0; i < slotParent->childCount(); ++i) {
            const QTreeWidgetItem* node = slotParent->child(i);
            const std::optional<TreeNodeInfo> info = CDeviceForm::NodeInfo(node);
            ASSERT_TRUE(info) << c.label << ": " << i;
            EXPECT_EQ(node->text(0), c.slotNodes[i].label) << c.label << ": " << i;
            EXPECT_EQ(info->shownText, node->text(0)) << c.label << ": " << i;
            EXPECT_EQ(info->nodeKind, c.slotNodes[i].kind) << c.label << ": " << c.slotNodes[i].label;
            EXPECT_EQ(info->slotIndex, c.slotNodes[i].slot) << c.label << ": " << c.slotNodes[i].label;
            EXPECT_EQ(pane().FindSlotNode(c.slotNodes[i].slot), node) << c.label << ": " << c.slotNodes[i].label;
        }
    }

    // The nodes below a module carry the module's template, its slot and the channel count.
    const QTreeWidgetItem* channels = pane().FindSlotNode(0)->child(3);
    // After the loop the open project is the compact one, so FindSlotNode(0) is its CPU node. Its
    // fourth child is the digital input/output node, with 16 channels in extra1.
    const std::optional<TreeNodeInfo> info = CDeviceForm::NodeInfo(channels);
    ASSERT_TRUE(info);
    EXPECT_EQ(channels->text(0), "Digital Input/Output");
    EXPECT_EQ(info->nodeKind, TreeNodeInfo::kOtherNode);
    EXPECT_EQ(info->formId, 203);
    EXPECT_EQ(info->templateName, kCompact);
    EXPECT_EQ(info->extra1, 16);
    EXPECT_TRUE(boxes_.boxes().isEmpty()) << boxes_.texts().join('|').toStdString();
}

// A narrow pane never hides which module sits in a slot: the tree scrolls sideways, and a node
// whose label the pane cuts shows it whole in its tool tip; a node shown whole shows none.
TEST_F(DeviceFormTest, ALabelThePaneCutsShowsWholeInItsToolTipAndTheTreeScrollsSideways)
{
    build4100({{1, kDI}});
    tree().expandAll();
    // A 130-pixel width is narrower than the slot labels, which forces both the cut labels and the
    // horizontal scroll range.
    tree().setFixedWidth(130);
    // Pending layout events must run before the scroll bar's maximum reflects the new width.
    QApplication::processEvents();
    EXPECT_GT(tree().horizontalScrollBar()->maximum(), 0);
    const struct {
        const char* label;
        QString tip;
    } cases[] = {
        {"Tags", QString()}, // first: a tip once shown fades out only after a while
        {"Slot 1: 41M-2116-T", QStringLiteral("Slot 1: 41M-2116-T")},
        {"Slot 12: ulTEK 4100-PK2-50W-T", QStringLiteral("Slot 12: ulTEK 4100-PK2-50W-T")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTreeWidgetItem* node = nodeLabelled(QString::fromUtf8(c.label));
        ASSERT_NE(node, nullptr);
        // Each node is scrolled into view vertically, and then the view is put back to the left
        // edge, so x = 40 always falls inside the label's start.
        tree().scrollToItem(node);
        tree().horizontalScrollBar()->setValue(0);
        const QPoint at(40, tree().visualItemRect(node).center().y());
        EXPECT_EQ(HoverToolTipText(*tree().viewport(), at), c.tip);
    }
}

TEST_F(DeviceFormTest, ModuleNodesCarryTheirSlotAndTemplate)
{
    build4100({{1, kDI}});
    const QTreeWidgetItem* slotNode = pane().FindSlotNode(1);
    ASSERT_NE(slotNode, nullptr);
    // A DI module has exactly one child, its channel node. That node carries the page, channel
    // count and tags per channel.
    ASSERT_EQ(labelsOf(slotNode), QStringList{"Digital Input"});
    const std::optional<TreeNodeInfo> channels = CDeviceForm::NodeInfo(slotNode->child(0));
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->templateName, kDI);
    EXPECT_EQ(channels->slotIndex, 1);
    EXPECT_EQ(channels->formId, 201);
    EXPECT_EQ(channels->elementName, "DI");
    EXPECT_EQ(channels->extra1, 16); // channels
    EXPECT_EQ(channels->extra2, 6);  // tags per channel
    EXPECT_EQ(CDeviceForm::NodeInfo(slotNode)->templateName, kDI);
    // The slot node itself has form id 0, which is why selecting "Slot 1: 41M-2116-T" shows no
    // page later on.
    EXPECT_EQ(CDeviceForm::NodeInfo(slotNode)->formId, 0);
}

TEST_F(DeviceFormTest, FailedNewProjectLeavesNoTreeAndAddingNeedsAProject)
{
    EXPECT_FALSE(pane().AddModuleToSlot(kDI, 1)); // no project yet
    ASSERT_TRUE(pane().NewProject(compact()));
    // The refusal on the compact controller raises no box; it only returns false and adds no node.
    EXPECT_FALSE(pane().AddModuleToSlot(kDI, 1)); // the compact controller has no module slots
    EXPECT_EQ(pane().FindSlotNode(1), nullptr);
    EXPECT_TRUE(boxes_.boxes().isEmpty());

    NewProjectChoice missing = compact();
    missing.ModelName = QStringLiteral("ulTEK 9999");
    // A failed NewProject leaves neither a tree nor a project behind, and it raises exactly one
    // box, which names the template file it could not use.
    EXPECT_FALSE(pane().NewProject(missing));
    EXPECT_TRUE(pane().IsTreeEmpty());
    EXPECT_TRUE(frame_->IsProjectEmpty());
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_TRUE(boxes_.boxes()[0].text.contains("ulTEK 9999.xml")) << boxes_.boxes()[0].text.toStdString();
}

TEST_F(DeviceFormTest, SlotOrderKeepsPowerCpuSlotsByNumberThenTheRestStably)
{
    // Slot 10 is placed before slot 2 so the sort has real disorder to fix even before the
    // hand-made changes.
    build4100({{10, kAO}, {2, kDI}});
    QTreeWidgetItem* slotParent = pane().SlotParentNode();
    // Disorder the level by hand, with two nodes that are no slots, and open one slot.
    auto* loose1 = new QTreeWidgetItem(QStringList{"loose 1"});
    auto* loose2 = new QTreeWidgetItem(QStringList{"loose 2"});
    slotParent->insertChild(0, loose1);
    slotParent->insertChild(2, loose2);
    // The CPU node is moved to the end. The sort must bring it back to second place, right after
    // the power module.
    QTreeWidgetItem* cpu = pane().FindSlotNode(0);
    QTreeWidgetItem* slot10 = pane().FindSlotNode(10);
    slotParent->removeChild(cpu);
    slotParent->addChild(cpu);
    // The expansion and the current item are set before sorting, to check that moving nodes keeps
    // them and the shown page.
    slot10->setExpanded(true);
    slotParent->setExpanded(true);
    tree().setCurrentItem(slot10->child(0));

    // SortSlotNodes takes the level as an opaque handle, and here the parent item's pointer is
    // passed as that handle.
    pane().SortSlotNodes(reinterpret_cast<ITemplatePlacerObserver::NodeHandle>(slotParent));

    // The order comes out as power, CPU, then slots by number, then the nodes that are not slots,
    // in their earlier relative order ("loose 1" came before "loose 2" and stays so).
    EXPECT_EQ(
        labelsOf(slotParent),
        (QStringList{"Slot 0(PWR): ulTEK 4100-PK1-15W-T", "Slot 0(CPU): ulTEK 4100-CPU15-C-T", "Slot 2: 41M-2116-T",
                     "Slot 10: 41M-5404-T", "Slot 12: ulTEK 4100-PK2-50W-T", "loose 1", "loose 2"}));
    EXPECT_TRUE(slot10->isExpanded());
    EXPECT_EQ(tree().currentItem(), slot10->child(0));
    EXPECT_EQ(properties().VisiblePage(), properties().PageForFormId(205)); // still the AO page

    // The top level sorts too, and a lone product node stays where it is.
    pane().SortSlotNodes(ITemplatePlacerObserver::kTopLevel);
    EXPECT_EQ(tree().topLevelItemCount(), 1);
    EXPECT_EQ(labelsOf(pane().RootNode()), (QStringList{"Device Configuration", "Tags", "Services"}));
}

TEST_F(DeviceFormTest, DisplayTypeZeroOrAbsentExpandsEveryNodeOtherValuesCollapseTheRootsChildren)
{
    // A value that is not a number reads as 0, so "list" expands everything, just like an absent
    // value or "0".
    const struct {
        const char* label;
        const char* value; // null: no value in Profile.ini
        bool expandAll;
    } cases[] = {
        {"absent", nullptr, true},      {"0", "0", true}, {"1", "1", false}, {"2", "2", false},
        {"not a number", "list", true}, // reads as 0
    };
    for (const auto& c : cases) {
        // The profile is reset for each case, and the display type is written before building,
        // because the pane reads it while it builds the tree.
        QFile::remove(GetProfilePath());
        if (c.value)
            setDisplayType(c.value);
        build4100({{1, kDI}});
        const QTreeWidgetItem* root = pane().RootNode();
        EXPECT_TRUE(root->isExpanded()) << c.label;
        // A child of the root is expanded only when every node is expanded and it has children of
        // its own. With values 1 or 2, all of them stay collapsed.
        for (int i = 0; i < root->childCount(); ++i)
            EXPECT_EQ(root->child(i)->isExpanded(), c.expandAll && root->child(i)->childCount() > 0)
                << c.label << ": " << root->child(i)->text(0).toStdString();
        const QTreeWidgetItem* slot1 = pane().FindSlotNode(1);
        EXPECT_EQ(slot1->isExpanded(), c.expandAll) << c.label;
        // A leaf is never expanded: a screen reader says what the view says of it.
        for (QTreeWidgetItemIterator it(&tree()); *it; ++it) {
            if ((*it)->childCount() == 0) {
                EXPECT_FALSE((*it)->isExpanded()) << c.label << ": " << (*it)->text(0).toStdString();
            }
        }
        // Whatever the display type, the first child of the root is the selected node.
        EXPECT_EQ(tree().currentItem(), root->child(0)) << c.label;
    }
}

TEST_F(DeviceFormTest, SelectingANodeShowsThePageOfItsFormId)
{
    build4100({{1, kDI}, {3, kSerial}});
    const struct {
        const char* node;
        // Form id 0 stands for a node that shows no page; "Slot 1: 41M-2116-T" is such a node.
        int formId; // 0: no page
        int slot;
    } cases[] = {
        {"Tags", 100, 0},          {"ulTEK 4100 Series", 1, 0},    {"Digital Input", 201, 1},
        {"Modbus Master", 105, 0}, {"Device Configuration", 1, 0}, {"Slot 1: 41M-2116-T", 0, 1},
        {"Tag Map", 102, 0},
    };
    for (const auto& c : cases) {
        select(QString::fromLatin1(c.node));
        CPropertyUIDialog* visible = properties().VisiblePage();
        if (c.formId == 0) {
            EXPECT_EQ(visible, nullptr) << c.node;
            continue;
        }
        ASSERT_NE(visible, nullptr) << c.node;
        EXPECT_EQ(visible, properties().PageForFormId(c.formId)) << c.node;
        // The page gets the selected node's info, so its shownText and slot follow whichever node
        // was chosen, even when nodes share a page.
        EXPECT_EQ(visible->GetNodeInfo().shownText, c.node);
        EXPECT_EQ(visible->GetNodeInfo().slotIndex, c.slot) << c.node;
    }
    // Serial ports of the CPU and of the module share one page, each with its own node.
    const QList<QTreeWidgetItem*> serial = tree().findItems("Serial Port", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(serial.size(), 2);
    tree().setCurrentItem(serial[1]);
    ASSERT_NE(properties().VisiblePage(), nullptr);
    EXPECT_EQ(properties().VisiblePage()->GetNodeInfo().slotIndex, 3);

    // Clearing the selection hides the page. Clearing the tree after a selection leaves no page
    // and no selected node info.
    tree().setCurrentItem(nullptr);
    EXPECT_EQ(properties().VisiblePage(), nullptr);
    select(QStringLiteral("Tags"));
    pane().ClearTree();
    EXPECT_TRUE(pane().IsTreeEmpty());
    EXPECT_EQ(properties().VisiblePage(), nullptr);
    EXPECT_FALSE(pane().GetSelectedNodeInfo().has_value());
}

// The node selected after a project is built is the root's first child, and it shows a page.
TEST_F(DeviceFormTest, TheNodeSelectedAfterANewProjectShowsItsPage)
{
    // The check runs for both controller kinds, so the first selection shows page 1 whether or not
    // the device has module slots.
    for (const NewProjectChoice& choice : {compact(), series4100(12, kPower50W)}) {
        ASSERT_TRUE(pane().NewProject(choice)) << choice.ModelName.toStdString();
        const QTreeWidgetItem* first = pane().RootNode()->child(0);
        ASSERT_EQ(tree().currentItem(), first);
        CPropertyUIDialog* visible = properties().VisiblePage();
        ASSERT_NE(visible, nullptr) << choice.ModelName.toStdString();
        EXPECT_EQ(visible, properties().PageForFormId(1));
        EXPECT_EQ(visible->GetNodeInfo().shownText, first->text(0));
    }
}

TEST_F(DeviceFormTest, EachRefusalShowsItsMessageAndRemovesNothing)
{
    // These texts are compared word for word with the box, so they must stay exactly as the pane
    // writes them.
    const QString trunkPair =
        QStringLiteral("Two Port Trunk modules are intsalled.Please remove previous module first");
    const QString switchAfterTrunk =
        QStringLiteral("Port Trunk modules are intsalled.Please remove port trunk module first");
    const struct {
        const char* label;
        const char* node;
        int slot;
        // provoke changes the fresh model so that removing the case's module has a reason to be
        // refused. A stringId of 0 means the box text is the literal instead.
        void (*provoke)(CDataCenter&);
        unsigned stringId; // 0: the literal text below
        QString literal;
    } cases[] = {
        {"tags used by a service",
         "Slot 1: 41M-2116-T",
         1,
         [](CDataCenter& m) {
             // Only the first tag of slot 1 gets a related-service entry; one used tag is enough
             // to refuse the whole module.
             for (TagRecord& tag : m.Tags) {
                 if (tag.SlotIndex == 1) {
                     tag.RelatedServices.push_back(MakeIntPair(114, 0));
                     return;
                 }
             }
         },
         CDeviceForm::kStringModuleTagsInUse,
         {}},
        {"serial port of a Modbus master device",
         "Slot 3: 41M-3304-T",
         3,
         [](CDataCenter& m) {
             MODBUS_EXTERNAL_DEVICE_SETTINGS device;
             // The device's RTU port is set to a port string that the test ties to the slot-3
             // serial module.
             device.RTUPort = QStringLiteral("S_3-P_1");
             m.ModbusMasterDevices.push_back(device);
         },
         CDeviceForm::kStringModulePortInModbusMaster,
         {}},
        {"serial port of the Modbus slave",
         "Slot 3: 41M-3304-T",
         3,
         [](CDataCenter& m) { m.ModbusSlave.SerialPort = QStringLiteral("S_3-P_0"); },
         CDeviceForm::kStringModulePortInService,
         {}},
        {"second of two port-trunk modules", "Slot 6: 41M-3302U-T", 6, [](CDataCenter&) {}, 0, trunkPair},
        {"switch after a port-trunk module", "Slot 9: 41M-3320M-T", 9, [](CDataCenter&) {}, 0, switchAfterTrunk},
    };
    for (const auto& c : cases) {
        // A new frame for each case keeps one case's provoked change out of the next. boxes_ is
        // shared, so it is cleared at the end of each case.
        frame_ = std::make_unique<CMainFrame>();
        // Trunk modules sit in slots 5, 6 and 8, with a switch in 9. Slot 6 is then the second of
        // the pair 5–6, and slot 9 comes after a trunk.
        build4100({{1, kDI}, {3, kSerial}, {5, kPortTrunk}, {6, kPortTrunk}, {8, kPortTrunk}, {9, kSwitch}});
        c.provoke(model());
        // A snapshot of the tag count, node count and slot mask lets every refusal be proved to
        // have changed nothing.
        const int tags = static_cast<int>(model().Tags.size());
        const int nodes = countNodes(pane().RootNode());
        const quint16 mask = model().GetSlotMask();
        const QString label = QString::fromLatin1(c.node);
        select(label);
        // This confirms that the refusal comes from the case's reason, not from the node failing
        // to be a module.
        ASSERT_EQ(pane().GetSelectedModuleKind(), TreeNodeInfo::kModuleNode) << c.label;

        boxes_.QueueAnswer(IDYES); // would agree, were it asked
        pane().OnRemoveModule();

        ASSERT_EQ(boxes_.boxes().size(), 1) << c.label;
        // A language string gets the node's label put into it, so each refusal names the module it
        // kept.
        const QString expected = c.stringId ? FormatLangString(c.stringId, label) : c.literal;
        EXPECT_EQ(boxes_.boxes()[0].text, expected) << c.label;
        if (c.stringId) {
            EXPECT_TRUE(expected.contains(label)) << c.label;
        }
        // Only the buttons part of the flags is compared: an OK-only box means no question was
        // asked, so the queued IDYES goes unused.
        EXPECT_EQ(boxes_.boxes()[0].flags & kMessageBoxButtonsMask, MB_OK) << c.label;
        EXPECT_EQ(model().Tags.size(), static_cast<size_t>(tags)) << c.label;
        EXPECT_EQ(countNodes(pane().RootNode()), nodes) << c.label;
        EXPECT_EQ(model().GetSlotMask(), mask) << c.label;
        EXPECT_FALSE(model().GetSlotName(c.slot).isEmpty()) << c.label;
        EXPECT_EQ(pane().FindSlotNode(c.slot), nodeLabelled(label)) << c.label;
        boxes_.Clear();
    }
}

TEST_F(DeviceFormTest, ARemovableModuleLeavesNoTagsRecordsGroupsOrNodeOnceConfirmed)
{
    build4100({{1, kDI}, {3, kSerial}});
    ASSERT_GT(tagsOfSlot(model(), 1), 0);
    const int serialTags = tagsOfSlot(model(), 3);
    const QString label = QStringLiteral("Slot 1: 41M-2116-T");
    // The channel node is selected first so that its page is shown. After the removal the test can
    // then see that the page went away with the node.
    select(QStringLiteral("Digital Input"));
    select(label);

    // Answering no to the one yes/no question leaves both the node and the slot's module in place.
    boxes_.QueueAnswer(IDNO);
    pane().OnRemoveModule();
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_EQ(boxes_.boxes()[0].text, FormatLangString(CDeviceForm::kStringConfirmRemoveModule, label));
    EXPECT_TRUE(boxes_.boxes()[0].text.contains(label));
    EXPECT_EQ(boxes_.boxes()[0].flags & kMessageBoxButtonsMask, MB_YESNO);
    EXPECT_NE(pane().FindSlotNode(1), nullptr);
    EXPECT_EQ(model().GetSlotName(1), kDI);

    boxes_.Clear();
    boxes_.QueueAnswer(IDYES);
    pane().OnRemoveModule();
    // On yes, the question is still the only box, and removal then clears the tags, DI records,
    // channel groups, slot name, used flag and nodes.
    EXPECT_EQ(boxes_.boxes().size(), 1);
    EXPECT_EQ(tagsOfSlot(model(), 1), 0);
    EXPECT_TRUE(std::none_of(model().DISettings.begin(), model().DISettings.end(),
                             [](const auto& record) { return record.SlotIndex == 1; }));
    EXPECT_TRUE(model().Slots[1].ChannelGroups.empty());
    EXPECT_TRUE(model().GetSlotName(1).isEmpty());
    EXPECT_EQ(model().IsSlotUsed(1), 0);
    EXPECT_EQ(pane().FindSlotNode(1), nullptr);
    EXPECT_EQ(nodeLabelled(QStringLiteral("Digital Input")), nullptr);
    // With the removed node gone, nothing is selected and no page is shown.
    EXPECT_EQ(tree().currentItem(), nullptr);
    EXPECT_EQ(properties().VisiblePage(), nullptr);
    // The other modules stay.
    EXPECT_EQ(tagsOfSlot(model(), 3), serialTags);
    EXPECT_NE(model().IsSlotUsed(3), 0);
    EXPECT_NE(pane().FindSlotNode(3), nullptr);
    EXPECT_NE(pane().FindSlotNode(15), nullptr);
    // The slot is free again.
    EXPECT_TRUE(pane().AddModuleToSlot(kAO, 1));
    EXPECT_EQ(pane().FindSlotNode(1)->text(0), "Slot 1: 41M-5404-T");
}

TEST_F(DeviceFormTest, RemovalActsOnlyOnAModulesSlotNode)
{
    build4100({{1, kDI}});
    const int tags = static_cast<int>(model().Tags.size());
    const int nodes = countNodes(pane().RootNode());
    const quint16 mask = model().GetSlotMask();
    // Each of these nodes is something other than a module's slot node, so removal there must
    // raise no box at all, not even a question.
    const char* unremovable[] = {
        "ulTEK 4100 Series",                 // the device
        "Device Configuration",              // the slot level
        "Slot 0(CPU): ulTEK 4100-CPU15-C-T", // the CPU
        "Slot 0(PWR): ulTEK 4100-PK1-15W-T", // the power module
        "Digital Input",                     // a node below a module
        "Tags",
    };
    for (const char* node : unremovable) {
        select(QString::fromLatin1(node));
        // The queued yes would remove something if a question were asked, so an empty box list
        // proves that no question came up.
        boxes_.QueueAnswer(IDYES);
        pane().OnRemoveModule();
        EXPECT_TRUE(boxes_.boxes().isEmpty()) << node;
        EXPECT_EQ(countNodes(pane().RootNode()), nodes) << node;
        EXPECT_EQ(model().Tags.size(), static_cast<size_t>(tags)) << node;
        EXPECT_EQ(model().GetSlotMask(), mask) << node;
        EXPECT_EQ(model().GetSlotName(1), kDI) << node;
        EXPECT_EQ(model().GetSlotName(0), kCpu15) << node;
        boxes_.Clear();
    }
    // With no selection, removal does nothing either.
    tree().setCurrentItem(nullptr);
    pane().OnRemoveModule();
    EXPECT_TRUE(boxes_.boxes().isEmpty());
    EXPECT_EQ(countNodes(pane().RootNode()), nodes);
}

TEST_F(DeviceFormTest, UnansweredQuestionRemovesNothing)
{
    build4100({{1, kDI}});
    select(QStringLiteral("Slot 1: 41M-2116-T"));
    // Any answer other than yes counts as a refusal of the question.
    boxes_.QueueAnswer(IDCANCEL); // what a box without a service answers
    pane().OnRemoveModule();
    EXPECT_EQ(model().GetSlotName(1), kDI);
    EXPECT_NE(pane().FindSlotNode(1), nullptr);
}

TEST_F(DeviceFormTest, PortTrunkPairLabelsFollowPlacingAndRemoval)
{
    build4100({{3, kPortTrunk}});
    // The first child of a trunk module's node is its wire node, whose label tells whether the
    // module is paired.
    auto firstChildOf = [this](int slot) { return pane().FindSlotNode(slot)->child(0)->text(0); };
    EXPECT_EQ(firstChildOf(3), "2 Wire");
    EXPECT_EQ(model().PortTrunkMode, 0);

    // A second trunk module in slot 4 sets the model's PortTrunkMode to 1 and relabels the wire
    // nodes of both modules, including the one already placed in slot 3.
    ASSERT_TRUE(pane().AddModuleToSlot(kPortTrunk, 4));
    EXPECT_EQ(model().PortTrunkMode, 1);
    EXPECT_EQ(firstChildOf(3), "2 Wire Trunk");
    EXPECT_EQ(firstChildOf(4), "2 Wire Trunk");
    EXPECT_EQ(CDeviceForm::NodeInfo(pane().FindSlotNode(4)->child(0))->shownText, "2 Wire Trunk");

    select(QStringLiteral("Slot 3: 41M-3302U-T"));
    boxes_.QueueAnswer(IDYES);
    // Removing one of the pair sets the mode back to 0 and gives the remaining module its plain
    // label again.
    pane().OnRemoveModule();
    EXPECT_EQ(pane().FindSlotNode(3), nullptr);
    EXPECT_EQ(model().PortTrunkMode, 0);
    EXPECT_EQ(firstChildOf(4), "2 Wire");
}

TEST_F(DeviceFormTest, RemoveModuleAtSlotTakesUsedTagsOnlyWhenNotAskedToConfirm)
{
    build4100({{1, kDI}, {2, kAO}});
    auto useATagOf = [this](int slot) {
        for (TagRecord& tag : model().Tags) {
            if (tag.SlotIndex == slot) {
                tag.RelatedServices.push_back(MakeIntPair(114, 0));
                return;
            }
        }
    };
    useATagOf(1);
    useATagOf(2);

    // With the second argument 1, a module with used tags is refused with the tags-in-use box.
    // With 0, the same kind of module is removed silently, along with its used tags.
    EXPECT_EQ(pane().RemoveModuleAtSlot(1, 1), kE_FAIL);
    ASSERT_EQ(boxes_.boxes().size(), 1);
    EXPECT_EQ(boxes_.boxes()[0].text, FormatLangString(CDeviceForm::kStringModuleTagsInUse, "Slot 1: 41M-2116-T"));
    EXPECT_EQ(model().GetSlotName(1), kDI);

    boxes_.Clear();
    EXPECT_EQ(pane().RemoveModuleAtSlot(2, 0), kS_OK);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
    EXPECT_EQ(tagsOfSlot(model(), 2), 0);
    EXPECT_EQ(pane().FindSlotNode(2), nullptr);

    EXPECT_EQ(pane().RemoveModuleAtSlot(15, 0), kS_OK); // the power module, for its change
    EXPECT_EQ(pane().FindSlotNode(15), nullptr);
    EXPECT_EQ(pane().RemoveModuleAtSlot(7, 0), kE_FAIL); // empty slot
    EXPECT_EQ(pane().RemoveModuleAtSlot(0, 0), kE_FAIL); // the CPU leaves only with its product
    EXPECT_EQ(model().GetSlotName(0), kCpu15);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

// A tag named in an alarm's message keeps its module: the refusal names each alarm that uses it.
TEST_F(DeviceFormTest, AModuleWhoseTagAnAlarmMessageNamesStaysAndTheMessageNamesTheAlarm)
{
    build4100({{1, kDI}, {4, kDI}});
    TagRecord horn;
    // A slot-4 tag is found by its address and renamed. The rename must take effect before the
    // alarm texts can name it.
    ASSERT_TRUE(model().FindTagByAddress(QStringLiteral("4.0.0"), horn));
    horn.TagName = QStringLiteral("Alarm_Horn");
    ASSERT_EQ(model().UpdateTagRecord(horn.ResID, horn), 1);
    ALARM_MAIL_ITEM_SETTINGS mail;
    mail.Name = QStringLiteral("Flood");
    // StoreTagTokens turns the {{name}} text into its stored form, so the message refers to the
    // tag itself, not just to its name as text.
    mail.Content = StoreTagTokens(model(), QStringLiteral("Horn {{Alarm_Horn}} is on"));
    model().AlarmMail.Entries.push_back(mail);
    ALARM_SNMP_TRAP_ITEM_SETTINGS trap;
    trap.Profile.TrapName = QStringLiteral("Dry run");
    trap.Profile.MessageTrap = StoreTagTokens(model(), QStringLiteral("{{Alarm_Horn}}"));
    model().AlarmSnmpTrap.Entries.push_back(trap);
    const int tags = tagsOfSlot(model(), 4);
    const QString label = QStringLiteral("Slot 4: 41M-2116-T");
    select(label);

    boxes_.QueueAnswer(IDYES); // would agree, were it asked
    pane().OnRemoveModule();

    ASSERT_EQ(boxes_.boxes().size(), 1);
    // The box is one text: the tags-in-use line, then one line per alarm that names the tag, mail
    // first and SNMP trap second, joined by newlines.
    const QString expected =
        FormatLangString(CDeviceForm::kStringModuleTagsInUse, label) + '\n' +
        FormatLangString(CDeviceForm::kStringAlarmTextNamesTag, model().GetResourceName(ServiceId::AlarmMail),
                         "Flood", "Alarm_Horn") +
        '\n' +
        FormatLangString(CDeviceForm::kStringAlarmTextNamesTag, model().GetResourceName(ServiceId::AlarmSnmpTrap),
                         "Dry run", "Alarm_Horn");
    EXPECT_EQ(boxes_.boxes()[0].text, expected);
    EXPECT_EQ(model().GetSlotName(4), kDI);
    EXPECT_EQ(tagsOfSlot(model(), 4), tags);
    EXPECT_NE(pane().FindSlotNode(4), nullptr);
    // Reading the stored message back gives the original text, which shows that the refusal left
    // the alarm's content as it was.
    EXPECT_EQ(ShowTagTokens(model(), model().AlarmMail.Entries[0].Content), "Horn {{Alarm_Horn}} is on");
}

} // namespace
