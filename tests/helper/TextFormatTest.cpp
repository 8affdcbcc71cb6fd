/*
 * Checks FormatText, a printf-style formatter that takes its arguments as a list of mixed kinds,
 * and also FixedRealText and FormatLangString. Most tests build labelled cases and hand them to
 * expectCases. That helper compares each output with its expected text and names the label when
 * they differ. The cases cover integer and real conversions with flags, width and precision, texts
 * and characters, unknown directives, missing or mismatched arguments, star arguments and
 * oversized fields. One test swaps the default QLocale and restores it, so the order of its calls
 * matters.
 */
#include "TextFormat.h"

#include "Validation.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case's output is computed while the initializer list is built, so every FormatText call in
// a list runs before any comparison is made.
struct FormatCase {
    const char* label;
    QString actual;
    QString expected;
};

void expectCases(std::initializer_list<FormatCase> cases)
{
    // EXPECT_EQ instead of an assertion, so every failing case in a list is reported, each tagged
    // with its label.
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.label;
}

TEST(FormatTextTest, FormatsIntegersWithFlagsWidthAndPrecision)
{
    expectCases({
        {"plain", FormatText(u"%d", {42}), "42"},
        {"width", FormatText(u"[%5d]", {42}), "[   42]"},
        {"left", FormatText(u"[%-5d]", {42}), "[42   ]"},
        {"zero pad", FormatText(u"%02d:%02d", {7, 5}), "07:05"},
        {"zero pad after sign", FormatText(u"%05d", {-42}), "-0042"},
        {"plus", FormatText(u"%+d %+d", {5, -5}), "+5 -5"},
        {"blank", FormatText(u"% d", {5}), " 5"},
        {"precision pads digits", FormatText(u"%.2X", {5}), "05"},
        {"precision below digits", FormatText(u"%.2X", {0xABC}), "ABC"},
        {"precision ignores zero flag", FormatText(u"[%08.3d]", {5}), "[     005]"},
        {"precision 0 of 0", FormatText(u"[%.0d]", {0}), "[]"},
        {"hex", FormatText(u"%x %X", {255, 255}), "ff FF"},
        {"alternate hex", FormatText(u"%#x %#X %#x", {255, 255, 0}), "0xff 0XFF 0"},
        {"octal", FormatText(u"%o %#o", {8, 8}), "10 010"},
        {"unsigned", FormatText(u"%u", {3000000000u}), "3000000000"},
        {"signed 64", FormatText(u"%I64d %lld", {std::numeric_limits<qint64>::min(), qint64(1) << 40}),
         "-9223372036854775808 1099511627776"},
        {"unsigned 64 by %d", FormatText(u"%d", {std::numeric_limits<quint64>::max()}), "18446744073709551615"},
        {"long", FormatText(u"%ld", {-123}), "-123"},
    });
}

// -1 through %u gives 4294967295 (2^32-1), so a plain or l length keeps 32 bits, ll keeps 64, h
// keeps 16 (65535) and hh keeps 8 (ff).
TEST(FormatTextTest, ShowsNegativeNumbersInUnsignedConversionsAsTheirBits)
{
    expectCases({
        {"%u of -1", FormatText(u"%u", {-1}), "4294967295"},
        {"%lu of -1", FormatText(u"%lu", {-1}), "4294967295"},
        {"%x of -1", FormatText(u"%x", {-1}), "ffffffff"},
        {"%08X of -2", FormatText(u"%08X", {-2}), "FFFFFFFE"},
        {"%llx of -1", FormatText(u"%llx", {-1}), "ffffffffffffffff"},
        {"%hu of -1", FormatText(u"%hu", {-1}), "65535"},
        {"%hhx of -1", FormatText(u"%hhx", {-1}), "ff"},
    });
}

TEST(FormatTextTest, FormatsRealsLikePrintf)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halfway values round to even at %.0f, so 2.5 gives 2 and 3.5 gives 4. Infinity and NaN
    // ignore the zero flag and pad with spaces: nan in %05f becomes two spaces plus nan.
    expectCases({
        {"default precision", FormatText(u"%f", {1.5}), "1.500000"},
        {"precision", FormatText(u"%.2f", {3.14159}), "3.14"},
        {"width", FormatText(u"[%8.3f]", {-2.5}), "[  -2.500]"},
        {"zero pad", FormatText(u"%08.2f", {-2.5}), "-0002.50"},
        {"plus", FormatText(u"%+.1f", {2.0}), "+2.0"},
        {"round half even like printf", FormatText(u"%.0f %.0f", {2.5, 3.5}), "2 4"},
        {"float argument", FormatText(u"%.3f", {0.1f}), "0.100"},
        {"negative zero", FormatText(u"%.1f", {-0.0}), "-0.0"},
        {"scientific", FormatText(u"%e|%E", {12345.678, 12345.678}), "1.234568e+04|1.234568E+04"},
        {"general", FormatText(u"%g %g %g %g", {0.0001, 1e-5, 123456789.0, 100.0}), "0.0001 1e-05 1.23457e+08 100"},
        {"general precision", FormatText(u"%.3g|%G", {3.14159, 1e-10}), "3.14|1E-10"},
        {"alternate keeps zeros and point", FormatText(u"%#g|%#.0f|%#.0e", {1.0, 3.0, 3.0}), "1.00000|3.|3.e+00"},
        {"infinity", FormatText(u"%f|%5.1F", {inf, -inf}), "inf| -INF"},
        {"nan is not zero padded", FormatText(u"[%05f]", {nan}), "[  nan]"},
    });
}

TEST(FormatTextTest, IgnoresTheLocaleOfTheDesktop)
{
    // The current default is captured first, so the German locale, with its comma decimal point
    // and dot grouping, does not outlive this test.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = FormatText(u"%.1f %g %d %s", {1.5, 2.25, 1234567, 0.5});
    // Restored before the check, so the German default applies only to the one FormatText call
    // under test.
    QLocale::setDefault(previous);
    EXPECT_EQ(text, QStringLiteral("1.5 2.25 1234567 0.5"));
}

TEST(FormatTextTest, FormatsTextsAndCharacters)
{
    // %.1s of an emoji followed by x gives empty text, because the emoji takes two UTF-16 units
    // and one unit would split the pair.
    expectCases({
        {"text", FormatText(u"<%s>", {QStringLiteral("Ölfeld")}), "<Ölfeld>"},
        {"utf-8 literal", FormatText(u"%s", {"Düse"}), "Düse"},
        {"right aligned", FormatText(u"[%5s]", {"ab"}), "[   ab]"},
        {"left aligned", FormatText(u"[%-5s]", {"ab"}), "[ab   ]"},
        {"wide field", FormatText(u"%40s", {"x"}), QString(39, u' ') + u'x'},
        {"precision cuts", FormatText(u"%.2s", {"abcdef"}), "ab"},
        {"precision keeps pairs whole", FormatText(u"[%.1s]", {QStringLiteral("😀x")}), "[]"},
        {"percent in argument stays", FormatText(u"%s", {"100%d"}), "100%d"},
        {"character", FormatText(u"%c%c", {'O', u'K'}), "OK"},
        {"character of text", FormatText(u"%c", {"xyz"}), "x"},
        {"character width", FormatText(u"[%3c]", {'A'}), "[  A]"},
        {"code point beyond 16 bits", FormatText(u"%c", {0x1F600}), QStringLiteral("😀")},
        {"invalid code point", FormatText(u"%c", {0xD800}), QString(QChar(0xFFFD))},
        {"QChar", FormatText(u"%c%s", {QChar(u'é'), QChar(u'!')}), "é!"},
    });
}

TEST(FormatTextTest, CopiesPercentAndUnknownDirectives)
{
    // Anything that is not a complete known directive is copied as written, including a lone % at
    // the end and a directive cut off by the end of the text.
    expectCases({
        {"double percent", FormatText(u"100%%", {}), "100%"},
        {"percent ends the text", FormatText(u"50%", {}), "50%"},
        {"unknown conversion", FormatText(u"%y %d", {3}), "%y 3"},
        {"ends inside directive", FormatText(u"%-5", {3}), "%-5"},
        {"no directive", FormatText(u"plain", {1}), "plain"},
    });
}

TEST(FormatTextTest, FormatsMissingArgumentsAsEmptyOrZero)
{
    // With no arguments, the star in %*d reads 0 as its width and the value also reads as 0, which
    // gives "[0]".
    expectCases({
        {"text and integer", FormatText(u"%s and %d", {}), " and 0"},
        {"width still applies", FormatText(u"[%3d][%3s]", {}), "[  0][   ]"},
        {"real", FormatText(u"%.2f", {}), "0.00"},
        {"character", FormatText(u"[%c]", {}), "[]"},
        {"one of two", FormatText(u"%s=%d", {"Port"}), "Port=0"},
        {"surplus ignored", FormatText(u"%d", {1, 2}), "1"},
        {"star from missing", FormatText(u"[%*d]", {}), "[0]"},
    });
}

TEST(FormatTextTest, ConvertsMismatchedKinds)
{
    // Text is read from its leading digits, after leading blanks (" 255" becomes ff). Reals
    // truncate toward zero (2.9 gives 2, -2.9 gives -2), NaN becomes 0, and 1e30 saturates to the
    // largest unsigned 64-bit value.
    expectCases({
        {"text as integer", FormatText(u"%d", {"42abc"}), "42"},
        {"text as hex", FormatText(u"%x", {" 255"}), "ff"},
        {"text as real", FormatText(u"%.1f", {"2.25x"}), "2.2"},
        {"integer as text", FormatText(u"%s", {-7}), "-7"},
        {"real as text", FormatText(u"%s", {1.5}), "1.5"},
        {"real as integer", FormatText(u"%d %d", {2.9, -2.9}), "2 -2"},
        {"nan as integer", FormatText(u"%d", {std::nan("")}), "0"},
        {"huge real as integer", FormatText(u"%d", {1e30}), "18446744073709551615"},
        {"integer as real", FormatText(u"%.1f", {3}), "3.0"},
    });
}

TEST(FormatTextTest, TakesStarWidthAndPrecisionFromTheArguments)
{
    // A negative star width acts as the '-' flag. A negative star precision counts as no
    // precision, so %f falls back to six decimals.
    expectCases({
        {"width", FormatText(u"[%*d]", {5, 42}), "[   42]"},
        {"negative width aligns left", FormatText(u"[%*d]", {-5, 42}), "[42   ]"},
        {"precision", FormatText(u"%.*f", {2, 3.14159}), "3.14"},
        {"negative precision is none", FormatText(u"%.*f", {-1, 1.5}), "1.500000"},
    });
}

TEST(FormatTextTest, BoundsHugeWidthsAndPrecisions)
{
    // A twelve-digit width must not allocate that many characters; the output stays within 4096
    // and still ends with the value.
    const QString wide = FormatText(u"%999999999999d", {1});
    EXPECT_LE(wide.size(), 4096);
    EXPECT_TRUE(wide.endsWith(u" 1"));
    const QString precise = FormatText(u"%.999999999f", {1e308});
    // Room for the 309 integer digits of 1e308, the decimal point and at most 4096 decimals.
    EXPECT_LE(precise.size(), 309 + 1 + 4096);
    EXPECT_TRUE(precise.startsWith(u"1"));
}

// Fixed decimals, except the largest 32-bit real of either sign (what a value past every one is
// taken as), which keeps the short form the file's notice names instead of its 39 digits.
TEST(FixedRealTextTest, WritesFixedDecimalsAndTheLargestRealInShort)
{
    // The value one step below the maximum still prints all 39 digits in fixed form at precision
    // 0, so only the exact maximum of either sign takes the short form.
    constexpr float kLargest = std::numeric_limits<float>::max();
    expectCases({
        {"decimals", FixedRealText(12.5f, 3), "12.500"},
        {"negative", FixedRealText(-0.25f, 3), "-0.250"},
        {"the largest", FixedRealText(kLargest, 3), "3.4028235e+38"},
        {"the largest negative", FixedRealText(-kLargest, 3), "-3.4028235e+38"},
        {"one below the largest", FixedRealText(std::nextafter(kLargest, 0.0f), 0),
         "340282326356119256160033759537265639424"},
    });
}

TEST(FormatLangStringTest, FormatsTheLanguagePackString)
{
    // An id with no language-pack string gives empty text whatever the arguments are.
    const unsigned kMissingId = 999999;
    EXPECT_TRUE(FormatLangString(kMissingId, 1, "x").isEmpty());
    const QString text = FormatLangString(kStringEditRangeError, QStringLiteral("Port"), 1u, 65535u);
    EXPECT_FALSE(text.isEmpty());
    // The separate arguments must produce the same text as loading the string and formatting it
    // with the same values as one list.
    EXPECT_EQ(text, FormatText(LoadLangString(kStringEditRangeError), {QStringLiteral("Port"), 1u, 65535u}));
}

} // namespace
