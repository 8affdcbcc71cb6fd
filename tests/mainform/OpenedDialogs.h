#pragma once
// What the sweeps over the dialogs that page buttons open tell about a dialog, and how they put
// something into it as a user does.

#include <QStringList>

class CPropertyUIDialog;
class QDialog;
class QPushButton;
class QWidget;

// The dialog's own visible, enabled button with one of the texts (mnemonics aside), or null.
QPushButton* VisibleButton(const QWidget& window, const QStringList& texts);
// The button a list dialog is left by: OK or Close.
QPushButton* ListDialogWayOut(const QDialog& dialog);
// The dialog edits a list (Add, Modify and a way out).
bool EditsAList(const QDialog& dialog);
// The dialog stores typed values with a button of its own (Store, then Close).
bool StoresTypedValues(const QDialog& dialog);
// The dialog's template, 0 for a dialog not built from one.
unsigned TemplateOf(const QDialog& dialog);
// Something typed into the first field the user can type into (a digit after what it holds), or
// the first drop list moved one down; false when there is neither.
bool TypeIntoFirstField(QDialog& dialog);
// A page whose list has rows but none selected gets its first row clicked: buttons that act on
// the selected entry (a channel's sensors, a device's commands) then open their dialog.
void SelectFirstRow(CPropertyUIDialog& page);
