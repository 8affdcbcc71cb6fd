/*
 * Drives a tag chooser from inside its own modal loop. RunStayOpenChooserRounds queues a
 * zero-delay timer and then clicks the opener, so the timer fires inside the chooser's loop and
 * finds the chooser as the active modal widget. From there playRounds clicks each round's rows,
 * clicks OK, requires the chooser to stay visible, runs the round's check, and ends with Cancel.
 * ExpectEachOKAddsItsRowsAtOnce is a fixed two-round check built on top of it.
 */
#include "StayOpenChooserRounds.h"

#include "CListCtrlEx.h"
#include "CTagChooserDlg.h"
#include "CTagSelectDlgIds.h"
#include "MessageBoxService.h"
#include "NoticeableDelays.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kNameColumn = 1;

// The list is scrolled first so that visualRect gives a point inside the viewport. With adding
// set, Ctrl extends the selection instead of replacing it.
void clickRow(CListCtrlEx& list, int row, bool adding)
{
    const QModelIndex index = list.model()->index(row, kNameColumn);
    list.scrollTo(index);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, adding ? Qt::ControlModifier : Qt::NoModifier,
                      list.visualRect(index).center());
}

QStringList playRounds(CTagChooserDlg& chooser, const std::vector<ChooserRound>& rounds)
{
    QStringList clicked;
    auto* list = chooser.item<CListCtrlEx>(kListTagSelect);
    // If the list is missing, Cancel is never clicked, and the caller's hang guard closes the
    // chooser.
    if (!list) {
        ADD_FAILURE() << "the chooser has no tag list";
        return clicked;
    }
    for (const ChooserRound& round : rounds) {
        // Each round's first row is a plain click, which replaces the previous round's selection.
        bool adding = false;
        for (int row : round.rows) {
            clickRow(*list, row, adding);
            clicked << list->GetItemText(row, kNameColumn);
            adding = true;
        }
        QTest::mouseClick(chooser.control(IDOK), Qt::LeftButton);
        // Once the chooser has closed, the later rounds have nothing to click.
        if (!chooser.isVisible()) {
            ADD_FAILURE() << "OK closed the chooser";
            return clicked;
        }
        if (round.whileOpen)
            round.whileOpen();
    }
    QTest::mouseClick(chooser.control(IDCANCEL), Qt::LeftButton);
    return clicked;
}

} // namespace

QStringList RunStayOpenChooserRounds(QWidget& opener, const std::vector<ChooserRound>& rounds)
{
    QStringList clicked;
    bool opened = false;
    // This is queued before the click, because the click blocks in the chooser's loop and only
    // this timer runs inside it.
    QTimer::singleShot(0, [&] {
        // If the modal widget is not the chooser, nothing runs and opened stays false.
        auto* chooser = qobject_cast<CTagChooserDlg*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        opened = true;
        // Should a round stop short, the chooser still closes: the failure shows, not a hang.
        QTimer::singleShot(NoticeableDelays::kHangGuard, chooser, &QDialog::reject);
        clicked = playRounds(*chooser, rounds);
    });
    QTest::mouseClick(&opener, Qt::LeftButton);
    EXPECT_TRUE(opened) << "the click opened no tag chooser";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the chooser is still open";
    return clicked;
}

// Both rounds pick row 2, so clicked holds four names: rows 0 and 2, then rows 2 and 3. After the
// second OK the page is expected to hold clicked[0], clicked[1] and clicked[3], because row 2's
// tag is not added twice.
void ExpectEachOKAddsItsRowsAtOnce(QWidget& opener, const std::function<QStringList()>& rows)
{
    QStringList afterFirst;
    QStringList afterSecond;
    const QStringList clicked = RunStayOpenChooserRounds(opener, {{{0, 2}, [&] { afterFirst = rows(); }},
                                                                  {{2, 3}, [&] { afterSecond = rows(); }}});
    ASSERT_EQ(clicked.size(), 4);
    EXPECT_EQ(afterFirst, clicked.mid(0, 2)) << "the first OK's rows, with the chooser open";
    EXPECT_EQ(afterSecond, (QStringList{clicked[0], clicked[1], clicked[3]})) << "a tag listed already is skipped";
    EXPECT_EQ(rows(), afterSecond) << "Cancel keeps what OK added";
}

void ExpectEachOKAddsItsRowsAtOnce(QWidget& opener, const CListCtrlEx& list)
{
    // The list is captured by reference, so it must outlive the whole call, including the read
    // after Cancel.
    ExpectEachOKAddsItsRowsAtOnce(opener, [&list] {
        QStringList names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names << list.GetItemText(row, 0);
        return names;
    });
}
