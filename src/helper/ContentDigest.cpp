/*
 * Hashes bytes with BLAKE2b-256 while counting them, so a digest pairs a length with a hash. Of
 * and OfRest are one-shot uses of the same incremental digester.
 */
#include "ContentDigest.h"

#include <QIODevice>

namespace {

// Fast enough that a file of many megabytes costs little more than its read.
constexpr QCryptographicHash::Algorithm kAlgorithm = QCryptographicHash::Blake2b_256;
constexpr qint64 kReadPiece = qint64(1) << 20;

} // namespace

ContentDigest ContentDigest::Of(QByteArrayView bytes)
{
    ContentDigester digester;
    digester.Add(bytes);
    return digester.Result();
}

ContentDigest ContentDigest::OfRest(QIODevice& device)
{
    ContentDigester digester;
    // One 1 MiB buffer is reused for every read, so a big file is never held whole.
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 read = device.read(piece.data(), piece.size());
        // A failed read throws away what was digested so far and gives the empty digest (size -1).
        // A device already at its end gives size 0 instead.
        if (read < 0)
            return {};
        if (read == 0)
            break;
        digester.Add(QByteArrayView(piece.constData(), read));
    }
    return digester.Result();
}

ContentDigester::ContentDigester() : hash_(kAlgorithm) {}

void ContentDigester::Add(QByteArrayView bytes)
{
    hash_.addData(bytes);
    size_ += bytes.size();
}

ContentDigest ContentDigester::Result() const
{
    return ContentDigest{size_, hash_.result()};
}

void ContentDigester::Reset()
{
    hash_.reset();
    size_ = 0;
}
