#pragma once
// The text a widget shows of a name or other text read from a file: a list, tree or table cell, a
// combo item, a label, a read-only field. A view lays the whole text out on every paint to elide
// it, and a label or combo to find its size, so a name of megabytes would freeze the page; no
// column or field is wider than this, and the data itself keeps the full text.

#include <QString>

inline constexpr qsizetype kMaxShownCellLength = 4096;

QString ShownCellText(const QString& text);
// What a list cell shows of its text: cut as above, and no direction control in it turns the rest
// of its line (WithDirectionControlsShown). A cell's tool tip takes the whole text.
QString ShownListCellText(const QString& text);
