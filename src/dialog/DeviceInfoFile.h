#pragma once
// The device information file "x5_Info.xml" as the panels read it: a slot element's attributes,
// and the list line each kind of panel makes of it.

#include <QString>

#include <optional>

class IXMLElement;

enum class DeviceInfoLineKind {
    DeviceInformation, // name slot(mark)=module version [serial] config-error
    ModuleFirmware,    // name slot(mark)=module version [serial]
    Calibration,       // name slot=module version
};

struct DeviceInfoSlot {
    QString element;
    QString value; // slot number text; "0" is the CPU slot
    QString name;
    QString version;
    QString serialNumber;
    QString apid;
    QString configError;
};

inline constexpr const char* kSlotElement = "slot";
inline constexpr const char* kTotalSlotsName = "Total_slots";
// The protocol carries a slot number in 16 bits.
inline constexpr int kSlotNumberMax = 65535;

// An attribute's value; empty when the element lacks it.
QString AttributeValue(IXMLElement* element, const char* name);
// The attributes of a "slot" element; missing ones stay empty.
DeviceInfoSlot ReadSlotAttributes(IXMLElement* element);
// The line of a slot for that kind of list.
QString FormatSlotLine(DeviceInfoLineKind kind, const DeviceInfoSlot& slot);
// "%s=%s": an element's name and one attribute's value.
QString FormatAttributeLine(const QString& element, const QString& value);
// A slot number as the controller writes it: decimal digits alone, 0 to kSlotNumberMax; none for
// anything else (empty, signed, blank-padded, too large).
std::optional<int> ParseSlotNumber(const QString& text);
// Why a device information file was refused, for the user: the first slot it gave that is no slot
// number (cut when long), or, without one, that it did not parse.
QString DeviceInfoRefusalText(const std::optional<QString>& badSlot);
