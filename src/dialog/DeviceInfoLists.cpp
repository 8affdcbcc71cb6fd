/*
 * Builds the firmware panel's and the calibration panel's lists from the device information file.
 * Both readers go through walkInfoFile, which parses the file, hands each attribute line and each
 * accepted slot to the reader's lambdas, and stops at the first slot DeviceInfoSlotCheck refuses.
 * After a failed walk each reader empties what it had collected, so a caller gets a whole result
 * or none. The calibration reader also fills per-slot tables for slots 0 to 8 from the
 * calibratable-model table.
 */
#include "DeviceInfoLists.h"

#include "DeviceInfoFile.h"
#include "DeviceInfoSlotCheck.h"
#include "IXMLParser.h"
#include "OutsideWord.h"
#include "ResultCodes.h"
#include "TraceLog.h"

#include <functional>
#include <optional>

namespace {

struct CalibratableModel {
    const char* model;
    int channels;
};

// Model names are matched exactly and case-sensitively against a slot's name by
// CalibrationChannelCount.
constexpr CalibratableModel kCalibratable[] = {{"42M-5480", 6}, {"42M-5470", 8}};
constexpr const char* kEthernetPorts[] = {"eth0", "eth1"};
constexpr const char* kMacChild = "mac";
constexpr const char* kIpChild = "ip";

using SlotHandler = std::function<void(const DeviceInfoSlot&)>;
using ElementHandler = std::function<void(IXMLElement*, const QString& attributeLine)>;

// Walks the root's children: attribute lines for every element but "slot", one call per slot
// numbered as slots are. A slot that is no slot number, or one given twice, refuses the whole
// file: kE_FAIL with the refusal, the handlers' work to be dropped.
int walkInfoFile(const QString& path, const ElementHandler& onAttribute, const SlotHandler& onSlot, QString& refusal)
{
    // Cleared first, so a successful walk leaves the refusal empty.
    refusal.clear();
    XMLParserPtr parser(CreateXMLParser());
    IXMLElement* root = nullptr;
    if (parser->Load(path, &root) != kXMLOk) {
        refusal = DeviceInfoRefusalText(std::nullopt);
        return kE_FAIL;
    }
    DeviceInfoSlotCheck slotCheck;
    // The loop ends at the first refusal, so no later element reaches the handlers. FirstChild and
    // NextChild step a cursor on the root.
    for (IXMLElement* child = root->FirstChild(); child && !slotCheck.Refused(); child = root->NextChild()) {
        const QString name = child->GetName();
        if (name == QLatin1String(kSlotElement)) {
            const DeviceInfoSlot slot = ReadSlotAttributes(child);
            // Take gives no number for a bad or repeated slot, and that slot also refuses the
            // file, so onSlot sees only accepted slots.
            if (slotCheck.Take(slot.value, slot.apid))
                onSlot(slot);
            continue;
        }
        // Each attribute of a non-slot element gives its own "name=value" line, so an element with
        // two attributes yields two lines with the same name.
        for (IXMLAttribute* attribute = child->FirstAttribute(); attribute; attribute = child->NextAttribute())
            onAttribute(child, FormatAttributeLine(name, attribute->GetValue()));
    }
    if (!slotCheck.Refused())
        return kS_OK;
    refusal = slotCheck.RefusalText();
    return kE_FAIL;
}

bool isEthernetPort(const QString& name)
{
    for (const char* port : kEthernetPorts)
        if (name == QLatin1String(port))
            return true;
    return false;
}

// "mac =<value>" and "ip =<value>" when the port has both children; nothing otherwise.
QStringList portLines(IXMLElement* port)
{
    // Both children must be present; a port with only one of them adds no lines.
    IXMLElement* mac = port->FindChild(QString::fromLatin1(kMacChild));
    IXMLElement* ip = port->FindChild(QString::fromLatin1(kIpChild));
    if (!mac || !ip)
        return {};
    QStringList lines;
    for (IXMLElement* child : {mac, ip}) {
        // Only the first attribute of each child is shown, and a child without attributes shows an
        // empty value.
        IXMLAttribute* first = child->FirstAttribute();
        lines.append(IsolatedWord(child->GetName()) + QStringLiteral(" =") +
                     IsolatedWord(first ? first->GetValue() : QString()));
    }
    return lines;
}

// A slot number the channel table can index; -1 for a later slot.
int calibrationSlot(const QString& value)
{
    // Slots reaching here have already passed ParseSlotNumber in the slot check, so -1 in practice
    // means a number of 9 or more. For example, "8" gives 8 and "9" gives -1.
    const std::optional<int> slot = ParseSlotNumber(value);
    return slot && *slot < kCalibrationSlotCount ? *slot : -1;
}

} // namespace

int CalibrationChannelCount(const QString& model)
{
    for (const CalibratableModel& entry : kCalibratable)
        if (model == QLatin1String(entry.model))
            return entry.channels;
    return 0;
}

QString CalibrationModuleText(const CalibrationModule& module)
{
    // With name "M" and apid "A" this gives "M (A)"; with no apid it gives just "M".
    return module.apid.isEmpty() ? module.name : module.name + QStringLiteral(" (") + module.apid + u')';
}

int ReadModuleFirmwareList(const QString& path, QStringList& lines, QString& refusal)
{
    lines.clear();
    const int result = walkInfoFile(
        path,
        [&](IXMLElement* element, const QString& line) {
            lines.append(line);
            // The mac and ip lines follow each attribute line of an eth0 or eth1 element.
            if (isEthernetPort(element->GetName()))
                lines.append(portLines(element));
        },
        [&](const DeviceInfoSlot& slot) { lines.append(FormatSlotLine(DeviceInfoLineKind::ModuleFirmware, slot)); },
        refusal);
    // Dropping the partial list keeps a refused file from filling the panel with the slots read
    // before the refusal.
    if (result != kS_OK)
        lines.clear();
    return result;
}

int ReadCalibrationModules(const QString& path, CalibrationModules& modules, QString& refusal)
{
    // Reset first, so slots the file does not name read as zero channels and an empty module.
    modules = {};
    const int result = walkInfoFile(
        path, [&](IXMLElement*, const QString& line) { modules.lines.append(line); },
        [&](const DeviceInfoSlot& slot) {
            // The list line is added for every accepted slot, including those past the channel
            // table.
            modules.lines.append(FormatSlotLine(DeviceInfoLineKind::Calibration, slot));
            const int number = calibrationSlot(slot.value);
            if (number < 0) {
                TraceLog("%s:%d calibration skips slot \"%s\"", __FILE__, __LINE__, qUtf8Printable(slot.value));
                return;
            }
            // A module that cannot be calibrated gets 0 channels but is still recorded in
            // slotModules. Slot 0 can come twice (a power module beside the CPU), and the later
            // entry overwrites the row.
            modules.channelCounts[static_cast<size_t>(number)] = CalibrationChannelCount(slot.name);
            modules.slotModules[static_cast<size_t>(number)] = {slot.name, slot.apid};
            // Only slots with channels are offered, in the order the file gives them.
            if (modules.channelCounts[static_cast<size_t>(number)] > 0)
                modules.offeredSlots.append(number);
        },
        refusal);
    // On failure the whole structure is reset, including the arrays and offeredSlots.
    if (result != kS_OK)
        modules = {};
    return result;
}
