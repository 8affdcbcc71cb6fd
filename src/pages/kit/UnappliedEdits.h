#pragma once
// What a page holds that its model does not: the user's edits of the page's value controls
// (typing, choosing, checking; not what the page fills in itself) since the page last showed the
// model, until the page's Apply took them. Apply's own result says whether it did: an Apply that
// wrote the edits with a warning took them, one that refused a field did not.
//
// A list page has no Apply, but settings of its own (a time zone, a queue size) that reach the
// model only with the list's Add or Modify: an edit of one of those controls is pending until the
// page stores its settings, by a list button or by the store given here.
//
//   edits.SetApply(applyButton, [this] { return Apply(); });
//   edits.SetSettings({zoneCombo, intervalEdit}, [this] { return StoreSettings(); });
//   edits.Watch(page);                     // once the page's controls are built
//   edits.Clear();                         // the page shows the model
//   edits.SettingsStored();                // Add or Modify wrote the page's settings
//   if (edits.IsPending()) ... edits.RunApply() ...

#include <QList>
#include <QObject>
#include <QPointer>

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
    // The controls of the page's own settings that its Apply does not take, and what stores them
    // alone: true when they reached the model, false after the page said why not.
    void SetSettings(QList<const QWidget*> controls, std::function<bool()> store);
    // Watches every value control inside the page (not those of its own dialogs).
    void Watch(QWidget& page);

    // Edits were made that the enabled Apply button would take, or settings were edited.
    bool IsPending() const;
    // Runs the page's Apply and stores its settings, each when edits for it are pending; true
    // when nothing is pending afterwards.
    bool RunApply();
    void Clear()
    {
        pending_ = false;
        settingsPending_ = false;
    }
    // The page's settings reached the model.
    void SettingsStored() { settingsPending_ = false; }
    // The user changed a list of the page's own (chose, removed or moved rows), which its Apply takes.
    void NoteListEdit() { pending_ = true; }

private:
    void watchValueControl(QWidget& widget);
    void noteUserEdit(const QWidget* control);
    bool isSetting(const QWidget* control) const;
    bool applyPending() const;
    bool apply();

    std::function<bool()> isBusy_;
    QPointer<QAbstractButton> button_;
    std::function<bool()> apply_;
    QList<const QWidget*> settings_;
    std::function<bool()> storeSettings_;
    bool pending_ = false;
    bool settingsPending_ = false;
};
