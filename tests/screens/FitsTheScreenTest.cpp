// Every dialog and the file choosers on the screens this folder is built for: a
// 1024 x 600 tablet at large fonts (144 dpi, 683 x 400 logical pixels at 1.5) and a 1280 x 720
// screen at 1x. The whole window, its title bar included, stays on the screen, and every button
// can be brought into view on it.
#include "CDialogBase.h"
#include "CExternalDeviceSettingDlg.h"
#include "CMainFrame.h"
#include "CModbusMasterDlg.h"
#include "CTagSelectDlg.h"
#include "DialogTemplate.h"
#include "FilledProject.h"
#include "MainFormIds.h"
#include "PageHarness.h"
#include "QtFileDialogService.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "ScreenUnderTest.h"
#include "SerialPortOffer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The least title bar a window manager puts above a window; the platform under test draws none.
constexpr int kTitleBar = 24;

// The button as it stands on the screen, after its dialog scrolled it into view as Tab would.
QRect broughtIntoView(QAbstractButton& button)
{
    for (QWidget* parent = button.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            area->ensureWidgetVisible(&button, 0, 0);
    }
    return {button.mapToGlobal(QPoint(0, 0)), button.size()};
}

// What of the shown window is off the screen or out of sight: the window with its title bar, and
// each shown button once brought into view (cut by no part of the window round it).
QStringList outOfSight(QWidget& window)
{
    QStringList found;
    const QRect area = ScreenArea();
    QRect whole = window.frameGeometry();
    whole.setTop(std::min(whole.top(), window.geometry().top() - kTitleBar));
    if (!area.contains(whole))
        found << QStringLiteral("the window at %1,%2 %3 x %4 with its title bar")
                     .arg(whole.x())
                     .arg(whole.y())
                     .arg(whole.width())
                     .arg(whole.height());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        const QRect place = broughtIntoView(*button);
        QRect seen = place;
        for (const QWidget* parent = button->parentWidget(); parent && parent != &window; parent = parent->parentWidget())
            seen &= QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        seen &= window.geometry();
        if (seen != place || !area.contains(place))
            found << QStringLiteral("button \"%1\" at %2,%3 %4 x %5")
                         .arg(button->text())
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height());
    }
    return found;
}

QList<unsigned> everyDialogTemplate()
{
    QList<unsigned> ids;
    const QDir folder(QFileInfo(DialogTemplatePath(1)).path());
    for (const QString& name : folder.entryList({QStringLiteral("*.dlg")}))
        ids.append(QFileInfo(name).baseName().toUInt());
    return ids;
}

TEST(FitsTheScreenTest, TheScreenIsATabletAtLargeFontsOrAn1280By720One)
{
    QScreen* screen = QApplication::primaryScreen();
    if (LargeFonts()) {
        EXPECT_EQ(screen->geometry().size(), QSize(683, 400)); // 1024 x 600 at 1.5
        EXPECT_DOUBLE_EQ(screen->devicePixelRatio(), 1.5);
    } else {
        EXPECT_EQ(screen->geometry().size(), QSize(1280, 720));
    }
}

TEST(FitsTheScreenTest, EveryDialogTemplateFitsWithItsTitleBarAndButtons)
{
    const QList<unsigned> ids = everyDialogTemplate();
    EXPECT_GT(ids.size(), 80);
    for (unsigned id : ids) {
        SCOPED_TRACE(id);
        CDialogBase dialog(id);
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(outOfSight(dialog).join(QStringLiteral("; ")).toStdString(), "");
    }
}

class RealDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        MODBUS_EXTERNAL_DEVICE_SETTINGS device;
        device.Name = "Meter";
        device.RTUPort = kEthernetPortKey;
        std::vector<CDataCenter::TagChange> created;
        ASSERT_TRUE(harness.model().CreateModbusMasterDevice(device, created));
        harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
    }

    PageHarness<CModbusMasterDlg> harness;
};

// The two largest of the program's dialogs, as their pages open them.
TEST_F(RealDialogsTest, SelectTagsAndTheExternalDeviceSettingsFit)
{
    const struct {
        const char* label;
        std::function<std::unique_ptr<CDialogBase>()> make;
    } cases[] = {
        {"Select Tags",
         [&] { return std::make_unique<CTagSelectDlg>(harness.model(), nullptr, false, 105, &harness.page()); }},
        {"External Device Settings",
         [&] { return std::make_unique<CExternalDeviceSettingDlg>(harness.model(), 0, &harness.page()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<CDialogBase> dialog = c.make();
        ASSERT_TRUE(dialog->Create());
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(outOfSight(*dialog).join(QStringLiteral("; ")).toStdString(), "");
    }
}

// The choosers of File > Open, Save As, Export Tag Defines and the workbench export, asked as the
// window asks them, shown by the program's file-dialog service.
TEST(FileChoosersTest, EveryChooserOfTheWindowFitsWithItsButtons)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString project = QDir(folder.path()).filePath(QStringLiteral("plant.pelx"));
    ASSERT_TRUE(FilledProject::SaveFilledProject(QStringLiteral("ulTEK 4100-CPU15-C-T"), project));
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    QList<FileDialogRequest> requests;
    {
        CMainFrame frame;
        frame.OnOpenCommandLineProject(project);
        RecordingFileDialogService recorder;
        for (int command : {kCommandOpenProject, kCommandSaveProjectAs, kCommandExportTagDefines,
                            kCommandExportISaGRAF})
            frame.OnCommand(command);
        requests = recorder.requests();
    }
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[3].kind, FileDialogKind::Folder);
    for (const FileDialogRequest& request : requests) {
        SCOPED_TRACE(request.caption.toStdString());
        QStringList found{QStringLiteral("no chooser shown")};
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            found = outOfSight(*chooser);
            chooser->reject();
        });
        QtFileDialogService service;
        EXPECT_TRUE(service.Choose(request).path.isEmpty());
        EXPECT_EQ(found.join(QStringLiteral("; ")).toStdString(), "");
    }
}

} // namespace
