// The configuration message: one line per slot of either side, every one of them, the differing
// ones in red, each as the controller or the project names its module.
#include "CColorStatic.h"
#include "CConfigurationMessageDlg.h"
#include "CListCtrlEx.h"
#include "DeviceInfoTexts.h"
#include "PipeRescue.h"
#include "ProjectDialogFixture.h"
#include "ProjectDialogIds.h"
#include "ShownText.h"
#include "TextFormat.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const QColor kRed(255, 0, 0);

// A slot line as the user reads it in the dialog, whatever control shows it.
struct ShownLine {
    QString text;
    bool red = false;
};

// The slot lines the dialog shows, in order: its coloured line labels that hold a text, then the
// rows of its lists (scrolled to as the user would).
std::vector<ShownLine> ShownLines(const CConfigurationMessageDlg& dialog)
{
    std::vector<ShownLine> lines;
    for (const CColorStatic* label : dialog.findChildren<CColorStatic*>()) {
        if (!label->text().isEmpty())
            lines.push_back({ShownLabelText(*label), label->TextColor() == kRed});
    }
    for (const CListCtrlEx* list : dialog.findChildren<CListCtrlEx*>()) {
        const QAbstractItemModel* rows = list->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex cell = rows->index(row, 0);
            const QColor color = cell.data(Qt::ForegroundRole).value<QBrush>().color();
            lines.push_back({cell.data(Qt::DisplayRole).toString(), color == kRed});
        }
    }
    return lines;
}

// Every slot of a full rack (16 module slots and the CPU's) as the controller holds it, and a
// project that agrees on all but the last controller slot and has one the controller lacks.
std::vector<SlotConfigEntry> FullRackCompared()
{
    std::vector<SlotConfigEntry> device;
    std::vector<SlotConfigEntry> project;
    device.push_back({0, QStringLiteral("ulTEK 4100-CPU15-C-T"), QStringLiteral("0x8000890A"), 0});
    for (int slot = 1; slot <= 16; ++slot)
        device.push_back({slot, QStringLiteral("41M-21%1-T").arg(slot, 2, 10, QLatin1Char('0')),
                          QStringLiteral("0x804121%1").arg(slot, 2, 10, QLatin1Char('0')), 0});
    project = device;
    project.back().name = QStringLiteral("41M-5470-T");
    project.back().APID = QStringLiteral("0x80415470");
    project.push_back({20, QStringLiteral("41M-5404-T"), QStringLiteral("0x80415404"), 0});
    EXPECT_TRUE(MarkLayoutDifferences(device, project, 20));
    return ComparedSlotLayouts(device, project);
}

// A dialog shown as the user sees it: laid out on the screen and painted.
void ShowAndPaint(QWidget& dialog)
{
    dialog.show();
    QApplication::processEvents();
    dialog.grab();
}

TEST(ConfigurationMessageDlgTest, EachLineNamesItsSlotAndKind)
{
    const struct {
        int slot;
        const char* name;
        const char* line;
    } cases[] = {
        {0, "ulTEK 4100-CPU15-C-T", "Slot0(CPU): ulTEK 4100-CPU15-C-T"},
        {15, "ulTEK 4100-PK1-15W-T", "Slot15(PWR): ulTEK 4100-PK1-15W-T"},
        {9, "ulTEK 4100-PK2-50W-T", "Slot9(PWR): ulTEK 4100-PK2-50W-T"},
        {3, "ulTEK 4117-T", "Slot3: ulTEK 4117-T"},
        {1, "CPU-PK combined", "Slot1(CPU): CPU-PK combined"}, // CPU is tested first
        {2, "ulTEK cpu pk", "Slot2: ulTEK cpu pk"},            // the tests are case-sensitive
        {12, "", "Slot12: "},
    };
    for (const auto& c : cases) {
        const SlotConfigEntry entry{c.slot, QString::fromUtf8(c.name), QStringLiteral("0x1"), 0};
        EXPECT_EQ(CConfigurationMessageDlg::FormatSlotLine(entry), QString::fromUtf8(c.line)) << c.name;
    }
}

TEST(ConfigurationMessageDlgTest, EveryComparedSlotIsListedTheDifferingInRed)
{
    CConfigurationMessageDlg dialog(FullRackCompared());
    ASSERT_TRUE(dialog.Create());
    ShowAndPaint(dialog);

    std::vector<ShownLine> expected{{QStringLiteral("Slot0(CPU): ulTEK 4100-CPU15-C-T"), false}};
    for (int slot = 1; slot <= 15; ++slot)
        expected.push_back({QStringLiteral("Slot%1: 41M-21%2-T").arg(slot).arg(slot, 2, 10, QLatin1Char('0')), false});
    // The seventeenth, and the slot only the project has after the controller's.
    expected.push_back({FormatLangString(kStringSlotProjectHasOther, QStringLiteral("Slot16: 41M-2116-T"),
                                         QStringLiteral("41M-5470-T")),
                        true});
    expected.push_back({FormatLangString(kStringSlotNotInController, QStringLiteral("Slot20: 41M-5404-T")), true});
    const std::vector<ShownLine> shown = ShownLines(dialog);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        EXPECT_EQ(shown[i].red, expected[i].red) << i;
    }

    // The list scrolls: End brings the last slot into its view.
    auto* list = dialog.findChild<CListCtrlEx*>();
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
    EXPECT_EQ(list->currentIndex().row(), last.row());
    const QRect row = list->visualRect(last);
    EXPECT_TRUE(row.top() >= 0 && row.bottom() < list->viewport()->height())
        << "the last slot is in view: rows " << row.top() << " to " << row.bottom() << " of "
        << list->viewport()->height();
}

// Compared as the send compares them: the CPU matches, slot 2 holds another module, slot 5 only
// the controller has and slot 3 only the project. Each differing slot is red and says how.
TEST(ConfigurationMessageDlgTest, EverySlotThatDiffersOnEitherSideIsRedAndSaysHow)
{
    const QString cpu = QStringLiteral("ulTEK 4100-CPU15-C-T");
    std::vector<SlotConfigEntry> device = {{0, cpu, QStringLiteral("0x8000890A"), 0},
                                           {2, QStringLiteral("41M-2116-T"), QStringLiteral("0x80412116"), 0},
                                           {5, QStringLiteral("41M-5470-T"), QStringLiteral("0x80415470"), 0}};
    const std::vector<SlotConfigEntry> project = {{0, cpu, QStringLiteral("0x8000890A"), 0},
                                                  {2, QStringLiteral("41M-2216-T"), QStringLiteral("0x80412216"), 0},
                                                  {3, QStringLiteral("41M-5404-T"), QStringLiteral("0x80415404"), 0}};
    ASSERT_TRUE(MarkLayoutDifferences(device, project, 9));
    CConfigurationMessageDlg dialog(ComparedSlotLayouts(device, project));
    ASSERT_TRUE(dialog.Create());

    const ShownLine expected[] = {
        {QStringLiteral("Slot0(CPU): ") + cpu, false},
        {FormatLangString(kStringSlotProjectHasOther, QStringLiteral("Slot2: 41M-2116-T"),
                          QStringLiteral("41M-2216-T")),
         true},
        {FormatLangString(kStringSlotNotInProject, QStringLiteral("Slot5: 41M-5470-T")), true},
        {FormatLangString(kStringSlotNotInController, QStringLiteral("Slot3: 41M-5404-T")), true},
    };
    const std::vector<ShownLine> shown = ShownLines(dialog);
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        EXPECT_FALSE(expected[i].text.isEmpty()) << i << ": the string is in the language pack";
        EXPECT_EQ(shown[i].red, expected[i].red) << i;
    }
}

TEST(ConfigurationMessageDlgTest, OneSlotIsOneLineAndOKGoesOn)
{
    CConfigurationMessageDlg dialog({{0, QStringLiteral("ulTEK 4100-CPU15-C-T"), QString(), 1}});
    const int result = RunModal<CConfigurationMessageDlg>(dialog, [](CConfigurationMessageDlg& d) {
        const std::vector<ShownLine> shown = ShownLines(d);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Slot0(CPU): ulTEK 4100-CPU15-C-T"));
        EXPECT_TRUE(shown[0].red);
        Click(d.control(IDOK));
    });
    EXPECT_EQ(result, IDOK);

    CConfigurationMessageDlg cancelled({});
    EXPECT_EQ(
        RunModal<CConfigurationMessageDlg>(cancelled, [](CConfigurationMessageDlg& d) { Click(d.control(IDCANCEL)); }),
        IDCANCEL);
}

// OK sends the configuration: Enter anywhere but on OK, and Escape, send nothing. The keys go to
// the control the user has put the focus on, as typed.
TEST(ConfigurationMessageDlgTest, OnlyOKGoesOnEnterElsewhereAndEscapeStop)
{
    const struct {
        const char* label;
        int focused; // 0: the control the dialog opens with
        Qt::Key key;
        int result;
    } cases[] = {
        {"Enter as it opens", 0, Qt::Key_Return, IDCANCEL},
        {"Enter on the slot list", kListConfigurationSlots, Qt::Key_Return, IDCANCEL},
        {"keypad Enter on the slot list", kListConfigurationSlots, Qt::Key_Enter, IDCANCEL},
        {"Enter on Cancel", IDCANCEL, Qt::Key_Return, IDCANCEL},
        {"Escape on the slot list", kListConfigurationSlots, Qt::Key_Escape, IDCANCEL},
        {"Escape on OK", IDOK, Qt::Key_Escape, IDCANCEL},
        {"Enter on OK", IDOK, Qt::Key_Return, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CConfigurationMessageDlg dialog(FullRackCompared());
        bool focusedAsAsked = true;
        bool answeredByTheKey = false;
        const int result = RunModal<CConfigurationMessageDlg>(dialog, [&](CConfigurationMessageDlg& d) {
            if (c.focused != 0) {
                d.control(c.focused)->setFocus(Qt::TabFocusReason);
                focusedAsAsked = d.focusWidget() == d.control(c.focused);
            }
            QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
            QTest::keyClick(target, c.key);
            answeredByTheKey = !d.isVisible();
        });
        EXPECT_TRUE(focusedAsAsked);
        EXPECT_TRUE(answeredByTheKey) << "the key left the dialog open";
        EXPECT_EQ(result, c.result);
    }
}

// A controller's module names that look like markup are shown as the controller sent them: an
// image path is never opened (a FIFO would block the program in open()), and a name cannot
// restyle itself to look like a matching slot nor hide the program's note that the slot differs.
TEST(ConfigurationMessageDlgTest, AModuleNameThatLooksLikeMarkupIsShownAsSentAndOpensNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = QDir(folder.path()).filePath(QStringLiteral("picture"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString image = QStringLiteral("ulTEK <img src=\"%1\">").arg(fifo);
    const QString disguise = QStringLiteral("<font color=green>ulTEK 2300-C-T <b>(same as the project)</b></font><!--");
    SlotConfigEntry differing{2, disguise, QStringLiteral("0x1"), 1};
    differing.projectName = QStringLiteral("41M-2216-T");
    const std::vector<SlotConfigEntry> entries = {{1, image, QStringLiteral("0x2"), 0}, differing};

    PipeRescue rescue(QFile::encodeName(fifo).toStdString());
    CConfigurationMessageDlg dialog(entries);
    ASSERT_TRUE(dialog.Create());
    ShowAndPaint(dialog);

    const std::vector<ShownLine> shown = ShownLines(dialog);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Slot1: ") + image);
    EXPECT_FALSE(shown[0].red);
    EXPECT_EQ(shown[1].text, FormatLangString(kStringSlotProjectHasOther, QStringLiteral("Slot2: ") + disguise,
                                              QStringLiteral("41M-2216-T")));
    EXPECT_TRUE(shown[1].red);
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(ReadsAsMarkup(*label)) << label->text().left(80).toStdString();
    EXPECT_FALSE(rescue.Used()) << "the image path was opened";
}

// A module name that starts with a right-to-left override, on either side: each name is isolated
// (U+2068 ... U+2069) with its override shown as a mark, so the slot, the program's note and the
// other side's name read in order.
TEST(ConfigurationMessageDlgTest, ADirectionOverrideInAModuleNameTurnsNoOtherWord)
{
    const QString rlo(QChar(0x202E));
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    SlotConfigEntry controllers{2, rlo + QStringLiteral("41M-2116-T"), QStringLiteral("0x1"), 1};
    controllers.projectName = QStringLiteral("41M-2216-T");
    SlotConfigEntry projects{3, QStringLiteral("41M-2116-T"), QStringLiteral("0x1"), 1};
    projects.projectName = rlo + QStringLiteral("41M-5470-T");
    SlotConfigEntry missing{5, rlo + QStringLiteral("41M-5404-T"), QStringLiteral("0x1"), 1};
    missing.presence = SlotPresence::ProjectOnly;
    CConfigurationMessageDlg dialog({controllers, projects, missing});
    ASSERT_TRUE(dialog.Create());
    ShowAndPaint(dialog);

    const QString expected[] = {
        QStringLiteral("Slot2: ") + fsi + QStringLiteral("[U+202E]41M-2116-T") + pdi +
            QStringLiteral("   (the project has 41M-2216-T here)"),
        QStringLiteral("Slot3: 41M-2116-T   (the project has ") + fsi + QStringLiteral("[U+202E]41M-5470-T") + pdi +
            QStringLiteral(" here)"),
        QStringLiteral("Slot5: ") + fsi + QStringLiteral("[U+202E]41M-5404-T") + pdi +
            QStringLiteral("   (the controller lacks this module)"),
    };
    const std::vector<ShownLine> shown = ShownLines(dialog);
    ASSERT_EQ(shown.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(shown[i].text, expected[i]) << i;
}

// A module name of 900,000 characters: the dialog still fits the screen, its buttons on it.
TEST(ConfigurationMessageDlgTest, AHugeModuleNameLeavesTheDialogOnTheScreen)
{
    const QString huge = QStringLiteral("ulTEK ") + QString(900000, QLatin1Char('W'));
    CConfigurationMessageDlg dialog(
        {{0, QStringLiteral("ulTEK 4100-CPU15-C-T"), QString(), 0}, {1, huge, QString(), 1}});
    ASSERT_TRUE(dialog.Create());
    ShowAndPaint(dialog);

    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().width() << " x " << dialog.frameGeometry().height();
    for (int id : {IDOK, IDCANCEL}) {
        const QWidget* button = dialog.control(id);
        ASSERT_NE(button, nullptr);
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(onScreen)) << id;
    }
    const std::vector<ShownLine> shown = ShownLines(dialog);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Slot1: ulTEK WWW")));
    EXPECT_TRUE(shown[1].red);
}

} // namespace
