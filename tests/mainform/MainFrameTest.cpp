// The main frame: its menu and toolbar, which commands are enabled with and without a project,
// the menu updates, the panes and their wiring.
#include "CMainFrame.h"

#include "CCboSplitterWnd.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CLogForm.h"
#include "CPlaceholderPage.h"
#include "CPropertyForm.h"
#include "ICommandTarget.h"
#include "ILogLineSink.h"
#include "IPageHost.h"
#include "MainFormIds.h"
#include "MenuMnemonics.h"
#include "MenuTemplate.h"
#include "PropertyPageTable.h"
#include "RecordingFileDialogService.h"
#include "TreeNodeInfo.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

// Qt's entry for a key typed into a window (QTest types through it too): the key meets the
// window's shortcuts as a real one does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorepeat = false, ushort count = 1);

namespace {

// Claims only the help, ISaGRAF help and about commands and appends each command it is handed to
// commands, in arrival order, so a test can check exactly what the frame routed to the
// application.
class RecordingApplication : public ICommandTarget {
public:
    // Every other command number gives false.
    bool HasCommand(int command) const override
    {
        return command == kCommandHelp || command == kCommandISaGRAFHelp || command == kCommandAbout;
    }
    void OnCommand(int command) override { commands.append(command); }
    QList<int> commands;
};

// With no parent the item becomes a top-level node of the device form's tree; otherwise it is a
// child of parent. AttachNodeInfo stores info on the item, and that stored info is what the frame
// reads back as form id, node kind and slot when the node is selected.
QTreeWidgetItem* addNode(CMainFrame& frame, const TreeNodeInfo& info, QTreeWidgetItem* parent = nullptr)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(frame.GetDeviceForm()->tree());
    item->setText(0, info.shownText);
    CDeviceForm::AttachNodeInfo(*item, info);
    return item;
}

// The text is read as Latin-1, which covers every label used here.
TreeNodeInfo node(const char* text, int formId, int kind, int slot)
{
    TreeNodeInfo info;
    info.shownText = QString::fromLatin1(text);
    info.formId = formId;
    info.nodeKind = kind;
    info.slotIndex = slot;
    return info;
}

// A small project: the device node with a CPU module and one I/O module.
struct Project {
    // The root, the CPU in slot 0, an I/O module in slot 1 with form 201, a power module in slot
    // 15, and a channel group under the I/O module. The remove and change cases below rely on
    // these kinds and slots.
    explicit Project(CMainFrame& frame)
    {
        root = addNode(frame, node("ulTEK 4124", 1, TreeNodeInfo::kDeviceOrCpuNode, 0));
        cpu = addNode(frame, node("Slot0: CPU 4124", 1, TreeNodeInfo::kDeviceOrCpuNode, 0), root);
        io = addNode(frame, node("Slot1: 3016 DI", 201, TreeNodeInfo::kModuleNode, 1), root);
        power = addNode(frame, node("Slot15: PWR PK1", 1, TreeNodeInfo::kModuleNode, 15), root);
        channels = addNode(frame, node("DI channels", 201, TreeNodeInfo::kOtherNode, 1), io);
    }
    QTreeWidgetItem* root;
    QTreeWidgetItem* cpu;
    QTreeWidgetItem* io;
    QTreeWidgetItem* power;
    QTreeWidgetItem* channels;
};

// Any action for the command whose parent is not the toolbar is counted as a menu item.
bool menuHoldsCommand(const CMainFrame& frame, int command)
{
    for (QAction* action : frame.FindCommandActions(command)) {
        if (action->parent() != frame.GetToolBar())
            return true;
    }
    return false;
}

// Matches on the command number kept in each toolbar action's data.
bool toolbarHoldsCommand(const CMainFrame& frame, int command)
{
    for (QAction* action : frame.GetToolBar()->actions()) {
        if (action->data().toInt() == command)
            return true;
    }
    return false;
}

// Enabled as the frame says, and every menu item and toolbar button of it shows the same.
void expectEnabled(CMainFrame& frame, int command, bool enabled, const char* label)
{
    EXPECT_EQ(frame.IsCommandEnabled(command), enabled) << label << ": command " << command;
    // Syncs the actions with the frame's state before they are read, so every item is compared
    // against the same answer IsCommandEnabled just gave.
    frame.UpdateCommandStates();
    for (QAction* action : frame.FindCommandActions(command))
        EXPECT_EQ(action->isEnabled(), enabled) << label << ": item of command " << command;
}

// The menu bar is built from the menu template, minus the trimmed commands. The toolbar keeps its
// buttons for two of them.
TEST(MainFrameTest, MenuBarComesFromThePackTrimmedAndTheToolbarKeepsTheTrimmedCommands)
{
    CMainFrame frame;
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList{"&File", "&Device", "&Tools", "&Help"}));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix"));

    // None of these four may show up in any menu.
    for (int trimmed :
         {kCommandFileTransmission, kCommandExportISaGRAF, kCommandSendFileForProcessing, kCommandCalibrate})
        EXPECT_FALSE(menuHoldsCommand(frame, trimmed)) << trimmed;
    EXPECT_TRUE(toolbarHoldsCommand(frame, kCommandFileTransmission));
    EXPECT_TRUE(toolbarHoldsCommand(frame, kCommandExportISaGRAF));
    EXPECT_FALSE(menuHoldsCommand(frame, kCommandChangeModule)); // a 4100 series project only

    const auto source = LoadMenuTemplate(kMenuMainFrame);
    ASSERT_TRUE(source.has_value());
    // Each of these must still be reachable from a menu after the trimming.
    for (int kept : {kCommandNewProject, kCommandOpenProject, kCommandSaveProject, kCommandSaveProjectAs,
                     kCommandExportTagDefines, kCommandSendConfiguration, kCommandAddModule, kCommandRemoveModule,
                     kCommandPreferences, kCommandNetworkInterface, kCommandHelp, kCommandAbout, kCommandAppExit})
        EXPECT_TRUE(menuHoldsCommand(frame, kept)) << kept;
    // Toolbar tips are the menu texts, also of the commands the menu lost.
    for (QAction* action : frame.GetToolBar()->actions()) {
        // Separators have no text, so only real buttons need a tip.
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->text().isEmpty()) << action->data().toInt();
        }
    }
}

// The same commands are checked before and after a project exists, with the application target set
// so the help commands count as handled.
TEST(MainFrameTest, CommandStatesWithoutAndWithAProject)
{
    CMainFrame frame;
    RecordingApplication application;
    frame.SetApplicationCommands(&application);
    CDataCenter& model = *frame.GetDataCenter();
    // Four is the highest slot number, so the slots run 0 to 4 and take five bits of the mask.
    model.SetMaxSlotCount(4);

    const int alwaysEnabled[] = {kCommandNewProject,       kCommandNewProjectFromLaunch,
                                 kCommandOpenProject,      kCommandPreferences,
                                 kCommandNetworkInterface, kCommandHelp,
                                 kCommandISaGRAFHelp,      kCommandAbout,
                                 kCommandAppExit};
    const int needProject[] = {kCommandSaveProject, kCommandSaveProjectAs, kCommandExportISaGRAF,
                               kCommandExportTagDefines, kCommandAddModule};

    // A fresh frame has no nodes in its tree, so it counts as having no project.
    ASSERT_TRUE(frame.IsProjectEmpty());
    for (int command : alwaysEnabled)
        expectEnabled(frame, command, true, "no project");
    for (int command : needProject)
        expectEnabled(frame, command, false, "no project");
    expectEnabled(frame, kCommandRemoveModule, false, "no project");
    expectEnabled(frame, kCommandChangeModule, false, "no project");
    // The device tools run without a project; the password change wants one.
    for (int command : kDeviceOperationCommands)
        expectEnabled(frame, command, command != kCommandChangePassword, "no project");
    expectEnabled(frame, kCommandFileTransmission, true, "no project");

    // Adding the nodes alone is enough for the frame to see a project.
    Project project(frame);
    ASSERT_FALSE(frame.IsProjectEmpty());
    for (int command : alwaysEnabled)
        expectEnabled(frame, command, true, "project");
    for (int command : needProject)
        expectEnabled(frame, command, true, "project");
    for (int command : kDeviceOperationCommands)
        expectEnabled(frame, command, true, "project");

    // Tag define export is off only while IEC mode is set, and mode 0 brings it back.
    model.SetIECMode(1);
    expectEnabled(frame, kCommandExportTagDefines, false, "IEC project");
    model.SetIECMode(0);

    // 0x1F sets bits 0 to 4, so all five slots are taken and Add is off. 0x0F leaves bit 4 clear,
    // which frees slot 4.
    model.SlotMask = 0x1F; // slots 0 to 4 of a 4-slot controller all in use
    expectEnabled(frame, kCommandAddModule, false, "every slot used");
    model.SlotMask = 0x0F;
    expectEnabled(frame, kCommandAddModule, true, "slot 4 free");
}

// HasFreeSlot looks for a clear bit among slots 0 to maxSlotCount. Only the mask's 16 bits exist,
// so slots past 15 never count as free.
TEST(MainFrameTest, FreeSlotTestCoversSlotZeroToTheHighestSlot)
{
    // Counts no product has, as a file may give them: no step past the largest count overflows.
    constexpr int kLargest = std::numeric_limits<int>::max();
    constexpr int kSmallest = std::numeric_limits<int>::min();
    const struct {
        quint16 mask;
        int maxSlotCount;
        bool free;
    } cases[] = {
        {0x0000, 0, true},          {0x0001, 0, false},  {0x001F, 4, false},       {0x001D, 4, true},
        {0x7FFF, 15, true},         {0xFFFF, 15, false}, {0xFFFE, 20, true},       {0xFFFF, 20, false},
        {0x0000, -1, false},        {0x0000, 100, true}, {0x0000, kLargest, true}, {0xFFFF, kLargest, false},
        {0x0000, kSmallest, false},
    };
    // For example, 0x001D with 4 has bit 1 clear and is free. 0xFFFE with 20 is free at slot 0.
    // 0xFFFF with 20 is full, because slots 16 to 20 are not counted. A negative count has no
    // slots at all.
    for (const auto& c : cases)
        EXPECT_EQ(CMainFrame::HasFreeSlot(c.mask, c.maxSlotCount), c.free) << c.mask << " of " << c.maxSlotCount;
}

// Each case sets the series flag and the selection, then checks both commands.
TEST(MainFrameTest, RemoveAndChangeModuleFollowTheSelectedNode)
{
    CMainFrame frame;
    CDataCenter& model = *frame.GetDataCenter();
    model.SetMaxSlotCount(8);
    Project project(frame);
    QTreeWidget* tree = frame.GetDeviceForm()->tree();

    const struct {
        const char* label;
        QTreeWidgetItem* selected;
        bool series4100;
        bool remove;
        bool change;
    } cases[] = {
        {"nothing selected", nullptr, true, false, false},
        {"I/O module", project.io, false, true, false},
        {"I/O module, 4100", project.io, true, true, false},
        {"CPU slot, 4100", project.cpu, true, false, true},
        {"CPU slot", project.cpu, false, false, false},
        {"power module, 4100", project.power, true, false, true},
        {"channel group", project.channels, true, false, false},
    };
    // Per the table, only the I/O module node enables Remove, whatever the series. Change needs a
    // 4100 project and the CPU slot or a power module.
    for (const auto& c : cases) {
        model.SetSeries4100(c.series4100 ? 1 : 0);
        tree->setCurrentItem(c.selected);
        EXPECT_EQ(frame.IsCommandEnabled(kCommandRemoveModule), c.remove) << c.label;
        EXPECT_EQ(frame.IsCommandEnabled(kCommandChangeModule), c.change) << c.label;
    }

    // The second power module sits in the highest slot.
    model.SetSeries4100(1);
    // With a maximum slot count of 8, a power module in slot 8 can be changed. An I/O module in
    // that same slot cannot.
    QTreeWidgetItem* second = addNode(frame, node("Slot8: PWR PK1", 1, TreeNodeInfo::kModuleNode, 8), project.root);
    tree->setCurrentItem(second);
    EXPECT_TRUE(frame.IsCommandEnabled(kCommandChangeModule));
    QTreeWidgetItem* module8 = addNode(frame, node("Slot8: 3016 DI", 201, TreeNodeInfo::kModuleNode, 8), project.root);
    tree->setCurrentItem(module8);
    EXPECT_FALSE(frame.IsCommandEnabled(kCommandChangeModule));
}

TEST(MainFrameTest, ChangeModuleItemOnlyInTheToolsMenuOfA4100Project)
{
    CMainFrame frame;
    CDataCenter& model = *frame.GetDataCenter();
    QMenu* tools = frame.TopLevelMenu(CMainFrame::FindMenuItemByText(frame.menuBar(), QStringLiteral("&Tools")));
    ASSERT_NE(tools, nullptr);
    // This is the item count before any 4100 item is added; both later checks compare against it.
    const int itemsBefore = static_cast<int>(tools->actions().size());

    model.SetSeries4100(1);
    // The second call must not add a second item: the count grows by exactly one.
    frame.UpdateChangeModuleMenu();
    frame.UpdateChangeModuleMenu(); // not twice
    EXPECT_EQ(CMainFrame::FindMenuItemById(tools, kCommandChangeModule), CMainFrame::kChangeModulePosition);
    EXPECT_EQ(tools->actions().size(), itemsBefore + 1);
    EXPECT_EQ(tools->actions()[CMainFrame::kChangeModulePosition]->text(), QStringLiteral("&Change CPU/Power Module"));

    // Leaving the 4100 series takes the item away again, and the menu returns to its original
    // length.
    model.SetSeries4100(0);
    frame.UpdateChangeModuleMenu();
    EXPECT_EQ(CMainFrame::FindMenuItemById(tools, kCommandChangeModule), -1);
    EXPECT_EQ(tools->actions().size(), itemsBefore);
}

// Returns the texts of a widget's actions, skipping separators. It serves both the menu bar and
// each of its menus.
QStringList itemTexts(const QWidget& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

// The item the frame adds for a 4100 series project included.
TEST(MainFrameTest, EveryMenuGivesEachItemALetterOfItsOwn)
{
    CMainFrame frame;
    frame.GetDataCenter()->SetSeries4100(1);
    frame.UpdateChangeModuleMenu();
    // Index 2 is the Tools menu, going by the menu bar's title order.
    ASSERT_GE(CMainFrame::FindMenuItemById(frame.TopLevelMenu(2), kCommandChangeModule), 0);
    ExpectOwnMnemonics(itemTexts(*frame.menuBar()), QStringLiteral("menu bar"));
    for (QAction* top : frame.menuBar()->actions())
        ExpectOwnMnemonics(itemTexts(*top->menu()), top->text());
}

TEST(MainFrameTest, SaveItemShowsTheKeysThatSave)
{
    // The project has no path, so saving opens the file chooser. One request there proves the save
    // ran.
    RecordingFileDialogService chooser; // the project has no file yet: the save asks for one
    CMainFrame frame;
    Project project(frame);
    frame.show();
    frame.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &frame);

    QAction* save = nullptr;
    for (QAction* action : frame.FindCommandActions(kCommandSaveProject)) {
        if (action->parent() != frame.GetToolBar())
            save = action;
    }
    ASSERT_NE(save, nullptr);
    // The text after the tab is the shortcut the item shows.
    const QString shown = save->text().section(u'\t', 1);
    ASSERT_FALSE(shown.isEmpty()) << save->text().toStdString() << " shows no keys";
    // Parsed as native text, so the check covers what the user actually sees on this platform.
    const QKeySequence keys = QKeySequence::fromString(shown, QKeySequence::NativeText);
    ASSERT_EQ(keys.count(), 1) << shown.toStdString();
    EXPECT_EQ(keys, QKeySequence(Qt::CTRL | Qt::Key_S));

    // The press and release go through the window's key handling, so the shown keys must trigger
    // the save through the real shortcut path.
    qt_handleKeyEvent(frame.windowHandle(), QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers());
    qt_handleKeyEvent(frame.windowHandle(), QEvent::KeyRelease, keys[0].key(), keys[0].keyboardModifiers());
    EXPECT_EQ(chooser.requests().size(), 1) << "the keys shown saved the project";
}

TEST(MainFrameTest, RemovingTheISaGRAFExportTakesTheItemAfterIt)
{
    CMainFrame frame;
    QMenu* file = frame.TopLevelMenu(0);
    ASSERT_NE(file, nullptr);
    // The menu is already trimmed, so this call must remove nothing. Its size here is the
    // baseline.
    frame.RemoveISaGRAFMenu(); // trimmed already: nothing more goes
    const qsizetype trimmed = file->actions().size();

    // An export item, then a separator, then a last item. Removal takes the export and the
    // separator after it, which leaves one item more than the baseline, with Last at the end.
    QAction* exportItem = file->addAction(QStringLiteral("Export"));
    exportItem->setData(kCommandExportISaGRAF);
    file->addSeparator();
    QAction* last = file->addAction(QStringLiteral("Last"));
    frame.RemoveISaGRAFMenu();
    EXPECT_EQ(file->actions().size(), trimmed + 1);
    EXPECT_EQ(file->actions().last(), last);

    // A null menu and an empty menu both answer -1, whether searched by id or by text.
    EXPECT_EQ(CMainFrame::FindMenuItemById(nullptr, kCommandSaveProject), -1);
    QMenu empty;
    EXPECT_EQ(CMainFrame::FindMenuItemById(&empty, kCommandSaveProject), -1);
    EXPECT_EQ(CMainFrame::FindMenuItemByText(&empty, QStringLiteral("&Tools")), -1);
}

TEST(MainFrameTest, CommandsRunOnlyWhenEnabledAndTheApplicationGetsItsOwn)
{
    CMainFrame frame;
    RecordingApplication application;
    frame.SetApplicationCommands(&application);
    frame.OnCommand(kCommandHelp);
    frame.OnCommand(kCommandAbout);
    frame.OnCommand(12345);                  // nobody's: ignored
    frame.OnCommand(kCommandChangePassword); // disabled without a project: ignored
    EXPECT_EQ(application.commands, (QList<int>{kCommandHelp, kCommandAbout}));

    // A launch action of kind Command reaches the application the same way OnCommand does.
    LaunchAction help;
    help.kind = LaunchAction::Kind::Command;
    help.command = kCommandISaGRAFHelp;
    frame.RunLaunchAction(help);
    EXPECT_EQ(application.commands.last(), kCommandISaGRAFHelp);

    // Clicking the menu item runs the same route.
    QList<QAction*> about = frame.FindCommandActions(kCommandAbout);
    ASSERT_FALSE(about.isEmpty());
    about.first()->trigger();
    EXPECT_EQ(application.commands.last(), kCommandAbout);

    // With no application target, the help command is disabled.
    frame.SetApplicationCommands(nullptr);
    EXPECT_FALSE(frame.IsCommandEnabled(kCommandHelp));
}

TEST(MainFrameTest, CtrlSSavesOnlyAnOpenProjectWithNoDialogUp)
{
    // RunSaveShortcut reports whether it saved. It refuses without a project and while a modal
    // dialog is active.
    CMainFrame frame;
    frame.show();
    EXPECT_FALSE(frame.RunSaveShortcut()) << "no project";
    Project project(frame);
    EXPECT_TRUE(frame.RunSaveShortcut());

    QDialog dialog(&frame);
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_FALSE(frame.RunSaveShortcut()) << "a dialog is up";
    // Once the dialog is hidden, the shortcut works again.
    dialog.hide();
    EXPECT_TRUE(frame.RunSaveShortcut());
}

TEST(MainFrameTest, TitleNamesTheProjectFileOnceThereIsOne)
{
    CMainFrame frame;
    // The title shows only the file name. GetProjectPath keeps the full path.
    frame.SetProjectTitle(QStringLiteral("/home/ann/Projects/Plant 7.pelx"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [Plant 7.pelx]"));
    EXPECT_EQ(frame.GetProjectPath(), QStringLiteral("/home/ann/Projects/Plant 7.pelx"));
    // An empty path puts the plain title back.
    frame.SetProjectTitle(QString());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix"));

    frame.SetLastDeviceIP(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(frame.GetLastDeviceIP(), QStringLiteral("127.0.0.1"));
}

TEST(MainFrameTest, PanesAreWiredToEachOtherAndToTheModel)
{
    CMainFrame frame;
    CCboSplitterWnd* splitter = frame.GetSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetPaneView(CCboSplitterWnd::kTreePane), frame.GetDeviceForm());
    EXPECT_EQ(splitter->GetPaneView(CCboSplitterWnd::kPropertyPane), frame.GetPropertyForm());
    EXPECT_EQ(splitter->GetPaneView(CCboSplitterWnd::kLogPane), frame.GetLogForm());
    // Index 3 is past the three panes and gives null.
    EXPECT_EQ(splitter->GetPaneView(3), nullptr);

    CPropertyForm* pane = frame.GetPropertyForm();
    EXPECT_EQ(pane->GetDataCenter(), frame.GetDataCenter());
    EXPECT_EQ(pane->GetLogForm(), frame.GetLogForm());
    EXPECT_EQ(pane->GetDeviceForm(), frame.GetDeviceForm());
    EXPECT_TRUE(pane->pages().empty()) << "made when the first page is shown";
    EXPECT_EQ(pane->VisiblePage(), nullptr);

    // The log proposes the project's name when saving.
    frame.GetDataCenter()->ProjectName = QStringLiteral("Plant7");
    // The chooser is created before saving the log, so it records the request; the proposed path
    // is the project name as it stands.
    RecordingFileDialogService chooser;
    frame.GetLogForm()->OnSaveLog();
    ASSERT_EQ(chooser.requests().size(), 1);
    EXPECT_EQ(chooser.requests()[0].initialPath, QStringLiteral("Plant7"));

    // Selecting a node in the tree shows its page and updates the commands.
    frame.show();
    // The nodes are added after the frame is shown, so selecting one goes through the frame's page
    // display.
    Project project(frame);
    frame.GetDeviceForm()->tree()->setCurrentItem(project.io);
    // Showing the first page builds all 44 pages at once.
    EXPECT_EQ(pane->pages().size(), 44u);
    ASSERT_NE(pane->VisiblePage(), nullptr);
    // The I/O node's form id, 201, picks which page is shown.
    EXPECT_EQ(pane->VisiblePage(), pane->PageForFormId(201));
    for (QAction* action : frame.FindCommandActions(kCommandRemoveModule))
        EXPECT_TRUE(action->isEnabled());
    // Clearing the selection hides the page.
    frame.GetDeviceForm()->tree()->setCurrentItem(nullptr);
    EXPECT_EQ(pane->VisiblePage(), nullptr);
}

TEST(MainFrameTest, PagesOfTheGivenFactorySeeTheModelFromTheirConstruction)
{
    int made = 0;
    // The factory counts its calls and builds a placeholder for each kind, owned by the host it is
    // given.
    CMainFrame frame([&made](const PropertyPageKind& kind, IPageHost& owner) {
        ++made;
        return std::make_unique<CPlaceholderPage>(kind, &owner);
    });
    EXPECT_EQ(made, 0) << "no page is shown yet";
    // InitPages calls the factory once per page kind. Each page it builds shares the frame's data
    // center, and uses the log form as its log line sink.
    frame.GetPropertyForm()->InitPages();
    EXPECT_EQ(made, kPropertyPageCount);
    for (const PropertyPageEntry& entry : frame.GetPropertyForm()->pages()) {
        ASSERT_NE(entry.page, nullptr);
        EXPECT_EQ(entry.page->GetDataCenter(), frame.GetDataCenter()) << entry.formId;
        EXPECT_EQ(&entry.page->GetHost()->LogLines(), static_cast<ILogLineSink*>(frame.GetLogForm())) << entry.formId;
    }
}

} // namespace
