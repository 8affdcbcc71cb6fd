// The check that a file's bytes are text: the first byte that is not is named by its offset,
// wherever it stands against the words the check reads at once.
#include "XMLSourceText.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

namespace {

// What the check says of the bytes: "ok", or the trace reason ("byte 9 is not valid UTF-8").
QString Verdict(QByteArray bytes)
{
    XMLSourceText text;
    return text.ToUtf8(bytes) ? QStringLiteral("ok") : text.TraceReason();
}

QString BadByte(qsizetype offset, const char* encoding = "UTF-8")
{
    return QStringLiteral("byte %1 is not valid %2").arg(offset).arg(QLatin1String(encoding));
}

} // namespace

// A bad byte after every length of ASCII run around one and two words, with whole words of
// ASCII after it, and valid sequences that straddle a word's end; the run starts with "<" as a
// file does.
TEST(XMLSourceTextTest, TheFirstBadByteIsFoundAtItsOffsetAfterAnyRunOfAscii)
{
    const QByteArray asciiAfter(17, 'z');
    const struct {
        const char* label;
        QByteArray after; // what follows the ASCII run
        qsizetype badAt;  // offset of the bad byte within `after`; -1: all valid
    } cases[] = {
        {"a stray continuation byte", "\x80" + asciiAfter, 0},
        {"a Latin-1 letter", "S\xFC" + asciiAfter, 1},
        {"an overlong form", "\xC0\xAF" + asciiAfter, 0},
        {"an encoded surrogate", "\xED\xA0\x80" + asciiAfter, 0},
        {"a sequence cut by the end", "\xE2\x82", 0},
        {"a sequence cut by ASCII", "\xE2\x82" + asciiAfter, 0},
        {"a bad byte after a good sequence", "\xC3\xBC\xFF" + asciiAfter, 2},
        {"a bad byte far behind a good sequence", "\xC3\xBC" + asciiAfter + "\xFE" + asciiAfter, 19},
        {"good sequences", "\xC3\xBC" + asciiAfter + "\xF0\x9F\x94\x91" + asciiAfter + "\xE2\x82\xAC", -1},
        {"only ASCII", asciiAfter, -1},
    };
    for (const auto& c : cases) {
        for (qsizetype run = 1; run <= 34; ++run) {
            const QByteArray bytes = "<" + QByteArray(run - 1, 'a') + c.after;
            const QString expected = c.badAt < 0 ? QStringLiteral("ok") : BadByte(run + c.badAt);
            EXPECT_EQ(Verdict(bytes), expected) << c.label << ", after " << run << " ASCII bytes";
        }
    }
}

// A file of another encoding is refused at the offset of its own bad byte, its byte-order mark
// counted.
TEST(XMLSourceTextTest, OtherEncodingsNameTheOffsetInTheirOwnBytes)
{
    QByteArray utf16 = QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                           .encode(QStringLiteral("<Root v=\"ab\"/>"));
    const qsizetype aAt = utf16.indexOf(QByteArray("a\0", 2));
    utf16.replace(aAt, 2, QByteArray("\x00\xD8", 2)); // half a surrogate pair
    const QByteArray gbk = "<?xml version=\"1.0\" encoding=\"GBK\"?><Root v=\"\x81\x20\"/>";
    const struct {
        const char* label;
        QByteArray bytes;
        QString verdict;
    } cases[] = {
        {"UTF-16 with a lone surrogate", utf16, BadByte(aAt, "UTF-16LE")},
        {"a byte GBK does not have", gbk, BadByte(gbk.indexOf('\x81'), "GBK")},
        {"a name no library reads", "<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><R/>",
         QStringLiteral("encoding x-unheard-of cannot be read")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Verdict(c.bytes), c.verdict) << c.label;
}
