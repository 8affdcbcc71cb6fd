/*
 * Builds a dialog's widgets from a DialogTemplate into grid layouts on a host widget, then gives
 * pages access to them by id. BuildControls loads the template unless one was passed in and
 * creates each control through ControlFactory. It places each control by row and column in the
 * dialog's grid or in the grid of the group box it names, records it by id, names fields for
 * screen readers, and ends by calling OnControlsBuilt. It runs once per object, and later calls
 * return the first result. Lookups go through control, which traces unknown ids; the on* helpers
 * connect a plain handler to whichever signal fits the widget's type.
 */
#include "DialogControls.h"

#include "AccessibleComboBox.h"
#include "AccessibleEventFilter.h"
#include "AccessibleLineEdit.h"
#include "CColorStatic.h"
#include "CHyperlinkStatic.h"
#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"
#include "CTreeCtrl.h"
#include "CMenuEdit.h"
#include "DigitsOnlyValidator.h"
#include "ElidingLabel.h"
#include "FieldNames.h"
#include "FocusFramedButton.h"
#include "LengthLimitNotice.h"
#include "PackImage.h"
#include "ScreenBoundComboBox.h"
#include "ScreenBoundScrollArea.h"
#include "TraceLog.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <utility>

namespace {

// Creates one control of the template, empty of any page logic.
class ControlFactory {
public:
    // The host becomes the owner of the radio button groups, so they live as long as the dialog.
    explicit ControlFactory(QWidget& host) : host_(host) {}

    QWidget* Create(const ControlTemplate& control, QWidget* parent)
    {
        // The template text is resolved once and handed to the type-specific builder.
        const QString text = control.text.Resolve();
        QWidget* widget = createWidget(control, text, parent);
        LengthLimitNotice::Watch(*widget);
        // Enabled is always set from the flag; hidden is set only when flagged, and other widgets
        // show with their parent.
        widget->setEnabled(!control.has(ControlFlag::Disabled));
        if (control.has(ControlFlag::Hidden))
            widget->setHidden(true);
        return widget;
    }

private:
    QWidget* createWidget(const ControlTemplate& control, const QString& text, QWidget* parent)
    {
        switch (control.type) {
        case ControlType::Static:
            // A static may be given a name from a controller or a file: shown as typed, cut to fit.
            return new ElidingLabel(text, parent);
        case ControlType::Edit:
            return lineEdit(control, text, parent);
        case ControlType::MultiLineEdit:
            return plainEdit(new QPlainTextEdit(parent), control, text);
        case ControlType::MenuEdit:
            return plainEdit(new CMenuEdit(parent), control, text);
        case ControlType::Button: {
            auto* button = new FocusFramedButton(text, parent);
            // Only a button flagged as default becomes the dialog's default button.
            button->setDefault(control.has(ControlFlag::DefaultButton));
            return button;
        }
        case ControlType::CheckBox:
            return new QCheckBox(text, parent);
        case ControlType::Radio:
            return radio(control, text, parent);
        case ControlType::GroupBox:
            return new QGroupBox(text, parent);
        case ControlType::DropList:
        case ControlType::DropDown:
            return comboBox(control, text, parent);
        case ControlType::List:
            return new CListCtrlEx(parent);
        case ControlType::Tree:
            return new CTreeCtrl(parent);
        case ControlType::Tab:
            return new QTabWidget(parent);
        case ControlType::IPAddress: {
            auto* address = new CIPAddressCtrl(parent);
            address->SetReadOnly(control.has(ControlFlag::ReadOnly));
            return address;
        }
        case ControlType::Spin:
            return new QSpinBox(parent);
        case ControlType::Progress: {
            auto* progress = new QProgressBar(parent);
            // A progress bar runs from 0 to 100 and starts empty.
            progress->setRange(0, 100);
            progress->setValue(0);
            return progress;
        }
        case ControlType::Hyperlink: {
            auto* link = new CHyperlinkStatic(parent);
            link->setText(text);
            link->SizeToText(text);
            return link;
        }
        case ControlType::ColorStatic: {
            auto* label = new CColorStatic(parent);
            label->setText(text);
            return label;
        }
        case ControlType::Picture: {
            auto* picture = new QLabel(parent);
            // Image id 0 means no picture, and the label stays empty.
            if (control.imageId != 0)
                picture->setPixmap(QPixmap::fromImage(LoadPackImage(control.imageId)));
            return picture;
        }
        }
        // A type the switch does not return for becomes an empty placeholder, so the grid still
        // has a widget there and widgets keeps the template's indexes.
        return new QWidget(parent);
    }

    QWidget* lineEdit(const ControlTemplate& control, const QString& text, QWidget* parent)
    {
        AccessibleLineEdit::Install();
        auto* edit = new QLineEdit(text, parent);
        edit->setReadOnly(control.has(ControlFlag::ReadOnly));
        if (control.has(ControlFlag::Password))
            edit->setEchoMode(QLineEdit::Password);
        DigitsOnlyValidator::Set(*edit, control.has(ControlFlag::NumberOnly));
        return edit;
    }

    static QWidget* plainEdit(QPlainTextEdit* edit, const ControlTemplate& control, const QString& text)
    {
        edit->setPlainText(text);
        edit->setReadOnly(control.has(ControlFlag::ReadOnly));
        // A dialog's text box is one stop of the Tab order: Tab moves on, it types no tab.
        edit->setTabChangesFocus(true);
        return edit;
    }

    QWidget* comboBox(const ControlTemplate& control, const QString& text, QWidget* parent)
    {
        AccessibleComboBox::Install();
        auto* combo = new ScreenBoundComboBox(parent);
        // Only DropDown is editable. NoInsert keeps Enter from adding the typed text as an item,
        // and the template text becomes the edit text. A DropList ignores the template text.
        if (control.type == ControlType::DropDown) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setEditText(text);
            DigitsOnlyValidator::Set(*combo->lineEdit(), control.has(ControlFlag::NumberOnly));
        }
        return combo;
    }

    // Radio buttons of one group number (per parent) are exclusive with each other only.
    QWidget* radio(const ControlTemplate& control, const QString& text, QWidget* parent)
    {
        auto* button = new QRadioButton(text, parent);
        // The key pairs parent with group number, so radio group 1 inside two different group
        // boxes forms two separate groups.
        const std::pair<QWidget*, int> key{parent, control.radioGroup};
        QButtonGroup*& group = radioGroups_[key];
        // The first radio of a key creates its QButtonGroup, which is exclusive by default; later
        // radios of that key join it.
        if (!group)
            group = new QButtonGroup(&host_);
        group->addButton(button);
        return button;
    }

    QWidget& host_;
    QHash<std::pair<QWidget*, int>, QButtonGroup*> radioGroups_;
};

bool expands(const QWidget* widget, Qt::Orientation orientation)
{
    const QSizePolicy policy = widget->sizePolicy();
    const QSizePolicy::Policy p = orientation == Qt::Vertical ? policy.verticalPolicy() : policy.horizontalPolicy();
    // ExpandFlag is set for Expanding and MinimumExpanding policies, but not for Preferred or
    // Fixed.
    return (p & QSizePolicy::ExpandFlag) != 0;
}

// Without an expanding control, spare room goes below and right of the controls, not between them.
void addSpareRoom(QGridLayout& grid, const QList<QWidget*>& widgets)
{
    bool growsDown = false;
    bool growsRight = false;
    for (const QWidget* widget : widgets) {
        growsDown = growsDown || expands(widget, Qt::Vertical);
        growsRight = growsRight || expands(widget, Qt::Horizontal);
    }
    if (!growsDown)
        grid.setRowStretch(grid.rowCount(), 1);
    if (!growsRight)
        grid.setColumnStretch(grid.columnCount(), 1);
}

// A dialog window's controls sit in an area that scrolls when the screen has too little room for
// them; controls built into a page or a panel are its own.
QWidget& controlSurface(QWidget& host)
{
    // A host that is not a window, or a window that is not a QDialog, holds the grid itself.
    if (!host.isWindow() || !qobject_cast<QDialog*>(&host))
        return host;
    // A dialog's grid goes onto the scroll area's content widget instead of the dialog.
    return (new ScreenBoundScrollArea(host))->content();
}

// Each field named for screen readers by the words that name it on the screen.
void nameFields(const DialogTemplate& dialogTemplate, const QList<QWidget*>& widgets)
{
    for (const FieldNaming& naming : NameTemplateFields(dialogTemplate)) {
        // naming.field, label and description are indexes into widgets, which follows the
        // template's order. A label of -1 means a fixed name is used instead.
        QWidget& field = *widgets[naming.field];
        if (naming.label >= 0)
            TieFieldName(*widgets[naming.label], field);
        else
            SetFieldName(field, naming.fixedName);
        // A description is tied only when the template names one.
        if (naming.description >= 0)
            TieFieldDescription(*widgets[naming.description], field);
    }
}

template <class Signal, class Sender>
bool connectTo(QWidget* widget, Signal signal, const std::function<void()>& handler)
{
    // A widget that is not a Sender returns false, so callers can try the next type.
    auto* sender = qobject_cast<Sender*>(widget);
    if (!sender)
        return false;
    // The lambda drops the signal's arguments, so signals of any signature call the same handler.
    // Using the widget as context ends the connection when the widget is destroyed.
    QObject::connect(sender, signal, widget, [handler] { handler(); });
    return true;
}

} // namespace

DialogControls::DialogControls(unsigned templateId) : templateId_(templateId)
{}

DialogControls::DialogControls(DialogTemplate dialogTemplate)
    : templateId_(dialogTemplate.id), template_(std::move(dialogTemplate))
{}

bool DialogControls::BuildControls(QWidget& host)
{
    if (built_)
        return buildResult_;
    // Set before any failure can return, so a failed build is not retried and later calls return
    // false.
    built_ = true;
    // The controls are named and filled before they show: the screen reader hears none of it.
    AccessibleEventFilter::Install();
    // A template given to the constructor is used as is; otherwise it is loaded by id.
    if (!template_)
        template_ = LoadDialogTemplate(templateId_);
    if (!template_)
        return false;
    // A widget holds only one layout, so a host that already has one is refused.
    if (host.layout()) {
        trace(0, "the host widget already has a layout");
        template_.reset();
        return false;
    }
    auto* grid = new QGridLayout(&controlSurface(host));
    QHash<int, QGridLayout*> groupGrids;
    QHash<QGridLayout*, QList<QWidget*>> placed;
    QList<QWidget*> widgets; // in the template's order
    ControlFactory factory(host);
    for (const ControlTemplate& control : template_->controls) {
        // groupBoxId 0 places the control in the dialog grid. A group box must come earlier in the
        // template for its grid to be found.
        QGridLayout* target = control.groupBoxId != 0 ? groupGrids.value(control.groupBoxId) : grid;
        if (!target) {
            trace(control.id, "names no group box above it; placed in the dialog");
            target = grid;
        }
        // The parent is the target grid's widget: the group box, or the control surface.
        QWidget* widget = factory.Create(control, target->parentWidget());
        target->addWidget(widget, control.row, control.column, control.rowSpan, control.columnSpan);
        // Widgets are collected per grid so that spare room is decided for each grid from its own
        // controls.
        placed[target].append(widget);
        widgets.append(widget);
        // A group box gets its own grid only when it has an id, since its children refer to it by
        // that id.
        if (control.type == ControlType::GroupBox && control.id != kNoControlId)
            groupGrids.insert(control.id, new QGridLayout(widget));
        if (control.id != kNoControlId) {
            // The object name is the id in decimal: id 1001 becomes "1001".
            widget->setObjectName(QString::number(control.id));
            controls_.insert(control.id, widget);
        }
    }
    // Spare room is added after all controls are placed, so the stretch row and column come after
    // the last ones in use.
    for (auto it = placed.constBegin(); it != placed.constEnd(); ++it)
        addSpareRoom(*it.key(), it.value());
    nameFields(*template_, widgets);
    host.setWindowTitle(template_->caption.Resolve());
    // The host is resized only when the template carries a valid size.
    if (template_->sizeHint.isValid())
        host.resize(template_->sizeHint);
    // Set before OnControlsBuilt, so an override already sees dialogTemplate return the template.
    buildResult_ = true;
    OnControlsBuilt();
    return true;
}

const DialogTemplate* DialogControls::dialogTemplate() const
{
    // Null until a build has succeeded.
    return buildResult_ && template_ ? &*template_ : nullptr;
}

bool DialogControls::hasControl(int id) const
{
    // An id not in the map gives an empty value, so the answer is false.
    return !controls_.value(id).isNull();
}

QList<int> DialogControls::controlIds() const
{
    // The ids come in QHash order, not in the template's order.
    return controls_.keys();
}

QWidget* DialogControls::control(int id) const
{
    // Id 0 is how callers say "no such control" (a page without that button): no trace.
    if (id == kNoControl)
        return nullptr;
    QWidget* widget = controls_.value(id);
    if (!widget)
        trace(id, "no such control");
    return widget;
}

QWidget* DialogControls::checkedControl(int id, const QMetaObject& wanted) const
{
    QWidget* widget = control(id);
    if (!widget)
        return nullptr;
    // QMetaObject::cast succeeds when the widget's class is the wanted one or inherits from it.
    if (!wanted.cast(widget)) {
        trace(id, "has another type than", wanted.className());
        return nullptr;
    }
    return widget;
}

void DialogControls::trace(int id, const char* problem, const char* detail) const
{
    TraceLog("%s:%d dialog template %u, control %d: %s %s", __FILE__, __LINE__, templateId_, id, problem, detail);
}

bool DialogControls::onClicked(int id, std::function<void()> handler)
{
    QWidget* widget = control(id);
    if (!widget)
        return false;
    // Any QAbstractButton qualifies, including push, check and radio buttons.
    if (connectTo<decltype(&QAbstractButton::clicked), QAbstractButton>(widget, &QAbstractButton::clicked, handler))
        return true;
    trace(id, "has no click:", widget->metaObject()->className());
    return false;
}

bool DialogControls::onChanged(int id, std::function<void()> handler)
{
    QWidget* widget = control(id);
    if (!widget)
        return false;
    // Combos are handled first. An editable one reports each typed change through
    // currentTextChanged, and a drop list reports through currentIndexChanged.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->isEditable())
            QObject::connect(combo, &QComboBox::currentTextChanged, widget, [handler] { handler(); });
        else
            QObject::connect(combo, &QComboBox::currentIndexChanged, widget, [handler] { handler(); });
        return true;
    }
    // The || chain stops at the first type that matches, so a widget gets one connection. Line
    // edits are tried first, and tree widgets last.
    const bool connected =
        connectTo<decltype(&QLineEdit::textChanged), QLineEdit>(widget, &QLineEdit::textChanged, handler) ||
        connectTo<decltype(&QPlainTextEdit::textChanged), QPlainTextEdit>(widget, &QPlainTextEdit::textChanged,
                                                                          handler) ||
        connectTo<decltype(&QAbstractButton::toggled), QAbstractButton>(widget, &QAbstractButton::toggled, handler) ||
        connectTo<decltype(&QSpinBox::valueChanged), QSpinBox>(widget, &QSpinBox::valueChanged, handler) ||
        connectTo<decltype(&CIPAddressCtrl::addressChanged), CIPAddressCtrl>(widget, &CIPAddressCtrl::addressChanged,
                                                                             handler) ||
        connectTo<decltype(&QTabWidget::currentChanged), QTabWidget>(widget, &QTabWidget::currentChanged, handler) ||
        connectTo<decltype(&CListCtrlEx::itemSelectionChanged), CListCtrlEx>(widget, &CListCtrlEx::itemSelectionChanged,
                                                                             handler) ||
        connectTo<decltype(&QTreeWidget::currentItemChanged), QTreeWidget>(widget, &QTreeWidget::currentItemChanged,
                                                                           handler);
    // A widget none of the types match is traced and left unconnected.
    if (!connected)
        trace(id, "has no change notification:", widget->metaObject()->className());
    return connected;
}

bool DialogControls::onDoubleClicked(int id, std::function<void()> handler)
{
    QWidget* widget = control(id);
    if (!widget)
        return false;
    // Only item views (lists, trees) have a double-click signal here.
    if (connectTo<decltype(&QAbstractItemView::doubleClicked), QAbstractItemView>(
            widget, &QAbstractItemView::doubleClicked, handler))
        return true;
    trace(id, "has no double click:", widget->metaObject()->className());
    return false;
}

QString DialogControls::itemText(int id) const
{
    // An unknown id gives a null widget; qobject_cast of null yields null, so the result is an
    // empty string.
    return WidgetText(control(id));
}

bool DialogControls::setItemText(int id, const QString& text)
{
    QWidget* widget = control(id);
    // An unknown id is already traced by control, so only a widget without settable text is traced
    // here.
    if (widget && SetWidgetText(widget, text))
        return true;
    if (widget)
        trace(id, "has no text:", widget->metaObject()->className());
    return false;
}

bool DialogControls::enableItem(int id, bool enable)
{
    QWidget* widget = control(id);
    if (widget)
        widget->setEnabled(enable);
    // The result tells only whether the id exists.
    return widget != nullptr;
}

bool DialogControls::showItem(int id, bool show)
{
    QWidget* widget = control(id);
    if (widget)
        widget->setVisible(show);
    return widget != nullptr;
}

bool DialogControls::isItemChecked(int id) const
{
    // False when no button is found for the id, or when it is not checked.
    const auto* button = item<QAbstractButton>(id);
    return button && button->isChecked();
}

bool DialogControls::checkItem(int id, bool checked)
{
    auto* button = item<QAbstractButton>(id);
    // A button that cannot be checked, such as a plain push button, is refused rather than left
    // unchanged silently.
    if (!button || !button->isCheckable())
        return false;
    button->setChecked(checked);
    return true;
}

QString WidgetText(const QWidget* widget)
{
    // The first type that matches decides which text is returned.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QSpinBox*>(widget))
        return spin->text();
    if (const auto* address = qobject_cast<const CIPAddressCtrl*>(widget)) {
        QString text;
        // GetIPAddressText writes the address text into text.
        GetIPAddressText(*address, text);
        return text;
    }
    return {};
}

bool SetWidgetText(QWidget* widget, const QString& text)
{
    // A link is tried first so that it also resizes to its new text.
    if (auto* link = qobject_cast<CHyperlinkStatic*>(widget)) {
        link->setText(text);
        link->SizeToText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable()) {
        combo->setEditText(text);
    } else if (auto* address = qobject_cast<CIPAddressCtrl*>(widget)) {
        SetIPAddressText(*address, text);
    } else {
        return false;
    }
    // Reached only when one of the branches above has set the text.
    FollowFieldNameSource(*widget);
    return true;
}
