#pragma once
// Profile.ini sections and keys of the shell.

inline constexpr const char* kProfilePreferenceSection = "Preference";
inline constexpr const char* kProfileShowSplashKey = "ShowSplash";
// The project last saved or opened.
inline constexpr const char* kProfileLatestProjectKey = "LatestProject";
// The root folder of the mount the latest project's folder stood on; empty for the system's root.
inline constexpr const char* kProfileLatestProjectMountKey = "LatestProjectMount";
inline constexpr int kProfileShowSplashDefault = 1;
