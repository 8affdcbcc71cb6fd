// The case-blind index keys: equal exactly when the texts fold alike, however long the texts and
// wherever the characters stand against the pieces the folding is made in.
#include "NoCaseKey.h"
#include "TagTable.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

QString Repeated(QChar character, qsizetype count)
{
    return QString(count, character);
}

TagRecord Named(const QString& name)
{
    TagRecord record;
    record.TagName = name;
    return record;
}

} // namespace

// The key folds character by character and compares the folding piece by piece: the same as
// folding the whole text while each character folds as Qt's text folding does, to a text of its
// own length.
TEST(NoCaseKeyTest, EachCharacterFoldsAsInTextAndKeepsItsLength)
{
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const QString character = QString::fromUcs4(&code, 1);
        const char32_t folded = QChar::toCaseFolded(code);
        const QString foldedCharacter = QString::fromUcs4(&folded, 1);
        ASSERT_EQ(foldedCharacter.size(), character.size()) << std::hex << unsigned(code);
        ASSERT_EQ(character.toCaseFolded(), foldedCharacter) << std::hex << unsigned(code);
    }
}

TEST(NoCaseKeyTest, KeysAreEqualExactlyWhenTheTextsFoldAlike)
{
    const QString kelvin = QString(QChar(0x212A));            // folds to "k"
    const QString deseret = QString::fromUcs4(U"\U00010400"); // folds to U+10428
    const QString deseretSmall = QString::fromUcs4(U"\U00010428");
    const qsizetype piece = 256;
    const struct {
        const char* label;
        QString stored;
        QString asked;
        bool equal;
    } cases[] = {
        {"short, other case", "Tank_1", "tANK_1", true},
        {"short, other letter", "Tank_1", "Tank_2", false},
        {"beyond ASCII", QStringLiteral("Äpfel_Über"), QStringLiteral("äPFEL_üBER"), true},
        {"a sign that folds to ASCII", "Oven_" + kelvin, "oven_k", true},
        {"sharp s is not ss", QStringLiteral("Straße"), QStringLiteral("STRASSE"), false},
        {"long, case differs at the end", Repeated('A', 3 * piece) + "x", Repeated('a', 3 * piece) + "X", true},
        {"long, letter differs at the end", Repeated('A', 3 * piece) + "x", Repeated('a', 3 * piece) + "y", false},
        {"long, letter differs at a piece's start", Repeated('A', piece) + "b" + Repeated('A', piece),
         Repeated('a', piece) + "c" + Repeated('a', piece), false},
        {"long, one longer", Repeated('A', 2 * piece), Repeated('a', 2 * piece + 1), false},
        {"long beyond ASCII", Repeated(QChar(0xC4), 2 * piece + 7), Repeated(QChar(0xE4), 2 * piece + 7), true},
        {"ASCII piece against a folded one", Repeated('K', piece) + Repeated('x', piece),
         Repeated(kelvin.front(), piece) + Repeated('X', piece), true},
        {"a pair across a piece's end", Repeated('A', piece - 1) + deseret + "z",
         Repeated('a', piece - 1) + deseretSmall + "Z", true},
        {"a pair across a piece's end, other pair", Repeated('A', piece - 1) + deseret,
         Repeated('a', piece - 1) + QString::fromUcs4(U"\U00010429"), false},
        {"a lone surrogate against U+FFFD", Repeated('A', 10) + QChar(0xD801) + "z",
         Repeated('a', 10) + QChar(0xFFFD) + "z", false},
        {"a lone surrogate at a piece's end", Repeated('A', piece - 1) + QChar(0xD801) + "z",
         Repeated('a', piece - 1) + QChar(0xD801) + "Z", true},
    };
    for (const auto& c : cases) {
        const NoCaseKey stored(c.stored);
        const NoCaseKey asked(c.asked);
        EXPECT_EQ(stored == asked, c.equal) << c.label;
        if (c.equal) {
            EXPECT_EQ(qHash(stored, 7), qHash(asked, 7)) << c.label;
        }

        // The table's name index finds the tag by any spelling that folds alike, and only by it.
        TagTable table;
        table.push_back(Named(Repeated('Q', 300)));
        table.push_back(Named(c.stored));
        EXPECT_EQ(table.HasNameNoCase(c.asked), c.equal) << c.label;
        EXPECT_NE(table.FirstNamed(c.stored), nullptr) << c.label;
    }
}

// A table of many tags, each name long and differing from the others only near its end, grows
// its index step by step and still tells every name.
TEST(NoCaseKeyTest, ATableOfLongNamesFindsEachInAnyCase)
{
    const QString prefix = Repeated('p', 1000);
    TagTable table;
    for (int i = 0; i < 200; ++i)
        table.push_back(Named(prefix + QString::number(i)));
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(table.HasNameNoCase(prefix.toUpper() + QString::number(i))) << i;
    EXPECT_FALSE(table.HasNameNoCase(prefix + "200"));
}
