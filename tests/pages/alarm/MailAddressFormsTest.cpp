// Addresses as mail programs write them, typed key by key into the e-mail alarm page's From field
// and into its own recipient editor (run in its modal loop): a display name with the address in
// angle brackets and an address followed by a comment are taken and kept as typed through a save
// and reopen; a text without exactly one address, or with the list separator, is refused.
#include "CAlarmEmail.h"
#include "CMailEdit.h"

#include "AlarmPageFixture.h"
#include "NoticeableDelays.h"
#include "ProjectReopen.h"
#include "TypeIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace AlarmEmailIds;

namespace {

struct AddressCase {
    const char* text;
    bool taken;
};

const AddressCase kAddressCases[] = {
    {"RTU 7 <rtu7@plant.org>", true},
    {"rtu8@plant.org (pump house)", true},
    {"<rtu9@plant.org>", true},
    {"RTU 7 <>", false},
    {"pump house", false},
    {"a@plant.org <b@plant.org>", false},
    {"a@plant.org b@plant.org", false},
    {"RTU;7 <rtu7@plant.org>", false},
    {"rtu7@plant.org;rtu8@plant.org", false},
};

// A recipient as typed into the editor: address, contact name.
using Typed = std::pair<QString, QString>;

class MailAddressFormsTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(node); }

    CAlarmEmail& page() { return harness.page(); }
    const ALARM_MAIL_SETTINGS& service() { return harness.model().AlarmMail; }

    // Empties the edit, then types the text into it key by key.
    static void Type(DialogControls& form, int id, const QString& text)
    {
        QWidget* edit = form.control(id);
        edit->setFocus();
        SetControl(form, {id, QString()});
        TypeText(*edit, text);
    }

    // Every field of an entry but the recipients, From typed.
    void FillEntry(const QString& name, const QString& from)
    {
        harness.Set({{kEditName, name},
                     {kEditSubject, QStringLiteral("Alarm")},
                     {kComboServerType, 1},
                     {kEditServer, QStringLiteral("mail.plant.example")},
                     {kEditPort, QStringLiteral("25")},
                     {kEditUsername, QStringLiteral("rtu")},
                     {kEditPassword, QStringLiteral("Secret")},
                     {kEditConfirmation, QStringLiteral("Secret")}});
        Type(page(), kEditFrom, from);
    }

    // Opens the page's recipient editor with its button and, in the editor's modal loop, types
    // each recipient and presses Add, then OK. The message boxes each Add showed.
    QList<QStringList> EditRecipients(const std::vector<Typed>& recipients)
    {
        QList<QStringList> shown;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<CRecipientEditDlg*>(QApplication::activeModalWidget());
            if (!editor) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            opened = true;
            QTimer::singleShot(NoticeableDelays::kHangGuard, editor, &QDialog::reject);
            for (const auto& [address, name] : recipients) {
                harness.boxes().Clear();
                Type(*editor, MailEditIds::kEditAddress, address);
                Type(*editor, MailEditIds::kEditContactName, name);
                PressButton(*editor, MailEditIds::kButtonAdd);
                shown << harness.boxes().texts();
            }
            // An address the editor refused stays typed: OK asks about it, and No leaves it out.
            harness.boxes().QueueAnswer(IDNO);
            PressButton(*editor, MailEditIds::kButtonOK);
        });
        harness.Press(kButtonRecipients);
        EXPECT_TRUE(opened) << "the recipient editor did not open";
        harness.boxes().Clear();
        return shown;
    }

    PageHarness<CAlarmEmail> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail"));
};

} // namespace

TEST_F(MailAddressFormsTest, TheRecipientEditorTakesOneAddressAsMailProgramsWriteIt)
{
    std::vector<Typed> typed;
    QStringList taken;
    for (const AddressCase& c : kAddressCases) {
        typed.push_back({QString::fromUtf8(c.text), QString()});
        if (c.taken)
            taken << QString::fromUtf8(c.text);
    }
    const QList<QStringList> shown = EditRecipients(typed);
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(typed.size()));
    for (size_t i = 0; i < typed.size(); ++i) {
        const bool taken = kAddressCases[i].taken;
        EXPECT_EQ(shown[static_cast<qsizetype>(i)], taken ? QStringList{} : QStringList{LoadLangString(413)})
            << kAddressCases[i].text;
    }
    EXPECT_EQ(page().RecipientAddresses(), taken.join(QLatin1Char(';')));
}

TEST_F(MailAddressFormsTest, TheFromFieldTakesOneAddressAsMailProgramsWriteIt)
{
    EditRecipients({{QStringLiteral("ops@plant.org"), QString()}});
    const QString fromLine = QStringLiteral("\"From\" - %1\r\n").arg(LoadLangString(413));
    int number = 0;
    for (const AddressCase& c : kAddressCases) {
        const QString from = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const qsizetype before = service().Entries.size();
        harness.boxes().Clear();
        FillEntry(QStringLiteral("Mail%1").arg(++number), from);
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.taken ? QStringList{} : QStringList{fromLine});
        ASSERT_EQ(service().Entries.size(), before + (c.taken ? 1 : 0));
        if (c.taken) {
            EXPECT_EQ(service().Entries.last().From, from);
        }
    }
}

// What the user typed is what the file keeps and what the reopened page shows.
TEST_F(MailAddressFormsTest, TypedFormsAreKeptAsTypedThroughSaveAndReopen)
{
    const QString from = QStringLiteral("RTU 7 <rtu7@plant.org>");
    const std::vector<Typed> recipients = {{QStringLiteral("rtu8@plant.org (pump house)"), QStringLiteral("Ann")},
                                           {QStringLiteral("Control Room <desk@plant.org>"), QString()}};
    EXPECT_EQ(EditRecipients(recipients), (QList<QStringList>{{}, {}}));
    FillEntry(QStringLiteral("Pumps"), from);
    harness.Press(kButtonAdd);
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join(QString()).toStdString();
    const QString to = QStringLiteral("rtu8@plant.org (pump house);Control Room <desk@plant.org>");

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(service().Entries.size(), 1);
    EXPECT_EQ(service().Entries[0].From, from);
    EXPECT_EQ(service().Entries[0].To, to);
    EXPECT_EQ(service().Entries[0].ContactName, QStringLiteral("Ann; "));

    harness.Show(node);
    SelectListRows(*page().item<CListCtrlEx>(kListEntries), {0});
    EXPECT_EQ(page().itemText(kEditFrom), from);
    EXPECT_EQ(page().RecipientAddresses(), to);
}
