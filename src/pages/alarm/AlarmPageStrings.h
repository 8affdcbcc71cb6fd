#pragma once
// Language-pack strings and list geometry the alarm pages share.

#include "ListColumns.h"
#include "ListPageStrings.h"

inline constexpr unsigned kStringColumnEntryName = 9262;
inline constexpr unsigned kStringColumnContactName = 9261;
inline constexpr unsigned kStringColumnTriggerTag = 376;
inline constexpr unsigned kStringColumnStatusTag = 672;
