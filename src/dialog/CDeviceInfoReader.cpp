/*
 * Reads the device information file into display lines and the controller's slot layout, reads the
 * project's slot layout, and compares the two. LoadDeviceInfoFile walks the parsed tree depth
 * first: slot elements go through the DeviceInfoSlotCheck, which may refuse the whole file, and
 * the attributes of other elements become lines, with the total slot count taken on the way. A
 * refused file restores the device layout read before.
 */
#include "CDeviceInfoReader.h"

#include "DeviceInfoFile.h"
#include "DeviceInfoTexts.h"
#include "ResultCodes.h"
#include "SlotElements.h"
#include "TextConversion.h"

namespace {

void append(QStringList* lines, const QString& line)
{
    // A null list means the caller wants the layout alone.
    if (lines)
        lines->append(line);
}

} // namespace

CDeviceInfoReader::CDeviceInfoReader() : parser_(CreateXMLParser())
{}

int CDeviceInfoReader::LoadDeviceInfoFile(QStringList* lines, const QString& path)
{
    if (lines)
        lines->clear();
    // The slot check starts empty for each file, so numbers from an earlier file are no
    // duplicates.
    slots_ = {};
    IXMLElement* root = nullptr;
    if (!parser_ || parser_->Load(path, &root) != kXMLOk)
        return kE_FAIL;
    // Kept so that a refused file leaves the earlier device layout in place.
    const std::vector<SlotConfigEntry> before = device_;
    device_.clear();
    layoutKnown_ = false;
    ReadDeviceInfoElements(lines, root);
    parser_->Release(root);
    if (!slots_.Refused())
        return kS_OK;
    // A slot the file names by no number, or twice, is compared with nothing: the whole file is refused.
    device_ = before;
    layoutKnown_ = false;
    if (lines)
        lines->clear();
    return kE_FAIL;
}

QString CDeviceInfoReader::FailureText() const
{
    return slots_.RefusalText();
}

int CDeviceInfoReader::ReadDeviceInfoElements(QStringList* lines, IXMLElement* element)
{
    // A leaf returns kE_FAIL; the caller's loop ignores it, so leaves end the recursion.
    IXMLElement* child = element->FirstChild();
    if (!child)
        return kE_FAIL;
    for (; child; child = element->NextChild()) {
        ReadElement(lines, child);
        ReadDeviceInfoElements(lines, child);
    }
    return kS_OK;
}

void CDeviceInfoReader::ReadElement(QStringList* lines, IXMLElement* element)
{
    const QString name = element->GetName();
    if (name == QLatin1String(kSlotElement)) {
        ReadSlot(lines, element);
        return;
    }
    const QString totalSlots = QString::fromLatin1(kTotalSlotsName);
    for (IXMLAttribute* attribute = element->FirstAttribute(); attribute; attribute = element->NextAttribute()) {
        const QString value = attribute->GetValue();
        append(lines, FormatAttributeLine(name, value));
        // The count may come from an element or an attribute of that name; the last one read wins.
        if (name == totalSlots || attribute->GetName() == totalSlots)
            slotCount_ = ParseLeadingInt(value);
    }
}

void CDeviceInfoReader::ReadSlot(QStringList* lines, IXMLElement* element)
{
    const DeviceInfoSlot slot = ReadSlotAttributes(element);
    // A slot with an APID marks the layout as known even when the check then refuses its number.
    if (!slot.apid.isEmpty())
        layoutKnown_ = true;
    const std::optional<int> number = slots_.Take(slot.value, slot.apid);
    if (!number)
        return;
    // The last field starts at 0 and is set by the layout comparison.
    device_.push_back({*number, slot.name, slot.apid, 0});
    append(lines, FormatSlotLine(DeviceInfoLineKind::DeviceInformation, slot));
}

void CDeviceInfoReader::ReadProjectSlotLayout(IXMLElement* deviceConfiguration)
{
    // Cleared first, so a missing element leaves an empty project layout.
    project_.clear();
    if (!deviceConfiguration)
        return;
    // The project reader's slot rule: a foreign child (a comment element) is no slot.
    for (IXMLElement* slot : DeviceFile::SlotElementsOf(deviceConfiguration))
        project_.push_back({ParseLeadingInt(AttributeValue(slot, "Result")), AttributeValue(slot, "Name"),
                            AttributeValue(slot, "APID"), 0});
}

bool CDeviceInfoReader::CompareLayouts()
{
    return MarkLayoutDifferences(device_, project_, slotCount_);
}

std::vector<SlotConfigEntry> CDeviceInfoReader::ComparedLayout() const
{
    return ComparedSlotLayouts(device_, project_);
}
