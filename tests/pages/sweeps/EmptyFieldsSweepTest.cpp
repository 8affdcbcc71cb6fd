// Fields the user emptied with the keys, on each kind of page: the box says "no entry" and names
// each empty field once, in one sentence, beside the other refusals; nothing is stored.
#include "CAlarmEmail.h"
#include "CDNP3OneMasterDlg.h"
#include "PageHarness.h"
#include "TypeIds.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Empties the field as a user does: the focus into it, all of it selected, then Backspace.
void EmptyByKeys(const DialogControls& page, int id)
{
    // qobject_cast gives null for a control that is not a QLineEdit. The ASSERT then returns from
    // this helper only, so the caller's loop goes on to the next field.
    auto* edit = qobject_cast<QLineEdit*>(page.control(id));
    ASSERT_NE(edit, nullptr) << "control " << id;
    // The focus is set with the Tab reason so that the field is entered as from the keyboard
    // before any key is sent.
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // This proves the keys really emptied the field, so the expected refusal is about an empty
    // field and not about text left behind.
    ASSERT_TRUE(edit->text().isEmpty()) << "control " << id;
}

// One case of a sweep. It names the fields to empty, the values typed before them, and the exact
// text of the one box expected.
struct Row {
    const char* name;
    std::vector<int> emptied;
    std::vector<ControlInput> others; // further values typed before the button
    // The expected box text. A row whose text does not end in a newline gets "\r\n" appended when
    // it is compared.
    QString said;
};

// Each row empties its fields on a fresh outstation page and presses Apply. One box must name
// every empty field, and the stored settings must stay as they were.
TEST(EmptyFieldsSweepTest, Dnp3MasterPageSaysNoEntryOnceForEveryEmptyField)
{
    using namespace Dnp3MasterPage;
    const TreeNodeInfo node = NodeFor(129, QStringLiteral("DNP3"));
    // The third row also switches unsolicited on and types 70000 as the destination address. Its
    // box names the three empty fields in one sentence, followed by the range refusal on its own
    // line, and each line ends in "\r\n".
    const Row rows[] = {
        {"the local port", {kEditLocalPort}, {}, QStringLiteral("No entry in \"Local port\": this field needs a value.")},
        {"address and port",
         {kEditLocalAddr, kEditLocalPort},
         {},
         QStringLiteral("No entry in \"Local address\" and \"Local port\": each of these fields needs a value.")},
        {"address and port, another refusal between them",
         {kEditLocalAddr, kEditLocalPort, kEditMasterIP},
         {{kCheckUnsolicited, true}, {kEditDestAddr, QStringLiteral("70000")}},
         QStringLiteral("No entry in \"Local address\", \"Local port\" and \"Master IP\": each of these fields needs "
                        "a value.\r\nDestination address: the value must be between 0 and 65519.\r\n")},
    };
    // Each row gets a new harness, so the values typed and the messages recorded in one row never
    // reach the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PageHarness<CDNP3OneMasterDlg> harness;
        harness.Show(node);
        // The stored outstation settings are taken before any input, so that after Apply the
        // comparison shows the refusal stored nothing.
        const DNP3_OUTSTATION_SETTINGS before = harness.model().GetDnp3Outstation();
        // The other values are typed first, so the emptied fields are the last ones edited.
        for (const ControlInput& input : row.others)
            SetControl(harness.page(), input);
        for (int id : row.emptied)
            EmptyByKeys(harness.page(), id);
        harness.Press(kButtonApply);
        // For example, the first row's text becomes "No entry in \"Local port\": this field needs
        // a value.\r\n". The third row already ends in "\n" and is kept as it is.
        const QString said = row.said.endsWith(u'\n') ? row.said : row.said + QStringLiteral("\r\n");
        // Exactly one box is expected, so every refusal must come in the same message.
        EXPECT_EQ(harness.messages(), QStringList{said});
        EXPECT_TRUE(harness.model().GetDnp3Outstation() == before);
        // The focus must end on the first field in the row's emptied order. That is the local port
        // for the first row and the local address for the other two.
        EXPECT_EQ(harness.page().window()->focusWidget(), harness.page().control(row.emptied.front()));
    }
}

// This is the same sweep for an e-mail alarm added with the Add button. Nothing may be added to
// the stored entries.
TEST(EmptyFieldsSweepTest, EmailAlarmAddSaysNoEntryOnceForEveryEmptyField)
{
    using namespace AlarmEmailIds;
    const TreeNodeInfo node = NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail"));
    // A complete entry is typed first, so only the row's emptied fields and its other values can
    // make it invalid.
    const std::vector<ControlInput> filled = {
        {kEditName, QStringLiteral("Mail")},          {kEditFrom, QStringLiteral("rtu@plant.org")},
        {kEditSubject, QStringLiteral("Alarm")},      {kComboServerType, 1},
        {kEditServer, QStringLiteral("mail.plant.example")}, {kEditPort, QStringLiteral("25")},
        {kEditUsername, QStringLiteral("rtu")},       {kEditPassword, QStringLiteral("Secret")},
        {kEditConfirmation, QStringLiteral("Secret")}};
    const Row rows[] = {
        {"the subject", {kEditSubject}, {}, QStringLiteral("No entry in \"Subject\": this field needs a value.")},
        {"four fields",
         {kEditUsername, kEditPassword, kEditConfirmation, kEditFrom, kEditSubject},
         {},
         QStringLiteral("No entry in \"User name\", \"Password\", \"From\" and \"Subject\": each of these fields needs "
                        "a value.")},
        {"two fields and a port past its range",
         {kEditServer, kEditSubject},
         {{kEditPort, QStringLiteral("65536")}},
         QStringLiteral("No entry in \"Mail server\" and \"Subject\": each of these fields needs a value.\r\nPort: the "
                        "value must be between 1 and 65535.\r\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PageHarness<CAlarmEmail> harness;
        // The recipient editor is replaced before Show by a callback that sets one address, clears
        // the names and returns true. EditRecipients then fills the recipients without opening a
        // dialog.
        harness.page().SetRecipientEditor([](QString& addresses, QString& names) {
            addresses = QStringLiteral("a@b.com");
            names.clear();
            return true;
        });
        harness.Show(node);
        for (const ControlInput& input : filled)
            SetControl(harness.page(), input);
        // The recipients are filled after the fields, so they are never one of the empty fields
        // being reported.
        harness.page().EditRecipients();
        for (const ControlInput& input : row.others)
            SetControl(harness.page(), input);
        for (int id : row.emptied)
            EmptyByKeys(harness.page(), id);
        harness.Press(kButtonAdd);
        const QString said = row.said.endsWith(u'\n') ? row.said : row.said + QStringLiteral("\r\n");
        EXPECT_EQ(harness.messages(), QStringList{said});
        // Add was refused, so the stored alarm list must still be empty.
        EXPECT_TRUE(harness.model().AlarmMail.Entries.isEmpty());
    }
}

} // namespace
