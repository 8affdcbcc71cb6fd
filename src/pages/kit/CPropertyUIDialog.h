#pragma once
// The base of every property page of the property pane: a child window built from the page's
// template, created once by the pane, then shown for the tree node whose form id it serves and
// hidden otherwise. It reaches the model, the log pane and the tree through its host.
//
// A page overrides OnInitDialog (connect handlers, lay out, name its main list) and OnPageShown
// (copy what it shows out of the model). Handlers connected with OnUserChange do not run while
// the page fills its controls inside a BusyGuard on Busy().
//
//   bool CMyPage::OnInitDialog()
//   {
//       LayoutListPage({.list = kListServers, .leftButton = kButtonAdd,
//                       .middleButton = kButtonModify, .rightButton = kButtonDelete});
//       OnUserChange(kComboMode, [this] { OnModeChanged(); });
//       return true;
//   }
//   void CMyPage::OnPageShown()
//   {
//       SetMainListId(kListServers);
//       BusyGuard busy(Busy());
//       ... fill the controls from GetDataCenter() ...
//   }
//
// The base compares the page's value controls with what the page showed of the model
// (UnappliedEdits): a page that names its Apply button (OnApplyClicked) holds edits not applied
// while a value the user changed differs, until its Apply reports them taken, and the pane asks
// before it is left. A tab with an Apply of its own
// (OnTabApplyClicked) holds the edits inside it until that Apply takes them. A list page's own
// settings that only its Add or Modify store (SetPageSettings) are held the same way until the page
// stores them. A list page's detail fields that its Add and Modify take (SetEntryFields) hold an
// entry typed there and not yet in the list the same way, until the fields show an entry again;
// what the page's buttons and sub-dialogs put among them counts as typed (SetShownByUser).

#include "BusyFlag.h"
#include "CFormBase.h"
#include "ControlId.h"
#include "IBoundPage.h"
#include "TreeNodeInfo.h"
#include "UnappliedEdits.h"

#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class CDataCenter;
class CListCtrlEx;
class IPageHost;

// The controls LayoutListPage places; 0 leaves a control where the template put it.
struct ListPageIds {
    int list = 0;
    int detail = 0;
    int leftButton = 0;
    int middleButton = 0;
    int rightButton = 0;
    int icon = 0;
};

// The controls LayoutChannelPage places below a reference control.
struct ChannelPageIds {
    int groupBox = 0;
    int list = 0;
    int reference = 0;
};

class CPropertyUIDialog : public CFormBase {
    Q_OBJECT
public:
    // Fixed list-page geometry, in pixels.
    static constexpr int kMargin = 3;
    static constexpr int kListHeight = 164;
    static constexpr int kDetailHeight = 340;
    static constexpr int kRightInset = 15; // the list and detail end this far from the right edge
    static constexpr int kButtonsRightInset = 11;
    static constexpr int kGap = 5;
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 23;
    static constexpr int kIconSize = 15;
    static constexpr int kChannelGroupHeight = 187;
    static constexpr int kChannelGroupTopGap = 10;
    static constexpr int kChannelListTop = 18;
    // Address and URL edits: [IPURLCtrl] MaxLength of DefaultSettings.ini, else this.
    static constexpr int kDefaultEditLengthLimit = 500;
    // Language-pack strings.
    static constexpr unsigned kStringListEmpty = 614;

    // The host may be null (a page on its own, without model or log).
    CPropertyUIDialog(unsigned templateId, IPageHost* host);
    CPropertyUIDialog(DialogTemplate dialogTemplate, IPageHost* host);
    ~CPropertyUIDialog() override;

    // The node the page shows, handed over before the page is shown.
    void SetNodeInfo(TreeNodeInfo node) { node_ = std::move(node); }
    TreeNodeInfo GetNodeInfo() const { return node_; }

    // Takes the project model anew from the host (a project was built or opened).
    CDataCenter* RefreshDataCenter();
    CDataCenter* GetDataCenter() const { return dataCenter_; }
    IPageHost* GetHost() const { return host_; }
    // Adds a line to the log pane (nothing without a host).
    void AddLogLine(const QString& text) const;

    // ---- layout; controls named by id, an id naming no control is left alone ----
    // The list page: the main list at (3, 3), W - 15 wide and 164 high (W the page's width), the
    // detail control 5 below it (340 high) with the icon in its corner, then a row of 75 x 23
    // buttons right-aligned 11 from the right edge with 5 between, right, middle, left; the
    // template's other controls follow below. It follows the page's width.
    bool LayoutListPage(const ListPageIds& ids);
    // The channel page: the group box 10 below the reference control, W - 15 wide and 187 high,
    // the list inside it (5 in, 18 down, 164 high). The template keeps the row after the
    // reference's free for the group box.
    void LayoutChannelPage(const ChannelPageIds& ids);
    // As high as the whole grid at its preferred heights and the placed controls: a pane lower
    // than that scrolls the page instead of squeezing it.
    QSize minimumSizeHint() const override;

    // ---- the main list ----
    // Names the page's main list; every hide clears it, so pages name it again when shown.
    void SetMainListId(int listId) { mainListId_ = listId; }
    int GetMainListId() const { return mainListId_; }
    // The main list, null when none is named or the id names no list.
    CListCtrlEx* MainList() const;
    // Column 0 of every row of the main list becomes the row's number from 1.
    virtual void RenumberListRows();
    // Row 0 of the list becomes selected and current when the list has rows.
    void SelectFirstListItem(int listId);
    // True, after message 614 with the keys then in the list, when the main list exists and has no row.
    bool WarnIfListEmpty() const;

    // ---- texts ----
    // Limits the edit to the address and URL length of DefaultSettings.ini.
    void LimitIPURLEdit(int editId);
    int GetEditLengthLimit() const { return editLengthLimit_; }
    // True when the text is empty or takes at most kTextByteLimit bytes as UTF-8.
    static bool CheckTextByteLength(const QString& text);

    // ---- edits not yet applied ----
    // A value the user changed differs from what the page last showed of the model or applied, and
    // its Apply button, enabled, would take it; or one of the page's settings (SetPageSettings)
    // differs from what was last shown or stored.
    bool HasUnappliedEdits() const;
    // A value the user changed inside the tab (OnTabApplyClicked) differs and its Apply has not taken it.
    bool HasUnappliedTabEdits(const QWidget& tab) const { return edits_.IsTabPending(tab); }
    // An entry typed into the list's detail fields (SetEntryFields) differs from the entry they
    // showed: the user has not added or modified it.
    bool HasUnaddedEntry() const { return edits_.IsEntryPending(); }
    // The fields with that entry showed an entry of the list, which the page's Apply modifies.
    bool IsUnaddedEntryListed() const { return edits_.IsEntryListed(); }
    // Runs the page's Apply, adds the entry typed and stores its settings; true when the edits
    // reached the model, false (the page showing why) when they were refused.
    bool ApplyEdits();
    // The page shows the model again; the edits are gone.
    void DiscardEdits();

protected:
    // Runs each time the page is shown, after the base's handling; copy the model in here.
    virtual void OnPageShown() {}
    // Runs each time the page is hidden, after the base has reset the list state.
    virtual void OnPageHidden() {}

    // The page is filling its controls while a BusyGuard on it lives.
    BusyFlag& Busy() { return busy_; }
    bool IsBusy() const { return busy_.IsSet(); }
    // Connects a change handler that does not run while the page is busy.
    bool OnUserChange(int id, std::function<void()> handler);
    // The page's Apply button and its handler, true when the edits reached the model: a click
    // runs it, and so does a command that settles the page's edits before it goes on.
    void OnApplyClicked(int buttonId, std::function<bool()> apply);
    // The same for a tab of the page with an Apply button of its own: the edits inside the tab are
    // the tab's until its apply takes them. Call in OnInitDialog, once the tab is built.
    void OnTabApplyClicked(CFormBase& tab, int buttonId, std::function<bool()> apply);
    // The controls of the page's own settings that reach the model only with a list's Add or
    // Modify, not with an Apply: the user's edit of one is an edit not applied until the page
    // calls PageSettingsStored. store writes them alone (true when they reached the model, false
    // after the page's box). Call before the controls are built or in OnInitDialog.
    void SetPageSettings(std::vector<ControlId> controls, std::function<bool()> store);
    // Add or Modify wrote the page's settings into the model.
    void PageSettingsStored() { edits_.SettingsStored(); }
    // The detail fields of the list's entry, on the page or its tabs, asked for once the page's
    // OnInitDialog ran, and what adds the entry typed there (true when it reached the model, false
    // after the page's box), and what modifies the listed entry they showed with it (none: it is
    // added): the entry differing from the one they showed is an edit not applied. A field that
    // is also a page setting stays a setting. Call before the controls are built.
    void SetEntryFields(std::function<std::vector<BoundForm>()> fields, std::function<bool()> add,
                        std::function<bool()> modify = {});
    // Controls, on the page or its tabs, asked for once the page's OnInitDialog ran, that show what
    // the user put there through the page's buttons and sub-dialogs (the rows of a list of tags
    // chosen, the recipients' display, a message tags are inserted into): values compared as the
    // others, whose every change outside the page's own filling is the user's. Those of a list's
    // entry are among its entry fields too. Call before the controls are built.
    void SetShownByUser(std::function<std::vector<BoundForm>()> controls);
    // The detail fields show an entry of the list (listed), or a blank one: nothing typed is pending.
    void EntryShown(bool listed = false) { edits_.EntryShown(listed); }
    // The rows the page keeps for its Apply (tags chosen, removed, moved) differ from the model's:
    // an edit not applied, as a typed value. Call in OnInitDialog.
    void SetRowsCheck(std::function<bool()> rowsDiffer) { edits_.SetRowsCheck(std::move(rowsDiffer)); }
    // Runs the handler each time the control loses the focus; false when the id names none. A
    // handler that checks the control, as the button checkedById does when pressed, is left out
    // when the focus goes to that button by its click (PressedButtonFocus.h).
    bool OnFocusLost(int id, std::function<void()> handler, int checkedById = 0);

    // After the page's own OnInitDialog: watches its controls for the user's edits.
    void OnControlsBuilt() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeFromHost();
    void readEditLengthLimit();
    QList<const QWidget*> controlsOf(const std::function<std::vector<BoundForm>()>& forms) const;
    void resetListState();
    // The page fills its controls from the model: what the user changed is gone.
    void showModel();
    // The Apply, run only when the host allows the project to change.
    std::function<bool()> hostAllowing(std::function<bool()> apply);
    void applyListPageLayout();
    void applyChannelPageLayout();
    // Takes the control out of its layout and places it at the rectangle, in page coordinates.
    void place(int id, const QRect& pageRect);
    QRect pageRectOf(int id) const;

    IPageHost* host_ = nullptr;
    TreeNodeInfo node_;
    CDataCenter* dataCenter_ = nullptr;
    int mainListId_ = 0;
    int editLengthLimit_ = kDefaultEditLengthLimit;
    BusyFlag busy_;
    std::optional<ListPageIds> listLayout_;
    std::optional<ChannelPageIds> channelLayout_;
    int placedBottom_ = 0; // the lowest edge of a placed control, with its margin
    UnappliedEdits edits_;
    std::vector<ControlId> pageSettingIds_;
    std::function<bool()> storePageSettings_;
    std::function<std::vector<BoundForm>()> entryFields_;
    std::function<bool()> addEntry_;
    std::function<bool()> modifyEntry_;
    std::function<std::vector<BoundForm>()> shownByUser_;
    // Taken away with the page: its controls lose the focus only as they are destroyed, when the
    // page's handlers can no longer run.
    std::vector<QPointer<QObject>> focusLostFilters_;
};
