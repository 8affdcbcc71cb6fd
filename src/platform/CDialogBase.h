#pragma once
// A modal dialog built from a template of the language pack. Buttons with the ids IDOK and
// IDCANCEL run OnOK and OnCancel; Esc and the close button run OnCancel. Enter presses the button
// with the focus, as Space does; typed anywhere else it goes to OnEnterInField. It opens within
// the screen, whatever its controls were given to show. A dismiss handler set on the dialog runs
// in place of OnCancel for Esc and the close button (the Cancel button still runs OnCancel).

#include "DialogControls.h"
#include "MessageBoxService.h"

#include <QDialog>

#include <functional>

class CDialogBase : public QDialog, public DialogControls {
    Q_OBJECT
public:
    explicit CDialogBase(unsigned templateId, QWidget* parent = nullptr);
    explicit CDialogBase(DialogTemplate dialogTemplate, QWidget* parent = nullptr);

    // Builds the controls and runs OnInitDialog, once; false when the template cannot be built.
    bool Create() { return BuildControls(*this); }
    // Runs the dialog: IDOK or IDCANCEL (or the code given to EndDialog); -1 when it cannot be built.
    int DoModal();
    void EndDialog(int result) { done(result); }

    // Given what OK and Cancel do, ends the dialog by one of them or leaves it open.
    using DismissHandler = std::function<void(const std::function<void()>& ok, const std::function<void()>& cancel)>;
    void SetDismissHandler(DismissHandler handler) { dismiss_ = std::move(handler); }

protected:
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // Enter where no button has the focus: by default the dialog's default button.
    virtual void OnEnterInField(QKeyEvent* event) { QDialog::keyPressEvent(event); }

    void accept() override { OnOK(); }
    void reject() override;
    void OnControlsBuilt() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    DismissHandler dismiss_;
};
