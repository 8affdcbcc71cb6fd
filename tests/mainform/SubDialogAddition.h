#pragma once
// Clicks a button of a page and answers the sub-dialog it opens inside the dialog's own modal loop,
// as a user adding to the shown entry does: the tag chooser takes its last row with OK (one that
// stays open is then closed with Cancel); the recipient editor takes a new address and name with
// its Add, then OK. Any other dialog is cancelled.
//
//   const SubDialogAnswer answer = ClickAndAddThroughSubDialog(*page.control(kButtonAddTags));
//   EXPECT_EQ(answer.added, QStringList{"Pump7"});

#include <QStringList>

class QWidget;

struct SubDialogAnswer {
    bool opened = false;  // a modal dialog opened
    QStringList added;    // what it took: the tag's name, or the address; empty when cancelled
};

SubDialogAnswer ClickAndAddThroughSubDialog(QWidget& opener);
