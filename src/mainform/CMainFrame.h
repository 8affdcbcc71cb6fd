#pragma once
// The program's one frame window: menu, toolbar and status bar, and the splitter with the device
// tree, the property pane and the log pane. It owns the project model and carries every menu
// command; a command is enabled only when it has a handler here (or in the application) and its
// condition holds, so the device operations stay disabled until their tool dialog exists.

#include "CPropertyForm.h"
#include "LaunchAction.h"
#include "LockKeyState.h"
#include "MainFormIds.h"
#include "ModuleChoice.h"
#include "ProjectFileStamp.h"
#include "WholeFileSave.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class CCboSplitterWnd;
class CDataCenter;
class CDeviceForm;
class CLogForm;
class PrivateFolder;
class ICommandTarget;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kToolsMenuText = "&Tools";
    static constexpr const char* kChangeModuleText = "&Change CPU/Power Module";
    static constexpr int kChangeModulePosition = 2;
    static constexpr QStringView kTitleFormat = u"%s - [%s]";
    // Language-pack strings of the project commands.
    static constexpr unsigned kStringProjectFilter = 222;
    static constexpr unsigned kStringSaveChanges = 424;
    static constexpr unsigned kStringFileMissing = 696;          // path
    static constexpr unsigned kStringProjectOpened = 697;        // path
    static constexpr unsigned kStringSaveFailed = 9602;          // path
    static constexpr unsigned kStringNotSavedPageRefused = 9720; // page
    // The question before a save over the project's file that someone else changed meanwhile.
    static constexpr unsigned kStringChangedElsewhere = 9554;        // path
    static constexpr unsigned kStringRemovedElsewhere = 9555;        // path
    static constexpr unsigned kStringFolderReplacedElsewhere = 9556; // path
    static constexpr unsigned kStringSaveOverAnswers = 9557;
    static constexpr unsigned kStringCannotTellElsewhere = 9561; // path, why

    // String 489 for the project, followed by why its file was refused when the loader says.
    static QString CannotLoadMessage(const QString& path, const QString& reason);
    // String 9602 for the project, followed by why, and by the word that the file on disk was left
    // as it was when there was one.
    static QString SaveFailedMessage(const QString& path, const SaveResult& saved, bool fileWasThere);

    // The property pages come from the factory; without one, every form id shows a placeholder.
    explicit CMainFrame(PropertyPageFactory pageFactory = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Where the commands that the frame does not carry go (help, About); may be null. Their menu
    // items and buttons follow at once.
    void SetApplicationCommands(ICommandTarget* application);

    CDataCenter* GetDataCenter() const { return model_.get(); }
    CLogForm* GetLogForm() const { return logForm_; }
    CDeviceForm* GetDeviceForm() const { return deviceForm_; }
    CPropertyForm* GetPropertyForm() const { return propertyForm_; }
    CCboSplitterWnd* GetSplitter() const { return splitter_; }
    QToolBar* GetToolBar() const { return toolBar_; }

    // The port the device tool dialogs connect to; none: the controller port (tests name a
    // simulator's).
    void SetDevicePort(std::optional<int> port) { devicePort_ = port; }

    // The address of the controller the device tool dialog last connected to.
    void SetLastDeviceIP(QString address) { lastDeviceIP_ = std::move(address); }
    QString GetLastDeviceIP() const { return lastDeviceIP_; }

    const QString& GetProjectPath() const { return projectPath_; }
    const QString& GetProfilePath() const { return profilePath_; }
    // True when no project is open: the tree pane is missing or its tree is empty.
    bool IsProjectEmpty() const;
    // The program's name, followed by the project file's name once the project has a file.
    void SetProjectTitle(const QString& projectPath);

    // Position of the item with that command in the menu (or menu bar), -1 when absent.
    static int FindMenuItemById(const QWidget* menu, int command);
    // Position of the first item whose text is exactly that text, -1 when none.
    static int FindMenuItemByText(const QWidget* menu, const QString& text);
    // The top-level menu at that position of the menu bar; null when there is none.
    QMenu* TopLevelMenu(int position) const;
    // "Change CPU/Power Module" in the tools menu for a 4100 series project only.
    void UpdateChangeModuleMenu();
    // Takes the ISaGRAF export and the item after it out of the first menu.
    void RemoveISaGRAFMenu();

    bool IsCommandEnabled(int command) const;
    // Runs the command when it is enabled; a disabled one is traced and ignored.
    void OnCommand(int command);
    // Enables or disables every menu item and toolbar button by IsCommandEnabled.
    void UpdateCommandStates();
    // Every menu item and toolbar button of the command.
    QList<QAction*> FindCommandActions(int command) const;
    // Ctrl+S: saves when a project is open and no dialog or popup is up; true when it did.
    static constexpr QKeyCombination kSaveShortcutKeys = Qt::CTRL | Qt::Key_S;
    // Keys of the toolbar's commands that the menu bar loses at start, so that the keyboard
    // reaches every command of the toolbar; the buttons' tips show them.
    struct ToolbarShortcut {
        int command;
        QKeyCombination keys;
    };
    static constexpr ToolbarShortcut kToolbarShortcuts[] = {
        {kCommandFileTransmission, Qt::CTRL | Qt::SHIFT | Qt::Key_T},
        {kCommandExportISaGRAF, Qt::CTRL | Qt::SHIFT | Qt::Key_I},
        {kCommandSendFileForProcessing, Qt::CTRL | Qt::SHIFT | Qt::Key_F},
        {kCommandCalibrate, Qt::CTRL | Qt::SHIFT | Qt::Key_C},
    };
    bool RunSaveShortcut();

    // The start-up action that the application posts once the frame is shown.
    void RunLaunchAction(const LaunchAction& action);
    void OnOpenLatestProject();
    void OnOpenCommandLineProject(const QString& path);
    // "-S in.pelx [out.pelx]" reached through the frame: the headless batch save with this
    // frame's profile; false, with the reason shown, when nothing was written.
    bool OnBatchSave(const QStringList& arguments);

    // ---- project commands ----
    // A page's edits not applied are applied or dropped first (the page asks), then the project:
    // IDYES to go on (saved, unchanged or not to be saved), IDCANCEL to stop.
    int PromptSaveProject(const QString& question);
    // Whether the page shown may be left: one holding edits not applied asks first (the property
    // pane's question). Commands that replace the page or the project, or write it, start with it.
    bool MayLeaveShownPage();
    // The same before the project is written: when the page refuses its edits, the log pane and
    // the status bar say that the project was not saved and why.
    bool MayLeaveShownPageToSave();
    // True when the model would write exactly the bytes the project's file held when it was opened
    // or last saved here: told from memory, so that nothing waits on the file's disk or share.
    bool IsProjectUnchanged() const;

    // ---- tool and export commands ----
    // [ISaGRAF] "ExportPath": Profile.ini first, else DefaultSettings.ini; empty when neither has it.
    static QString GetISaGRAFExportPath();
    // Kept in Profile.ini, as the program folder may be read-only.
    static bool SetISaGRAFExportPath(const QString& folder);
    // Copies the source folder's files and sub-folders into the destination, keeping files that
    // exist there already. A missing source is nothing to copy; not Ok when a folder cannot be made,
    // and refused with the reason at a link another user planted on the way.
    static SaveResult CopyFolder(const QString& destination, const QString& source);

    // ---- the CPU and power module change ----
    static constexpr QStringView kChangeModuleSucceeded = u"Change CPU and Power Moudle successfully.";
    static constexpr QStringView kChangeModuleFailed = u"Change CPU and Power Moudle fail.";
    static constexpr QStringView kChangeCpuFailed = u"Change CPU module fail.";
    static constexpr QStringView kRemoveSlotFailed = u"Remove Slot %d:%s fail.";
    static constexpr unsigned kStringTempCopyFailed = 9606; // folder or file
    static constexpr unsigned kStringNoPrivateCopy = 9607;  // followed by why there is no private folder
    // Changes the open project's modules to the wanted ones and reports the outcome in the log pane
    // and a box. Every precondition is checked first; a step that fails afterwards puts the project
    // back as it was. The project keeps its file through a change.
    bool ChangeModules(const ModuleChoice& wanted);

    // Whether some slot from 0 to the highest slot number is free.
    static bool HasFreeSlot(quint16 slotMask, int maxSlotCount);

    // ---- status bar ----
    // The language pack's prompt of a command: its string of the same id, up to the first line end.
    static QString CommandPrompt(int command);
    // Caps, num and scroll lock, in that order: the indicator's text while the key is on, blank
    // while it is off or the windowing system does not tell.
    enum LockKeyIndicator { kCapsLockIndicator, kNumLockIndicator, kScrollLockIndicator, kLockKeyIndicatorCount };
    static constexpr unsigned kStringLockKeyIndicators[kLockKeyIndicatorCount] = {0xE701, 0xE702, 0xE703};
    void ShowLockKeys(const std::optional<LockKeyState>& state);
    // A note that stays in the status bar while the window lasts, also written to the log pane;
    // cut with "…" to the bar's room, whole in its tool tip. The label shows it.
    QLabel* ShowStatusNote(const QString& text);
    QLabel* GetLockKeyIndicator(LockKeyIndicator which) const { return lockKeyIndicators_[which]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class EnableRule { Always, ProjectOpen, FreeSlot, ModuleSelected, NotIECProject, ChangeModule };
    struct FrameCommand {
        int id;
        void (CMainFrame::*handler)(); // null: the command's dialog is not part of the program yet
        EnableRule rule;
    };
    static std::span<const FrameCommand> FrameCommands();
    static const FrameCommand* FindFrameCommand(int command);

    void OnCreateClient(PropertyPageFactory pageFactory);
    void CreateMenus();
    void TrimMenus();
    void CreateToolBar();
    void CreateToolbarShortcuts();
    void CreateSaveShortcut();
    void CreateStatusBar();
    bool RuleHolds(EnableRule rule) const;
    bool CanChangeModule() const;
    void forEachCommandAction(const std::function<void(QAction*)>& visit) const;
    QAction* NewCommandAction(const QString& text, int command, QObject* owner);
    QString CommandTip(int command) const;

    // What the user must know of something not kept (a save's latest entry, a choice that cannot
    // be remembered): said in the log pane and the status bar; nothing for an empty text.
    void SayInLogAndStatusBar(const QString& text);
    // What a save that succeeded could not keep of the file it replaced: in the log pane and a box.
    void TellSaveNotice(const SaveResult& saved);

    // Project command steps.
    void EmptyProject();
    // The project opened from that file, which held the bytes read: title, log line, remembered as
    // latest when asked, menus.
    void ProjectOpened(const QString& path, const ContentDigest& read, bool rememberAsLatest);
    // Loads the file into the emptied project: the bytes it read; on failure string 489, an empty
    // project and none.
    std::optional<ContentDigest> LoadProject(const QString& path, int askFlag);
    // Saves under that path with the file's name as the project name; on failure the old name,
    // title, file and latest entry stay and string 9602 shows.
    // Over the file the project was opened from or last saved to, someone else's change since is
    // asked about first: save over it, save elsewhere (the save dialog) or not at all.
    enum class SaveNaming { Keep, FromFileName };
    bool SaveProjectTo(const QString& path, SaveNaming naming, bool rememberAsLatest);
    enum class SaveOver { Go, Elsewhere, Stop };
    // Go with the folder the save must reach (none for a name the project was not opened or saved at).
    SaveOver AskBeforeSavingOver(const QString& path, std::optional<FolderIdentity>& folder);
    // The save dialog proposing that name; empty when cancelled.
    QString ChooseProjectSavePath(const QString& proposedName) const;
    // Every save and export at a path of the user's asks this first: refused below the mount point
    // of a share (or disk) the project's folder stood on that is gone (BareMountPointRefusal).
    SaveResult BareMountPointRefusalOf(const QString& path, const QString& chosenFolder = {}) const;
    // Shows the save's refusal when the path is refused so; true then.
    bool SaveRefusedAtBareMountPoint(const QString& path);
    void AfterProjectChanged();

    // Module change steps (CMainFrameModuleChange.cpp).
    bool CanApplyModuleChange(const ModuleChoice& wanted) const;
    bool ApplyModuleChange(const ModuleChoice& wanted);
    bool ReloadThroughTempFile(const PrivateFolder& folder);
    void RestoreProjectFile(const PrivateFolder& folder, const QString& name, const QString& projectPath);

    // Command handlers.
    void OnFileNew();
    void OnFileOpen();
    // The open command with its dialog starting in that folder (empty: where dialogs start).
    void OpenProjectChosenIn(const QString& folder);
    void OnFileSave();
    void OnFileSaveAs();
    void OnAddModule();
    void OnRemoveModule();
    void OnExportISaGRAF();
    void OnChangeModule();
    void OnExportTagDefines();
    void OnPreferences();
    void OnNetworkInterface();
    void OnAppExit();
    // The device tools (CMainFrameDevice.cpp): each runs the device tool dialog for its command.
    void OnFileTransmission();
    void RunDeviceOperation(int command);
    template <int Command>
    void OnDeviceCommand()
    {
        RunDeviceOperation(Command);
    }

    ICommandTarget* application_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    CCboSplitterWnd* splitter_ = nullptr;
    CDeviceForm* deviceForm_ = nullptr;
    CPropertyForm* propertyForm_ = nullptr;
    CLogForm* logForm_ = nullptr;
    std::unique_ptr<CDataCenter> model_;
    QString projectPath_;
    ProjectFileStamp projectStamp_; // the project's file as last opened or saved here
    QString profilePath_;
    QString lastDeviceIP_;
    std::optional<int> devicePort_;
    QHash<int, QString> commandTexts_; // menu texts of menu 128, for the toolbar's tips
    std::array<QLabel*, kLockKeyIndicatorCount> lockKeyIndicators_{};
};
