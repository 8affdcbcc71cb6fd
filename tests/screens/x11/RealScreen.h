#pragma once
// What the real-screen tests share: why they are skipped (empty when Xvfb and openbox run).

#include <QString>

QString& RealScreenSkipReason();
