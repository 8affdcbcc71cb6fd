// The module change as the user starts it from the Tools menu, stopped before it changes anything:
// a copy of the project that cannot be written, a page edit refused or kept at the
// question, Cancel in the dialog. Each time the project stays exactly as it was.
#include "MainWindowFixture.h"

#include "CChangeModuleDlg.h"
#include "CDeviceInfoDlg.h"
#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CSettingLanDlg.h"
#include "FileSizeLimit.h"
#include "LanguageStringIds.h"
#include "NoticeableDelays.h"
#include "PrivateTempFolder.h"
#include "ProjectDialogIds.h"
#include "TemplateVocabulary.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <ostream>

namespace {

const QString kCpu15 = QStringLiteral("ulTEK 4100-CPU15-C-T");
const QString kCpu35 = QStringLiteral("ulTEK 4100-CPU35-C-T");
const QString kUnsavedLocation = QStringLiteral("Hall 7, not saved");
const QString kTypedLocation = QStringLiteral("Hall 9");
const QString kDialogAsked = QStringLiteral(
    "The dialog \"Change CPU/Power Module\" holds values put into its fields that are not taken yet. Take them?\nYes "
    "takes them as its OK button does and closes the dialog; No discards them and closes the dialog, as its Cancel "
    "button does; Cancel stays in the dialog.");
constexpr int kDeviceInfoFormId = 1;
constexpr int kLanFormId = 1001;

// All that a user could tell apart: the model as it would be saved, the tree, the title, the file.
struct ProjectState {
    QByteArray model;
    QStringList tree;
    QString title;
    QString path;
    QByteArray onDisk;

    bool operator==(const ProjectState&) const = default;
};

void PrintTo(const ProjectState& state, std::ostream* out)
{
    *out << "title " << state.title.toStdString() << ", file " << state.path.toStdString() << ", " << state.tree.size()
         << " nodes: " << state.tree.join(u'|').toStdString() << ", model of " << state.model.size()
         << " bytes, file of " << state.onDisk.size() << " bytes";
}

class ModuleChangeKeptTest : public MainWindowFixture {
public:
    NewProjectChoice ProjectChoice() const override
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Plant");
        choice.ModelName = kCpu15;
        choice.SlotCount = 9;
        choice.PowerModule = QStringLiteral("ulTEK 4100-PK1-15W-T");
        return choice;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        frame.UpdateChangeModuleMenu(); // as a new project of the series gets it
        // A change not saved yet: the project to keep is the model, not the file.
        model().SetModuleInfo({model().GetModuleInfo().ModName, kUnsavedLocation});
    }

    ProjectState state() const
    {
        ProjectState now;
        const QString copy = QDir(folder.path()).filePath(QStringLiteral("state.pelx"));
        EXPECT_TRUE(model().SaveProject(copy));
        now.model = readAll(copy);
        QFile::remove(copy);
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            now.tree.append((*it)->text(0));
        now.title = frame.windowTitle();
        now.path = frame.GetProjectPath();
        now.onDisk = readAll(projectFile());
        return now;
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTreeWidgetItem* cpuNode() const
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            const auto node = CDeviceForm::NodeInfo(*it);
            if (node && node->slotIndex == 0 && node->nodeKind == TreeNodeInfo::kDeviceOrCpuNode &&
                node->elementName == TemplateElement::CpuSlot)
                return *it;
        }
        ADD_FAILURE() << "no CPU node";
        return nullptr;
    }

    // Selects the CPU node, on which the command is offered.
    void showCpuNode()
    {
        tree()->setCurrentItem(cpuNode());
        QApplication::processEvents();
    }

    // Replaces a text in the shown page as a user does: a click, Ctrl+A, the keys.
    static void typeInto(QWidget* edit, const QString& text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    QAction* changeModuleItem()
    {
        for (QAction* top : frame.menuBar()->actions()) {
            QMenu* menu = top->menu();
            const int position = CMainFrame::FindMenuItemById(menu, kCommandChangeModule);
            if (menu && position >= 0) {
                emit menu->aboutToShow(); // the states are brought up to date as the menu opens
                return menu->actions()[position];
            }
        }
        return nullptr;
    }

    // Tools > Change CPU/Power Module, as the user opens it. inDialog runs in the dialog's own
    // modal loop and must close it; a dialog it leaves open is closed so the case fails, not hangs.
    // False when no dialog came up.
    bool chooseChangeModule(const std::function<void(CChangeModuleDlg&)>& inDialog)
    {
        QAction* item = changeModuleItem();
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return false;
        bool shown = false;
        QTimer inLoop; // dies with this call, so it cannot fire into a later case
        inLoop.setSingleShot(true);
        QObject::connect(&inLoop, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CChangeModuleDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            QTimer::singleShot(NoticeableDelays::kHangGuard, dialog, [dialog] { dialog->done(IDCANCEL); });
            inDialog(*dialog);
            if (dialog->isVisible())
                dialog->done(IDCANCEL);
        });
        inLoop.start(0);
        item->trigger();
        return shown;
    }

    // Picks the other CPU with the arrow keys in the dialog's CPU list.
    static void chooseCpu(CChangeModuleDlg& dialog, const QString& cpu)
    {
        auto* combo = dialog.item<QComboBox>(kComboChangeCPU);
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        const Qt::Key toward = combo->findText(cpu) > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        for (int step = 0; step < combo->count() && combo->currentText() != cpu; ++step)
            QTest::keyClick(combo, toward);
        ASSERT_EQ(dialog.GetChoice().cpuModule, cpu);
    }

    static void chooseOtherCpuAndOk(CChangeModuleDlg& dialog)
    {
        ASSERT_NO_FATAL_FAILURE(chooseCpu(dialog, kCpu35));
        QTest::mouseClick(dialog.control(IDOK), Qt::LeftButton);
    }

    QString lastLogLine() const
    {
        const CListCtrlEx* log = frame.GetLogForm()->list();
        return log->GetItemCount() > 0 ? log->GetItemText(0, 2) : QString();
    }
};

// The copy of the project taken before the change cannot be written (the disk takes no file as
// large as the project): the user is told that and where, the change is reported failed, and
// nothing changed.
TEST_F(ModuleChangeKeptTest, ACopyThatCannotBeWrittenStopsTheChangeAndSaysWhere)
{
    showCpuNode();
    const ProjectState before = state();
    boxes.Clear();
    {
        const FileSizeLimit disk(rlim_t(before.model.size() / 2));
        EXPECT_TRUE(chooseChangeModule(chooseOtherCpuAndOk));
    }
    const QString failed = CMainFrame::kChangeModuleFailed.toString();
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'\n').toStdString();
    const QRegularExpression where(
        QStringLiteral("^The temporary copy of the project could not be written to %1/modulechange-[A-Za-z0-9]{6}/"
                       "Snapshot\\.pelx, so the modules were not changed\\.\nThe file is larger than this program may write: "
                       "its file-size limit \\(ulimit -f\\) is [0-9]+ bytes\\.$")
            .arg(QRegularExpression::escape(PrivateTempFolder())));
    EXPECT_TRUE(where.match(boxes.texts()[0]).hasMatch()) << boxes.texts()[0].toStdString();
    EXPECT_EQ(boxes.texts()[1], failed);
    EXPECT_EQ(boxes.boxes().value(0).flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(lastLogLine(), failed);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(model().GetSlotName(0), kCpu15);
    EXPECT_EQ(model().GetModuleInfo().ModLocation, kUnsavedLocation);

    // With room again the same change goes through, so the one above was stopped by the copy.
    boxes.Clear();
    showCpuNode();
    EXPECT_TRUE(chooseChangeModule(chooseOtherCpuAndOk));
    EXPECT_EQ(boxes.texts(), QStringList{CMainFrame::kChangeModuleSucceeded.toString()});
    EXPECT_EQ(model().GetSlotName(0), kCpu35);
}

// Yes to the question and the page refuses the value: the tree stays on the page's node, where the
// command is not offered, so the change cannot start on a model that lacks what the page shows.
TEST_F(ModuleChangeKeptTest, AnEditRefusedAtTheQuestionKeepsTheChangeFromStarting)
{
    showCpuNode();
    ASSERT_TRUE(changeModuleItem()->isEnabled());
    for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
        const auto node = CDeviceForm::NodeInfo(*it);
        if (node && node->formId == kLanFormId)
            tree()->setCurrentItem(*it);
    }
    QApplication::processEvents();
    ASSERT_EQ(shownFormId(), kLanFormId);
    auto* address = shownPage()->item<CIPAddressCtrl>(CSettingLanDlg::kIpAddress);
    ASSERT_NE(address, nullptr);
    for (int octet = 0; octet < 4; ++octet)
        typeInto(address->field(octet), QStringLiteral("0"));
    ASSERT_TRUE(shownPage()->HasUnappliedEdits());
    const QString asked = question();
    const ProjectState before = state();
    boxes.Clear();

    // The user clicks the CPU node to change it and says Yes to applying the bad address.
    boxes.QueueAnswer(IDYES);
    QTreeWidgetItem* cpu = cpuNode();
    ASSERT_NE(cpu, nullptr);
    tree()->scrollToItem(cpu);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(cpu).center());
    QApplication::processEvents();

    EXPECT_EQ(boxes.texts(),
              (QStringList{asked, FormatLangString(kStringBadDeviceAddress, LoadLangString(kStringAddressNotUsable))}));
    EXPECT_EQ(shownFormId(), kLanFormId);
    EXPECT_TRUE(shownPage()->HasUnappliedEdits());
    ASSERT_NE(changeModuleItem(), nullptr);
    EXPECT_FALSE(changeModuleItem()->isEnabled());
    EXPECT_EQ(state(), before);
}

// Cancel at the question keeps the page's edit and opens nothing; No drops it, and Escape in the
// dialog after another CPU was picked, answered No, changes nothing either.
TEST_F(ModuleChangeKeptTest, CancelAtTheQuestionOrInTheDialogChangesNothing)
{
    const struct {
        const char* label;
        int answer;
        bool dialogOpens;
        bool editStays;
    } cases[] = {
        {"Cancel at the question", IDCANCEL, false, true},
        {"No, then Escape in the dialog", IDNO, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        showCpuNode();
        ASSERT_EQ(shownFormId(), kDeviceInfoFormId);
        const ProjectState before = state();
        typeInto(shownPage()->control(DeviceInfoIds::kEditModuleLocation), kTypedLocation);
        ASSERT_TRUE(shownPage()->HasUnappliedEdits());
        const QString asked = question();
        boxes.Clear();
        boxes.QueueAnswer(c.answer);
        boxes.QueueAnswer(IDNO); // the dialog's own question about the CPU picked

        const bool opened = chooseChangeModule([](CChangeModuleDlg& dialog) {
            ASSERT_NO_FATAL_FAILURE(chooseCpu(dialog, kCpu35));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(opened, c.dialogOpens);
        EXPECT_EQ(boxes.texts(), c.dialogOpens ? (QStringList{asked, kDialogAsked}) : QStringList{asked});
        EXPECT_EQ(state(), before);
        EXPECT_EQ(model().GetSlotName(0), kCpu15);
        EXPECT_EQ(model().GetModuleInfo().ModLocation, kUnsavedLocation);
        EXPECT_EQ(shownPage()->HasUnappliedEdits(), c.editStays);
        EXPECT_EQ(shownPage()->itemText(DeviceInfoIds::kEditModuleLocation),
                  c.editStays ? kTypedLocation : kUnsavedLocation);
        shownPage()->DiscardEdits();
    }
}

} // namespace
