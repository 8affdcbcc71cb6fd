// Selecting a row of a list page shows that row's entry in the form, field by field, twin fields
// apart: the last row, the first row and one in the middle, in that order.
#include "SweepEntries.h"

#include <QString>

#include <functional>
#include <vector>

using namespace ListSweep;

namespace {

// A case for one list page. formId picks the page and listId its list. fill puts the entries into
// the model before the page is shown. fields are item ids read in this order, and shown holds each
// row's expected texts in that same order. The size of shown is the number of rows the loop
// visits.
struct FormCase {
    const char* name;
    int formId;
    int listId;
    std::function<void(CDataCenter&)> fill; // three entries
    std::vector<int> fields;
    std::vector<QStringList> shown; // per row, the fields' texts
};

// The expected texts follow from the builders. For example, Device(m, 1, "PumpA", ..., 17, 1500,
// 30, 250) gives unit 17, timeout 1500, keep-alive 30 and polling 250. The fields list them as
// unit, polling, timeout, keep-alive, so the expected order is "17", "250", "1500", "30".
std::vector<FormCase> Cases()
{
    return {
        {"FTP accounts: first text, user name, password and its confirmation",
         128,
         2797,
         [](CDataCenter& m) {
             m.FtpServer.Accounts = {Ftp("first-a", "Alpha1"), Ftp("first-b", "Bravo2"), Ftp("first-c", "Charlie3")};
         },
         {2810, 2802, 2804, 3269},
         {{"first-a", "Alpha1", "pw-Alpha1", "pw-Alpha1"},
          {"first-b", "Bravo2", "pw-Bravo2", "pw-Bravo2"},
          {"first-c", "Charlie3", "pw-Charlie3", "pw-Charlie3"}}},
        {"SMTP servers: name, description, address, port, account",
         125,
         2196,
         [](CDataCenter& m) {
             m.SmtpServers = {Smtp("MailOne", "Primary relay", "smtp.first.test", 2525),
                              Smtp("MailTwo", "Backup relay", "10.0.0.2", 587),
                              Smtp("MailThree", "Third relay", "mx.last.test", 465)};
         },
         {2128, 2199, 2143, 2200, 2133},
         {{"MailOne", "Primary relay", "smtp.first.test", "2525", "account-MailOne"},
          {"MailTwo", "Backup relay", "10.0.0.2", "587", "account-MailTwo"},
          {"MailThree", "Third relay", "mx.last.test", "465", "account-MailThree"}}},
        {"TAVO servers: name, address, port and the two tag names",
         131,
         2329,
         [](CDataCenter& m) {
             // Only two servers here, so last is 1 and the middle row falls back to row 1.
             m.Tavo.Servers = {Tavo(m, 3, "PushA", "127.0.0.11", 2001), Tavo(m, 5, "PushB", "127.0.0.12", 2002)};
         },
         {2338, 2346, 2348, 3529, 3571},
         {{"PushA", "127.0.0.11", "2001", "PushA_Ctl", "PushA_Sta"},
          {"PushB", "127.0.0.12", "2002", "PushB_Ctl", "PushB_Sta"}}},
        {"Modbus devices: name, address, port, unit, polling, timeout, keep-alive",
         105,
         2137,
         [](CDataCenter& m) {
             m.ModbusMasterDevices = {Device(m, 1, "PumpA", "127.0.0.21", 5021, 17, 1500, 30, 250),
                                      Device(m, 2, "PumpB", "127.0.0.22", 5022, 18, 1600, 40, 260),
                                      Device(m, 4, "PumpC", "127.0.0.23", 5023, 255, 1700, 90, 270)};
         },
         {2144, 3142, 2153, 2168, 2149, 2156, 1233},
         {{"PumpA", "127.0.0.21", "5021", "17", "250", "1500", "30"},
          {"PumpB", "127.0.0.22", "5022", "18", "260", "1600", "40"},
          {"PumpC", "127.0.0.23", "5023", "255", "270", "1700", "90"}}},
    };
}

TEST(SelectionShowsEntrySweepTest, TheSelectedRowsEntryFillsTheForm)
{
    for (const FormCase& page : Cases()) {
        SCOPED_TRACE(page.name);
        TablePageHarness harness(page.formId);
        page.fill(harness.model());
        harness.Show(NodeFor(page.formId, QStringLiteral("Sweep")));
        auto* list = ListOf(harness.page(), page.listId);
        ASSERT_NE(list, nullptr);
        const int last = int(page.shown.size()) - 1;
        // With three rows (last 2) the rows visited are 2, 0, 1. With two rows (last 1), last / 2
        // is 0 and 1 is added, giving 1, 0, 1. This way the last row is shown again after the
        // first.
        for (int row : {last, 0, last / 2 + (last > 1 ? 0 : 1)}) {
            // The current index and the selection are both moved to the row, with the list
            // focused, before any field is read.
            list->setFocus();
            list->setCurrentIndex(list->model()->index(row, 0));
            SelectRows(*list, {row});
            // The page's texts are collected in field order and compared with the row's expected
            // list as a whole.
            QStringList texts;
            for (int id : page.fields)
                texts << harness.page().itemText(id);
            EXPECT_EQ(texts, page.shown[size_t(row)]) << "row " << row;
        }
    }
}

} // namespace
