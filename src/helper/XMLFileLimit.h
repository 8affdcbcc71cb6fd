#pragma once
// The most bytes an XML file of the program may hold: a project is some megabytes. A larger one is
// refused before it is read, and a configuration larger than this is not sent either.

#include <QtGlobal>

inline constexpr qint64 kXMLMaxFileBytes = qint64(1) << 30;
