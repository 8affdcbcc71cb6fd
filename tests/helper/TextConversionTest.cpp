/*
 * These tests pin how text and numbers convert for the project file's reader and writer. The
 * leading-number parsers take ASCII digits after optional white space and a sign, and stop at the
 * first character that does not fit. Values past a type's range are clamped to that type's limit,
 * and a NumberTaken reports how many characters were read and whether clamping happened.
 * FloatToString is checked under a German locale and must round-trip through ParseLeadingDouble.
 * Splitting, marker extraction, line-ending, hex, decimal-rounding and IP-field helpers are
 * checked on their edge cases.
 */
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// A sign must touch the digits: "- 3" reads as 0, like text with no digits at all. Trailing
// characters such as "x" or a space are ignored.
TEST(ParseLeadingIntTest, ReadsLikeTheCRuntime)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"502", 502}, {"  -12x", -12}, {" 7 ", 7}, {"a", 0}, {"", 0}, {"+3", 3}, {"- 3", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingInt(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(ParseLeadingInt64(QStringLiteral("4294967296")), 4294967296LL);
}

// The same text is clamped separately for each width. For example, 4294967296 (2^32) is exact as
// 64 bits but becomes INT_MAX as int, and -2147483649, one below INT_MIN, becomes INT_MIN.
TEST(ParseLeadingIntTest, SaturatesOutOfRangeValues)
{
    const struct {
        const char* text;
        qint64 int64;
        int int32;
    } cases[] = {
        {"18446744073709551617", INT64_MAX, INT_MAX}, {"-99999999999999999999", INT64_MIN, INT_MIN},
        {"9223372036854775807", INT64_MAX, INT_MAX},  {"-9223372036854775808", INT64_MIN, INT_MIN},
        {"4294967296", 4294967296LL, INT_MAX},        {"-2147483649", -2147483649LL, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLeadingInt64(QString::fromLatin1(c.text)), c.int64) << c.text;
        EXPECT_EQ(ParseLeadingInt(QString::fromLatin1(c.text)), c.int32) << c.text;
    }
}

// SplitString replaces what out held, which "stale" shows. Empty text still gives one empty piece,
// a trailing comma gives a trailing empty piece, and spaces around pieces are kept.
TEST(SplitStringTest, KeepsEveryPieceUntrimmed)
{
    const struct {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"", {QString()}},
        {"1,,3", {"1", "", "3"}},
        {"a,", {"a", ""}},
        {" a , b", {" a ", " b"}},
    };
    for (const auto& c : cases) {
        QStringList out{QStringLiteral("stale")};
        SplitString(out, QString::fromUtf8(c.text));
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

// Each piece reads like ParseLeadingInt, so " 1" gives 1 and "x" gives 0 instead of being dropped.
// The 99 already in out is replaced.
TEST(SplitStringTest, ConvertsPiecesToInts)
{
    QVector<int> out{99};
    SplitStringToInts(out, QStringLiteral("502, 1,x,-4"));
    EXPECT_EQ(out, (QVector<int>{502, 1, 0, -4}));
}

// The count is set even when no list comes back. "ab" holds no delimiter, so the result is empty
// but count is 1, and the trailing dot in "a.b." adds an empty third piece.
TEST(SplitToStringArrayTest, CountsPiecesAndReturnsNoArrayWithoutDelimiter)
{
    int count = 0;
    EXPECT_EQ(SplitToStringArray(QStringLiteral("a.b"), u'.', count), (QStringList{"a", "b"}));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(SplitToStringArray(QStringLiteral("ab"), u'.', count).isEmpty());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(SplitToStringArray(QStringLiteral("a.b."), u'.', count).size(), 3);
    EXPECT_EQ(count, 3);
}

// The return is the index where the inner text starts. In "[a[b]" the second "[" at index 2 is the
// one nearest "]", so the inner text "b" starts at 3. When no end marker is found the result is -1
// and out is emptied. A search from index 2 of "[a][b]" finds "[" at 3 and returns 4.
TEST(ExtractBetweenTest, TakesTheInnerBeginMarker)
{
    QString out;
    EXPECT_EQ(ExtractBetween(QStringLiteral("x[ab]y"), 0, QStringLiteral("["), QStringLiteral("]"), out), 2);
    EXPECT_EQ(out, QStringLiteral("ab"));
    EXPECT_EQ(ExtractBetween(QStringLiteral("[a[b]"), 0, QStringLiteral("["), QStringLiteral("]"), out), 3);
    EXPECT_EQ(out, QStringLiteral("b"));
    out = QStringLiteral("stale");
    EXPECT_EQ(ExtractBetween(QStringLiteral("[ab"), 0, QStringLiteral("["), QStringLiteral("]"), out), -1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(ExtractBetween(QStringLiteral("[a][b]"), 2, QStringLiteral("["), QStringLiteral("]"), out), 4);
    EXPECT_EQ(out, QStringLiteral("b"));
}

// No check is made for an existing "\r": the "\r\n" already in the text becomes "\r\r\n".
TEST(ConvertLfToCrLfTest, PrefixesEveryLineFeed)
{
    EXPECT_EQ(ConvertLfToCrLf(QStringLiteral("a\nb\r\n")), QStringLiteral("a\r\nb\r\r\n"));
}

// The output is plain decimal without grouping at each width's extremes. CharToWString treats 0xFF
// as the signed value -1, and UCharToWString treats it as 255.
TEST(NumberTextTest, WritesPlainDecimal)
{
    EXPECT_EQ(IntToWString(-2147483647 - 1), QStringLiteral("-2147483648"));
    EXPECT_EQ(ULongToWString(4294967295u), QStringLiteral("4294967295"));
    EXPECT_EQ(Int64ToWString(-9000000000LL), QStringLiteral("-9000000000"));
    EXPECT_EQ(ShortToWString(-32768), QStringLiteral("-32768"));
    EXPECT_EQ(UShortToWString(65535), QStringLiteral("65535"));
    EXPECT_EQ(CharToWString(static_cast<qint8>(0xFF)), QStringLiteral("-1"));
    EXPECT_EQ(UCharToWString(0xFF), QStringLiteral("255"));
}

// Any non-hex character gives -1, including the x of "0x". Empty text gives 0. Nine digits,
// 0x100000000, give 0 rather than -1.
TEST(HexTextToIntTest, ReadsHexDigitsOnly)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"ff", 255},     {"FF", 255}, {"", 0}, {"0x10", -1}, {"1g", -1}, {"7fffffff", 0x7fffffff},
                 {"100000000", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HexTextToInt(QByteArray(c.text)), c.expected) << c.text;
}

// Base 0 takes a "0x" prefix as hexadecimal. Both a value past 32 bits and "-1" end as 4294967295.
TEST(ParseULongTest, FollowsBaseAndSaturates)
{
    quint32 value = 0;
    ParseULong(QStringLiteral("ff"), value, 16);
    EXPECT_EQ(value, 255u);
    ParseULong(QStringLiteral("0x10"), value, 0);
    EXPECT_EQ(value, 16u);
    ParseULong(QStringLiteral("99999999999"), value, 10);
    EXPECT_EQ(value, 4294967295u);
    ParseULong(QStringLiteral("-1"), value, 10);
    EXPECT_EQ(value, 4294967295u);
}

// Six digits as files always had them, more only where six would not read back as the same float.
TEST(FloatToStringTest, WritesSixSignificantDigitsWhereTheyReadBackInAnyLocale)
{
    // German uses a comma as its decimal separator in both Qt and the C runtime. The expected
    // texts still use a point, so FloatToString must not follow either locale. Both settings are
    // reset after the loop.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"},
                 {-4.0f, "-4"},
                 {15.0f, "15"},
                 {0.1f, "0.1"},
                 {1.5f, "1.5"},
                 {1000000.0f, "1e+06"},
                 {0.00001f, "1e-05"},
                 {1234567.0f, "1234567"},
                 {123456.0f, "123456"},
                 {0.0001f, "0.0001"},
                 {0.1234567f, "0.1234567"},
                 {16777215.0f, "16777215"},
                 {3.4028235e38f, "3.4028235e+38"},
                 {1e-45f, "1.4013e-45"}};
    // Six significant digits are used unless they fail to read back. For example, 1234567 as six
    // digits would be 1.23457e+06, another float, so seven are written, while 123456 needs six.
    // The smallest float, 1e-45f, reads back from 1.4013e-45.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToString(c.value), QString::fromLatin1(c.text)) << c.text;
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
}

// ParseLeadingDouble stops at the comma of "1,5", giving 1.0. It takes 3 from "3e", leaving an
// exponent without digits unread.
TEST(ParseLeadingDoubleTest, ReadsEveryFormFloatToStringWrites)
{
    for (float value : {0.0f, -4.0f, 0.1f, 1.5f, 1000000.0f, 0.00001f, 1234567.0f, 0.1234567f, 3.4028235e38f, 1e-45f})
        EXPECT_EQ(static_cast<float>(ParseLeadingDouble(FloatToString(value))), value) << value;
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("  2.5abc")), 2.5);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("1,5")), 1.0);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("x")), 0.0);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(QStringLiteral("3e")), 3.0);
}

// How much of the text each conversion took, and whether the number lay past its type: what the
// project file's reader names. Every kind reads the same text; a row gives what each takes.
TEST(NumberTakenTest, EachConversionTellsWhatItReadAndWhetherItSaturated)
{
    // read counts characters taken, leading spaces and sign included, so "  -7" gives 4. beyond is
    // set when the value was clamped.
    struct Taken {
        qsizetype read;
        bool beyond;
    };
    // Only ASCII digits count, so Arabic-Indic digits read 0 characters. The unsigned parser
    // accepts "-4294967295" but marks "-4294967296" beyond. The int parsers read 2 characters of
    // "-1e39" and 1 of "3.4028235e38". 3.4028236e38 is beyond only for the 32-bit real. 1e-400
    // underflows without being beyond.
    const struct {
        const char* text;
        Taken int32, int64, unsigned32, real, real32;
    } cases[] = {
        {"150", {3, false}, {3, false}, {3, false}, {3, false}, {3, false}},
        {"2,5", {1, false}, {1, false}, {1, false}, {1, false}, {1, false}},
        {"2.5abc", {1, false}, {1, false}, {1, false}, {3, false}, {3, false}},
        {"  -7", {4, false}, {4, false}, {4, false}, {4, false}, {4, false}},
        {"1 000", {1, false}, {1, false}, {1, false}, {1, false}, {1, false}},
        {"\u0661\u0660\u0660", {0, false}, {0, false}, {0, false}, {0, false}, {0, false}},
        {"1\u0665\u0660", {1, false}, {1, false}, {1, false}, {1, false}, {1, false}},
        {"", {0, false}, {0, false}, {0, false}, {0, false}, {0, false}},
        {".", {0, false}, {0, false}, {0, false}, {0, false}, {0, false}},
        {"2147483647", {10, false}, {10, false}, {10, false}, {10, false}, {10, false}},
        {"2147483648", {10, true}, {10, false}, {10, false}, {10, false}, {10, false}},
        {"-2147483649", {11, true}, {11, false}, {11, false}, {11, false}, {11, false}},
        {"4294967295", {10, true}, {10, false}, {10, false}, {10, false}, {10, false}},
        {"4294967296", {10, true}, {10, false}, {10, true}, {10, false}, {10, false}},
        {"-4294967295", {11, true}, {11, false}, {11, false}, {11, false}, {11, false}},
        {"-4294967296", {11, true}, {11, false}, {11, true}, {11, false}, {11, false}},
        {"9223372036854775808", {19, true}, {19, true}, {19, true}, {19, false}, {19, false}},
        {"3.4028235e38", {1, false}, {1, false}, {1, false}, {12, false}, {12, false}},
        {"3.4028236e38", {1, false}, {1, false}, {1, false}, {12, false}, {12, true}},
        {"-1e39", {2, false}, {2, false}, {2, false}, {5, false}, {5, true}},
        {"1e400", {1, false}, {1, false}, {1, false}, {5, true}, {5, true}},
        {"1e-400", {1, false}, {1, false}, {1, false}, {6, false}, {6, false}},
    };
    const auto expect = [](const char* kind, const NumberTaken& taken, const Taken& expected, const char* text) {
        EXPECT_EQ(taken.read, expected.read) << kind << " " << text;
        EXPECT_EQ(taken.beyondRange, expected.beyond) << kind << " " << text;
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The one NumberTaken is reused across the five calls, so each call must set both fields
        // for its row to be checked on its own.
        NumberTaken taken;
        ParseLeadingInt(text, &taken);
        expect("int", taken, c.int32, c.text);
        ParseLeadingInt64(text, &taken);
        expect("int64", taken, c.int64, c.text);
        ParseULongText(text, 10, &taken);
        expect("unsigned", taken, c.unsigned32, c.text);
        ParseLeadingDouble(text, &taken);
        expect("real", taken, c.real, c.text);
        ParseLeadingFloat(text, &taken);
        expect("32-bit real", taken, c.real32, c.text);
    }
}

// A real past what its type holds is the largest one with its sign, never an infinity.
TEST(NumberTakenTest, RealsPastTheirTypeAreTheLargestWithTheirSign)
{
    // Clamping gives the largest finite value of the type with the text's sign. An underflow such
    // as 1e-400 gives 0 instead.
    EXPECT_EQ(ParseLeadingFloat(QStringLiteral("3.4028236e38")), 3.4028235e38f);
    EXPECT_EQ(ParseLeadingFloat(QStringLiteral("-3.4028236e38")), -3.4028235e38f);
    EXPECT_EQ(ParseLeadingFloat(QStringLiteral("3.4028235e38")), 3.4028235e38f);
    EXPECT_EQ(ParseLeadingDouble(QStringLiteral("1e400")), 1.7976931348623157e308);
    EXPECT_EQ(ParseLeadingDouble(QStringLiteral("-1e400")), -1.7976931348623157e308);
    EXPECT_EQ(ParseLeadingDouble(QStringLiteral("1e-400")), 0.0);
    // The clamped float writes back as 3.4028235e+38, which ParseLeadingFloat reads as the same
    // value.
    EXPECT_EQ(FloatToString(ParseLeadingFloat(QStringLiteral("3.4028236e38"))), QStringLiteral("3.4028235e+38"));
}

// Halves are rounded on the digits written: the nearest binary values of 2.35 and 1.15 lie below
// the half, of 2.675 and 1.005 too; away from zero on both sides of it.
TEST(RoundDecimalTextTest, RoundsHalvesOfTheWrittenDigitsAwayFromZero)
{
    // Rounding works on the decimal digits as written, so 2.35 gives 2.4 although its nearest
    // double lies below the half. A carry can add a digit, as 9.95 to 10.0 shows. A zero result
    // carries no minus sign. Text with no number gives zero with the requested decimals. An
    // exponent shifts the digits before rounding, so 235e-2 gives 2.4, and a huge negative
    // exponent gives 0.0.
    const struct {
        const char* text;
        int decimals;
        const char* rounded;
    } cases[] = {
        {"-2.35", 1, "-2.4"},       {"2.35", 1, "2.4"},     {"-0.75", 1, "-0.8"},  {"0.05", 1, "0.1"},
        {"-0.05", 1, "-0.1"},       {"2.25", 1, "2.3"},     {"1.15", 1, "1.2"},    {"1.14999", 1, "1.1"},
        {"-1.26", 1, "-1.3"},       {"0.04", 1, "0.0"},     {"-0.04", 1, "0.0"},   {"9.95", 1, "10.0"},
        {"-99.96", 1, "-100.0"},    {"2.675", 2, "2.68"},   {"1.005", 2, "1.01"},  {"1.004999", 2, "1.00"},
        {"12", 1, "12.0"},          {"12.", 2, "12.00"},    {"0.5", 0, "1"},       {"-0.5", 0, "-1"},
        {"0.49", 0, "0"},           {"007.25", 1, "7.3"},   {" +3.45x", 1, "3.5"}, {"", 1, "0.0"},
        {"abc", 2, "0.00"},         {"-", 1, "0.0"},        {".5", 0, "1"},        {"2.35e1", 1, "23.5"},
        {"235e-2", 1, "2.4"},       {"-1.15E0", 1, "-1.2"}, {"5e-2", 1, "0.1"},    {"4e-2", 1, "0.0"},
        {"1e-999999999", 1, "0.0"}, {"3e", 1, "3.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundDecimalText(QString::fromLatin1(c.text), c.decimals), QLatin1String(c.rounded))
            << c.text << " to " << c.decimals;
    }
}

TEST(RoundDecimalTextTest, ItsValueIsTheNearestDoubleOfTheRoundedText)
{
    // The double is the one nearest the rounded text, so 1.15 to one decimal gives exactly the
    // double for 1.2. For -0.04 it is a positive zero.
    EXPECT_EQ(ParseRoundedDecimal(QStringLiteral("-2.35"), 1), -2.4);
    EXPECT_EQ(ParseRoundedDecimal(QStringLiteral("1.15"), 1), 1.2);
    EXPECT_EQ(ParseRoundedDecimal(QStringLiteral("1.005"), 2), 1.01);
    EXPECT_FALSE(std::signbit(ParseRoundedDecimal(QStringLiteral("-0.04"), 1))) << "no negative zero";
}

// Missing parts become 0, as in 192.168.1. A single part, 10, is blank with all octets 0. 300
// keeps only its low byte, 44, and a fifth part is ignored. Default fields give empty text.
TEST(IPAddressFieldsTest, ConvertsControlFieldsAndText)
{
    const struct {
        const char* text;
        bool blank;
        std::array<quint8, 4> octets;
    } cases[] = {
        {"192.168.1", false, {192, 168, 1, 0}},
        {"10", true, {0, 0, 0, 0}},
        {"300.1.1.1", false, {44, 1, 1, 1}},
        {"1.2.3.4.5", false, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        const IPAddressFields fields = IPAddressFieldsFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(fields.blank, c.blank) << c.text;
        EXPECT_EQ(fields.octets, c.octets) << c.text;
    }
    EXPECT_EQ(IPAddressFieldsToText(IPAddressFieldsFromText(QStringLiteral("192.168.1"))),
              QStringLiteral("192.168.1.0"));
    EXPECT_TRUE(IPAddressFieldsToText(IPAddressFields{}).isEmpty());
}

} // namespace
