#pragma once
// Keys typed one by one into whatever has the focus at each key, as a user types them.

#include <QApplication>
#include <QString>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// '\t' is Tab, '>' the Right arrow, '\b' Backspace, '^' Ctrl+A, any other character its own key.
inline void TypeFocusedKeys(const QString& keys)
{
    for (const QChar key : keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (key == u'\t')
            QTest::keyClick(focused, Qt::Key_Tab);
        else if (key == u'>')
            QTest::keyClick(focused, Qt::Key_Right);
        else if (key == u'\b')
            QTest::keyClick(focused, Qt::Key_Backspace);
        else if (key == u'^')
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(focused, key.toLatin1());
    }
}
