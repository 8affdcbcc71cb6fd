// What a message box and a tool tip make of long outside words on a laptop's screen (1366 x 768,
// the test main's screen): the box and its buttons stay on the screen and the text stays whole,
// in the label when it shows it all, else in a view that scrolls; a tip wraps within the screen
// and shows the end of a name of any length.

#include "CListCtrlEx.h"
#include "FifoMarkupWords.h"
#include "QtMessageBoxService.h"
#include "ShownText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

QString repeated(const char* piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += QString::fromLatin1(piece);
    return text;
}

QString cannotBeLoaded(const QString& path)
{
    return QStringLiteral("The file %1 cannot be loaded.").arg(path);
}

struct ShownBox {
    bool found = false;
    QRect frame;
    QRect screen;
    QList<QRect> buttons; // on the screen
    QString text;         // what the label or the view holds
    bool scrolls = false; // the text is in the view
    bool labelShowsAll = false;
};

// Shows the text in a box, notes what the user finds, and answers with Enter.
ShownBox showBox(const QString& text)
{
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.found = true;
        shown.frame = box->frameGeometry();
        shown.screen = box->screen()->availableGeometry();
        for (const QAbstractButton* button : box->buttons())
            shown.buttons.append(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        if (const auto* view = box->findChild<QPlainTextEdit*>(); view && view->isVisible()) {
            shown.scrolls = true;
            shown.text = view->toPlainText();
        } else if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown.text = label->text();
            shown.labelShowsAll = label->heightForWidth(label->width()) <= label->height() &&
                                  label->minimumSizeHint().width() <= label->width();
        }
        QApplication::setActiveWindow(box);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    });
    EXPECT_EQ(QtMessageBoxService().Show(text, QString(), MB_OK | MB_ICONERROR), IDOK);
    return shown;
}

TEST(FitsALaptopScreenTest, TheScreenIsALaptops)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(screen.size(), QSize(1366, 768));
}

TEST(FitsALaptopScreenTest, AMessageBoxFitsTheScreenAndKeepsItsTextWhole)
{
    const QString folder = QStringLiteral("/home/user/projects/");
    const struct {
        const char* label;
        QString text;
        bool scrolls;
    } cases[] = {
        {"a short message stays the label", cannotBeLoaded(folder + QStringLiteral("pump.pelx")), false},
        // Measured at the width the box has, 500 words are taller than 60 % of the screen.
        {"500 words", cannotBeLoaded(folder + repeated("word ", 500) + QStringLiteral("x.pelx")), true},
        {"640 words", cannotBeLoaded(folder + repeated("word ", 640) + QStringLiteral("x.pelx")), true},
        // A word the label could only cut: the view shows it whole, its end included.
        {"a file name of 240 characters", cannotBeLoaded(folder + QString(234, u'n') + QStringLiteral(".pelx")), true},
        {"three folders of 250 characters",
         cannotBeLoaded(u'/' + QString(250, u'a') + u'/' + QString(250, u'b') + u'/' + QString(250, u'c') +
                        QStringLiteral("/p.pelx")),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ShownBox shown = showBox(c.text);
        ASSERT_TRUE(shown.found);
        EXPECT_TRUE(shown.screen.contains(shown.frame))
            << shown.frame.x() << "," << shown.frame.y() << " " << shown.frame.width() << " x " << shown.frame.height();
        ASSERT_FALSE(shown.buttons.isEmpty());
        for (const QRect& button : shown.buttons)
            EXPECT_TRUE(shown.screen.contains(button)) << "OK at " << button.y() << " of " << shown.screen.height();
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.scrolls, c.scrolls);
        if (!c.scrolls)
            EXPECT_TRUE(shown.labelShowsAll);
    }
}

// A cell's tool tip is the cell's whole text wrapped within the screen; of a name longer than the
// screen can hold, its first and last lines, so its end is in the tip.
TEST(FitsALaptopScreenTest, AToolTipWrapsWithinTheScreenAndShowsTheEndOfTheName)
{
    const QString name400 = QString(396, u'M') + QStringLiteral("TAIL");
    const QString huge = QStringLiteral("HEAD") + QString(1000000 - 8, u'W') + QStringLiteral("TAIL");
    const struct {
        const char* label;
        QString name;
        bool whole;
    } cases[] = {
        {"400 characters", name400, true},
        {"1,000,000 characters", huge, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CListCtrlEx list;
        list.InsertColumn(0, QStringLiteral("Module"), 200);
        list.InsertItem(0, c.name);
        list.resize(300, 150);
        ShowAndPaint(list);
        QLabel* tip = HoverToolTip(list, list.model()->index(0, 0));
        ASSERT_NE(tip, nullptr);
        tip->grab();
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(tip->frameGeometry()))
            << tip->frameGeometry().width() << " x " << tip->frameGeometry().height();
        const QString shown = ShownLabelText(*tip);
        EXPECT_GT(shown.count(u'\n'), 0) << "the tip wraps";
        EXPECT_TRUE(shown.endsWith(QStringLiteral("TAIL")));
        if (c.whole) {
            EXPECT_EQ(QString(shown).remove(u'\n'), c.name);
        } else {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("HEAD")));
            EXPECT_TRUE(shown.contains(QStringLiteral("\n\u2026\n")));
        }
        // Each of its lines fits the tip.
        for (const QString& line : shown.split(u'\n'))
            EXPECT_LE(tip->fontMetrics().horizontalAdvance(line), tip->contentsRect().width())
                << line.left(20).toStdString();
        QToolTip::hideText();
    }
}

} // namespace
