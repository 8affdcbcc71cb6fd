#pragma once
// Picks the few longest of many texts by their lengths in characters, without ordering the rest:
// what a fit measures in pixels when measuring every text would cost a text layout each.

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// The indexes (0..count-1) of the at most `wanted` longest texts; lengthOf(index) gives a length.
template <class LengthOf>
std::vector<int> LongestTextIndexes(int count, qsizetype wanted, LengthOf lengthOf)
{
    std::vector<std::pair<qsizetype, int>> lengths; // text length, index
    lengths.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index)
        lengths.emplace_back(lengthOf(index), index);
    const auto last = lengths.begin() + std::min(wanted, static_cast<qsizetype>(lengths.size()));
    std::nth_element(lengths.begin(), last, lengths.end(), std::greater<>());
    std::vector<int> longest;
    for (auto length = lengths.begin(); length != last; ++length)
        longest.push_back(length->second);
    return longest;
}
