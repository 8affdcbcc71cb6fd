/*
 * Picks the user's window from Qt's application state. Restoring a window's activation is left
 * entirely to ActivationRequest::Start.
 */
#include "WindowActivation.h"

#include "ActivationRequest.h"

#include <QApplication>
#include <QMainWindow>

QWidget* UserWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Takes the first visible QMainWindow in Qt's top-level order; hidden main windows are
    // skipped.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    }
    return nullptr;
}

void GiveActivationBack(QWidget* window)
{
    ActivationRequest::Start(window);
}
