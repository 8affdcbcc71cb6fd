// The entry-name rule of the list pages that keep their own list: a name taken by an entry above
// or below the edited one is refused, its own name in another case is not, the byte limit at
// both ends.
#include "EntryNameCheck.h"
#include "Validation.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryNameCheckTest, AnotherEntrysNameAboveOrBelowAndTheByteLimit)
{
    const QString label = QStringLiteral("Name");
    const QStringList names{QStringLiteral("Pump"), QStringLiteral("Valve"), QStringLiteral("Tank")};
    const QString twoByteLetter(1, QChar(0xE9));
    struct Case {
        const char* name;
        QString typed;
        int skipRow;
        QString line; // empty: accepted
    };
    const Case cases[] = {
        {"the entry above, on modify", QStringLiteral("PUMP"), 1, FormatItemErrorLine(label)},
        {"the entry below, on modify", QStringLiteral("tank"), 1, FormatItemErrorLine(label)},
        {"its own name in another case", QStringLiteral("VALVE"), 1, {}},
        {"the first entry's name, on add", QStringLiteral("pump"), -1, FormatItemErrorLine(label)},
        {"the last entry's name, on add", QStringLiteral("TANK"), -1, FormatItemErrorLine(label)},
        {"a new name", QStringLiteral("Fan"), -1, {}},
        {"64 bytes", twoByteLetter.repeated(32), -1, {}},
        {"65 bytes", twoByteLetter.repeated(32) + u'x', -1, FormatLimitErrorLine(label, 64)},
        {"empty", QString(), -1, FormatNoEntryLine(label)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidationReport report;
        CheckEntryName(c.typed, label, names, c.skipRow, nullptr, report);
        EXPECT_EQ(report.Text(), c.line);
    }
}

} // namespace
