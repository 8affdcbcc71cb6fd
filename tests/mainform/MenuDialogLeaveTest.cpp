// The main window's menu dialogs that take chosen or typed values with OK, opened from their menu
// commands over a 4100 series project: a value put in by keys and not taken is asked about at
// Escape and at the window's close. Yes does what OK does (New Project's CPU dialog, the module
// change with its copies), No what Cancel does (Profile.ini and the project as they were), Cancel
// stays. Untouched, typed back, or left with the Cancel button, they close unasked.
#include "CChangeModuleDlg.h"
#include "CNetworkInterfaceDlg.h"
#include "CNewProjectCPUDlg.h"
#include "CNewProjectDlg.h"
#include "DialogProfileKeys.h"
#include "IniFile.h"
#include "ListDialogLeaving.h"
#include "MainWindowFixture.h"
#include "ProjectDialogIds.h"
#include "QtTextPrinters.h"
#include "TemplateVocabulary.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <ostream>

namespace {

const QString kCpu15 = QStringLiteral("ulTEK 4100-CPU15-C-T");
const QString kCpu35 = QStringLiteral("ulTEK 4100-CPU35-C-T");
const QString kPower15 = QStringLiteral("ulTEK 4100-PK1-15W-T");

QString untakenQuestion(const char* title)
{
    return QStringLiteral("The dialog \"%1\" holds values put into its fields that are not taken yet. Take them?\n"
                          "Yes takes them as its OK button does and closes the dialog; No discards them and closes "
                          "the dialog, as its Cancel button does; Cancel stays in the dialog.")
        .arg(QLatin1String(title));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A drop list moved with the arrow keys to the first entry that holds the text, as the user does.
void chooseByKeys(QComboBox* combo, const QString& text)
{
    ASSERT_NE(combo, nullptr);
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    const auto found = std::find_if(texts.cbegin(), texts.cend(), [&](const QString& t) { return t.contains(text); });
    const qsizetype wanted = found == texts.cend() ? -1 : found - texts.cbegin();
    ASSERT_GE(wanted, 0) << text.toStdString() << " is not among " << texts.join(u'|').toStdString();
    combo->setFocus(Qt::TabFocusReason);
    const Qt::Key toward = wanted > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    for (int step = 0; step < combo->count() && combo->currentIndex() != wanted; ++step)
        QTest::keyClick(combo, toward);
    ASSERT_EQ(combo->currentIndex(), wanted);
}

// A button pressed with the space bar.
void pressSpace(QWidget* button)
{
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

void typeOver(QWidget* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

DialogControls& controls(QDialog& dialog)
{
    return dynamic_cast<DialogControls&>(dialog);
}

// All that the user could tell apart afterwards: Profile.ini, the project as it would be saved,
// its file on disk, the window's title and the file it names.
struct WindowState {
    QByteArray profile;
    QByteArray model;
    QByteArray onDisk;
    QString title;
    QString path;

    bool operator==(const WindowState&) const = default;
};

void PrintTo(const WindowState& state, std::ostream* out)
{
    *out << "title " << state.title.toStdString() << ", file " << state.path.toStdString() << ", model of "
         << state.model.size() << " bytes, file of " << state.onDisk.size() << " bytes, Profile.ini "
         << state.profile.toStdString();
}

class MenuDialogWindow : public MainWindowFixture {
public:
    NewProjectChoice ProjectChoice() const override
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = kCpu15;
        choice.SlotCount = 9;
        choice.PowerModule = kPower15;
        return choice;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        frame.UpdateChangeModuleMenu();
        selectCpuNode(); // where the module change is offered
        // The preferences as the user left them last time: twin keys with different values.
        for (const auto& [section, key, value] :
             {std::tuple{kProfilePreferenceSection, kProfileCfgDisplayTypeKey, "0"},
              std::tuple{kProfileConfirmDeleteSection, kProfileDontAskStatusKey, "1"},
              std::tuple{kProfilePreferenceSection, kProfileShowSplashKey, "0"}})
            ASSERT_TRUE(WritePrivateProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(value),
                                                  GetProfilePath()));
        boxes.Clear();
    }

    void selectCpuNode()
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            const std::optional<TreeNodeInfo> node = CDeviceForm::NodeInfo(*it);
            if (node && node->slotIndex == 0 && node->nodeKind == TreeNodeInfo::kDeviceOrCpuNode &&
                node->elementName == TemplateElement::CpuSlot) {
                tree()->setCurrentItem(*it);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no CPU node";
    }

    WindowState state() const
    {
        WindowState now;
        now.profile = readAll(GetProfilePath());
        const QString copy = QDir(folder.path()).filePath(QStringLiteral("state.pelx"));
        EXPECT_TRUE(model().SaveProject(copy));
        now.model = readAll(copy);
        QFile::remove(copy);
        now.onDisk = readAll(projectFile());
        now.title = frame.windowTitle();
        now.path = frame.GetProjectPath();
        return now;
    }

    static QString stored(const char* section, const char* key)
    {
        return GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QStringLiteral("<absent>"),
                                       GetProfilePath());
    }

    // The modules of slots 0 to 9 and 15, "-" for an empty slot.
    QString slotNames() const
    {
        QStringList names;
        for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15})
            names.append(model().GetSlotName(slot).isEmpty() ? QStringLiteral("-") : model().GetSlotName(slot));
        return names.join(u'|');
    }

    // The menu command run as the user chooses it, with the steps taken in the dialog it opens.
    bool runCommand(int command, const std::function<void(QDialog&)>& steps)
    {
        return RunOpened([this, command] { frame.OnCommand(command); }, steps);
    }
};

// One menu dialog: its title, its command, the value the user puts in by keys, and what the
// window holds once OK took it.
struct MenuDialog {
    const char* title;
    int command;
    std::function<void(QDialog&)> choose;
    // OK's further step, taken in the dialog OK opens (New Project's CPU dialog); none when OK opens nothing.
    std::function<void(QDialog&)> inNextDialog;
    // What the window holds, in words the table writes out.
    std::function<QString(MenuDialogWindow&)> observe;
    const char* beforeOK;
    const char* afterOK;
    QStringList boxesAfterOK; // said by the command once OK ended the dialog
};

const QString kModuleChanged = QStringLiteral("Change CPU and Power Moudle successfully.");

const MenuDialog kMenuDialogs[] = {
    {"Preferences",
     kCommandPreferences,
     [](QDialog& dialog) {
         pressSpace(controls(dialog).control(kRadioDisplayTypeOther));
         ASSERT_TRUE(controls(dialog).isItemChecked(kRadioDisplayTypeOther));
     },
     {},
     [](MenuDialogWindow& window) {
         return window.stored(kProfilePreferenceSection, kProfileCfgDisplayTypeKey) + u'/' +
                window.stored(kProfileConfirmDeleteSection, kProfileDontAskStatusKey) + u'/' +
                window.stored(kProfilePreferenceSection, kProfileShowSplashKey);
     },
     "0/1/0",
     "1/1/0",
     {}},
    {"New Project",
     kCommandNewProject,
     [](QDialog& dialog) { typeOver(controls(dialog).control(kEditProjectName), QStringLiteral("Tank 2")); },
     [](QDialog& cpu) {
         chooseByKeys(controls(cpu).item<QComboBox>(kComboNewProjectCPU), kCpu35);
         QTest::mouseClick(controls(cpu).control(IDOK), Qt::LeftButton);
     },
     [](MenuDialogWindow& window) {
         return window.model().GetProjectName() + u'/' + QString::number(window.model().MaxSlotCount) + u'/' +
                window.slotNames() + u'/' +
                (window.frame.GetProjectPath().isEmpty() ? QStringLiteral("no file") : QStringLiteral("a file"));
     },
     "pump/9/ulTEK 4100-CPU15-C-T|-|-|-|-|-|-|-|-|-|ulTEK 4100-PK1-15W-T/a file",
     "Tank 2/12/ulTEK 4100-CPU35-C-T|-|-|-|-|-|-|-|-|-|ulTEK 4100-PK1-15W-T/no file",
     {}},
    {"Add Module",
     kCommandAddModule,
     [](QDialog& dialog) {
         chooseByKeys(controls(dialog).item<QComboBox>(kComboAddModule), QStringLiteral("41M-2416-T"));
     },
     {},
     [](MenuDialogWindow& window) { return window.slotNames(); },
     "ulTEK 4100-CPU15-C-T|-|-|-|-|-|-|-|-|-|ulTEK 4100-PK1-15W-T",
     "ulTEK 4100-CPU15-C-T|41M-2416-T|-|-|-|-|-|-|-|-|ulTEK 4100-PK1-15W-T",
     {}},
    {"Change CPU/Power Module",
     kCommandChangeModule,
     [](QDialog& dialog) { chooseByKeys(controls(dialog).item<QComboBox>(kComboChangeCPU), kCpu35); },
     {},
     [](MenuDialogWindow& window) { return window.slotNames(); },
     "ulTEK 4100-CPU15-C-T|-|-|-|-|-|-|-|-|-|ulTEK 4100-PK1-15W-T",
     "ulTEK 4100-CPU35-C-T|-|-|-|-|-|-|-|-|-|ulTEK 4100-PK1-15W-T",
     {kModuleChanged}},
};

struct LeaveRow {
    const MenuDialog* dialog;
    DialogLeave how;
    int answer;
};

void PrintTo(const LeaveRow& row, std::ostream* out)
{
    *out << row.dialog->title << ", " << DialogLeaveName(row.how) << ", " << DialogAnswerName(row.answer);
}

std::vector<LeaveRow> leaveRows()
{
    std::vector<LeaveRow> rows;
    for (const MenuDialog& dialog : kMenuDialogs)
        for (DialogLeave how : {DialogLeave::Escape, DialogLeave::WindowClose})
            for (int answer : {IDYES, IDNO, IDCANCEL})
                rows.push_back({&dialog, how, answer});
    return rows;
}

class MenuDialogLeaveTest : public MenuDialogWindow, public testing::WithParamInterface<LeaveRow> {};

// Leaving the dialog with the answer given; Yes with a further step takes it in the dialog OK opens.
void leaveAnswering(MenuDialogWindow& window, const MenuDialog& menuDialog, QDialog& dialog, DialogLeave how,
                    int answer)
{
    window.boxes.QueueAnswer(answer);
    if (answer == IDYES && menuDialog.inNextDialog)
        EXPECT_TRUE(RunOpened([&] { LeaveDialog(dialog, how, nullptr); }, menuDialog.inNextDialog));
    else
        LeaveDialog(dialog, how, nullptr);
}

TEST_P(MenuDialogLeaveTest, AValuePutInIsAskedAboutAndTheAnswerDoesWhatOKOrCancelDoes)
{
    const LeaveRow& row = GetParam();
    const MenuDialog& menu = *row.dialog;
    const WindowState before = state();
    ASSERT_EQ(menu.observe(*this), QString::fromUtf8(menu.beforeOK)) << menu.observe(*this).toStdString();
    ASSERT_TRUE(runCommand(menu.command, [&](QDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(menu.choose(dialog));
        leaveAnswering(*this, menu, dialog, row.how, row.answer);
        EXPECT_EQ(boxes.texts().value(0), untakenQuestion(menu.title));
        EXPECT_EQ(dialog.isVisible(), row.answer == IDCANCEL);
        if (dialog.isVisible()) {
            EXPECT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(state(), before) << "nothing taken while the dialog stays";
            boxes.Clear();
            leaveAnswering(*this, menu, dialog, row.how, IDNO); // the value is still there to ask about
            EXPECT_EQ(boxes.texts(), QStringList{untakenQuestion(menu.title)});
            EXPECT_FALSE(dialog.isVisible());
        }
    }));
    if (row.answer == IDYES) {
        EXPECT_EQ(boxes.texts(), QStringList{untakenQuestion(menu.title)} + menu.boxesAfterOK);
        EXPECT_EQ(menu.observe(*this), QString::fromUtf8(menu.afterOK));
    } else {
        EXPECT_EQ(state(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMenuDialog, MenuDialogLeaveTest, testing::ValuesIn(leaveRows()));

using MenuDialogUnaskedTest = MenuDialogWindow;

// Nothing put in: every way out, the Cancel button too, closes without a question and takes nothing.
TEST_F(MenuDialogUnaskedTest, UntouchedEveryWayOutClosesUnaskedAndTakesNothing)
{
    const WindowState before = state();
    for (const MenuDialog& menu : kMenuDialogs) {
        for (DialogLeave how : kDialogLeaves) {
            SCOPED_TRACE(testing::Message() << menu.title << ", " << DialogLeaveName(how));
            ASSERT_TRUE(runCommand(menu.command, [&](QDialog& dialog) {
                LeaveDialog(dialog, how, controls(dialog).control(IDCANCEL));
                EXPECT_FALSE(dialog.isVisible());
            }));
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(state(), before);
        }
    }
}

// The Cancel button drops what was put in without a question; a value put back to what the
// dialog showed leaves nothing to ask about at Escape or the window's close.
TEST_F(MenuDialogUnaskedTest, TheCancelButtonAndAValuePutBackAskNothing)
{
    const WindowState before = state();
    for (const MenuDialog& menu : kMenuDialogs) {
        SCOPED_TRACE(menu.title);
        ASSERT_TRUE(runCommand(menu.command, [&](QDialog& dialog) {
            ASSERT_NO_FATAL_FAILURE(menu.choose(dialog));
            QTest::mouseClick(controls(dialog).control(IDCANCEL), Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
        }));
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(state(), before);
    }
    const struct {
        int command;
        std::function<void(QDialog&)> putBack;
    } putBacks[] = {
        {kCommandPreferences,
         [](QDialog& dialog) {
             pressSpace(controls(dialog).control(kCheckResetConfirmDelete));
             pressSpace(controls(dialog).control(kCheckResetConfirmDelete));
             pressSpace(controls(dialog).control(kRadioDisplayTypeOther));
             pressSpace(controls(dialog).control(kRadioDisplayTypeDefault));
             ASSERT_TRUE(controls(dialog).isItemChecked(kRadioDisplayTypeDefault));
         }},
        {kCommandNewProject,
         [](QDialog& dialog) {
             typeOver(controls(dialog).control(kEditProjectName), QStringLiteral("Tank 2"));
             typeOver(controls(dialog).control(kEditProjectName), QStringLiteral("NewProject"));
         }},
        {kCommandAddModule,
         [](QDialog& dialog) {
             auto* modules = controls(dialog).item<QComboBox>(kComboAddModule);
             const QString shown = modules->currentText();
             chooseByKeys(modules, QStringLiteral("41M-2416-T"));
             chooseByKeys(modules, shown);
         }},
        {kCommandChangeModule,
         [](QDialog& dialog) {
             chooseByKeys(controls(dialog).item<QComboBox>(kComboChangeCPU), kCpu35);
             chooseByKeys(controls(dialog).item<QComboBox>(kComboChangeCPU), kCpu15);
         }},
    };
    for (const auto& p : putBacks) {
        for (DialogLeave how : {DialogLeave::Escape, DialogLeave::WindowClose}) {
            SCOPED_TRACE(testing::Message() << p.command << ", " << DialogLeaveName(how));
            ASSERT_TRUE(runCommand(p.command, [&](QDialog& dialog) {
                ASSERT_NO_FATAL_FAILURE(p.putBack(dialog));
                LeaveDialog(dialog, how, nullptr);
                EXPECT_FALSE(dialog.isVisible());
            }));
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(state(), before);
        }
    }
}

// Yes that OK refuses: the refusal's own box, the dialog stays with what was put in, and nothing
// is taken; put right, Yes takes it.
TEST_F(MenuDialogUnaskedTest, AYesThatOKRefusesKeepsTheDialogOpenWithOKsBox)
{
    // One 41M-6720-T is as many as a project may hold.
    ASSERT_TRUE(frame.GetDeviceForm()->AddModuleToSlot(QStringLiteral("41M-6720-T"), 8));
    boxes.Clear();
    const QString limited = QStringLiteral("41M-6720-T");
    const WindowState before = state();
    ASSERT_TRUE(runCommand(kCommandAddModule, [&](QDialog& dialog) {
        auto* modules = controls(dialog).item<QComboBox>(kComboAddModule);
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(modules, limited));
        boxes.QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Escape, nullptr);
        EXPECT_EQ(
            boxes.texts(),
            (QStringList{
                untakenQuestion("Add Module"),
                QStringLiteral("41M-6720: the project already holds 1 of these modules, as many as it may hold.")}));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(modules->currentText().contains(limited)) << modules->currentText().toStdString();
        EXPECT_EQ(state(), before);
        boxes.Clear();
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(modules, QStringLiteral("41M-2216-T")));
        boxes.QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::WindowClose, nullptr);
        EXPECT_EQ(boxes.texts(), QStringList{untakenQuestion("Add Module")});
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(slotNames(),
              QStringLiteral("ulTEK 4100-CPU15-C-T|41M-2216-T|-|-|-|-|-|-|41M-6720-T|-|ulTEK 4100-PK1-15W-T"));
}

// The new project's name wiped: OK is disabled, and Yes is told why nothing is built.
TEST_F(MenuDialogUnaskedTest, ANewProjectWithoutANameIsRefusedWithABox)
{
    const WindowState before = state();
    ASSERT_TRUE(runCommand(kCommandNewProject, [&](QDialog& dialog) {
        QWidget* name = controls(dialog).control(kEditProjectName);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Delete);
        EXPECT_FALSE(controls(dialog).control(IDOK)->isEnabled());
        boxes.QueueAnswer(IDYES);
        LeaveDialog(dialog, DialogLeave::Escape, nullptr);
        EXPECT_EQ(boxes.texts(),
                  (QStringList{untakenQuestion("New Project"),
                               QStringLiteral("The project needs a name: type one into \"Project name\".")}));
        EXPECT_TRUE(dialog.isVisible());
        boxes.Clear();
        boxes.QueueAnswer(IDNO);
        LeaveDialog(dialog, DialogLeave::WindowClose, nullptr);
        EXPECT_EQ(boxes.texts(), QStringList{untakenQuestion("New Project")});
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(state(), before);
}

// The CPU dialog that New Project's OK opens asks on its own: Yes builds the project as its OK
// does; No returns to New Project as its Cancel does, New Project still holding the name typed;
// Cancel stays. Yes to New Project followed by Cancel in the CPU dialog keeps New Project open.
TEST_F(MenuDialogUnaskedTest, TheCPUDialogAsksOnItsOwnAndNoReturnsToNewProject)
{
    WindowState before = state();
    int named = 0;
    for (DialogLeave how : {DialogLeave::Escape, DialogLeave::WindowClose}) {
        for (int answer : {IDYES, IDNO, IDCANCEL}) {
            SCOPED_TRACE(testing::Message() << DialogLeaveName(how) << ", " << DialogAnswerName(answer));
            boxes.Clear();
            const QString name = QStringLiteral("Tank %1").arg(++named);
            bool built = false;
            ASSERT_TRUE(runCommand(kCommandNewProject, [&](QDialog& newProject) {
                ASSERT_NO_FATAL_FAILURE(typeOver(controls(newProject).control(kEditProjectName), name));
                EXPECT_TRUE(RunOpened([&] { QTest::mouseClick(controls(newProject).control(IDOK), Qt::LeftButton); },
                                      [&](QDialog& cpu) {
                                          chooseByKeys(controls(cpu).item<QComboBox>(kComboNewProjectCPU), kCpu35);
                                          boxes.QueueAnswer(answer);
                                          LeaveDialog(cpu, how, nullptr);
                                          EXPECT_EQ(cpu.isVisible(), answer == IDCANCEL);
                                          if (cpu.isVisible())
                                              QTest::mouseClick(controls(cpu).control(IDCANCEL), Qt::LeftButton);
                                      }));
                EXPECT_EQ(boxes.texts(), QStringList{untakenQuestion("CPU and Power Modules")});
                built = !newProject.isVisible();
                EXPECT_EQ(built, answer == IDYES);
                if (newProject.isVisible()) {
                    EXPECT_EQ(controls(newProject).itemText(kEditProjectName), name);
                    QTest::mouseClick(controls(newProject).control(IDCANCEL), Qt::LeftButton);
                }
            })) << boxes.texts().join(u'|').toStdString();
            if (built) {
                EXPECT_EQ(model().GetProjectName(), name);
                EXPECT_EQ(model().GetSlotName(0), kCpu35);
                files.QueueAnswer(projectFile()); // saved, so that the next new project asks nothing first
                frame.OnCommand(kCommandSaveProjectAs);
                before = state();
            }
            EXPECT_EQ(state(), before);
        }
    }
}

// The CPU dialog left untouched, or with the CPU put back, by any way out: no question, and New
// Project stays open as Cancel leaves it.
TEST_F(MenuDialogUnaskedTest, TheCPUDialogUntouchedOrPutBackClosesUnasked)
{
    const WindowState before = state();
    for (DialogLeave how : kDialogLeaves) {
        for (bool putBack : {false, true}) {
            SCOPED_TRACE(testing::Message() << DialogLeaveName(how) << (putBack ? ", put back" : ", untouched"));
            ASSERT_TRUE(runCommand(kCommandNewProject, [&](QDialog& newProject) {
                EXPECT_TRUE(RunOpened([&] { QTest::mouseClick(controls(newProject).control(IDOK), Qt::LeftButton); },
                                      [&](QDialog& cpu) {
                                          auto* cpus = controls(cpu).item<QComboBox>(kComboNewProjectCPU);
                                          if (putBack) {
                                              chooseByKeys(cpus, kCpu35);
                                              chooseByKeys(cpus, kCpu15);
                                          }
                                          LeaveDialog(cpu, how, controls(cpu).control(IDCANCEL));
                                          EXPECT_FALSE(cpu.isVisible());
                                      }));
                EXPECT_TRUE(newProject.isVisible());
                QTest::mouseClick(controls(newProject).control(IDCANCEL), Qt::LeftButton);
            }));
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(state(), before);
        }
    }
}

// The network interface the device search uses: the dialog run as the command runs it, with two
// interfaces of its own; what its result hands the command to store.
TEST(NetworkInterfaceLeaveTest, AnInterfaceChosenIsAskedAboutOnEveryWayOut)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    const HostInterfaceLister twoInterfaces = [](QList<std::shared_ptr<HostInterfaceEntry>>& list) {
        for (const char* description : {"eth0", "eth1"})
            list.append(std::make_shared<HostInterfaceEntry>(HostInterfaceEntry{"192.168.1.2", description}));
    };
    const struct {
        int answer;
        int result;
        const char* chosen;
    } answers[] = {{IDYES, IDOK, "eth1"}, {IDNO, IDCANCEL, ""}, {IDCANCEL, IDCANCEL, ""}};
    for (DialogLeave how : {DialogLeave::Escape, DialogLeave::WindowClose}) {
        for (const auto& a : answers) {
            SCOPED_TRACE(testing::Message() << DialogLeaveName(how) << ", " << DialogAnswerName(a.answer));
            boxes.Clear();
            CNetworkInterfaceDlg dialog(QStringLiteral("eth0"), nullptr, twoInterfaces);
            const int result = RunModal(dialog, [&] {
                ASSERT_NO_FATAL_FAILURE(
                    chooseByKeys(dialog.item<QComboBox>(kComboNetworkInterface), QStringLiteral("eth1")));
                boxes.QueueAnswer(a.answer);
                LeaveDialog(dialog, how, nullptr);
                EXPECT_EQ(dialog.isVisible(), a.answer == IDCANCEL);
                if (dialog.isVisible()) {
                    boxes.QueueAnswer(IDNO);
                    LeaveDialog(dialog, how, nullptr);
                }
                EXPECT_FALSE(dialog.isVisible());
            });
            EXPECT_EQ(result, a.result);
            EXPECT_EQ(dialog.GetChosenInterface(), QString::fromLatin1(a.chosen));
            EXPECT_EQ(boxes.texts().value(0), untakenQuestion("Network Interface"));
        }
    }
    // Untouched, put back, or the Cancel button: nothing asked, nothing chosen.
    boxes.Clear();
    for (DialogLeave how : kDialogLeaves) {
        for (bool putBack : {false, true}) {
            CNetworkInterfaceDlg dialog(QStringLiteral("eth0"), nullptr, twoInterfaces);
            const int result = RunModal(dialog, [&] {
                if (putBack) {
                    chooseByKeys(dialog.item<QComboBox>(kComboNetworkInterface), QStringLiteral("eth1"));
                    chooseByKeys(dialog.item<QComboBox>(kComboNetworkInterface), QStringLiteral("eth0"));
                }
                LeaveDialog(dialog, how, dialog.control(IDCANCEL));
            });
            EXPECT_EQ(result, IDCANCEL) << DialogLeaveName(how);
        }
        CNetworkInterfaceDlg dialog(QStringLiteral("eth0"), nullptr, twoInterfaces);
        RunModal(dialog, [&] {
            chooseByKeys(dialog.item<QComboBox>(kComboNetworkInterface), QStringLiteral("eth1"));
            QTest::mouseClick(dialog.control(IDCANCEL), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.GetChosenInterface(), QString());
    }
    EXPECT_EQ(boxes.texts(), QStringList{});
}

} // namespace
