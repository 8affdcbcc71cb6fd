#include "IniNameOrder.h"

#include <QString>

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// From the first non-ASCII byte on, the rest of both names is compared through Qt's case folding.
// The prefix already compared is plain ASCII and equal after folding, so both paths give one
// consistent order.
bool IniNameLess::operator()(const char* left, const char* right) const
{
    for (; *left && *right; ++left, ++right) {
        if ((static_cast<unsigned char>(*left) | static_cast<unsigned char>(*right)) & 0x80)
            return QString::fromUtf8(left).compare(QString::fromUtf8(right), Qt::CaseInsensitive) < 0;
        const char a = foldAscii(*left);
        const char b = foldAscii(*right);
        if (a != b)
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    }
    return *left == 0 && *right != 0;
}

bool IsSameIniName(const QByteArray& left, const QByteArray& right)
{
    const IniNameLess less;
    return !less(left.constData(), right.constData()) && !less(right.constData(), left.constData());
}
