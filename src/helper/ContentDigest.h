#pragma once
// What tells two files' bytes apart without holding both: their length and a digest of the bytes.
// Taken while the bytes pass (a read, a write), so that it describes exactly the bytes that passed.

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

class QIODevice;

struct ContentDigest {
    qint64 size = -1; // -1: no bytes digested
    QByteArray digest;

    bool IsEmpty() const { return size < 0; }
    friend bool operator==(const ContentDigest&, const ContentDigest&) = default;

    static ContentDigest Of(QByteArrayView bytes);
    // The bytes from where the device stands to its end; empty when a read fails.
    static ContentDigest OfRest(QIODevice& device);
};

// Digests bytes handed over piece by piece.
class ContentDigester {
public:
    ContentDigester();
    void Add(QByteArrayView bytes);
    ContentDigest Result() const;
    // As new: no bytes digested.
    void Reset();

private:
    QCryptographicHash hash_;
    qint64 size_ = 0;
};
