#include "ListItems.h"

#include "TraceLog.h"

#include <algorithm>

namespace ListItems {

namespace {

bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool endsInDigit(const QString& name)
{
    return !name.isEmpty() && isDecimalDigit(name.back());
}

// A child no reader takes is worth a trace line; the values of a mixed list are not. A look-alike
// is named by the prefix in any letter case ("tag_5", "OldSet_9"), or by its word and a number
// ("Tags_1", "TAG5").
bool tracesPassedOver(const QString& name, const QString& prefix, Holds holds)
{
    if (holds == Holds::OnlyItems || name.contains(prefix, Qt::CaseInsensitive))
        return true;
    QString word = prefix;
    while (word.endsWith(u'_'))
        word.chop(1);
    return endsInDigit(name) && name.contains(word, Qt::CaseInsensitive);
}

} // namespace

bool IsItemName(const QString& name, const QString& prefix)
{
    if (name.size() <= prefix.size() || !name.startsWith(prefix))
        return false;
    const QStringView number = QStringView(name).mid(prefix.size());
    return std::all_of(number.begin(), number.end(), isDecimalDigit);
}

std::vector<IXMLElement*> Of(IXMLElement* list, const QString& prefix, Holds holds)
{
    if (!list)
        return {};
    return list->ChildrenWhere([&](const QString& name) {
        if (IsItemName(name, prefix))
            return true;
        if (tracesPassedOver(name, prefix, holds))
            TraceLog("%s:%d passed over <%s> in the list <%s>", __FILE__, __LINE__, qUtf8Printable(name),
                     qUtf8Printable(list->GetName()));
        return false;
    });
}

} // namespace ListItems
