// The "TAVO" element of the project file: the service settings with the servers, and the three
// lists of pushed tags, which the tag table keeps per tag.
#include "CDataCenter.h"

#include "FileNumbers.h"
#include "PassedOver.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "TextConversion.h"
#include "XMLAttributeReader.h"

#include <QHash>

using namespace ServiceFile;
namespace Names = ServiceXml::Tavo;
using ServiceXml::Result;

namespace {

// The bounds of an interval entry: 1 to 65535 for its interval, 0 to 2 for its unit; access is
// read as 0 or 1 in every list.
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 65535;
constexpr int kMaxUnit = 2;

// The first tag of each address, exactly and without regard to case, through the table's index.
class TagAddressIndex {
public:
    // Holds the table by reference, so the table must outlive the index; each lookup goes to the
    // table as it is at the time of the call.
    explicit TagAddressIndex(TagTable& tags) : m_tags(tags) {}

    TagRecord* Find(const QString& resId) const { return m_tags.EditFirstAt(resId); }
    const TagRecord* FindIgnoringCase(const QString& resId) const { return m_tags.FirstAtNoCase(resId); }

private:
    TagTable& m_tags;
};

// A number outside its range passes its whole entry over, which the open's notice names.
bool ReadChecked(IXMLElement* element, const QString& name, int minimum, int maximum, QString& out)
{
    // A value inside its bounds is taken as it stands.
    if (ReadAttributeText(element, name, minimum, maximum, out) != 0)
        return true;
    // Failing that, a second read with bounds 0, 0 tells a value that is present from one that is
    // absent: only when it succeeds is the value reported as out of range; otherwise the entry is
    // passed over silently.
    if (ReadAttributeText(element, name, 0, 0, out) != 0)
        PassedOver::OutsideRangeItem(element, name, out, minimum, maximum);
    // Cleared so a caller never keeps the rejected text.
    out.clear();
    return false;
}

// The number of an attribute ReadChecked gave.
qint32 AttributeNumber(IXMLElement* element, const QString& name, const QString& text)
{
    return FileNumber::Int(FileNumber::Where::Attribute(element, name), text);
}

void SetAccess(IXMLElement* element, const TagRecordExtra& tavo)
{
    // Access is saved as a flag, so any nonzero value is written as set.
    element->SetAttribute(Names::Access, FlagText(tavo.Access != 0));
}

void SaveTagLists(const std::vector<TagRecord>& tags, IXMLElement* tavo)
{
    IXMLElement* intervalList = tavo->AddChild(Names::IntervalUpdate);
    IXMLElement* onChangeList = tavo->AddChild(Names::OnChangeUpdate);
    IXMLElement* controlList = tavo->AddChild(Names::ControlTagUpdate);
    qsizetype intervalNumber = 0;
    qsizetype onChangeNumber = 0;
    qsizetype controlNumber = 0;
    for (const TagRecord& tag : tags) {
        // A tag not published writes to no list, whatever flags it keeps; a published one may
        // appear in all three.
        if (!tag.PublishToTavo)
            continue;
        if (tag.Tavo.IntervalUpdate) {
            // Each list numbers its entries from zero on its own, so one tag can have different
            // item numbers in different lists.
            IXMLElement* entry = intervalList->AddChild(ItemName(ServiceXml::TagPrefix, intervalNumber++));
            entry->SetAttribute(Result, tag.ResID);
            entry->SetAttribute(ServiceXml::Interval, ULongToWString(tag.Tavo.Interval));
            entry->SetAttribute(Names::Unit, IntToWString(tag.Tavo.Unit));
            SetAccess(entry, tag.Tavo);
        }
        if (tag.Tavo.OnChangeUpdate) {
            IXMLElement* entry = onChangeList->AddChild(ItemName(ServiceXml::TagPrefix, onChangeNumber++));
            entry->SetAttribute(Result, tag.ResID);
            SetAccess(entry, tag.Tavo);
        }
        if (tag.Tavo.ControlTagUpdate) {
            IXMLElement* entry = controlList->AddChild(ItemName(ServiceXml::TagPrefix, controlNumber++));
            entry->SetAttribute(Result, tag.ResID);
            entry->SetAttribute(Names::Control, tag.Tavo.Control);
            SetAccess(entry, tag.Tavo);
        }
    }
}

// An entry with a value out of its range, or naming no tag, is passed over.
void LoadIntervalList(IXMLElement* list, const TagAddressIndex& index)
{
    ForEachItem(list, ServiceXml::TagPrefix, [&index](IXMLElement* entry) {
        QString resId, interval, unit, access;
        if (!ReadChecked(entry, Result, 0, 0, resId) ||
            !ReadChecked(entry, ServiceXml::Interval, kMinInterval, kMaxInterval, interval) ||
            !ReadChecked(entry, Names::Unit, 0, kMaxUnit, unit) || !ReadChecked(entry, Names::Access, 0, 1, access))
            return;
        // The address is matched with its case; an entry naming no tag is dropped with no notice.
        TagRecord* tag = index.Find(resId);
        if (!tag)
            return;
        // Flags are only set here, never cleared, so loading adds to what the tag already held.
        tag->PublishToTavo = 1;
        tag->Tavo.IntervalUpdate = 1;
        // The interval was checked to lie in 1..65535, so the cast to unsigned keeps its value.
        tag->Tavo.Interval = static_cast<quint32>(AttributeNumber(entry, ServiceXml::Interval, interval));
        tag->Tavo.Unit = AttributeNumber(entry, Names::Unit, unit);
        // Each list sets Access, so for a tag in several lists the value from the list loaded last
        // stands (see LoadTavoTagSettings).
        tag->Tavo.Access = AttributeNumber(entry, Names::Access, access);
    });
}

void LoadOnChangeList(IXMLElement* list, const TagAddressIndex& index)
{
    ForEachItem(list, ServiceXml::TagPrefix, [&index](IXMLElement* entry) {
        QString resId, access;
        if (!ReadChecked(entry, Result, 0, 0, resId) || !ReadChecked(entry, Names::Access, 0, 1, access))
            return;
        TagRecord* tag = index.Find(resId);
        if (!tag)
            return;
        tag->PublishToTavo = 1;
        tag->Tavo.OnChangeUpdate = 1;
        tag->Tavo.Access = AttributeNumber(entry, Names::Access, access);
    });
}

void LoadControlList(IXMLElement* list, TagAddressIndex& index)
{
    ForEachItem(list, ServiceXml::TagPrefix, [&index](IXMLElement* entry) {
        QString resId, control, access;
        // An empty control text passes the entry over even though it is in range.
        if (!ReadChecked(entry, Result, 0, 0, resId) || !ReadChecked(entry, Names::Control, 0, 0, control) ||
            control.isEmpty() || !ReadChecked(entry, Names::Access, 0, 1, access))
            return;
        TagRecord* tag = index.Find(resId);
        if (!tag)
            return;
        // The control tag is matched ignoring case; when none matches, the entry still loads with
        // the control text kept and an empty control tag name.
        const TagRecord* controlTag = index.FindIgnoringCase(control);
        tag->PublishToTavo = 1;
        tag->Tavo.ControlTagUpdate = 1;
        tag->Tavo.ControlTagName = controlTag ? controlTag->TagName : QString();
        tag->Tavo.Control = control;
        tag->Tavo.Access = AttributeNumber(entry, Names::Access, access);
    });
}

} // namespace

void CDataCenter::SaveTavoService(IXMLElement* serviceConfiguration) const
{
    IXMLElement* tavo = serviceConfiguration->AddChild(ServiceXml::ServiceConfiguration::Tavo);
    // Whether servers exist, not the service table's value.
    tavo->SetAttribute(Result, FlagText(!Tavo.Servers.isEmpty()));
    Tavo.Save(tavo);
    // The tag lists follow the service settings inside the same element.
    SaveTagLists(Tags, tavo);
}

// A list missing from the file counts as empty.
void CDataCenter::LoadTavoTagSettings(IXMLElement* tavo)
{
    // With no element, the tag table is left untouched.
    if (!tavo)
        return;
    TagAddressIndex index(Tags);
    // Loaded in this order, so for a tag in several lists the control list's Access wins, then the
    // on-change list's.
    LoadIntervalList(Child(tavo, Names::IntervalUpdate), index);
    LoadOnChangeList(Child(tavo, Names::OnChangeUpdate), index);
    LoadControlList(Child(tavo, Names::ControlTagUpdate), index);
}
