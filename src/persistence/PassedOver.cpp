#include "PassedOver.h"

#include "TextFormat.h"
#include "TraceLog.h"

#include <algorithm>

namespace PassedOver {

namespace {

thread_local FileScope* t_current = nullptr;

QString PathOf(IXMLElement* list)
{
    return list ? list->GetPath() : QString();
}

void NoteInScope(const QString& note)
{
    if (t_current)
        t_current->Note(note);
}

} // namespace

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

void FileScope::Note(const QString& note)
{
    // A list may be walked twice (counted, then read); its strangers are said once.
    if (std::find(notes_.begin(), notes_.end(), note) == notes_.end())
        notes_.push_back(note);
}

void Element(IXMLElement* list, const QString& name)
{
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

void EmptyPlaces(IXMLElement* list, const QStringList& names)
{
    if (names.isEmpty())
        return;
    const QString joined = u'<' + names.join(QStringLiteral(">, <")) + u'>';
    TraceLog("%s:%d the list <%s> has no %s", __FILE__, __LINE__, qUtf8Printable(PathOf(list)), qUtf8Printable(joined));
    NoteInScope(FormatLangString(kStringEmptyPlaces, PathOf(list), joined));
}

QString Notice(const QString& path, const std::vector<QString>& notes)
{
    if (notes.empty())
        return QString();
    QStringList lines{FormatLangString(kStringHeading, path)};
    const size_t shown = std::min(notes.size(), kNotesShown);
    for (size_t i = 0; i < shown; ++i)
        lines.append(notes[i]);
    if (notes.size() > shown)
        lines.append(FormatLangString(kStringMore, static_cast<int>(notes.size() - shown)));
    return lines.join(u'\n');
}

} // namespace PassedOver
