// The firmware update and the configuration send act on what the simulated controller answers, run
// through the dialog's own modal loop: a module list the controller refuses by its status word
// sends no firmware, pushed progress that never finishes ends at the program's limit and names that
// step, and a full list of configuration errors is shown whole, each entry with its slot, in a box
// that fits the screen.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CListCtrlEx.h"
#include "CToolProgressBarDlg.h"
#include "DeviceDialogIds.h"

#include "SimMisbehaviour.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace {

using namespace std::chrono_literals;

// Command code the tests look up in the simulator's request log to tell whether any firmware chunk
// went out.
constexpr std::uint16_t kWriteChunkCommand = 30203;
// File type under which the simulator holds a received firmware file; it is removed before each
// case and must still be absent afterwards.
constexpr std::uint8_t kFirmwareType = 0;

class ControllerAnswersTest : public OperationRunFixture {
protected:
    // Builds the module-firmware dialog, loads the file written for this fixture and presses OK. A
    // failed load is reported, but the run still goes ahead.
    Outcome UpdateFirmware()
    {
        CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
        EXPECT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware_));
        return Run(dialog, IDOK);
    }

    // Written when the fixture is built, so each test gets its own firmware file before any case
    // runs.
    const QString firmware_ = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
};

TEST_F(ControllerAnswersTest, AModuleListTheControllerRefusesSendsNoFirmware)
{
    const struct {
        const char* label;
        std::uint16_t status;
        QString said;
    } cases[] = {
        {"the simulator's refusal", 5,
         QStringLiteral("VORNA_UpgradeModelInfo : the controller refused the module list (status 5); no firmware "
                        "was sent.")},
        {"status 1", 1,
         QStringLiteral("VORNA_UpgradeModelInfo : the controller refused the module list (status 1); no firmware "
                        "was sent.")},
        {"the highest status word", 0xFFFF,
         QStringLiteral("VORNA_UpgradeModelInfo : the controller refused the module list (status 65535); no "
                        "firmware was sent.")},
    };
    // Each case starts from fresh device data, no stored firmware and an empty request log, so the
    // counts below cover only this case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.RemoveFile(kFirmwareType);
        simulator_.ClearRequests();
        // Status 5 goes through the named misbehaviour, which also checks that it exists; the
        // other statuses set the answer field directly.
        if (c.status == 5)
            ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, "refuse-module-list"));
        else
            simulator_.Update([&c](pelsim::SimDeviceData& d) { d.upgradeModelResult = c.status; });
        const Outcome outcome = UpdateFirmware();
        ExpectEndedCleanly(outcome);
        // The module list is asked about once. The refusal appears once as a box and once in the
        // log, with no success line, no chunk, no stored file and no status poll.
        EXPECT_EQ(simulator_.Requests(kUpgradeModelCommand).size(), 1u) << "the list was asked about";
        EXPECT_EQ(outcome.boxes, QStringList{c.said});
        EXPECT_EQ(outcome.lines.count(c.said), 1) << outcome.lines.join(u'\n').toStdString();
        EXPECT_FALSE(outcome.lines.contains(QStringLiteral("VORNA_UpgradeModelInfo return success")))
            << outcome.lines.join(u'\n').toStdString();
        EXPECT_TRUE(simulator_.Requests(kWriteChunkCommand).empty()) << "no firmware chunk was sent";
        EXPECT_FALSE(simulator_.File(kFirmwareType).has_value());
        EXPECT_EQ(simulator_.Snapshot().statusPolls, 0);
    }
}

TEST_F(ControllerAnswersTest, PushedProgressThatNeverFinishesEndsAtTheLimitAndNamesThatStep)
{
    // The limit is cut to 200 ms so the progress that never ends stops the run quickly.
    adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.timings.firmwareProgressLimit = 200ms; };
    simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10, 50}; });
    ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, "endless-firmware-progress"));

    const Outcome outcome = UpdateFirmware();
    ExpectEndedCleanly(outcome);
    const QString limit = QStringLiteral(
        "VORNA_GetFwUpgradePpercentage : the controller did not finish the operation within the program's limit.");
    // The firmware had gone out whole: the controller holds it and may still flash it.
    const QString held = QStringLiteral("The firmware had reached the controller whole before this failure: the "
                                        "controller holds it and may still flash it.");
    // The box puts the limit text and the held text on two lines, joined by CRLF.
    EXPECT_EQ(outcome.boxes, QStringList{limit + QStringLiteral("\r\n") + held});
    EXPECT_EQ(outcome.lines.count(limit), 1) << outcome.lines.join(u'\n').toStdString();
    // No log line starts with the status-poll caption, so the timeout is put on the progress step
    // alone.
    EXPECT_TRUE(outcome.lines.filter(QStringLiteral("VORNA_CheckDeviceStatus : ")).isEmpty())
        << "the status poll is not blamed: " << outcome.lines.join(u'\n').toStdString();
    EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 1);
}

// The list box the dialog shows over itself, with its rows; empty when none is open.
QDialog* openListBox()
{
    // The progress window is modal as well, so it is ruled out. Only a modal dialog holding a
    // CListCtrlEx counts as the list box.
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || qobject_cast<CToolProgressBarDlg*>(box) || !box->findChild<CListCtrlEx*>())
        return nullptr;
    return box;
}

TEST_F(ControllerAnswersTest, FiftyConfigurationErrorsAreAllListedWithTheirSlotsInABoxThatFitsTheScreen)
{
    // Fifty entries over the slots 0 to 32, so that slots 17 to 32 are among them, some twice.
    std::vector<pelsim::SimConfigError> errors;
    // i % 33 spreads the fifty codes over slots 0 to 32. The second pass, i = 33 to 49, lands on
    // slots 0 to 16 again; for example, i = 40 gives slot 7 with code 1040.
    for (std::uint16_t i = 0; i < 50; ++i)
        errors.push_back({static_cast<std::uint16_t>(i % 33), 1000u + i});
    simulator_.Update([&errors](pelsim::SimDeviceData& d) {
        d.statusScript = {10, 58};
        d.configErrors = errors;
    });
    // By slot, in the order the controller gave the entries of a slot.
    QList<QStringList> expected;
    // Slot 16 gets codes 1016 and 1049. Slot 17 gets only 1017, because 17 + 33 = 50 fails the <
    // 50 test. Slot 0 is shown with its CPU label.
    for (int slot = 0; slot <= 32; ++slot) {
        const QString module = slot == 0 ? QStringLiteral("Slot 0(CPU)") : QStringLiteral("Slot:%1").arg(slot);
        expected.append({module, QString::number(1000 + slot)});
        if (slot + 33 < 50)
            expected.append({module, QString::number(1000 + slot + 33)});
    }

    QList<QStringList> shown;
    QString heading;
    bool fits = false;
    bool scrolls = false;
    // Waits until the list box is open, then reads its rows, heading, geometry and scroll range
    // before closing it.
    WhenReady look([] { return openListBox() != nullptr; },
                   [&] {
                       QDialog* box = openListBox();
                       auto* list = box->findChild<CListCtrlEx*>();
                       for (int row = 0; row < list->GetItemCount(); ++row)
                           shown.append({list->GetItemText(row, 0), list->GetItemText(row, 1)});
                       if (auto* label = box->findChild<QLabel*>())
                           heading = label->text();
                       const QRect screen = box->screen()->availableGeometry();
                       // The box fits if its frame lies inside the screen's available area, or if
                       // it is no taller and no wider than that area.
                       fits =
                           screen.contains(box->frameGeometry()) || (box->frameGeometry().height() <= screen.height() &&
                                                                     box->frameGeometry().width() <= screen.width());
                       // A maximum above zero means the rows do not all fit in view.
                       scrolls = list->verticalScrollBar()->maximum() > 0;
                       // Closes the box as a user's OK would, so the send can go on to its end.
                       box->accept();
                   });
    const Outcome outcome =
        Run(Make(kCmdSendConfiguration, writeFile(QStringLiteral("project.pelx"), projectFile())), IDOK);
    ExpectEndedCleanly(outcome);
    // Only the export error counts among the boxes; the list box is read by the hook above and is
    // not among them.
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("Export configuration file : Config IO error.")});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(heading, QStringLiteral("Configuration error in following module(s):"));
    EXPECT_TRUE(fits) << "the box fits the screen";
    EXPECT_TRUE(scrolls) << "the list scrolls";
    // Slot 17 has a single entry, and its log line carries code 1017.
    EXPECT_TRUE(outcome.lines.contains(QStringLiteral("VORNA_CheckDeviceStatus:Slot:17 ErrorCode=1017.")))
        << outcome.lines.join(u'\n').toStdString();
}

} // namespace
