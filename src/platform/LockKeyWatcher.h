#pragma once
// Tells when the keyboard's lock indicators change, whichever window has the focus, so nothing
// has to poll them: on X11 the server sends XKB's indicator events to the application.

#include <QAbstractNativeEventFilter>
#include <QObject>

class LockKeyWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit LockKeyWatcher(QObject* parent = nullptr);
    ~LockKeyWatcher() override;

    // False where the windowing system does not tell (offscreen, Wayland, no XKB).
    bool IsWatching() const { return watching_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void changed();

private:
    bool watching_ = false;
    int xkbEventBase_ = -1;
};
