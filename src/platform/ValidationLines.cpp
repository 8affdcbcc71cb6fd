/*
 * Keeps the lines as one text, each ending in "\r\n". Empty-field lines are folded only when the
 * text is read or shown, never when a line is added.
 */
#include "ValidationLines.h"

#include "Validation.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

} // namespace

void ValidationLines::Add(const QString& line)
{
    if (line.isEmpty())
        return;
    text_ += line;
    if (!line.endsWith(QLatin1String(kLineEnd)))
        text_ += QLatin1String(kLineEnd);
}

QString ValidationLines::Text() const
{
    return FoldNoEntryLines(text_);
}

bool ValidationLines::ShowIfAny(unsigned flags) const
{
    if (text_.isEmpty())
        return false;
    ShowMessageBox(Text(), flags);
    return true;
}
