#include "QtMessageBoxService.h"

#include "FifoMarkupWords.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(QtMessageBoxServiceTest, FlagsMapToButtonsIconAndTopMost)
{
    using B = QMessageBox;
    const struct {
        const char* label;
        unsigned flags;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        QMessageBox::Icon icon;
        bool topMost;
    } cases[] = {
        {"ok", MB_OK, B::Ok, B::Ok, B::Ok, B::NoIcon, false},
        {"ok cancel warning", MB_OKCANCEL | MB_ICONWARNING, B::Ok | B::Cancel, B::Ok, B::Cancel, B::Warning, false},
        {"yes no question", MB_YESNO | MB_ICONQUESTION, B::Yes | B::No, B::Yes, B::No, B::Question, false},
        {"yes no cancel", MB_YESNOCANCEL | MB_ICONINFORMATION, B::Yes | B::No | B::Cancel, B::Yes, B::Cancel,
         B::Information, false},
        {"error top-most", MB_OK | MB_ICONERROR | MB_TOPMOST, B::Ok, B::Ok, B::Ok, B::Critical, true},
        {"unknown buttons show OK", 0x5, B::Ok, B::Ok, B::Ok, B::NoIcon, false},
        {"yes no, No the default", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, B::Yes | B::No, B::No, B::No, B::Warning,
         false},
        {"yes no cancel, No the default", MB_YESNOCANCEL | MB_DEFBUTTON2, B::Yes | B::No | B::Cancel, B::No, B::Cancel,
         B::NoIcon, false},
        {"ok cancel, Cancel the default", MB_OKCANCEL | MB_DEFBUTTON2, B::Ok | B::Cancel, B::Cancel, B::Cancel,
         B::NoIcon, false},
        {"ok alone has no second", MB_OK | MB_DEFBUTTON2, B::Ok, B::Ok, B::Ok, B::NoIcon, false},
    };
    for (const auto& c : cases) {
        const MessageBoxLook look = MapMessageBoxFlags(c.flags);
        EXPECT_EQ(look.buttons, c.buttons) << c.label;
        EXPECT_EQ(look.defaultButton, c.defaultButton) << c.label;
        EXPECT_EQ(look.escapeButton, c.escapeButton) << c.label;
        EXPECT_EQ(look.icon, c.icon) << c.label;
        EXPECT_EQ(look.topMost, c.topMost) << c.label;
    }
}

TEST(QtMessageBoxServiceTest, ChosenButtonsAnswerTheirIds)
{
    using B = QMessageBox;
    const struct {
        const char* label;
        QMessageBox::StandardButton button;
        unsigned flags;
        int answer;
    } cases[] = {
        {"ok", B::Ok, MB_OK, IDOK},
        {"cancel", B::Cancel, MB_OKCANCEL, IDCANCEL},
        {"yes", B::Yes, MB_YESNO, IDYES},
        {"no", B::No, MB_YESNOCANCEL, IDNO},
        {"closed ok-only", B::NoButton, MB_OK, IDOK},
        {"closed ok-cancel", B::NoButton, MB_OKCANCEL, IDCANCEL},
        {"closed yes-no", B::NoButton, MB_YESNO, IDNO},
        {"button the box lacks", B::Yes, MB_OKCANCEL, IDCANCEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxAnswer(c.button, c.flags), c.answer) << c.label;
}

// A question asked from a dialog belongs to that dialog, even while the main window is the active
// one; the stay-on-top hint is for a box without an owner, where some window managers would
// otherwise raise the main window above the asking dialog.
TEST(QtMessageBoxServiceTest, ABoxAskedFromAModalDialogBelongsToIt)
{
    QtMessageBoxService service;
    QMainWindow frame;
    frame.show();
    QDialog tool(&frame);
    QWidget* owner = nullptr;
    bool stayOnTop = true;
    QTimer::singleShot(0, &tool, [&] {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box && box != &tool) {
                owner = box->parentWidget();
                stayOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                box->close();
            }
        });
        frame.activateWindow();
        service.Show(QStringLiteral("Go on?"), QString(), MB_YESNO | MB_TOPMOST);
        tool.accept();
    });
    tool.exec();
    EXPECT_EQ(owner, &tool);
    EXPECT_FALSE(stayOnTop);
}

// A message may name a long path or list many entries: a text taller than the screen allows
// scrolls inside a box that fits the screen with its buttons, shown whole and as typed, and Enter
// still answers with the default button. A short text stays the box's label.
TEST(QtMessageBoxServiceTest, ATextTallerThanTheScreenScrollsInABoxThatFitsIt)
{
    const QString line = QStringLiteral("Slot 3: <b>ulTEK</b> differs from the project");
    const struct {
        const char* label;
        QString text;
        bool scrolls;
    } cases[] = {
        {"two lines", QStringList{line, line}.join(u'\n'), false},
        {"400 lines", QStringList(QList<QString>(400, line)).join(u'\n'), true},
        {"one word of 20,000 characters", QString(20000, u'y'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bool fits = false;
        bool buttonsShown = false;
        QString shown;
        int scrollRange = -1;
        bool focusedOnBox = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            fits = OnScreen(*box);
            buttonsShown = !box->buttons().isEmpty();
            for (const QAbstractButton* button : box->buttons())
                buttonsShown = buttonsShown && button->isVisible() && OnScreen(*button);
            if (const auto* view = box->findChild<QPlainTextEdit*>(); view && view->isVisible()) {
                shown = view->toPlainText();
                scrollRange = view->verticalScrollBar()->maximum();
            } else if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown = label->text();
            }
            QApplication::setActiveWindow(box);
            QWidget* focused = QApplication::focusWidget();
            focusedOnBox = focused && box->isAncestorOf(focused);
            QTest::keyClick(focusedOnBox ? focused : box, Qt::Key_Return);
        });
        const int answer = QtMessageBoxService().Show(c.text, QString(), MB_YESNO | MB_DEFBUTTON2);
        EXPECT_EQ(answer, IDNO) << "Enter answers with the default button";
        EXPECT_TRUE(focusedOnBox);
        EXPECT_TRUE(fits);
        EXPECT_TRUE(buttonsShown);
        EXPECT_EQ(shown, c.text);
        if (c.scrolls) {
            EXPECT_GT(scrollRange, 0);
        } else {
            EXPECT_EQ(scrollRange, -1) << "no scrolling view for a short text";
        }
    }
}

// What a screen reader finds in the box: the descriptions and the names of the box and of every
// part of it that shows.
QStringList spokenTexts(QAccessibleInterface* node)
{
    QStringList spoken;
    if (!node || node->state().invisible)
        return spoken;
    spoken << node->text(QAccessible::Name) << node->text(QAccessible::Description);
    for (int i = 0; i < node->childCount(); ++i)
        spoken << spokenTexts(node->child(i));
    return spoken;
}

// A text with a word wider than the box (a long path) moves into a view of its own: the box still
// tells a screen reader the whole text, as it does with the text in its label.
TEST(QtMessageBoxServiceTest, AScreenReaderFindsTheTextHoweverLong)
{
    const QString longPath = QStringLiteral("/home/user/") + QString(300, u'p') + QStringLiteral("/pump.pelx");
    const struct {
        const char* label;
        QString text;
    } cases[] = {
        {"a short text", QStringLiteral("The file could not be loaded.")},
        {"a path wider than the box", QStringLiteral("The file could not be loaded:\n") + longPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList spoken;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            spoken = spokenTexts(QAccessible::queryAccessibleInterface(box));
            box->done(0);
        });
        QtMessageBoxService().Show(c.text, QString(), MB_OK | MB_ICONERROR);
        EXPECT_TRUE(spoken.contains(c.text)) << spoken.join(u'|').toStdString();
    }
}

} // namespace
