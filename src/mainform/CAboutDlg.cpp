/*
 * Fills the about box's version line from the running program's file version resource and the
 * executable's last modification time, and makes the support mail link reachable with Tab.
 * OnInitDialog calls ProgramVersionText, which formats the version numbers with FormatVersionText
 * and the build stamp with FormatBuildStamp.
 */
#include "CAboutDlg.h"

#include "CFileVersionInfo.h"
#include "CHyperlinkStatic.h"
#include "MainFormIds.h"
#include "TextFormat.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr QStringView kTwoPartVersionFormat = u"%d.%d Build %s ";
constexpr QStringView kThreePartVersionFormat = u"%d.%d.%d Build %s ";
constexpr const char* kBuildStampFormat = "yyMMddHH";
// A low file-version word below this has a zero high word, so the version has no third part.
constexpr quint32 kThirdPartLimit = 0x10000;

quint32 highWord(quint32 value)
{
    return value >> 16;
}

quint32 lowWord(quint32 value)
{
    return value & 0xFFFF;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialogBase(kTemplateAbout, parent)
{}

QString CAboutDlg::FormatVersionText(const FixedFileInfo& version, const QString& buildStamp)
{
    const quint32 ms = version.fileVersionMS;
    const quint32 ls = version.fileVersionLS;
    // For example, ms 0x00020005 with ls 0x00000007 gives "2.5 Build <stamp> ", and ls 0x00030007
    // gives "2.5.3 Build <stamp> ". The low word of ls is never shown.
    if (ls < kThirdPartLimit)
        return FormatText(kTwoPartVersionFormat, {highWord(ms), lowWord(ms), buildStamp});
    return FormatText(kThreePartVersionFormat, {highWord(ms), lowWord(ms), highWord(ls), buildStamp});
}

QString CAboutDlg::FormatBuildStamp(const QDateTime& time)
{
    // Two digits each of year, month, day and hour, taken from the executable's last modification
    // time.
    return time.toString(QLatin1String(kBuildStampFormat));
}

QString CAboutDlg::ProgramVersionText(const QString& path)
{
    CFileVersionInfo info;
    // When the version resource cannot be read, the version line gets an empty text.
    if (!info.Create(path))
        return {};
    return FormatVersionText(info.fixedInfo(), FormatBuildStamp(QFileInfo(path).lastModified()));
}

bool CAboutDlg::OnInitDialog()
{
    setItemText(kStaticAboutVersion, ProgramVersionText(QCoreApplication::applicationFilePath()));
    // The link is set up only when the template holds a control of that type under that id.
    if (auto* link = item<CHyperlinkStatic>(kLinkAboutSupport)) {
        link->SetMailLink(QLatin1String(kSupportMailAddress));
        // Tab reaches the address, so a screen reader reads it and the keys can copy it.
        link->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
        link->setFocusPolicy(Qt::StrongFocus);
        if (QWidget* ok = control(IDOK)) {
            QWidget::setTabOrder(ok, link);
            ok->setFocus(); // the box still opens at OK
        }
    }
    return true;
}
