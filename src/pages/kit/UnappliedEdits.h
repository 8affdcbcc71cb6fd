#pragma once
// What a page holds that its model does not: values the user changed in the page's value controls
// that differ from what the page last showed of the model, until the page's Apply took them.
// Typing a value back to what was shown leaves nothing to apply. Apply's own result says whether
// it took the edits: an Apply that wrote them with a warning did, one that refused a field did not.
//
// What the page shows of the model is each control's value when the page showed the model, after
// an Apply took it, and after each change the page made itself (while busy, or set by code without
// the user having touched the control since).
//
// A tab of the page may have an Apply of its own (a tab per point type, each writing only its
// points): an edit inside that tab is pending until the tab's Apply took it, apart from the page's.
//
// A list page has no Apply, but settings of its own (a time zone, a queue size) that reach the
// model only with the list's Add or Modify: an edit of one of those controls is pending until the
// page stores its settings, by a list button or by the store given here.
//
// A list page's detail fields hold the entry its Add or Modify takes: an entry typed there that
// differs from the one the fields last showed (the selected entry, or a blank one) is pending
// until the fields show an entry again; settling it modifies the entry of the list they showed,
// or adds a new one when they showed a blank one.
//
// A page whose Apply stores rows it keeps itself (tags chosen, removed, moved) says whether they
// differ from the model's.
//
// Some controls show what the user put there through the page's own buttons and sub-dialogs: the
// rows of a list of tags chosen, the display of the recipients edited in their dialog, a message
// that tags are inserted into. They are values as any other (an entry's, when they are among its
// fields), but every change of theirs outside the page's own filling is the user's; a list's value
// is the texts of its rows.
//
//   edits.SetApply(applyButton, [this] { return Apply(); });
//   edits.AddTabApply(*tab, tabApplyButton, [tab] { return tab->Apply(); });
//   edits.SetSettings({zoneCombo, intervalEdit}, [this] { return StoreSettings(); });
//   edits.SetEntry({nameEdit, portEdit}, [this] { return AddEntry(); }, [this] { return ModifyEntry(); });
//   edits.SetRowsCheck([this] { return rows_ != model.rows; });
//   edits.SetShownByUser({tagList, recipientsBox}); // before Watch
//   edits.Watch(page);                     // once the page's controls are built
//   edits.Clear();                         // the page shows the model
//   edits.SettingsStored();                // Add or Modify wrote the page's settings
//   edits.EntryShown(listed);              // the detail fields show an entry of the list, or a blank one
//   if (edits.IsPending()) ... edits.RunApply() ...

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <deque>
#include <functional>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

class UnappliedEdits : public QObject {
    Q_OBJECT
public:
    // isBusy: true while the page fills its own controls.
    explicit UnappliedEdits(std::function<bool()> isBusy, QObject* parent = nullptr);

    // The page's Apply button and what it runs: true when the edits reached the model. A click on
    // the button runs it.
    void SetApply(QAbstractButton& button, std::function<bool()> apply);
    // A tab of the page with an Apply button of its own: edits of the controls inside the tab are
    // the tab's, taken by its apply alone. A click on the button runs it.
    void AddTabApply(const QWidget& tab, QAbstractButton& button, std::function<bool()> apply);
    // The controls of the page's own settings that its Apply does not take, and what stores them
    // alone: true when they reached the model, false after the page said why not.
    void SetSettings(QList<const QWidget*> controls, std::function<bool()> store);
    // The detail fields of a list's entry, what adds the entry typed there and what modifies the
    // listed entry they showed with it (none: it is added too): true when it reached the model,
    // false after the page said why not.
    void SetEntry(QList<const QWidget*> controls, std::function<bool()> add, std::function<bool()> modify = {});
    // The rows the page keeps for its Apply differ from the model's.
    void SetRowsCheck(std::function<bool()> rowsDiffer) { rowsDiffer_ = std::move(rowsDiffer); }
    // Controls that change only by the user's doing, through the page's buttons and sub-dialogs
    // (lists among them): each change outside the page's filling is the user's. Before Watch.
    void SetShownByUser(QList<const QWidget*> controls) { shownByUser_ = std::move(controls); }
    // Watches every value control inside the page (not those of its own dialogs).
    void Watch(QWidget& page);

    // A value differs from the one shown that the enabled Apply button (the page's or a tab's)
    // would take, or a setting or an entry field differs.
    bool IsPending() const;
    // An entry field differs from the entry it showed.
    bool IsEntryPending() const;
    // The entry fields showed an entry of the list, which settling them modifies.
    bool IsEntryListed() const { return entryListed_ && modifyEntry_; }
    // A value inside the tab differs that its enabled Apply button would take.
    bool IsTabPending(const QWidget& tab) const;
    // Runs the page's Apply, each tab's Apply, adds the entry typed and stores the page's settings
    // (a list's Add stores them too), each when edits for it are pending, stopping at the first
    // refusal; true when nothing is pending afterwards.
    bool RunApply();
    // The page shows the model: every value shown is the model's.
    void Clear();
    // The page's settings reached the model.
    void SettingsStored();
    // The entry fields show an entry of the list (listed), or a blank one.
    void EntryShown(bool listed = false);

private:
    // An Apply button and the edits it takes: the page's, or one tab's.
    struct ApplyTarget {
        const QWidget* tab = nullptr; // null: the page's own
        QPointer<QAbstractButton> button;
        std::function<bool()> apply;
    };
    // A value control and the value the page last showed in it.
    struct Watched {
        QPointer<QWidget> control;
        std::function<QVariant()> value;
        QVariant shown;
        bool touched = false; // the user changed it since it was shown
    };
    enum class Change { Unknown, User };

    void watchValueControl(QWidget& widget);
    void watchRows(QAbstractItemView& list);
    void watch(QWidget& widget, std::function<QVariant()> value);
    void changed(const QWidget* control, Change change);
    void claimedByUser(const QWidget* control);
    Watched* find(const QWidget* control);
    bool differs(const Watched& watched) const;
    bool isSetting(const QWidget* control) const;
    bool isEntryField(const QWidget* control) const;
    // Edits of the control are the page's own Apply's or a tab's.
    bool isApplied(const QWidget* control) const;
    const ApplyTarget* targetOf(const QWidget* control) const;
    bool isPending(const ApplyTarget& target) const;
    bool settingsPending() const;
    void connectButton(ApplyTarget& target);
    bool apply(ApplyTarget& target);
    // The controls the filter picks show the model from now on.
    void takeShown(const std::function<bool(const QWidget*)>& picked);

    std::function<bool()> isBusy_;
    ApplyTarget page_;
    std::deque<ApplyTarget> tabs_; // a deque: the buttons' handlers keep their target's address
    QList<const QWidget*> settings_;
    std::function<bool()> storeSettings_;
    QList<const QWidget*> entryFields_;
    std::function<bool()> addEntry_;
    std::function<bool()> modifyEntry_;
    bool entryListed_ = false;
    std::function<bool()> rowsDiffer_;
    QList<const QWidget*> shownByUser_;
    std::vector<Watched> watched_;
    QHash<const QWidget*, size_t> index_;
    // The value shown before a change the user's signal, coming next, may claim as the user's.
    QHash<const QWidget*, QVariant> unclaimed_;
};
