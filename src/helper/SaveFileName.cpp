/*
 * Checks the file name a save chooser returned and gives the path to write. refusalOf rejects a
 * name that ends in a dot or a blank, or that is only an offered extension; WithFilterExtension
 * then adds the chosen filter's extension. Filter lists are split on ";;", and each entry's
 * patterns come from its parentheses.
 */
#include "SaveFileName.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Between the entries of a filter list.
const QString kFilterSeparator = QStringLiteral(";;");

// The patterns of one filter entry: those inside its parentheses, or the whole entry when it has none.
QStringList patternsOf(const QString& entry)
{
    static const QRegularExpression parenthesised(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = parenthesised.match(entry);
    // Only the first parenthesised group counts: "Logs (*.txt *.log)" gives "*.txt" and "*.log",
    // and "*.csv" alone gives "*.csv".
    return (match.hasMatch() ? match.captured(1) : entry).simplified().split(u' ', Qt::SkipEmptyParts);
}

// "txt" of "*.txt"; empty for any other pattern ("*", "*.*", "log*").
QString plainExtension(const QString& pattern)
{
    // Only letters, digits and underscore are allowed after "*.", so "*.tar.gz" gives empty and
    // such a filter adds nothing.
    static const QRegularExpression extension(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch match = extension.match(pattern);
    return match.hasMatch() ? match.captured(1) : QString();
}

// ".pelx" when the list offers "*.pelx" anywhere: nothing before the extension.
bool isOnlyAnExtension(const QString& fileName, const QString& filters)
{
    for (const QString& entry : filters.split(kFilterSeparator, Qt::SkipEmptyParts)) {
        for (const QString& pattern : patternsOf(entry)) {
            const QString extension = plainExtension(pattern);
            // Every entry of the list counts, not just the chosen one, and case is ignored: ".TXT"
            // is refused when any entry offers "*.txt".
            if (!extension.isEmpty() && fileName.compare(u'.' + extension, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

unsigned refusalOf(const QString& fileName, const QString& filters)
{
    // An empty name, as for a path ending in "/", passes all three tests, and the isEmpty test
    // keeps back() off an empty string.
    if (fileName.endsWith(u'.'))
        return kStringSaveNameEndsInDot;
    if (!fileName.isEmpty() && fileName.back().isSpace())
        return kStringSaveNameEndsInBlank;
    if (isOnlyAnExtension(fileName, filters))
        return kStringSaveNameOnlyExtension;
    return 0;
}

} // namespace

SavedFileName NameSavedUnder(const QString& typedPath, const QString& filters, const QString& chosenFilter)
{
    // An empty answer is a cancel: the path is empty and the refusal is 0, whereas a refusal
    // carries its string id.
    if (typedPath.isEmpty())
        return {};
    if (const unsigned refusal = refusalOf(QFileInfo(typedPath).fileName(), filters))
        return {QString(), refusal};
    const QString filter = chosenFilter.isEmpty() ? filters.section(kFilterSeparator, 0, 0) : chosenFilter;
    return {WithFilterExtension(typedPath, filter), 0};
}

QString FilterExtension(const QString& filter)
{
    const QStringList patterns = patternsOf(filter.section(kFilterSeparator, 0, 0));
    return patterns.isEmpty() ? QString() : plainExtension(patterns.first());
}

QString WithFilterExtension(const QString& path, const QString& filter)
{
    const QString extension = FilterExtension(filter);
    if (path.isEmpty() || extension.isEmpty() || HasFileExtension(path, extension) || path.endsWith(u'/'))
        return path;
    return path + u'.' + extension;
}

bool HasFileExtension(const QString& path, const QString& extension)
{
    const QString name = QFileInfo(path).fileName();
    const QString ending = u'.' + extension;
    // The name must be longer than the ending, so ".pelx" alone has no extension while "a.PELX"
    // has one.
    return name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive);
}

QString FileNameWithoutExtension(const QString& path, const QString& extension)
{
    const QString name = QFileInfo(path).fileName();
    // The dot is dropped with the extension ("Plan.pelx" gives "Plan"), and the folders are
    // dropped either way.
    return HasFileExtension(name, extension) ? name.chopped(extension.size() + 1) : name;
}
