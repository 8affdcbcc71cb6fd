#pragma once
// How INI section and key names compare: case-insensitively, ASCII byte by byte and anything else
// through Qt's case folding. The reader's order and the line editor's matching share it.

#include <QByteArray>

struct IniNameLess {
    bool operator()(const char* left, const char* right) const;
};

bool IsSameIniName(const QByteArray& left, const QByteArray& right);
