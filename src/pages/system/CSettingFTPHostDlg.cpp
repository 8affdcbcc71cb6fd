/*
 * Edits the FTP accounts of the model through the list-and-detail base. ReadEntries copies
 * FtpServer.Accounts into the base's rows, and WriteEntries copies them back and marks the model
 * modified. CheckEntry adds the page's own rules on top of the bound fields: the shape of the user
 * name, reserved names in CPU35 mode, and printable password text. The enable check box reaches
 * the model through storeEnable, which runs before each Add and Modify click and also as the
 * page-settings callback registered in the constructor.
 */
#include "CSettingFTPHostDlg.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "ListColumns.h"
#include "PageConversions.h"
#include "Validation.h"

#include <limits>

namespace {

constexpr unsigned kColumnTitles[] = {360, CSettingFTPHostDlg::kStringUserNameColumn};
// A letter, then up to 63 letters, digits or underscores.
constexpr const char* kUserNamePattern = "^([A-Za-z]{1})\\w{0,63}$";
// Printable ASCII only, space to tilde, as many characters as the text limit takes bytes.
const QString kPasswordPattern = QStringLiteral("^([\\x20-\\x7E]{0,%1})$").arg(kTextByteLimit);
constexpr const char* kPasswordWord = "password";
constexpr const char* kLogNamePrefix = "FTP ";
// Names the controller keeps for itself (CPU35 layout); compared with their letter case.
const QStringList kReservedUserNames{QStringLiteral("zerv"), QStringLiteral("root")};
// Used as an AsText limit, it leaves the bound text with no length limit short of the largest int.
constexpr int kUncheckedText = std::numeric_limits<int>::max();

} // namespace

CSettingFTPHostDlg::CSettingFTPHostDlg(IPageHost* host) : CListDetailPage(kTemplateId, host, {kListAccounts, 0, 0, 0})
{
    SetNameField(kEditUserName, kLabelUserName, &FtpAccountRecord::UserName);
    Bindings()
        .Bind(kEditFirstText, "", &FtpAccountRecord::FirstText, AsText{kUncheckedText})
        .Bind(kEditPassword, kLabelPassword, &FtpAccountRecord::Password, AsText{kTextByteLimit})
        .Bind(kEditConfirmPassword, "", &FtpAccountRecord::Password, AsConfirmationOf{this, kEditPassword});
    SetFieldOrder({kEditUserName, kEditPassword, kEditConfirmPassword});
    // Registers the enable check box as a page setting; the callback stores its state and always
    // reports success.
    SetPageSettings({kCheckEnable}, [this] {
        storeEnable();
        return true;
    });
}

bool CSettingFTPHostDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListAccounts, .leftButton = kButtonAdd, .middleButton = kButtonModify, .rightButton = kButtonDelete});
    SetMainListId(kListAccounts);
    InsertNumberedColumns(*item<CListCtrlEx>(kListAccounts), kColumnTitles);
    onClicked(kButtonAdd, [this] { onAdd(); });
    onClicked(kButtonModify, [this] { onModify(); });
    onClicked(kButtonDelete, [this] { DeleteEntries(); });
    return true;
}

void CSettingFTPHostDlg::OnPageShown()
{
    // Without a model, isCpu35 is false, so the enable check box, its group and its caption are
    // hidden.
    const bool cpu35 = isCpu35();
    for (int id : {kCheckEnable.id, kGroupEnable.id, kStaticEnable.id})
        showItem(id, cpu35);
    if (const CDataCenter* model = GetDataCenter())
        checkItem(kCheckEnable, model->FtpServer.Enable == 1);
    CListDetailPage::OnPageShown();
}

std::vector<FtpAccountRecord> CSettingFTPHostDlg::ReadEntries(const CDataCenter& model) const
{
    return {model.FtpServer.Accounts.begin(), model.FtpServer.Accounts.end()};
}

void CSettingFTPHostDlg::WriteEntries(CDataCenter& model, const std::vector<FtpAccountRecord>& accounts)
{
    model.FtpServer.Accounts = QVector<FtpAccountRecord>(accounts.begin(), accounts.end());
    model.MarkModified();
}

QString CSettingFTPHostDlg::LogName() const
{
    return QString::fromUtf8(kLogNamePrefix) + CListDetailPage::LogName();
}

bool CSettingFTPHostDlg::isCpu35() const
{
    const CDataCenter* model = GetDataCenter();
    return model && model->GetCPU35Mode() != 0;
}

bool CSettingFTPHostDlg::isTakenByAnother(const QString& userName, int row) const
{
    // Names are compared case-insensitively, so "Admin" and "admin" collide. The given row is
    // skipped so an entry never conflicts with itself, and a row outside the list is compared with
    // every entry.
    for (int i = 0; i < static_cast<int>(Entries().size()); ++i) {
        if (i != row && QString::compare(Entries()[i].UserName, userName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CSettingFTPHostDlg::CheckEntry(const FtpAccountRecord& account, int row, ValidationReport& report) const
{
    const QString label = FieldLabel(kLabelUserName).Text(*this);
    QWidget* userEdit = control(kEditUserName);
    // An empty user name skips both user-name checks here.
    if (!account.UserName.isEmpty()) {
        if (!RegexMatch(account.UserName, QString::fromUtf8(kUserNamePattern)))
            report.Add(FormatPatternErrorLine(label, account.UserName), userEdit);
        // A reserved name is reported only when no other entry already holds it, ignoring letter
        // case. The reserved-list match itself keeps case, so "root" is reported and "Root" is
        // not.
        if (isCpu35() && !isTakenByAnother(account.UserName, row) && kReservedUserNames.contains(account.UserName))
            report.Add(FormatItemErrorLine(label), userEdit);
    }
    // Passwords longer than kTextByteLimit skip the character check here and are left to the
    // binding's byte limit. The error marks both password edits.
    if (account.Password.size() <= kTextByteLimit && !RegexMatch(account.Password, kPasswordPattern))
        // The character rule follows the confirmation's line.
        report.Add(FormatCharacterRuleLine(FieldLabel(kLabelPassword).Text(*this), QString::fromUtf8(kPasswordWord),
                                           kStringPrintableAsciiRule, kTextByteLimit),
                   control(kEditPassword), control(kEditConfirmPassword));
}

void CSettingFTPHostDlg::storeEnable()
{
    if (CDataCenter* model = GetDataCenter()) {
        // The model is marked modified on every call, even when the stored value is unchanged.
        model->FtpServer.Enable = isItemChecked(kCheckEnable) ? 1 : 0;
        model->MarkModified();
        PageSettingsStored();
    }
}

bool CSettingFTPHostDlg::takeEnableAndTypedAccount()
{
    storeEnable();
    // An account without user name and password is no account: nothing to say about it.
    return !itemText(kEditUserName).isEmpty() || !itemText(kEditPassword).isEmpty();
}

bool CSettingFTPHostDlg::onAdd()
{
    // With nothing typed, the result is true and nothing is added; otherwise AddEntry decides the
    // result.
    return !takeEnableAndTypedAccount() || AddEntry();
}

void CSettingFTPHostDlg::onModify()
{
    // Enable is stored before these checks, so a Modify click with an empty list or no selection
    // still writes the check box to the model.
    if (!takeEnableAndTypedAccount() || Entries().empty() || SelectedRow() < 0)
        return;
    ModifyEntry();
}
