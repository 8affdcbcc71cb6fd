#pragma once
// A user at the keyboard of the desktop tests: each modal window of the program is answered once it
// holds the X input focus, with keys as the X server delivers them.

#include "CLaunchDlg.h"
#include "DesktopSession.h"
#include "WindowSystemWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// How long a window may take to come up or give the keys back: read at each wait, stretched with
// the load the machine has then.
struct WindowWait {
    operator int() const { return WindowSystemWait::BoundMs(); }
};
inline constexpr WindowWait kWindowWaitMs{};

// Answers each modal window once it holds the X input focus and shows as active, as a user who
// waits for it: a chooser
// with the path typed (and Return), a box with Return, the launch window with Return (its New
// Project button has the focus), a dialog of a class in acceptedWithReturn with Return (its OK),
// any other dialog with Escape. A window is answered once for as
// long as it stays shown, however long the program takes to act on the key: a slow machine may
// still show it polls after the answer. A window that never gets the input focus, or stays up
// that long after its answer, is closed by code, and said.
class KeyboardUser {
    // Calls back when a watched window is hidden or destroyed.
    class HideWatch : public QObject {
    public:
        void install(QWidget& window, std::function<void()> gone)
        {
            window.installEventFilter(this);
            QObject::connect(&window, &QObject::destroyed, this, [this, &window, gone] {
                gones_.remove(&window);
                gone();
            });
            gones_.insert(&window, std::move(gone));
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Hide && gones_.contains(watched)) {
                watched->removeEventFilter(this);
                gones_.take(watched)();
            }
            return false;
        }

    private:
        QHash<QObject*, std::function<void()>> gones_;
    };

public:
    static constexpr int kAnswerPollMs = 20;

    explicit KeyboardUser(QString chosenFile = {}) : chosenFile_(std::move(chosenFile))
    {
        poll_.setInterval(kAnswerPollMs);
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start();
    }

    QStringList answered;
    QStringList unanswered;
    QStringList acceptedWithReturn; // class names
    std::function<void()> beforeAccept; // the chooser's file named, just before Return

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            waiting_.clear();
            return;
        }
        if (modal != waiting_) {
            waiting_ = modal;
            since_.start();
            return;
        }
        if (answeredShowing_.contains(modal)) {
            closeIfStillUp(modal);
            return;
        }
        if (DesktopKeyboard::InputFocusWindow() != modal || !modal->isActiveWindow()) {
            if (since_.elapsed() > kWindowWaitMs) {
                unanswered << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(modal->metaObject()->className()),
                                                            QString::fromStdString(DesktopKeyboard::WhyNoModalWindowShows()));
                modal->close();
            }
            return;
        }
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            // The path typed into the name field once; a completion list popping up for it is
            // closed first.
            if (!named_.contains(chooser)) {
                named_ << chooser;
                DesktopKeyboard::Type(chosenFile_);
                return;
            }
            if (QApplication::activePopupWidget()) {
                DesktopKeyboard::Press(XK_Escape);
                return;
            }
        }
        markAnswered(modal);
        answered << QString::fromLatin1(modal->metaObject()->className());
        if (qobject_cast<QFileDialog*>(modal)) {
            if (beforeAccept)
                beforeAccept();
            DesktopKeyboard::Press(XK_Return);
        } else if (qobject_cast<QMessageBox*>(modal) || qobject_cast<CLaunchDlg*>(modal) ||
                   acceptedWithReturn.contains(QString::fromLatin1(modal->metaObject()->className()))) {
            DesktopKeyboard::Press(XK_Return);
        } else {
            DesktopKeyboard::Press(XK_Escape);
        }
    }

    // One answer per showing: the window counts as new once it was hidden (a dialog run again).
    void markAnswered(QWidget* modal)
    {
        answeredShowing_ << modal;
        since_.start();
        QWidget* const key = modal;
        hideWatch_.install(*modal, [this, key] { answeredShowing_.removeAll(key); });
    }

    void closeIfStillUp(QWidget* modal)
    {
        if (since_.elapsed() <= kWindowWaitMs)
            return;
        unanswered << QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(" (kept its answer)");
        modal->close();
    }

    QString chosenFile_;
    QTimer poll_;
    QPointer<QWidget> waiting_;
    QList<QPointer<QWidget>> named_;
    QList<QWidget*> answeredShowing_; // compared only, never dereferenced
    HideWatch hideWatch_;
    QElapsedTimer since_;
};

