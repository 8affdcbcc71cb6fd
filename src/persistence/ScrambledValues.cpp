/*
 * Converts passwords and PINs between their text and the hex form the file stores. Any failure is
 * traced and its message goes to the innermost FileScope of the thread. That scope keeps only the
 * first message, which the open or the save then refuses with. Scopes nest through a thread-local
 * pointer that each constructor sets and each destructor restores, so they must end in the reverse
 * order they began. On failure, Read and Written return an empty text.
 */
#include "ScrambledValues.h"

#include "TextFormat.h"
#include "TraceLog.h"

namespace ScrambledValues {

namespace {

thread_local FileScope* t_current = nullptr;

QString Place(IXMLElement* owner, const QString& valueName)
{
    // For an owner "V3RO" and a value "PrivacyPW", this gives "V3RO/PrivacyPW". A null owner gives
    // the value's name alone.
    return owner ? owner->GetName() + u'/' + valueName : valueName;
}

void NoteProblem(const QString& problem)
{
    TraceLog("%s:%d %s", __FILE__, __LINE__, qUtf8Printable(problem));
    if (t_current)
        t_current->Note(problem);
}

} // namespace

FileScope* FileScope::Current()
{
    return t_current;
}

// A later problem is ignored, so the message names the first value that failed.
void FileScope::Note(const QString& problem)
{
    if (problem_.isEmpty())
        problem_ = problem;
}

FileScope::FileScope() : outer_(t_current)
{
    t_current = this;
}

FileScope::~FileScope()
{
    t_current = outer_;
}

QString Read(IXMLElement* owner, const QString& valueName, const QString& hex)
{
    if (const std::optional<QString> secret = UnscrambleFromHex(hex))
        return *secret;
    NoteProblem(FormatLangString(kStringNotStoredForm, Place(owner, valueName), hex));
    return QString();
}

QString Written(IXMLElement* owner, const QString& valueName, const QString& secret)
{
    if (const std::optional<QString> hex = ScrambleToHex(secret))
        return *hex;
    // If no such character is reported, code 0 fills the message.
    const char32_t code = FirstCharacterWithoutSingleByteForm(secret).value_or(0);
    NoteProblem(FormatLangString(kStringNoSingleByteForm, Place(owner, valueName),
                                 QString::fromUcs4(&code, 1), static_cast<uint>(code)));
    return QString();
}

} // namespace ScrambledValues
