#pragma once
// The bytes of an XML file brought to the UTF-8 that the parser reads: taken as they are when
// they are UTF-8 already, decoded exactly from the encoding their byte-order mark, their first
// characters or their declaration name otherwise. Anything that does not decode exactly is
// refused with a reason, never replaced: a file is read as it is or not at all.

#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr unsigned kStringUnreadableEncoding = 9981; // encoding name
inline constexpr unsigned kStringInvalidByte = 9982;        // byte offset, encoding name
inline constexpr unsigned kStringBadCharacterReference = 9984; // the reference, its byte offset
inline constexpr unsigned kStringNotWellFormed = 59166;        // the parser's words, the byte offset

class XMLSourceText {
public:
    // Converts the bytes in place; false (bytes unchanged) when they cannot be read exactly.
    bool ToUtf8(QByteArray& bytes);
    // Why ToUtf8 refused, in the user's language.
    QString Reason() const { return reason_; }
    // The same for the trace, in English.
    QString TraceReason() const { return traceReason_; }

    // Whether every character reference ("&#65;", "&#x41;") in the UTF-8 that ToUtf8 made names
    // a character an XML file may hold; false (with the reference and its offset in the file as
    // the reason) at the first that does not: zero, a surrogate, U+FFFE, U+FFFF, a control
    // character other than tab and line ends, past U+10FFFF, or no number at all. Comments, CDATA
    // sections, processing instructions and the document type hold no references.
    bool CheckCharacterReferences(const QByteArray& utf8);

    // True for a character that XML 1.0 lets a document hold.
    static bool IsXmlCharacter(char32_t code);

    // Whether ToUtf8 decoded the bytes from another encoding (not UTF-8 already).
    bool WasDecoded() const { return !decodedFrom_.isEmpty(); }
    // The offset in the file of the byte at that offset of the UTF-8 made from it (utf8 is needed
    // only when the bytes were decoded).
    qsizetype FileOffset(const QByteArray& utf8, qsizetype utf8Offset) const;

private:
    bool CheckUtf8(const QByteArray& bytes);
    bool Decode(QByteArray& bytes, const QByteArray& encodingName, qsizetype bomSize);
    // The body as text when it decodes exactly; none (refused with a reason) otherwise.
    std::optional<QString> DecodeExactly(QByteArrayView body, const QByteArray& encodingName, qsizetype bomSize);
    void RefuseEncoding(const QByteArray& encodingName);
    void RefuseByte(qsizetype offset, const QByteArray& encodingName);

    // The encoding the bytes were decoded from; empty when they were UTF-8 already.
    QByteArray decodedFrom_;
    qsizetype bomSize_ = 0;

    QString reason_;
    QString traceReason_;
};
