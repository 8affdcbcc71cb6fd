#pragma once
// What screen readers meet for the dialogs' combo boxes (ScreenBoundComboBox). Qt's own interface
// for a combo box gives its current entry as its name on Linux and drops the name it was given, so
// a screen reader said "RS-232 combo box" instead of "Baudrate". This one says the name the combo
// box was given (its value when it has none), its current entry as its value, and otherwise acts as
// Qt's: the entry list and an editable combo box's text field as its children, and opening the list.
//
// Screen readers read a closed combo box's value as its text, which Qt's gives none of: this one
// gives its current entry as its text. And an arrow key that changes the entry of a closed combo
// box is told as the entry getting the focus, as in the open list: Qt tells only a change of name,
// which screen readers pass over for a combo box.

#include <QAccessibleWidget>

class QComboBox;

class AccessibleComboBox : public QAccessibleWidget, public QAccessibleTextInterface {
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

    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface: the current entry, read only.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QComboBox* combo() const;
    QString value() const;
    void tellEntryChosen() const;
};
