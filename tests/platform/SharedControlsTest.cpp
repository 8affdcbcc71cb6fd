/*
 * Tests the shared controls with their outside effects recorded instead of carried out.
 * RecordingOpener installs a lambda through SetShellOpener and puts back the previous opener when
 * it goes out of scope. CFolderDialog takes its answers from a RecordingFileDialogService queue.
 * Widgets are shown and clicked through UiDriving, so their own mouse handling runs. The opener
 * and the chooser are created before the widgets that use them, so they are in place for every
 * click and DoModal call.
 */
#include "CColorStatic.h"
#include "CFolderDialog.h"
#include "CGdipButton.h"
#include "CHyperlinkStatic.h"
#include "ElidingLabel.h"
#include "MessageBoxService.h"
#include "RecordingFileDialogService.h"
#include "ShellOpen.h"
#include "ShownText.h"
#include "TestEnvironment.h"
#include "UiDriving.h"

#include <QDir>
#include <QPair>
#include <gtest/gtest.h>

namespace {

// Records what would be opened instead of opening it.
class RecordingOpener {
public:
    // opened is declared before previous_, so the list exists before SetShellOpener can install
    // the lambda that writes into it.
    RecordingOpener()
        : previous_(SetShellOpener([this](const QString& target, const QString& parameters) {
              // Each open is kept as a target and parameters pair in call order, and the lambda
              // returns true, so the control sees every open succeed.
              opened.append({target, parameters});
              return true;
          }))
    {}
    // The lambda captures this, so leaving it installed after the object is destroyed would leave
    // it writing into freed memory.
    ~RecordingOpener() { SetShellOpener(previous_); }
    QList<QPair<QString, QString>> opened;

private:
    ShellOpener previous_;
};

// A label's line cut by its width ends in "…" and shows whole in the label's tool tip; a line that
// fits shows no tip. The label keeps its whole text.
TEST(ElidingLabelTest, ACutLineEndsInAnEllipsisAndShowsWholeInTheToolTip)
{
    const QString sentence = QStringLiteral("A second start will not find this window and will open another one");
    const struct {
        const char* label;
        int width;
        bool cut;
    } cases[] = {
        {"room for the whole line", 900, false}, // first: a tip once shown fades out only after a while
        {"a third of the line's room", 160, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ElidingLabel label(sentence);
        // A minimum width of 1 keeps a larger minimum size from stopping the resize to 160 pixels.
        label.setMinimumWidth(1);
        label.resize(c.width, 30);
        label.show();
        EXPECT_EQ(label.text(), sentence);
        EXPECT_EQ(label.IsCut(), c.cut);
        const QString shown = label.ShownText();
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // With the ellipsis chopped off, what remains must start the sentence: the line is cut
            // at its end, not in the middle.
            EXPECT_TRUE(sentence.startsWith(shown.chopped(1))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, sentence);
        }
        // Hovering at (10, 10) asks the label for its tip, and a line that fits must give an empty
        // one.
        EXPECT_EQ(HoverToolTipText(label, QPoint(10, 10)), c.cut ? sentence : QString());
    }
}

TEST(CColorStaticTest, ChangesTheTextColourOnTheButtonFace)
{
    CColorStatic label;
    EXPECT_EQ(label.TextColor(), QColor(Qt::black));
    label.ChangeTextColor(Qt::red);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
    // The face keeps BackgroundColor, and auto fill makes the label paint it.
    EXPECT_EQ(label.palette().color(QPalette::Window), label.BackgroundColor());
    EXPECT_TRUE(label.autoFillBackground());
}

TEST(CHyperlinkStaticTest, IsExactlyAsWideAsItsTextUnderlinedAndBlue)
{
    CHyperlinkStatic link;
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    link.SetLink(QStringLiteral("Product page"), QStringLiteral("https://127.0.0.1/help"));
    EXPECT_EQ(link.text(), QStringLiteral("Product page"));
    // The width is the exact advance of the text, with no margin added.
    EXPECT_EQ(link.width(), link.fontMetrics().horizontalAdvance(QStringLiteral("Product page")));
    link.SetMailLink(QStringLiteral("support@example.com"));
    EXPECT_EQ(link.text(), QStringLiteral("support@example.com")); // the address is shown when set
    EXPECT_EQ(link.width(), link.fontMetrics().horizontalAdvance(QStringLiteral("support@example.com")));
}

TEST(CHyperlinkStaticTest, AClickOpensTheMailAddressAndTheTarget)
{
    RecordingOpener opener;
    CHyperlinkStatic link;
    link.SetLink(QStringLiteral("Manual"), QStringLiteral("/opt/help/manual.html"), QStringLiteral("-page 3"));
    link.SetMailLink(QStringLiteral("support@example.com"));
    link.show();
    UiDriving::MouseClick(&link);
    // One click gives two opens in this order: first the mail address as a mailto: target with no
    // parameters, then the link target with its parameters.
    EXPECT_EQ(opener.opened,
              (QList<QPair<QString, QString>>{{QStringLiteral("mailto:support@example.com"), QString()},
                                              {QStringLiteral("/opt/help/manual.html"), QStringLiteral("-page 3")}}));
}

QImage solidImage(QRgb color)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(CGdipButtonTest, HotLookBrightensEachChannelAndKeepsAlpha)
{
    // Each colour channel becomes c * 1.05 + 12.75, rounded and capped at 255. For red, 117.75
    // rounds to 118; for blue, 275.25 is capped.
    const QImage hot = CGdipButton::MakeHotImage(solidImage(qRgba(100, 0, 250, 128)));
    const QRgb pixel = hot.pixel(1, 1);
    EXPECT_EQ(qRed(pixel), 118);  // 100 * 1.05 + 12.75
    EXPECT_EQ(qGreen(pixel), 13); // 0 + 12.75
    EXPECT_EQ(qBlue(pixel), 255); // saturates
    EXPECT_EQ(qAlpha(pixel), 128);
}

TEST(CGdipButtonTest, PressedLookIsShiftedAndToggleModeSwitchesImagesOnEachPress)
{
    CGdipButton button;
    button.SetNormalImage(solidImage(qRgb(10, 10, 10)));
    button.resize(button.sizeHint());
    EXPECT_EQ(button.sizeHint(), QSize(4, 3));
    const QImage pressed = button.LookImage(CGdipButton::Look::Pressed);
    // The pressed look moves the image one pixel right and down, so (0, 0) is left transparent and
    // (1, 1) holds the original (0, 0).
    EXPECT_EQ(qAlpha(pressed.pixel(0, 0)), 0);
    EXPECT_EQ(pressed.pixel(1, 1), qRgb(10, 10, 10));

    button.SetToggleMode(true); // no toggled image yet: no effect
    EXPECT_FALSE(button.IsToggleMode());
    EXPECT_FALSE(button.LoadToggledImage(64999)); // not in the pack
    button.SetToggledImage(solidImage(qRgb(200, 0, 0)));
    button.SetToggleMode(true);
    EXPECT_TRUE(button.IsToggleMode());
    EXPECT_FALSE(button.IsShowingToggledImage());

    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    button.show();
    // Each click switches between the normal and the toggled image, and clicked still fires each
    // time.
    UiDriving::MouseClick(&button);
    EXPECT_TRUE(button.IsShowingToggledImage());
    EXPECT_EQ(button.LookImage(CGdipButton::Look::Plain).pixel(0, 0), qRgb(200, 0, 0));
    UiDriving::MouseClick(&button);
    EXPECT_FALSE(button.IsShowingToggledImage());
    EXPECT_EQ(clicks, 2);
}

TEST(CFolderDialogTest, AnswersWithTheChosenFolderOrCancel)
{
    RecordingFileDialogService chooser;
    const QString existing = TestEnvironment::HomeFolder();
    // The three DoModal calls below take these answers in order: an existing folder gives IDOK, an
    // empty answer gives IDCANCEL, and a folder that does not exist gives -1.
    chooser.QueueAnswer(existing);
    chooser.QueueAnswer(QString());
    chooser.QueueAnswer(existing + QStringLiteral("/no-such-folder"));

    CFolderDialog dialog(QStringLiteral("Export folder"), QStringLiteral("/tmp/start"));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFolderPath(), existing);
    // Only the first call's request is checked, after a single DoModal.
    ASSERT_EQ(chooser.requests().size(), 1);
    EXPECT_EQ(chooser.requests()[0], (FileDialogRequest{FileDialogKind::Folder, QStringLiteral("Export folder"),
                                                        QStringLiteral("/tmp/start"), QString()}));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetFolderPath().isEmpty());
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(FileDialogServiceTest, WithoutAServiceEveryChoiceIsCancelled)
{
    // With no file-dialog service installed here, both helpers return an empty path.
    EXPECT_TRUE(ChooseOpenFile(QStringLiteral("Open"), QString(), QStringLiteral("*.pelx")).isEmpty());
    EXPECT_TRUE(ChooseFolder(QStringLiteral("Folder"), QString()).isEmpty());
}

} // namespace
