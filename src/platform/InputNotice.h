#pragma once
// A balloon below a field that tells the user why the field refused what was typed. It stays a few
// seconds (a key release does not take it away, as it does a tooltip) and goes when the field
// loses the focus or is hidden. One balloon per field, owned by the field. A screen reader hears
// it as a notification, and the field describes itself with its words while it shows.
//
//   InputNotice::Show(edit, LoadLangString(kStringOnlyNumber));

#include <QLabel>
#include <QTimer>

class InputNotice : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMilliseconds = 4000;

    // Shows the text at the field, the field's balloon made first when it has none.
    static void Show(QWidget& field, const QString& text);
    // The field's balloon, null when it never showed one.
    static InputNotice* Of(const QWidget& field);
    // The field the balloon speaks of.
    QWidget& Field() const { return field_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    explicit InputNotice(QWidget& field);
    void showAtField(const QString& text);
    void describeField(const QString& text);
    void undescribeField();

    QWidget& field_;
    QTimer hideTimer_;
    // The field's own description, given back when the balloon goes.
    QString fieldDescription_;
    bool describingField_ = false;
};
