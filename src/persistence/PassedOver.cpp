/*
 * Records what an open of a project file passes over. Each reporting function writes an English
 * line to the trace log and, when a FileScope is active on this thread, adds a language-pack line
 * to it. Scopes nest through a thread-local pointer: the constructor makes itself current and the
 * destructor restores the scope that was current before, so scopes must end in the reverse order
 * they began. A scope keeps each distinct note text once, in the order met. Notice then joins the
 * heading and the notes into one text.
 */
#include "PassedOver.h"

#include "TextFormat.h"
#include "TraceLog.h"

namespace PassedOver {

namespace {

// The innermost scope on this thread; while it is null, notes are only traced.
thread_local FileScope* t_current = nullptr;

// A null list gives an empty path, so the formatting below still produces a line.
QString PathOf(IXMLElement* list)
{
    return list ? list->GetPath() : QString();
}

void NoteInScope(const QString& note)
{
    if (t_current)
        t_current->Note(note);
}

// A value's text as the notice shows it: an edited file may hold a text of any length.
constexpr qsizetype kTextShown = 64;

// A 100-character text shows as its first 64 characters plus "...", 67 in all. A text of exactly
// 64 characters is shown whole.
QString Shown(const QString& text)
{
    return text.size() <= kTextShown ? text : text.left(kTextShown) + QStringLiteral("...");
}

// "<BurnOutValue Result="2,5">" and the path of the element's parent.
QString ValueOf(IXMLElement* element, const QString& attribute, const QString& text)
{
    // A null element leaves the name empty, giving "< attribute=...>".
    return QStringLiteral("<%1 %2=\"%3\">").arg(element ? element->GetName() : QString(), attribute, Shown(text));
}

// For a path "Project/Product/Device" this gives "Project/Product". A path with no slash gives an
// empty text.
QString ParentPathOf(IXMLElement* element)
{
    const QString path = PathOf(element);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// why appears only in the trace. The note gets its wording from the language-pack string id,
// filled with the shown value, the parent's path and the value taken.
void NoteValue(unsigned id, const char* why, IXMLElement* element, const QString& attribute, const QString& text,
               const QString& taken)
{
    TraceLog("%s:%d %s %s: %s, taken as %s", __FILE__, __LINE__, qUtf8Printable(PathOf(element)),
             qUtf8Printable(attribute), why, qUtf8Printable(taken));
    NoteInScope(FormatLangString(id, ValueOf(element, attribute, text), ParentPathOf(element), taken));
}

} // namespace

// Saves the scope that was current so the destructor can restore it.
FileScope::FileScope() : outer_(t_current)
{
    t_current = this;
}

FileScope::~FileScope()
{
    t_current = outer_;
}

FileScope* FileScope::Current()
{
    return t_current;
}

// Notes are compared by their exact text: the same element at the same path met twice is kept
// once, while differing texts are all kept. The QSet answers the lookup and the vector keeps the
// order.
void FileScope::Note(const QString& note)
{
    // A list may be walked twice (counted, then read); its strangers are said once.
    if (!noted_.contains(note)) {
        noted_.insert(note);
        notes_.push_back(note);
    }
}

void Element(IXMLElement* list, const QString& name)
{
    // The trace names only the list's element, while the note gives its full path.
    TraceLog("%s:%d passed over <%s> in the list <%s>", __FILE__, __LINE__, qUtf8Printable(name),
             qUtf8Printable(list ? list->GetName() : QString()));
    NoteInScope(FormatLangString(kStringElement, name, PathOf(list)));
}

void RepeatedPlace(IXMLElement* list, const QString& name)
{
    TraceLog("%s:%d passed over <%s> in the list <%s>: its place is filled", __FILE__, __LINE__, qUtf8Printable(name),
             qUtf8Printable(PathOf(list)));
    NoteInScope(FormatLangString(kStringRepeatedPlace, name, PathOf(list)));
}

void NoSuchPlace(IXMLElement* list, const QString& name)
{
    TraceLog("%s:%d passed over <%s> in the list <%s>: no such place", __FILE__, __LINE__, qUtf8Printable(name),
             qUtf8Printable(PathOf(list)));
    NoteInScope(FormatLangString(kStringNoSuchPlace, name, PathOf(list)));
}

// An empty list of names is neither traced nor noted.
void EmptyPlaces(IXMLElement* list, const QStringList& names)
{
    if (names.isEmpty())
        return;
    // For names {"Set_1", "Set_3"} this gives "<Set_1>, <Set_3>".
    const QString joined = u'<' + names.join(QStringLiteral(">, <")) + u'>';
    TraceLog("%s:%d the list <%s> has no %s", __FILE__, __LINE__, qUtf8Printable(PathOf(list)), qUtf8Printable(joined));
    NoteInScope(FormatLangString(kStringEmptyPlaces, PathOf(list), joined));
}

void PartlyRead(IXMLElement* element, const QString& attribute, const QString& text, const QString& taken)
{
    NoteValue(kStringPartlyRead, "more than a number", element, attribute, text, taken);
}

void BeyondRange(IXMLElement* element, const QString& attribute, const QString& text, const QString& taken)
{
    NoteValue(kStringBeyondRange, "past what the field holds", element, attribute, text, taken);
}

void NoAddress(IXMLElement* element, const QString& attribute, const QString& text)
{
    // The text itself is passed as the value taken.
    NoteValue(kStringNoAddress, "no dotted IPv4 address", element, attribute, text, text);
}

void NoAddressOrHostName(IXMLElement* element, const QString& attribute, const QString& text)
{
    NoteValue(kStringNoAddressOrHostName, "no dotted IPv4 address or host name", element, attribute, text, text);
}

void Replaced(IXMLElement* element, const QString& attribute, const QString& text, qint64 minimum, qint64 maximum,
              const QString& taken)
{
    // Writes both ends as decimal text and passes them to the text overload. For example, 0 and
    // 65535 become "0" and "65535".
    Replaced(element, attribute, text, QString::number(minimum), QString::number(maximum), taken);
}

void Replaced(IXMLElement* element, const QString& attribute, const QString& text, const QString& minimum,
              const QString& maximum, const QString& taken)
{
    TraceLog("%s:%d %s %s: outside %s to %s, replaced by %s", __FILE__, __LINE__, qUtf8Printable(PathOf(element)),
             qUtf8Printable(attribute), qUtf8Printable(minimum), qUtf8Printable(maximum), qUtf8Printable(taken));
    NoteInScope(FormatLangString(kStringReplaced, ValueOf(element, attribute, text), ParentPathOf(element), minimum,
                                 maximum, taken));
}

void EthernetOnly(IXMLElement* element, const QString& attribute, const QString& text)
{
    TraceLog("%s:%d %s %s: kept only on the Ethernet port, written as NA", __FILE__, __LINE__,
             qUtf8Printable(PathOf(element)), qUtf8Printable(attribute));
    NoteInScope(FormatLangString(kStringEthernetOnly, ValueOf(element, attribute, text), ParentPathOf(element)));
}

void OutsideRangeItem(IXMLElement* element, const QString& attribute, const QString& text, qint64 minimum,
                      qint64 maximum)
{
    TraceLog("%s:%d passed over %s: its %s lies outside %lld to %lld", __FILE__, __LINE__,
             qUtf8Printable(PathOf(element)), qUtf8Printable(attribute), static_cast<long long>(minimum),
             static_cast<long long>(maximum));
    NoteInScope(FormatLangString(kStringOutsideRangeItem, ValueOf(element, attribute, text), ParentPathOf(element),
                                 QString::number(minimum), QString::number(maximum)));
}

void PastCount(IXMLElement* list, const QString& item, qint64 count)
{
    TraceLog("%s:%d passed over %s in the list <%s>: past its count %lld", __FILE__, __LINE__, qUtf8Printable(item),
             qUtf8Printable(PathOf(list)), static_cast<long long>(count));
    // The count goes to the language string as a number, not as text.
    NoteInScope(FormatLangString(kStringPastCount, item, PathOf(list), count));
}

void PastLimit(IXMLElement* list, const QString& item, qint64 limit)
{
    TraceLog("%s:%d passed over %s in the list <%s>: past the first %lld the program takes", __FILE__, __LINE__,
             qUtf8Printable(item), qUtf8Printable(PathOf(list)), static_cast<long long>(limit));
    NoteInScope(FormatLangString(kStringPastLimit, item, PathOf(list), limit));
}

void EqualNames(IXMLElement* list, const QStringList& namesWithItems)
{
    const QString joined = namesWithItems.join(QStringLiteral(", "));
    TraceLog("%s:%d names the program takes for one in <%s>: %s", __FILE__, __LINE__, qUtf8Printable(PathOf(list)),
             qUtf8Printable(joined));
    // Each entry of namesWithItems is already a name together with its item, so the entries are
    // only joined with commas.
    NoteInScope(FormatLangString(kStringEqualNames, joined, PathOf(list)));
}

void UseOutsideList(const QString& tagName, qint64 serviceId, qint64 item)
{
    // The model that drops the use traces it.
    NoteInScope(FormatLangString(kStringUseOutsideList, tagName, item, serviceId));
}

// With no notes the result is empty, so the caller can tell there is nothing to show.
QString Notice(const QString& path, const std::vector<QString>& notes)
{
    if (notes.empty())
        return QString();
    QStringList lines{FormatLangString(kStringHeading, path)};
    // The extra place is for the heading line. For example, two notes give three lines joined by
    // newlines.
    lines.reserve(static_cast<qsizetype>(notes.size()) + 1);
    for (const QString& note : notes)
        lines.append(note);
    return lines.join(u'\n');
}

} // namespace PassedOver
