#include "NoCaseKey.h"

#include <QStringView>

namespace {

// The folding of a text in pieces, a character at a time as QChar folds it: the same as
// QString::toCaseFolded gives, where that leaves a lone surrogate as it is. Every character folds to
// one of the same length (a supplementary one to a supplementary one), so the pieces of two texts
// with the same folding are alike, and a piece is hashed and compared as it stands.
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
        if (!FoldedAscii(piece))
            FoldedAny(piece);
        return QStringView(folded_, length);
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
            folded_[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
        }
        return seen < 0x80;
    }

    void FoldedAny(QStringView piece)
    {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = piece[i];
            if (c.isHighSurrogate() && i + 1 < piece.size() && piece[i + 1].isLowSurrogate()) {
                const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, piece[i + 1]));
                folded_[i] = QChar::highSurrogate(folded);
                folded_[++i] = QChar::lowSurrogate(folded);
            } else {
                folded_[i] = static_cast<char16_t>(QChar::toCaseFolded(char32_t(c.unicode())));
            }
        }
    }

    QStringView rest_;
    char16_t folded_[kPieceUnits];
};

} // namespace

NoCaseKey::NoCaseKey(QString text) : text_(std::move(text)), foldedHash_(0)
{
    FoldedPieces pieces(text_);
    for (QStringView piece = pieces.Next(); !piece.isEmpty(); piece = pieces.Next())
        foldedHash_ = qHash(piece, foldedHash_);
}

bool operator==(const NoCaseKey& a, const NoCaseKey& b)
{
    // Folding keeps the length.
    if (a.foldedHash_ != b.foldedHash_ || a.text_.size() != b.text_.size())
        return false;
    FoldedPieces left(a.text_);
    FoldedPieces right(b.text_);
    for (QStringView piece = left.Next(); !piece.isEmpty(); piece = left.Next()) {
        if (piece != right.Next())
            return false;
    }
    return true;
}
