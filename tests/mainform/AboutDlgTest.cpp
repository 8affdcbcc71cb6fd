// The About box: version text with build stamp, and the support mail link.
#include "CAboutDlg.h"

#include "CFileVersionInfo.h"
#include "CHyperlinkStatic.h"
#include "MainFormIds.h"
#include "ShellOpen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The version text comes from the two version words. The high and low halves of the first give the
// first two numbers, and the high half of the second gives the third, shown only when it is not
// zero. The low half of the second is never shown, as the 0x0000FFFF case shows. Each text ends
// with the build stamp and a space.
TEST(AboutDlgTest, VersionTextShowsTheThirdNumberOnlyWhenItIsNotZero)
{
    const struct {
        quint32 ms;
        quint32 ls;
        const char* text;
    } cases[] = {
        {0x00010009, 0x00000000, "1.9 Build 24061012 "},
        {0x00010009, 0x0000FFFF, "1.9 Build 24061012 "},
        {0x00010009, 0x00030000, "1.9.3 Build 24061012 "},
        {0x000C0022, 0x00070002, "12.34.7 Build 24061012 "},
    };
    for (const auto& c : cases) {
        FixedFileInfo info;
        info.fileVersionMS = c.ms;
        info.fileVersionLS = c.ls;
        EXPECT_EQ(CAboutDlg::FormatVersionText(info, QStringLiteral("24061012")), QString::fromLatin1(c.text));
    }
    // The stamp is the two-digit year, month, day and hour, with the minutes dropped: 2024-06-10
    // 12:59 gives 24061012.
    EXPECT_EQ(CAboutDlg::FormatBuildStamp(QDateTime(QDate(2024, 6, 10), QTime(12, 59))), QStringLiteral("24061012"));
    EXPECT_EQ(CAboutDlg::FormatBuildStamp(QDateTime(QDate(2031, 1, 2), QTime(3, 4))), QStringLiteral("31010203"));
}

TEST(AboutDlgTest, ShowsTheProgramsVersionAndOpensTheSupportMail)
{
    QStringList opened;
    // The shell opener is swapped for one that records each target and reports success, so nothing
    // is really opened; the previous opener is put back once the box has closed.
    const ShellOpener previous = SetShellOpener([&opened](const QString& target, const QString&) {
        opened.append(target);
        return true;
    });
    CAboutDlg about;
    QString version;
    // A zero-delay timer fires only after the modal loop of DoModal has started, so the box is up
    // and filled when read, and the OK click ends that loop.
    QTimer::singleShot(0, &about, [&] {
        version = about.itemText(kStaticAboutVersion);
        if (auto* link = about.item<CHyperlinkStatic>(kLinkAboutSupport)) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(link, &release);
        }
        about.item<QAbstractButton>(IDOK)->click();
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    SetShellOpener(previous);

    // Only the first two dot-separated fields of the program's version text are expected, escaped
    // for the pattern, followed by an eight-digit stamp and the trailing space.
    const QRegularExpression pattern(
        QStringLiteral("^%1 Build \\d{8} $").arg(QRegularExpression::escape(ProgramVersionText().section(u'.', 0, 1))));
    EXPECT_TRUE(pattern.match(version).hasMatch()) << version.toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QStringLiteral("mailto:support@zerv.example"));
    // A file without a version block: no text, and the box still opens.
    EXPECT_EQ(CAboutDlg::ProgramVersionText(QStringLiteral("/no/such/program")), QString());
}

// The support address is read like the rest of the box: the box opens at OK, Tab reaches the
// address (a screen reader reads it there) and Tab again goes back to OK.
TEST(AboutDlgTest, TabReachesTheSupportAddress)
{
    CAboutDlg about;
    QStringList walk;
    QTimer::singleShot(0, &about, [&] {
        about.activateWindow();
        // Focus is reported only for the active window, so events are processed for up to 50 tries
        // of 10 ms until the box becomes active.
        for (int tries = 0; tries < 50 && !about.isActiveWindow(); ++tries)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int step = 0; step < 3; ++step) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused)
                break;
            if (auto* link = qobject_cast<CHyperlinkStatic*>(focused))
                walk << link->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(focused))
                walk << button->text();
            else
                walk << QString::fromLatin1(focused->metaObject()->className());
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        about.item<QAbstractButton>(IDOK)->click();
    });
    about.DoModal();
    EXPECT_EQ(walk, (QStringList{"OK", "support@zerv.example", "OK"}));
}

} // namespace
