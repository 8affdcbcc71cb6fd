#include "OutsideWord.h"

#include <QList>

#include <vector>

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

enum class Control { None, Embedding, Isolate, PopEmbedding, PopIsolate, Mark };

Control controlOf(QChar c)
{
    switch (c.unicode()) {
    case 0x202A: // left-to-right embedding
    case 0x202B: // right-to-left embedding
    case 0x202D: // left-to-right override
    case 0x202E: // right-to-left override
        return Control::Embedding;
    case 0x2066: // left-to-right isolate
    case 0x2067: // right-to-left isolate
    case kFirstStrongIsolate:
        return Control::Isolate;
    case 0x202C:
        return Control::PopEmbedding;
    case kPopDirectionalIsolate:
        return Control::PopIsolate;
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x061C: // Arabic letter mark
        return Control::Mark;
    default:
        return Control::None;
    }
}

// The characters that end a paragraph or a line: no embedding or isolate reaches past them.
bool endsLine(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool turnsDirection(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return c <= 0xFFFF && controlOf(QChar(static_cast<char16_t>(c))) != Control::None;
    }
}

// Letters outside the first plane count by their code point (a lone surrogate is no letter).
bool anyTurnsDirection(QStringView text)
{
    for (const char32_t c : text.toUcs4()) {
        if (turnsDirection(c))
            return true;
    }
    return false;
}

bool anyControl(QStringView text)
{
    for (QChar c : text) {
        if (controlOf(c) != Control::None)
            return true;
    }
    return false;
}

// Which controls of one line pair up: an opener with its closer, nested strictly; a mark inside an
// isolate that pairs up, or anywhere when the line itself stands inside an isolate.
std::vector<bool> pairedControls(QStringView line, bool insideIsolate)
{
    constexpr qsizetype kNoIsolate = -1;
    struct Opened {
        qsizetype at;
        bool isolate;
    };
    struct MarkAt {
        qsizetype at;
        qsizetype isolate; // the innermost isolate opened around it
    };
    std::vector<bool> paired(static_cast<size_t>(line.size()), false);
    std::vector<Opened> opened;
    std::vector<MarkAt> marks;
    const auto pair = [&](qsizetype opener, qsizetype closer) {
        paired[static_cast<size_t>(opener)] = true;
        paired[static_cast<size_t>(closer)] = true;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        switch (controlOf(line[i])) {
        case Control::Embedding:
        case Control::Isolate:
            opened.push_back({i, controlOf(line[i]) == Control::Isolate});
            break;
        case Control::PopEmbedding:
            // An embedding's end never closes an isolate opened after it.
            if (!opened.empty() && !opened.back().isolate) {
                pair(opened.back().at, i);
                opened.pop_back();
            }
            break;
        case Control::PopIsolate: {
            // It closes the innermost isolate and every embedding opened inside it, which then
            // counts as not paired.
            auto isolate = opened.end();
            for (auto it = opened.begin(); it != opened.end(); ++it)
                if (it->isolate)
                    isolate = it;
            if (isolate != opened.end()) {
                pair(isolate->at, i);
                opened.erase(isolate, opened.end());
            }
            break;
        }
        case Control::Mark: {
            qsizetype innermost = kNoIsolate;
            for (const Opened& o : opened)
                if (o.isolate)
                    innermost = o.at;
            marks.push_back({i, innermost});
            break;
        }
        case Control::None:
            break;
        }
    }
    for (const MarkAt& mark : marks)
        paired[static_cast<size_t>(mark.at)] =
            mark.isolate == kNoIsolate ? insideIsolate : paired[static_cast<size_t>(mark.isolate)];
    return paired;
}

QString visibleMark(QChar c)
{
    return QStringLiteral("[U+%1]").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
}

QString shownLine(QStringView line, bool insideIsolate)
{
    if (!anyControl(line))
        return line.toString();
    const std::vector<bool> paired = pairedControls(line, insideIsolate);
    QString shown;
    shown.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (controlOf(line[i]) != Control::None && !paired[static_cast<size_t>(i)])
            shown += visibleMark(line[i]);
        else
            shown += line[i];
    }
    return shown;
}

// Each line of the text through shown(), the characters that end lines kept between them.
template <class Shown>
QString eachLine(QStringView text, const Shown& shown)
{
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !endsLine(text[i]))
            continue;
        out += shown(text.mid(start, i - start));
        if (i < text.size())
            out += text[i];
        start = i + 1;
    }
    return out;
}

} // namespace

QString IsolatedWord(QStringView word)
{
    if (!anyTurnsDirection(word))
        return word.toString();
    return eachLine(word, [](QStringView line) {
        if (line.isEmpty())
            return QString();
        return QChar(kFirstStrongIsolate) + shownLine(line, true) + QChar(kPopDirectionalIsolate);
    });
}

QString WithDirectionControlsShown(QStringView text)
{
    if (!anyControl(text))
        return text.toString();
    return eachLine(text, [](QStringView line) { return shownLine(line, false); });
}
