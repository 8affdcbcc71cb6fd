#pragma once
// The rule of a field that takes digits only: a keystroke, a paste or a drop that would put
// anything else into it, or more digits than the field holds, is refused whole, and the field
// says so in a balloon (InputNotice), so the user never sees another number than the one typed
// without being told. A pasted or dropped number loses the blanks and line ends around it (a
// copied table cell carries them).
//
//   DigitsOnlyValidator::Set(*edit, true);   // a combo box: its line edit

#include <QClipboard>
#include <QEvent>
#include <QValidator>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

class DigitsOnlyValidator : public QValidator {
    Q_OBJECT
public:
    // Language-pack strings: the notices of a refused input.
    static constexpr unsigned kStringOnlyNumber = 9994;
    static constexpr unsigned kStringTooManyDigits = 9995;

    // Makes the edit take digits only, or anything again.
    static void Set(QLineEdit& edit, bool digitsOnly);
    static bool IsSet(const QLineEdit& edit);
    // The text holds nothing but the digits 0-9 (the empty text too).
    static bool IsDigits(const QString& text);

    State validate(QString& input, int& pos) const override;

protected:
    // The edit cuts what goes past its length limit before the rule sees it: entries are weighed
    // here, before the edit takes them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where an entry goes: in place of the selection (typed, pasted), or at a point (dropped,
    // pasted with the middle button).
    enum class Place { OverSelection, AtCursor };

    explicit DigitsOnlyValidator(QLineEdit& edit);

    static bool isHandled(QEvent::Type type);
    bool isActive() const;
    // Why the field refuses the entry; empty when it takes it.
    QString refusal(const QString& entry, Place place) const;
    // Shows the refusal's reason at the field; false when there is none.
    bool refused(const QString& entry, Place place) const;
    bool onKey(const QKeyEvent& key);
    bool onInputMethod(const QInputMethodEvent& input);
    bool onDrop(QDropEvent& drop);
    bool onContextMenu(const QContextMenuEvent& request);
    void paste(QClipboard::Mode mode, Place place);

    QLineEdit& edit_;
};
