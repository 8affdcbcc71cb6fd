#include "XMLSourceText.h"

#include "LanguagePack.h"
#include "TextFormat.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <optional>
#include <string_view>

namespace {

const QByteArray kUtf8Name = QByteArrayLiteral("UTF-8");
// The declaration, when there is one, stands at the very start and is short.
constexpr qsizetype kDeclarationScanBytes = 1024;

// The encoding named in the declaration; empty when none is named.
QByteArray DeclaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?\bencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._:-]*)\1)"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(kDeclarationScanBytes)));
    return match.hasMatch() ? match.captured(2).toLatin1() : QByteArray();
}

// The byte-order mark of a UTF-16 or UTF-32 encoding is one character of it.
qsizetype BomSize(QStringConverter::Encoding encoding)
{
    const bool utf32 = encoding == QStringConverter::Utf32 || encoding == QStringConverter::Utf32LE ||
                       encoding == QStringConverter::Utf32BE;
    return utf32 ? 4 : 2;
}

bool NamesUtf8(const QByteArray& name)
{
    return name.isEmpty() || name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// The length of the valid UTF-8 sequence starting at the byte; 0 when none starts there.
qsizetype Utf8SequenceLength(const unsigned char* at, const unsigned char* end)
{
    const unsigned char lead = at[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (end - at < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at[i] & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < minimum || code > 0x10FFFF || surrogate ? 0 : length;
}

// The first byte at or after the position that is not ASCII; end when none is. Eight bytes at a
// time: a file is nearly all ASCII, and a name may be megabytes of it.
const unsigned char* SkipAscii(const unsigned char* at, const unsigned char* end)
{
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    while (end - at >= qsizetype(sizeof(quint64))) {
        quint64 word = 0;
        std::memcpy(&word, at, sizeof word);
        if (word & kHighBits)
            break;
        at += sizeof word;
    }
    while (at < end && *at < 0x80)
        ++at;
    return at;
}

// The offset of the first byte that is not valid UTF-8; none when all are.
std::optional<qsizetype> FirstInvalidUtf8Byte(const char* bytes, qsizetype size)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = begin + size;
    for (const unsigned char* at = SkipAscii(begin, end); at < end; at = SkipAscii(at, end)) {
        const qsizetype length = Utf8SequenceLength(at, end);
        if (length == 0)
            return at - begin;
        at += length;
    }
    return std::nullopt;
}

// The position of the first surrogate that is not half of a pair; the text's size when none is.
qsizetype FirstLoneSurrogate(const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (c.isSurrogate())
            return at;
    }
    return text.size();
}

qsizetype FirstDifference(QByteArrayView left, QByteArrayView right)
{
    const qsizetype common = qMin(left.size(), right.size());
    qsizetype at = 0;
    while (at < common && left[at] == right[at])
        ++at;
    return at;
}

// What follows "<" that holds no references, and what ends it.
struct MarkupWithoutReferences {
    std::string_view start;
    std::string_view end;
};
constexpr MarkupWithoutReferences kWithoutReferences[] = {
    {"<!--", "-->"},
    {"<![CDATA[", "]]>"},
    {"<?", "?>"},
};
constexpr std::string_view kDeclarationStart = "<!";
// A reference longer than this is shown cut in the reason.
constexpr qsizetype kShownReferenceBytes = 16;

// The position after the markup starting at the position ("<!DOCTYPE ..." with its bracketed
// subset and quoted texts, or a comment, CDATA section or processing instruction); the position
// after the "<" when no such markup starts there.
size_t SkipMarkupWithoutReferences(std::string_view text, size_t at)
{
    const std::string_view rest = text.substr(at);
    for (const MarkupWithoutReferences& markup : kWithoutReferences) {
        if (rest.starts_with(markup.start)) {
            const size_t end = text.find(markup.end, at + markup.start.size());
            return end == std::string_view::npos ? text.size() : end + markup.end.size();
        }
    }
    if (!rest.starts_with(kDeclarationStart))
        return at + 1;
    int brackets = 0;
    char quote = 0;
    for (size_t next = at + kDeclarationStart.size(); next < text.size(); ++next) {
        const char c = text[next];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return next + 1;
        }
    }
    return text.size();
}

int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The reference starting with "&#" at the position: its end (after ";" when there is one) and
// whether it names a character an XML file may hold.
struct ParsedReference {
    size_t end;
    bool valid;
};

ParsedReference ParseReference(std::string_view text, size_t at)
{
    constexpr char32_t kPastLastCharacter = 0x110000;
    size_t next = at + 2; // after "&#"
    const bool hex = next < text.size() && text[next] == 'x';
    if (hex)
        ++next;
    char32_t code = 0;
    size_t digits = 0;
    for (int digit = 0; next < text.size() && (digit = DigitValue(text[next], hex)) >= 0; ++next, ++digits)
        code = qMin<char32_t>(code * (hex ? 16 : 10) + static_cast<char32_t>(digit), kPastLastCharacter);
    const bool ended = next < text.size() && text[next] == ';';
    return {ended ? next + 1 : next, digits > 0 && ended && XMLSourceText::IsXmlCharacter(code)};
}

} // namespace

bool XMLSourceText::IsXmlCharacter(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

bool XMLSourceText::CheckCharacterReferences(const QByteArray& utf8)
{
    const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
    for (size_t at = text.find_first_of("&<"); at != std::string_view::npos; at = text.find_first_of("&<", at)) {
        if (text[at] == '<') {
            at = SkipMarkupWithoutReferences(text, at);
            continue;
        }
        if (!text.substr(at).starts_with("&#")) {
            ++at;
            continue;
        }
        const ParsedReference reference = ParseReference(text, at);
        if (!reference.valid) {
            const qsizetype length = static_cast<qsizetype>(reference.end - at);
            QString shown = QString::fromUtf8(utf8.constData() + at, qMin(length, kShownReferenceBytes));
            if (length > kShownReferenceBytes)
                shown += QStringLiteral("...");
            const QString offset = QString::number(FileOffset(utf8, static_cast<qsizetype>(at)));
            reason_ = FormatLangString(kStringBadCharacterReference, shown, offset);
            traceReason_ = QStringLiteral("the character reference %1 at byte %2 names no character").arg(shown, offset);
            return false;
        }
        at = reference.end;
    }
    return true;
}

qsizetype XMLSourceText::FileOffset(const QByteArray& utf8, qsizetype utf8Offset) const
{
    if (decodedFrom_.isEmpty())
        return utf8Offset;
    QStringEncoder encoder(decodedFrom_.constData());
    const QByteArray before = encoder.encode(QString::fromUtf8(utf8.constData(), utf8Offset));
    return bomSize_ + before.size();
}

bool XMLSourceText::ToUtf8(QByteArray& bytes)
{
    // A byte-order mark, or the first characters of a UTF-16 or UTF-32 file, name the encoding.
    const std::optional<QStringConverter::Encoding> detected = QStringConverter::encodingForData(bytes, u'<');
    if (detected && *detected != QStringConverter::Utf8) {
        const QByteArray name = QStringConverter::nameForEncoding(*detected);
        const bool hasBom = QStringConverter::encodingForData(bytes).has_value();
        return Decode(bytes, name, hasBom ? BomSize(*detected) : 0);
    }
    const QByteArray declared = detected ? QByteArray() : DeclaredEncoding(bytes);
    return NamesUtf8(declared) ? CheckUtf8(bytes) : Decode(bytes, declared, 0);
}

bool XMLSourceText::CheckUtf8(const QByteArray& bytes)
{
    const std::optional<qsizetype> invalid = FirstInvalidUtf8Byte(bytes.constData(), bytes.size());
    if (invalid)
        RefuseByte(*invalid, kUtf8Name);
    return !invalid;
}

bool XMLSourceText::Decode(QByteArray& bytes, const QByteArray& encodingName, qsizetype bomSize)
{
    const std::optional<QString> text = DecodeExactly(QByteArrayView(bytes).sliced(bomSize), encodingName, bomSize);
    if (!text)
        return false;
    decodedFrom_ = encodingName;
    bomSize_ = bomSize;
    // The file's bytes go before their UTF-8 is made: a big file is not held three times over.
    bytes = QByteArray();
    bytes = text->toUtf8();
    return true;
}

std::optional<QString> XMLSourceText::DecodeExactly(QByteArrayView body, const QByteArray& encodingName,
                                                    qsizetype bomSize)
{
    QStringDecoder decoder(encodingName.constData());
    QStringEncoder encoder(encodingName.constData());
    if (!decoder.isValid() || !encoder.isValid()) {
        RefuseEncoding(encodingName);
        return std::nullopt;
    }
    QString text = decoder.decode(body);
    // Read exactly: the text must give back every byte it came from, and hold whole characters.
    if (const QByteArray again = encoder.encode(text);
        decoder.hasError() || encoder.hasError() || QByteArrayView(again) != body) {
        RefuseByte(bomSize + FirstDifference(body, again), encodingName);
        return std::nullopt;
    }
    const qsizetype loneSurrogate = FirstLoneSurrogate(text);
    if (loneSurrogate < text.size()) {
        const QByteArray before = QStringEncoder(encodingName.constData()).encode(QStringView(text).left(loneSurrogate));
        RefuseByte(bomSize + before.size(), encodingName);
        return std::nullopt;
    }
    return text;
}

void XMLSourceText::RefuseEncoding(const QByteArray& encodingName)
{
    const QString name = QString::fromLatin1(encodingName);
    reason_ = FormatLangString(kStringUnreadableEncoding, name);
    traceReason_ = QStringLiteral("encoding %1 cannot be read").arg(name);
}

void XMLSourceText::RefuseByte(qsizetype offset, const QByteArray& encodingName)
{
    const QString position = QString::number(offset);
    const QString name = QString::fromLatin1(encodingName);
    reason_ = FormatLangString(kStringInvalidByte, position, name);
    traceReason_ = QStringLiteral("byte %1 is not valid %2").arg(position, name);
}
