#pragma once
// What screen readers meet for the dialogs' combo boxes (ScreenBoundComboBox). Qt's own interface
// for a combo box gives its current entry as its name on Linux and drops the name it was given, so
// a screen reader said "RS-232 combo box" instead of "Baudrate". This one says the name the combo
// box was given (its value when it has none), its current entry as its value, and otherwise acts as
// Qt's: the entry list and an editable combo box's text field as its children, and opening the list.

#include <QAccessibleWidget>

class QComboBox;

class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* combo);

    // Makes screen readers meet every ScreenBoundComboBox through this interface; once is enough.
    static void Install();

    QString text(QAccessible::Text text) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* combo() const;
};
