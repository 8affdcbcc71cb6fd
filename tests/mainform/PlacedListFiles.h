#pragma once
// A project with a list of every kind, each item holding its own value, and the edits a person
// makes to such lists by hand: an item misspelt, one missing, two swapped, a look-alike added. In
// a list of places (channels, ports, interfaces) an item's number is its place; the other lists
// are read in file order. The expected values and words are written out per row.

#include "CDataCenter.h"
#include "CTemplatePlacer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <array>
#include <sstream>
#include <vector>

namespace PlacedListFiles {

inline const QString kModel = QStringLiteral("ulTEK 4100-CPU35-C-T");
inline constexpr int kSlotCount = 12;
// The module of slot k + 1.
inline const std::array<QString, kSlotCount> kModules{
    QStringLiteral("41M-2116-T"), QStringLiteral("41M-2216-T"), QStringLiteral("41M-2308-T"),
    QStringLiteral("41M-2816-T"), QStringLiteral("41M-5470-T"), QStringLiteral("41M-5480-T"),
    QStringLiteral("41M-5430-T"), QStringLiteral("41M-5404-T"), QStringLiteral("41M-5308-T"),
    QStringLiteral("41M-5506-T"), QStringLiteral("41M-3304-T"), QStringLiteral("41M-3602-T"),
};
// Items of each list that is not one of places.
inline constexpr int kListItems = 4;

// The value of item k of a list: its base plus k, in the list's text form.
inline QString ValueText(const char* format, int base, int k)
{
    return QString::fromLatin1(format).arg(base + k);
}

// One list of the file. A place the file leaves empty keeps the new module's value, `empty`.
struct ListKind {
    const char* label;
    const char* path;   // the list's element, as the notice names it
    const char* prefix; // of its items
    const char* value;  // XPath of the value inside an item
    bool places;
    const char* format; // the value's text, "%1" the number
    int base;
    const char* empty = nullptr;
};

inline const ListKind kLists[] = {
    {"digital inputs", "Project/Product/DeviceConfiguration/Slot_1/Setting/DI", "Set_", "Filter/@Result", true, "%1",
     200, "1"},
    {"digital outputs", "Project/Product/DeviceConfiguration/Slot_2/Setting/DO", "Set_", "OutputPulse/@Result", true,
     "%1", 300, "0"},
    {"relays", "Project/Product/DeviceConfiguration/Slot_3/Setting/Relay", "Set_", "OutputPulse/@Result", true, "%1",
     400, "0"},
    {"digital inputs/outputs", "Project/Product/DeviceConfiguration/Slot_4/Setting/DIO", "Set_", "Filter/@Result", true,
     "%1", 100, "1000"},
    {"analog inputs", "Project/Product/DeviceConfiguration/Slot_5/Setting/AI", "Set_", "InputRangeMin/@Result", true,
     "%1", 500, "4"},
    {"HART input ranges", "Project/Product/DeviceConfiguration/Slot_6/Setting/HARTAI", "Set_", "InputRangeMin/@Result",
     true, "%1", 600, "4"},
    {"HART channels", "Project/Product/DeviceConfiguration/Slot_6/Setting/HART", "Set_", "NumRetry/@Result", true, "%1",
     700, "2"},
    {"high-speed analog inputs", "Project/Product/DeviceConfiguration/Slot_7/Setting/HighSpeedAI", "Set_",
     "ForeInterval/@Result", true, "%1", 800, "3"},
    {"analog outputs", "Project/Product/DeviceConfiguration/Slot_8/Setting/AO", "Set_", "WaveformType/@Result", true,
     "%1", 900, "0"},
    {"thermocouples", "Project/Product/DeviceConfiguration/Slot_9/Setting/TC", "Set_", "Unit/@Result", true, "%1", 1000,
     "0"},
    {"RTD inputs", "Project/Product/DeviceConfiguration/Slot_10/Setting/RTD", "Set_", "Unit/@Result", true, "%1", 1100,
     "0"},
    {"serial ports", "Project/Product/DeviceConfiguration/Slot_11/Setting/SerialSetting", "Set_", "Baudrate/@Result",
     true, "%1", 1200, "6"},
    {"CAN ports", "Project/Product/DeviceConfiguration/Slot_12/Setting/CanSetting", "Set_", "Baudrate/@Result", true,
     "%1", 1300, "125000"},
    {"network interfaces", "Project/Product/DeviceConfiguration/Slot_0/Setting/NetworkSetting", "Set_",
     "Gateway/@Result", true, "10.0.0.%1", 10, ""},
    {"tags", "Project/Product/TagConfiguration", "Tag_", "TagName/@Result", false, "Tag%1", 100},
    {"e-mail alarms", "Project/Product/ServiceConfiguration/Alarm/Email", "Set_", "Name/@Result", false, "Mail %1",
     100},
    {"SNMP traps", "Project/Product/ServiceConfiguration/Alarm/SNMPTrap", "Trap_", "@TrapName", false, "Trap %1", 100},
    {"Modbus master devices", "Project/Product/ServiceConfiguration/Modbus_Master", "Set_", "Name/@Result", false,
     "Device %1", 100},
    {"data-log profiles", "Project/Product/ServiceConfiguration/Data_Logging", "Set_", "Name/@Result", false,
     "Profile %1", 100},
};

// The record of that slot in a per-slot list.
template <class Records>
auto& RecordOf(Records& records, int slot)
{
    for (auto& record : records) {
        if (record.SlotIndex == slot)
            return record;
    }
    return records.front();
}

// Every channel, port and interface k of the project holds its list's base + k; each other list
// holds kListItems entries named likewise.
inline void FillDistinctValues(CDataCenter& model)
{
    auto each = [](auto& entries, auto set) {
        for (size_t k = 0; k < entries.size(); ++k)
            set(entries[k], static_cast<int>(k));
    };
    each(RecordOf(model.DISettings, 1).Channels, [](auto& c, int k) { c.Setting.Filter = 200 + k; });
    each(RecordOf(model.DOSettings, 2).Channels, [](auto& c, int k) { c.Setting.OutputPulse = 300 + k; });
    each(RecordOf(model.RelaySettings, 3).Channels, [](auto& c, int k) { c.Setting.OutputPulse = 400 + k; });
    each(RecordOf(model.DIOSettings, 4).Channels, [](auto& c, int k) { c.Setting.DI.Filter = 100 + k; });
    each(RecordOf(model.AISettings, 5).Channels, [](auto& c, int k) { c.Setting.InputRangeMin = 500 + k; });
    each(RecordOf(model.HARTAISettings, 6).Channels, [](auto& c, int k) {
        c.Setting.InputRangeMin = 600 + k;
        c.Setting.NumRetry = 700 + k;
    });
    each(RecordOf(model.HighSpeedAISettings, 7).Channels, [](auto& c, int k) { c.Setting.ForeInterval = 800 + k; });
    each(RecordOf(model.AOSettings, 8).Channels, [](auto& c, int k) { c.Setting.WaveformType = 900 + k; });
    each(RecordOf(model.TCSettings, 9).Channels, [](auto& c, int k) { c.Setting.Unit = 1000 + k; });
    each(RecordOf(model.RTDSettings, 10).Channels, [](auto& c, int k) { c.Setting.Unit = 1100 + k; });
    each(RecordOf(model.SerialSettings, 11).Ports, [](auto& p, int k) { p.Setting.Baudrate = 1200 + k; });
    each(RecordOf(model.CanSettings, 12).Ports, [](auto& p, int k) { p.Setting.Baudrate = 1300 + k; });
    each(RecordOf(model.NetworkSettings, 0).Interfaces,
         [](auto& i, int k) { i.Setting.Gateway = ValueText("10.0.0.%1", 10, k); });
    for (int k = 0; k < kListItems; ++k) {
        model.Tags[static_cast<size_t>(k)].TagName = ValueText("Tag%1", 100, k);
        ALARM_MAIL_ITEM_SETTINGS mail;
        mail.Index = k;
        mail.Name = ValueText("Mail %1", 100, k);
        model.AlarmMail.Entries.append(mail);
        ALARM_SNMP_TRAP_ITEM_SETTINGS trap;
        trap.Index = k;
        trap.Profile.TrapName = ValueText("Trap %1", 100, k);
        model.AlarmSnmpTrap.Entries.append(trap);
        MODBUS_EXTERNAL_DEVICE_SETTINGS device;
        device.Index = k;
        device.Name = ValueText("Device %1", 100, k);
        device.StatusTag = QStringLiteral("0.%1.105.1").arg(k); // named: no status tag is queued
        device.ErrorTag = QStringLiteral("0.%1.105.2").arg(k);
        model.ModbusMasterDevices.push_back(device);
        DATA_LOG_ITEM_SETTINGS profile;
        profile.Index = k;
        profile.Profile.Name = ValueText("Profile %1", 100, k);
        model.DataLogging.Profiles.append(profile);
    }
}

// The project with its modules and values, as the program's writer saves it; false when it could
// not be made.
inline bool BuildProject(CDataCenter& model)
{
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Placed");
    choice.ModelName = kModel;
    choice.SlotCount = kSlotCount;
    CTemplatePlacer placer(model);
    if (!placer.BuildNewProject(choice))
        return false;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!placer.AddModuleFromTemplate(kModules[static_cast<size_t>(slot - 1)], slot))
            return false;
    }
    FillDistinctValues(model);
    return true;
}

// A hand edit of one list.
enum class Edit {
    Misspelt,  // "Set_0" written "Set_O" (a letter O)
    Missing,   // "Set_1" taken out
    Moved,     // "Set_1" before "Set_0"
    LookAlike, // a copy of "Set_1" named "OldSet_1" put before "Set_0"
    // Lists of places alone (the others stay as saved):
    Repeated,  // a copy of "Set_1" named "Set_0" put after "Set_1"
    PastTheEnd // a copy of "Set_1" named for the place after the last, put at the end
};

inline constexpr int kEmpty = -1; // a place the file leaves empty

// What an edit gives: the value numbers of the first two places (a network module and a CAN
// module have two), or of the first two items read from a list in file order.
inline constexpr int kChecked = 2;
struct Row {
    const char* label;
    Edit edit;
    std::array<int, kChecked> places;
    std::array<int, kChecked> items;
};

inline const Row kRows[] = {
    {"first item misspelt", Edit::Misspelt, {kEmpty, 1}, {1, 2}},
    {"second item missing", Edit::Missing, {0, kEmpty}, {0, 2}},
    {"second item before the first", Edit::Moved, {0, 1}, {1, 0}},
    {"look-alike added", Edit::LookAlike, {0, 1}, {0, 1}},
    {"first place repeated after the second", Edit::Repeated, {0, 1}, {0, 1}},
    {"an item past the last place", Edit::PastTheEnd, {0, 1}, {0, 1}},
};

// The list's element in a saved file.
inline pugi::xml_node ListElement(const pugi::xml_document& document, const ListKind& list)
{
    return document.select_node(("/" + QByteArray(list.path)).constData()).node();
}

inline QString ItemName(const ListKind& list, const char* number)
{
    return QString::fromLatin1(list.prefix) + QString::fromLatin1(number);
}

inline std::vector<pugi::xml_node> Items(pugi::xml_node list, const char* prefix);

// The number of the place after the last of a list of places in the saved file: it writes them all.
inline QString PlaceAfterTheLast(const QByteArray& saved, const ListKind& list)
{
    pugi::xml_document document;
    document.load_buffer(saved.constData(), static_cast<size_t>(saved.size()));
    return QString::number(Items(ListElement(document, list), list.prefix).size());
}

// The words the open says of the edit to the saved file, line by line; none when it has nothing
// to say.
inline QStringList ExpectedWords(const ListKind& list, Edit edit, const QByteArray& saved)
{
    const QString path = QString::fromLatin1(list.path);
    switch (edit) {
    case Edit::Misspelt: {
        QStringList words{
            QStringLiteral("- <%1> in %2 is no item of that list and was passed over.").arg(ItemName(list, "O"), path)};
        if (list.places)
            words.append(
                QStringLiteral("- %1 has no <%2>: those places keep their defaults.").arg(path, ItemName(list, "0")));
        return words;
    }
    case Edit::Missing:
        if (!list.places)
            return {};
        return {QStringLiteral("- %1 has no <%2>: those places keep their defaults.").arg(path, ItemName(list, "1"))};
    case Edit::Moved:
        return {};
    case Edit::LookAlike:
        return {QStringLiteral("- <Old%1> in %2 is no item of that list and was passed over.")
                    .arg(ItemName(list, "1"), path)};
    case Edit::Repeated:
        if (!list.places)
            return {};
        return {QStringLiteral("- <%1> in %2 was passed over: an item before it already filled its place.")
                    .arg(ItemName(list, "0"), path)};
    case Edit::PastTheEnd:
        if (!list.places)
            return {};
        return {QStringLiteral("- <%1%2> in %3 was passed over: the list has no such place.")
                    .arg(QString::fromLatin1(list.prefix), PlaceAfterTheLast(saved, list), path)};
    }
    return {};
}

// The items of a list as the program names them, in document order.
inline std::vector<pugi::xml_node> Items(pugi::xml_node list, const char* prefix)
{
    std::vector<pugi::xml_node> items;
    const QString start = QString::fromLatin1(prefix);
    for (pugi::xml_node child : list.children()) {
        const QString name = QString::fromUtf8(child.name());
        bool number = false;
        if (name.startsWith(start) && (name.mid(start.size()).toInt(&number), number))
            items.push_back(child);
    }
    return items;
}

inline QByteArray TextOf(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

inline QByteArray XPathOf(const ListKind& list)
{
    return "/" + QByteArray(list.path);
}

// The saved text with the edit made to the list; empty when the list has too few items.
inline QByteArray Edited(const QByteArray& saved, const ListKind& list, Edit edit)
{
    pugi::xml_document document;
    if (!document.load_buffer(saved.constData(), static_cast<size_t>(saved.size()), pugi::parse_full))
        return {};
    pugi::xml_node element = document.select_node(XPathOf(list).constData()).node();
    std::vector<pugi::xml_node> items = Items(element, list.prefix);
    if (items.size() < size_t(kChecked))
        return {};
    switch (edit) {
    case Edit::Misspelt:
        items[0].set_name(ItemName(list, "O").toUtf8().constData());
        break;
    case Edit::Missing:
        element.remove_child(items[1]);
        break;
    case Edit::Moved:
        element.insert_move_before(items[1], items[0]);
        break;
    case Edit::LookAlike:
        element.insert_copy_before(items[1], items[0]).set_name(("Old" + ItemName(list, "1")).toUtf8().constData());
        break;
    case Edit::Repeated:
        if (list.places)
            element.insert_copy_after(items[1], items[1]).set_name(ItemName(list, "0").toUtf8().constData());
        break;
    case Edit::PastTheEnd:
        if (list.places)
            element.insert_copy_after(items[1], items.back())
                .set_name((QString::fromLatin1(list.prefix) + QString::number(items.size())).toUtf8().constData());
        break;
    }
    return TextOf(document);
}

// The value texts of a list's first items in a file the program wrote ("?" for a value it lacks).
inline QStringList StoredValues(const QByteArray& text, const ListKind& list, int count)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.constData(), static_cast<size_t>(text.size())))
        return {};
    pugi::xml_node element = document.select_node(XPathOf(list).constData()).node();
    QStringList values;
    for (int k = 0; k < count; ++k) {
        const QByteArray item = (QString::fromLatin1(list.prefix) + QString::number(k)).toUtf8();
        const pugi::xpath_node value = element.child(item.constData()).select_node(list.value);
        values.append(value ? QString::fromUtf8(value.attribute().value()) : QStringLiteral("?"));
    }
    return values;
}

// The value texts the row expects of the list.
inline QStringList ExpectedValues(const ListKind& list, const Row& row)
{
    QStringList values;
    for (const int number : list.places ? row.places : row.items)
        values.append(number == kEmpty ? QString::fromLatin1(list.empty) : ValueText(list.format, list.base, number));
    return values;
}

} // namespace PlacedListFiles
