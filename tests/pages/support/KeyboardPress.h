#pragma once
// A button pressed as a keyboard user presses it, where the keys are afterwards, and the boxes a
// list gives when it cannot serve a press, as the user reads them.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>

inline const QString kNoEntrySelectedBox = QStringLiteral("Please select an entry first.");
inline const QString kListEmptyBox = QStringLiteral("The list is empty.");

// The keys on the button, then Space; a recorded box is answered at once.
inline void PressByKeys(QWidget& button)
{
    button.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&button, Qt::Key_Space);
    QApplication::processEvents();
}

// The control with the keys, for a failure message: its class and accessible name.
inline std::string FocusedControlText()
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return "no control";
    return std::string(focused->metaObject()->className()) + " \"" + focused->accessibleName().toStdString() + "\"";
}
