// Words from outside the program among its own words: a direction control or a right-to-left
// letter in one cannot turn the text around it. The expected texts are written out: "<FSI>" and
// "<PDI>" stand for U+2068 and U+2069, the other controls for themselves.
#include "OutsideWord.h"

#include <gtest/gtest.h>

namespace {

// The text with "<XXX>" written for the controls the cases name.
QString bidi(const char* written)
{
    QString text = QString::fromUtf8(written);
    const struct {
        const char* name;
        char16_t code;
    } controls[] = {
        {"<FSI>", 0x2068}, {"<PDI>", 0x2069}, {"<RLO>", 0x202E}, {"<LRE>", 0x202A},
        {"<PDF>", 0x202C}, {"<RLI>", 0x2067}, {"<RLM>", 0x200F}, {"<ALM>", 0x061C},
    };
    for (const auto& control : controls)
        text.replace(QLatin1String(control.name), QString(QChar(control.code)));
    return text;
}

TEST(OutsideWordTest, AWordThatCouldTurnDirectionIsIsolatedItsStrayControlsShown)
{
    const struct {
        const char* label;
        const char* word;
        const char* isolated;
    } cases[] = {
        {"a left-to-right word stays as it is", "ulTEK 4117-T 1.0", "ulTEK 4117-T 1.0"},
        {"the empty word", "", ""},
        {"an override that leads the word", "<RLO>41M-2116-T", "<FSI>[U+202E]41M-2116-T<PDI>"},
        {"an override ended inside the word stays", "a<RLO>bc<PDF>d", "<FSI>a<RLO>bc<PDF>d<PDI>"},
        {"an end of an isolate the word did not open", "<PDI><RLO>x", "<FSI>[U+2069][U+202E]x<PDI>"},
        {"an end of an embedding with nothing open", "x<PDF>", "<FSI>x[U+202C]<PDI>"},
        {"a mark inside the isolate stays", "a<RLM>1", "<FSI>a<RLM>1<PDI>"},
        {"right-to-left letters alone", "\u05E9\u05DC\u05D5\u05DD", "<FSI>\u05E9\u05DC\u05D5\u05DD<PDI>"},
        {"an isolate ending closes the embedding opened in it", "<RLI>a<LRE>b<PDI>", "<FSI><RLI>a[U+202A]b<PDI><PDI>"},
        {"each line is isolated on its own", "<RLO>a\nb<PDF>", "<FSI>[U+202E]a<PDI>\n<FSI>b[U+202C]<PDI>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsolatedWord(bidi(c.word)), bidi(c.isolated)) << c.label;
}

// What a widget shows of a text made elsewhere: a control that pairs up within its line stays, one
// that would turn the rest of the line is shown as a mark, and a mark only inside an isolate.
TEST(OutsideWordTest, ShownTextKeepsOnlyControlsThatPairUpWithinTheirLine)
{
    const struct {
        const char* label;
        const char* text;
        const char* shown;
    } cases[] = {
        {"no control", "Slot1: ulTEK 1.0", "Slot1: ulTEK 1.0"},
        {"an isolated word", "Slot1: <FSI>[U+202E]x<PDI> (1.0)", "Slot1: <FSI>[U+202E]x<PDI> (1.0)"},
        {"an override left open", "Name:<RLO>Main, PID:0", "Name:[U+202E]Main, PID:0"},
        {"an override ended on its line", "Name:<RLO>Main<PDF>, PID:0", "Name:<RLO>Main<PDF>, PID:0"},
        {"an override ended only on the next line", "a<RLO>b\nc<PDF>d", "a[U+202E]b\nc[U+202C]d"},
        {"a mark outside an isolate", "version <ALM>1.0", "version [U+061C]1.0"},
        {"a mark inside one", "<FSI>a<RLM><PDI> 1.0", "<FSI>a<RLM><PDI> 1.0"},
        {"isolates crossed with embeddings", "<LRE>a<FSI>b<PDF>c<PDI>", "[U+202A]a<FSI>b[U+202C]c<PDI>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithDirectionControlsShown(bidi(c.text)), bidi(c.shown)) << c.label;
}

// A right-to-left letter outside the first plane (a surrogate pair) turns direction as much as
// Hebrew does; a left-to-right one does not, and a lone surrogate is no letter.
TEST(OutsideWordTest, LettersOfEveryPlaneAreJudgedByTheirDirection)
{
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    const struct {
        const char* label;
        QString word;
        bool isolated;
    } cases[] = {
        {"Hebrew", QStringLiteral("\u05D0\u05D1 1.0"), true},
        {"Adlam U+1E900", QString::fromUcs4(U"\U0001E900\U0001E901 2.1"), true},
        {"Hanifi Rohingya U+10D00", QString::fromUcs4(U"\U00010D00 2.1"), true},
        {"Old Hungarian U+10C80", QString::fromUcs4(U"\U00010C80"), true},
        {"Cypriot U+10800", QString::fromUcs4(U"x\U00010800"), true},
        {"mathematical bold A U+1D400, left to right", QString::fromUcs4(U"\U0001D400 1.0"), false},
        {"a lone high surrogate at the end", QStringLiteral("ulTEK") + QChar(0xD83A), false},
        {"a lone high surrogate after Adlam", QString::fromUcs4(U"\U0001E900") + QChar(0xD83A), true},
        {"Latin", QStringLiteral("ulTEK 4117-T"), false},
    };
    for (const auto& c : cases) {
        const QString expected = c.isolated ? fsi + c.word + pdi : c.word;
        EXPECT_EQ(IsolatedWord(c.word), expected) << c.label;
    }
}

// Isolated words shown again change no more: what a list shows of a line it was given made so.
TEST(OutsideWordTest, AnIsolatedWordPassesTheShownTextUnchanged)
{
    for (const char* word : {"<RLO>evil", "<PDI><PDI>x<RLI>", "a<RLM>b\n<LRE>c", "\u05D0 1.0"}) {
        const QString line = QStringLiteral("Slot1: ") + IsolatedWord(bidi(word)) + QStringLiteral(" 1.0");
        EXPECT_EQ(WithDirectionControlsShown(line), line) << word;
    }
}

} // namespace
