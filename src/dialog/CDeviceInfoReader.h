#pragma once
// Reads the device information file into the information list's lines and the controller's slot
// layout, reads the project's slot layout from its "DeviceConfiguration", and compares the two.

#include "DeviceInfoSlotCheck.h"
#include "IXMLParser.h"
#include "SlotConfigEntry.h"

#include <QStringList>

#include <vector>

class CDeviceInfoReader {
public:
    CDeviceInfoReader();

    // Empties the lines (when given) and reads the file: kS_OK, or kE_FAIL when it does not parse,
    // gives a slot that is no slot number or one slot twice (the lines stay empty and the device
    // layout as it was).
    int LoadDeviceInfoFile(QStringList* lines, const QString& path);
    // Walks the element's children and theirs; kE_FAIL for an element without children.
    int ReadDeviceInfoElements(QStringList* lines, IXMLElement* element);
    // One entry per child of the project's "DeviceConfiguration": "Result", "Name", "APID"; replaces
    // the layout read before.
    void ReadProjectSlotLayout(IXMLElement* deviceConfiguration);

    // Marks the device slots that differ from the project's; true when the layouts differ.
    bool CompareLayouts();

    std::vector<SlotConfigEntry> DeviceLayout() const { return device_; }
    // After CompareLayouts: both layouts as the configuration message shows them.
    std::vector<SlotConfigEntry> ComparedLayout() const;
    const std::vector<SlotConfigEntry>& ProjectLayout() const { return project_; }
    int DeviceSlotCount() const { return slotCount_; }
    // Why the last load failed, for the user: the slot the file gave, or that it did not parse.
    QString FailureText() const;
    bool IsLayoutKnown() const { return layoutKnown_; }
    void ClearLayoutKnown() { layoutKnown_ = false; }

private:
    void ReadElement(QStringList* lines, IXMLElement* element);
    void ReadSlot(QStringList* lines, IXMLElement* element);

    XMLParserPtr parser_;
    std::vector<SlotConfigEntry> device_;
    std::vector<SlotConfigEntry> project_;
    int slotCount_ = 0;
    bool layoutKnown_ = false;
    DeviceInfoSlotCheck slots_; // of the file being read
};
