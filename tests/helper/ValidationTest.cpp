/*
 * Table-driven GoogleTest cases fix the expected results of the validation helpers. They cover
 * regex matching over UTF-8 bytes, the decimal, email, phone, host-or-IPv4 and byte-length checks,
 * range and input checks that write a language-pack message, and tag-name cleanup. Most tests loop
 * over a local struct array of input and expected result and stream the input into the failure
 * output, so a failing row names itself. The message tests seed the output string with kStale
 * before each call, which tells a check that left the caller's message alone apart from one that
 * replaced it. appearsInOrder lets a test confirm that a formatted line holds its arguments in
 * order without fixing the language pack's wording.
 */
#include "Validation.h"

#include "LanguagePack.h"
#include "TextFormat.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A recognisable earlier message, ending in CRLF like the real lines. After a passing check the
// message must still equal it, and after a failing check it must be gone entirely, which also
// rules out appending.
const QString kStale = QStringLiteral("stale message\r\n");

// True when every part occurs in the text, each after the one before.
bool appearsInOrder(const QString& text, const QStringList& parts)
{
    // Each search starts where the previous part ended, so parts cannot overlap or reuse one spot.
    // For example, in "Port 1 to 65535" with parts {"Port", "1", "65535"}: "Port" is found at 0
    // and from becomes 4; "1" is found at 5 and from becomes 6; "65535" is found at 10.
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return false;
        // Skipping the whole previous part is what makes a repeated part, such as the label given
        // twice, need two separate occurrences.
        from = at + part.size();
    }
    return true;
}

// The rows fix byte-wise matching: "." counts bytes, so one two-byte character matches "^..$", and
// a non-ASCII letter falls outside [A-Za-z]. A pattern that does not compile yields false instead
// of an error, and "$" keeps its usual meaning of also matching before a final line feed.
TEST(RegexMatchTest, MatchesUtf8BytesWithoutUtfMode)
{
    const struct {
        const char* subject;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"abc123", "\\d+", true},     // anywhere in the subject
        {"abc", "^b", false},         // anchors are the pattern's own
        {"ABC", "abc", false},        // case-sensitive
        {"12\n", "^\\d+$", true},     // $ also before a final line feed
        {"1\n2", "1.2", false},       // . does not match a line feed
        {"Öl", "^[A-Za-z]+$", false}, // non-ASCII is no letter
        {"Ö", "^..$", true},          // one character, two bytes
        {"Öl", "^\xC3\x96l$", true},  // pattern bytes meet subject bytes
        {"abc", "(", false},          // does not compile
        {"", "^$", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegexMatch(QString::fromUtf8(c.subject), QString::fromUtf8(c.pattern)), c.expected)
            << c.subject << " ~ " << c.pattern;
}

// Expected rules: an optional single leading minus, then at least one digit, then optionally a dot
// followed by up to maxDecimals digits; a bare trailing dot counts when maxDecimals is above 0. A
// maxDecimals of 0 or below means integers only. Spaces, commas, a second dot and a leading dot
// are all refused.
TEST(IsValidDecimalTest, AcceptsIntegersAndUpToMaxDecimalsAfterADot)
{
    const struct {
        const char* text;
        int maxDecimals;
        bool expected;
    } cases[] = {
        {"3.14", 2, true},
        {"-3", 2, true},
        {"12", 2, true},
        {"-12", 2, true},
        {"12.", 2, true},
        {"1.5", 2, true},
        {"-0.25", 2, true},
        {"3.145", 2, false},
        {"-", 2, false},
        {".5", 2, false},
        {"12x", 2, false},
        {"1,5", 2, false},
        {"1x5", 2, false},
        {"", 2, false},
        {"1.5.", 2, false},
        {"--1", 2, false},
        {" 1", 2, false},
        {"1.", 1, true},
        {"1.25", 1, false},
        // No decimals: integers only, instead of a pattern that refuses everything.
        {"12", 0, true},
        {"-12", 0, true},
        {"0", 0, true},
        {"1.5", 0, false},
        {"12.", 0, false},
        {"", 0, false},
        {"x", 0, false},
        {"7", -1, true},
        {"7.5", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidDecimal(QString::fromUtf8(c.text), c.maxDecimals), c.expected)
            << '"' << c.text << "\" with " << c.maxDecimals << " decimals";
}

// IsValidEmail searches for an address anywhere in the text, so a display name or surrounding
// words still pass. Any row with a semicolon is refused, even a single address with a trailing
// one. The domain must end in at least two letters.
TEST(IsValidEmailTest, FindsAnAddressAnywhereButRefusesLists)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"operator@example.com", true},
        {"first.last+tag_x@mail.example.org", true},
        {"Jane Doe <jane@example.com>", true},
        {"write to x@example.com today", true},
        {"a@example.com;b@example.com", false},
        {"a@example.com;", false},
        {"plainaddress", false},
        {"a@example", false},
        {"a@example.c", false},
        {"@example.com", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// One address as mail programs write it: a display name before it in angle brackets, a comment
// after it in parentheses; never a second address, a list separator or brackets without an address.
TEST(IsValidEmailAddressTest, TakesADisplayNameOrACommentAroundOneAddress)
{
    // The rows expect that a comma inside the display name is fine while a comma between two
    // addresses is not. A semicolon or line feed anywhere refuses the text, as does a second
    // address, including one inside the comment, or brackets that are empty or unbalanced.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"RTU 7 <rtu7@plant.org>", true},
        {"rtu8@plant.org (pump house)", true},
        {"<rtu7@plant.org>", true},
        {"RTU 7<rtu7@plant.org>", true},
        {"rtu8@plant.org(pump house)", true},
        {"RTU 7 <rtu7@plant.org> (pump house)", true},
        {"Pumpe Süd, Nord <rtu7@plant.org>", true},
        {"rtu8@plant.org ()", true},
        {"RTU 7 <>", false},
        {"<>", false},
        {"RTU 7 <rtu7@plant.org", false},
        {"RTU 7 rtu7@plant.org>", false},
        {"rtu8@plant.org (pump house", false},
        {"rtu8@plant.org pump house", false},
        {"(pump house) rtu8@plant.org", false},
        {"a@plant.org <b@plant.org>", false},
        {"<a@plant.org> <b@plant.org>", false},
        {"a@plant.org (b@plant.org)", false},
        {"a@plant.org, b@plant.org", false},
        {"RTU;7 <rtu7@plant.org>", false},
        {"rtu8@plant.org (pump;house)", false},
        {"RTU\n7 <rtu7@plant.org>", false},
        {"RTU 7 <rtu7@plant>", false},
        {"RTU 7", false},
        {"(pump house)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmailAddress(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// The alarm pages take one address as the whole text; its domain ends in 2 to 63 letters.
TEST(IsValidEmailAddressTest, TakesTheWholeTextWithADomainEndingOfTwoToSixtyThreeLetters)
{
    // Sixty-three letters is the longest accepted domain ending; the row that adds one more
    // letter, 64, is the step past the limit.
    const QString ending63(63, QLatin1Char('a'));
    const struct {
        QString text;
        bool expected;
    } cases[] = {
        {QStringLiteral("rtu@plant.example"), true},
        {QStringLiteral("alarm.desk@works.industries"), true},
        {QStringLiteral("ops+rtu_7@mail.plant-3.co"), true},
        {QStringLiteral("rtu@plant.") + ending63, true},
        {QStringLiteral("rtu@plant.") + ending63 + QLatin1Char('a'), false},
        {QStringLiteral("rtu@plant.e"), false},
        {QStringLiteral("rtu@plant.example7"), false},
        {QStringLiteral("rtu@plant"), false},
        {QStringLiteral("rtu@plant.example x"), false},
        {QStringLiteral("rtu@plant.example;ops@plant.example"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        // Every row that passes the strict check must also pass the lenient one when wrapped as
        // "Desk <address>". For these inputs, this ties the two checks together: the strict one
        // accepts nothing the lenient one would refuse.
        EXPECT_EQ(IsValidEmailAddress(c.text), c.expected) << c.text.toStdString();
        // The lenient check finds the same address inside a longer text.
        if (c.expected)
            EXPECT_TRUE(IsValidEmail(QStringLiteral("Desk <%1>").arg(c.text))) << c.text.toStdString();
    }
}

// Expected rules: at most one plus, only at the start, then 2 to 20 digits and nothing else. The
// 20- and 21-digit rows are the bound and the step past it, and "1" and "+" test the lower end.
TEST(IsValidPhoneNumberTest, AcceptsAnOptionalPlusAndTwoToTwentyDigits)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"+12", true},
        {"12", true},
        {"12345678901234567890", true},
        {"+12345678901234567890", true},
        {"123456789012345678901", false},
        {"1", false},
        {"+", false},
        {"", false},
        {"12 34", false},
        {"12-34", false},
        {"++12", false},
        {"12+", false},
        {"(01)234", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidPhoneNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Digits and dots only are an address, held to four parts of 0 to 255; anything else is a host
// name of letter-digit-hyphen labels. Each limit is tried at its end and one step past it.
TEST(IsHostNameOrIPv4Test, TakesAWholeAddressOrAHostNameByItsLabels)
{
    // A label of 63 letters is the longest accepted; appending one letter gives the refused
    // 64-letter row.
    const QString label63(63, u'a');
    // Three 63-letter labels plus a 61-letter label plus three dots give 189 + 61 + 3 = 253
    // characters, the longest accepted name. Adding one "b" makes 254, which is refused.
    const QString longest = label63 + u'.' + label63 + u'.' + label63 + u'.' + QString(61, u'b'); // 253
    // Text made only of digits and dots must pass as an address, so "10" and "10.0.0" fail even
    // though "ntp1" passes as a name. A leading zero in a part ("010") is still accepted.
    const struct {
        QString text;
        bool expected;
    } cases[] = {
        {"10.0.0.1", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"010.1.1.1", true},
        {"256.1.1.1", false},
        {"999.1.1.1", false},
        {"1.1.1.256", false},
        {"10.0.0.", false},
        {".10.0.0.1", false},
        {"10.0.0", false},
        {"10.0.0.1.5", false},
        {"1000.1.1.1", false},
        {"10", false},
        {"pool.example", true},
        {"ntp1", true},
        {"time-a.example.org", true},
        {"1pool.example", true},
        {"10.0.0.1a", true}, // letters make it a name: each label is a valid one
        {"-pool.example", false},
        {"pool-.example", false},
        {"pool..example", false},
        {"pool.example.", false},
        {"pool_1.example", false},
        {"pool example", false},
        {"p\u00F6ol.example", false},
        {"", false},
        {label63 + ".example", true},
        {label63 + "a.example", false},
        {longest, true},
        {longest + u'b', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHostNameOrIPv4(c.text), c.expected) << c.text.toStdString();
}

// Lengths count UTF-8 bytes, not QString units. "Ö" takes 2, each of the two CJK characters 3, and
// the emoji 4, so "aÖ日😀" is 1 + 2 + 3 + 4 = 10 bytes: it fits in 10 but not in 9. A negative limit
// refuses even one letter.
TEST(FitsByteLengthTest, CountsUtf8Bytes)
{
    const struct {
        const char* text;
        int maxBytes;
        bool expected;
    } cases[] = {
        {"abc", 3, true},    {"abcd", 3, false},  {"", 0, true},      {"a", 0, false}, {"Ö", 1, false},
        {"Ö", 2, true},      {"日本", 6, true},   {"日本", 5, false}, {"😀", 4, true},  {"😀", 3, false},
        {"aÖ日😀", 10, true}, {"aÖ日😀", 9, false}, {"a", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsByteLength(QString::fromUtf8(c.text), c.maxBytes), c.expected)
            << c.text << " in " << c.maxBytes << " bytes";
}

// The leading integer is read leniently: leading spaces, a plus sign, leading zeros and trailing
// text are accepted, and empty text reads as 0. Values past 32 bits must still fail instead of
// wrapping into range; 4294967296 fails even for the full 0 to 0xFFFFFFFF range.
TEST(CheckEditRangeTest, AcceptsTheLeadingIntegerInsideTheRange)
{
    const struct {
        const char* text;
        quint32 minimum;
        quint32 maximum;
        bool passes;
    } cases[] = {
        {"0", 1, 65535, false},
        {"1", 1, 65535, true},
        {"65535", 1, 65535, true},
        {"65536", 1, 65535, false},
        {"-1", 1, 65535, false},
        {"4294967296", 1, 65535, false},
        {"", 1, 65535, false}, // reads as 0
        {"  42 ms", 1, 65535, true},
        {"+42", 1, 65535, true},
        {"000000000000000065535", 1, 65535, true},
        // Beyond 64 bits the lenient parser wraps this to 1; it is still far out of range.
        {"18446744073709551617", 1, 65535, false},
        {"4294967295", 0, 0xFFFFFFFF, true},
        {"4294967296", 0, 0xFFFFFFFF, false},
        {"-0", 0, 10, true},
        {"3000000000", 2999999999u, 3000000001u, true}, // compared unsigned
    };
    for (const auto& c : cases) {
        // The message is reset every row, so each row proves on its own whether the message was
        // left alone or replaced.
        QString message = kStale;
        const int result =
            CheckEditRange(QString::fromUtf8(c.text), c.minimum, c.maximum, message, QStringLiteral("Port"));
        EXPECT_EQ(result, c.passes ? kS_OK : kE_FAIL) << '"' << c.text << '"';
        if (c.passes)
            EXPECT_EQ(message, kStale) << c.text;
        else
            EXPECT_EQ(message, FormatLangString(kStringEditRangeError, QStringLiteral("Port"), c.minimum, c.maximum))
                << c.text;
    }
}

TEST(CheckEditRangeTest, ReplacesTheMessageWithLabelMinimumAndMaximum)
{
    QString message = kStale;
    EXPECT_EQ(CheckEditRange(QStringLiteral("0"), 1, 65535, message, QStringLiteral("Listen port")), kE_FAIL);
    // This pins kE_FAIL to the bit pattern 0x80004005 read as int, so callers that compare against
    // that constant stay in step.
    EXPECT_EQ(kE_FAIL, static_cast<int>(0x80004005u));
    EXPECT_FALSE(message.contains(u"stale"));
    EXPECT_TRUE(appearsInOrder(message, {"Listen port", "1", "65535"})) << qPrintable(message);
    // An unfilled placeholder would leave a "%" in the text shown to the user.
    EXPECT_FALSE(message.contains(u'%')) << qPrintable(message);
}

// The fixture fixes one label, pattern and message, so each test passes only the text and, where
// needed, a length.
class ValidateInputDataTest : public testing::Test {
protected:
    // A letter, then letters or digits.
    const QString pattern_ = QStringLiteral("^[A-Za-z][A-Za-z0-9]");
    const QString label_ = QStringLiteral("Tag name");
    QString message_ = kStale;

    // The default limit of 16 matches the "16 characters" the overlong message below expects.
    bool Validate(const QString& text, quint16 maxLength = 16)
    {
        return ValidateInputData(label_, text, maxLength, pattern_, message_);
    }
};

TEST_F(ValidateInputDataTest, AcceptsUpToMaxLengthAndLeavesTheMessage)
{
    // Sixteen characters is exactly the limit; the 17-character text in the next test is the step
    // past it.
    EXPECT_TRUE(Validate(QStringLiteral("Abcdefghij123456")));
    EXPECT_TRUE(Validate(QStringLiteral("A")));
    EXPECT_TRUE(Validate(QStringLiteral("ab"), 2));
    EXPECT_EQ(message_, kStale);
}

TEST_F(ValidateInputDataTest, ReplacesTheMessageForEmptyAndOverlongTexts)
{
    // Empty text gets the no-entry line, not the length or pattern message, and the whole message
    // is replaced, with its CRLF ending.
    EXPECT_FALSE(Validate(QString()));
    EXPECT_EQ(message_, QStringLiteral("No entry in \"Tag name\": this field needs a value.\r\n"));

    EXPECT_FALSE(Validate(QStringLiteral("Abcdefghij1234567")));
    EXPECT_EQ(message_, QStringLiteral("Invalid \"Tag name\".\n\"Tag name\" only support maximum 16 characters\r\n"));
}

TEST_F(ValidateInputDataTest, RefusesWhatThePatternDoesNotAdmit)
{
    // The expected text comes from the language pack with the label passed for both arguments, so
    // the test follows the pack's wording instead of a copy of it.
    const QString expected = FormatLangString(kStringPatternError, label_, label_) + QStringLiteral("\r\n");
    // The refused texts cover a leading digit, a space, an underscore, a non-ASCII letter and
    // trailing punctuation.
    const char* refused[] = {"1abc", "Ab c", "Ab_c", "Öl", "abc!"};
    for (const char* text : refused) {
        message_ = kStale;
        EXPECT_FALSE(Validate(QString::fromUtf8(text))) << text;
        EXPECT_EQ(message_, expected) << text;
    }
    // This checks that the label is really written twice, not once standing in for both arguments.
    EXPECT_TRUE(appearsInOrder(expected, {label_, label_})) << qPrintable(expected);
}

TEST(MessageLineTest, GivesNoLineWithoutALabel)
{
    // With no label, each builder returns an empty string, so lines for unlabelled fields add
    // nothing when concatenated. FormatInvalidNameLine is the exception and must give a real
    // CRLF-ended line.
    const QString none;
    EXPECT_TRUE(FormatRangeErrorLine(none, 1, 10).isEmpty());
    EXPECT_TRUE(FormatLimitErrorLine(none, 10).isEmpty());
    EXPECT_TRUE(FormatInvalidItemLine(none).isEmpty());
    EXPECT_TRUE(FormatItemErrorLine(none).isEmpty());
    EXPECT_TRUE(FormatPatternErrorLine(none, QStringLiteral("x#")).isEmpty());
    EXPECT_TRUE(FormatMessageLine(kStringPatternError, none, QStringLiteral("x#")).isEmpty());
    // A name is not a label: it always gives a line.
    EXPECT_TRUE(FormatInvalidNameLine(none).endsWith(u"\r\n"));
    EXPECT_GT(FormatInvalidNameLine(none).size(), 2);
}

// The fields left empty in one message are named once each, in one sentence at the place of the
// first; the other lines keep their words and order.
TEST(MessageLineTest, EmptyFieldsAreNamedOnceInOneSentence)
{
    // Ordinary lines that must pass through the fold unchanged and in place.
    const QString port = QStringLiteral("Port: the value must be between 1 and 65535.\r\n");
    const QString name = QStringLiteral("Name: already in use or reserved; choose another.\r\n");
    const struct {
        const char* label;
        QString message;
        QString folded;
    } cases[] = {
        {"none empty", port + name, port + name},
        {"one", FormatNoEntryLine(QStringLiteral("Local port")),
         QStringLiteral("No entry in \"Local port\": this field needs a value.\r\n")},
        {"two", FormatNoEntryLine(QStringLiteral("User name")) + FormatNoEntryLine(QStringLiteral("Password")),
         QStringLiteral("No entry in \"User name\" and \"Password\": each of these fields needs a value.\r\n")},
        {"four between other lines, one twice",
         port + FormatNoEntryLine(QStringLiteral("User name")) + FormatNoEntryLine(QStringLiteral("Password")) + name +
             FormatNoEntryLine(QStringLiteral("From")) + FormatNoEntryLine(QStringLiteral("Password")) +
             FormatNoEntryLine(QStringLiteral("Subject")),
         port +
             QStringLiteral("No entry in \"User name\", \"Password\", \"From\" and \"Subject\": each of these "
                            "fields needs a value.\r\n") +
             name},
        {"a label with a colon and quotes", FormatNoEntryLine(QStringLiteral("Mode \"A\": x")),
         QStringLiteral("No entry in \"Mode \"A\": x\": this field needs a value.\r\n")},
    };
    // Expected folding: one empty field keeps the singular sentence; two are joined with "and";
    // more use commas and a final "and". A repeated field is named once, and the merged sentence
    // sits where the first no-entry line was, between the other lines. A label holding a colon and
    // quotes must not confuse the fold.
    for (const auto& c : cases)
        EXPECT_EQ(FoldNoEntryLines(c.message), c.folded) << c.label;
    // An unlabelled field gives no no-entry line, like the other builders.
    EXPECT_TRUE(FormatNoEntryLine(QString()).isEmpty()) << "a field without a label";
}

TEST(MessageLineTest, FormatsTheLanguagePackStringWithItsArgumentsInOrder)
{
    // The parts follow the pack string's argument order, not the builder's parameter order. The
    // pattern line names the value before the label, although both builders take the label first.
    const struct {
        const char* builder;
        QString line;
        QStringList parts;
    } cases[] = {
        {"range", FormatRangeErrorLine(QStringLiteral("Baud rate"), 1200, 115200), {"Baud rate", "1200", "115200"}},
        {"limit", FormatLimitErrorLine(QStringLiteral("Tag count"), 4294967295u), {"Tag count", "4294967295"}},
        {"invalid name", FormatInvalidNameLine(QStringLiteral("AI#1")), {"AI#1"}},
        {"invalid item", FormatInvalidItemLine(QStringLiteral("Slave ID")), {"Slave ID"}},
        {"item error", FormatItemErrorLine(QStringLiteral("Server IP")), {"Server IP"}},
        {"pattern", FormatPatternErrorLine(QStringLiteral("Tag name"), QStringLiteral("x y")), {"x y", "Tag name"}},
        {"message",
         FormatMessageLine(kStringPatternError, QStringLiteral("Label"), QStringLiteral("Value")),
         {"Value", "Label"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.line.endsWith(u"\r\n")) << c.builder;
        EXPECT_TRUE(appearsInOrder(c.line, c.parts)) << c.builder << ": " << qPrintable(c.line);
        // chopped(2) drops the CRLF already checked, so the remaining tests see only the sentence.
        const QString withoutEnd = c.line.chopped(2);
        EXPECT_FALSE(withoutEnd.contains(u'%')) << c.builder << ": " << qPrintable(c.line);
        // The line must be longer than its arguments joined together; for the range row that is
        // "Baud rate", "1200" and "115200", 19 characters. Without this, an empty pack string
        // would leave only the arguments and still pass the order check.
        EXPECT_GT(withoutEnd.size(), c.parts.join(QString()).size()) << c.builder << ": the string's own words";
    }
}

TEST(MessageLineTest, LanguagePackHoldsEveryValidationString)
{
    // Each id used by the validation builders and the character rules must load a non-empty string
    // from the pack.
    const unsigned ids[] = {kStringLimitError,       kStringRangeError,         kStringInvalidItem,
                            kStringItemError,        kStringPatternError,       kStringEditRangeError,
                            kStringCharacterRule,    kStringWordCharactersRule, kStringPrintableAsciiRule,
                            kStringTagNameCharacters};
    for (unsigned id : ids)
        EXPECT_FALSE(LoadLangString(id).isEmpty()) << id;
}

TEST(TagNameAlphabetTest, OnlyAsciiLettersDigitsAndUnderscore)
{
    // Expected alphabet: ASCII letters, digits and underscore; empty text passes, since only the
    // characters are judged. The rows "@", "[", "`" and "{" are the ASCII neighbours just outside
    // A–Z and a–z, so a range check that is off by one fails them.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {"Pump_1", true},
        {"_9aZ", true},
        {"", true},
        {"Pump 1", false},
        {"Pump-1", false},
        {"Pump.1", false},
        {"a@", false},
        {"a[", false},
        {"a`", false},
        {"a{", false},
        {QStringLiteral("P\u00fcmpe"), false},
        {QStringLiteral("\uff21"), false}, // fullwidth A
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasOnlyTagNameCharacters(c.text), c.valid) << c.text.toStdString();
}

TEST(MakeValidTagNameTest, AbbreviatesAndKeepsOnlyTagNameCharacters)
{
    // The rows fix each abbreviation exactly, including where an underscore does or does not
    // follow it; the lowercase phrase is not abbreviated. Characters outside the tag alphabet,
    // including spaces, punctuation and non-ASCII letters, are dropped, not replaced. A leading
    // digit is kept, and all-space or empty text gives an empty name.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Read/Write Coil 1", "RW_Coil1"},
        {"System Register 2", "SR2"},
        {"Internal Register x", "IR_x"},
        {"Read Only Input 3", "R_Input3"},
        {"Internal Register 5 Read/Write", "IR_5RW_"},
        {"system register 2", "systemregister2"}, // case-sensitive
        {"Temp (°C) #1!", "TempC1"},
        {"Überdruck-Alarm_2", "berdruckAlarm_2"},
        {"9 lives", "9lives"},
        {"  ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeValidTagName(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

} // namespace
