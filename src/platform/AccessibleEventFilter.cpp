#include "AccessibleEventFilter.h"

#include "AccessibleUpdateChain.h"
#include "SecretTextEvents.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The handler that was there before (a test's recorder, the password masks), else none: the
// platform's bridge.
QAccessible::UpdateHandler previousHandler = nullptr;

void forward(QAccessibleEvent* event)
{
    ForwardAccessibleUpdate(event, previousHandler);
}

// ---- what a screen reader may keep of a control it has met ----

using StateBits = quint64;
static_assert(sizeof(QAccessible::State) == sizeof(StateBits));

StateBits bitsOf(const QAccessible::State& state)
{
    return std::bit_cast<StateBits>(state);
}

QAccessible::State stateOf(StateBits bits)
{
    return std::bit_cast<QAccessible::State>(bits);
}

struct MetControl {
    QPointer<QObject> object; // null once gone, and its address may be another's
    QString name;
    QString description;
    QString value;
    StateBits owedStates = 0;   // changed while it was not shown
    StateBits statesBefore = 0; // their values when it was last shown
};

class MetControls {
public:
    // Null for a control not met yet.
    MetControl* Find(QObject* object)
    {
        const auto found = met_.find(object);
        if (found == met_.end())
            return nullptr;
        if (found->object != object) {
            met_.erase(found);
            return nullptr;
        }
        return &found.value();
    }

    // Met from now on with the words it has now; true when it was met only now.
    bool Meet(QObject* object, const QAccessibleInterface& node)
    {
        if (Find(object))
            return false;
        purgeGone();
        met_.insert(object, {object, node.text(QAccessible::Name), node.text(QAccessible::Description),
                             node.text(QAccessible::Value)});
        return true;
    }

private:
    void purgeGone()
    {
        if (met_.size() < purgeAt_)
            return;
        met_.removeIf([](const auto& entry) { return entry.value().object.isNull(); });
        purgeAt_ = std::max(kFirstPurgeAt, 2 * met_.size());
    }

    static constexpr qsizetype kFirstPurgeAt = 512;
    QHash<QObject*, MetControl> met_;
    qsizetype purgeAt_ = kFirstPurgeAt;
};

MetControls& metControls()
{
    static MetControls met;
    return met;
}

// The widget the event is of, when it is of the widget itself and not one of its items.
QWidget* widgetOf(const QAccessibleEvent& event)
{
    return event.child() < 0 ? qobject_cast<QWidget*>(event.object()) : nullptr;
}

QWidget* widgetOrItsItemsOf(const QAccessibleEvent& event)
{
    return qobject_cast<QWidget*>(event.object());
}

// ---- one turn of the event loop ----

// A screen reader's questions are answered between turns of the event loop: what a control that
// came up for the first time in this turn says when asked is what it holds at the turn's end, and
// its changes meanwhile tell nothing. Compared only, never dereferenced.
QSet<const QWidget*>& metThisTurn()
{
    static QSet<const QWidget*> shown;
    return shown;
}

void endTurn();

void atTurnEnd()
{
    static bool scheduled = false;
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(0, [] {
        scheduled = false;
        endTurn();
    });
}

// ---- a control not shown ----

bool toldOnlyWhenShown(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextAttributeChanged:
    case QAccessible::TextColumnChanged:
    case QAccessible::StateChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::Selection:
    case QAccessible::SelectionAdd:
    case QAccessible::SelectionRemove:
    case QAccessible::SelectionWithin:
        return true;
    default:
        return false;
    }
}

// A state change of a control met before is owed until it shows: its value then against the one
// it had before the first change.
void oweWhileHidden(QWidget& widget, const QAccessibleEvent& event)
{
    if (event.type() != QAccessible::StateChanged || event.child() >= 0)
        return;
    MetControl* met = metControls().Find(&widget);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&widget);
    if (!met || !node)
        return;
    const auto& change = static_cast<const QAccessibleStateChangeEvent&>(event);
    const StateBits changed = bitsOf(change.changedStates()) & ~met->owedStates;
    met->statesBefore = (met->statesBefore & ~changed) | (~bitsOf(node->state()) & changed);
    met->owedStates |= changed;
}

void tellIfChanged(QWidget& widget, QAccessible::Event type, QString& told, const QString& now)
{
    if (told == now)
        return;
    told = now;
    QAccessibleEvent changed(&widget, type);
    forward(&changed);
}

// The control shows: what changed of what a screen reader keeps while it did not.
void tellOwed(QWidget& widget)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&widget);
    if (!node)
        return;
    if (metControls().Meet(&widget, *node)) {
        metThisTurn().insert(&widget);
        atTurnEnd();
        return;
    }
    MetControl& met = *metControls().Find(&widget);
    tellIfChanged(widget, QAccessible::NameChanged, met.name, node->text(QAccessible::Name));
    tellIfChanged(widget, QAccessible::DescriptionChanged, met.description, node->text(QAccessible::Description));
    const StateBits differing = (bitsOf(node->state()) ^ met.statesBefore) & met.owedStates;
    met.owedStates = 0;
    if (differing == 0)
        return;
    QAccessibleStateChangeEvent changed(&widget, stateOf(differing));
    forward(&changed);
}

// Met from now on, when it was not: a screen reader that hears of a control may keep its words.
void meet(QWidget& widget)
{
    if (metControls().Find(&widget))
        return;
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&widget))
        metControls().Meet(&widget, *node);
}

// ---- names ----

// False for a name or description set to the words it had.
bool wordsChanged(QWidget& widget, const QAccessibleEvent& event)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&widget);
    if (!node || metControls().Meet(&widget, *node))
        return true;
    MetControl& met = *metControls().Find(&widget);
    const bool isName = event.type() == QAccessible::NameChanged;
    QString& told = isName ? met.name : met.description;
    const QString now = node->text(isName ? QAccessible::Name : QAccessible::Description);
    if (told == now)
        return false;
    told = now;
    return !metThisTurn().contains(&widget);
}

// ---- text ----

bool isTextChange(QAccessible::Event type)
{
    return type == QAccessible::TextInserted || type == QAccessible::TextRemoved || type == QAccessible::TextUpdated;
}

// False for a text set to what it held (a page filling its fields again on show), and for one of a
// field that came up in this turn.
bool textChanged(const QWidget& widget, const QAccessibleEvent& event)
{
    if (metThisTurn().contains(&widget))
        return false;
    const auto* update = dynamic_cast<const QAccessibleTextUpdateEvent*>(&event);
    return !update || update->textRemoved() != update->textInserted();
}

// ---- values ----

// A page filling a control sets its value several times in a row (a combo box emptied, given its
// entries, then its choice), and may hide it after: the value is told at the turn's end, if it
// differs from the one told, and the control still shows and was met before this turn.
struct PendingValue {
    QPointer<QWidget> widget;
    QVariant value;
};

QHash<QWidget*, PendingValue>& pendingValues()
{
    static QHash<QWidget*, PendingValue> pending;
    return pending;
}

void tellValueIfChanged(const PendingValue& pending)
{
    QWidget* widget = pending.widget;
    QAccessibleInterface* node =
        widget && widget->isVisible() ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!node)
        return;
    MetControl* met = metControls().Find(widget);
    const QString now = node->text(QAccessible::Value);
    if (met && met->value == now)
        return;
    if (met)
        met->value = now;
    if (metThisTurn().contains(widget))
        return;
    QAccessibleValueChangeEvent changed(widget, pending.value);
    forward(&changed);
}

void endTurn()
{
    const QHash<QWidget*, PendingValue> pending = std::exchange(pendingValues(), {});
    for (const PendingValue& value : pending)
        tellValueIfChanged(value);
    metThisTurn().clear();
}

void holdValue(QWidget& widget, const QAccessibleEvent& event)
{
    atTurnEnd();
    const auto* change = dynamic_cast<const QAccessibleValueChangeEvent*>(&event);
    pendingValues().insert(&widget, {&widget, change ? change->value() : QVariant()});
}

// ---- the keys ----

// The widget that held the keys when the focus was told last.
QPointer<QWidget>& keysWhenFocusTold()
{
    static QPointer<QWidget> keys;
    return keys;
}

// The widget takes the keys or passes them on to a part (a combo box's or spin box's line edit).
bool holdsKeys(QWidget& widget, QWidget& keys)
{
    if (&widget == &keys || keys.isAncestorOf(&widget))
        return true;
    for (QWidget* proxy = widget.focusProxy(); proxy; proxy = proxy->focusProxy()) {
        if (proxy == &keys)
            return true;
    }
    return false;
}

bool isCaretOrSelection(QAccessible::Event type)
{
    return type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
}

bool caretMayBeTold(QWidget& widget)
{
    QWidget* keys = QApplication::focusWidget();
    return keys && keys == keysWhenFocusTold() && holdsKeys(widget, *keys);
}

QAccessibleInterface* currentItem(const QAbstractItemView& view, QAccessibleInterface& node)
{
    const QModelIndex current = view.currentIndex();
    if (!current.isValid())
        return nullptr;
    if (QAccessibleInterface* item = node.focusChild())
        return item;
    QAccessibleTableInterface* table = node.tableInterface();
    return table ? table->cellAt(current.row(), current.column()) : nullptr;
}

// A list or tree with a current item: the focus is told on the item, as when the item changes.
void tellFocus(QAccessibleEvent* event)
{
    keysWhenFocusTold() = QApplication::focusWidget();
    auto* view = qobject_cast<QAbstractItemView*>(widgetOf(*event));
    QAccessibleInterface* node = view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    QAccessibleInterface* item = node ? currentItem(*view, *node) : nullptr;
    const int index = item ? node->indexOfChild(item) : -1;
    if (index < 0) {
        forward(event);
        if (QWidget* widget = widgetOf(*event))
            meet(*widget);
        return;
    }
    QAccessibleEvent onItem(view, QAccessible::Focus);
    onItem.setChild(index);
    forward(&onItem);
}

} // namespace

void AccessibleEventFilter::Install()
{
    SecretTextEvents::Install(); // below ours, so that a recorder's place in the chain stays the same
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(&AccessibleEventFilter::update);
    if (current != &AccessibleEventFilter::update)
        previousHandler = current;
}

void AccessibleEventFilter::update(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    if (type == QAccessible::Focus) {
        tellFocus(event);
        return;
    }
    QWidget* widget = widgetOrItsItemsOf(*event);
    if (!widget) {
        forward(event);
        return;
    }
    if (!widget->isVisible() && toldOnlyWhenShown(type)) {
        oweWhileHidden(*widget, *event);
        return;
    }
    if (isCaretOrSelection(type) && !caretMayBeTold(*widget))
        return;
    if (isTextChange(type) && !textChanged(*widget, *event))
        return;
    QWidget* itself = widgetOf(*event);
    if (itself && type == QAccessible::ValueChanged) {
        holdValue(*itself, *event);
        return;
    }
    if (itself && (type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged) &&
        !wordsChanged(*itself, *event))
        return;
    forward(event);
    if (!itself)
        return;
    if (type == QAccessible::ObjectShow)
        tellOwed(*itself);
    else
        meet(*itself);
}
