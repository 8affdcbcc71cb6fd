#pragma once
// Language-pack strings that more than one folder shows, each under one name.

inline constexpr unsigned kStringFileNotLoaded = 489;          // path
inline constexpr unsigned kStringBadDeviceAddress = 531;       // the rule below the address broke
inline constexpr unsigned kStringAddressNotDotted = 9992;      // a typed address: four numbers 0..255
inline constexpr unsigned kStringAddressNotUsable = 9993;      // an interface's address: not 0.0.0.0 or broadcast
inline constexpr unsigned kStringSlotWord = 750;               // "Slot" before a slot number
inline constexpr unsigned kStringTooManyServiceLogs = 795;     // a seventh service log switched on
inline constexpr unsigned kStringNotRegularTarget = 9988;      // path: a pipe, device or folder; nothing written
inline constexpr unsigned kStringPlantedLinkNotWritten = 9985; // path: another user's link, not followed
