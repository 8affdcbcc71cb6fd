// A number edit's check: an optional number is out of range when empty, a required one is
// missing (647) when empty; a text that is not whole in the form the program writes numbers in
// (a decimal comma, another script's digits, a sign it does not write, letters) is named as no
// number, never taken as its leading part; a number of that form out of range gets the range.
#include "PageConversions.h"
#include "Validation.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

QString notANumber(const char* typed)
{
    return QStringLiteral("Port: \"%1\" is no number this field takes. Type it in the digits 0-9, with a \"-\" "
                          "only in front (such as 250).\r\n")
        .arg(QString::fromUtf8(typed));
}

TEST(NumberConversionTest, AnEmptyRequiredNumberIsMissingRatherThanOutOfRange)
{
    const SettingTriple port{502, 1, 65535};
    const QString range = FormatRangeErrorLine(QStringLiteral("Port"), 1, 65535);
    const QString missing = QStringLiteral("No entry in \"Port\": this field needs a value.\r\n");
    const struct {
        const char* typed;
        QString optional;
        QString required;
    } cases[] = {
        {"", range, missing},
        {"   ", range, missing},
        {"0", range, range},
        {"65536", range, range},
        {"5x", notANumber("5x"), notANumber("5x")},
        {"2,5", notANumber("2,5"), notANumber("2,5")},
        {"1.000,5", notANumber("1.000,5"), notANumber("1.000,5")},
        {"2.5", notANumber("2.5"), notANumber("2.5")},
        {"1٥٠", notANumber("1٥٠"), notANumber("1٥٠")},
        {"٥٠٠", notANumber("٥٠٠"), notANumber("٥٠٠")},
        {"２", notANumber("２"), notANumber("２")},
        {"+502", notANumber("+502"), notANumber("+502")},
        {"--5", notANumber("--5"), notANumber("--5")},
        {"-5", range, range},
        {"1", QString(), QString()},
        {" 502 ", QString(), QString()},
        {"65535", QString(), QString()},
    };
    QLineEdit edit;
    for (const auto& c : cases) {
        edit.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(AsNumber{port}.Check(edit, QStringLiteral("Port")), c.optional) << c.typed;
        if (c.optional.isEmpty()) {
            quint32 stored = 0;
            AsNumber{port}.Store(edit, stored);
            EXPECT_EQ(QString::number(stored), QString::fromUtf8(c.typed).trimmed()) << "stored as shown";
        }
        EXPECT_EQ(AsRequiredNumber(port).Check(edit, QStringLiteral("Port")), c.required) << c.typed;
    }
    edit.setText(QStringLiteral("-2147483648"));
    EXPECT_EQ(AsRequiredNumber().Check(edit, QStringLiteral("Timeout")), QString()) << "any whole number by default";
}

} // namespace
