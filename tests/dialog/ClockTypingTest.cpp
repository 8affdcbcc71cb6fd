// The clock page as the user meets it: in the tool dialog's own modal loop, "Use this date and
// time" clicked, keys typed into the focused date and time fields, OK clicked, against the
// simulated controller over loopback. What the controller receives is what the fields show, as
// typed; a date it cannot take is refused in a box before anything is sent.

#include "CTimeSyncDlg.h"
#include "DeviceDialogIds.h"
#include "FirstBoxOnScreen.h"
#include "FocusedKeys.h"
#include "InputNotice.h"
#include "ListDialogLeaving.h"
#include "OperationRun.h"

#include "../platform/UiDriving.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// What the fields show before the user types: not the date and time typed in any case below.
const QDateTime kShownBefore(QDate(2026, 3, 5), QTime(9, 11, 22));

QString shownText(QWidget* field)
{
    const auto* edit = field->findChild<QLineEdit*>();
    return edit ? edit->displayText() : QString();
}

QString balloonText(QWidget* field)
{
    const InputNotice* notice = InputNotice::Of(*field);
    return notice ? notice->text() : QString();
}

// Which of the two fields has the keys (a picker's own line edit is the field's).
const char* focusedField(const QWidget* date, const QWidget* time)
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return "nothing";
    if (focused == date || date->isAncestorOf(focused))
        return "date";
    if (focused == time || time->isAncestorOf(focused))
        return "time";
    return "another control";
}

class ClockTypingTest : public OperationRunFixture {
protected:
    struct ClockRun {
        QString dateShown; // once OK had been clicked
        QString timeShown;
        QString dateBalloon;
        QStringList boxes;
        const char* focused = "nothing"; // "date", "time" or "another control" once the boxes were answered
    };

    // Types the keys into the date field, then into the time field, each reached as Tab reaches
    // it, and clicks OK.
    ClockRun TypeAndClickOk(const QString& dateKeys, const QString& timeKeys)
    {
        simulator_.ClearRequests();
        boxes_.Clear();
        CToolBaseDlg& dialog = Make(kCmdTimeSync);
        CTimeSyncDlg* page = dialog.timeSyncPage();
        EXPECT_NE(page, nullptr);
        ClockRun run;
        if (!page)
            return run;
        QWidget* date = page->datePicker();
        QWidget* time = page->timePicker();
        page->SetGivenTime(kShownBefore);
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::setActiveWindow(&dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            UiDriving::MouseClick(page->control(kRadioUseGivenTime));
            EXPECT_TRUE(date->isEnabled());
            date->setFocus(Qt::TabFocusReason);
            TypeFocusedKeys(dateKeys);
            run.dateBalloon = balloonText(date);
            time->setFocus(Qt::TabFocusReason);
            TypeFocusedKeys(timeKeys);
            QTest::mouseClick(dialog.item<QPushButton>(IDOK), Qt::LeftButton);
            run.dateShown = shownText(date);
            run.timeShown = shownText(time);
            run.boxes = boxes_.texts();
            run.focused = focusedField(date, time);
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        dialog.DoModal();
        return run;
    }
};

TEST_F(ClockTypingTest, TheControllerIsSetToTheDateAndTimeAsTyped)
{
    const struct {
        const char* label;
        const char* dateKeys;
        const char* timeKeys;
        const char* dateShown;
        const char* timeShown;
        pelsim::SimDeviceTime sent;
    } cases[] = {
        {"with separators", "2027-11-09", "06:30:45", "2027-11-09", "06:30:45", {2027, 11, 9, 6, 30, 45, 500}},
        {"digits only", "20271109", "063045", "2027-11-09", "06:30:45", {2027, 11, 9, 6, 30, 45, 500}},
        {"a short hour and minute", "2031-4-7", "6:3:4", "2031-04-07", "06:03:04", {2031, 4, 7, 6, 3, 4, 500}},
        {"a minute mended", "2027-11-09", "06:4\b30:45", "2027-11-09", "06:30:45", {2027, 11, 9, 6, 30, 45, 500}},
        {"the first day the controller takes",
         "2000-01-01",
         "00:00:00",
         "2000-01-01",
         "00:00:00",
         {2000, 1, 1, 0, 0, 0, 500}},
        {"the last day it takes", "2099-12-31", "23:59:59", "2099-12-31", "23:59:59", {2099, 12, 31, 23, 59, 59, 500}},
        {"a leap day", "2028-02-29", "12:00:00", "2028-02-29", "12:00:00", {2028, 2, 29, 12, 0, 0, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ClockRun run = TypeAndClickOk(QString::fromLatin1(c.dateKeys), QString::fromLatin1(c.timeKeys));
        EXPECT_EQ(run.dateShown, QLatin1String(c.dateShown));
        EXPECT_EQ(run.timeShown, QLatin1String(c.timeShown));
        EXPECT_EQ(simulator_.Snapshot().deviceTime, c.sent);
        EXPECT_EQ(run.boxes, QStringList{QStringLiteral("VORNA_TimeSync return success")});
    }
}

// Once the box is answered the keys are in the field it names, not on OK.
TEST_F(ClockTypingTest, ADateTheControllerCannotTakeIsRefusedBeforeAnythingIsSent)
{
    const struct {
        const char* label;
        const char* dateKeys;
        const char* timeKeys;
        const char* box;
        const char* focused;
    } cases[] = {
        {"the day before the first", "1999-12-31", "06:30:45",
         "The controller's clock takes dates from 2000-01-01 to 2099-12-31, not 1999-12-31; nothing was sent to "
         "the controller.",
         "date"},
        {"the day after the last", "2100-01-01", "06:30:45",
         "The controller's clock takes dates from 2000-01-01 to 2099-12-31, not 2100-01-01; nothing was sent to "
         "the controller.",
         "date"},
        {"year 0000", "0000", "06:30:45",
         "The date 0000-03-05 is not a date of the calendar; nothing was sent to the controller.", "date"},
        {"a year cut short", "20", "06:30:45",
         "The controller's clock takes dates from 2000-01-01 to 2099-12-31, not 20-03-05; nothing was sent to the "
         "controller.",
         "date"},
        {"no time of day", "2027-11-09", "^25:61:00",
         "The time 25:61:00 is not a time of day; nothing was sent to the controller.", "time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ClockRun run = TypeAndClickOk(QString::fromLatin1(c.dateKeys), QString::fromLatin1(c.timeKeys));
        EXPECT_EQ(run.boxes, QStringList{QLatin1String(c.box)});
        EXPECT_STREQ(run.focused, c.focused);
        EXPECT_TRUE(simulator_.Requests().empty()) << "nothing is sent, not even a login";
        EXPECT_EQ(simulator_.AcceptedConnections(), 0);
        EXPECT_EQ(simulator_.Snapshot().timeSyncCount, 0);
    }
}

// Keys the field cannot take, among them those of the report that found the fault (a day, Tab,
// then what looks like a time typed into the date field): each is named at the field, and what
// the field shows when OK is clicked is what the controller receives.
TEST_F(ClockTypingTest, WhatTheDateFieldRefusesItSaysAndWhatItShowsIsSent)
{
    const struct {
        const char* label;
        const char* dateKeys;
        const char* dateShown;
        const char* balloon; // the last one
        pelsim::SimDeviceTime sent;
    } cases[] = {
        {"the report's keys",
         "14\t06>30>45",
         "2026-06-05",
         "5 cannot be typed here: the field would then hold no date or time.",
         {2026, 6, 5, 6, 30, 45, 500}},
        {"year 0000 and on to the month",
         "0000-12-14",
         "2026-12-14",
         "0000-03-05 is no whole date or time, so the field shows 2026-03-05 again.",
         {2026, 12, 14, 6, 30, 45, 500}},
        {"a day February does not have",
         "2027-02-31",
         "2027-02-03",
         "1 cannot be typed here: the field would then hold no date or time.",
         {2027, 2, 3, 6, 30, 45, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ClockRun run = TypeAndClickOk(QString::fromLatin1(c.dateKeys), QStringLiteral("06:30:45"));
        EXPECT_EQ(run.dateShown, QLatin1String(c.dateShown));
        EXPECT_EQ(run.dateBalloon, QLatin1String(c.balloon));
        EXPECT_EQ(simulator_.Snapshot().deviceTime, c.sent);
    }
}

// The whole field selected (Ctrl+A) and a whole date or time typed over it: taken as typed, with
// or without separators; a key the field cannot take is named and left out.
TEST_F(ClockTypingTest, AWholeValueTypedOverTheSelectionIsTakenAsTyped)
{
    const struct {
        const char* label;
        const char* dateKeys;
        const char* timeKeys;
        const char* dateShown;
        const char* balloon; // the date field's last one
        pelsim::SimDeviceTime sent;
    } cases[] = {
        {"the report's date", "^2031-02-28", "06:30:45", "2031-02-28", "", {2031, 2, 28, 6, 30, 45, 500}},
        {"digits only", "^20310228", "06:30:45", "2031-02-28", "", {2031, 2, 28, 6, 30, 45, 500}},
        {"a time over its selection", "2027-11-09", "^23:59:58", "2027-11-09", "", {2027, 11, 9, 23, 59, 58, 500}},
        {"a short month", "^2031-2-28", "06:30:45", "2031-02-28", "", {2031, 2, 28, 6, 30, 45, 500}},
        {"a letter among the digits",
         "^2031-0x2-28",
         "06:30:45",
         "2031-02-28",
         "x cannot be typed here: the field would then hold no date or time.",
         {2031, 2, 28, 6, 30, 45, 500}},
        {"a digit past the end",
         "^2031-02-289",
         "06:30:45",
         "2031-02-28",
         "9 cannot be typed here: the field would then hold no date or time.",
         {2031, 2, 28, 6, 30, 45, 500}},
        {"a digit mended", "^2031-02-29\b8", "06:30:45", "2031-02-28", "", {2031, 2, 28, 6, 30, 45, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ClockRun run = TypeAndClickOk(QString::fromLatin1(c.dateKeys), QString::fromLatin1(c.timeKeys));
        EXPECT_EQ(run.dateShown, QLatin1String(c.dateShown));
        EXPECT_EQ(run.dateBalloon, QLatin1String(c.balloon));
        EXPECT_EQ(simulator_.Snapshot().deviceTime, c.sent);
        EXPECT_EQ(run.boxes, QStringList{QStringLiteral("VORNA_TimeSync return success")});
    }
}

// A value typed over the selection and left unfinished is refused whole; nothing is sent.
TEST_F(ClockTypingTest, AnUnfinishedValueTypedOverTheSelectionIsRefusedWhole)
{
    const ClockRun run = TypeAndClickOk(QStringLiteral("^2031-02"), QStringLiteral("06:30:45"));
    EXPECT_EQ(run.dateShown, QStringLiteral("2031-02"));
    EXPECT_EQ(run.boxes, QStringList{QStringLiteral(
                             "The date 2031-02 is not a date of the calendar; nothing was sent to the controller.")});
    EXPECT_TRUE(simulator_.Requests().empty());
    EXPECT_EQ(simulator_.Snapshot().timeSyncCount, 0);
}

// The date field left holding an unfinished date (Tab, after a letter it refused), then come back
// to: the notice says the text is refused whole, and a whole date typed over it, or the rest of it
// typed on, is taken as typed; the controller gets that date.
TEST_F(ClockTypingTest, AnUnfinishedDateLeftIsRefusedWholeAndAWholeOneTypedOverItIsTaken)
{
    const struct {
        const char* label;
        const char* before; // typed, then Tab
        Qt::FocusReason back;
        const char* after; // typed once the field has the focus again
        const char* firstBalloon;
        const char* shown;
        pelsim::SimDeviceTime sent;
    } cases[] = {
        {"the report's keys", "^2031x", Qt::MouseFocusReason, "^2045-06-15",
         "x cannot be typed here: the field would then hold no date or time.", "2045-06-15",
         {2045, 6, 15, 6, 30, 45, 500}},
        {"digits only over it", "^2031", Qt::MouseFocusReason, "^20450615", "", "2045-06-15",
         {2045, 6, 15, 6, 30, 45, 500}},
        {"the rest typed on", "^2031", Qt::MouseFocusReason, "-06-15", "", "2031-06-15",
         {2031, 6, 15, 6, 30, 45, 500}},
        {"come back with Tab, which selects it", "^2031", Qt::TabFocusReason, "20450615", "", "2045-06-15",
         {2045, 6, 15, 6, 30, 45, 500}},
    };
    const QString refusedWhole = QStringLiteral(
        "2031 is no whole date or time and is refused whole: OK sends nothing until the field holds a whole one.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        boxes_.Clear();
        CToolBaseDlg& dialog = Make(kCmdTimeSync);
        CTimeSyncDlg* page = dialog.timeSyncPage();
        ASSERT_NE(page, nullptr);
        QWidget* date = page->datePicker();
        QWidget* time = page->timePicker();
        page->SetGivenTime(kShownBefore);
        QStringList boxes;
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::setActiveWindow(&dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            UiDriving::MouseClick(page->control(kRadioUseGivenTime));
            date->setFocus(Qt::TabFocusReason);
            TypeFocusedKeys(QString::fromLatin1(c.before));
            EXPECT_EQ(balloonText(date), QLatin1String(c.firstBalloon));
            TypeFocusedKeys(QStringLiteral("\t"));
            EXPECT_FALSE(date->isAncestorOf(QApplication::focusWidget())) << "Tab left the field";
            EXPECT_EQ(shownText(date), QStringLiteral("2031"));
            EXPECT_EQ(balloonText(date), refusedWhole);
            date->setFocus(c.back);
            EXPECT_EQ(shownText(date), QStringLiteral("2031")) << "come back to, it shows what it was left with";
            TypeFocusedKeys(QString::fromLatin1(c.after));
            EXPECT_EQ(shownText(date), QLatin1String(c.shown));
            time->setFocus(Qt::TabFocusReason);
            TypeFocusedKeys(QStringLiteral("^06:30:45"));
            QTest::mouseClick(dialog.item<QPushButton>(IDOK), Qt::LeftButton);
            boxes = boxes_.texts();
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        dialog.DoModal();
        EXPECT_EQ(boxes, QStringList{QStringLiteral("VORNA_TimeSync return success")});
        EXPECT_EQ(simulator_.Snapshot().deviceTime, c.sent);
    }
}

// A letter typed into a section is named at the field, not swallowed.
TEST_F(ClockTypingTest, ALetterTypedIntoASectionIsNamed)
{
    const ClockRun run = TypeAndClickOk(QStringLiteral("2027-1q1-09"), QStringLiteral("06:30:45"));
    EXPECT_EQ(run.dateBalloon, QStringLiteral("q cannot be typed here: the field would then hold no date or time."));
    EXPECT_EQ(run.dateShown, QStringLiteral("2027-11-09"));
    EXPECT_EQ(simulator_.Snapshot().deviceTime, (pelsim::SimDeviceTime{2027, 11, 9, 6, 30, 45, 500}));
}

// A time refused in a box leaves the page as it stood: each of its controls where it was, in the
// dialog and on screen, once the box is gone (it is a real one, closed by Enter).
TEST_F(ClockTypingTest, ARefusedTimeLeavesThePageWhereItWas)
{
    CToolBaseDlg& dialog = Make(kCmdTimeSync);
    CTimeSyncDlg* page = dialog.timeSyncPage();
    ASSERT_NE(page, nullptr);
    const auto places = [&] {
        QList<QRect> rects;
        for (QWidget* control : {page->control(kRadioUsePcTime), page->control(kRadioUseGivenTime),
                                 page->control(kStaticDateLabel), static_cast<QWidget*>(page->datePicker()),
                                 page->control(kStaticTimeLabel), static_cast<QWidget*>(page->timePicker())})
            rects.append(QRect(control->mapTo(&dialog, QPoint(0, 0)), control->size()));
        return rects;
    };
    QList<QRect> before;
    QList<QRect> after;
    FirstBoxOnScreen boxes;
    RunModal(dialog, [&] {
        UiDriving::MouseClick(page->control(kRadioUseGivenTime));
        QApplication::processEvents();
        before = places();
        page->timePicker()->setFocus(Qt::TabFocusReason);
        TypeFocusedKeys(QStringLiteral("^25:61:00"));
        {
            ScopedMessageBoxService onScreen(boxes);
            const auto enter = EnterInTheBox();
            UiDriving::MouseClick(dialog.control(IDOK));
        }
        QApplication::processEvents();
        after = places();
        dialog.item<QPushButton>(IDCANCEL)->click();
    });
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("25:61:00"))) << boxes.texts().first().toStdString();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(simulator_.Requests().empty());
}

} // namespace
