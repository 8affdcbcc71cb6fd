#pragma once
// String ids of the create-tag and tag selection dialogs.

#include "ListPageStrings.h"

// ---- create-tag dialog ----
inline constexpr unsigned kStringTagChoiceMissing = 211;
inline constexpr unsigned kStringCreateTagCaption = 374;
inline constexpr unsigned kStringTagNameTaken = 373;
inline constexpr unsigned kStringTagAddressTaken = 372;
inline constexpr unsigned kStringNoResourceItem = 652;

// ---- tag selection dialogs ----
inline constexpr unsigned kStringColumnTagName = 361;
inline constexpr unsigned kStringColumnDataType = 492;
inline constexpr unsigned kStringFilterAll = 375; // filter kind 0 and the "all" entries
inline constexpr unsigned kStringFilterBySlot = 666;
inline constexpr unsigned kStringFilterByService = 667;
inline constexpr unsigned kStringTagNameCopied = 668;
// What the tag list takes, told to screen readers: one row, or several.
inline constexpr unsigned kStringChooseOneTag = 9630;
inline constexpr unsigned kStringChooseSeveralTags = 9631;
