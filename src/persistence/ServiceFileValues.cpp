/*
 * Builds and reads the value elements of the service groups, whose text lives in a Result
 * attribute. Writers add a child per value and set Result to text or a decimal. Readers first
 * fetch the text through ReadAttributeText, with an optional range, and fall back when nothing
 * comes back. A present text goes to FileNumber for conversion, together with a Where that names
 * the value element or attribute it came from. Child and DirectChild find the elements the other
 * readers start from.
 */
#include "ServiceFileValues.h"

#include "FileNumbers.h"
#include "ServiceElementNames.h"
#include "TextConversion.h"
#include "XMLAttributeReader.h"

namespace ServiceFile {

namespace {

const QString kTrue = QStringLiteral("1");
const QString kFalse = QStringLiteral("0");

// Shared by IntValue and IntValueUnlessNotApplicable, so both hand FileNumber the same value
// location.
qint32 IntOfValue(IXMLElement* parent, const QString& name, const QString& text)
{
    return FileNumber::Int(FileNumber::Where::Value(parent, name), text);
}

} // namespace

IXMLElement* AddValue(IXMLElement* parent, const QString& name, const QString& text)
{
    IXMLElement* element = parent->AddChild(name);
    element->SetAttribute(ServiceXml::Result, text);
    return element;
}

IXMLElement* AddValue(IXMLElement* parent, const QString& name, qint32 value)
{
    return AddValue(parent, name, IntToWString(value));
}

IXMLElement* AddValueOrNotApplicable(IXMLElement* parent, const QString& name, const QString& text)
{
    // An empty text is stored as NotApplicable, which TextValueUnlessNotApplicable turns back into
    // its fallback on reading.
    return AddValue(parent, name, text.isEmpty() ? ServiceXml::NotApplicable : text);
}

void AddResIdValue(IXMLElement* parent, const QString& name, const QString& resId)
{
    // Writes name, then a ResID child under it carrying Result: the path that ResIdValue reads
    // back.
    AddValue(parent->AddChild(name), ServiceXml::ResID, resId);
}

QString ItemName(const QString& prefix, qsizetype number)
{
    return prefix + QString::number(number);
}

QString FlagText(bool on)
{
    return on ? kTrue : kFalse;
}

QString UnsignedText(qint32 value)
{
    // The cast keeps the bit pattern, so -1 is written as 4294967295, which UnsignedValue casts
    // back to -1.
    return ULongToWString(static_cast<quint32>(value));
}

IXMLElement* Child(IXMLElement* parent, const QString& name)
{
    return parent ? parent->FindChild(name) : nullptr;
}

IXMLElement* DirectChild(IXMLElement* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    // Walks the parent's FirstChild/NextChild sequence and returns the first direct child with the
    // name in document order; grandchildren are never looked at.
    for (IXMLElement* child = parent->FirstChild(); child; child = parent->NextChild()) {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

QString ResultText(IXMLElement* value, const QString& fallback)
{
    return AttributeText(value, ServiceXml::Result, fallback);
}

qint32 ResultInt(IXMLElement* value, qint32 fallback)
{
    return AttributeInt(value, ServiceXml::Result, fallback);
}

bool ReadValue(IXMLElement* parent, const QString& name, QString& out, qint32 minimum, qint32 maximum)
{
    // A nonzero return from ReadAttributeText counts as success; with the default limits of 0 and
    // 0, no range is tested.
    return ReadAttributeText(Child(parent, name), ServiceXml::Result, minimum, maximum, out) != 0;
}

QString TextValue(IXMLElement* parent, const QString& name, const QString& fallback)
{
    QString text;
    return ReadValue(parent, name, text) ? text : fallback;
}

QString TextValueUnlessNotApplicable(IXMLElement* parent, const QString& name, const QString& fallback)
{
    QString text;
    return ReadValue(parent, name, text) && !IsNotApplicable(text) ? text : fallback;
}

qint32 IntValue(IXMLElement* parent, const QString& name, qint32 fallback)
{
    QString text;
    // Once the text is present, it always goes to FileNumber::Int; the fallback covers only a
    // missing or unreadable value.
    return ReadValue(parent, name, text) ? IntOfValue(parent, name, text) : fallback;
}

qint32 UnsignedValue(IXMLElement* parent, const QString& name, qint32 fallback)
{
    QString text;
    // The unsigned result is cast back to qint32, so 4294967295 reads as -1, matching
    // UnsignedText.
    return ReadValue(parent, name, text)
               ? static_cast<qint32>(FileNumber::Unsigned(FileNumber::Where::Value(parent, name), text))
               : fallback;
}

qint32 IntValueInRange(IXMLElement* parent, const QString& name, qint32 minimum, qint32 maximum, qint32 fallback)
{
    QString text;
    // ReadValue runs without limits here; the range test and its fallback happen in
    // FileNumber::IntInRange, which also knows where the value is.
    return ReadValue(parent, name, text)
               ? FileNumber::IntInRange(FileNumber::Where::Value(parent, name), text, minimum, maximum, fallback)
               : fallback;
}

qint32 IntValueInTriple(IXMLElement* parent, const QString& name, const SettingTriple& triple)
{
    return IntValueInRange(parent, name, triple.minimum, triple.maximum, triple.defaultValue);
}

qint32 IntValueUnlessNotApplicable(IXMLElement* parent, const QString& name, qint32 fallback)
{
    QString text;
    return ReadValue(parent, name, text) && !IsNotApplicable(text) ? IntOfValue(parent, name, text) : fallback;
}

QString ResIdValue(IXMLElement* parent, const QString& name)
{
    // Two steps: Child finds name, then TextValue reads Result of that element's ResID child; a
    // missing step at either level gives an empty text.
    return TextValue(Child(parent, name), ServiceXml::ResID);
}

QString ResIdValueUnlessNotApplicable(IXMLElement* parent, const QString& name)
{
    return TextValueUnlessNotApplicable(Child(parent, name), ServiceXml::ResID);
}

bool ReadAttribute(IXMLElement* element, const QString& name, QString& out)
{
    // Limits of 0 and 0 mean an attribute's text is never range-tested.
    return ReadAttributeText(element, name, 0, 0, out) != 0;
}

QString AttributeText(IXMLElement* element, const QString& name, const QString& fallback)
{
    QString text;
    return ReadAttribute(element, name, text) ? text : fallback;
}

qint32 AttributeInt(IXMLElement* element, const QString& name, qint32 fallback)
{
    QString text;
    // Where::Attribute names the element and attribute, in place of a value element, for the
    // conversion.
    return ReadAttribute(element, name, text) ? FileNumber::Int(FileNumber::Where::Attribute(element, name), text)
                                              : fallback;
}

qint32 AttributeIntInRange(IXMLElement* element, const QString& name, qint32 minimum, qint32 maximum, qint32 fallback)
{
    QString text;
    return ReadAttribute(element, name, text)
               ? FileNumber::IntInRange(FileNumber::Where::Attribute(element, name), text, minimum, maximum, fallback)
               : fallback;
}

qint64 AttributeInt64(IXMLElement* element, const QString& name, qint64 fallback)
{
    QString text;
    return ReadAttribute(element, name, text) ? FileNumber::Int64(FileNumber::Where::Attribute(element, name), text)
                                              : fallback;
}

qint32 AttributeUnsigned(IXMLElement* element, const QString& name, qint32 fallback)
{
    QString text;
    return ReadAttribute(element, name, text)
               ? static_cast<qint32>(FileNumber::Unsigned(FileNumber::Where::Attribute(element, name), text))
               : fallback;
}

int AttributeCount(IXMLElement* element)
{
    // Counts by walking the element's attribute sequence; a null element gives 0.
    int count = 0;
    if (!element)
        return count;
    for (IXMLAttribute* attribute = element->FirstAttribute(); attribute; attribute = element->NextAttribute())
        ++count;
    return count;
}

bool IsNotApplicable(const QString& text)
{
    // Case-insensitive, so "na" and "Na" match as well.
    return text.compare(ServiceXml::NotApplicable, Qt::CaseInsensitive) == 0;
}

QString ElementName(IXMLElement* element)
{
    return element ? element->GetName() : QString();
}

QString ExpandLineBreaks(const QString& text)
{
    QString result;
    // The upper bound is one extra character per line feed, reached when none of them already has
    // a carriage return.
    result.reserve(text.size() + text.count(u'\n'));
    QChar previous;
    for (QChar c : text) {
        // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; the check on the previous character keeps an
        // existing CR LF single, and a lone CR is left as it is.
        if (c == u'\n' && previous != u'\r')
            result.append(u'\r');
        result.append(c);
        previous = c;
    }
    return result;
}

} // namespace ServiceFile
