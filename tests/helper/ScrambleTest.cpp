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
        EXPECT_EQ(UnscrambleFromHex(QString::fromUtf8(c.hex)), QString::fromUtf8(c.text)) << c.hex;
    }
    EXPECT_EQ(UnscrambleFromHex("3d3e3f"), "abc") << "lower-case digits";
}

TEST(ScrambleTest, RoundTripsEveryCharacterFrom1To255)
{
    QString all;
    for (char16_t code = 1; code <= 255; ++code) {
        const QString text(QChar{code});
        const std::optional<QString> hex = ScrambleToHex(text);
        ASSERT_TRUE(hex) << int(code);
        EXPECT_EQ(hex->size(), 2) << int(code);
        EXPECT_EQ(UnscrambleFromHex(*hex), text) << int(code);
        all += text;
    }
    EXPECT_EQ(ScrambleToHex(all)->size(), 2 * all.size());
    EXPECT_EQ(UnscrambleFromHex(*ScrambleToHex(all)), all);
}

// Bytes that happen to spell UTF-8 were read as UTF-8: "9FE0" came back as "ü" and was saved as
// "A0". Every byte is one character, whatever the bytes look like.
TEST(ScrambleTest, EveryByteIsOneCharacterEvenWhereTheBytesSpellUtf8)
{
    const struct {
        const char16_t* text;
        const char* hex;
    } cases[] = {
        {u"ü", "A0"},
        {u"Ã¼", "9FE0"},
        {u"PaÃ\u009F", "0C3D9FC3"},
        {u"Paß", "0C3D83"},
        {u"KÃ¤se", "179FF82F39"},
        {u"\u00E2\u0082¬", "BEDEF0"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ScrambleToHex(text), QString::fromLatin1(c.hex)) << c.hex;
        EXPECT_EQ(UnscrambleFromHex(QString::fromLatin1(c.hex)), text) << c.hex;
    }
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
    for (const char* hex : {"ZZ", "123", "3D3", "3DZZ3E", "3D 3E", "G1", "5C", "3D5C3E", "0x3D", " 3D"})
        EXPECT_EQ(UnscrambleFromHex(QString::fromLatin1(hex)), std::nullopt) << hex;
}

} // namespace
