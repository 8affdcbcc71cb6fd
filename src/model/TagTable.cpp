/*
 * Keeps the tags in a vector with three hash indexes beside it (exact address, case-blind address,
 * case-blind name), each mapping a key to an ascending list of stamps, and stamps_ pairing every
 * record with its stamp. While the index is current, push_back, erase, Replace and EraseAt update
 * it in place. Writable access only sets stale_, and every look-up first calls RebuildIfStale,
 * which renumbers all records from 0. PositionOf turns a stamp back into a position: directly
 * while stamps still equal positions, otherwise by binary search in stamps_.
 */
#include "TagTable.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps the key's list ascending; because stamps ascend with position, front() is the key's first
// record. Example: {2, 7} with stamp 5 gives {2, 5, 7}.
template <typename Index, typename Key>
void addStamp(Index& index, const Key& key, quint64 stamp)
{
    auto& stamps = index[key];
    // emplace, not insert: this Qt's insert grows the list by one element each time, so the tags
    // of one key would load in quadratic time; emplace doubles it.
    stamps.emplace(std::upper_bound(stamps.cbegin(), stamps.cend(), stamp), stamp);
}

// An absent key is left alone; a key whose last stamp goes is erased, so contains() on the index
// sees only live records.
template <typename Index, typename Key>
void removeStamp(Index& index, const Key& key, quint64 stamp)
{
    const auto found = index.find(key);
    if (found == index.end())
        return;
    auto& stamps = found.value();
    stamps.removeAll(stamp);
    if (stamps.isEmpty())
        index.erase(found);
}

} // namespace

// Goes through operator=, so the index starts stale and is built by the first look-up.
TagTable::TagTable(std::initializer_list<TagRecord> records)
{
    *this = Records(records);
}

TagTable& TagTable::operator=(Records records)
{
    records_ = std::move(records);
    // stamps_ and the indexes are not touched here; the rebuild replaces them all.
    MarkStale();
    return *this;
}

TagTable& TagTable::operator=(std::initializer_list<TagRecord> records)
{
    return *this = Records(records);
}

// Even end() marks the index stale: any writable iterator lets the caller change names and
// addresses.
TagTable::iterator TagTable::begin()
{
    MarkStale();
    return records_.begin();
}

TagTable::iterator TagTable::end()
{
    MarkStale();
    return records_.end();
}

TagRecord& TagTable::operator[](size_type position)
{
    MarkStale();
    return records_[position];
}

TagRecord& TagTable::back()
{
    MarkStale();
    return records_.back();
}

TagRecord* TagTable::data()
{
    MarkStale();
    return records_.data();
}

void TagTable::push_back(TagRecord record)
{
    // While stale, the record is only appended and the next rebuild indexes it; otherwise it takes
    // a stamp above every other, so stamps_ stays ascending.
    if (!stale_) {
        const Stamp stamp = nextStamp_++;
        IndexRecord(record, stamp);
        stamps_.push_back(stamp);
    }
    records_.push_back(std::move(record));
}

void TagTable::reserve(size_type count)
{
    records_.reserve(count);
    stamps_.reserve(count);
}

TagTable::iterator TagTable::erase(const_iterator position)
{
    return erase(position, position + 1);
}

TagTable::iterator TagTable::erase(const_iterator first, const_iterator last)
{
    // Positions are taken before records_.erase, which invalidates first and last.
    const auto from = static_cast<size_type>(first - records_.cbegin());
    const auto to = static_cast<size_type>(last - records_.cbegin());
    if (!stale_) {
        for (size_type position = from; position < to; ++position)
            UnindexRecord(records_[position], stamps_[position]);
        stamps_.erase(stamps_.begin() + static_cast<std::ptrdiff_t>(from),
                      stamps_.begin() + static_cast<std::ptrdiff_t>(to));
        // to is compared with the size before the erase: with five records, erasing [3, 5) is a
        // tail erase, erasing [1, 2) is not.
        KeepStampsDense(to == records_.size());
    }
    return records_.erase(first, last);
}

void TagTable::clear()
{
    // An empty table has an empty index, so the table is current again and stamps restart at 0.
    records_.clear();
    stamps_.clear();
    nextStamp_ = 0;
    stampsArePositions_ = true;
    byAddress_.clear();
    byAddressNoCase_.clear();
    byNameNoCase_.clear();
    stale_ = false;
}

void TagTable::RebuildIfStale() const
{
    if (!stale_)
        return;
    // const so that look-ups can call it; every member it writes is mutable.
    stale_ = false;
    byAddress_.clear();
    byAddressNoCase_.clear();
    byNameNoCase_.clear();
    stamps_.clear();
    nextStamp_ = 0;
    stampsArePositions_ = true;
    // Stamps are handed out as 0, 1, 2, ... in record order, so after a rebuild each stamp equals
    // its position.
    for (const TagRecord& record : records_) {
        const Stamp stamp = nextStamp_++;
        IndexRecord(record, stamp);
        stamps_.push_back(stamp);
    }
}

void TagTable::IndexRecord(const TagRecord& record, Stamp stamp) const
{
    addStamp(byAddress_, record.ResID, stamp);
    addStamp(byAddressNoCase_, NoCaseKey(record.ResID), stamp);
    addStamp(byNameNoCase_, NoCaseKey(record.TagName), stamp);
}

void TagTable::UnindexRecord(const TagRecord& record, Stamp stamp) const
{
    removeStamp(byAddress_, record.ResID, stamp);
    removeStamp(byAddressNoCase_, NoCaseKey(record.ResID), stamp);
    removeStamp(byNameNoCase_, NoCaseKey(record.TagName), stamp);
}

// Any other erase leaves a gap, so stamps stop matching positions and PositionOf must search until
// the next rebuild or clear.
void TagTable::KeepStampsDense(bool tailErased) const
{
    // Erasing the tail keeps stamp == position, and the freed stamps can be given again.
    if (tailErased && stampsArePositions_)
        nextStamp_ = stamps_.size();
    else
        stampsArePositions_ = false;
}

TagTable::size_type TagTable::PositionOf(Stamp stamp) const
{
    if (stampsArePositions_)
        return static_cast<size_type>(stamp);
    // The stamp must be present in stamps_. Example: with stamps {0, 2, 3}, stamp 3 is found at
    // position 2.
    return static_cast<size_type>(std::lower_bound(stamps_.begin(), stamps_.end(), stamp) - stamps_.begin());
}

template <typename Map, typename Key>
const TagRecord* TagTable::FirstOf(const Map& index, const Key& key) const
{
    const auto found = index.constFind(key);
    // Callers rebuild the index first; the list's front stamp is the lowest, hence the key's first
    // record in table order.
    return found == index.constEnd() ? nullptr : &records_[PositionOf(found.value().front())];
}

int TagTable::FirstPositionAt(const QString& address) const
{
    RebuildIfStale();
    const auto found = byAddress_.constFind(address);
    return found == byAddress_.constEnd() ? -1 : static_cast<int>(PositionOf(found.value().front()));
}

std::vector<TagTable::size_type> TagTable::PositionsAt(const QString& address) const
{
    RebuildIfStale();
    std::vector<size_type> positions;
    const auto found = byAddress_.constFind(address);
    if (found == byAddress_.constEnd())
        return positions;
    for (Stamp stamp : found.value())
        positions.push_back(PositionOf(stamp));
    return positions;
}

const TagRecord* TagTable::FirstAt(const QString& address) const
{
    RebuildIfStale();
    return FirstOf(byAddress_, address);
}

const TagRecord* TagTable::FirstAtNoCase(const QString& address) const
{
    RebuildIfStale();
    return FirstOf(byAddressNoCase_, NoCaseKey(address));
}

const TagRecord* TagTable::FirstNamed(const QString& name) const
{
    RebuildIfStale();
    const auto found = byNameNoCase_.constFind(NoCaseKey(name));
    if (found == byNameNoCase_.constEnd())
        return nullptr;
    // The case-blind bucket narrows the search and the exact comparison picks: with "Pump" and
    // "pump" in the table, "pump" finds only the second.
    for (Stamp stamp : found.value()) {
        const TagRecord& record = records_[PositionOf(stamp)];
        if (record.TagName == name)
            return &record;
    }
    return nullptr;
}

bool TagTable::HasNameNoCase(const QString& name) const
{
    RebuildIfStale();
    return byNameNoCase_.contains(NoCaseKey(name));
}

TagRecord* TagTable::EditFirstAt(const QString& address)
{
    // Does not mark the index stale, so the caller must leave the record's TagName and ResID as
    // they are.
    const int position = FirstPositionAt(address);
    return position < 0 ? nullptr : &records_[static_cast<size_type>(position)];
}

void TagTable::Replace(size_type position, TagRecord record)
{
    // Rebuilt first so that stamps_ lines up with records_; the record keeps its stamp, so its
    // place in every stamp list stays ordered.
    RebuildIfStale();
    const Stamp stamp = stamps_[position];
    UnindexRecord(records_[position], stamp);
    IndexRecord(record, stamp);
    records_[position] = std::move(record);
}

void TagTable::EraseAt(const std::vector<size_type>& positions)
{
    if (positions.empty())
        return;
    RebuildIfStale();
    // Compacts in place from the first erased position; kept is where the next surviving record
    // moves. Example: six records, positions {1, 3}: 2 moves to 1, 4 to 2, 5 to 3, leaving four.
    size_type kept = positions.front();
    size_t next = 0;
    for (size_type position = positions.front(); position < records_.size(); ++position) {
        // positions must be ascending and in range, since each entry is matched only once, as the
        // scan reaches it.
        if (next < positions.size() && positions[next] == position) {
            UnindexRecord(records_[position], stamps_[position]);
            ++next;
            continue;
        }
        records_[kept] = std::move(records_[position]);
        stamps_[kept] = stamps_[position];
        ++kept;
    }
    // kept still equals the first position only when no record moved, that is, everything from
    // there to the end was erased, as with {4, 5} of six.
    const bool tailErased = positions.front() == kept;
    records_.resize(kept);
    stamps_.resize(kept);
    KeepStampsDense(tailErased);
}
