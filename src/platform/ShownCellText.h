#pragma once
// The text a list or tree shows of a cell. A view lays the whole text out on every paint to elide
// it, so a name of megabytes read from a file would freeze the page; no column is wider than
// this, and the data itself keeps the full text.

#include <QString>

inline constexpr qsizetype kMaxShownCellLength = 4096;

QString ShownCellText(const QString& text);
