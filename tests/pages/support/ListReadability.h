#pragma once
// What a user cannot read in the visible lists of a page or dialog without scrolling sideways: a
// list whose columns are wider than it, a column narrower than its title. One line each, naming
// the list by its control id; empty when every visible list reads whole.

#include <QStringList>

class QWidget;

QStringList UnreadableLists(const QWidget& window);
