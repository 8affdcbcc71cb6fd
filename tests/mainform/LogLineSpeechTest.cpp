// Which log lines a screen reader is told as they come: every success the log records, said once
// each, and none of the device calls' results, which a box says or which are steps of an operation.
#include "CLogForm.h"

#include "CListCtrlEx.h"
#include "ScreenReaderAnnouncer.h"
#include "SpokenLineRule.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LogLineCase {
    const char* line;
    bool spoken;
};

void PrintTo(const LogLineCase& c, std::ostream* out)
{
    *out << c.line;
}

const LogLineCase kLines[] = {
    {"[Analog Input] Entry 2 modified.", true},
    {"[E-mail Recipients] Entry 3 added.", true},
    {"[Modbus Slave] Settings applied.", true},
    {"[Modbus Slave] Entries deleted.", true},
    {"[Rotary Switch] Apply setting successfully", true},
    {"[Time Setting] Time zone stored.", true},
    {"[Cellular] Cellular settings modified.", true},
    {"Module AI-08 added in slot 3.", true},
    {"Device information read: 4 lines listed.", true},
    {"VORNA_DownloadFile_Ex return success", false}, // said by the list's line, or by a box
    {"Get device information fail.", false},
    {"Tag AI_3_1 created.", true},
    {"Tag MailTrigger_0 created.", true},
    {"Tag AI_3_1 deleted.", true},
    {"Tag name \"Pump\" copied to the clipboard.", true},
    {"Project /home/user/pump.pelx opened.", true},
    {"Connect return success", false},
    {"VORNA_SetUserNamePwd return success", false}, // its box says the password was changed
    {"Tag AI_3_1 created. Then more", false},
    {"Project opened", false},
    {"Change CPU and Power Moudle fail.", false},
    {"[Analog Input] Entry two modified.", false}, // not a number where the number goes
    {"Old: [Analog Input] Entry 2 modified.", false},
    {"[Analog Input] Entry 2 modified. Then more", false},
};

class LogLineSpeechTest : public testing::TestWithParam<LogLineCase> {};

// The line reaches the pane; a success is also said, in the line's own words, and nothing else is.
TEST_P(LogLineSpeechTest, OnlySuccessesAreSaid)
{
    const LogLineCase& c = GetParam();
    CLogForm form;
    const QString line = QString::fromUtf8(c.line);
    form.AddLogLine(line);
    EXPECT_EQ(form.list()->GetItemText(0, 2), line);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.announcer()->Words(), c.spoken ? line : QString());
}

INSTANTIATE_TEST_SUITE_P(Lines, LogLineSpeechTest, testing::ValuesIn(kLines));

// A burst of lines from one Apply is said as one announcement, in the order the lines came, with
// the device calls' results between them left out; the next change is said on its own.
TEST(LogLineSpeechBurstTest, LinesOfOneTurnAreSaidTogether)
{
    CLogForm form;
    form.AddLogLine(QStringLiteral("Tag AI_3_1 deleted."));
    form.AddLogLine(QStringLiteral("[Analog Input] Entry 1 modified."));
    form.AddLogLine(QStringLiteral("Connect return success"));
    form.AddLogLine(QStringLiteral("Tag AI_3_2 created."));
    form.AddLogLine(QStringLiteral("[Analog Input] Entry 2 modified."));
    EXPECT_EQ(form.announcer()->Words(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.announcer()->Words(), QStringLiteral("Tag AI_3_1 deleted. [Analog Input] Entry 1 modified. Tag "
                                                        "AI_3_2 created. [Analog Input] Entry 2 modified."));
    form.AddLogLine(QStringLiteral("[Analog Input] Entry 4 modified."));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.announcer()->Words(), QStringLiteral("[Analog Input] Entry 4 modified."));
}

// The announcer is a notification to assistive technology, named by what it said, and never seen.
TEST(LogLineSpeechBurstTest, TheAnnouncerIsAHiddenNotificationNamedByItsWords)
{
    CLogForm form;
    form.show();
    form.AddLogLine(QStringLiteral("[DNP3] Settings applied."));
    QCoreApplication::processEvents();
    QAccessibleInterface* announcer = QAccessible::queryAccessibleInterface(form.announcer());
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->role(), QAccessible::Notification);
    EXPECT_EQ(announcer->text(QAccessible::Name), QStringLiteral("[DNP3] Settings applied."));
    EXPECT_FALSE(form.announcer()->isVisible());
}

// Formats stand for what they print: a text for %s, a number for %d and its kin, a percent sign for %%.
TEST(SpokenLineRuleTest, ConversionsMatchWhatTheyPrint)
{
    const SpokenLineRule rule({QStringLiteral("%s at %02d%% of %u (%.1f)"), QString()});
    EXPECT_TRUE(rule.IsSpoken(QStringLiteral("Send at 07% of 12 (3.5)")));
    EXPECT_TRUE(rule.IsSpoken(QStringLiteral(" at 100% of 0 (-1.0)")));
    EXPECT_FALSE(rule.IsSpoken(QStringLiteral("Send at 07 of 12 (3.5)")));
    EXPECT_FALSE(rule.IsSpoken(QStringLiteral("Send at x% of 12 (3.5)")));
    EXPECT_FALSE(rule.IsSpoken(QStringLiteral("Send at 07% of 12 [3.5]")));
    EXPECT_FALSE(rule.IsSpoken(QString()));
}

} // namespace
