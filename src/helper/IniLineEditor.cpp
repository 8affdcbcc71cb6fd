#include "IniLineEditor.h"

#include "IniNameOrder.h"

#include <QByteArrayList>

#include <utility>

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype kUtf8BomSize = 3;
constexpr char kDefaultLineEnd[] = "\n";
// The section of the lines after a header without its ']': the reader files them under a name
// with a line end in it, which no write can name.
constexpr char kUnnamedSection[] = "\n";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

qsizetype skipBlanks(const QByteArray& text, qsizetype at, qsizetype end)
{
    while (at < end && isBlank(text[at]))
        ++at;
    return at;
}

qsizetype trimBlanksBack(const QByteArray& text, qsizetype begin, qsizetype end)
{
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return end;
}

} // namespace

IniLineEditor::IniLineEditor(QByteArray text) : text_(std::move(text))
{
    Scan();
}

void IniLineEditor::Scan()
{
    lines_.clear();
    const qsizetype zero = text_.indexOf('\0');
    bodyEnd_ = zero < 0 ? text_.size() : zero;
    QByteArray section; // entries before the first header belong to none
    for (qsizetype start = text_.startsWith(kUtf8Bom) ? kUtf8BomSize : 0; start < bodyEnd_;) {
        Line line = ScanLine(start, section);
        if (line.kind == Kind::Section)
            section = line.section;
        start = line.end;
        lines_.push_back(std::move(line));
    }
}

// A line ends at CR LF, at a lone CR or LF, or where the text the reader sees ends.
IniLineEditor::Line IniLineEditor::ScanLine(qsizetype start, const QByteArray& section) const
{
    Line line;
    line.start = start;
    line.section = section;
    qsizetype end = start;
    while (end < bodyEnd_ && !isLineEnd(text_[end]))
        ++end;
    line.contentEnd = end;
    if (end < bodyEnd_)
        end += (text_[end] == '\r' && end + 1 < bodyEnd_ && text_[end + 1] == '\n') ? 2 : 1;
    line.end = end;

    const qsizetype first = skipBlanks(text_, start, line.contentEnd);
    if (first == line.contentEnd || text_[first] == ';' || text_[first] == '#')
        return line;
    if (text_[first] == '[') {
        const qsizetype nameStart = skipBlanks(text_, first + 1, line.contentEnd);
        const qsizetype close = text_.indexOf(']', nameStart);
        line.kind = Kind::Section;
        if (close < 0 || close >= line.contentEnd) {
            line.section = kUnnamedSection;
            return line;
        }
        line.section = text_.sliced(nameStart, trimBlanksBack(text_, nameStart, close) - nameStart);
        return line;
    }
    const qsizetype equals = text_.indexOf('=', first);
    if (equals < 0 || equals >= line.contentEnd || equals == first)
        return line; // no key
    line.kind = Kind::Key;
    line.key = text_.sliced(first, trimBlanksBack(text_, first, equals) - first);
    // Blanks after '=' stay with the key when a value follows them; trailing ones go with the value.
    const qsizetype valueStart = skipBlanks(text_, equals + 1, line.contentEnd);
    line.valueStart = valueStart == line.contentEnd ? equals + 1 : valueStart;
    return line;
}

bool IniLineEditor::InSection(const Line& line, const QByteArray& section) const
{
    return line.kind != Kind::Other && IsSameIniName(line.section, section);
}

// A new line ends as the line it follows does; after a last line without an end, as the text's
// first line does.
QByteArray IniLineEditor::LineEndAfter(const Line& line) const
{
    if (line.end > line.contentEnd)
        return text_.sliced(line.contentEnd, line.end - line.contentEnd);
    for (const Line& other : lines_) {
        if (other.end > other.contentEnd)
            return text_.sliced(other.contentEnd, other.end - other.contentEnd);
    }
    return kDefaultLineEnd;
}

void IniLineEditor::InsertAfter(const Line* line, const QByteArray& lines, bool blankLineFirst)
{
    const QByteArray lineEnd = line ? LineEndAfter(*line) : QByteArray(kDefaultLineEnd);
    QByteArray inserted;
    if (line && line->end == line->contentEnd)
        inserted += lineEnd; // the last line gets its end before lines follow it
    if (blankLineFirst)
        inserted += lineEnd;
    for (const QByteArray& text : lines.split('\n'))
        inserted += text + lineEnd;
    const qsizetype at = line ? line->end : (text_.startsWith(kUtf8Bom) ? kUtf8BomSize : 0);
    text_.insert(at, inserted);
    Scan();
}

void IniLineEditor::SetValue(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    bool found = false;
    // From the end, so that the lines before an edit keep their places.
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
        if (line->kind == Kind::Key && InSection(*line, section) && IsSameIniName(line->key, key)) {
            text_.replace(line->valueStart, line->contentEnd - line->valueStart, value);
            found = true;
        }
    }
    if (found) {
        Scan();
        return;
    }
    const Line* header = nullptr;
    const Line* lastKey = nullptr;
    const Line* lastEntry = nullptr;
    for (const Line& line : lines_) {
        if (line.kind != Kind::Other)
            lastEntry = &line;
        if (!InSection(line, section))
            continue;
        if (line.kind == Kind::Key)
            lastKey = &line;
        else if (!header)
            header = &line;
    }
    const QByteArray entry = key + '=' + value;
    if (lastKey || header) {
        InsertAfter(lastKey ? lastKey : header, entry, false);
        return;
    }
    // A text without entries takes the section at its end.
    const Line* after = lastEntry ? lastEntry : (lines_.empty() ? nullptr : &lines_.back());
    InsertAfter(after, '[' + section + "]\n" + entry, after != nullptr);
}
