#pragma once
// Language-pack strings of the list pages.

inline constexpr unsigned kStringNoEntrySelected = 613;
inline constexpr unsigned kStringEntryAdded = 616;      // name, row number
inline constexpr unsigned kStringEntryModified = 618;   // name, row number
inline constexpr unsigned kStringEntriesDeleted = 619;  // name
inline constexpr unsigned kStringTagReleased = 681;     // tag name
inline constexpr unsigned kStringTagCreated = 732;      // tag name
inline constexpr unsigned kStringSettingsApplied = 617; // name
inline constexpr unsigned kStringNoTagsChosen = 709;
inline constexpr unsigned kStringTooManyEntries = 751;  // limit
inline constexpr unsigned kStringAutoTagNotMade = 9251; // tag name
// Column titles.
inline constexpr unsigned kStringColumnNumber = 360;
inline constexpr unsigned kStringColumnItemName = 366;
inline constexpr unsigned kStringColumnItemTag = 369; // the tag an item is bound to
