#pragma once
// A message-box service whose first box is a real one on screen, as the user meets it, and whose
// later boxes are only recorded (and answered OK), so that a run the first answer wrongly started
// never waits for a user. EnterInTheBox answers the box on screen by the Enter key.

#include "QtMessageBoxService.h"
#include "RecordingMessageBoxService.h"
#include "WhenReady.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest/QTest>

#include <memory>

class FirstBoxOnScreen : public RecordingMessageBoxService {
public:
    int Show(const QString& text, const QString& caption, unsigned flags) override
    {
        const bool first = boxes().isEmpty();
        const int recorded = RecordingMessageBoxService::Show(text, caption, flags);
        return first ? screen_.Show(text, caption, flags) : recorded;
    }

private:
    QtMessageBoxService screen_;
};

// Presses Enter in the box on screen, on whatever it gave the focus, once it is there and has
// the focus.
inline std::unique_ptr<WhenReady> EnterInTheBox()
{
    return std::make_unique<WhenReady>(
        [] {
            const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            const QWidget* focused = QApplication::focusWidget();
            return box && box->isVisible() && focused && box->isAncestorOf(focused);
        },
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
}
