#include "QtMessageBoxService.h"

#include "ScreenFit.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>

#include <climits>

namespace {

// A text taller than this share (in percent) of the screen scrolls in the box instead of
// stretching it past the screen: a message may name a long path or list many entries.
constexpr int kMostTextHeight = 60;
constexpr const char* kMessageLabelName = "qt_msgbox_label";

// The text's height wrapped as the box wraps it, anywhere in a word too long for a line.
int wrappedTextHeight(const QWidget& box, const QString& text)
{
    const QRect line(0, 0, ScreenShareWidth(box, kHalfScreen), INT_MAX);
    return box.fontMetrics().boundingRect(line, Qt::TextWrapAnywhere | Qt::TextExpandTabs, text).height();
}

// Shows the text in a read-only plain text view that scrolls, where the box's label stood.
void showTextScrolling(QMessageBox& box, const QString& text)
{
    auto* label = box.findChild<QLabel*>(QLatin1String(kMessageLabelName));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid && label ? grid->indexOf(label) : -1;
    if (index < 0)
        return;
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    auto* view = new QPlainTextEdit(&box);
    view->setReadOnly(true);
    view->setPlainText(text);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false); // the box's own background, as its label has
    view->setMinimumSize(ScreenShareWidth(box, kHalfScreen), ScreenShareHeight(box, kMostTextHeight));
    label->hide();
    grid->addWidget(view, row, column, rows, columns);
}

QMessageBox::Icon iconOf(unsigned flags)
{
    switch (flags & kMessageBoxIconMask) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The second of the buttons in the order Windows shows them: Ok, Yes, No, Cancel.
QMessageBox::StandardButton secondButton(QMessageBox::StandardButtons buttons)
{
    int seen = 0;
    for (QMessageBox::StandardButton button :
         {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        if (buttons.testFlag(button) && ++seen == 2)
            return button;
    }
    return QMessageBox::NoButton;
}

// The window the user works in: the innermost modal dialog, else the active window.
QWidget* boxOwner()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

int showOnThisThread(const QString& text, const QString& caption, unsigned flags)
{
    const MessageBoxLook look = MapMessageBoxFlags(flags);
    QMessageBox box(look.icon, caption.isEmpty() ? QString::fromLatin1(kProgramCaption) : caption, QString(),
                    look.buttons, boxOwner());
    // The text often carries a name from a controller or a file: shown as typed, never read as
    // markup (set before the text, which is never parsed as such).
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (wrappedTextHeight(box, text) > ScreenShareHeight(box, kMostTextHeight))
        showTextScrolling(box, text);
    box.setDefaultButton(look.defaultButton);
    box.setEscapeButton(look.escapeButton);
    // Over its own window it is in front already; the hint would make some window managers raise
    // the main window above the dialog the box belongs to.
    if (look.topMost && !box.parentWidget())
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    return MessageBoxAnswer(box.standardButton(box.clickedButton()), flags);
}

} // namespace

MessageBoxLook MapMessageBoxFlags(unsigned flags)
{
    MessageBoxLook look;
    switch (flags & kMessageBoxButtonsMask) {
    case MB_OKCANCEL:
        look.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        look.defaultButton = QMessageBox::Ok;
        look.escapeButton = QMessageBox::Cancel;
        break;
    case MB_YESNOCANCEL:
        look.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        look.defaultButton = QMessageBox::Yes;
        look.escapeButton = QMessageBox::Cancel;
        break;
    case MB_YESNO:
        look.buttons = QMessageBox::Yes | QMessageBox::No;
        look.defaultButton = QMessageBox::Yes;
        look.escapeButton = QMessageBox::No;
        break;
    default:
        look.buttons = QMessageBox::Ok;
        look.defaultButton = QMessageBox::Ok;
        look.escapeButton = QMessageBox::Ok;
        break;
    }
    if ((flags & kMessageBoxDefaultButtonMask) == MB_DEFBUTTON2 && look.buttons != QMessageBox::Ok)
        look.defaultButton = secondButton(look.buttons);
    look.icon = iconOf(flags);
    look.topMost = (flags & MB_TOPMOST) != 0;
    return look;
}

int MessageBoxAnswer(QMessageBox::StandardButton button, unsigned flags)
{
    const MessageBoxLook look = MapMessageBoxFlags(flags);
    if (button == QMessageBox::NoButton || !look.buttons.testFlag(button))
        button = look.escapeButton;
    switch (button) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

int QtMessageBoxService::Show(const QString& text, const QString& caption, unsigned flags)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return showOnThisThread(text, caption, flags);
    int answer = IDCANCEL;
    QMetaObject::invokeMethod(
        app, [&] { answer = showOnThisThread(text, caption, flags); }, Qt::BlockingQueuedConnection);
    return answer;
}

void InstallQtMessageBoxService()
{
    static QtMessageBoxService service;
    SetMessageBoxService(&service);
}
