#pragma once
// What screen readers meet for a dialog built into another window (a tool dialog's operation
// panel): a panel grouping its fields, not a dialog. Qt gives every QDialog the dialog role, so a
// screen reader said "dialog" in the middle of the tool dialog's fields. Shown as a window of its
// own, it stays a dialog.

#include <QAccessibleWidget>

class QDialog;

class AccessibleEmbeddedDialog : public QAccessibleWidget {
public:
    explicit AccessibleEmbeddedDialog(QDialog* dialog);

    // Makes screen readers meet every template dialog (CDialogBase) through this interface; once
    // is enough.
    static void Install();

    QAccessible::Role role() const override;
};
