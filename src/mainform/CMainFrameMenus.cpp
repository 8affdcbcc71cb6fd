// The main frame's menu bar and toolbar: built from the language pack, trimmed, and kept in step
// with the commands' states; the Save item shows the frame's shortcut, and the toolbar's commands
// without a menu item have keys of their own.
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "MenuTemplate.h"
#include "ToolbarTemplate.h"
#include "TraceLog.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcut>
#include <QToolBar>

#include <functional>

namespace {

constexpr int kFileMenu = 0;   // the first top-level menu
constexpr int kDeviceMenu = 1; // the second
constexpr int kToolbarIconSize = 32;
// CommandTip strips this from the end of a menu text: "Export..." becomes "Export".
constexpr const char* kMenuEllipsis = "...";
constexpr QChar kMenuShortcutSeparator = u'\t'; // a menu item's text, then the keys it shows

// Reached by other means than the menu (toolbar), so taken out of the menu bar.
constexpr int kFileMenuHiddenCommands[] = {kCommandFileTransmission, kCommandExportISaGRAF};
// These items are removed by TrimMenus. A command that is not found in its menu is skipped,
// because removeMenuItemAt ignores the -1 lookup.
constexpr int kDeviceMenuHiddenCommands[] = {kCommandSendFileForProcessing, kCommandCalibrate};

// Walks every entry and its children, popups included, mapping each item's command to its resolved
// text. A command listed twice keeps the last text found, since insert replaces.
void collectCommandTexts(const QList<MenuEntry>& entries, QHash<int, QString>& texts)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Item)
            texts.insert(entry.command, entry.text.Resolve());
        collectCommandTexts(entry.children, texts);
    }
}

// Every action that carries a command, in menus and submenus alike.
void visitCommandActions(const QList<QAction*>& actions, const std::function<void(QAction*)>& visit)
{
    // Submenus are descended into rather than visited. Separators and actions with no data are
    // skipped.
    for (QAction* action : actions) {
        if (QMenu* sub = action->menu())
            visitCommandActions(sub->actions(), visit);
        else if (!action->isSeparator() && action->data().isValid())
            visit(action);
    }
}

void removeMenuItemAt(QWidget* menu, int position)
{
    const QList<QAction*> actions = menu->actions();
    // Any out-of-range position, including -1 from FindMenuItemById, does nothing, so callers can
    // pass a lookup result straight in.
    if (position < 0 || position >= actions.size())
        return;
    QAction* action = actions[position];
    menu->removeAction(action);
    delete action;
}

} // namespace

// A missing menu template leaves the menu bar empty and skips the trimming. The command texts are
// collected from the template, not from the built menus, and before TrimMenus, so commands taken
// out of the menus still have texts for CommandTip and the toolbar tips.
void CMainFrame::CreateMenus()
{
    const std::optional<MenuTemplate> menu = LoadMenuTemplate(kMenuMainFrame);
    if (!menu)
        return;
    for (const MenuEntry& entry : menu->entries) {
        // Only popups may sit on the bar; any other top-level entry is traced and left out.
        if (entry.kind != MenuEntry::Kind::Popup) {
            TraceLog("%s:%d menu %u: the menu bar holds popups only", __FILE__, __LINE__, kMenuMainFrame);
            continue;
        }
        QMenu* popup = menuBar()->addMenu(entry.text.Resolve());
        FillMenu(*popup, entry.children, [this](int command) { OnCommand(command); });
        // States are refreshed each time a popup opens, not when a command's state changes.
        connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    }
    collectCommandTexts(menu->entries, commandTexts_);
    TrimMenus();
}

void CMainFrame::TrimMenus()
{
    // Relies on positions: File is the first top-level menu and Device the second.
    if (QMenu* file = TopLevelMenu(kFileMenu)) {
        for (int command : kFileMenuHiddenCommands)
            removeMenuItemAt(file, FindMenuItemById(file, command));
    }
    if (QMenu* device = TopLevelMenu(kDeviceMenu)) {
        for (int command : kDeviceMenuHiddenCommands)
            removeMenuItemAt(device, FindMenuItemById(device, command));
    }
}

void CMainFrame::CreateToolBar()
{
    toolBar_ = addToolBar(LanguagePack::String(kStringProgramName));
    toolBar_->setObjectName(QStringLiteral("toolbar%1").arg(kToolbarMainFrame));
    toolBar_->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
    const std::optional<ToolbarTemplate> buttons = LoadToolbarTemplate(kToolbarMainFrame);
    if (!buttons)
        return;
    const QImage strip(ToolbarImagePath(kToolbarMainFrame));
    // Counts buttons only, so separators use no image: commands [A, separator, B] take tiles 0 and
    // 1.
    int tile = 0;
    for (int command : buttons->commands) {
        if (command == ToolbarTemplate::kSeparator) {
            toolBar_->addSeparator();
            continue;
        }
        // The tip comes from commandTexts_, so CreateMenus must run first or every tip is empty.
        QAction* action = NewCommandAction(CommandTip(command), command, toolBar_);
        action->setIcon(QIcon(QPixmap::fromImage(ToolbarTile(strip, tile++))));
        toolBar_->addAction(action);
    }
    CreateToolbarShortcuts();
}

void CMainFrame::CreateToolbarShortcuts()
{
    const QList<QAction*> buttons = toolBar_->actions();
    for (const ToolbarShortcut& shortcut : kToolbarShortcuts) {
        // A position found in the toolbar indexes the action list taken above. Shortcuts for
        // commands not on the toolbar are skipped.
        const int position = FindMenuItemById(toolBar_, shortcut.command);
        if (position < 0)
            continue;
        QAction* button = buttons[position];
        const QKeySequence keys(shortcut.keys);
        button->setShortcut(keys);
        // For example, the tip becomes "Save (Ctrl+S)" in the platform's key notation.
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(CommandTip(shortcut.command), keys.toString(QKeySequence::NativeText)));
        // The window's too: the keys work while the toolbar is hidden.
        addAction(button);
    }
}

// The key is the frame's, so that it follows the rules of RunSaveShortcut; the Save item shows it.
void CMainFrame::CreateSaveShortcut()
{
    const QKeySequence keys(kSaveShortcutKeys);
    auto* save = new QShortcut(keys, this);
    connect(save, &QShortcut::activated, this, &CMainFrame::RunSaveShortcut);
    forEachCommandAction([&keys, this](QAction* action) {
        // Only menu items get the key text after a tab. The toolbar button keeps its plain text.
        if (action->data().toInt() == kCommandSaveProject && action->parent() != toolBar_)
            action->setText(action->text() + kMenuShortcutSeparator + keys.toString(QKeySequence::NativeText));
    });
}

QAction* CMainFrame::NewCommandAction(const QString& text, int command, QObject* owner)
{
    auto* action = new QAction(text, owner);
    action->setData(command);
    action->setStatusTip(CommandPrompt(command));
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    return action;
}

// The menu text of the command, without its mnemonic and ellipsis.
QString CMainFrame::CommandTip(int command) const
{
    // For example, "&Export ISaGRAF..." gives "Export ISaGRAF". An unknown command gives an empty
    // tip.
    QString tip = commandTexts_.value(command);
    tip.remove(u'&');
    if (tip.endsWith(QLatin1String(kMenuEllipsis)))
        tip.chop(static_cast<int>(qstrlen(kMenuEllipsis)));
    return tip;
}

int CMainFrame::FindMenuItemById(const QWidget* menu, int command)
{
    if (!menu)
        return -1;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Returns the first plain item carrying the command; separators and submenu entries never
        // match.
        if (!actions[i]->isSeparator() && !actions[i]->menu() && actions[i]->data().toInt() == command)
            return static_cast<int>(i);
    }
    return -1;
}

int CMainFrame::FindMenuItemByText(const QWidget* menu, const QString& text)
{
    if (!menu)
        return -1;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // The text must match exactly, mnemonic '&' included.
        if (actions[i]->text() == text)
            return static_cast<int>(i);
    }
    return -1;
}

QMenu* CMainFrame::TopLevelMenu(int position) const
{
    const QList<QAction*> actions = menuBar()->actions();
    // Any out-of-range position, including -1, and any bar entry without a menu give nullptr.
    return position >= 0 && position < actions.size() ? actions[position]->menu() : nullptr;
}

void CMainFrame::UpdateChangeModuleMenu()
{
    // If the Tools menu is not found by its text, the lookup yields -1 and no menu.
    QMenu* tools = TopLevelMenu(FindMenuItemByText(menuBar(), QLatin1String(kToolsMenuText)));
    if (!tools)
        return;
    const int position = FindMenuItemById(tools, kCommandChangeModule);
    // The item is added only when missing and removed only when present, so repeated calls leave
    // one item at most.
    const bool wanted = model_ && model_->IsSeries4100();
    if (wanted && position < 0) {
        QAction* action = NewCommandAction(QLatin1String(kChangeModuleText), kCommandChangeModule, tools);
        // When the menu holds fewer actions than that position, the item is inserted before
        // nullptr, which appends it at the end.
        tools->insertAction(tools->actions().value(kChangeModulePosition, nullptr), action);
    } else if (!wanted && position >= 0) {
        removeMenuItemAt(tools, position);
    }
}

void CMainFrame::RemoveISaGRAFMenu()
{
    QMenu* file = TopLevelMenu(kFileMenu);
    const int position = FindMenuItemById(file, kCommandExportISaGRAF);
    if (position < 0)
        return;
    // The entry after the export item goes first, so position still points at the export item. If
    // the export item is last, position + 1 is out of range and only the item itself is removed.
    removeMenuItemAt(file, position + 1);
    removeMenuItemAt(file, position);
}

void CMainFrame::forEachCommandAction(const std::function<void(QAction*)>& visit) const
{
    visitCommandActions(menuBar()->actions(), visit);
    // Menu actions are visited first, then toolbar ones; a command on both is visited twice, so
    // FindCommandActions returns both actions.
    if (toolBar_)
        visitCommandActions(toolBar_->actions(), visit);
}

QList<QAction*> CMainFrame::FindCommandActions(int command) const
{
    QList<QAction*> found;
    forEachCommandAction([&found, command](QAction* action) {
        if (action->data().toInt() == command)
            found.append(action);
    });
    return found;
}
