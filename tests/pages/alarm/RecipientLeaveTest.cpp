// The e-mail alarm's recipient editor opened from the page, a recipient typed and OK clicked
// without Add: the editor asks whether to add it; Yes adds the recipient and the page's To box
// lists it with the others, No leaves it out, Cancel keeps the editor open with it.
#include "CAlarmEmail.h"
#include "CMailEdit.h"

#include "AlarmPageFixture.h"
#include "ListDialogLeaving.h"
#include "TypeIds.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace AlarmEmailIds;

const QString kTwoShown = QStringLiteral("erster@example.com(Erster);zweiter@example.com(Zweiter)");
const QString kThreeShown = kTwoShown + QStringLiteral(";dritter@example.com(Dritter)");

class RecipientLeaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ALARM_MAIL_ITEM_SETTINGS entry;
        entry.Name = QStringLiteral("Druckalarm");
        entry.To = QStringLiteral("erster@example.com;zweiter@example.com");
        entry.ContactName = QStringLiteral("Erster;Zweiter");
        harness.model().AlarmMail.Entries.append(entry);
        harness.Show(NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail Alarm")));
        harness.page().activateWindow();
        ASSERT_EQ(harness.page().itemText(kEditRecipients), kTwoShown) << "the entry is shown";
    }
    // In the editor the page opens, the third recipient typed into its fields, not added.
    static void typeThird(QDialog& editor)
    {
        auto& dialog = dynamic_cast<CRecipientEditDlg&>(editor);
        for (const auto& [field, text] : {std::pair{MailEditIds::kEditAddress, "dritter@example.com"},
                                          std::pair{MailEditIds::kEditContactName, "Dritter"}}) {
            QTest::mouseClick(dialog.control(field), Qt::LeftButton);
            TypeText(*dialog.control(field), QString::fromLatin1(text));
        }
    }
    QString question() const { return FormatLangString(9760, QStringLiteral("E-mail Recipients")); }
    QString dropQuestion() const { return FormatLangString(9763, QStringLiteral("E-mail Recipients")); }

    PageHarness<CAlarmEmail> harness;
};

TEST_F(RecipientLeaveTest, ARecipientTypedAndNotAddedIsAskedForOnOk)
{
    const struct {
        int answer;
        const char* label;
        QString shown;
    } cases[] = {{IDYES, "Yes", kThreeShown}, {IDNO, "No", kTwoShown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        harness.Show(NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail Alarm")));
        QStringList asked;
        const bool opened = ClickAndRunOpened(*harness.page().control(kButtonRecipients), [&](QDialog& editor) {
            typeThird(editor);
            harness.boxes().QueueAnswer(c.answer);
            QTest::mouseClick(dynamic_cast<CRecipientEditDlg&>(editor).control(MailEditIds::kButtonOK), Qt::LeftButton);
            asked = harness.messages();
            EXPECT_FALSE(editor.isVisible());
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(asked, QStringList{question()});
        EXPECT_EQ(harness.page().itemText(kEditRecipients), c.shown);
    }
}

// No to Escape's question stays in the editor with what was typed; its Add then takes it, and OK
// asks no more.
TEST_F(RecipientLeaveTest, NoToEscapeStaysWithWhatWasTypedAndAddThenTakesIt)
{
    QStringList asked;
    const bool opened = ClickAndRunOpened(*harness.page().control(kButtonRecipients), [&](QDialog& editor) {
        auto& dialog = dynamic_cast<CRecipientEditDlg&>(editor);
        typeThird(editor);
        harness.boxes().QueueAnswer(IDNO);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(editor.isVisible());
        EXPECT_EQ(dialog.itemText(MailEditIds::kEditAddress), QStringLiteral("dritter@example.com"));
        QTest::mouseClick(dialog.control(MailEditIds::kButtonAdd), Qt::LeftButton);
        QTest::mouseClick(dialog.control(MailEditIds::kButtonOK), Qt::LeftButton);
        asked = harness.messages();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(asked, QStringList{dropQuestion()});
    EXPECT_EQ(harness.page().itemText(kEditRecipients), kThreeShown);
}

} // namespace
