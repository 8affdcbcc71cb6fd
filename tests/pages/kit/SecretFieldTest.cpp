// The line by which every page that takes a password or PIN refuses a character its stored form
// cannot keep.
#include "SecretField.h"

#include "LanguagePack.h"

#include <gtest/gtest.h>

namespace {

TEST(SecretFieldTest, NamesTheFieldAndTheFirstCharacterBeyond255)
{
    const struct {
        QString secret;
        QStringList named; // empty: the secret is taken
    } cases[] = {
        {QStringLiteral("Paß é\u00FF"), {}},
        {QString(), {}},
        {QStringLiteral("Pa€ß密"), {QStringLiteral("\"€\""), QStringLiteral("U+20AC")}},
        {QStringLiteral("a\U0001F511"), {QStringLiteral("\"\U0001F511\""), QStringLiteral("U+1F511")}},
    };
    for (const auto& c : cases) {
        const QString line = SecretCharacterLine(c.secret, QStringLiteral("SIM PIN"));
        EXPECT_EQ(line.isEmpty(), c.named.isEmpty()) << c.secret.toStdString();
        for (const QString& part : c.named)
            EXPECT_TRUE(line.contains(part)) << line.toStdString();
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.startsWith(QStringLiteral("SIM PIN"))) << line.toStdString();
            EXPECT_TRUE(line.endsWith(QStringLiteral("\r\n")));
        }
    }
}

} // namespace
