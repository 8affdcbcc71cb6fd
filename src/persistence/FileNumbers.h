#pragma once
// The one rule for a number of the project file: it is read as the C runtime's conversion of its
// kind reads it (the number the text starts with; 0 when it starts with none), and a text that holds
// more than that number, or a number past what its field holds, is named in the open's notice
// with the value taken (PassedOver.h). A real past every 32-bit real is the largest one with its
// sign, never an infinity. "NA", which the program writes for a value that is not set, reads as 0
// without a word.

#include "IXMLParser.h"

#include <QString>
#include <QtGlobal>

namespace FileNumber {

// Where a value's text stands, to name it: an attribute of an element, or the "Result" of the
// child value element a reader finds by name (found again only when there is something to say).
class Where {
public:
    static Where Attribute(IXMLElement* element, const QString& attribute);
    static Where Value(IXMLElement* parent, const QString& childName);

    IXMLElement* Element() const;
    const QString& AttributeName() const { return attribute_; }

private:
    Where(IXMLElement* element, const QString& childName, const QString& attribute);

    IXMLElement* element_;
    QString childName_; // empty: the attribute is the element's own
    QString attribute_;
};

qint32 Int(const Where& where, const QString& text);                      // _wtoi
qint64 Int64(const Where& where, const QString& text);                    // _wtoi64
quint32 Unsigned(const Where& where, const QString& text, int base = 10); // wcstoul
// _wtoi kept in an unsigned field: a negative number comes out as another one and is named with it.
quint32 IntAsUnsigned(const Where& where, const QString& text);
double Real(const Where& where, const QString& text);                     // _wtof
float Real32(const Where& where, const QString& text);                    // _wtof into a 32-bit real
// The number cut to a narrower field, its low bits kept: _wtoi for the signed ones, wcstoul for the
// unsigned ones. A number outside the field's type is named with the value kept.
qint8 Int8(const Where& where, const QString& text);
qint16 Int16(const Where& where, const QString& text);
quint8 Unsigned8(const Where& where, const QString& text);
quint16 Unsigned16(const Where& where, const QString& text);

// A number its field takes only within [minimum, maximum] (both 0: any): inside, as Int or
// Unsigned read it; outside, the fallback, named with the range ("NA", read as 0, without a word).
qint32 IntInRange(const Where& where, const QString& text, qint32 minimum, qint32 maximum, qint32 fallback);
quint32 UnsignedInRange(const Where& where, const QString& text, quint32 minimum, quint32 maximum, quint32 fallback);

// A real its field keeps with that many decimals, taken rounded to them (as a save writes it) and
// only within [minimum, maximum] once rounded: inside, named as Real names it but with the value
// as the file writes it; outside, the fallback, named with the range in the same form.
double FixedRealInRange(const Where& where, const QString& text, int decimals, double minimum, double maximum,
                        double fallback);

// An address kept as its text: named unless it is four parts 0 to 255 in ASCII digits (an empty
// text, an unset address, is not named).
void CheckAddress(const Where& where, const QString& text);
// The same where a host name may stand instead: a name of letters, digits and hyphens in parts
// of at most 63 between points, no part starting or ending in a hyphen, is not named either.
void CheckAddressOrHostName(const Where& where, const QString& text);

} // namespace FileNumber
