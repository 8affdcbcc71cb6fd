/*
 * Checks the slots of one file as they are read, keeping every (number, power module) pair seen
 * and only the first refusal's text.
 */
#include "DeviceInfoSlotCheck.h"

#include "DeviceDialogIds.h"
#include "DeviceInfoFile.h"
#include "DeviceInfoTexts.h"
#include "TextFormat.h"

std::optional<int> DeviceInfoSlotCheck::Take(const QString& value, const QString& apid)
{
    const std::optional<int> number = ParseSlotNumber(value);
    if (!number) {
        if (!refusal_)
            refusal_ = DeviceInfoRefusalText(value);
        return std::nullopt;
    }
    // A power module in slot 0 keys as (0, true), so it and the CPU (0, false) both pass; a repeat
    // of either is refused.
    const bool powerModule = *number == 0 && IsPowerModuleApid(apid);
    if (!seen_.insert({*number, powerModule}).second) {
        if (!refusal_)
            refusal_ = FormatLangString(kStringSlotListedTwice, *number);
        return std::nullopt;
    }
    return number;
}

QString DeviceInfoSlotCheck::RefusalText() const
{
    return refusal_.value_or(DeviceInfoRefusalText(std::nullopt));
}
