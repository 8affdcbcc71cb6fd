#pragma once
// An INI file's text changed line by line: a written key changes its own line only, a new key or
// section adds lines, and every other byte stays as it was (blank lines, comments, spacing, line
// ends of either kind, bytes of any encoding, a byte-order mark). Lines are told apart as the
// reader parses them: a section header, a key line, or anything else, which is kept unread.

#include <QByteArray>

#include <vector>

class IniLineEditor {
public:
    explicit IniLineEditor(QByteArray text);

    // Writes the value on every line of the key in the section. A key the section lacks is added
    // after the section's last key (after its header when it has none); a section the text lacks is
    // added after the text's last entry, after a blank line.
    void SetValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    const QByteArray& Text() const { return text_; }

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        qsizetype start = 0;
        qsizetype contentEnd = 0; // where its line end starts
        qsizetype end = 0;        // after its line end
        Kind kind = Kind::Other;
        QByteArray section; // the section it lies in; a header's own
        QByteArray key;
        qsizetype valueStart = 0; // where a written value goes
    };

    void Scan();
    Line ScanLine(qsizetype start, const QByteArray& section) const;
    bool InSection(const Line& line, const QByteArray& section) const;
    QByteArray LineEndAfter(const Line& line) const;
    void InsertAfter(const Line* line, const QByteArray& lines, bool blankLineFirst);

    QByteArray text_;
    qsizetype bodyEnd_ = 0; // the reader stops at the first zero byte
    std::vector<Line> lines_;
};
