/*
 * Binds the upload part of a data-log entry to the tab's edits with one PageBindings chain, so
 * ShowEntry and Gather are each a single Fill or Store on entry.Upload. OnInitDialog writes the
 * range labels from the triples of ranges_, a default-constructed settings struct. It also limits
 * the account edits to kAccountTextLength and disables the two tag-name edits, which only
 * ShowTagNames fills.
 */
#include "CUploadPage.h"

#include "PageConversions.h"
#include "ShownCellText.h"

#include <QLineEdit>

using namespace DataLogUploadIds;

namespace {

constexpr int kServerLength = 255;

QString rangeText(const char* unit, const SettingTriple& range)
{
    // For example, unit "sec(s)" with minimum 1 and maximum 60 gives "sec(s) (1-60)"; a null unit
    // gives just "(1-60)".
    const QString span = QStringLiteral("(%1-%2)").arg(range.minimum).arg(range.maximum);
    return unit ? QString::fromLatin1(unit) + ' ' + span : span;
}

} // namespace

CUploadPage::CUploadPage() : CEntryTab(kTemplate)
{
    using U = DATA_LOG_UPLOAD_SETTINGS;
    // Each Bind ties an edit and its label to a member and a conversion; the port and the two
    // retry fields take their limits from ranges_.
    upload_.Bind(kEditServer, kLabelServer, &U::FTPServer, AsText{kServerLength})
        .Bind(kEditPort, kLabelPort, &U::Port, AsNumber{ranges_.PortValue})
        .Bind(kEditUser, kLabelUser, &U::Username, AsText{kAccountTextLength})
        .Bind(kEditPassword, kLabelPassword, &U::Password, AsSecret{AsText{kAccountTextLength}})
        .Bind(kEditConfirm, kLabelUser, &U::PasswordConfirm, AsText{kAccountTextLength})
        .Bind(kEditRetryCount, kLabelRetryCount, &U::ErrorHandlingRetry, AsNumber{ranges_.UploadTryValue})
        .Bind(kEditRetryDelay, kLabelRetryDelay, &U::ErrorHandlingDelay, AsNumber{ranges_.UploadTimeoutValue});
}

bool CUploadPage::OnInitDialog()
{
    setItemText(kRangePort, rangeText(nullptr, ranges_.PortValue));
    setItemText(kRangeRetryCount, rangeText("Time(s)", ranges_.UploadTryValue));
    setItemText(kRangeRetryDelay, rangeText("sec(s)", ranges_.UploadTimeoutValue));
    // The controller keeps ten characters of each; the edits take no more.
    for (int id : {kEditUser, kEditPassword, kEditConfirm}) {
        if (auto* edit = item<QLineEdit>(id))
            edit->setMaxLength(kAccountTextLength);
    }
    // These edits only display the profile's tag names and are never bound to the entry.
    for (int id : {kEditFtpTriggerTag, kEditFtpStatusTag})
        enableItem(id, false);
    return true;
}

void CUploadPage::ShowEntry(const DATA_LOG_ITEM_SETTINGS& entry)
{
    upload_.Fill(*this, entry.Upload);
}

void CUploadPage::Gather(DATA_LOG_ITEM_SETTINGS& entry) const
{
    upload_.Store(*this, entry.Upload);
}

void CUploadPage::ShowTagNames(const QStringList& names)
{
    // QStringList::value gives an empty string past the end, so a list with fewer than two names
    // leaves the missing edits showing empty text.
    setItemText(kEditFtpTriggerTag, ShownCellText(names.value(0)));
    setItemText(kEditFtpStatusTag, ShownCellText(names.value(1)));
}
