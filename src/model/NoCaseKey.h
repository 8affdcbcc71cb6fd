#pragma once
// A text as a hash key that ignores case: two keys are equal when their texts fold to the same
// (QString::toCaseFolded). The folding is made a piece at a time while hashing and comparing,
// never whole, so a name of megabytes takes no second copy of itself in the index.

#include <QString>

#include <cstddef>
#include <utility>

class NoCaseKey {
public:
    explicit NoCaseKey(QString text) : text_(std::move(text)) {}

    friend bool operator==(const NoCaseKey& a, const NoCaseKey& b);
    friend size_t qHash(const NoCaseKey& key, size_t seed);

private:
    QString text_;
};
