#pragma once
// A template's text field as the user fills it: the template parsed from its text, the window
// shown and active, and text brought in by keys, a paste (Ctrl+V, Shift+Insert, the edit's own
// menu), an input method or a drop; the balloon the field shows about it.

#include "DialogControls.h"
#include "InputNotice.h"
#include "UiDriving.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace FieldEntry {

inline DialogTemplate Parse(const char* source)
{
    DialogTemplate parsed;
    QString error;
    EXPECT_TRUE(ParseDialogTemplate(QString::fromUtf8(source), QStringLiteral("test.dlg"), parsed, error))
        << error.toStdString();
    return parsed;
}

// A field of a template and where its text edit is.
struct FieldKind {
    const char* name;
    const char* source;
    std::function<QLineEdit*(const DialogControls&)> edit;
};

// Shown and asked to be the active window, given up to half a second to become it.
inline void ShowActive(QWidget& host)
{
    host.show();
    host.activateWindow();
    for (int tries = 0; tries < 50 && !host.isActiveWindow(); ++tries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The balloon's text while it is shown, else empty.
inline QString ShownNotice(const QLineEdit& edit)
{
    const InputNotice* balloon = InputNotice::Of(edit);
    return balloon && balloon->isVisible() ? balloon->text() : QString();
}

enum class Way { Keys, CtrlV, ShiftInsert, MenuPaste, InputMethod, Drop };

// The edit's own context menu opened at the field and its Paste chosen.
inline void PasteFromMenu(QLineEdit& edit)
{
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &request);
    auto* menu = edit.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    const auto paste = std::find_if(entries.begin(), entries.end(),
                                    [](const QAction* entry) { return entry->text().startsWith(u"&Paste"); });
    ASSERT_NE(paste, entries.end()) << "the menu has no Paste";
    (*paste)->trigger();
    menu->close();
}

// A drag from elsewhere let go at the end of the field's text.
inline void DropAtEnd(QLineEdit& edit, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(edit.width() - 2, edit.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
}

// The input brought into the widget with the focus (the edit, or the drop-down it belongs to).
inline void EnterBy(Way way, QLineEdit& edit, const QString& input)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    switch (way) {
    case Way::Keys:
        UiDriving::TypeText(focused, input);
        return;
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(input);
        QApplication::sendEvent(focused, &commit);
        return;
    }
    case Way::Drop:
        DropAtEnd(edit, input);
        return;
    default:
        break;
    }
    QApplication::clipboard()->setText(input);
    if (way == Way::CtrlV)
        UiDriving::KeyClick(focused, Qt::Key_V, Qt::ControlModifier);
    else if (way == Way::ShiftInsert)
        UiDriving::KeyClick(focused, Qt::Key_Insert, Qt::ShiftModifier);
    else
        PasteFromMenu(edit);
}

} // namespace FieldEntry
