#pragma once
// Project files as a colleague's installation writes and opens them: configuration and tool
// version "1.9.0", each password character one byte (exclusive-or 0x5C, two uppercase hex digits).

#include "HostileProjectFiles.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <iterator>

namespace ExchangedProjectFiles {

// A password as typed and as stored. The stored bytes of all but the first two also spell UTF-8
// text ("9FE0" would be "ü").
struct StoredSecret {
    const char16_t* text;
    const char* hex;
};

inline constexpr StoredSecret kSecrets[] = {
    {u"é", "B5"},
    {u"ü", "A0"},
    {u"éü-Ã¼", "B5A0719FE0"},
    {u"Ã¼", "9FE0"},
    {u"KÃ¤se", "179FF82F39"},
    {u"Ã©tÃ©", "9FF5289FF5"},
    {u"Â§x", "9EFB24"},
};
inline constexpr size_t kSecretCount = std::size(kSecrets);

// The secrets of one file, each place holding another one of the table.
struct SecretsOfFile {
    const StoredSecret& mail; // the e-mail alarm's password
    const StoredSecret& smtp; // the first SMTP server's password
    const StoredSecret& pin;  // the SMS PIN
};

inline SecretsOfFile SecretsForFile(size_t index)
{
    return {kSecrets[index % kSecretCount], kSecrets[(index + 1) % kSecretCount],
            kSecrets[(index + 2) % kSecretCount]};
}

// The product that has the e-mail alarm, the SMTP servers and the SMS alarm.
inline const QString kCellularModel = QStringLiteral("ulTEK 2301-HSPA-C-T");

// Typed "mail", "smtp" and "2468": where the colleague's secrets go.
inline constexpr char kMailMarker[] = "<Password Result=\"313D3530\"";
inline constexpr char kSmtpMarker[] = "<Password Result=\"2F31282C\"";
inline constexpr char kPinMarker[] = "<PIN Result=\"6E686A64\"";

inline void AddMarkedSecrets(CDataCenter& model)
{
    model.AlarmMail.Password = QStringLiteral("mail");
    SMTP_SERVER_SETTINGS server;
    server.Name = QStringLiteral("Plant mail");
    server.Account = QStringLiteral("plant");
    server.Password = QStringLiteral("smtp");
    model.SmtpServers.push_back(server);
    model.AlarmSms.PIN = QStringLiteral("2468");
}

// The one match of the pattern replaced; false when it has not exactly one.
inline bool ReplaceOnce(QByteArray& text, const QString& pattern, const QByteArray& to)
{
    QString edited = QString::fromUtf8(text);
    const QRegularExpression expression(pattern);
    if (edited.count(expression) != 1)
        return false;
    text = edited.replace(expression, QString::fromUtf8(to)).toUtf8();
    return true;
}

// The colleague's file of a new cellular project named "Pump" with the secrets, written at the
// path; empty when it could not be made. The root and the tool version are written out here, so
// that a writer of ours that wrote them otherwise is told apart.
inline QByteArray ColleaguesFile(const QString& path, const SecretsOfFile& secrets)
{
    QByteArray text = HostileProjectFiles::SavedNewProject(path, kCellularModel, AddMarkedSecrets);
    const auto stored = [](const char* element, const StoredSecret& secret) {
        return "<" + QByteArray(element) + " Result=\"" + QByteArray(secret.hex) + '"';
    };
    const bool made =
        ReplaceOnce(text, QStringLiteral("<Project [^>]*>"),
                    "<Project Result=\"Pump\" ConfigVersion=\"1.9.0\" MaxSlotCount=\"0\">") &&
        ReplaceOnce(text, QStringLiteral("<CfgToolVersion [^>]*>"), "<CfgToolVersion Result=\"1.9.0\" />") &&
        ReplaceOnce(text, QRegularExpression::escape(QLatin1String(kMailMarker)), stored("Password", secrets.mail)) &&
        ReplaceOnce(text, QRegularExpression::escape(QLatin1String(kSmtpMarker)), stored("Password", secrets.smtp)) &&
        ReplaceOnce(text, QRegularExpression::escape(QLatin1String(kPinMarker)), stored("PIN", secrets.pin));
    return made && HostileProjectFiles::WriteAll(path, text) ? text : QByteArray();
}

// Steps 3 and 4 of opening in an installation of version 1.9.0: the file opens as its own, with
// neither the tool notice nor the older-file question, only when both versions are that text in
// any letter case.
inline bool OpensAsCurrent(const QByteArray& file)
{
    const QString text = QString::fromUtf8(file);
    const QRegularExpressionMatch config =
        QRegularExpression(QStringLiteral("<Project\\b[^>]*\\sConfigVersion=\"([^\"]*)\"")).match(text);
    const QRegularExpressionMatch tool =
        QRegularExpression(QStringLiteral("<CfgToolVersion Result=\"([^\"]*)\"")).match(text);
    const QString version = QStringLiteral("1.9.0");
    return config.hasMatch() && tool.hasMatch() && config.captured(1).compare(version, Qt::CaseInsensitive) == 0 &&
           tool.captured(1).compare(version, Qt::CaseInsensitive) == 0;
}

} // namespace ExchangedProjectFiles
