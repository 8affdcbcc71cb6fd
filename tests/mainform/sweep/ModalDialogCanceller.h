#pragma once
// Cancels every dialog a page or control opens as soon as its modal loop runs, so a sweep over
// the pages never waits on one.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

class ModalDialogCanceller {
public:
    ModalDialogCanceller()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        timer_.start(kWatchIntervalMs);
    }

private:
    static constexpr int kWatchIntervalMs = 20;
    QTimer timer_;
};
