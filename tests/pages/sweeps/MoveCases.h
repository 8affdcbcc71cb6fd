#pragma once
// Moves of several adjacent rows of a five-row list, A to E: what each move gives.

#include "ListSweepFixture.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace ListSweep {

struct MoveCase {
    const char* name;
    std::initializer_list<int> selected;
    bool up;
    const char* order;                  // the five entries A..E afterwards, top to bottom
    std::initializer_list<int> stillSelected; // the moved rows at their new places
};

// Every move the lists allow, and the moves a list end refuses.
inline const MoveCase kMoves[] = {
    {"first two rows down", {0, 1}, false, "CABDE", {1, 2}},
    {"last two rows up", {3, 4}, true, "ABDEC", {2, 3}},
    {"three middle rows up", {1, 2, 3}, true, "BCDAE", {0, 1, 2}},
    {"three middle rows down", {1, 2, 3}, false, "AEBCD", {2, 3, 4}},
    {"the last three rows up", {2, 3, 4}, true, "ACDEB", {1, 2, 3}},
    {"the first three rows down", {0, 1, 2}, false, "DABCE", {1, 2, 3}},
    {"first two rows up: the top refuses", {0, 1}, true, "ABCDE", {0, 1}},
    {"last two rows down: the bottom refuses", {3, 4}, false, "ABCDE", {3, 4}},
};

inline QList<int> SelectedRows(const QAbstractItemView& list)
{
    QList<int> rows;
    for (const QModelIndex& index : list.selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The five entries in the order the letters give, by the names the fixture gave them.
inline QStringList Ordered(const QStringList& names, const char* order)
{
    QStringList list;
    for (const char* letter = order; *letter; ++letter)
        list << names.at(*letter - 'A');
    return list;
}

} // namespace ListSweep
