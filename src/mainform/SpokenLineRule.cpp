/*
 * Matches log lines against the printf-style formats that could have written them. linePattern
 * escapes each format's literal text and puts a pattern in place of each conversion. LogSuccesses
 * gathers the language pack's success formats plus one fixed English format, and IsSpoken tries
 * the patterns in turn until one matches the whole line.
 */
#include "SpokenLineRule.h"

#include "CDevSettingCellularDlg.h"
#include "CMainFrame.h"
#include "CTimeSettingDlg.h"
#include "DeviceDialogIds.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "MainFormIds.h"
#include "TagDialogStrings.h"

namespace {

// Language-pack ids whose texts are the success formats; each text is read when LogSuccesses runs.
constexpr unsigned kSuccessStrings[] = {
    kStringEntryAdded,
    kStringEntryModified,
    kStringEntriesDeleted,
    kStringSettingsApplied,
    CTimeSettingDlg::kStringTimeZoneStored,
    CTimeSettingDlg::kStringServersChanged,
    CDevSettingCellularDlg::kStringCellularModified,
    kStringModuleAdded,
    kStringDeviceInformationListed,
    CMainFrame::kStringProjectOpened,
    kStringTagCreated,
    kStringTagReleased,
    kStringTagNameCopied,
};
// The switch and log pages' own words for an Apply.
constexpr const char* kSettingApplied = "[%s] Apply setting successfully";

// A conversion: flags, width, precision, length and its letter; "%%" is a percent sign.
const QRegularExpression kConversion(QStringLiteral("%([-+ #0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l)?[a-zA-Z%])"));

// Works from the conversion's last letter alone. s, S and c match any text, and x, X and p match
// hex digits. Every other letter matches a signed run of digits and dots; for example, "%08.2f"
// becomes "[-+]?[0-9.]+".
QString conversionPattern(const QString& conversion)
{
    const QChar letter = conversion.back();
    if (letter == u'%')
        return QStringLiteral("%");
    if (letter == u's' || letter == u'S' || letter == u'c')
        return QStringLiteral(".*");
    if (letter == u'x' || letter == u'X' || letter == u'p')
        return QStringLiteral("[0-9a-fA-F]+");
    return QStringLiteral("[-+]?[0-9.]+");
}

QRegularExpression linePattern(const QString& format)
{
    QString pattern = QStringLiteral("\\A");
    qsizetype done = 0;
    // done marks the end of the last conversion, so the text between conversions is escaped
    // literally. For example, "[%s] Apply setting successfully" becomes an escaped "[", then ".*",
    // then the escaped rest.
    for (auto matches = kConversion.globalMatch(format); matches.hasNext();) {
        const QRegularExpressionMatch conversion = matches.next();
        pattern += QRegularExpression::escape(format.mid(done, conversion.capturedStart() - done));
        pattern += conversionPattern(conversion.captured(1));
        done = conversion.capturedEnd();
    }
    pattern += QRegularExpression::escape(format.mid(done)) + QStringLiteral("\\z");
    // \A and \z make the pattern cover the whole line, and DotMatchesEverything lets a %s span a
    // line break inside the line.
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

SpokenLineRule SpokenLineRule::LogSuccesses()
{
    QStringList formats{QString::fromLatin1(kSettingApplied)};
    for (const unsigned id : kSuccessStrings)
        formats.append(LanguagePack::String(id));
    return SpokenLineRule(formats);
}

SpokenLineRule::SpokenLineRule(const QStringList& formats)
{
    for (const QString& format : formats) {
        // An empty format is skipped, since its pattern \A\z would match every empty line.
        if (!format.isEmpty())
            patterns_.push_back(linePattern(format));
    }
}

bool SpokenLineRule::IsSpoken(const QString& line) const
{
    for (const QRegularExpression& pattern : patterns_) {
        if (pattern.match(line).hasMatch())
            return true;
    }
    return false;
}
