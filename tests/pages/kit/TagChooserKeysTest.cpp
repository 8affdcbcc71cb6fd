// The tag chooser worked with the keys alone: the Modbus slave's chooser takes one row at a time and
// says so, a stay-open chooser takes every row chosen with Shift and the arrows, and says that.
#include "CListCtrlEx.h"
#include "CTagSelectDlg.h"
#include "CTagSelectDlgIds.h"
#include "TagDialogTestFixture.h"
#include "TypeIds.h"

#include <QTest>

namespace {

constexpr int kFormId = 686;
constexpr int kAnyDataType = 999; // the Modbus slave's set holds no tag yet

class TagChooserKeysTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        MakeProject(model, false, 2);
        for (const char* name : {"Level", "Flow", "Pressure", "Speed"})
            model.AppendTag(MakeTag(name, ChannelType::DigitalInput, "1.0.1", 1)); // BOOL, which an empty set shows
    }

    // Down, then Shift+Down into the list as the focus holds it, then OK. The rows the list shows
    // chosen before OK, by their names.
    QList<QStringList> chooseWithKeys(CTagSelectDlg& dialog, QStringList& shownChosen)
    {
        QList<QStringList> batches;
        QObject::connect(&dialog, &CTagChooserDlg::TagsSelected,
                         [&](const std::vector<TagRecord>& tags) { batches.append(TagNames(tags)); });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto* rows = dialog.item<CListCtrlEx>(kListTagSelect);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == rows; }));
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Down, Qt::ShiftModifier);
        for (const int row : rows->GetSelectedRows())
            shownChosen << rows->GetItemText(row, 1);
        Click(dialog.control(IDOK));
        return batches;
    }

    // What the list tells of how many rows it takes: on hovering and to a screen reader alike.
    static QString howToChoose(const CTagSelectDlg& dialog)
    {
        const QWidget* rows = dialog.control(kListTagSelect);
        EXPECT_EQ(rows->toolTip(), rows->accessibleDescription());
        return rows->accessibleDescription();
    }
};

TEST_F(TagChooserKeysTest, TheModbusSlavesChooserTakesOneRowAndSaysSo)
{
    CTagSelectDlg dialog(model, &log, false, kFormId, CTagSelectDlg::ByDataType{kAnyDataType});
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(howToChoose(dialog),
              QStringLiteral("One tag at a time: the arrow keys choose it, OK adds it."));
    QStringList shownChosen;
    EXPECT_EQ(chooseWithKeys(dialog, shownChosen), QList<QStringList>{QStringList{QStringLiteral("Pressure")}});
    EXPECT_EQ(shownChosen, QStringList{QStringLiteral("Pressure")}) << "Shift+Down shows one row chosen";
}

TEST_F(TagChooserKeysTest, AStayOpenChooserTakesEveryRowChosenAndSaysSo)
{
    CTagSelectDlg dialog(model, &log, true, kFormId);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(howToChoose(dialog),
              QStringLiteral("Shift or Ctrl with the arrow keys, and Ctrl+Space, choose several tags; OK adds every "
                             "one chosen."));
    QStringList shownChosen;
    EXPECT_EQ(chooseWithKeys(dialog, shownChosen),
              (QList<QStringList>{{QStringLiteral("Flow"), QStringLiteral("Pressure")}}));
    EXPECT_EQ(shownChosen, (QStringList{QStringLiteral("Flow"), QStringLiteral("Pressure")}));
}

} // namespace
