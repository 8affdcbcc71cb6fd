#pragma once
// Why the tests on a real X display are skipped: empty when their X server runs.

#include <QString>

QString& X11SkipReason();
