// Every dialog a page button opens to add or edit entries opens with the keys in its first field
// to fill: the first enabled field in Tab order the user types into or picks from, not the list
// of entries nor a button; also when it opens with an entry of its list shown.
#include "ListDialogLeaving.h"
#include "MainWindowFixture.h"
#include "OpenedDialogs.h"

#include <QDialog>
#include <QMap>
#include <QPushButton>

namespace {

// The dialog's template -> the name of the field the keys are in when it opens.
const QMap<unsigned, QString> kFirstFields = {
    {167, QStringLiteral("Command Name")},   // External Device Settings (Modbus master commands)
    {712, QStringLiteral("Phone number")},   // Phone Numbers (SMS alarm recipients)
    {821, QStringLiteral("E-mail address")}, // E-mail Recipients
    {823, QStringLiteral("Data type")},      // Create Internal Variables
    {1525, QStringLiteral("Frame type")},    // HART Sensors
    {1526, QStringLiteral("Fragment size")}, // DNP3 Advanced Settings
};

class FirstFieldFocusSweepTest : public RichProjectWindowFixture {};

TEST_F(FirstFieldFocusSweepTest, EveryEntryDialogOpensAtItsFirstField)
{
    static const QStringList kPagesOwnButtons{QStringLiteral("Apply"), QStringLiteral("Delete")};
    QMap<unsigned, QString> opensAt;
    const auto firstRowShown = [](CPropertyUIDialog& page) {
        SelectFirstRow(page); // the dialogs then open with an entry shown
        return true;
    };
    forEachPageButton(kPagesOwnButtons, firstRowShown,
                      [&](const PropertyPageKind&, CPropertyUIDialog& page, QPushButton& button) {
                          ClickAndRunOpened(button, [&](QDialog& dialog) {
                              const unsigned id = TemplateOf(dialog);
                              if (kFirstFields.contains(id) && !opensAt.contains(id)) {
                                  // The control the window gives the keys to while it is active.
                                  QWidget* focus = dialog.focusWidget();
                                  opensAt.insert(id, focus ? focus->accessibleName() : QStringLiteral("(none)"));
                              }
                              dialog.done(IDCANCEL);
                          });
                          frame.activateWindow();
                          EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
                          if (page.HasUnappliedEdits())
                              page.DiscardEdits();
                      });
    EXPECT_EQ(opensAt, kFirstFields);
}

} // namespace
