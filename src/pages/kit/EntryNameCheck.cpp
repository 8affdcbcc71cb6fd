/*
 * Reports each rule a typed entry name breaks, against the edit: blank, a duplicate of another
 * row's name, or over the byte limit.
 */
#include "EntryNameCheck.h"

#include "ListPageStrings.h"
#include "Validation.h"

void CheckEntryName(const QString& name, const QString& label, const QStringList& names, int skipRow, QWidget* edit,
                    ValidationReport& report)
{
    // A blank or all-space name gets this line only, and the other checks are skipped.
    if (name.trimmed().isEmpty()) {
        report.Add(FormatNoEntryLine(label), edit);
        return;
    }
    for (qsizetype row = 0; row < names.size(); ++row) {
        // Case is ignored; skipRow keeps the row being modified from clashing with itself, and
        // several matches still give one line.
        if (row != skipRow && names[row].compare(name, Qt::CaseInsensitive) == 0) {
            report.Add(FormatItemErrorLine(label), edit);
            break;
        }
    }
    if (!FitsByteLength(name, kTextByteLimit))
        report.Add(FormatLimitErrorLine(label, kTextByteLimit), edit);
}
