#pragma once
// A text as a hash key that ignores case: two keys are equal when their texts fold to the same
// (QString::toCaseFolded, character by character). The folding is made a piece at a time while hashing and comparing,
// never whole, so a name of megabytes takes no second copy of itself in the index.

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <utility>

class NoCaseKey {
public:
    explicit NoCaseKey(QString text);

    friend bool operator==(const NoCaseKey& a, const NoCaseKey& b);
    // From the hash of the folding taken once: a table that grows hashes its keys again.
    friend size_t qHash(const NoCaseKey& key, size_t seed) noexcept { return qHashMulti(seed, key.foldedHash_); }

private:
    QString text_;
    size_t foldedHash_;
};
