/*
 * Builds the list of every key that DefaultSettings.ini must hold: service status tags, item tags,
 * channel abbreviation sections, system-register lists and module defaults, in that order. A key
 * already present is not added again. Two keys count as the same when their section texts and key
 * texts are equal.
 */
#include "RequiredDefaultSettings.h"

#include <algorithm>
#include <cstring>

namespace RequiredDefaultSettings {

namespace {

bool sameKey(const DefaultSettingsKey& a, const DefaultSettingsKey& b)
{
    // Compares the characters rather than the pointers, so equal names held in separate literals
    // still count as one key.
    return std::strcmp(a.Section, b.Section) == 0 && std::strcmp(a.Key, b.Key) == 0;
}

// Appends the key unless it is there already (the SNMP agent's status tag is its item's tag too).
void addOnce(std::vector<DefaultSettingsKey>& keys, const DefaultSettingsKey& key)
{
    if (std::none_of(keys.begin(), keys.end(), [&key](const DefaultSettingsKey& kept) { return sameKey(kept, key); }))
        keys.push_back(key);
}

void addTags(std::vector<DefaultSettingsKey>& keys, const DefaultSettingsTagKeys& tag)
{
    addOnce(keys, {tag.Section, tag.ResourceIdKey});
    addOnce(keys, {tag.Section, tag.NameKey});
}

} // namespace

std::vector<DefaultSettingsKey> AllKeys()
{
    std::vector<DefaultSettingsKey> keys;
    // The loop order fixes the order of the result; a duplicate keeps its first position.
    for (const DefaultSettingsTagKeys& tag : kServiceStatusTags)
        addTags(keys, tag);
    for (const DefaultSettingsTagKeys& tag : kItemTags)
        addTags(keys, tag);
    for (const char* section : kAbbreviationSections)
        addOnce(keys, {section, kAbbreviationKey});
    for (const char* key :
         {kSystemRegisterIecKey, kSystemRegisterIec4100Key, kSystemRegisterCKey, kSystemRegisterC4100Key})
        addOnce(keys, {kSystemRegisterSection, key});
    for (const DefaultSettingsKey& key : kModuleDefaults)
        addOnce(keys, key);
    return keys;
}

} // namespace RequiredDefaultSettings
