/*
 * Checks what users type into fields (ranges, numbers, mail addresses, phone numbers, host names,
 * IPv4 addresses, tag names) and builds the message lines pages show when a check fails. Pattern
 * checks all run through RegexMatch, which compiles the pattern with PCRE2 on each call from the
 * ToSingleByte form of pattern and text, and traces any pattern that does not compile. Message
 * lines are language-pack strings, each ending in "\r\n", so a page can join the lines of many
 * fields and FoldNoEntryLines can split them again to merge every no-entry line into one sentence.
 */
#include "Validation.h"

#include "LanguagePack.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TraceLog.h"

// Must precede the include: it selects PCRE2's 8-bit functions, matching the byte arrays passed
// in.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

// If a pattern has more groups than this, pcre2_match returns 0 on a match; that is still >= 0, so
// RegexMatch counts it.
constexpr quint32 kMatchPairs = 10; // room for the whole match and nine groups
// Values above this would wrap when cast to quint32, so isInEditRange refuses them first.
constexpr qint64 kLargestUnsigned32 = 0xFFFFFFFF;
constexpr qsizetype kErrorTextUnits = 256;
// The end of every message line; pages join the lines of all failed fields into one box.
constexpr QStringView kMessageLineEnd = u"\r\n";

// A dot that must be a decimal point, not any character.
constexpr QStringView kDecimalPattern = u"^((-?)((\\d+)(\\.?)|(\\d+)\\.\\d{1,%d}))$";
// Used instead of the decimal pattern when no decimals are allowed.
constexpr QStringView kIntegerPattern = u"^-?\\d+$";
// A domain ending of 2 to 63 letters, as mail systems take ("plant.example" included).
constexpr QStringView kEmailPattern = u"[-0-9a-zA-Z.+_]+@[-0-9a-zA-Z.+_]+\\.[a-zA-Z]{2,63}";
constexpr QChar kEmailListSeparator = u';';
// One address as mail programs write it: bare, after a display name in angle brackets, or followed
// by a comment in parentheses; neither the name nor the comment may hold another address.
constexpr QStringView kMailboxPattern = u"\\A(?:[^<>;@\\r\\n]*<%1>|%1)(?:[ \\t]*\\([^()<>;@\\r\\n]*\\))?\\z";
constexpr QStringView kPhonePattern = u"^\\+?[0-9]{2,20}$";
// Appended to a field's pattern with maxLength - 1; for maxLength 10 the pattern gains "{0,9}$".
constexpr QStringView kFurtherCharactersQuantifier = u"{0,%d}$";
constexpr QStringView kInvalidFieldFormat = u"Invalid \"%s\".\n";
// noEntryName splits the no-entry format at this mark into the text before and after the name.
constexpr QStringView kArgumentMark = u"%s";
constexpr QStringView kMaximumLengthFormat = u"\"%s\" only support maximum %d characters";

// IsTagNameCharacter searches this view, so it is the whole set a tag name may hold.
constexpr QStringView kTagNameCharacters = u"_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// MakeValidTagName replaces these in order before filtering: "Read/Write Speed" becomes "RW_
// Speed", then "RW_Speed".
const struct {
    QStringView words;
    QStringView abbreviation;
} kTagNameAbbreviations[] = {
    {u"Internal Register", u"IR_"},
    {u"System Register", u"SR"},
    {u"Read Only", u"R_"},
    {u"Read/Write", u"RW_"},
};

// Lets unique_ptr free PCRE2 objects on every return path of RegexMatch.
struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using CompiledPattern = std::unique_ptr<pcre2_code, CodeDeleter>;
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// The pointer lives only as long as the byte array it views.
PCRE2_SPTR codeUnits(const QByteArray& bytes)
{
    return reinterpret_cast<PCRE2_SPTR>(bytes.constData());
}

CompiledPattern compilePattern(const QByteArray& pattern)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    CompiledPattern code(pcre2_compile(codeUnits(pattern), static_cast<PCRE2_SIZE>(pattern.size()), 0, &errorCode,
                                       &errorOffset, nullptr));
    if (!code) {
        // The answer stays false, but a broken pattern should not go unnoticed.
        PCRE2_UCHAR errorText[kErrorTextUnits] = {};
        // The text is cut to the buffer's 256 units.
        pcre2_get_error_message(errorCode, errorText, kErrorTextUnits);
        TraceLog("%s:%d RegexMatch cannot compile \"%s\" at %d: %s", __FILE__, __LINE__, pattern.constData(),
                 static_cast<int>(errorOffset), reinterpret_cast<const char*>(errorText));
    }
    return code;
}

bool isInEditRange(const QString& text, quint32 minimum, quint32 maximum)
{
    // Negative values and those above 0xFFFFFFFF are refused rather than cast; "4294967296" fails
    // instead of turning into 0.
    const qint64 value = ParseLeadingInt64(text);
    if (value < 0 || value > kLargestUnsigned32)
        return false;
    const auto unsignedValue = static_cast<quint32>(value);
    return minimum <= unsignedValue && unsignedValue <= maximum;
}

QString withLineEnd(QString text)
{
    text += kMessageLineEnd;
    return text;
}

QString messageLine(unsigned stringId, std::initializer_list<FormatArg> args)
{
    return withLineEnd(FormatText(LoadLangString(stringId), args));
}

// The line of a field named by its label; a field without a label gives no line.
QString labelledLine(const QString& label, unsigned stringId, std::initializer_list<FormatArg> args)
{
    return label.isEmpty() ? QString() : messageLine(stringId, args);
}

// The quoted field name a no-entry line holds; empty when the line is none.
QString noEntryName(const QString& line)
{
    // The format is loaded again on each call, so the current language pack decides what counts as
    // a no-entry line.
    const QString format = LoadLangString(kStringNoEntry);
    const qsizetype mark = format.indexOf(kArgumentMark);
    if (mark < 0)
        return {};
    const QStringView head = QStringView(format).left(mark);
    const QStringView tail = QStringView(format).mid(mark + kArgumentMark.size());
    // The strict "<=" keeps the name non-empty: a line of exactly head and tail yields no name.
    if (line.size() <= head.size() + tail.size() || !line.startsWith(head) || !line.endsWith(tail))
        return {};
    return line.mid(head.size(), line.size() - head.size() - tail.size());
}

// "A", "B" and "C" in the language pack's list words.
QString listOf(const QStringList& items)
{
    // An empty list gives an empty string; for A, B, C the loop builds Next(A, B), then Last(that,
    // C).
    QString list = items.value(0);
    for (qsizetype i = 1; i < items.size(); ++i)
        list = FormatLangString(i + 1 == items.size() ? kStringListLast : kStringListNext, list, items[i]);
    return list;
}

constexpr qsizetype kIPv4Parts = 4;
constexpr int kOctetMaximum = 255;
constexpr qsizetype kHostNameLimit = 253;

} // namespace

int CheckEditRange(const QString& text, quint32 minimum, quint32 maximum, QString& message, const QString& label)
{
    if (isInEditRange(text, minimum, maximum))
        return kS_OK;
    // The message is set only on failure; on success the caller's text is untouched.
    message = FormatLangString(kStringEditRangeError, label, minimum, maximum);
    return kE_FAIL;
}

bool RegexMatch(const QString& subject, const QString& pattern)
{
    const CompiledPattern code = compilePattern(ToSingleByte(pattern));
    if (!code)
        return false;
    const MatchData matchData(pcre2_match_data_create(kMatchPairs, nullptr));
    if (!matchData)
        return false;
    const QByteArray subjectBytes = ToSingleByte(subject);
    // A negative result means no match or an error, and both give false.
    return pcre2_match(code.get(), codeUnits(subjectBytes), static_cast<PCRE2_SIZE>(subjectBytes.size()), 0, 0,
                       matchData.get(), nullptr) >= 0;
}

bool IsValidDecimal(const QString& text, int maxDecimals)
{
    // "\d{1,0}" would not compile and refuse everything; no decimals means an integer.
    if (maxDecimals <= 0)
        return RegexMatch(text, kIntegerPattern.toString());
    // With maxDecimals 2, "12.34", "12." and "-5" pass, "1.234" does not.
    return RegexMatch(text, FormatText(kDecimalPattern, {maxDecimals}));
}

bool IsValidEmail(const QString& text)
{
    if (text.contains(kEmailListSeparator))
        return false;
    return RegexMatch(text, kEmailPattern.toString());
}

bool IsValidEmailAddress(const QString& text)
{
    if (text.contains(kEmailListSeparator))
        return false;
    // arg fills both %1 marks with the address pattern.
    return RegexMatch(text, kMailboxPattern.toString().arg(kEmailPattern));
}

bool IsValidPhoneNumber(const QString& text)
{
    return RegexMatch(text, kPhonePattern.toString());
}

bool IsDottedIPv4(const QString& text)
{
    static const QRegularExpression octet(QStringLiteral("^[0-9]{1,3}$"));
    const QStringList parts = text.split(u'.');
    return parts.size() == kIPv4Parts && std::all_of(parts.begin(), parts.end(), [](const QString& part) {
               return octet.match(part).hasMatch() && part.toInt() <= kOctetMaximum;
           });
}

bool IsHostName(const QString& text)
{
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    const QStringList labels = text.split(u'.');
    // Each label needs at least one character, so "a..b", a trailing dot and an empty text all
    // fail.
    return text.size() <= kHostNameLimit &&
           std::all_of(labels.begin(), labels.end(), [](const QString& part) { return label.match(part).hasMatch(); });
}

bool IsHostNameOrIPv4(const QString& text)
{
    // Text of digits and dots only is judged as IPv4, so "1.2.3" is refused, not taken as a host
    // name; an empty text also goes there and fails.
    const bool numeric =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    return numeric ? IsDottedIPv4(text) : IsHostName(text);
}

bool FitsByteLength(const QString& text, int maxBytes)
{
    // Compares the converted byte count, which may differ from text.size() for non-ASCII text.
    return ToSingleByte(text).size() <= maxBytes;
}

bool ValidateInputData(const QString& label, const QString& text, quint16 maxLength, const QString& pattern,
                       QString& message)
{
    TraceLog("%s:%d ValidateInputData Enter", __FILE__, __LINE__);
    // The order matters: empty first, then length, then pattern; the no-entry line is empty when
    // the label is.
    if (text.isEmpty()) {
        message = FormatNoEntryLine(label);
        return false;
    }
    if (text.size() > maxLength) {
        message = withLineEnd(FormatText(kInvalidFieldFormat, {label}) +
                              FormatText(kMaximumLengthFormat, {label, maxLength}));
        return false;
    }
    // maxLength is at least 1 here: an empty text was refused above.
    if (RegexMatch(text, pattern + FormatText(kFurtherCharactersQuantifier, {maxLength - 1})))
        return true;
    // The label fills both arguments, unlike FormatPatternErrorLine, which passes value then
    // label.
    message = messageLine(kStringPatternError, {label, label});
    return false;
}

bool IsTagNameCharacter(QChar c)
{
    // A linear search in the 63-character set.
    return kTagNameCharacters.contains(c);
}

bool HasOnlyTagNameCharacters(const QString& text)
{
    return std::all_of(text.begin(), text.end(), IsTagNameCharacter);
}

QString FormatRangeErrorLine(const QString& label, quint32 minimum, quint32 maximum)
{
    return labelledLine(label, kStringRangeError, {label, minimum, maximum});
}

QString FormatLimitErrorLine(const QString& label, quint32 limit)
{
    return labelledLine(label, kStringLimitError, {label, limit});
}

QString FormatInvalidNameLine(const QString& name)
{
    return messageLine(kStringInvalidItem, {name});
}

QString FormatInvalidItemLine(const QString& label)
{
    return labelledLine(label, kStringInvalidItem, {label});
}

QString FormatItemErrorLine(const QString& label)
{
    return labelledLine(label, kStringItemError, {label});
}

QString FormatPatternErrorLine(const QString& label, const QString& value)
{
    return labelledLine(label, kStringPatternError, {value, label});
}

QString FormatMessageLine(unsigned stringId, const QString& label, const QString& value)
{
    return labelledLine(label, stringId, {value, label});
}

QString FormatNoEntryLine(const QString& label)
{
    return labelledLine(label, kStringNoEntry, {FormatLangString(kStringQuotedFieldName, label)});
}

QString FoldNoEntryLines(const QString& text)
{
    // A text ending in "\r\n" leaves an empty last item, so join restores the ending.
    QStringList lines = text.split(kMessageLineEnd.toString());
    QStringList names;
    qsizetype sentence = -1;
    for (qsizetype i = 0; i < lines.size();) {
        const QString name = noEntryName(lines[i]);
        if (name.isEmpty()) {
            ++i;
            continue;
        }
        // A name is listed once, however many lines hold it.
        if (!names.contains(name))
            names.append(name);
        // The first no-entry line keeps its place for the merged sentence; later ones are removed,
        // and i stays put because the next line shifts into it.
        if (sentence < 0)
            sentence = i++;
        else
            lines.removeAt(i);
    }
    if (sentence < 0)
        return text;
    // For "A\r\n<no X>\r\nB\r\n<no Y>" the result is "A\r\n<no X and Y>\r\nB".
    lines[sentence] = names.size() == 1 ? FormatLangString(kStringNoEntry, names.first())
                                        : FormatLangString(kStringNoEntries, listOf(names));
    return lines.join(kMessageLineEnd);
}

QString FormatCharacterRuleLine(const QString& label, const QString& what, unsigned ruleId, int maxLength)
{
    return labelledLine(label, kStringCharacterRule, {label, what, FormatLangString(ruleId, maxLength)});
}

QString MakeValidTagName(const QString& text)
{
    QString name = text;
    for (const auto& abbreviation : kTagNameAbbreviations)
        name.replace(abbreviation.words.toString(), abbreviation.abbreviation.toString(), Qt::CaseSensitive);
    // Blanks, punctuation and every non-ASCII character go.
    QString result;
    // The result is never longer than the name, since characters are only dropped.
    result.reserve(name.size());
    for (QChar c : name) {
        if (IsTagNameCharacter(c))
            result.append(c);
    }
    return result;
}
