// Preferences opens with the keys on the display choice stored in Profile.ini: the checked radio
// button of the group, whichever of the two it is, never the group's first while the second is
// chosen. Space there keeps the choice, so OK leaves Profile.ini's display type as it was.
#include "CPreferenceDlg.h"
#include "ConfigFiles.h"
#include "DialogProfileKeys.h"
#include "IniFile.h"
#include "ProjectDialogFixture.h"
#include "ProjectDialogIds.h"

#include <QAbstractButton>
#include <QTest>

namespace {

using PreferenceFocusTest = ProjectDialogTest;

TEST_F(PreferenceFocusTest, TheKeysOpenOnTheCheckedDisplayChoice)
{
    const struct {
        const char* stored;
        const char* focusedText;
    } cases[] = {
        {"1", "Only the top level"},
        {"0", "Every node expanded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                              QLatin1String(kProfileCfgDisplayTypeKey), QLatin1String(c.stored),
                                              GetProfilePath()));
        CPreferenceDlg dialog;
        QString focused;
        bool focusedChecked = false;
        RunModal<CPreferenceDlg>(dialog, [&](CPreferenceDlg& d) {
            d.activateWindow();
            if (QTest::qWaitForWindowActive(&d)) {
                auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                focused = button ? button->text() : QStringLiteral("(no button)");
                focusedChecked = button && button->isChecked();
                // Space on the chosen radio button keeps the choice.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            }
            d.control(IDOK)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.control(IDOK), Qt::Key_Space);
        });
        EXPECT_EQ(focused, QString::fromUtf8(c.focusedText));
        EXPECT_TRUE(focusedChecked);
        EXPECT_EQ(GetPrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                          QLatin1String(kProfileCfgDisplayTypeKey), QString(), GetProfilePath()),
                  QString::fromUtf8(c.stored));
    }
}

} // namespace
