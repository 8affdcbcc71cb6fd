/*
 * Writes a list of tag name and result pairs as numbered tag items under one element, after a
 * Quantity value, and reads them back by visiting the numbered items of the profile's SelectedTag
 * child.
 */
#include "SelectedTagListFile.h"

#include "ServiceElementNames.h"
#include "ServiceFileValues.h"

using namespace ServiceFile;
namespace Names = ServiceXml::DataLog;

void SaveSelectedTagList(const SelectedTagList& tags, IXMLElement* element)
{
    AddValue(element, ServiceXml::Quantity, static_cast<qint32>(tags.size()));
    for (qsizetype i = 0; i < tags.size(); ++i) {
        // Each pair becomes one item, numbered by its position from 0; the pair's second member
        // goes to Result and the first to the tag name attribute.
        IXMLElement* tag = element->AddChild(ItemName(ServiceXml::TagPrefix, i));
        tag->SetAttribute(ServiceXml::Result, tags[i].second);
        tag->SetAttribute(Names::TagName, tags[i].first);
    }
}

void LoadSelectedTagList(SelectedTagList& tags, IXMLElement* profile)
{
    ForEachItem(Child(profile, Names::SelectedTag), ServiceXml::TagPrefix, [&tags](IXMLElement* tag) {
        // Appends without clearing, so entries already in tags stay ahead of the read ones; the
        // count comes from the items found, and Quantity is not read.
        tags.append({AttributeText(tag, Names::TagName), AttributeText(tag, ServiceXml::Result)});
    });
}
