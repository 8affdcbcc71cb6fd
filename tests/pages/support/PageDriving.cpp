/*
 * Drives a page's controls by id, through DialogControls, as a user would, and reads them back.
 * SetControl picks a setter by the type the input's variant holds: a text selects a non-editable
 * combo's matching item, replaces a line edit's text, or goes to SetWidgetText; an int picks a
 * combo index; a bool clicks a checkable button. SetControl, PressButton and LeaveControl record a
 * test failure whenever the id names no usable control, and also return false.
 */
#include "PageDriving.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

bool setText(QWidget& widget, const QString& text)
{
    // Only a non-editable combo is matched against its items; an editable combo is not a
    // QLineEdit, so it falls through to SetWidgetText.
    if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && !combo->isEditable()) {
        const int index = combo->findText(text);
        if (index < 0)
            return false;
        combo->setCurrentIndex(index);
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        // Selecting everything first makes insert replace the whole text instead of adding at the
        // cursor.
        edit->selectAll();
        edit->insert(text); // as typed: the edit's length limit holds
        return true;
    }
    return SetWidgetText(&widget, text);
}

bool setIndex(QWidget& widget, int index)
{
    auto* combo = qobject_cast<QComboBox*>(&widget);
    // An index equal to or above the count is refused; for example, index 3 in a three-item combo
    // fails.
    if (!combo || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    return true;
}

bool setChecked(QWidget& widget, bool checked)
{
    auto* button = qobject_cast<QAbstractButton*>(&widget);
    if (!button || !button->isCheckable())
        return false;
    // Clicking only on a change runs the button's handlers as a user's click would. The state is
    // checked again because a click may not give it: clicking a checked radio button in an
    // exclusive group leaves it checked, so asking for false there returns false.
    if (button->isChecked() != checked)
        button->click();
    return button->isChecked() == checked;
}

} // namespace

bool SetControl(const DialogControls& page, const ControlInput& input)
{
    QWidget* widget = page.hasControl(input.id) ? page.control(input.id) : nullptr;
    bool done = false;
    if (widget) {
        if (const auto* text = std::get_if<QString>(&input.value))
            done = setText(*widget, *text);
        else if (const auto* index = std::get_if<int>(&input.value))
            done = setIndex(*widget, *index);
        else
            done = setChecked(*widget, std::get<bool>(input.value));
    }
    EXPECT_TRUE(done) << "control " << input.id << " cannot be set so";
    return done;
}

bool PressButton(const DialogControls& page, int buttonId)
{
    // A disabled button counts as a failure, since a user could not press it.
    auto* button = page.hasControl(buttonId) ? qobject_cast<QAbstractButton*>(page.control(buttonId)) : nullptr;
    const bool pressable = button && button->isEnabled();
    EXPECT_TRUE(pressable) << "control " << buttonId << " is no enabled button";
    if (pressable)
        button->click();
    return pressable;
}

void TypeText(QWidget& widget, const QString& text)
{
    // Going through UCS-4 makes a character outside the Basic Multilingual Plane one key rather
    // than two surrogate halves.
    for (const char32_t character : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&character, 1);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Key_unknown with the character as the event's text lets the widget insert the text
            // itself; press and release are both delivered at once by sendEvent.
            QKeyEvent key(type, Qt::Key_unknown, Qt::NoModifier, typed);
            QCoreApplication::sendEvent(&widget, &key);
        }
    }
}

bool LeaveControl(const DialogControls& page, int id)
{
    QWidget* widget = page.hasControl(id) ? page.control(id) : nullptr;
    EXPECT_NE(widget, nullptr) << "control " << id;
    if (!widget)
        return false;
    // Only a FocusOut event is delivered; the focus does not actually move, so focus-out handlers
    // run without another control gaining the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &focusOut);
    return true;
}

QString ControlState(const DialogControls& page, int id)
{
    QWidget* widget = page.hasControl(id) ? page.control(id) : nullptr;
    if (!widget)
        return QStringLiteral("<none>");
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return QStringLiteral("#%1 %2").arg(combo->currentIndex()).arg(combo->currentText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    return page.itemText(id);
}

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    // The folder comes from a build-time define and is created when missing.
    const QDir folder(QString::fromUtf8(PELANDRIX_TEST_ARTEFACT_DIR));
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    return path;
}

QList<std::pair<QString, QString>> CellsUnderHeaders(const QAbstractItemView& list, int row)
{
    QList<std::pair<QString, QString>> cells;
    const QAbstractItemModel* model = list.model();
    // A list without a model gives an empty result; a row outside the model gives empty cell
    // texts, since an invalid index carries no data.
    for (int column = 0; model && column < model->columnCount(); ++column)
        cells.append(
            {model->headerData(column, Qt::Horizontal).toString(), model->index(row, column).data().toString()});
    return cells;
}
