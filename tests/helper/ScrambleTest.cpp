#include "Scramble.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ScrambleTest, MatchesTheStoredFormOfAsciiSecrets)
{
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", ""},
        {"abc", "3D3E3F"},
        {"admin", "3D38313532"},
        {"1234", "6D6E6F68"},
        {"Password1", "0C3D2F2F2B332E386D"},
        {"a\\b", "3D003E"}, // '\' scrambles to the zero byte and the text goes on after it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrambleToHex(QString::fromUtf8(c.text)), QString::fromUtf8(c.hex)) << c.text;
        for (const ScrambledForm form : {ScrambledForm::SingleByte, ScrambledForm::Utf8})
            EXPECT_EQ(UnscrambleFromHex(QString::fromUtf8(c.hex), form), QString::fromUtf8(c.text)) << c.hex;
    }
    EXPECT_EQ(UnscrambleFromHex("3d3e3f", ScrambledForm::SingleByte), "abc") << "lower-case digits";
}

TEST(ScrambleTest, RoundTripsEveryCharacterFrom1To255)
{
    QString all;
    for (char16_t code = 1; code <= 255; ++code) {
        const QString text(QChar{code});
        const std::optional<QString> hex = ScrambleToHex(text);
        ASSERT_TRUE(hex) << int(code);
        EXPECT_EQ(hex->size(), 2) << int(code);
        EXPECT_EQ(UnscrambleFromHex(*hex, ScrambledForm::SingleByte), text) << int(code);
        all += text;
    }
    EXPECT_EQ(ScrambleToHex(all)->size(), 2 * all.size());
    EXPECT_EQ(UnscrambleFromHex(*ScrambleToHex(all), ScrambledForm::SingleByte), all);
}

// "9FE0" is "Ã¼" one byte per character and "ü" in UTF-8: each form reads its own, whatever the
// bytes look like. Bytes that are no UTF-8 in an older file were written one byte per character.
TEST(ScrambleTest, EachFormReadsItsOwnBytes)
{
    const struct {
        const char* hex;
        const char16_t* singleByte;
        const char16_t* utf8;
    } cases[] = {
        {"9FE0", u"Ã¼", u"ü"},
        {"0C3D9FC3", u"PaÃ\u009F", u"Paß"},
        {"9FF5", u"Ã©", u"é"},
        {"0C3D83", u"Paß", u"Paß"}, // no UTF-8
        {"B5", u"é", u"é"},
        {"BEDEF0", u"\u00E2\u0082¬", u"€"},
    };
    for (const auto& c : cases) {
        const QString hex = QString::fromLatin1(c.hex);
        EXPECT_EQ(UnscrambleFromHex(hex, ScrambledForm::SingleByte), QString::fromUtf16(c.singleByte)) << c.hex;
        EXPECT_EQ(UnscrambleFromHex(hex, ScrambledForm::Utf8), QString::fromUtf16(c.utf8)) << c.hex;
    }
    EXPECT_EQ(ScrambleToHex(QStringLiteral("Ã¼")), QStringLiteral("9FE0"));
    EXPECT_EQ(ScrambleToHex(QStringLiteral("ü")), QStringLiteral("A0"));
}

TEST(ScrambleTest, ATextWithoutSingleByteFormIsNotScrambled)
{
    EXPECT_EQ(FirstCharacterWithoutSingleByteForm(QStringLiteral("Paß é\u00FF")), std::nullopt);
    EXPECT_EQ(FirstCharacterWithoutSingleByteForm(QString()), std::nullopt);
    EXPECT_EQ(FirstCharacterWithoutSingleByteForm(QStringLiteral("ab€c密")), U'€');
    EXPECT_EQ(FirstCharacterWithoutSingleByteForm(QStringLiteral("a\U0001F511")), U'\U0001F511');
    EXPECT_EQ(FirstCharacterWithoutSingleByteForm(QString(QChar(0))), U'\0');
    for (const QString& text : {QStringLiteral("é€"), QStringLiteral("a\U0001F511"), QString(QChar(0))})
        EXPECT_EQ(ScrambleToHex(text), std::nullopt) << text.toStdString();
}

// "ZZ" was read as an empty password and "123" as "1203": what is no stored form is refused.
TEST(ScrambleTest, HexThatIsNoStoredFormIsRefused)
{
    for (const char* hex : {"ZZ", "123", "3D3", "3DZZ3E", "3D 3E", "G1", "5C", "3D5C3E", "0x3D", " 3D"}) {
        for (const ScrambledForm form : {ScrambledForm::SingleByte, ScrambledForm::Utf8})
            EXPECT_EQ(UnscrambleFromHex(QString::fromLatin1(hex), form), std::nullopt) << hex;
    }
}

} // namespace
