#pragma once
// Weighs what is about to go into a line edit (a typed key, an input method's text, a paste by
// key, menu or middle button, a drop) before the edit takes it: an entry the rule refuses is
// refused whole and the field says why in a balloon (InputNotice). The edit itself would cut an
// entry at its length limit or drop a refused one without a word.
//
//   new EditEntryGate(edit, rule);   // owned by the edit

#include <QClipboard>
#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

class EditEntryGate : public QObject {
    Q_OBJECT
public:
    // Where an entry goes: in place of the selection (typed, pasted), or at a point (dropped,
    // pasted with the middle button).
    enum class Place { OverSelection, AtCursor };

    struct Rule {
        // Whether the rule holds now (a read-only edit, or one whose rule was taken off, takes
        // anything the edit itself takes).
        std::function<bool()> active;
        // Why the edit refuses the entry; empty when it takes it.
        std::function<QString(const QString& entry, Place place)> refusal;
        // What a pasted or dropped text puts in; unchanged when not given.
        std::function<QString(const QString& text)> pasted;
    };

    EditEntryGate(QLineEdit& edit, Rule rule);

    // The edit's text once the entry is in: over the selection or at the cursor.
    static QString TextWith(const QLineEdit& edit, const QString& entry, Place place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isHandled(QEvent::Type type);
    QString pastedText(const QString& text) const;
    // Shows the refusal's reason at the field; false when there is none.
    bool refused(const QString& entry, Place place) const;
    bool onKey(const QKeyEvent& key);
    bool onInputMethod(const QInputMethodEvent& input);
    bool onDrop(QDropEvent& drop);
    bool onContextMenu(const QContextMenuEvent& request);
    void paste(QClipboard::Mode mode, Place place);

    QLineEdit& edit_;
    Rule rule_;
};
