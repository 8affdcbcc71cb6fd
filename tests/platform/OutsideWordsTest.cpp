// Words from outside the program (a controller's module name, a project's tag, a history entry)
// in the shared controls: shown as typed, never read as markup, and never making a window wider
// than the screen. Each markup word names a FIFO as its image: a control that read it as markup
// would block in open() (the rescue lets it go on and notes it).

#include "CColorStatic.h"
#include "CDialogBase.h"
#include "CListCtrlEx.h"
#include "FieldEntry.h"
#include "FifoMarkupWords.h"
#include "QtMessageBoxService.h"
#include "ShownText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

using FieldEntry::Parse;

constexpr int kStaticId = 11;
constexpr int kColorStaticId = 12;
constexpr int kComboId = 13;

constexpr const char* kDialogSource = "dialog 901 text=\"Device\" width=300 height=120\n"
                                      "control 11 static row=0 col=0 colspan=2\n"
                                      "control 12 colorstatic row=1 col=0 colspan=2\n"
                                      "control -1 static row=2 col=0 text=\"Device:\"\n"
                                      "control 13 dropdown row=2 col=1\n"
                                      "control 1 button row=3 col=0 text=\"OK\" default\n"
                                      "control 2 button row=3 col=1 text=\"Cancel\"\n";

// A FIFO and words that name it as an image, with bold text beside it.
class OutsideWordsTest : public testing::Test, protected FifoMarkupWords {
protected:
    void SetUp() override { PrepareFifoWords(); }
    void TearDown() override { EXPECT_FALSE(FifoOpened()) << "a control opened the image path of a word"; }
};

TEST_F(OutsideWordsTest, TheStaticsOfADialogShowAWordAsTyped)
{
    CDialogBase dialog(Parse(kDialogSource));
    ASSERT_TRUE(dialog.Create());
    const struct {
        int id;
        const char* name;
    } cases[] = {{kStaticId, "Pump 1"}, {kColorStaticId, "ulTEK 4117-T"}};
    for (const auto& c : cases)
        ASSERT_TRUE(dialog.setItemText(c.id, Markup(c.name)));
    dialog.item<CColorStatic>(kColorStaticId)->ChangeTextColor(Qt::red);
    ShowAndPaint(dialog);
    for (const auto& c : cases) {
        const auto* label = dialog.item<QLabel>(c.id);
        ASSERT_NE(label, nullptr) << c.id;
        EXPECT_FALSE(ReadsAsMarkup(*label)) << c.id;
        EXPECT_EQ(ShownLabelText(*label), Markup(c.name)) << c.id;
    }
}

// A message box carries a project's or a controller's word as it is.
TEST_F(OutsideWordsTest, AMessageBoxShowsAWordAsTyped)
{
    const QString text = QStringLiteral("Tag %1 cannot be found.").arg(Markup("Level"));
    QString shown;
    bool markup = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        box->grab();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() == text) {
                shown = ShownLabelText(*label);
                markup = ReadsAsMarkup(*label);
            }
        }
        box->close();
    });
    QtMessageBoxService().Show(text, QString(), MB_OK | MB_ICONERROR);
    EXPECT_EQ(shown, text);
    EXPECT_FALSE(markup);
}

// A text made without isolating its outside word: in a message box, a list cell and its tool tip
// an override left open is shown as a mark and turns none of the program's words after it.
TEST_F(OutsideWordsTest, AnOverrideLeftOpenIsShownAsAMarkInBoxesListsAndTips)
{
    const QString text = QStringLiteral("The file %1pump.pelx cannot be loaded.").arg(QChar(0x202E));
    const QString shownText = QStringLiteral("The file [U+202E]pump.pelx cannot be loaded.");

    QString boxLabel;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            boxLabel = label->text();
        box->close();
    });
    QtMessageBoxService().Show(text, QString(), MB_OK);
    EXPECT_EQ(boxLabel, shownText) << "message box";

    CListCtrlEx list;
    list.InsertColumn(0, QStringLiteral("Name"), 200);
    list.InsertItem(0, text);
    list.resize(300, 150);
    ShowAndPaint(list);
    const QModelIndex index = list.model()->index(0, 0);
    EXPECT_EQ(index.data().toString(), shownText) << "list cell";
    EXPECT_EQ(list.GetItemText(0, 0), text) << "the list keeps the text as it was given";
    QLabel* tip = HoverToolTip(list, index);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(ShownLabelText(*tip).remove(u'\n'), shownText) << "tool tip";
    QToolTip::hideText();
}

// A cell's tool tip (the whole text of a cut cell) shows the cell's text, not its markup.
TEST_F(OutsideWordsTest, AListCellAndItsToolTipShowAWordAsTyped)
{
    CListCtrlEx list;
    list.InsertColumn(0, QStringLiteral("Name"), 200);
    list.InsertItem(0, Markup("Pump 1"));
    list.resize(300, 150);
    ShowAndPaint(list);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), Markup("Pump 1"));

    QLabel* tip = HoverToolTip(list, list.model()->index(0, 0));
    ASSERT_NE(tip, nullptr);
    tip->grab();
    EXPECT_EQ(ShownLabelText(*tip).remove(u'\n'), Markup("Pump 1")) << "the tip wraps, its lines whole";
    QToolTip::hideText();
}

// A name far longer than the screen is wide, in a static and in the address box (a history entry
// may be 259 characters): the dialog fits the screen with its buttons, the texts are kept whole.
TEST_F(OutsideWordsTest, ALongWordLeavesTheDialogOnTheScreen)
{
    const QString name = QStringLiteral("ulTEK ") + QString(900000, QLatin1Char('W'));
    const QString entry = QStringLiteral("127.0.0.1 (00-11-22-33-44-55) ") + QString(229, QLatin1Char('W'));
    const struct {
        const char* label;
        QString staticText;
        QString comboEntry;
    } cases[] = {
        {"a huge static", name, QString()},
        {"a long address entry", QString(), entry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CDialogBase dialog(Parse(kDialogSource));
        ASSERT_TRUE(dialog.Create());
        dialog.setItemText(kColorStaticId, c.staticText);
        auto* combo = dialog.item<QComboBox>(kComboId);
        if (!c.comboEntry.isEmpty()) {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            combo->addItem(c.comboEntry);
        }
        ShowAndPaint(dialog);
        EXPECT_TRUE(OnScreen(dialog)) << dialog.width() << " x " << dialog.height();
        for (int id : {IDOK, IDCANCEL, kComboId})
            EXPECT_TRUE(OnScreen(*dialog.control(id))) << id;
        EXPECT_EQ(dialog.itemText(kColorStaticId), c.staticText);
        EXPECT_EQ(combo->currentText(), c.comboEntry);
    }
}

} // namespace
