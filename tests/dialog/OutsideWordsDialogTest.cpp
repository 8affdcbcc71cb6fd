// A controller's and a history file's words in the device dialogs: the device information list and
// its tool tips, and the address box, show them as typed and open no file they name as an image;
// a history entry as long as the file allows leaves the dialog on the screen.

#include "OperationRun.h"

#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FifoMarkupWords.h"
#include "FileBytes.h"
#include "ShownText.h"

#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// The first cell of the list whose shown text holds the part.
QModelIndex CellShowing(const CListCtrlEx& list, const QString& part)
{
    const QAbstractItemModel& rows = *list.model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            if (rows.index(row, column).data().toString().contains(part))
                return rows.index(row, column);
        }
    }
    return {};
}

class OutsideWordsDialogTest : public OperationRunFixture, protected FifoMarkupWords {
protected:
    void SetUp() override { PrepareFifoWords(); }
    void TearDown() override
    {
        QFile::remove(GetDeviceHistoryPath());
        EXPECT_FALSE(FifoOpened()) << "a control opened the image path of a word";
    }
};

TEST_F(OutsideWordsDialogTest, TheDeviceInformationListAndItsToolTipsShowModuleNamesAsSent)
{
    const QString name = Markup("41M-2116-T");
    simulator_.Update([&](pelsim::SimDeviceData& data) {
        data.modules.push_back({1, name.toStdString(), "1.0", "", "0x80412116", false});
    });
    CToolBaseDlg& dialog = Make(kCmdDeviceInformation);
    ExpectEndedCleanly(Run(dialog, IDOK));
    ShowAndPaint(dialog);

    CListCtrlEx* list = dialog.infoPage()->list();
    ASSERT_NE(list, nullptr);
    const QModelIndex shown = CellShowing(*list, name);
    ASSERT_TRUE(shown.isValid()) << "the module's name as the controller sent it";
    list->scrollTo(shown);
    list->grab();

    QLabel* tip = HoverToolTip(*list, shown);
    ASSERT_NE(tip, nullptr);
    tip->grab();
    EXPECT_EQ(ShownLabelText(*tip).remove(u'\n'), shown.data().toString()) << "the tip wraps, its lines whole";
    QToolTip::hideText();
}

// A controller's word that starts with a right-to-left override, in every list of the device
// dialogs that shows one: the word is isolated (U+2068 ... U+2069) and its override shown as a
// mark, so the program's words and the other fields around it read in order. The same line is the
// row's tool tip.
TEST_F(OutsideWordsDialogTest, ADirectionOverrideInAControllersWordTurnsNoOtherWord)
{
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    const std::string rlo = "\u202E";
    QString running;
    GetDeviceErrorText(running, 0);
    const struct {
        const char* label;
        int command;
        std::function<void(pelsim::SimDeviceData&)> setUp;
        QString line;
    } cases[] = {
        {"Device Information, the module", kCmdDeviceInformation,
         [&](pelsim::SimDeviceData& d) {
             d.modules.push_back({1, rlo + "41M-2116-T", "1.0", "", "0x80412116", false});
         },
         QStringLiteral("slot 1=") + fsi + QStringLiteral("[U+202E]41M-2116-T") + pdi + QStringLiteral(" 1.0 ")},
        {"Device Information, the version", kCmdDeviceInformation,
         [&](pelsim::SimDeviceData& d) {
             d.modules.push_back({1, "41M-2116-T", rlo + "1.0", "S9", "0x80412116", true});
         },
         QStringLiteral("slot 1=41M-2116-T ") + fsi + QStringLiteral("[U+202E]1.0") + pdi +
             QStringLiteral(" S9 (config. error)")},
        {"IEC Resource State, the resource", kCmdIecResources,
         [&](pelsim::SimDeviceData& d) {
             d.iecResources = {{0, 0}};
             d.iecResourceNames = {{7, rlo + "Main"}};
         },
         QStringLiteral("Number:7, State:%1, Name:%2[U+202E]Main%3, PID:0").arg(running, fsi, pdi)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([&](pelsim::SimDeviceData& d) {
            d = pelsim::SimDeviceData{};
            c.setUp(d);
        });
        CToolBaseDlg& dialog = Make(c.command);
        ExpectEndedCleanly(Run(dialog, IDOK));
        ShowAndPaint(dialog);
        CListCtrlEx* list = dialog.infoPage()->list();
        ASSERT_NE(list, nullptr);
        const QModelIndex shown = CellShowing(*list, QStringLiteral("[U+202E]"));
        ASSERT_TRUE(shown.isValid()) << "a row with the controller's word";
        EXPECT_EQ(shown.data().toString(), c.line);

        list->scrollTo(shown);
        QLabel* tip = HoverToolTip(*list, shown);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(ShownLabelText(*tip).remove(u'\n'), c.line);
        QToolTip::hideText();
    }
}

// A history entry of 259 characters, the most the file gives, with markup in it.
TEST_F(OutsideWordsDialogTest, ALongHistoryEntryIsShownAsReadAndTheDialogFitsTheScreen)
{
    QString entry = QStringLiteral("127.0.0.1 (00-11-22-33-44-55) ") + Markup("controller");
    entry += QString(kDeviceHistoryValueBuffer - 1 - entry.size(), QLatin1Char('W'));
    ASSERT_EQ(entry.size(), 259);
    ASSERT_TRUE(WriteFileBytes(GetDeviceHistoryPath(),
                               "[DeviceHistory]\nCount=1\nDefault=0\nDevice_0=" + entry.toUtf8() + '\n'));

    for (int command : {kCmdDeviceInformation, kCmdRestart}) {
        SCOPED_TRACE(command);
        CToolBaseDlg dialog(model_, &log_, command, QString());
        ASSERT_TRUE(dialog.Create());
        ShowAndPaint(dialog);
        auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), 1);
        EXPECT_EQ(box->itemText(0), entry);
        EXPECT_TRUE(OnScreen(dialog)) << dialog.width() << " x " << dialog.height();
        for (int id : {IDOK, IDCANCEL, kComboDeviceAddress})
            EXPECT_TRUE(OnScreen(*dialog.control(id))) << id;
    }
}

} // namespace
