// The main window as a user meets it, shown at 1366 x 768 with a project saved to a file: the
// tree walked with the arrow keys, Tab into the page, and a page's edit not applied when the user
// leaves it for another node, another project, the controller, a module command or the end of the
// program.
#include "MainWindowFixture.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CDeviceInfoDlg.h"
#include "CDialogBase.h"
#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CSettingLanDlg.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "FileBytes.h"
#include "LanguageStringIds.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

constexpr int kDeviceInfoFormId = 1;
constexpr int kLanFormId = 1001;
const QString kEdit = QStringLiteral("Hall 3");

class MainWindowUseTest : public MainWindowFixture {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        savedLocation = location();
    }

    NewProjectChoice ProjectChoice() const override
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
        return choice;
    }

    QString location() const { return frame.GetDataCenter()->GetModuleInfo().ModLocation; }

    void walkToDeviceInfo() { walkTo(kDeviceInfoFormId); }

    // Types the edit into the module location, as a user does after Tab.
    void typeLocationEdit()
    {
        walkToDeviceInfo();
        QWidget* edit = shownPage()->control(DeviceInfoIds::kEditModuleLocation);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, kEdit);
        ASSERT_TRUE(shownPage()->control(DeviceInfoIds::kButtonApply)->isEnabled());
        boxes.Clear();
    }

    // Selects the first node of the tree that matches, as a click on it does.
    void showNodeWhere(const std::function<bool(const TreeNodeInfo&)>& matches)
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            const auto node = CDeviceForm::NodeInfo(*it);
            if (node && matches(*node)) {
                tree()->setCurrentItem(*it);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no such node";
    }

    bool requestClose()
    {
        QCloseEvent event;
        QApplication::sendEvent(&frame, &event);
        return event.isAccepted();
    }

    QString savedLocation;
};

TEST_F(MainWindowUseTest, ArrowKeysWalkTheTreeAndTabEntersThePage)
{
    tree()->setFocus();
    tree()->setCurrentItem(tree()->topLevelItem(0));
    QTreeWidgetItem* expected = tree()->currentItem();
    for (int step = 0; step < 8; ++step) {
        expected = tree()->itemBelow(expected);
        ASSERT_NE(expected, nullptr);
        press(Qt::Key_Down);
        EXPECT_EQ(tree()->currentItem(), expected) << "step " << step;
        EXPECT_EQ(QApplication::focusWidget(), tree()) << "step " << step;
    }
    walkToDeviceInfo();
    EXPECT_EQ(QApplication::focusWidget(), tree());
    press(Qt::Key_Tab);
    EXPECT_TRUE(shownPage()->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "pages not edited ask nothing";
}

TEST_F(MainWindowUseTest, LeavingANodeWithAnEditNotAppliedAsksOnce)
{
    const struct {
        const char* label;
        int answer;
        bool leaves;
        const QString& modelLocation;
    } cases[] = {
        {"Cancel keeps the page and its edit", IDCANCEL, false, savedLocation},
        {"No discards the edit", IDNO, true, savedLocation},
        {"Yes applies the edit", IDYES, true, kEdit},
    };
    for (const auto& c : cases) {
        typeLocationEdit();
        SCOPED_TRACE(c.label);
        EXPECT_EQ(leaveByDownAnswering(c.answer), c.leaves);
        EXPECT_EQ(location(), c.modelLocation) << c.label;
        if (!c.leaves) {
            EXPECT_EQ(shownFormId(), kDeviceInfoFormId) << c.label;
            EXPECT_EQ(shownPage()->itemText(DeviceInfoIds::kEditModuleLocation), kEdit) << c.label;
            EXPECT_TRUE(tree()->currentItem()->isSelected()) << c.label;
            continue;
        }
        // Back on the node, the page shows the model.
        press(Qt::Key_Up);
        EXPECT_EQ(shownPage()->itemText(DeviceInfoIds::kEditModuleLocation), c.modelLocation) << c.label;
        EXPECT_EQ(boxes.boxes().size(), 1) << c.label << ": asked once";
        frame.GetDataCenter()->SetModuleInfo({frame.GetDataCenter()->GetModuleInfo().ModName, savedLocation});
    }
}

// The issue's own path: an edit typed, the window closed; Yes, then Yes to save.
TEST_F(MainWindowUseTest, ClosingWithAnEditNotAppliedAppliesAndSavesIt)
{
    typeLocationEdit();
    const QString asked = question();
    boxes.QueueAnswer(IDYES); // apply
    boxes.QueueAnswer(IDYES); // save
    EXPECT_TRUE(requestClose());
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts()[0], asked);
    QFile file(projectFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(kEdit.toUtf8()));
}

TEST_F(MainWindowUseTest, EveryWayOutOfAnEditedPageAsksAndCancelStaysPut)
{
    const struct {
        const char* label;
        std::function<void(MainWindowUseTest&)> leave;
    } ways[] = {
        {"close", [](MainWindowUseTest& t) { EXPECT_FALSE(t.requestClose()); }},
        {"new project", [](MainWindowUseTest& t) { t.frame.OnCommand(kCommandNewProject); }},
        {"open project", [](MainWindowUseTest& t) { t.frame.OnCommand(kCommandOpenProject); }},
        {"send configuration", [](MainWindowUseTest& t) { t.frame.OnCommand(kCommandSendConfiguration); }},
        {"save", [](MainWindowUseTest& t) { t.frame.OnCommand(kCommandSaveProject); }},
        {"save as", [](MainWindowUseTest& t) { t.frame.OnCommand(kCommandSaveProjectAs); }},
        {"export tag defines", [](MainWindowUseTest& t) { t.frame.OnCommand(kCommandExportTagDefines); }},
    };
    for (const auto& way : ways) {
        typeLocationEdit();
        const QString asked = question();
        boxes.QueueAnswer(IDCANCEL);
        // No dialog may open; should one, it is closed so the failure shows instead of a hang.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        way.leave(*this);
        EXPECT_EQ(boxes.texts(), QStringList{asked}) << way.label;
        EXPECT_TRUE(files.requests().size() == 1) << way.label << ": no file dialog";
        EXPECT_EQ(frame.GetProjectPath(), projectFile()) << way.label;
        ASSERT_EQ(shownFormId(), kDeviceInfoFormId) << way.label;
        EXPECT_EQ(shownPage()->itemText(DeviceInfoIds::kEditModuleLocation), kEdit) << way.label;
        EXPECT_TRUE(shownPage()->HasUnappliedEdits()) << way.label;
    }
}

// The issue's own path: an edit typed, then Ctrl+S. The file holds the edit only when the user
// applies it; Cancel writes nothing and leaves the edit on the page.
TEST_F(MainWindowUseTest, CtrlSWithAnEditNotAppliedAsksBeforeItSaves)
{
    const struct {
        const char* label;
        int answer;
        bool written;
        const QString& fileLocation;
        const QString& pageLocation;
    } cases[] = {
        {"Yes applies the edit, then saves", IDYES, true, kEdit, kEdit},
        {"No saves without the edit", IDNO, true, savedLocation, savedLocation},
        {"Cancel saves nothing", IDCANCEL, false, savedLocation, kEdit},
    };
    for (const auto& c : cases) {
        typeLocationEdit();
        const QString asked = question();
        ASSERT_NO_FATAL_FAILURE(markFileUnwritten());
        boxes.QueueAnswer(c.answer);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

        EXPECT_EQ(boxes.texts(), QStringList{asked}) << c.label;
        EXPECT_EQ(fileWritten(), c.written) << c.label;
        EXPECT_EQ(location(), c.fileLocation) << c.label;
        EXPECT_EQ(shownPage()->itemText(DeviceInfoIds::kEditModuleLocation), c.pageLocation) << c.label;
        EXPECT_EQ(shownPage()->HasUnappliedEdits(), c.answer == IDCANCEL) << c.label;
        if (c.written) {
            QFile file(projectFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.label;
            EXPECT_EQ(file.readAll().contains(kEdit.toUtf8()), c.answer == IDYES) << c.label;
        }
        // The model back as saved first, so that the page shows it again.
        frame.GetDataCenter()->SetModuleInfo({frame.GetDataCenter()->GetModuleInfo().ModName, savedLocation});
        shownPage()->DiscardEdits();
        saveThroughWindow();
    }
}

// Yes to "apply the page's changes" before a save, and the page refuses the value: nothing is
// written, and the log pane and the status bar say that the project was not saved and why.
TEST_F(MainWindowUseTest, ASaveWhosePageRefusesTheEditSaysTheProjectWasNotSaved)
{
    // A change in the model, so a save would write something new.
    frame.GetDataCenter()->SetModuleInfo({frame.GetDataCenter()->GetModuleInfo().ModName, kEdit});
    QFile file(projectFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    showNodeWhere([](const TreeNodeInfo& node) { return node.formId == kLanFormId; });
    ASSERT_EQ(shownFormId(), kLanFormId);
    const QString pageName = shownPage()->GetNodeInfo().shownText;
    auto* address = shownPage()->item<CIPAddressCtrl>(CSettingLanDlg::kIpAddress);
    ASSERT_NE(address, nullptr);
    for (int octet = 0; octet < 4; ++octet) {
        QLineEdit* field = address->field(octet);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("0"));
    }
    ASSERT_TRUE(shownPage()->HasUnappliedEdits());
    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(boxes.texts(), (QStringList{FormatLangString(CPropertyForm::kStringUnappliedEdits, pageName),
                                          FormatLangString(kStringBadDeviceAddress, LoadLangString(kStringAddressNotUsable))}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    const QString said = frame.statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The project was not saved"))) << said.toStdString();
    EXPECT_TRUE(said.contains(u'"' + pageName + u'"')) << said.toStdString();
    const CListCtrlEx* log = frame.GetLogForm()->list();
    ASSERT_GT(log->GetItemCount(), 0);
    EXPECT_EQ(log->GetItemText(0, 2), said) << "the newest line";
    EXPECT_TRUE(shownPage()->HasUnappliedEdits()) << "the edit stays on the page";
}

// A 4100 series project, whose modules can be added and changed.
class MainWindowModuleCommandTest : public MainWindowUseTest, public testing::WithParamInterface<std::tuple<int, int>> {
public:
    NewProjectChoice ProjectChoice() const override
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Plant");
        choice.ModelName = QStringLiteral("ulTEK 4100-CPU15-C-T");
        choice.SlotCount = 9;
        choice.PowerModule = QStringLiteral("ulTEK 4100-PK1-15W-T");
        return choice;
    }

    void SetUp() override
    {
        MainWindowUseTest::SetUp();
        frame.UpdateChangeModuleMenu(); // as a new project of the series gets it
    }

    // The command's item of the menu bar, chosen as the user does; its dialog, if one opens, is
    // taken as it comes with OK.
    void chooseMenuItem(int command)
    {
        QAction* item = nullptr;
        for (QAction* top : frame.menuBar()->actions()) {
            QMenu* menu = top->menu();
            const int position = CMainFrame::FindMenuItemById(menu, command);
            if (menu && position >= 0) {
                emit menu->aboutToShow(); // the states are brought up to date as the menu opens
                item = menu->actions()[position];
            }
        }
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        QTimer okPresser; // dies with this call, so it cannot fire into a later case
        okPresser.setSingleShot(true);
        QObject::connect(&okPresser, &QTimer::timeout, [] {
            auto* dialog = dynamic_cast<CDialogBase*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTest::mouseClick(dialog->control(IDOK), Qt::LeftButton);
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject(); // a refused OK fails the case, not hangs it
        });
        okPresser.start(0);
        item->trigger();
    }
};

// What shows that each command did its work.
const struct ModuleCommand {
    const char* name;
    int command;
    std::function<bool(const MainWindowUseTest&, quint16 slotMaskBefore)> ran;
} kModuleCommands[] = {
    {"AddModule", kCommandAddModule,
     [](const MainWindowUseTest& t, quint16 before) { return t.frame.GetDataCenter()->GetSlotMask() != before; }},
    {"ChangeModule", kCommandChangeModule,
     [](const MainWindowUseTest& t, quint16) {
         return t.boxes.texts().contains(CMainFrame::kChangeModuleSucceeded.toString());
     }},
};

const struct LeaveAnswer {
    const char* name;
    int answer;
} kLeaveAnswers[] = {{"Cancel", IDCANCEL}, {"No", IDNO}, {"Yes", IDYES}};

TEST_P(MainWindowModuleCommandTest, AsksForTheEditNotAppliedBeforeTheCommandRebuildsTheTree)
{
    const ModuleCommand& command = kModuleCommands[std::get<0>(GetParam())];
    const int answer = kLeaveAnswers[std::get<1>(GetParam())].answer;
    typeLocationEdit();
    const QString asked = question();
    const quint16 slotMask = frame.GetDataCenter()->GetSlotMask();
    boxes.QueueAnswer(answer);
    chooseMenuItem(command.command);

    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().first(), asked);
    EXPECT_EQ(boxes.texts().count(asked), 1) << "asked once";
    EXPECT_EQ(command.ran(*this, slotMask), answer != IDCANCEL);
    EXPECT_EQ(location(), answer == IDYES ? kEdit : savedLocation);
    if (answer != IDCANCEL)
        return;
    EXPECT_EQ(boxes.texts().size(), 1) << "nothing but the question";
    EXPECT_EQ(frame.GetProjectPath(), projectFile());
    ASSERT_EQ(shownFormId(), kDeviceInfoFormId);
    EXPECT_EQ(shownPage()->itemText(DeviceInfoIds::kEditModuleLocation), kEdit);
    EXPECT_TRUE(shownPage()->HasUnappliedEdits());
}

INSTANTIATE_TEST_SUITE_P(ModuleCommands, MainWindowModuleCommandTest,
                         testing::Combine(testing::Range(0, int(std::size(kModuleCommands))),
                                          testing::Range(0, int(std::size(kLeaveAnswers)))),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(kModuleCommands[std::get<0>(info.param)].name) +
                                    kLeaveAnswers[std::get<1>(info.param)].name;
                         });

// With DefaultSettings.ini taken away while the program ran, Open, New and Save were refused with
// the box, but a page's Apply still changed the project. It is refused the same way now, and the
// edit stays on the page until the file is back.
TEST_F(MainWindowUseTest, ApplyIsRefusedWhileTheSettingsFileIsGone)
{
    TestFolder program;
    const QDir runtime(QString::fromUtf8(PELANDRIX_RUNTIME_DIR));
    for (const char* name : {"RES", "Lang"})
        ASSERT_TRUE(QFile::link(runtime.filePath(QLatin1String(name)), program.PathOf(QLatin1String(name))));
    const QString settings = program.PathOf(QStringLiteral("DefaultSettings.ini"));
    ASSERT_TRUE(QFile::copy(runtime.filePath(QStringLiteral("DefaultSettings.ini")), settings));
    SetProgramDirectory(program.FolderPath());
    const auto restore = qScopeGuard([] { SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)); });

    typeLocationEdit();
    ASSERT_TRUE(QFile::remove(settings));
    QWidget* apply = shownPage()->control(DeviceInfoIds::kButtonApply);
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("The change on the page \"%1\" was not applied: the program's settings "
                                               "file %2 is missing. Without it parts of the project would be lost. "
                                               "Put the file back beside the program or install the program again.")
                                    .arg(shownPage()->GetNodeInfo().shownText, settings));
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(location(), savedLocation);
    EXPECT_TRUE(shownPage()->HasUnappliedEdits());

    // Leaving the page and answering Yes tries the same Apply: refused again, the page stays.
    const QStringList refusal = boxes.texts();
    boxes.Clear();
    QTreeWidgetItem* node = tree()->currentItem();
    const QString asked = question();
    boxes.QueueAnswer(IDYES);
    tree()->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(boxes.texts(), QStringList{asked} + refusal);
    EXPECT_EQ(tree()->currentItem(), node);
    EXPECT_EQ(location(), savedLocation);

    boxes.Clear();
    ASSERT_TRUE(QFile::copy(runtime.filePath(QStringLiteral("DefaultSettings.ini")), settings));
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(location(), kEdit);
}

} // namespace
