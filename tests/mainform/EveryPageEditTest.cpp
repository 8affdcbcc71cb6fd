// Every page of the page table, shown for a node of the rich project (or on its own when no node
// shows it), as a user meets it: each value control it shows, on each of its tabs, is changed with
// the keys and then typed or chosen back to what it showed. A page with Apply, Add or Modify holds
// an edit not applied after some change (an entry typed and not added counts); no page holds one
// after a value was typed back.
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "ModalDialogCanceller.h"
#include "PropertyPageTable.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "RichProjectPages.h"
#include "ScopedMessageBoxService.h"
#include "TreeNodeInfo.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// One value control and how the user changes it and takes the change back with the keys.
struct KeyEdit {
    std::function<QVariant()> value;
    std::function<bool()> change; // false: the control offers no change by a key
    std::function<void()> changeBack;
};

void key(QWidget* widget, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, k, modifiers);
    QApplication::processEvents();
}

void focus(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

std::optional<KeyEdit> lineEdit(QLineEdit* edit)
{
    if (edit->isReadOnly() || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ||
        qobject_cast<QComboBox*>(edit->parentWidget()))
        return std::nullopt;
    return KeyEdit{[edit] { return QVariant(edit->text()); },
                   [edit] {
                       focus(edit);
                       key(edit, Qt::Key_End);
                       QTest::keyClicks(edit, QStringLiteral("7"));
                       return true;
                   },
                   [edit] { key(edit, Qt::Key_Backspace); }};
}

std::optional<KeyEdit> plainText(QPlainTextEdit* text)
{
    if (text->isReadOnly())
        return std::nullopt;
    return KeyEdit{[text] { return QVariant(text->toPlainText()); },
                   [text] {
                       focus(text);
                       key(text, Qt::Key_End, Qt::ControlModifier);
                       QTest::keyClicks(text, QStringLiteral("7"));
                       return true;
                   },
                   [text] { key(text, Qt::Key_Backspace); }};
}

std::optional<KeyEdit> combo(QComboBox* box)
{
    if (box->count() < 2)
        return std::nullopt;
    auto down = std::make_shared<bool>(true);
    return KeyEdit{[box] { return QVariant(box->currentIndex()); },
                   [box, down] {
                       *down = box->currentIndex() + 1 < box->count();
                       focus(box);
                       key(box, *down ? Qt::Key_Down : Qt::Key_Up);
                       return true;
                   },
                   [box, down] { key(box, *down ? Qt::Key_Up : Qt::Key_Down); }};
}

std::optional<KeyEdit> checkBox(QCheckBox* check)
{
    return KeyEdit{[check] { return QVariant(check->isChecked()); },
                   [check] {
                       focus(check);
                       key(check, Qt::Key_Space);
                       return true;
                   },
                   [check] { key(check, Qt::Key_Space); }};
}

// A radio button is chosen; choosing back is choosing the one chosen before.
std::optional<KeyEdit> radio(QRadioButton* button)
{
    if (button->isChecked())
        return std::nullopt;
    QAbstractButton* before = button->group() ? button->group()->checkedButton() : nullptr;
    return KeyEdit{[button] { return QVariant(button->isChecked()); },
                   [button] {
                       focus(button);
                       key(button, Qt::Key_Space);
                       return true;
                   },
                   [before] {
                       if (!before)
                           return;
                       focus(before);
                       key(before, Qt::Key_Space);
                   }};
}

template <class Spin>
std::optional<KeyEdit> spin(Spin* box)
{
    auto up = std::make_shared<bool>(true);
    return KeyEdit{[box] { return QVariant(box->value()); },
                   [box, up] {
                       *up = box->value() < box->maximum();
                       focus(box);
                       key(box, *up ? Qt::Key_Up : Qt::Key_Down);
                       return true;
                   },
                   [box, up] { key(box, *up ? Qt::Key_Down : Qt::Key_Up); }};
}

std::optional<KeyEdit> keyEditOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return lineEdit(edit);
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return plainText(text);
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return combo(box);
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return checkBox(check);
    if (auto* button = qobject_cast<QRadioButton*>(widget))
        return radio(button);
    if (auto* box = qobject_cast<QSpinBox*>(widget))
        return spin(box);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(widget))
        return spin(box);
    return std::nullopt;
}

// The control as a failure names it: its id, or its class inside the id of its nearest named parent.
QString nameOf(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        bool numbered = false;
        w->objectName().toInt(&numbered);
        if (numbered)
            return name + QLatin1Char(' ') + w->objectName();
    }
    return name;
}

// The page's class as the page table names it, with the form id (a class may serve two forms).
QString labelOf(int formId)
{
    for (const PropertyPageKind& kind : kPropertyPageTable) {
        if (kind.formId == formId)
            return QStringLiteral("%1 %2").arg(QString::fromLatin1(kind.pageClass)).arg(formId);
    }
    return QStringLiteral("form %1").arg(formId);
}

bool hasUsableButton(const CPropertyUIDialog& page)
{
    static const QStringList kTexts{QStringLiteral("Apply"), QStringLiteral("Add"), QStringLiteral("Modify")};
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && kTexts.contains(QString(button->text()).remove(u'&')))
            return true;
    }
    return false;
}

// What the user met on one page.
struct PageOutcome {
    bool hasButton = false;
    QStringList reported;      // controls whose change the page holds as an edit
    QStringList keptTypedBack; // controls the page still held as an edit once typed back
    QStringList notTypedBack;  // controls the keys did not bring back (the page changed them)
};

class EveryPageEditTest : public RichProjectPagesTest {
protected:
    // Every control the page shows now, changed and changed back one after the other.
    void tryControls(CPropertyUIDialog& page, QSet<const QWidget*>& tried, PageOutcome& outcome)
    {
        for (QWidget* widget : page.findChildren<QWidget*>()) {
            if (tried.contains(widget) || widget->window() != page.window() || !widget->isVisible() ||
                !widget->isEnabled())
                continue;
            std::optional<KeyEdit> edit = keyEditOf(widget);
            if (!edit)
                continue;
            tried.insert(widget);
            tryOne(page, widget, *edit, outcome);
        }
    }

    // Each control starts from a page holding no edit; one the keys did not bring back is shown
    // from the model again before the next.
    void tryOne(CPropertyUIDialog& page, QWidget* widget, const KeyEdit& edit, PageOutcome& outcome)
    {
        if (page.HasUnappliedEdits())
            page.DiscardEdits();
        const QVariant shown = edit.value();
        edit.change();
        if (edit.value() != shown && page.isVisible()) {
            outcome.hasButton = outcome.hasButton || hasUsableButton(page);
            if (page.HasUnappliedEdits())
                outcome.reported << nameOf(widget);
            edit.changeBack();
            if (edit.value() != shown)
                outcome.notTypedBack << nameOf(widget);
            else if (page.HasUnappliedEdits())
                outcome.keptTypedBack << nameOf(widget);
        }
        if (page.isVisible() && (edit.value() != shown || page.HasUnappliedEdits()))
            page.DiscardEdits();
    }

    PageOutcome visit(CPropertyUIDialog& page)
    {
        PageOutcome outcome;
        outcome.hasButton = hasUsableButton(page);
        QSet<const QWidget*> tried;
        forEachTab(page, [&] { tryControls(page, tried, outcome); });
        return outcome;
    }

    void expect(const QString& label, const PageOutcome& outcome)
    {
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(outcome.keptTypedBack, QStringList{}) << "a value typed back is no edit";
        if (!outcome.hasButton)
            return;
        EXPECT_NE(outcome.reported, QStringList{}) << "no change is held as an edit";
    }
};

TEST_F(EveryPageEditTest, AChangeIsAnEditAndAValueTypedBackIsNone)
{
    std::map<QString, PageOutcome> outcomes;
    forEachPage([&](int formId, CPropertyUIDialog& page) { outcomes[labelOf(formId)] = visit(page); });

    EXPECT_EQ(outcomes.size(), kPropertyPageTable.size()) << "every page was shown";
    for (const auto& [label, outcome] : outcomes)
        expect(label, outcome);
}

} // namespace
