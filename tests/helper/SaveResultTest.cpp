// What a failed save says: the caller's message, the reason (a refusal, or the system's error in
// words), and that the file on disk was left as it was only where there was one.
#include "SaveResult.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QString kCallers = QStringLiteral("The project could not be saved to a.pelx.");
const QString kKept = QStringLiteral("The file on disk was left as it was.");

TEST(SaveResultTest, TheMessageSaysWhyAndThatTheOldFileWasKeptOnlyWhereThereWasOne)
{
    const QString full = QStringLiteral("The disk is full.");
    const struct {
        const char* label;
        SaveResult result;
        bool fileWasThere;
        QString expected;
    } rows[] = {
        {"no reason, a file there", SaveResult::Failed(QStringLiteral("no XML parser")), true, kCallers + u'\n' + kKept},
        {"no reason, no file", SaveResult::Failed(QStringLiteral("no XML parser")), false, kCallers},
        {"the system's error, a file there", SaveResult::SystemFailed(ENOSPC, QStringLiteral("x")).NamingPath(kCallers),
         true, kCallers + u'\n' + full + u'\n' + kKept},
        {"the system's error, no file", SaveResult::SystemFailed(ENOSPC, QStringLiteral("x")).NamingPath(kCallers),
         false, kCallers + u'\n' + full},
        {"refused", SaveResult::Refused(QStringLiteral("a link of nobody's"), QStringLiteral("link")), true,
         kCallers + QStringLiteral("\na link of nobody's\n") + kKept},
        {"target replaced", SaveResult::TargetReplaced(QStringLiteral("another user changed its folder"), {}), true,
         QStringLiteral("another user changed its folder")},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(row.result.Ok()) << row.label;
        EXPECT_EQ(row.result.WithReason(kCallers, row.fileWasThere), row.expected) << row.label;
    }
}

// The error number travels with the result; a refusal's own words are not replaced by it.
TEST(SaveResultTest, TheSystemsErrorBecomesTheReasonUnlessThereIsOne)
{
    const SaveResult failed = SaveResult::SystemFailed(EDQUOT, QStringLiteral("writing failed")).NamingPath({});
    EXPECT_EQ(failed.SystemError(), EDQUOT);
    EXPECT_EQ(failed.Reason(), QStringLiteral("Your share of the disk (quota) is used up."));
    EXPECT_EQ(failed.Error(), QStringLiteral("writing failed"));
    EXPECT_TRUE(SaveResult::SystemFailed(EDQUOT, {}).Reason().isEmpty()) << "worded once the path is known";
    EXPECT_EQ(SaveResult::Refused(QStringLiteral("own words"), {}).NamingPath({}).Reason(), QStringLiteral("own words"));
    EXPECT_TRUE(SaveResult::Failed(QStringLiteral("no parser")).NamingPath({}).Reason().isEmpty());
    EXPECT_TRUE(SaveResult::Saved().NamingPath({}).Reason().isEmpty());
}

} // namespace
