#pragma once
// The steps whose name changes a screen reader works through before it speaks again, offscreen
// and on the accessibility bus alike: the sample opened into the empty window, the same file
// again, then a new project made.

// What a user waits through without noticing: the few names an open really changes and a margin,
// far below the hundreds the built pages sent.
inline constexpr int kMostNameChangesPerOpen = 40;

struct OpenNameStep {
    const char* what;
    bool newProject; // File > New, else File > Open of the sample
};

inline constexpr OpenNameStep kOpenNameSteps[] = {
    {"open of the sample", false},
    {"open of the same file again", false},
    {"new project", true},
};
