#pragma once
// What a page holds that its model does not: the user's edits of the page's value controls
// (typing, choosing, checking; not what the page fills in itself) since the page last showed the
// model, until the page's Apply took them. Apply's own result says whether it did: an Apply that
// wrote the edits with a warning took them, one that refused a field did not.
//
// A tab of the page may have an Apply of its own (a tab per point type, each writing only its
// points): an edit inside that tab is pending until the tab's Apply took it, apart from the page's.
//
// A list page has no Apply, but settings of its own (a time zone, a queue size) that reach the
// model only with the list's Add or Modify: an edit of one of those controls is pending until the
// page stores its settings, by a list button or by the store given here.
//
//   edits.SetApply(applyButton, [this] { return Apply(); });
//   edits.AddTabApply(*tab, tabApplyButton, [tab] { return tab->Apply(); });
//   edits.SetSettings({zoneCombo, intervalEdit}, [this] { return StoreSettings(); });
//   edits.Watch(page);                     // once the page's controls are built
//   edits.Clear();                         // the page shows the model
//   edits.SettingsStored();                // Add or Modify wrote the page's settings
//   if (edits.IsPending()) ... edits.RunApply() ...

#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

class QAbstractButton;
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
    // Watches every value control inside the page (not those of its own dialogs).
    void Watch(QWidget& page);

    // Edits were made that the enabled Apply button (the page's or a tab's) would take, or
    // settings were edited.
    bool IsPending() const;
    // Edits inside the tab that its enabled Apply button would take.
    bool IsTabPending(const QWidget& tab) const;
    // Runs the page's Apply, each tab's Apply and stores the page's settings, each when edits for
    // it are pending, stopping at the first refusal; true when nothing is pending afterwards.
    bool RunApply();
    void Clear();
    // The page's settings reached the model.
    void SettingsStored() { settingsPending_ = false; }
    // The user changed a list of the page's own (chose, removed or moved rows), which its Apply takes.
    void NoteListEdit() { page_.pending = true; }

private:
    // An Apply button and the edits it takes: the page's, or one tab's.
    struct ApplyTarget {
        const QWidget* tab = nullptr; // null: the page's own
        QPointer<QAbstractButton> button;
        std::function<bool()> apply;
        bool pending = false;
    };

    void watchValueControl(QWidget& widget);
    void noteUserEdit(const QWidget* control);
    bool isSetting(const QWidget* control) const;
    ApplyTarget& targetOf(const QWidget* control);
    void connectButton(ApplyTarget& target);
    static bool isPending(const ApplyTarget& target);
    static bool apply(ApplyTarget& target);

    std::function<bool()> isBusy_;
    ApplyTarget page_;
    std::deque<ApplyTarget> tabs_; // a deque: the buttons' handlers keep their target's address
    QList<const QWidget*> settings_;
    std::function<bool()> storeSettings_;
    bool settingsPending_ = false;
};
