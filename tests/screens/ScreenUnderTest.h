#pragma once
// The screen this folder's tests run on: a 1024 x 600 tablet at large fonts, or a 1280 x 720
// screen at 1x.

#include <QApplication>
#include <QScreen>

inline QRect ScreenArea()
{
    return QApplication::primaryScreen()->availableGeometry();
}

inline bool LargeFonts()
{
    return QApplication::primaryScreen()->devicePixelRatio() > 1;
}
