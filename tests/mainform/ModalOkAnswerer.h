#pragma once
// A user who takes what each of the program's modal dialogs offers: OK clicked once the dialog
// shows it, a project name typed first into the dialog that asks for one (File > New and the CPU
// dialog a product asks next). The click is posted, so that a dialog it opens runs its own loop
// while this one goes on answering.

#include "DialogControls.h"
#include "ProjectDialogIds.h"
#include "MessageBoxService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>

class ModalOkAnswerer {
public:
    explicit ModalOkAnswerer(QString projectName) : projectName_(std::move(projectName))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = dynamic_cast<DialogControls*>(modal);
        if (!dialog || modal == answered_)
            return;
        auto* ok = qobject_cast<QAbstractButton*>(dialog->control(IDOK));
        if (!ok || !ok->isVisible())
            return;
        if (dialog->control(kEditProjectName))
            dialog->setItemText(kEditProjectName, projectName_);
        answered_ = modal;
        QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QString projectName_;
    QPointer<QWidget> answered_;
    QTimer timer_;
};
