// The longest values the pages put into their lists and the device tree, in a window maximised
// on the screen this folder is built for: each is readable whole where it stands, in its tool
// tip, or in the cell once the user widens its column (a double click on its header divider, or
// Ctrl with the keypad's plus); a column title the column cuts shows whole in its tip.
#include "CDeviceForm.h"
#include "CListCtrlEx.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CTemplatePlacer.h"
#include "FilledProject.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "SerialPortOffer.h"
#include "ShownText.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// The room the style keeps round a cell's text, at most.
constexpr int kCellMargins = 6;

// The two ways a user has of sizing a column to its contents.
enum class Widening { DividerDoubleClick, CtrlKeypadPlus };

void doubleClickDivider(CListCtrlEx& list, int column)
{
    QHeaderView& header = *list.horizontalHeader();
    QWidget* viewport = header.viewport();
    const QPointF at(header.sectionViewportPosition(column) + header.sectionSize(column) - 1, viewport->height() / 2);
    const QPointF global(viewport->mapToGlobal(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

void widen(CListCtrlEx& list, int column, Widening way)
{
    if (way == Widening::DividerDoubleClick) {
        doubleClickDivider(list, column);
        return;
    }
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
}

bool fitsWhole(const CListCtrlEx& list, int column, const QString& value)
{
    return list.GetColumnWidth(column) >= list.fontMetrics().horizontalAdvance(value) + kCellMargins;
}

bool titleFitsWhole(const CListCtrlEx& list, int column)
{
    const QHeaderView& header = *list.horizontalHeader();
    return header.sectionSize(column) >= header.sectionSizeHint(column);
}

QString hoverTitleTip(CListCtrlEx& list, int column)
{
    QHeaderView& header = *list.horizontalHeader();
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                    header.viewport()->height() / 2);
    return HoverToolTipText(*header.viewport(), at);
}

void hideToolTip()
{
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownToolTip() == nullptr; }));
}

int columnTitled(const CListCtrlEx& list, const QString& title)
{
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        if (list.GetColumnTitle(column) == title)
            return column;
    }
    return -1;
}

int rowHolding(const CListCtrlEx& list, int column, const QString& value)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row, column) == value)
            return row;
    }
    return -1;
}

// Where the value cannot be read whole: its cell is cut, and its tip or the widened cell does not
// show it whole. Empty when it can.
QString unreadableCell(CListCtrlEx& list, int row, int column, const QString& value, Widening way)
{
    const QModelIndex cell = list.model()->index(row, column);
    list.scrollTo(cell);
    if (fitsWhole(list, column, value))
        return {};
    HoverToolTip(list, cell);
    const QString tip = ShownToolTipText();
    widen(list, column, way);
    if (tip == value && fitsWhole(list, column, value))
        return {};
    return QStringLiteral("\"%1\": tip \"%2\", column %3 wide").arg(value, tip).arg(list.GetColumnWidth(column));
}

// A column sized to its contents may still cut its title: the title's tip shows it whole.
QString unreadableTitle(CListCtrlEx& list, int column, const QString& title)
{
    list.scrollTo(list.model()->index(0, column));
    if (titleFitsWhole(list, column))
        return {};
    const QString tip = hoverTitleTip(list, column);
    if (tip == title)
        return {};
    return QStringLiteral("title: tip \"%1\", column %2 wide").arg(tip).arg(list.GetColumnWidth(column));
}

// The longest value of each shown column that cannot be read whole where it stands: its tool tip
// or the cell after a divider double click do not show it whole.
QStringList unreadableValues(CListCtrlEx& list)
{
    QStringList found;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const std::vector<int> rows = list.LongestTextRows(column, 1);
        if (!list.IsColumnShown(column) || rows.empty())
            continue;
        const QString value = list.GetItemText(rows.front(), column);
        if (value.trimmed().isEmpty())
            continue;
        const QModelIndex cell = list.model()->index(rows.front(), column);
        list.scrollTo(cell);
        HoverToolTip(list, cell);
        const QString tip = ShownToolTipText();
        doubleClickDivider(list, column);
        if (tip != value.simplified() || !fitsWhole(list, column, value))
            found << QStringLiteral("\"%1\" in \"%2\": tip \"%3\", column %4 wide")
                         .arg(value, list.GetColumnTitle(column), tip)
                         .arg(list.GetColumnWidth(column));
    }
    return found;
}

class LongestValuesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        frame.showMaximized();
        QApplication::processEvents();
    }

    QString projectPath() const { return QDir(folder.path()).filePath(QStringLiteral("plant.pelx")); }

    void openProject()
    {
        frame.OnOpenCommandLineProject(projectPath());
        ASSERT_FALSE(frame.GetDeviceForm()->IsTreeEmpty());
    }

    QTreeWidget* tree() const { return frame.GetDeviceForm()->tree(); }

    // The node of that text, under a node of the parent text when one is given.
    QTreeWidgetItem* node(const QString& text, const QString& parent = QString()) const
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            if ((*it)->text(0) == text && (parent.isEmpty() || ((*it)->parent() && (*it)->parent()->text(0) == parent)))
                return *it;
        }
        return nullptr;
    }

    CPropertyUIDialog* showPage(QTreeWidgetItem* item)
    {
        tree()->setCurrentItem(item);
        QApplication::processEvents();
        return frame.GetPropertyForm()->VisiblePage();
    }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
};

// A 4100 project with the longest module name in slot 1, an analog output module whose second
// channel makes a triangle wave and whose third is off, a digital input/output module, and a
// Modbus TCP device at the longest dotted address.
bool SaveProjectOfLongestValues(const QString& path)
{
    CDataCenter model;
    CTemplatePlacer placer(model);
    NewProjectChoice choice = FilledProject::ChoiceFor(QStringLiteral("ulTEK 4100-CPU15-C-T"), 5);
    if (!placer.BuildNewProject(choice) || !placer.AddModuleFromTemplate(QStringLiteral("41M-3320M-T"), 1) ||
        !placer.AddModuleFromTemplate(QStringLiteral("41M-5404-T"), 2) ||
        !placer.AddModuleFromTemplate(QStringLiteral("41M-2816-T"), 3) || model.AOSettings.size() != 1)
        return false;
    std::vector<AOChannel>& outputs = model.AOSettings.front().Channels;
    outputs.at(1).Setting.Mode = 1;
    outputs.at(1).Setting.WaveformType = 1;
    outputs.at(2).Setting.Enable = 0;
    MODBUS_EXTERNAL_DEVICE_SETTINGS device;
    device.Name = QStringLiteral("Meter");
    device.RTUPort = kEthernetPortKey;
    device.IpAddress = QStringLiteral("192.168.127.254");
    std::vector<CDataCenter::TagChange> created;
    return model.CreateModbusMasterDevice(device, created) >= 0 && model.SaveProject(path);
}

// Each value and column title the issue saw cut to a few letters, written out as the page shows
// it: readable whole in the cell (or title), in its tip, or once the column is widened.
TEST_F(LongestValuesTest, TheLongestValueOfEachColumnIsReadableWhole)
{
    ASSERT_TRUE(SaveProjectOfLongestValues(projectPath()));
    ASSERT_NO_FATAL_FAILURE(openProject());
    const QString analogOutput = QStringLiteral("Slot 2: 41M-5404-T");
    const QString digitalInOut = QStringLiteral("Slot 3: 41M-2816-T");
    const struct {
        QString node;                                // the tree node that shows the page
        QString parent;                              // the node above it, when its text is not the page's own
        QString column;                              // the column's title in the language pack
        QString value;                               // the longest the page puts there; empty: the column's title
        Widening way = Widening::DividerDoubleClick; // of a value its cell cuts
    } cases[] = {
        {QStringLiteral("Analog Output"), analogOutput, QStringLiteral("Output Range"), QStringLiteral("4-20mA"),
         Widening::DividerDoubleClick},
        {QStringLiteral("Analog Output"), analogOutput, QStringLiteral("Mode"), QStringLiteral("Fixed value"),
         Widening::DividerDoubleClick},
        {QStringLiteral("Analog Output"), analogOutput, QStringLiteral("Enable"), QStringLiteral("Disabled"),
         Widening::CtrlKeypadPlus},
        {QStringLiteral("Analog Output"), analogOutput, QStringLiteral("Waveform"), QStringLiteral("Triangle"),
         Widening::DividerDoubleClick},
        {QStringLiteral("Analog Output"), analogOutput, QStringLiteral("Output Range"), {}},
        {QStringLiteral("Analog Output"), analogOutput, QStringLiteral("Waveform"), {}},
        {QStringLiteral("Analog Output"), analogOutput, QStringLiteral("Frequency (Hz)"), {}},
        {QStringLiteral("Digital Input/Output"), digitalInOut, QStringLiteral("Digit Filter (ms)"), {}},
        {QStringLiteral("Digital Input/Output"), digitalInOut, QStringLiteral("Measurement Time (ms)"), {}},
        {QStringLiteral("Digital Input/Output"), digitalInOut, QStringLiteral("Frequency (Hz)"), {}},
        {QStringLiteral("Digital Input/Output"), digitalInOut, QStringLiteral("Duty Cycle (%)"), {}},
        {QStringLiteral("Modbus Master"),
         {},
         QStringLiteral("IP Address"),
         QStringLiteral("192.168.127.254"),
         Widening::CtrlKeypadPlus},
        {QStringLiteral("Modbus Master"), {}, QStringLiteral("IP Address"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 > %2: %3 \"%4\"").arg(c.parent, c.node, c.column, c.value).toStdString());
        QTreeWidgetItem* item = node(c.node, c.parent);
        ASSERT_NE(item, nullptr);
        CPropertyUIDialog* page = showPage(item);
        ASSERT_NE(page, nullptr);
        CListCtrlEx* list = nullptr;
        for (CListCtrlEx* each : page->findChildren<CListCtrlEx*>()) {
            if (each->isVisible() && columnTitled(*each, c.column) >= 0)
                list = each;
        }
        ASSERT_NE(list, nullptr);
        const int column = columnTitled(*list, c.column);
        if (c.value.isEmpty()) {
            EXPECT_EQ(unreadableTitle(*list, column, c.column).toStdString(), "");
        } else {
            const int row = rowHolding(*list, column, c.value);
            ASSERT_GE(row, 0);
            EXPECT_EQ(unreadableCell(*list, row, column, c.value, c.way).toStdString(), "");
        }
        hideToolTip();
    }
}

// The slot's node names the module of the longest name whole, in the tree or in its tip.
TEST_F(LongestValuesTest, TheDeviceTreeNamesTheLongestModuleWhole)
{
    ASSERT_TRUE(SaveProjectOfLongestValues(projectPath()));
    ASSERT_NO_FATAL_FAILURE(openProject());
    const QString label = QStringLiteral("Slot 1: 41M-3320M-T");
    QTreeWidgetItem* slot = node(label);
    ASSERT_NE(slot, nullptr);
    tree()->scrollToItem(slot);
    QApplication::processEvents();
    const QRect place = tree()->visualItemRect(slot);
    const int textStart = place.left() + tree()->iconSize().width();
    const bool whole = place.right() <= tree()->viewport()->width() &&
                       textStart + tree()->fontMetrics().horizontalAdvance(label) <= place.right();
    if (!whole) {
        EXPECT_EQ(HoverToolTipText(*tree()->viewport(), place.center()), label);
    }
}

// Every list of every page of a project with every slot filled: the longest value of each column
// is whole in its tip and in the cell once its divider is double-clicked.
TEST_F(LongestValuesTest, EveryListOfEveryPageShowsItsLongestValuesWhole)
{
    ASSERT_TRUE(FilledProject::SaveFilledProject(QStringLiteral("ulTEK 4100-CPU15-C-T"), projectPath()));
    ASSERT_NO_FATAL_FAILURE(openProject());
    int lists = 0;
    for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
        CPropertyUIDialog* page = showPage(*it);
        if (!page)
            continue;
        SCOPED_TRACE((*it)->text(0).toStdString());
        for (CListCtrlEx* list : page->findChildren<CListCtrlEx*>()) {
            if (!list->isVisible())
                continue;
            ++lists;
            EXPECT_EQ(unreadableValues(*list).join(QStringLiteral("; ")).toStdString(), "")
                << list->objectName().toStdString();
        }
    }
    EXPECT_GT(lists, 10);
}

} // namespace
