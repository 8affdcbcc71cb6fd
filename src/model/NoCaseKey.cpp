#include "NoCaseKey.h"

#include <QHashFunctions>
#include <QStringView>

namespace {

// The folding of a text in pieces. Folding keeps the length of every character in this Qt, so
// the pieces of two texts with the same folding are alike, and a piece is hashed and compared
// as it stands.
class FoldedPieces {
public:
    explicit FoldedPieces(QStringView text) : rest_(text) {}

    // The next piece of the folding; empty once all is given.
    QStringView Next()
    {
        if (rest_.isEmpty())
            return {};
        qsizetype length = qMin(rest_.size(), kPieceUnits);
        if (length < rest_.size() && rest_[length - 1].isHighSurrogate())
            --length; // a surrogate pair folds as one character
        const QStringView piece = rest_.first(length);
        rest_ = rest_.sliced(length);
        return FoldedAscii(piece) ? QStringView(ascii_, length) : Folded(piece);
    }

private:
    static constexpr qsizetype kPieceUnits = 256;

    // Nearly every name is ASCII: folded here in one plain pass instead of through Qt's tables.
    bool FoldedAscii(QStringView piece)
    {
        char16_t seen = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const char16_t c = piece[i].unicode();
            seen |= c;
            ascii_[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
        }
        return seen < 0x80;
    }

    QStringView Folded(QStringView piece)
    {
        folded_ = piece.toString().toCaseFolded();
        return folded_;
    }

    QStringView rest_;
    char16_t ascii_[kPieceUnits];
    QString folded_;
};

} // namespace

bool operator==(const NoCaseKey& a, const NoCaseKey& b)
{
    if (a.text_.size() != b.text_.size())
        return false; // folding keeps the length
    FoldedPieces left(a.text_);
    FoldedPieces right(b.text_);
    for (QStringView piece = left.Next(); !piece.isEmpty(); piece = left.Next()) {
        if (piece != right.Next())
            return false;
    }
    return true;
}

size_t qHash(const NoCaseKey& key, size_t seed)
{
    FoldedPieces pieces(key.text_);
    for (QStringView piece = pieces.Next(); !piece.isEmpty(); piece = pieces.Next())
        seed = qHash(piece, seed);
    return seed;
}
