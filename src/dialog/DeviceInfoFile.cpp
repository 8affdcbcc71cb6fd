/*
 * Reads one "slot" element of the device information file into a DeviceInfoSlot, lays it out as a
 * list line for each panel kind, checks slot-number text and words the message for a refused file.
 * ReadSlotAttributes collects the attributes through AttributeValue. FormatSlotLine builds the
 * line and adds the slot-0 mark, serial and config-error parts only for the kinds that show them.
 * ParseSlotNumber and DeviceInfoRefusalText serve the slot check, and the second quotes the
 * offending value.
 */
#include "DeviceInfoFile.h"

#include "DeviceDialogIds.h"
#include "DeviceInfoFetch.h"
#include "DeviceInfoTexts.h"
#include "IXMLParser.h"
#include "LanguagePack.h"
#include "OutsideWord.h"
#include "TextFormat.h"

#include <algorithm>

namespace {

constexpr qsizetype kShownSlotValueMax = 24; // a longer value is cut with "..."

// Only the exact text "0" is marked, so "00" or " 0" get no mark. A power-module id is checked
// before a CPU id.
QString cpuSlotMark(const DeviceInfoSlot& slot)
{
    if (slot.value != u"0")
        return {};
    if (IsPowerModuleApid(slot.apid))
        return QStringLiteral("(PWR)");
    if (IsCpuModuleApid(slot.apid))
        return QStringLiteral("(CPU)");
    return {};
}

} // namespace

QString AttributeValue(IXMLElement* element, const char* name)
{
    IXMLAttribute* attribute = element->GetAttribute(QString::fromLatin1(name));
    // A missing attribute and an empty one both come back as an empty string, so callers cannot
    // tell them apart.
    return attribute ? attribute->GetValue() : QString();
}

DeviceInfoSlot ReadSlotAttributes(IXMLElement* element)
{
    DeviceInfoSlot slot;
    slot.element = element->GetName();
    slot.value = AttributeValue(element, "value");
    slot.name = AttributeValue(element, "name");
    slot.version = AttributeValue(element, "version");
    slot.serialNumber = AttributeValue(element, "serial_number");
    slot.apid = AttributeValue(element, "apid");
    slot.configError = AttributeValue(element, "config_error");
    return slot;
}

QString FormatSlotLine(DeviceInfoLineKind kind, const DeviceInfoSlot& slot)
{
    const bool calibration = kind == DeviceInfoLineKind::Calibration;
    // Each field goes through IsolatedWord, in this order: element, value, the slot-0 mark (not
    // for Calibration), '=', name, version.
    QString line = IsolatedWord(slot.element) + u' ' + IsolatedWord(slot.value) +
                   (calibration ? QString() : cpuSlotMark(slot)) + u'=' + IsolatedWord(slot.name) + u' ' +
                   IsolatedWord(slot.version);
    // Calibration lines stop after the version and carry neither the serial number nor the
    // config-error part.
    if (calibration)
        return line;
    if (!slot.serialNumber.isEmpty())
        line += u' ' + IsolatedWord(slot.serialNumber);
    if (kind == DeviceInfoLineKind::DeviceInformation)
        line += u' ' + (slot.configError == QLatin1String(kConfigErrorSet) ? QString::fromLatin1(kConfigErrorMark)
                                                                           : QString());
    return line;
}

QString FormatAttributeLine(const QString& element, const QString& value)
{
    return IsolatedWord(element) + u'=' + IsolatedWord(value);
}

std::optional<int> ParseSlotNumber(const QString& text)
{
    // Only bare digits reach the conversion, so signs, blanks and an empty string are refused
    // here. "007" gives 7 and "65536" gives none; a digit run too long for qulonglong fails the
    // conversion with ok false.
    const bool digitsOnly =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly)
        return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > static_cast<qulonglong>(kSlotNumberMax))
        return std::nullopt;
    return static_cast<int>(value);
}

QString DeviceInfoRefusalText(const std::optional<QString>& badSlot)
{
    // No value means the file itself did not parse, so the fixed text is used instead of the
    // language string.
    if (!badSlot)
        return QString::fromLatin1(kDeviceInfoFailed);
    // A 30-character value shows as its first 24 characters followed by "...".
    const QString shown =
        badSlot->size() > kShownSlotValueMax ? badSlot->left(kShownSlotValueMax) + QStringLiteral("...") : *badSlot;
    return FormatLangString(kStringNoSlotNumber, shown, kSlotNumberMax);
}
