/*
 * Gives meaning to the module ids the device information file carries and turns codes into display
 * text. IsPowerModuleApid and IsCpuModuleApid look an id up case-insensitively.
 * GetModelNameForApid finds a controller model, filling in the slot count for rows that need it.
 * IsSameController, MarkLayoutDifferences and ComparedSlotLayouts compare the controller's slot
 * layout with the project's. ComparedSlotLayouts expects device entries already marked by
 * MarkLayoutDifferences, since it keeps their marks and adds marked project-only slots after them.
 * The remaining functions map numbers to slot, result, log-type and IEC resource texts.
 */
#include "DeviceInfoTexts.h"

#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "LanguagePack.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kPowerApids = {"0x8000890a", "0x8000890b", "0x80005401", "0x80005403"};
constexpr std::array kCpuApids = {"0x80008920", "0x80008922", "0x80008924", "0x80008926"};
// Outside the CPU slot, two ids that agree in their first 8 characters count as the same module
// even when later characters differ. This comparison is case-sensitive, unlike isOneOf.
constexpr int kComparedApidLength = 8;
constexpr int kCpuSlot = 0;

struct ModelRow {
    const char* apid;
    const char* model; // %1 the slot count for the 4200 rows
    bool bySlotCount;
};

// For a row with bySlotCount set, %1 is replaced by the slot count, but only for a count listed in
// k4200SlotCounts. A count of 5 fills in 5, while a count of 4 gives an empty name.
constexpr ModelRow kModels[] = {
    {"0x80000189", "ulTEK 4200-%1-C-T", true},     {"0x8000018F", "ulTEK 4200-%1-IEC-T", true},
    {"0x80008510", "ulTEK 2301-C-T", false},       {"0x80008511", "ulTEK 2301-IEC-T", false},
    {"0x80008520", "ulTEK 2301-HSPA-C-T", false},  {"0x80008521", "ulTEK 2301-HSPA-IEC-T", false},
    {"0x80008920", "ulTEK 4100-CPU15-C-T", false}, {"0x80008922", "ulTEK 4100-CPU15-IEC-T", false},
    {"0x80008924", "ulTEK 4100-CPU35-C-T", false}, {"0x80008926", "ulTEK 4100-CPU35-IEC-T", false},
};
constexpr std::array k4200SlotCounts = {2, 5, 9};

template <size_t N>
bool isOneOf(const QString& apid, const std::array<const char*, N>& ids)
{
    // The comparison ignores case, so upper- and lower-case hex digits match.
    return std::any_of(ids.begin(), ids.end(),
                       [&](const char* id) { return apid.compare(QLatin1String(id), Qt::CaseInsensitive) == 0; });
}

struct LogTypeRow {
    int type;
    unsigned stringId;
};

// Each log type code maps to a language string id. A code without a row shows as digits in
// LogTypeName.
constexpr LogTypeRow kLogTypes[] = {
    {0, 792}, {1, 785}, {2, 786}, {3, 787},  {4, 788},  {5, 789},     {6, 790},
    {7, 791}, {8, 811}, {9, 813}, {10, 815}, {11, 886}, {65535, 784},
};

// Returns the first entry with that slot number. The pointer is only valid while the vector is
// unchanged.
const SlotConfigEntry* findSlot(const std::vector<SlotConfigEntry>& layout, int slot)
{
    const auto found =
        std::find_if(layout.begin(), layout.end(), [slot](const SlotConfigEntry& e) { return e.slot == slot; });
    return found == layout.end() ? nullptr : &*found;
}

bool sameModule(const SlotConfigEntry& device, const SlotConfigEntry& project, int slotCount)
{
    if (device.slot == kCpuSlot) {
        // A power module in the controller's slot 0 matches whatever the project has there.
        // Otherwise the CPU must be the same controller, judged by id or model.
        return IsPowerModuleApid(device.APID) || IsSameController(project.APID, project.name, device.APID, slotCount);
    }
    return device.APID.left(kComparedApidLength) == project.APID.left(kComparedApidLength);
}

constexpr std::uint32_t kSlotMask = 0xFFFF;
constexpr std::uint32_t kLastModuleSlot = 16;
constexpr std::uint32_t kLastUnnamedSlot = 32;

} // namespace

bool IsPowerModuleApid(const QString& apid)
{
    return isOneOf(apid, kPowerApids);
}

bool IsCpuModuleApid(const QString& apid)
{
    return isOneOf(apid, kCpuApids);
}

QString GetModelNameForApid(const QString& apid, int slotCount)
{
    for (const ModelRow& row : kModels) {
        if (apid.compare(QLatin1String(row.apid), Qt::CaseInsensitive) != 0)
            continue;
        if (!row.bySlotCount)
            return QString::fromLatin1(row.model);
        if (std::find(k4200SlotCounts.begin(), k4200SlotCounts.end(), slotCount) == k4200SlotCounts.end())
            return {};
        return QString::fromLatin1(row.model).arg(slotCount);
    }
    return {};
}

bool IsSameController(const QString& projectApid, const QString& projectModel, const QString& deviceApid, int slotCount)
{
    if (projectApid == deviceApid)
        return true;
    const QString model = GetModelNameForApid(deviceApid, slotCount);
    return !model.isEmpty() && model == projectModel;
}

bool MarkLayoutDifferences(std::vector<SlotConfigEntry>& device, const std::vector<SlotConfigEntry>& project,
                           int deviceSlotCount)
{
    // A size mismatch alone already counts as a difference. Same-sized layouts with different slot
    // numbers still differ, because the unmatched device entries get marked.
    bool differs = device.size() != project.size();
    for (SlotConfigEntry& entry : device) {
        const SlotConfigEntry* projectSlot = findSlot(project, entry.slot);
        // Every entry is visited and marked; there is no early exit, so each entry's mark is set
        // even once a difference is found.
        entry.differs = (!projectSlot || !sameModule(entry, *projectSlot, deviceSlotCount)) ? 1 : 0;
        differs = differs || entry.differs != 0;
    }
    return differs;
}

std::vector<SlotConfigEntry> ComparedSlotLayouts(const std::vector<SlotConfigEntry>& markedDevice,
                                                 const std::vector<SlotConfigEntry>& project)
{
    std::vector<SlotConfigEntry> compared;
    // Each entry is copied, so the marked device list passed in stays unchanged.
    for (SlotConfigEntry entry : markedDevice) {
        const SlotConfigEntry* projectSlot = findSlot(project, entry.slot);
        entry.presence = projectSlot ? SlotPresence::Both : SlotPresence::ControllerOnly;
        entry.projectName = projectSlot ? projectSlot->name : QString();
        compared.push_back(std::move(entry));
    }
    // Project slots the controller lacks come after all device slots, in project order, and are
    // always marked as differing.
    for (const SlotConfigEntry& entry : project) {
        if (findSlot(markedDevice, entry.slot))
            continue;
        SlotConfigEntry missing = entry;
        missing.differs = 1;
        missing.presence = SlotPresence::ProjectOnly;
        missing.projectName = entry.name;
        compared.push_back(std::move(missing));
    }
    return compared;
}

QString FormatErrorSlot(std::uint32_t value)
{
    // Only the low 16 bits count. A value of 0x00010005 gives slot 5, which shows as "Slot:5";
    // slot 20 gives an empty text, and slot 40 takes the device error text.
    const std::uint32_t slot = value & kSlotMask;
    if (slot == kCpuSlot)
        return QStringLiteral("Slot 0(CPU)");
    if (slot <= kLastModuleSlot)
        return QStringLiteral("Slot:%1").arg(slot);
    if (slot <= kLastUnnamedSlot)
        return {};
    QString text;
    GetDeviceErrorText(text, static_cast<int>(slot));
    return text;
}

QString FormatResultWord(int result)
{
    switch (result) {
    case 0:
        return QStringLiteral(": Success");
    case 1:
        return QStringLiteral(": Fail");
    case 2:
        return QStringLiteral(": Invalid");
    default:
        return {};
    }
}

QString LogTypeName(int type)
{
    for (const LogTypeRow& row : kLogTypes)
        if (row.type == type)
            return LoadLangString(row.stringId);
    // Unknown types fall back to their decimal code, so the user still sees a value.
    return QString::number(type);
}

QStringList FormatIecResourceLines(const std::vector<IecResourceState>& resources)
{
    if (resources.empty())
        return {LoadLangString(kStringNoIecResource)};
    QStringList lines;
    for (size_t i = 0; i < resources.size(); ++i) {
        const IecResourceState& resource = resources[i];
        switch (resource.state) {
        case 0:
        case 101:
            // The line number is the resource's position in the vector.
            lines.append(QStringLiteral("Resource %1: Not Running").arg(i));
            break;
        case 1:
        case 105:
            lines.append(QStringLiteral("Resource %1: Running (Process ID = %2)").arg(i).arg(resource.processId));
            break;
        default:
            // An unknown state still adds an empty line, so the list keeps one line per resource.
            lines.append(QString());
        }
    }
    return lines;
}
