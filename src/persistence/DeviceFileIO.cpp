/*
 * Writes and reads the file's values, each stored as a child element whose "Result" attribute
 * holds the text. Every reader goes through ReadValue. Numbers are parsed by FileNumber, which is
 * given a Where built from the parent and the value's name. The Keep forms assign only when the
 * value is present, and the Or forms return the fallback otherwise. ChildrenOf and ChildrenFrom
 * take snapshots of child lists, and AbbreviationAt checks an entry of a DefaultSettings.ini list
 * before it names an element.
 */
#include "DeviceFileIO.h"

#include "DeviceFileNames.h"
#include "FileNumbers.h"
#include "TextConversion.h"
#include "TraceLog.h"
#include "XMLAttributeReader.h"

#include <algorithm>

namespace DeviceFile {

// Example: prefix "Set_" and index 3 give "Set_3"; a negative index keeps its minus sign.
QString NumberedName(const QString& prefix, int index)
{
    return prefix + QString::number(index);
}

QString ItemName(int index)
{
    return NumberedName(Name::ItemPrefix, index);
}

void AddValue(IXMLElement* parent, const QString& name, const QString& text)
{
    parent->AddChildWithAttribute(name, Name::Result, text);
}

void AddSigned(IXMLElement* parent, const QString& name, qint64 value)
{
    AddValue(parent, name, Int64ToWString(value));
}

void AddUnsigned(IXMLElement* parent, const QString& name, quint32 value)
{
    AddValue(parent, name, ULongToWString(value));
}

std::vector<IXMLElement*> ChildrenOf(IXMLElement* parent)
{
    std::vector<IXMLElement*> children;
    if (!parent)
        return children;
    // A null parent gives an empty list. The walk uses the parent's own FirstChild/NextChild
    // cursor, so nothing may move that cursor until the loop ends.
    for (IXMLElement* child = parent->FirstChild(); child; child = parent->NextChild())
        children.push_back(child);
    return children;
}

std::vector<IXMLElement*> ChildrenFrom(IXMLElement* parent, const QString& firstName)
{
    std::vector<IXMLElement*> children = ChildrenOf(parent);
    // With children A, B, C and firstName "B", the result is B, C. When no child matches, first is
    // end and everything is erased.
    const auto first = std::find_if(children.begin(), children.end(),
                                    [&firstName](IXMLElement* child) { return child->GetName() == firstName; });
    children.erase(children.begin(), first);
    return children;
}

std::vector<IXMLElement*> ItemsOf(IXMLElement* parent, ListItems::Holds holds)
{
    return ListItems::Of(parent, Name::ItemPrefix, holds);
}

bool ReadValue(IXMLElement* parent, const QString& name, QString& out, int minimum, int maximum)
{
    // Any nonzero result from ReadChildAttributeText counts as read.
    return ReadChildAttributeText(parent, name, Name::Result, minimum, maximum, out) != 0;
}

void KeepText(IXMLElement* parent, const QString& name, QString& field)
{
    QString text;
    if (ReadValue(parent, name, text))
        field = text;
}

void KeepSigned(IXMLElement* parent, const QString& name, qint32& field)
{
    QString text;
    if (ReadValue(parent, name, text))
        field = FileNumber::Int(FileNumber::Where::Value(parent, name), text);
}

void KeepSigned(IXMLElement* parent, const QString& name, quint32& field)
{
    QString text;
    // Parsed as a signed int and then cast, so "-1" is stored as 4294967295.
    if (ReadValue(parent, name, text))
        field = static_cast<quint32>(FileNumber::Int(FileNumber::Where::Value(parent, name), text));
}

void KeepUnsigned(IXMLElement* parent, const QString& name, quint32& field)
{
    QString text;
    if (ReadValue(parent, name, text))
        field = FileNumber::Unsigned(FileNumber::Where::Value(parent, name), text);
}

void KeepUnsigned(IXMLElement* parent, const QString& name, qint32& field)
{
    QString text;
    if (ReadValue(parent, name, text))
        field = static_cast<qint32>(FileNumber::Unsigned(FileNumber::Where::Value(parent, name), text));
}

void KeepReal(IXMLElement* parent, const QString& name, float& field)
{
    QString text;
    if (ReadValue(parent, name, text))
        field = FileNumber::Real32(FileNumber::Where::Value(parent, name), text);
}

void KeepReal(IXMLElement* parent, const QString& name, double& field)
{
    QString text;
    if (ReadValue(parent, name, text))
        field = FileNumber::Real(FileNumber::Where::Value(parent, name), text);
}

QString TextOr(IXMLElement* parent, const QString& name, const QString& fallback)
{
    QString text;
    return ReadValue(parent, name, text) ? text : fallback;
}

qint32 SignedOr(IXMLElement* parent, const QString& name, int minimum, int maximum, qint32 fallback)
{
    QString text;
    // A number outside minimum..maximum becomes the fallback inside FileNumber::IntInRange; no
    // range check is made here.
    return ReadValue(parent, name, text)
               ? FileNumber::IntInRange(FileNumber::Where::Value(parent, name), text, minimum, maximum, fallback)
               : fallback;
}

quint32 UnsignedOr(IXMLElement* parent, const QString& name, quint32 minimum, quint32 maximum, quint32 fallback)
{
    QString text;
    return ReadValue(parent, name, text)
               ? FileNumber::UnsignedInRange(FileNumber::Where::Value(parent, name), text, minimum, maximum, fallback)
               : fallback;
}

quint32 SignedAsUnsignedOr(IXMLElement* parent, const QString& name, quint32 fallback)
{
    QString text;
    return ReadValue(parent, name, text) ? FileNumber::IntAsUnsigned(FileNumber::Where::Value(parent, name), text)
                                         : fallback;
}

namespace {

// "-0" is read as 0: a negative zero would not keep its sign through every derived value written
// from it, and a second save must give the bytes of the first.
template <class Real>
Real RealValueOr(IXMLElement* parent, const QString& name, Real fallback,
                 Real (*read)(const FileNumber::Where&, const QString&))
{
    QString text;
    if (!ReadValue(parent, name, text))
        return fallback;
    const Real value = read(FileNumber::Where::Value(parent, name), text);
    // -0.0 compares equal to 0, so this single test turns it into +0 and lets every other value
    // through, NaN included.
    return value == Real(0) ? Real(0) : value;
}

} // namespace

double RealOr(IXMLElement* parent, const QString& name, double fallback)
{
    return RealValueOr(parent, name, fallback, FileNumber::Real);
}

float Real32Or(IXMLElement* parent, const QString& name, float fallback)
{
    return RealValueOr(parent, name, fallback, FileNumber::Real32);
}

bool AbbreviationAt(const QStringList& abbreviations, qsizetype index, const QString& section, QString& out)
{
    // Example: with three abbreviations, index 3, or an empty entry at index 1, returns false,
    // traces the gap and leaves out unchanged.
    if (index >= 0 && index < abbreviations.size() && !abbreviations[index].isEmpty()) {
        out = abbreviations[index];
        return true;
    }
    TraceLog("%s:%d no abbreviation %lld in [%s] of DefaultSettings.ini; resource element left out", __FILE__, __LINE__,
             static_cast<long long>(index), qUtf8Printable(section));
    return false;
}

} // namespace DeviceFile
