/*
 * Checks a dialog's account fields and a typed device address against fixed patterns and length
 * limits. userNameComplaint and passwordComplaints each build CRLF-ended lines.
 * CollectAccountComplaints joins them and folds the no-entry lines, and FirstRefusedAccountField
 * reruns the same checks to pick the field to focus. CheckAccountFields reads the controls, shows
 * the collected text and hands over that field.
 */
#include "AccountRules.h"

#include "DeviceDialogIds.h"
#include "DialogControls.h"
#include "TextFormat.h"
#include "Validation.h"
#include "ValidationReport.h"

namespace {

constexpr const char* kUserNameLabel = "User Name";
constexpr const char* kPasswordLabel = "Password";
constexpr char16_t kUserNameTooLongFormat[] = u"Invalid \"%s\".\n\"%s\" only support maximum %d characters";
constexpr char16_t kPasswordTooLongFormat[] = u"Invalid \"%s\".\n\"%s\" only support maximum %d character";
constexpr const char* kUserNamePatternHead = "^([A-Za-z]{1})\\w";
constexpr const char* kPasswordPatternHead = "^\\w";
constexpr const char* kDeviceAddressPattern =
    "^(?:(?:1\\d{2}|2[0-4]\\d|25[0-5]|\\d?\\d)\\.){3}(?:1\\d{2}|2[0-4]\\d|25[0-5]|\\d?\\d)$";

QString entry(const QString& text)
{
    // Every complaint line ends in CRLF, so lines concatenate straight into one box text.
    return text + QStringLiteral("\r\n");
}

QString langEntry(unsigned stringId, const QString& first, const QString& second)
{
    return entry(FormatLangString(stringId, first, second));
}

QString userNameComplaint(const QString& userName)
{
    const QString label = QString::fromLatin1(kUserNameLabel);
    // An empty name gives only its no-entry line, which FoldNoEntryLines later merges with the
    // password's.
    if (userName.isEmpty())
        return FormatNoEntryLine(label);
    if (userName.size() > kUserNameMaxLength)
        return entry(FormatText(kUserNameTooLongFormat, {userName, label, kUserNameMaxLength}));
    // With kUserNameMaxLength 29 this reads ^([A-Za-z]{1})\w{0,28}$: a letter, then up to 28 word
    // characters, 1 to 29 in all.
    const QString pattern =
        QString::fromLatin1(kUserNamePatternHead) + QStringLiteral("{0,%1}$").arg(kUserNameMaxLength - 1);
    if (!RegexMatch(userName, pattern))
        return langEntry(kStringPatternError, userName, label);
    return {};
}

QString passwordComplaints(const QString& password, const std::optional<QString>& confirmation)
{
    const QString label = QString::fromLatin1(kPasswordLabel);
    // An empty password stops here, so no mismatch line is added for it.
    if (password.isEmpty())
        return FormatNoEntryLine(label);
    QString complaints;
    if (confirmation && *confirmation != password)
        complaints += entry(LoadLangString(kStringConfirmationDiffers));
    // Too long returns early, keeping any mismatch line but skipping the character rule.
    if (password.size() > kPasswordMaxLength)
        return complaints + entry(FormatText(kPasswordTooLongFormat, {label, label, kPasswordMaxLength}));
    // With kPasswordMaxLength 64 this reads ^\w{1,63}$, the same 63 the rule text below quotes.
    const QString pattern =
        QString::fromLatin1(kPasswordPatternHead) + QStringLiteral("{1,%1}$").arg(kPasswordMaxLength - 1);
    if (!RegexMatch(password, pattern))
        complaints += entry(FormatLangString(kStringCharacterRule, label, label,
                                             FormatLangString(kStringWordCharactersRule, kPasswordMaxLength - 1)));
    return complaints;
}

} // namespace

QString CollectAccountComplaints(const QString& userName, const QString& password,
                                 const std::optional<QString>& confirmation)
{
    return FoldNoEntryLines(userNameComplaint(userName) + passwordComplaints(password, confirmation));
}

int FirstRefusedAccountField(const QString& userName, const QString& password,
                             const std::optional<QString>& confirmation)
{
    if (!userNameComplaint(userName).isEmpty())
        return kEditUserName;
    // The confirmation is left out here so that a mismatch points at the confirmation field: name
    // "ab", password "abc", confirmation "abd" gives kEditPasswordConfirmation.
    if (!passwordComplaints(password, std::nullopt).isEmpty())
        return kEditPassword;
    if (confirmation && *confirmation != password)
        return kEditPasswordConfirmation;
    return 0;
}

bool CheckAccountFields(const DialogControls& dialog, bool withConfirmation)
{
    const QString userName = dialog.itemText(kEditUserName);
    const QString password = dialog.itemText(kEditPassword);
    const std::optional<QString> confirmation =
        withConfirmation ? std::optional(dialog.itemText(kEditPasswordConfirmation)) : std::nullopt;
    const QString complaints = CollectAccountComplaints(userName, password, confirmation);
    if (complaints.isEmpty())
        return true;
    // The box's button had the focus; the user goes on where the box pointed.
    ShowFieldRefusal(complaints, dialog.control(FirstRefusedAccountField(userName, password, confirmation)),
                     MB_OK | MB_ICONWARNING);
    return false;
}

bool IsValidDeviceAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && RegexMatch(trimmed, QString::fromLatin1(kDeviceAddressPattern));
}
