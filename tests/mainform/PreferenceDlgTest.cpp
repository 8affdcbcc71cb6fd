// The preferences and the two confirmations, with the Profile.ini keys they read and write.
#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CMainFrame.h"
#include "CNetworkInterfaceDlg.h"
#include "CPreferenceDlg.h"
#include "ConfigFiles.h"
#include "ConfirmDeleteDlg.h"
#include "ConfirmImportDlg.h"
#include "DialogProfileKeys.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "ProjectDialogFixture.h"
#include "ProjectDialogIds.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <optional>

namespace {

using PreferenceDlgTest = ProjectDialogTest;

// The default that `stored` returns for a missing key, so the tests can tell a key that was never
// written apart from any value that was written.
constexpr const char* kAbsent = "<absent>";

QString stored(const char* section, const char* key)
{
    // Reads one key of the profile under the `GetProfilePath` path, and gives `kAbsent` when the
    // key is not there.
    return GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(kAbsent),
                                   GetProfilePath());
}

void store(const char* section, const char* key, const char* value)
{
    // A fatal assertion inside a void helper returns from this helper only, so the calling test
    // goes on after a failed write.
    ASSERT_TRUE(
        WritePrivateProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(value), GetProfilePath()));
}

QString storedDisplayType()
{
    return stored(kProfilePreferenceSection, kProfileCfgDisplayTypeKey);
}

QString storedDontAsk()
{
    return stored(kProfileConfirmDeleteSection, kProfileDontAskStatusKey);
}

QString storedShowSplash()
{
    return stored(kProfilePreferenceSection, kProfileShowSplashKey);
}

void pressEscape(QWidget* widget)
{
    // Only a key press is sent, with no release, and `sendEvent` delivers it at once, before this
    // function returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST_F(PreferenceDlgTest, ShowsTheStoredDisplayTypeAndTheSwitchOffText)
{
    // A null `stored` means the key is not written at all, so the dialog falls back to display
    // type 0 and the default radio button.
    const struct {
        const char* stored;
        int displayType;
        int checkedRadio;
    } cases[] = {{nullptr, 0, kRadioDisplayTypeDefault},
                 {"0", 0, kRadioDisplayTypeDefault},
                 {"1", 1, kRadioDisplayTypeOther},
                 {"2", 2, kRadioDisplayTypeOther}};
    for (const auto& c : cases) {
        // Each case starts without a profile, so a value written by an earlier case cannot leak
        // into this one.
        QFile::remove(GetProfilePath());
        if (c.stored)
            store(kProfilePreferenceSection, kProfileCfgDisplayTypeKey, c.stored);
        CPreferenceDlg dialog;
        // Checked before `Create`, so the stored display type must already be read when the dialog
        // is constructed.
        EXPECT_EQ(dialog.GetDisplayType(), c.displayType);
        ASSERT_TRUE(dialog.Create());
        EXPECT_TRUE(dialog.isItemChecked(c.checkedRadio)) << c.displayType;
        EXPECT_FALSE(dialog.isItemChecked(kCheckResetConfirmDelete));
        EXPECT_FALSE(dialog.isItemChecked(kCheckResetShowSplash));
        // The label is built from the language string, so the expectation follows whatever text
        // the language pack holds.
        EXPECT_EQ(dialog.itemText(kCheckResetShowSplash),
                  QStringLiteral("Reset \"%1\"").arg(LoadLangString(kStringSplashToggle)));
    }
}

TEST_F(PreferenceDlgTest, OKWritesTheChoicesAndCancelNothing)
{
    // Every case starts from display type "1", don't-ask "1" and show-splash "0". Checking the
    // delete reset expects "0" under don't-ask, and checking the splash reset expects "1" under
    // show-splash. For example, "both resets" expects "1", "0" and "1". Cancel keeps all three
    // seeded values even after clicking a radio button and both resets.
    const struct {
        const char* label;
        int radio;
        bool resetDelete;
        bool resetSplash;
        bool ok;
        const char* displayType;
        const char* dontAsk;
        const char* showSplash;
    } cases[] = {
        {"OK untouched rewrites the display type only", kRadioDisplayTypeOther, false, false, true, "1", "1", "0"},
        {"the other display type", kRadioDisplayTypeDefault, false, false, true, "0", "1", "0"},
        {"both resets", kRadioDisplayTypeOther, true, true, true, "1", "0", "1"},
        {"the delete questions' reset alone", kRadioDisplayTypeOther, true, false, true, "1", "0", "0"},
        {"the launch window's reset alone", kRadioDisplayTypeDefault, false, true, true, "0", "1", "1"},
        {"Cancel writes nothing", kRadioDisplayTypeDefault, true, true, false, "1", "1", "0"},
    };
    for (const auto& c : cases) {
        QFile::remove(GetProfilePath());
        store(kProfilePreferenceSection, kProfileCfgDisplayTypeKey, "1");
        store(kProfileConfirmDeleteSection, kProfileDontAskStatusKey, "1");
        store(kProfilePreferenceSection, kProfileShowSplashKey, "0");
        CPreferenceDlg dialog;
        // `RunModal` runs the lambda while the dialog is modal, and its return value is the button
        // result the dialog closed with.
        const int result = RunModal<CPreferenceDlg>(dialog, [&](CPreferenceDlg& d) {
            Click(d.control(c.radio));
            if (c.resetDelete)
                Click(d.control(kCheckResetConfirmDelete));
            if (c.resetSplash)
                Click(d.control(kCheckResetShowSplash));
            Click(d.control(c.ok ? IDOK : IDCANCEL));
        });
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL) << c.label;
        EXPECT_EQ(storedDisplayType(), QString::fromUtf8(c.displayType)) << c.label;
        EXPECT_EQ(storedDontAsk(), QString::fromUtf8(c.dontAsk)) << c.label;
        EXPECT_EQ(storedShowSplash(), QString::fromUtf8(c.showSplash)) << c.label;
    }
}

TEST_F(PreferenceDlgTest, OKWithoutAProfileCreatesIt)
{
    CPreferenceDlg dialog;
    // Without a profile, OK writes only the display type, as "0". The two reset keys stay absent
    // because neither box was checked.
    EXPECT_EQ(RunModal<CPreferenceDlg>(dialog, [](CPreferenceDlg& d) { Click(d.control(IDOK)); }), IDOK);
    EXPECT_EQ(storedDisplayType(), QStringLiteral("0"));
    EXPECT_EQ(storedDontAsk(), QString::fromLatin1(kAbsent));
    EXPECT_EQ(storedShowSplash(), QString::fromLatin1(kAbsent));
}

// With Profile.ini not writable (a read-only file, a folder in its place) a choice closed its
// dialog as if stored, and the next start ignored it with nothing said: the log pane and the
// status bar now name the file. Written, nothing is said.
TEST(PreferencesNotRememberedTest, TheWindowSaysThatAChoiceIsNotRemembered)
{
    // Every message box is recorded here, and the end of the test expects none, so a write failure
    // has to be reported through the status bar and the log pane.
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    const QString profile = GetProfilePath();
    const QByteArray readOnly = "[Preference]\nCfgDisplayType=0\n";
    enum class Profile { Writable, ReadOnly, Folder };
    const struct {
        const char* label;
        Profile profile;
    } cases[] = {{"writable", Profile::Writable}, {"a read-only file", Profile::ReadOnly},
                 {"a folder in its place", Profile::Folder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Owner write permission is restored first so that the read-only file from the previous
        // case can be removed. `removeRecursively` clears the folder left by the folder case.
        QFile::setPermissions(profile, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(profile);
        QDir(profile).removeRecursively();
        if (c.profile == Profile::Folder)
            ASSERT_TRUE(QDir().mkpath(profile));
        if (c.profile == Profile::ReadOnly) {
            QFile file(profile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(readOnly);
            file.close();
            // Read-only for owner, group and others, so the profile write has to fail while reads
            // still succeed.
            ASSERT_TRUE(QFile::setPermissions(profile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // Empty for the writable profile: a successful write leaves the status bar empty and puts
        // no matching line in the log.
        const QString said = c.profile == Profile::Writable
                                 ? QString()
                                 : QStringLiteral("The preferences chosen are not remembered: %1 cannot be written.")
                                       .arg(profile);
        CMainFrame frame;
        // The handler runs when the frame itself opens the preferences dialog through the command
        // on the next line.
        WhenOpened<CPreferenceDlg>([](CPreferenceDlg& d) {
            Click(d.control(kRadioDisplayTypeOther));
            Click(d.control(IDOK));
        });
        frame.OnCommand(kCommandPreferences);
        EXPECT_EQ(frame.statusBar()->currentMessage(), said);
        const CListCtrlEx* log = frame.GetLogForm()->list();
        // Row 0 is the newest log line and column 2 holds its text. An empty log compares as an
        // empty string, which is what the writable case expects.
        EXPECT_EQ(log->GetItemCount() > 0 ? log->GetItemText(0, 2) : QString(), said); // the newest line
        // The failed write must leave the read-only file byte for byte as it was seeded.
        if (c.profile == Profile::ReadOnly) {
            QFile file(profile);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), readOnly);
        }

        // The network interface chosen is kept in the same file (OK needs an interface of the PC).
        CMainFrame next;
        // The check runs only when OK is enabled, that is, when the PC offers an interface.
        // Otherwise the dialog is cancelled and the status bar is not checked.
        bool chosen = false;
        WhenOpened<CNetworkInterfaceDlg>([&chosen](CNetworkInterfaceDlg& d) {
            chosen = d.control(IDOK)->isEnabled();
            Click(d.control(chosen ? IDOK : IDCANCEL));
        });
        next.OnCommand(kCommandNetworkInterface);
        if (chosen) {
            EXPECT_EQ(next.statusBar()->currentMessage(),
                      said.isEmpty() ? QString()
                                     : QStringLiteral("The network interface chosen is not remembered: %1 cannot be "
                                                      "written.")
                                           .arg(profile));
        }
    }
    // Cleanup restores write permission and removes both a file and a folder, so later tests can
    // write the profile again.
    QFile::setPermissions(profile, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(profile);
    QDir(profile).removeRecursively();
    // The message box texts are joined into the failure output, so any box that did appear is
    // named.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

struct DeleteAnswer {
    const char* label;
    bool checkDontAsk;
    // An empty button means the dialog is closed with Esc instead of a click.
    std::optional<int> button; // nullopt: Esc
    int result;
    const char* stored;
};

TEST_F(PreferenceDlgTest, TheDeleteConfirmationKeepsDontAskOnlyWithYes)
{
    // Only Yes writes the key: "1" with the box checked and "0" without it. No and Esc leave the
    // key absent, even when the box was checked.
    const DeleteAnswer cases[] = {
        {"Yes", false, kButtonConfirmDeleteYes, IDYES, "0"},
        {"Yes, don't ask again", true, kButtonConfirmDeleteYes, IDYES, "1"},
        {"No", false, kButtonConfirmDeleteNo, IDNO, kAbsent},
        {"No with the box checked asks again next time", true, kButtonConfirmDeleteNo, IDNO, kAbsent},
        {"Esc", true, std::nullopt, IDCANCEL, kAbsent},
    };
    for (const auto& c : cases) {
        QFile::remove(GetProfilePath());
        ConfirmDeleteDlg dialog;
        bool shown = false;
        bool iconShown = false;
        const int result = RunModal<ConfirmDeleteDlg>(dialog, [&](ConfirmDeleteDlg& d) {
            shown = d.isVisible();
            // A null pixmap on the icon label would mean the warning icon was never loaded.
            iconShown = !d.item<QLabel>(kIconConfirmDelete)->pixmap().isNull();
            if (c.checkDontAsk)
                Click(d.control(kCheckConfirmDeleteDontAsk));
            if (c.button)
                Click(d.control(*c.button));
            else
                pressEscape(&d);
        });
        EXPECT_TRUE(shown) << c.label;
        EXPECT_TRUE(iconShown) << c.label;
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_EQ(storedDontAsk(), QString::fromUtf8(c.stored)) << c.label;
    }
}

TEST_F(PreferenceDlgTest, DontAskAnswersYesUnaskedUntilThePreferencesResetIt)
{
    store(kProfileConfirmDeleteSection, kProfileDontAskStatusKey, "1");
    {
        ConfirmDeleteDlg dialog;
        // With "1" stored, `DoModal` answers Yes at once, without building or showing the dialog.
        EXPECT_EQ(dialog.DoModal(), IDYES);
        EXPECT_FALSE(dialog.IsBuilt()) << "never built, never shown";
    }

    CPreferenceDlg preferences;
    RunModal<CPreferenceDlg>(preferences, [](CPreferenceDlg& d) {
        // The box is set directly instead of clicked, so the state ends checked whatever it
        // started as.
        d.checkItem(kCheckResetConfirmDelete, true);
        Click(d.control(IDOK));
    });
    // The reset writes "0" instead of removing the key, and the next confirmation is then shown
    // and answered with No.
    EXPECT_EQ(storedDontAsk(), QStringLiteral("0"));

    ConfirmDeleteDlg asked;
    EXPECT_EQ(RunModal<ConfirmDeleteDlg>(asked, [](ConfirmDeleteDlg& d) { Click(d.control(kButtonConfirmDeleteNo)); }),
              IDNO);
}

// Yes sends the configuration to the controller: an Enter typed by habit answers No.
TEST_F(PreferenceDlgTest, TheImportConfirmationAnswersYesOrNo)
{
    enum class Key { None, Escape, Enter };
    const struct {
        const char* label;
        std::optional<int> button;
        Key key;
        // Enter gives IDNO, not IDYES, so Yes needs its own button.
        int result;
    } cases[] = {
        {"Yes", kButtonConfirmImportYes, Key::None, IDYES},
        {"No", kButtonConfirmImportNo, Key::None, IDNO},
        {"Esc", std::nullopt, Key::Escape, IDCANCEL},
        {"Enter", std::nullopt, Key::Enter, IDNO},
    };
    for (const auto& c : cases) {
        ConfirmImportDlg dialog;
        bool iconShown = false;
        const int result = RunModal<ConfirmImportDlg>(dialog, [&](ConfirmImportDlg& d) {
            iconShown = !d.item<QLabel>(kIconConfirmImport)->pixmap().isNull();
            if (c.button)
                Click(d.control(*c.button));
            else if (c.key == Key::Escape)
                pressEscape(&d);
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
        });
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_TRUE(iconShown) << c.label;
    }
}

} // namespace
