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

class XMLSourceText {
public:
    // Converts the bytes in place; false (bytes unchanged) when they cannot be read exactly.
    bool ToUtf8(QByteArray& bytes);
    // Why ToUtf8 refused, in the user's language.
    QString Reason() const { return reason_; }
    // The same for the trace, in English.
    QString TraceReason() const { return traceReason_; }

    // True when the bytes are UTF-8 throughout: no stray, cut or overlong byte, no surrogate.
    static bool IsUtf8(const char* bytes, qsizetype size);

private:
    bool CheckUtf8(const QByteArray& bytes);
    bool Decode(QByteArray& bytes, const QByteArray& encodingName, qsizetype bomSize);
    // The body as text when it decodes exactly; none (refused with a reason) otherwise.
    std::optional<QString> DecodeExactly(QByteArrayView body, const QByteArray& encodingName, qsizetype bomSize);
    void RefuseEncoding(const QByteArray& encodingName);
    void RefuseByte(qsizetype offset, const QByteArray& encodingName);

    QString reason_;
    QString traceReason_;
};
