#pragma once
// What a page holds that its model does not: the user's edits of the page's value controls
// (typing, choosing, checking; not what the page fills in itself) since the page last showed the
// model, until its Apply button went through without a refusal (ApplyOutcomeWatch).
//
//   edits.Watch(page, templateControls);   // once the page's own handlers are connected
//   edits.Clear();                         // the page shows the model
//   if (edits.IsPending()) ... edits.PressApply() ...

#include "ApplyOutcomeWatch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringView>

#include <functional>

class QAbstractButton;
class QWidget;

class UnappliedEdits : public QObject {
    Q_OBJECT
public:
    // The caption of the button that takes a page's edits into the model.
    static constexpr QStringView kApplyCaption = u"Apply";

    // isBusy: true while the page fills its own controls.
    explicit UnappliedEdits(std::function<bool()> isBusy, QObject* parent = nullptr);

    // Watches every value control inside the page (not those of its own dialogs) and the first of
    // the buttons captioned "Apply". Connect after the page's own Apply handler.
    void Watch(QWidget& page, const QList<QWidget*>& buttons);

    // Edits were made and the enabled Apply button would take them.
    bool IsPending() const;
    // Presses Apply; true when nothing is pending afterwards.
    bool PressApply();
    void Clear() { pending_ = false; }
    // An Apply the user started and never finished (the pointer left the button) is over.
    void EndApplyWatch() { outcome_.Stop(); }

private:
    void watchValueControl(QWidget& widget);
    void noteUserEdit();
    void finishApply();

    std::function<bool()> isBusy_;
    QPointer<QAbstractButton> apply_;
    bool pending_ = false;
    ApplyOutcomeWatch outcome_;
};
