#pragma once
// A child panel of the tool dialog built from a template: it keeps the command id it was built
// for, the size of its place and the tool dialog it belongs to, and what the user put into its
// fields that its operation has not taken yet (the tool dialog asks before it goes away with them).

#include "CDialogBase.h"
#include "TypedValuesGuard.h"

#include <functional>

class COperationPanel : public CDialogBase {
    Q_OBJECT
public:
    COperationPanel(unsigned templateId, int commandId, int width, int height, QWidget* toolDialog);

    int commandId() const { return commandId_; }
    int panelWidth() const { return width_; }
    int panelHeight() const { return height_; }
    QWidget* toolDialog() const { return toolDialog_; }

    // Builds the controls, moves the panel to place and shows it; false when it cannot be built.
    // What its fields show then is what it holds.
    bool CreateInPlace(const QPoint& place);

    // The values put into the fields since they last showed what the panel holds; the panel
    // speaks of them in the name of the window it stands in.
    TypedValuesGuard& typedValues() { return typed_; }

protected:
    // Enter in a panel belongs to the tool dialog, never to the panel.
    void keyPressEvent(QKeyEvent* event) override;
    // The panel fills fields itself: what they show afterwards is what it holds, also in fields
    // that otherwise change only by the user's doing.
    void FillAsHeld(const std::function<void()>& fill);

private:
    int commandId_;
    int width_;
    int height_;
    QWidget* toolDialog_;
    bool filling_ = false;
    TypedValuesGuard typed_{*this, [this] { return filling_; }};
};
