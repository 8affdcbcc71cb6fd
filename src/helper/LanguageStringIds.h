#pragma once
// Language-pack strings that more than one folder shows, each under one name.

inline constexpr unsigned kStringFileNotLoaded = 489;      // path
inline constexpr unsigned kStringBadDeviceAddress = 531;   // a typed address that is no usable IPv4 address
inline constexpr unsigned kStringSlotWord = 750;           // "Slot" before a slot number
inline constexpr unsigned kStringTooManyServiceLogs = 795; // a seventh service log switched on
