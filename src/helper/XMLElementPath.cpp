/*
 * Names an element's place by walking its pugixml node up through its element parents.
 */
#include "XMLElementPath.h"

#include "CXMLElement.h"

#include <QStringList>

QString ElementPath(IXMLElement* element)
{
    if (!element)
        return QString();
    const auto* held = dynamic_cast<const CXMLElement*>(element);
    if (!held)
        return element->GetName();
    QStringList names;
    // The walk stops at the document node, which is no element; prepending puts the root's name
    // first.
    for (pugi::xml_node node = held->Node(); node.type() == pugi::node_element; node = node.parent())
        names.prepend(QString::fromUtf8(node.name()));
    return names.join(u'/');
}
