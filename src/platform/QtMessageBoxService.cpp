#include "QtMessageBoxService.h"

#include "OutsideWord.h"
#include "ScreenFit.h"
#include "WindowActivation.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>

#include <algorithm>
#include <climits>

namespace {

// A text taller than this share (in percent) of the screen scrolls in the box instead of
// stretching it past the screen: a message may name a long path or list many entries.
constexpr int kMostTextHeight = 60;
constexpr const char* kMessageLabelName = "qt_msgbox_label";
// A word longer than this many characters is wider than any screen: it is not measured whole.
constexpr qsizetype kLongestMeasuredWord = 4096;

// The widest word of the text, in pixels: a word the label cannot break would be cut.
int widestWord(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        if (i > start)
            widest =
                std::max(widest, metrics.horizontalAdvance(text.mid(start, std::min(i - start, kLongestMeasuredWord))));
        start = i + 1;
    }
    return widest;
}

// The text's height wrapped at the width, anywhere in a word too long for a line.
int wrappedTextHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    const QRect line(0, 0, std::max(width, 1), INT_MAX);
    return metrics.boundingRect(line, Qt::TextWrapAnywhere | Qt::TextExpandTabs, text).height();
}

// The message box decides how to show its text once it has set its own width, as it is shown: a
// text the label would show whole stays in the label; one taller than the screen allows, or with a
// word wider than the label (which the label would cut), moves into a read-only view that scrolls,
// as wide as the label was, and the box sizes itself again around it and stays on the screen.
class FittedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // sets the box's size for the label's text
        if (!scrolling_ && labelCannotShowText()) {
            scrolling_ = true;
            showTextScrolling();
            setText(text()); // the box sizes itself again, now around the view
        }
        adjustPosition(parentWidget());
        FitWindowToScreen(*this);
    }

private:
    QLabel* label() const { return findChild<QLabel*>(QLatin1String(kMessageLabelName)); }

    bool labelCannotShowText() const
    {
        QLabel* label = this->label();
        if (!label)
            return false;
        layout()->activate();
        const int width = label->contentsRect().width();
        return widestWord(label->fontMetrics(), text()) > width ||
               label->heightForWidth(label->width()) > ScreenShareHeight(*this, kMostTextHeight);
    }

    // Shows the text in a read-only plain text view that scrolls, where the label stood.
    void showTextScrolling()
    {
        QLabel* label = this->label();
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int index = grid && label ? grid->indexOf(label) : -1;
        if (index < 0)
            return;
        int row = 0;
        int column = 0;
        int rows = 1;
        int columns = 1;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        auto* view = new QPlainTextEdit(this);
        view->setReadOnly(true);
        view->setPlainText(text());
        view->setFrameShape(QFrame::NoFrame);
        view->viewport()->setAutoFillBackground(false); // the box's own background, as its label has
        const int width = label->width();
        const int margins = 2 * static_cast<int>(view->document()->documentMargin()) + view->frameWidth() * 2;
        // A line more than the text needs: the view shows a short text whole, without a scroll bar.
        const int textHeight = wrappedTextHeight(view->fontMetrics(), width - margins, text()) + margins +
                               view->fontMetrics().lineSpacing();
        view->setFixedSize(width, std::min(textHeight, ScreenShareHeight(*this, kMostTextHeight)));
        // A screen reader speaks an alert's labels: with the label hidden, the box and the view
        // carry the text for it.
        view->setAccessibleName(text());
        setAccessibleDescription(text());
        label->hide();
        grid->addWidget(view, row, column, rows, columns);
        view->show(); // the box's children are shown already
    }

    bool scrolling_ = false;
};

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

int showOnThisThread(const QString& text, const QString& caption, unsigned flags)
{
    const MessageBoxLook look = MapMessageBoxFlags(flags);
    QWidget* owner = UserWindow();
    FittedMessageBox box(look.icon, caption.isEmpty() ? QString::fromLatin1(kProgramCaption) : caption, QString(),
                         look.buttons, owner);
    // The text often carries a name from a controller or a file: shown as typed, never read as
    // markup (set before the text, which is never parsed as such), and no direction control in it
    // turns the rest of its line.
    box.setTextFormat(Qt::PlainText);
    box.setText(WithDirectionControlsShown(text));
    box.setDefaultButton(look.defaultButton);
    box.setEscapeButton(look.escapeButton);
    // Over its own window it is in front already; the hint would make some window managers raise
    // the main window above the dialog the box belongs to.
    if (look.topMost && !box.parentWidget())
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    GiveActivationBack(owner);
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
