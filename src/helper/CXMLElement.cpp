#include "CXMLElement.h"

#include "CXMLAttribute.h"
#include "CXMLDocument.h"
#include "XMLSourceText.h"

#include <QAnyStringView>
#include <QStringList>
#include <QUtf8StringView>
#include <QVarLengthArray>

#include <cstring>
#include <optional>

namespace {

// Loaded files may hold text, CDATA and other nodes between elements; walks see elements only.
bool IsElement(pugi::xml_node node)
{
    return node.type() == pugi::node_element;
}

pugi::xml_node ElementOrNextElement(pugi::xml_node node)
{
    while (node && !IsElement(node))
        node = node.next_sibling();
    return node;
}

// Compared without converting either side: look-ups run for every value a reader reads.
bool HasName(const char* utf8Name, QStringView name)
{
    return QAnyStringView::equal(QUtf8StringView(utf8Name), name);
}

// Searches over many elements convert the name once and compare bytes.
bool HasName(pugi::xml_node element, const QByteArray& utf8Name)
{
    return std::strcmp(element.name(), utf8Name.constData()) == 0;
}

// Names and values are short and mostly ASCII: converted on the stack rather than into a new
// block for every element and attribute written. Any other text (a name of megabytes read from a
// file, say) goes through Qt's converter in one pass, and its bytes are used where they are.
class Utf8Text {
public:
    explicit Utf8Text(const QString& text)
    {
        if (!NarrowedAscii(text))
            m_converted = text.toUtf8();
    }
    const char* c_str() const { return m_converted.isNull() ? m_inline.constData() : m_converted.constData(); }

private:
    bool NarrowedAscii(const QString& text)
    {
        if (text.size() >= kInlineBytes)
            return false;
        for (const QChar character : text) {
            if (character.unicode() >= 0x80)
                return false;
            m_inline.append(static_cast<char>(character.unicode()));
        }
        m_inline.append('\0');
        return true;
    }

    static constexpr qsizetype kInlineBytes = 128;
    QVarLengthArray<char, kInlineBytes> m_inline;
    QByteArray m_converted;
};

// The first character an XML file cannot hold (a control character, U+FFFE, U+FFFF, half a
// surrogate pair); none when the text has none. Nearly every text is tested by the first comparison.
std::optional<char32_t> FirstUnwritableCharacter(const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit >= 0x20 && unit < 0xD800)
            continue;
        if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            ++at;
            continue;
        }
        if (QChar::isSurrogate(unit) || !XMLSourceText::IsXmlCharacter(unit))
            return unit;
    }
    return std::nullopt;
}

struct ElementNamed {
    const QByteArray& utf8Name;
    bool operator()(pugi::xml_node node) const { return IsElement(node) && HasName(node, utf8Name); }
};

} // namespace

CXMLElement::CXMLElement(pugi::xml_node node, CXMLDocument& document) : m_node(node), m_document(&document)
{}

QString CXMLElement::GetName()
{
    return QString::fromUtf8(m_node.name());
}

QString CXMLElement::GetPath()
{
    QStringList names;
    for (pugi::xml_node node = m_node; node.type() == pugi::node_element; node = node.parent())
        names.prepend(QString::fromUtf8(node.name()));
    return names.join(u'/');
}

void CXMLElement::SetAttribute(const QString& name, const QString& value)
{
    const Utf8Text utf8Name(name);
    pugi::xml_attribute attribute = m_node.attribute(utf8Name.c_str());
    if (!attribute)
        attribute = m_node.append_attribute(utf8Name.c_str());
    attribute.set_value(Utf8Text(value).c_str());
    CheckWritable(m_node, name, value);
}

IXMLAttribute* CXMLElement::FirstAttribute()
{
    m_attributeCursor = FirstAttributeWrapper();
    return m_attributeCursor;
}

IXMLAttribute* CXMLElement::NextAttribute()
{
    // A null cursor (walk not started, or past the last attribute) stays null.
    if (m_attributeCursor)
        m_attributeCursor = m_attributeCursor->Next(*m_document);
    return m_attributeCursor;
}

IXMLAttribute* CXMLElement::GetAttribute(const QString& name)
{
    for (CXMLAttribute* attribute = FirstAttributeWrapper(); attribute; attribute = attribute->Next(*m_document)) {
        if (HasName(attribute->Handle().name(), name))
            return attribute;
    }
    return nullptr;
}

IXMLElement* CXMLElement::AddChild(const QString& name)
{
    return m_document->ElementOf(m_node.append_child(Utf8Text(name).c_str()));
}

IXMLElement* CXMLElement::FirstChild()
{
    m_childCursor = ElementOrNextElement(m_node.first_child());
    return m_document->ElementOf(m_childCursor);
}

IXMLElement* CXMLElement::NextChild()
{
    // A null cursor (walk not started, or past the last child) stays null; the next sibling is
    // asked anew, so children appended since join the walk.
    if (m_childCursor)
        m_childCursor = ElementOrNextElement(m_childCursor.next_sibling());
    return m_document->ElementOf(m_childCursor);
}

int CXMLElement::ChildCount()
{
    int count = 0;
    for (pugi::xml_node child = ElementOrNextElement(m_node.first_child()); child;
         child = ElementOrNextElement(child.next_sibling()))
        ++count;
    return count;
}

std::vector<IXMLElement*> CXMLElement::ChildrenWhere(const std::function<bool(const QString& name)>& take)
{
    std::vector<IXMLElement*> taken;
    for (pugi::xml_node child = ElementOrNextElement(m_node.first_child()); child;
         child = ElementOrNextElement(child.next_sibling())) {
        if (take(QString::fromUtf8(child.name())))
            taken.push_back(m_document->ElementOf(child));
    }
    return taken;
}

IXMLElement* CXMLElement::FindChild(const QString& name)
{
    return m_document->ElementOf(FindChildNode(name));
}

bool CXMLElement::ReadChildAttribute(const QString& childName, const QString& attributeName, QString& value)
{
    const pugi::xml_node child = FindChildNode(childName);
    for (pugi::xml_attribute attribute = child.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (HasName(attribute.name(), attributeName)) {
            value = QString::fromUtf8(attribute.value());
            return true;
        }
    }
    return false;
}

void CXMLElement::AddChildWithAttribute(const QString& childName, const QString& attributeName, const QString& value)
{
    pugi::xml_node child = m_node.append_child(Utf8Text(childName).c_str());
    child.append_attribute(Utf8Text(attributeName).c_str()).set_value(Utf8Text(value).c_str());
    CheckWritable(child, attributeName, value);
}

void CXMLElement::CheckWritable(pugi::xml_node element, const QString& attributeName, const QString& value)
{
    if (const std::optional<char32_t> unwritable = FirstUnwritableCharacter(value)) {
        const QString elementName = QString::fromUtf8(element.name());
        const QString parentName = QString::fromUtf8(element.parent().name());
        m_document->NoteUnwritableText(QStringLiteral("%1/%2/@%3").arg(parentName, elementName, attributeName),
                                       *unwritable);
    }
}

void CXMLElement::ReleaseChild(IXMLElement* child)
{
    const pugi::xml_node node = child ? static_cast<CXMLElement*>(child)->m_node : pugi::xml_node();
    if (node && node.parent() == m_node)
        m_document->FreeSubtree(node);
}

void CXMLElement::SaveChildren()
{
    m_document->WriteChildren(m_node);
}

void CXMLElement::ForgetChild(pugi::xml_node child)
{
    if (m_childCursor == child)
        m_childCursor = pugi::xml_node();
}

pugi::xml_node CXMLElement::FindChildNode(const QString& name)
{
    for (pugi::xml_node child = ElementOrNextElement(m_node.first_child()); child;
         child = ElementOrNextElement(child.next_sibling())) {
        if (HasName(child.name(), name)) {
            m_childCursor = child;
            return child;
        }
    }
    // Depth-first in document order; no direct child matched, so a match is deeper. It is no
    // child of this element, so the cursor stays where it was.
    const QByteArray utf8Name = name.toUtf8();
    return m_node.find_node(ElementNamed{utf8Name});
}

CXMLAttribute* CXMLElement::FirstAttributeWrapper()
{
    if (!m_firstAttribute)
        m_firstAttribute = m_document->NewAttribute(m_node.first_attribute());
    return m_firstAttribute;
}
