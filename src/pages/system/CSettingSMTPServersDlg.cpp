/*
 * Edits the mail-server list through the list-and-detail base, and ReadEntries and WriteEntries
 * copy the whole SmtpServers vector. OnEntryReplaced renames the model's mail-server references
 * from the old name to the new one. DeleteRefusal builds a text naming each item that still uses
 * the server, empty when there is none. OnEntryRemoved clears the references to a server by its
 * name.
 */
#include "CSettingSMTPServersDlg.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "ListColumns.h"
#include "PageConversions.h"
#include "TextFormat.h"
#include "Validation.h"

#include <limits>

namespace {

constexpr unsigned kColumnTitles[] = {360 /* row number */, 9401 /* server name */, 362 /* description */,
                                      753 /* address */, 9402 /* port */};
// Filled with the port bounds: a minimum of 1 and a maximum of 100 give "(1-100)".
constexpr const char* kPortRangeFormat = "(%d-%d)";
// One user of a server in the refusal: service resource name, item number from 1, item name.
constexpr const char* kServerUserFormat = "%s\u2192No.%d_%s";
// Used as an AsText limit, it leaves the text with no length limit short of the largest int.
constexpr int kUncheckedText = std::numeric_limits<int>::max();

} // namespace

CSettingSMTPServersDlg::CSettingSMTPServersDlg(IPageHost* host)
    : CListDetailPage(kTemplateId, host, {kListServers, kButtonAdd, kButtonModify, kButtonDelete}),
      portRange_(SMTP_SERVER_SETTINGS().PortValue)
{
    SetNameField(kEditName, kLabelName, &SMTP_SERVER_SETTINGS::Name);
    Bindings()
        .Bind(kEditDescription, kLabelDescription, &SMTP_SERVER_SETTINGS::Description, AsText{kTextByteLimit})
        .Bind(kEditAddress, kLabelAddress, &SMTP_SERVER_SETTINGS::ServerAddress, AsAddressText(GetEditLengthLimit()))
        .Bind(kEditPort, kLabelPort, &SMTP_SERVER_SETTINGS::Port, AsNumber{portRange_})
        .Bind(kEditAccount, "", &SMTP_SERVER_SETTINGS::Account, AsText{kUncheckedText})
        .Bind(kEditPassword, kLabelPassword, &SMTP_SERVER_SETTINGS::Password, AsSecret{AsText{kUncheckedText}})
        .Bind(kEditConfirmPassword, "", &SMTP_SERVER_SETTINGS::Password, AsConfirmationOf{this, kEditPassword});
}

bool CSettingSMTPServersDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListServers, .leftButton = kButtonAdd, .middleButton = kButtonModify, .rightButton = kButtonDelete});
    SetMainListId(kListServers);
    InsertNumberedColumns(*item<CListCtrlEx>(kListServers), kColumnTitles);
    setItemText(kStaticPortRange,
                FormatText(QString::fromUtf8(kPortRangeFormat), {portRange_.minimum, portRange_.maximum}));
    LimitIPURLEdit(kEditAddress);
    return true;
}

std::vector<SMTP_SERVER_SETTINGS> CSettingSMTPServersDlg::ReadEntries(const CDataCenter& model) const
{
    return model.SmtpServers;
}

void CSettingSMTPServersDlg::WriteEntries(CDataCenter& model, const std::vector<SMTP_SERVER_SETTINGS>& servers)
{
    model.SmtpServers = servers;
    model.MarkModified();
}

QStringList CSettingSMTPServersDlg::RowTexts(const SMTP_SERVER_SETTINGS& server) const
{
    // The port text comes from the port binding, so the column shows it the same way the edit
    // does.
    return {server.Name, server.Description, server.ServerAddress, Bindings().ColumnText(kEditPort, server)};
}

void CSettingSMTPServersDlg::OnEntryReplaced(CDataCenter& model, const SMTP_SERVER_SETTINGS& before,
                                             const SMTP_SERVER_SETTINGS& after)
{
    model.RenameMailServerReference(before.Name, after.Name);
}

QString CSettingSMTPServersDlg::DeleteRefusal(const SMTP_SERVER_SETTINGS& server) const
{
    const CDataCenter* model = GetDataCenter();
    // No users, or no model to name them, gives an empty text.
    if (server.Users.isEmpty() || !model)
        return {};
    // Appended line by line: a name holding "%" stays as it is.
    QString message = LoadLangString(kStringServerInUse);
    for (const ServiceItemReference& user : server.Users) {
        message += u'\n';
        message +=
            FormatText(QString::fromUtf8(kServerUserFormat), {model->GetResourceName(user.first), user.second + 1,
                                                              model->GetServiceUseName(user.first, user.second)});
    }
    return message;
}

void CSettingSMTPServersDlg::OnEntryRemoved(CDataCenter& model, const SMTP_SERVER_SETTINGS& server)
{
    model.ClearMailServerReference(server.Name);
}
