/*
 * Picks the numbered items out of a list element's direct children and reports what it skips
 * through PassedOver. Of is the one filter: IsItemName accepts a child, and tracesPassedOver
 * decides whether a rejected child is reported. Places, Counted and FirstOf all start from Of's
 * document-order result. They then arrange it by place, by number under a stated count, or by
 * position under a count and a limit, and report each item they drop. Each call to any of them
 * walks the children again and reports the rejected ones again.
 */
#include "ListItems.h"

#include "PassedOver.h"

#include <QStringList>

#include <algorithm>
#include <map>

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

// A child no reader takes is worth a word; the values of a mixed list are not. A look-alike
// is named by the prefix in any letter case ("tag_5", "OldSet_9"), or by its word and a number
// ("Tags_1", "TAG5").
bool tracesPassedOver(const QString& name, const QString& prefix, Holds holds)
{
    // With OnlyItems every rejected child is reported; with ItemsAndValues only look-alikes are.
    // For the prefix "Tag_", "oldtag_9" matches here because the prefix test ignores case, while
    // "Tags_1" does not contain "Tag_" and goes on to the word test below.
    if (holds == Holds::OnlyItems || name.contains(prefix, Qt::CaseInsensitive))
        return true;
    QString word = prefix;
    // Trailing underscores are stripped, so "Tag_" gives the word "Tag". A value child merely
    // named "Tag" is still not reported, because the next line also needs a trailing digit.
    while (word.endsWith(u'_'))
        word.chop(1);
    return endsInDigit(name) && name.contains(word, Qt::CaseInsensitive);
}

// The place an item's number names; past every place for a number too long to be one.
size_t placeOf(IXMLElement* item, const QString& prefix, size_t places)
{
    bool ok = false;
    // Of has already checked that only digits follow the prefix, so ok is false here only when the
    // number overflows qulonglong.
    const qulonglong number = QStringView(item->GetName()).mid(prefix.size()).toULongLong(&ok);
    // The result equals places when the number names no place. For example, "Set_7" with 4 places
    // gives 4, and the caller treats any result >= places as out of range. Leading zeros are
    // accepted, so "Set_05" gives place 5.
    return ok && number < places ? static_cast<size_t>(number) : places;
}

QString ItemShown(IXMLElement* item)
{
    return u'<' + item->GetName() + u'>';
}

} // namespace

bool IsItemName(const QString& name, const QString& prefix)
{
    // At least one character must follow the prefix, so "Set_" alone is rejected. The prefix match
    // here is case-sensitive, unlike the look-alike test.
    if (name.size() <= prefix.size() || !name.startsWith(prefix))
        return false;
    const QStringView number = QStringView(name).mid(prefix.size());
    // Only ASCII 0-9 count, so "Set_x" and "Set_-1" fail, while "Set_007" passes.
    return std::all_of(number.begin(), number.end(), isDecimalDigit);
}

std::vector<IXMLElement*> Of(IXMLElement* list, const QString& prefix, Holds holds)
{
    if (!list)
        return {};
    // The predicate runs once per child, and a rejected child is reported during this same walk.
    return list->ChildrenWhere([&](const QString& name) {
        if (IsItemName(name, prefix))
            return true;
        if (tracesPassedOver(name, prefix, holds))
            PassedOver::Element(list, name);
        return false;
    });
}

std::vector<IXMLElement*> Places(IXMLElement* list, const QString& prefix, size_t places, Holds holds, size_t expected)
{
    if (!list)
        return {};
    // The result always has exactly `places` entries, whatever the file holds.
    std::vector<IXMLElement*> filled(places, nullptr);
    for (IXMLElement* item : Of(list, prefix, holds)) {
        const size_t place = placeOf(item, prefix, places);
        if (place >= places)
            PassedOver::NoSuchPlace(list, item->GetName());
        else if (filled[place])
            PassedOver::RepeatedPlace(list, item->GetName());
        else
            filled[place] = item;
    }
    QStringList empty;
    // Only places below both expected and places are checked. For example, with places 8, expected
    // 4 and only Set_0 and Set_2 in the file, "Set_1" and "Set_3" are reported. EmptyPlaces is
    // called even when the list is empty.
    for (size_t place = 0; place < std::min(expected, places); ++place) {
        if (!filled[place])
            empty.append(prefix + QString::number(place));
    }
    PassedOver::EmptyPlaces(list, empty);
    return filled;
}

std::vector<IXMLElement*> Counted(IXMLElement* list, const QString& prefix, qint64 count, Holds holds)
{
    std::map<qulonglong, IXMLElement*> byNumber;
    for (IXMLElement* item : Of(list, prefix, holds)) {
        const QString name = item->GetName();
        bool ok = false;
        const qulonglong number = QStringView(name).mid(prefix.size()).toULongLong(&ok);
        // The round trip through QString::number rejects "Tag_07", because 7 is written back as
        // "7". An overflowing number fails through ok.
        if (!ok || name != prefix + QString::number(number))
            PassedOver::Element(list, name);
        else if (count <= 0 || number >= static_cast<qulonglong>(count))
            PassedOver::PastCount(list, ItemShown(item), count);
        else if (!byNumber.emplace(number, item).second)
            PassedOver::RepeatedPlace(list, name);
    }
    std::vector<IXMLElement*> items;
    items.reserve(byNumber.size());
    // The map iterates in ascending number order, so file order "Tag_2", "Tag_0" gives [Tag_0,
    // Tag_2]; a gap in the numbers just leaves the vector shorter.
    for (const auto& [number, item] : byNumber)
        items.push_back(item);
    return items;
}

std::vector<IXMLElement*> FirstOf(IXMLElement* list, const QString& prefix, qint64 count, Holds holds, size_t limit)
{
    std::vector<IXMLElement*> items = Of(list, prefix, holds);
    // The clamp turns a negative count into 0 and caps a count larger than the items found at
    // items.size().
    const size_t counted = static_cast<size_t>(std::clamp<qint64>(count, 0, static_cast<qint64>(items.size())));
    const size_t kept = std::min(counted, limit);
    // Worked case: 5 items, count 3, limit 2 give counted 3 and kept 2. Item 2 is then reported
    // past the limit, and items 3 and 4 past the count.
    for (size_t i = kept; i < items.size(); ++i) {
        if (i < counted)
            PassedOver::PastLimit(list, ItemShown(items[i]), limit);
        else
            PassedOver::PastCount(list, ItemShown(items[i]), count);
    }
    items.resize(kept);
    return items;
}

} // namespace ListItems
