/*
 * Polls ready every 5 ms on the event loop's timer and runs action the first time it holds. A
 * single-shot deadline timer fails the test instead and closes the open modal windows, so the
 * loops the test waits in return. Both timers start in the constructor and run only while that
 * thread's event loop turns.
 */
#include "WhenReady.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr int kLookIntervalMs = 5;
// Modal windows closed one over the other when a wait gives up; more means one keeps coming back.
constexpr int kMostModalWindowsClosed = 20;

// Keeps only the base name and the line, for example "fw.cpp:42".
QString placeLabel(const std::source_location& where)
{
    return QStringLiteral("%1:%2").arg(QFileInfo(QString::fromUtf8(where.file_name())).fileName()).arg(where.line());
}

// Ends every modal window from the top down, so that the loops waiting on them return.
void closeModalWindows()
{
    // The cap ends the loop when a closed window keeps coming back.
    for (int closed = 0; closed < kMostModalWindowsClosed; ++closed) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // Hiding the window takes it off the top when reject or close left it there.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

} // namespace

WhenReady::WhenReady(std::function<bool()> ready, std::function<void()> action, std::source_location where)
    : WhenReady(placeLabel(where), std::move(ready), std::move(action))
{}

WhenReady::WhenReady(QString label, std::function<bool()> ready, std::function<void()> action,
                     std::chrono::milliseconds deadline)
    : label_(std::move(label)), ready_(std::move(ready)), action_(std::move(action))
{
    timer_.setInterval(kLookIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    deadline_.setSingleShot(true);
    deadline_.setInterval(deadline);
    QObject::connect(&deadline_, &QTimer::timeout, this, [this] { GiveUp(); });
    timer_.start();
    deadline_.start();
}

void WhenReady::Look()
{
    if (!ready_())
        return;
    // Both timers stop before action runs, so the action runs once and the deadline cannot fire
    // during or after it.
    timer_.stop();
    deadline_.stop();
    action_();
}

void WhenReady::GiveUp()
{
    // Stopping the look timer means the action never runs once the wait has been given up.
    timer_.stop();
    ADD_FAILURE() << "WhenReady " << label_.toStdString() << ": still not ready after " << deadline_.interval()
                  << " ms";
    closeModalWindows();
}
