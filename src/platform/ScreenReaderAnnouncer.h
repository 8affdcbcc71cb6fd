#pragma once
// Says a few words to a screen reader without moving the focus: a hidden notification that is
// shown with the words. Words given within one turn of the event loop are said together, so a
// burst of lines comes as one announcement rather than each cutting off the one before.

#include <QString>
#include <QStringList>
#include <QWidget>

class ScreenReaderAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit ScreenReaderAnnouncer(QWidget* parent);

    // On the UI thread.
    void Announce(const QString& words);
    // What was said last.
    QString Words() const { return words_; }

private:
    void sayPending();

    QStringList pending_;
    QString words_;
};
