#pragma once
// Drives the tag chooser a click opens, inside the chooser's own modal loop, as a user does: each
// round clicks rows of the chooser's list (Ctrl held for the second and later) and clicks OK, then
// runs the round's check while the chooser is still open; Cancel closes it at the end.
//
//   const QStringList chosen = RunStayOpenChooserRounds(*page.control(kButtonSelect),
//       {{{0, 2}, [&] { EXPECT_EQ(pageRows(), 2); }}, {{1}, [&] { ... }}});

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class CListCtrlEx;

struct ChooserRound {
    QList<int> rows;                // of the chooser's list, clicked in this order
    std::function<void()> whileOpen; // after OK, with the chooser still open
};

// Clicks opener and plays the rounds; the names of the tags clicked, round after round.
// A chooser that does not open, or closes after an OK, fails the test.
QStringList RunStayOpenChooserRounds(QWidget& opener, const std::vector<ChooserRound>& rounds);

// The check every stay-open chooser gets: two rounds of OK, the second with a tag listed already,
// whose rows show at once while the chooser is open; Cancel then keeps them. rows reads the
// page's list, one name a row.
void ExpectEachOKAddsItsRowsAtOnce(QWidget& opener, const std::function<QStringList()>& rows);
// The same, the rows being the first column of list.
void ExpectEachOKAddsItsRowsAtOnce(QWidget& opener, const CListCtrlEx& list);
