#include "CDataCenterTagDefinesFile.h"

#include "CDataCenter.h"
#include "TextFormat.h"
#include "WholeFileSave.h"

#include <QHash>
#include <QSet>
#include <QStringView>

namespace {

// The quoted name is right-aligned in 40 characters; a longer one keeps one blank before it.
constexpr QStringView kDefineLineFormat = u"#define RTU_%s %40s\r\n";
constexpr QChar kMacroFill = u'_';
constexpr int kFirstMacroSuffix = 2; // "Pump_1_2" is the second name making "Pump_1"

bool canStandInMacroName(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_';
}

// A C string literal of the name. "?" is escaped too: compilers that read trigraphs would turn
// "??/" into a backslash that ends the literal early.
QString quotedNameOf(const QString& tagName)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : tagName) {
        if (c == u'"' || c == u'\\' || c == u'?') {
            quoted += u'\\';
            quoted += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // Three octal digits, so a following digit cannot join the escape.
            quoted += FormatText(u"\\%03o", {c.unicode()});
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

} // namespace

QString TagMacroName(const QString& tagName)
{
    QString name;
    for (const char32_t c : tagName.toUcs4())
        name += canStandInMacroName(c) ? QChar(static_cast<char16_t>(c)) : kMacroFill;
    return name;
}

QStringList TagMacroNames(const QStringList& tagNames)
{
    // Names fit for a macro hold theirs first, whatever their place in the table.
    QSet<QString> taken;
    for (const QString& name : tagNames) {
        if (TagMacroName(name) == name)
            taken.insert(name);
    }
    QHash<QString, QString> macroOfName;
    QStringList macros;
    for (const QString& name : tagNames) {
        auto known = macroOfName.constFind(name);
        if (known == macroOfName.constEnd()) {
            const QString base = TagMacroName(name);
            QString macro = base;
            for (int suffix = kFirstMacroSuffix; base != name && taken.contains(macro); ++suffix)
                macro = base + kMacroFill + QString::number(suffix);
            taken.insert(macro);
            known = macroOfName.insert(name, macro);
        }
        macros.append(*known);
    }
    return macros;
}

QString MakeTagDefineLine(const QString& tagName, const QString& macroName)
{
    return FormatText(kDefineLineFormat, {macroName, quotedNameOf(tagName)});
}

QString MakeTagDefineLine(const QString& tagName)
{
    return MakeTagDefineLine(tagName, TagMacroName(tagName));
}

SaveResult CDataCenter::ExportTagDefines(const QString& path) const
{
    QStringList names;
    for (const TagRecord& tag : Tags)
        names.append(tag.TagName);
    const QStringList macros = TagMacroNames(names);
    QByteArray header;
    for (qsizetype i = 0; i < names.size(); ++i)
        header += MakeTagDefineLine(names[i], macros[i]).toUtf8();
    // A header that cannot be written whole leaves the one there before as it was.
    return SaveWholeFile(path, header);
}
