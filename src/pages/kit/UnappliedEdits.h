#pragma once
// What a page holds that its model does not: the user's edits of the page's value controls
// (typing, choosing, checking; not what the page fills in itself) since the page last showed the
// model, until the page's Apply took them. Apply's own result says whether it did: an Apply that
// wrote the edits with a warning took them, one that refused a field did not.
//
//   edits.SetApply(applyButton, [this] { return Apply(); });
//   edits.Watch(page);                     // once the page's controls are built
//   edits.Clear();                         // the page shows the model
//   if (edits.IsPending()) ... edits.RunApply() ...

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
    // Watches every value control inside the page (not those of its own dialogs).
    void Watch(QWidget& page);

    // Edits were made and the enabled Apply button would take them.
    bool IsPending() const;
    // Runs the page's Apply when edits are pending; true when nothing is pending afterwards.
    bool RunApply();
    void Clear() { pending_ = false; }

private:
    void watchValueControl(QWidget& widget);
    void noteUserEdit();
    bool apply();

    std::function<bool()> isBusy_;
    QPointer<QAbstractButton> button_;
    std::function<bool()> apply_;
    bool pending_ = false;
};
