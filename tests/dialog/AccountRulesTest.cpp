/*
 * Checks two validation functions on their own, without any dialog or device. IsValidDeviceAddress
 * takes dotted text with four decimal parts of 0 to 255. CollectAccountComplaints returns one line
 * for each rule that a user name, a password and an optional confirmation break, and an empty
 * string when all of them pass. The expected texts are built from the same language strings, so
 * the tests follow that wording.
 */
#include "AccountRules.h"

#include "LanguagePack.h"
#include "TextFormat.h"

#include <gtest/gtest.h>

namespace {

// "01" passes but "001" fails, surrounding blanks are trimmed, and each part in turn is tried at
// 256.
TEST(DeviceAddressCheckTest, AcceptsFourDecimalPartsUpTo255)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"192.168.127.254", true}, {"01.2.3.4", true},   {" 10.0.0.1 ", true},
        {"255.255.255.255", true}, {"256.1.1.1", false}, {"1.2.3", false},
        {"001.2.3.4", false},      {"", false},          {"   ", false},
        {"1.2.3.4.5", false},      {"-1.2.3.4", false},  {"1.2.3.4x", false},
        // Each part from its lowest to one past its highest, and each range of the rule at both ends.
        {"0.0.0.0", true},         {"240.249.250.254", true}, {"99.100.199.200", true},
        {"1.256.1.1", false},      {"1.1.256.1", false},      {"1.1.1.256", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidDeviceAddress(QString::fromLatin1(c.text)), c.valid) << c.text;
}

// Builds the single-field message for the label given, in the same wording as the combined one
// below.
QString noEntry(const char* label)
{
    return QStringLiteral("No entry in \"%1\": this field needs a value.\r\n").arg(QLatin1String(label));
}

const QString kNoEntries =
    QStringLiteral("No entry in \"User Name\" and \"Password\": each of these fields needs a value.\r\n");

// The limit is 29: a 30-character name gets this message with the name quoted in it.
QString userNameTooLong(const QString& name)
{
    return QStringLiteral("Invalid \"%1\".\n\"User Name\" only support maximum 29 characters\r\n").arg(name);
}

// Fills the two placeholders of the language string with that id and adds the line end each
// complaint carries.
QString patternEntry(unsigned id, const QString& first, const QString& second)
{
    return FormatLangString(id, first, second) + "\r\n";
}

// The device's own rule, named in full: the FTP accounts' rule shares the string.
const QString kPasswordRule = QStringLiteral(
    "Password: the text entered for Password may hold only letters, digits and underscores, 1 to 63 of them.\r\n");

const QString kPasswordTooLong =
    QStringLiteral("Invalid \"Password\".\n\"Password\" only support maximum 64 character\r\n");

// Each broken rule yields one line: a 64-character password is within the 64 of the length rule
// but breaks the 1-to-63 pattern, while 65 characters give the length message and not the pattern
// line as well.
TEST(AccountRulesTest, NamesEachFailedRuleOnce)
{
    // 'a' and 28 'b's make 29 characters starting with a letter, the longest name allowed.
    const QString letter29 = QStringLiteral("a") + QString(28, u'b');
    const QString letter30 = letter29 + u'c';
    const QString word63(63, u'x');
    const QString userPattern = patternEntry(704, QStringLiteral("1abc"), QStringLiteral("User Name"));
    const QString passwordPattern = kPasswordRule;
    const struct {
        const char* label;
        QString user;
        QString password;
        QString expected;
    } cases[] = {
        {"29-character name and 63-character password", letter29, word63, QString()},
        {"one-letter name and one-character password", QStringLiteral("a"), QStringLiteral("p"), QString()},
        {"no name", QString(), QStringLiteral("pw"), noEntry("User Name")},
        {"no password", QStringLiteral("root"), QString(), noEntry("Password")},
        {"30-character name", letter30, QStringLiteral("pw"), userNameTooLong(letter30)},
        {"name starting with a digit", QStringLiteral("1abc"), QStringLiteral("pw"), userPattern},
        {"64-character password fails the pattern", QStringLiteral("root"), QString(64, u'x'), passwordPattern},
        {"65-character password", QStringLiteral("root"), QString(65, u'x'), kPasswordTooLong},
        {"blank in the password", QStringLiteral("root"), QStringLiteral("a b"), passwordPattern},
        {"punctuation in the password", QStringLiteral("root"), QStringLiteral("a!"), passwordPattern},
        {"both empty", QString(), QString(), kNoEntries},
    };
    // With no confirmation given, no confirmation check is made.
    for (const auto& c : cases)
        EXPECT_EQ(CollectAccountComplaints(c.user, c.password, std::nullopt), c.expected) << c.label;
}

// "Secret!" against "other" gives the mismatch line first and then the pattern line for '!', and
// the password itself appears in neither line.
TEST(AccountRulesTest, ConfirmationMustMatchAndThePasswordIsNeverShown)
{
    const QString secret = QStringLiteral("Secret!");
    const QString complaints = CollectAccountComplaints(QStringLiteral("root"), secret, QStringLiteral("other"));
    EXPECT_EQ(complaints,
              LoadLangString(635) + "\r\n" + kPasswordRule);
    EXPECT_FALSE(complaints.contains(secret));
    EXPECT_TRUE(CollectAccountComplaints(QStringLiteral("root"), QStringLiteral("pw"), QStringLiteral("pw")).isEmpty());
}

} // namespace
