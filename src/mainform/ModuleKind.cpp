/*
 * Reads a module's kind from the heading comment of its template. Only the tokens before the first
 * element are scanned. The first comment that starts with the model number and a colon gives the
 * text after that colon, trimmed.
 */
#include "ModuleKind.h"

#include "CTemplatePlacer.h"
#include "ProjectDialogIds.h"
#include "RegularFile.h"
#include "TextFormat.h"

#include <QXmlStreamReader>

QString ModuleKindOf(const QString& module)
{
    // An empty model number returns at once, without looking for a template.
    if (module.isEmpty())
        return {};
    RegularFile file(CTemplatePlacer::TemplatePath(false, module));
    if (!file.Open())
        return {};
    // The heading comment comes before the root element; nothing after it is read.
    const QString heading = module + u':';
    QXmlStreamReader reader(&file.File());
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
        if (reader.tokenType() != QXmlStreamReader::Comment)
            continue;
        const QString comment = reader.text().toString().trimmed();
        if (comment.startsWith(heading))
            return comment.mid(heading.size()).trimmed();
    }
    return {};
}

QString ModuleChoiceText(const QString& module)
{
    const QString kind = ModuleKindOf(module);
    return kind.isEmpty() ? module : FormatLangString(kStringModuleWithKind, module, kind);
}
