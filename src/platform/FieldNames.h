#pragma once
// What a screen reader says for the fields of a dialog template: the words that name each field on
// the screen, as the platform's dialog manager finds them. A field (edit, combo box, list, tree,
// IP address, spin box) is named by
//   0. its template's name= (a field its label names with others, or none names);
//   1. the text before it in its row: a static, or a check box or radio button, whose text names
//      what follows it ("Keep Alive:" before its edit);
//   2. else a static right above it ("Tags:" over a list), unless that static names or describes
//      another field or is a sentence;
//   3. else the group box it stands in (in=), or an empty group box drawn round it or just before it;
//   4. else (not a list or tree) the nearest static, check box or radio button before it;
//   5. else the dialog's caption.
// A group box's title never names a field that has a text of its own. A static that follows a
// field in its row and names no field after it (a unit or a range, "ms", "(1-65535)", or one the
// page fills in) describes the nearest text field before it in the row.
// In a template flagged "table", a field or check box in a row below the headings is named by the
// row's label followed by the texts between them, or by its column's heading when there are none:
// "E-mail alarm: Debug".

#include "DialogTemplate.h"

#include <QList>
#include <QString>

class QWidget;

struct FieldNaming {
    qsizetype field = -1;       // the field's index in the template's controls
    qsizetype label = -1;       // the control whose text names it; -1: fixedName names it
    QString fixedName;          // a group box's title, the caption, or a table cell's name
    qsizetype description = -1; // the static that describes it; -1: none
};

// How each field of the template is named, in the template's order.
QList<FieldNaming> NameTemplateFields(const DialogTemplate& dialogTemplate);

// The name a label's text gives: without the "&" of a mnemonic ("&&" is one "&"), the blanks and
// the trailing colon.
QString FieldNameFromLabel(const QString& text);

// Names the widget, unless it has that name already: each set is a change event a screen reader
// works through before it speaks again, also when the words stay the same.
void SetAccessibleNameIfNew(QWidget& widget, const QString& name);
// Names the field for screen readers. An IP address field's parts say which part they are, an
// editable combo box's text field has no name of its own (the combo box's is said), a tree's
// hidden header says the tree's name.
void SetFieldName(QWidget& field, const QString& name);
// The label's text names the field from now on, also when a page changes it (SetWidgetText); a
// QLabel becomes the field's buddy, so screen readers also find it as the field's label.
void TieFieldName(QWidget& label, QWidget& field);
// The control's text describes the field from now on (a unit or a range).
void TieFieldDescription(QWidget& text, QWidget& field);
// The fields a control names or describes follow its new text.
void FollowFieldNameSource(QWidget& source);
