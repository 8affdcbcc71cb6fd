#pragma once
// Checks of what the user typed before it reaches the project model, the one-line error messages
// that pages collect into one message box, and the rule that turns free text into a tag name.
// Patterns and subjects are matched as their UTF-8 bytes, without UTF mode.

#include "ResultCodes.h"

#include <QString>
#include <QtGlobal>

// Language-pack strings of the validation messages, with their arguments in order.
inline constexpr unsigned kStringLimitError = 610;    // label, limit
inline constexpr unsigned kStringRangeError = 646;    // label, minimum, maximum
inline constexpr unsigned kStringInvalidItem = 647;   // name or label
inline constexpr unsigned kStringItemError = 648;     // label
inline constexpr unsigned kStringPatternError = 704;  // value, label
inline constexpr unsigned kStringCharacterRule = 707; // label, what the text is, the rule below
// The character rules string 707 names, each with its longest length.
inline constexpr unsigned kStringWordCharactersRule = 9990; // 1 to n letters, digits, underscores
inline constexpr unsigned kStringPrintableAsciiRule = 9991; // up to n of space to tilde
inline constexpr unsigned kStringEditRangeError = 849;      // label, minimum, maximum
inline constexpr unsigned kStringTagNameCharacters = 573;
inline constexpr unsigned kStringConfirmationDiffers = 635; // a password and its confirmation
inline constexpr unsigned kStringValueRangeError = 386;     // minimum, maximum
inline constexpr unsigned kStringDecimalRangeError = 611;   // label, minimum, maximum (reals)
// A field left empty: its quoted name, or the quoted names of all of them in one list.
inline constexpr unsigned kStringNoEntry = 61550;          // the quoted name
inline constexpr unsigned kStringNoEntries = 61551;        // the list of quoted names
inline constexpr unsigned kStringQuotedFieldName = 61552;  // label
inline constexpr unsigned kStringListNext = 61553;         // the list so far, the next item
inline constexpr unsigned kStringListLast = 61554;         // the list so far, the last item

// Most texts a project stores (names, descriptions, accounts, PINs) take at most this many UTF-8
// bytes; their edits take at most as many characters.
inline constexpr int kTextByteLimit = 64;

// The leading integer of the text (blanks, sign, digits; 0 when none) must lie in 0..4294967295
// and in minimum..maximum. Then kS_OK and the message is left alone; otherwise the message becomes
// string 849 (label, minimum, maximum) and the result is kE_FAIL.
int CheckEditRange(const QString& text, quint32 minimum, quint32 maximum, QString& message, const QString& label);

// True when the pattern matches anywhere in the subject; a pattern that does not compile gives
// false. Patterns that must match the whole text carry their own ^ and $.
bool RegexMatch(const QString& subject, const QString& pattern);

// An optionally negative integer, optionally followed by a decimal point and 1..maxDecimals
// digits ("12", "-12", "12.", "1.5"; not ".5"). With maxDecimals 0 or less: integers only.
bool IsValidDecimal(const QString& text, int maxDecimals);
// A text holding an address anywhere ("Name <a@b.cc>" passes); any ';' refuses it.
bool IsValidEmail(const QString& text);
// One address as the whole text, the domain ending in 2 to 63 letters, no ';': bare, after a
// display name in angle brackets ("RTU 7 <a@b.com>"), or followed by a comment ("a@b.com (pump)");
// refused when the name or comment holds another address, or the text is "x a@b.com".
bool IsValidEmailAddress(const QString& text);
// An optional leading '+' and 2 to 20 digits, nothing else.
bool IsValidPhoneNumber(const QString& text);
// Four numbers from 0 to 255, of one to three digits each, separated by dots.
bool IsDottedIPv4(const QString& text);
// A host name: labels of 1 to 63 ASCII letters, digits and hyphens, none starting or ending with a
// hyphen, joined by dots, at most 253 characters in all.
bool IsHostName(const QString& text);
// A text of digits and dots only is an address and must be a dotted IPv4 one ("10.0.0." and
// "999.1.1.1" are neither); any other is a host name.
bool IsHostNameOrIPv4(const QString& text);
// True when the UTF-8 form of the text takes at most maxBytes bytes.
bool FitsByteLength(const QString& text, int maxBytes);

// Checks a text against a partial pattern: "^", the class of the first character and the class of
// each further one; "{0,maxLength-1}$" is appended here. The message is replaced on failure, never
// appended to: an empty text and one longer than maxLength characters get their own lines, a text
// the pattern refuses gets string 704 (label, label).
bool ValidateInputData(const QString& label, const QString& text, quint16 maxLength, const QString& pattern,
                       QString& message);

// Message lines: the language pack's string formatted with the arguments, then "\r\n". Those that
// take a field's label give the empty text when the label is empty.
QString FormatRangeErrorLine(const QString& label, quint32 minimum, quint32 maximum);     // 646
QString FormatLimitErrorLine(const QString& label, quint32 limit);                        // 610
QString FormatInvalidNameLine(const QString& name);                                       // 647, always a line
QString FormatInvalidItemLine(const QString& label);                                      // 647
QString FormatItemErrorLine(const QString& label);                                        // 648
QString FormatPatternErrorLine(const QString& label, const QString& value);               // 704: value, label
QString FormatMessageLine(unsigned stringId, const QString& label, const QString& value); // value, label
// 61550: the field is empty, said the one way every page says it. The lines of all empty fields
// of one message become one sentence naming each once (FoldNoEntryLines).
QString FormatNoEntryLine(const QString& label);
// The message with its no-entry lines (FormatNoEntryLine) folded into one sentence, at the place
// of the first of them, each field named once; other lines stay as they are, in their order.
QString FoldNoEntryLines(const QString& text);
// 707: the label, what the text is ("password"), and the rule the page applied (a text of
// kStringWordCharactersRule or kStringPrintableAsciiRule with its length).
QString FormatCharacterRuleLine(const QString& label, const QString& what, unsigned ruleId, int maxLength);

// A tag name's alphabet: '_', digits and ASCII letters (string 573 names it).
bool IsTagNameCharacter(QChar c);
// True when every character is of a tag name's alphabet (the empty text too).
bool HasOnlyTagNameCharacters(const QString& text);

// Only '_', digits and ASCII letters remain, after the usual words are abbreviated ("Internal
// Register" IR_, "System Register" SR, "Read Only" R_, "Read/Write" RW_). May be empty or start
// with a digit; the tag naming rules apply their own checks on top.
QString MakeValidTagName(const QString& text);
