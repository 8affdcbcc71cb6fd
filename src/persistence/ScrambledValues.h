#pragma once
// The passwords and PINs of one project file being read or written (Scramble.h). A reader or
// writer of one of them names it, so that a value that cannot be kept is refused by name: the
// open or the save fails with it, and nothing is guessed or erased.

#include "IXMLParser.h"
#include "Scramble.h"

#include <QString>

namespace ScrambledValues {

// Language-pack strings: a stored value that is no scrambled form (its place, its text), and a
// secret with a character that has no single-byte form (its place, the character, its code).
inline constexpr unsigned kStringNotStoredForm = 9786;
inline constexpr unsigned kStringNoSingleByteForm = 9980;

// One read or write of a project file on this thread: the first value that could not be read or
// written. Outside one, a failure is only traced.
class FileScope {
public:
    FileScope();
    ~FileScope();
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

    // Why the file cannot be read or written as it is, in the user's language; empty when it can.
    const QString& Problem() const { return problem_; }
    // Keeps the first problem.
    void Note(const QString& problem);
    // The innermost scope of this thread; null outside one.
    static FileScope* Current();

private:
    QString problem_;
    FileScope* outer_;
};

// The secret stored as the value named valueName of the owner element (in the hex the file holds);
// empty, with the scope's problem noted, when it is no stored form.
QString Read(IXMLElement* owner, const QString& valueName, const QString& hex);
// The hex to store for the secret; empty, with the scope's problem noted, when the secret has a
// character without a single-byte form.
QString Written(IXMLElement* owner, const QString& valueName, const QString& secret);

} // namespace ScrambledValues
