#include "FieldNames.h"

#include "CIPAddressCtrl.h"
#include "DialogControls.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kTieObjectName = "fieldNameTie";
constexpr QChar kMnemonicMark = u'&';
constexpr QChar kLabelEnd = u':';
constexpr int kHeadingRow = 0;
constexpr int kRowLabelColumn = 0;

bool isField(ControlType type)
{
    switch (type) {
    case ControlType::Edit:
    case ControlType::MultiLineEdit:
    case ControlType::MenuEdit:
    case ControlType::DropList:
    case ControlType::DropDown:
    case ControlType::List:
    case ControlType::Tree:
    case ControlType::IPAddress:
    case ControlType::Spin:
        return true;
    default:
        return false;
    }
}

bool isListOrTree(ControlType type)
{
    return type == ControlType::List || type == ControlType::Tree;
}

// A field the user types a value into: what a unit or range beside it speaks of.
bool isTextEntry(ControlType type)
{
    return type == ControlType::Edit || type == ControlType::DropDown || type == ControlType::Spin ||
           type == ControlType::IPAddress;
}

// A control whose text names what follows it in its row.
bool namesWhatFollows(ControlType type)
{
    return type == ControlType::Static || type == ControlType::CheckBox || type == ControlType::Radio;
}

bool hasOwnText(const ControlTemplate& control)
{
    return !control.text.literal.isEmpty() || control.text.stringId != 0;
}

// A notice or a question above a list is no name of it.
bool isSentence(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(u'.') || trimmed.endsWith(u'?') || trimmed.endsWith(u'!');
}

enum class StaticRole { None, Label, Description };

class TemplateFieldNamer {
public:
    explicit TemplateFieldNamer(const DialogTemplate& dialogTemplate)
        : template_(dialogTemplate), controls_(dialogTemplate.controls),
          roles_(controls_.size(), StaticRole::None), descriptions_(controls_.size(), -1)
    {
        for (qsizetype i = 0; i < controls_.size(); ++i)
            findStaticRole(i);
    }

    QList<FieldNaming> Name() const
    {
        QList<FieldNaming> namings;
        for (qsizetype i = 0; i < controls_.size(); ++i) {
            if (std::optional<FieldNaming> naming = tableCell(i))
                namings.append(*naming);
            else if (isField(controls_[i].type))
                namings.append(nameOf(i));
        }
        return namings;
    }

private:
    bool sameContainer(qsizetype a, qsizetype b) const
    {
        return controls_[a].groupBoxId == controls_[b].groupBoxId;
    }

    qsizetype previousInContainer(qsizetype i) const
    {
        for (qsizetype j = i - 1; j >= 0; --j) {
            if (sameContainer(i, j))
                return j;
        }
        return -1;
    }

    qsizetype nextInContainer(qsizetype i) const
    {
        for (qsizetype j = i + 1; j < controls_.size(); ++j) {
            if (sameContainer(i, j))
                return j;
        }
        return -1;
    }

    // A field of the static's row on the given side of it, next to it in the template.
    bool isFieldBeside(qsizetype staticIndex, qsizetype other, bool after) const
    {
        if (other < 0 || !isField(controls_[other].type))
            return false;
        const ControlTemplate& text = controls_[staticIndex];
        const ControlTemplate& field = controls_[other];
        return field.row == text.row && (after ? field.column > text.column : field.column < text.column);
    }

    // A static names the field after it in its row, unless it is a text its page fills in that
    // stands right after another field (a unit between a field and the next one); a static after
    // the last field of its row describes the nearest text field before it.
    void findStaticRole(qsizetype i)
    {
        if (controls_[i].type != ControlType::Static)
            return;
        const bool fieldBefore = isFieldBeside(i, previousInContainer(i), false);
        if (isFieldBeside(i, nextInContainer(i), true) && (hasOwnText(controls_[i]) || !fieldBefore)) {
            roles_[i] = StaticRole::Label;
        } else if (fieldBefore) {
            roles_[i] = StaticRole::Description;
            qsizetype& description = descriptions_[describedField(i)];
            if (description < 0)
                description = i;
        }
    }

    qsizetype describedField(qsizetype staticIndex) const
    {
        const qsizetype nearest = previousInContainer(staticIndex);
        for (qsizetype j = nearest; j >= 0 && controls_[j].row == controls_[staticIndex].row;
             j = previousInContainer(j)) {
            if (isTextEntry(controls_[j].type))
                return j;
            if (!isField(controls_[j].type))
                break;
        }
        return nearest;
    }

    FieldNaming nameOf(qsizetype i) const
    {
        FieldNaming naming;
        naming.field = i;
        naming.description = descriptions_[i];
        naming.fixedName = controls_[i].name;
        if (!naming.fixedName.isEmpty())
            return naming;
        naming.label = labelInRow(i);
        if (naming.label < 0)
            naming.label = labelAbove(i);
        if (naming.label >= 0)
            return naming;
        naming.fixedName = groupTitle(i);
        if (!naming.fixedName.isEmpty())
            return naming;
        if (!isListOrTree(controls_[i].type))
            naming.label = textBefore(i);
        if (naming.label < 0)
            naming.fixedName = template_.caption.Resolve();
        return naming;
    }

    qsizetype labelInRow(qsizetype i) const
    {
        const ControlTemplate& field = controls_[i];
        for (qsizetype j = previousInContainer(i); j >= 0; j = previousInContainer(j)) {
            const ControlTemplate& control = controls_[j];
            if (control.row != field.row)
                break;
            if (control.column >= field.column || roles_[j] == StaticRole::Description || isField(control.type))
                continue;
            return namesWhatFollows(control.type) ? j : -1;
        }
        return -1;
    }

    qsizetype labelAbove(qsizetype i) const
    {
        const ControlTemplate& field = controls_[i];
        for (qsizetype j = i - 1; j >= 0; --j) {
            const ControlTemplate& control = controls_[j];
            if (!sameContainer(i, j) || control.type != ControlType::Static || roles_[j] != StaticRole::None)
                continue;
            const bool above = control.row == field.row - 1 && control.column <= field.column &&
                               field.column < control.column + control.columnSpan;
            if (above && !isSentence(control.text.Resolve()))
                return j;
        }
        return -1;
    }

    bool holdsControls(const ControlTemplate& groupBox) const
    {
        return groupBox.id != kNoControlId &&
               std::any_of(controls_.begin(), controls_.end(),
                           [&groupBox](const ControlTemplate& c) { return c.groupBoxId == groupBox.id; });
    }

    // The group box the field stands in, or an empty one drawn round it or just before it.
    QString groupTitle(qsizetype i) const
    {
        const ControlTemplate& field = controls_[i];
        if (field.groupBoxId != 0) {
            const ControlTemplate* groupBox = template_.control(field.groupBoxId);
            return groupBox ? groupBox->text.Resolve() : QString();
        }
        const qsizetype previous = previousInContainer(i);
        for (qsizetype j = 0; j < controls_.size(); ++j) {
            const ControlTemplate& control = controls_[j];
            if (control.type != ControlType::GroupBox || !sameContainer(i, j) || holdsControls(control))
                continue;
            const bool round = control.row == field.row && control.column == field.column;
            if (round || j == previous)
                return control.text.Resolve();
        }
        return {};
    }

    qsizetype textBefore(qsizetype i) const
    {
        for (qsizetype j = previousInContainer(i); j >= 0; j = previousInContainer(j)) {
            const ControlTemplate& control = controls_[j];
            if (control.type == ControlType::GroupBox)
                break;
            if (namesWhatFollows(control.type) && roles_[j] != StaticRole::Description)
                return j;
        }
        return -1;
    }

    // A field or check box below the headings of a table of fields: the row's label, then the
    // texts between it and the cell or, without any, the column's heading.
    std::optional<FieldNaming> tableCell(qsizetype i) const
    {
        const ControlTemplate& cell = controls_[i];
        const bool named = isField(cell.type) || cell.type == ControlType::CheckBox;
        if (!template_.tableOfFields || !named || cell.groupBoxId != 0 || cell.row == kHeadingRow)
            return std::nullopt;
        QString rowLabel;
        QString heading;
        QStringList between;
        for (const ControlTemplate& control : controls_) {
            if (control.type != ControlType::Static || control.groupBoxId != 0)
                continue;
            if (control.row == kHeadingRow && control.column == cell.column)
                heading = control.text.Resolve();
            else if (control.row == cell.row && control.column == kRowLabelColumn)
                rowLabel = control.text.Resolve();
            else if (control.row == cell.row && control.column < cell.column)
                between.append(control.text.Resolve());
        }
        if (rowLabel.isEmpty())
            return std::nullopt;
        FieldNaming naming;
        naming.field = i;
        naming.fixedName = rowLabel + u' ' + (between.isEmpty() ? heading : between.join(u' '));
        return naming;
    }

    const DialogTemplate& template_;
    const QList<ControlTemplate>& controls_;
    QList<StaticRole> roles_;
    QList<qsizetype> descriptions_; // by field: the static describing it
};

// The fields a control's text names or describes; a child of that control, so it goes with it.
class FieldNameTie : public QObject {
public:
    explicit FieldNameTie(QWidget& source) : QObject(&source) { setObjectName(QLatin1String(kTieObjectName)); }

    static FieldNameTie* Of(const QWidget& source)
    {
        return dynamic_cast<FieldNameTie*>(
            source.findChild<QObject*>(QLatin1String(kTieObjectName), Qt::FindDirectChildrenOnly));
    }
    static FieldNameTie& Make(QWidget& source)
    {
        FieldNameTie* tie = Of(source);
        return tie ? *tie : *new FieldNameTie(source);
    }

    QList<QPointer<QWidget>> named;
    QList<QPointer<QWidget>> described;
};

QString descriptionText(const QWidget& source)
{
    return WidgetText(&source).trimmed();
}

void setDescriptionIfNew(QWidget& widget, const QString& description)
{
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

} // namespace

void SetAccessibleNameIfNew(QWidget& widget, const QString& name)
{
    if (widget.accessibleName() != name)
        widget.setAccessibleName(name);
}

QList<FieldNaming> NameTemplateFields(const DialogTemplate& dialogTemplate)
{
    return TemplateFieldNamer(dialogTemplate).Name();
}

QString FieldNameFromLabel(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kMnemonicMark && i + 1 < text.size())
            ++i; // "&&" is one "&"; "&x" is x
        name.append(text[i]);
    }
    name = name.trimmed();
    if (name.endsWith(kLabelEnd))
        name.chop(1);
    return name.trimmed();
}

void SetFieldName(QWidget& field, const QString& name)
{
    if (auto* address = qobject_cast<CIPAddressCtrl*>(&field)) {
        address->SetFieldName(name);
        return;
    }
    // An editable combo box's text field goes unnamed: the combo box around it, which its label
    // names, is said first, and a screen reader says a text field's name where its empty text would
    // be, so an empty field would be heard as "Device: editable combo box. Device.".
    SetAccessibleNameIfNew(field, name);
    // Its one column's header is hidden, but screen readers still say it: "1" by default.
    if (auto* tree = qobject_cast<QTreeWidget*>(&field); tree && tree->isHeaderHidden() && tree->headerItem()->text(0) != name)
        tree->setHeaderLabel(name);
}

void TieFieldName(QWidget& label, QWidget& field)
{
    // A label naming several fields (a row of them) is the buddy of the first.
    if (auto* text = qobject_cast<QLabel*>(&label); text && !text->buddy())
        text->setBuddy(&field);
    FieldNameTie::Make(label).named.append(&field);
    SetFieldName(field, FieldNameFromLabel(WidgetText(&label)));
}

void TieFieldDescription(QWidget& text, QWidget& field)
{
    FieldNameTie::Make(text).described.append(&field);
    setDescriptionIfNew(field, descriptionText(text));
}

void FollowFieldNameSource(QWidget& source)
{
    const FieldNameTie* tie = FieldNameTie::Of(source);
    if (!tie)
        return;
    const QString name = FieldNameFromLabel(WidgetText(&source));
    for (QWidget* field : tie->named) {
        if (field)
            SetFieldName(*field, name);
    }
    for (QWidget* field : tie->described) {
        if (field)
            setDescriptionIfNew(*field, descriptionText(source));
    }
}
