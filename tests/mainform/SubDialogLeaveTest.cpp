// What a user adds to a listed entry through the entry's sub-dialog (tags chosen into a Modbus slave
// set or a logging profile, a recipient of an e-mail alarm) and does not Modify, and a tag name
// typed on the tag map and not renamed: a click on another node of the tree, Ctrl+S or File > Exit
// asks as for a typed field; Yes modifies the entry (renames the tag), No drops the addition,
// Cancel stays with it. A sweep clicks every button of every list page of the page table and
// answers the sub-dialogs it opens with an addition: each addition is asked about.
#include "CAlarmEmail.h"
#include "CDataLoggingDlg.h"
#include "CModbusSlaveDlg.h"
#include "CProjectLoader.h"
#include "CSelectTagsPage.h"
#include "CTagsMapDlg.h"
#include "ListDialogLeaving.h"
#include "MainWindowFixture.h"
#include "PropertyPageTable.h"
#include "RichProject.h"
#include "SubDialogAddition.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

namespace {

constexpr int kModbusSlaveFormId = 117;
constexpr int kDataLoggingFormId = 114;
constexpr int kAlarmEmailFormId = 137;
constexpr int kTagMapFormId = 102;
const QString kTypedTagName = QStringLiteral("Renamed7");

// A list page, the button on it (or on one of its tabs) that opens the entry's sub-dialog, and
// what the model holds of the first entry's list that the sub-dialog adds to.
struct SubDialogCase {
    const char* label;
    int formId;
    int tab; // the tab of the opener, -1: on the page itself
    std::function<QWidget*(CPropertyUIDialog&)> opener;
    std::function<QStringList(const CDataCenter&)> firstEntryList;
};

QStringList slaveSetTags(const CDataCenter& model)
{
    QStringList names;
    if (!model.ModbusSlave.MulitTagSet.isEmpty()) {
        for (const MODBUS_SLAVE_TAG_ITEM& item : model.ModbusSlave.MulitTagSet.front().Items)
            names << model.GetTagNameByAddress(item.Tag);
    }
    return names;
}

QStringList profileTags(const CDataCenter& model)
{
    QStringList names;
    if (!model.DataLogging.Profiles.isEmpty()) {
        for (const SelectedTag& tag : model.DataLogging.Profiles.front().SelectedTags)
            names << model.GetTagNameByAddress(tag.second); // the page keeps the tags' current names
    }
    return names;
}

QStringList mailRecipients(const CDataCenter& model)
{
    return model.AlarmMail.Entries.isEmpty() ? QStringList{}
                                             : model.AlarmMail.Entries.front().To.split(u';', Qt::SkipEmptyParts);
}

const std::vector<SubDialogCase>& subDialogCases()
{
    static const std::vector<SubDialogCase> cases = {
        {"Modbus slave set, Add Tags", kModbusSlaveFormId, -1,
         [](CPropertyUIDialog& page) { return page.control(ModbusSlaveIds::kButtonAddTags); }, slaveSetTags},
        {"data-logging profile, Select Tags, Add", kDataLoggingFormId, DataLoggingIds::kTabSelectTags,
         [](CPropertyUIDialog& page) {
             return dynamic_cast<CDataLoggingDlg&>(page).TagsTab().control(DataLogSelectTagsIds::kButtonAdd);
         },
         profileTags},
        {"e-mail alarm, Recipients", kAlarmEmailFormId, -1,
         [](CPropertyUIDialog& page) { return page.control(AlarmEmailIds::kButtonRecipients); }, mailRecipients},
    };
    return cases;
}

bool hasTagNamed(const CDataCenter& model, const QString& name)
{
    return std::any_of(model.Tags.begin(), model.Tags.end(), [&name](const TagRecord& t) { return t.TagName == name; });
}

// What the page shows in its value controls and lists, its main list apart.
QStringList shownValues(const CPropertyUIDialog& page)
{
    const QWidget* mainList = page.MainList();
    QStringList values;
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        if (widget->window() != page.window() || widget == mainList)
            continue;
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            values << edit->text();
        else if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
            values << text->toPlainText();
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            values << combo->currentText();
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
            for (int row = 0; row < view->model()->rowCount(); ++row)
                values << view->model()->index(row, 0).data().toString() +
                              view->model()->index(row, 1).data().toString();
        }
    }
    return values;
}

bool hasButton(const CPropertyUIDialog& page, const QString& text)
{
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && QString(button->text()).remove(u'&') == text)
            return true;
    }
    return false;
}

class SubDialogLeaveTest : public RichProjectWindowFixture {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RichProjectWindowFixture::SetUp());
        // A name the logging page's rules take, so that its Modify may take the addition.
        ASSERT_FALSE(model().DataLogging.Profiles.isEmpty());
        model().DataLogging.Profiles.front().Profile.Name = QStringLiteral("FlowLog");
    }

    QTreeWidgetItem* showPage(int formId)
    {
        QTreeWidgetItem* node = nodeOf(formId);
        EXPECT_NE(node, nullptr) << "no node shows form " << formId;
        if (!node)
            return nullptr;
        clickNode(node);
        EXPECT_EQ(shownFormId(), formId);
        return shownFormId() == formId ? node : nullptr;
    }

    // On the case's page, with its first entry selected, one item added through the sub-dialog;
    // the window active again. The item's name.
    QString addThroughSubDialog(const SubDialogCase& c)
    {
        bringTabToFront(c.tab);
        QWidget* opener = c.opener(*shownPage());
        if (!opener) {
            ADD_FAILURE() << "no opener";
            return {};
        }
        const SubDialogAnswer answer = ClickAndAddThroughSubDialog(*opener);
        EXPECT_TRUE(answer.opened);
        frame.activateWindow(); // the closed dialog hands the focus back
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        if (answer.added.size() != 1) {
            ADD_FAILURE() << "the sub-dialog took nothing";
            return {};
        }
        EXPECT_TRUE(shownValues(*shownPage()).join(u'\n').contains(answer.added.front())) << "the page shows it";
        boxes.Clear();
        return answer.added.front();
    }

    QString modifyQuestion() const
    {
        return FormatLangString(CPropertyForm::kStringUnmodifiedEntry, shownPage()->GetNodeInfo().shownText);
    }

    std::unique_ptr<CDataCenter> savedProject() const
    {
        auto saved = std::make_unique<CDataCenter>();
        CProjectLoader loader(*saved, nullptr);
        EXPECT_EQ(loader.LoadProject(projectFile(), 0), 0);
        return saved;
    }

    // On the tag map, a new name typed over the first tag's; its old name.
    QString typeTagName()
    {
        showPage(kTagMapFormId);
        QWidget* edit = shownPage()->control(TagMapIds::kEditName);
        const QString old = shownPage()->itemText(TagMapIds::kEditName);
        EXPECT_FALSE(old.isEmpty()) << "a tag is selected";
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, kTypedTagName);
        boxes.Clear();
        return old;
    }
};

TEST_F(SubDialogLeaveTest, AnAdditionNotModifiedIsAskedForWhenAnotherNodeIsClicked)
{
    for (const SubDialogCase& c : subDialogCases()) {
        for (const int answer : {IDCANCEL, IDNO, IDYES}) {
            SCOPED_TRACE(testing::Message() << c.label << ", " << DialogAnswerName(answer));
            QTreeWidgetItem* node = showPage(c.formId);
            ASSERT_NE(node, nullptr);
            const QStringList before = c.firstEntryList(model());
            const QString added = addThroughSubDialog(c);
            ASSERT_FALSE(added.isEmpty());
            ASSERT_FALSE(before.contains(added));
            const QString asked = modifyQuestion();
            boxes.QueueAnswer(answer);
            clickNode(tree()->itemAbove(node));

            EXPECT_EQ(boxes.texts(), QStringList{asked});
            EXPECT_EQ(boxes.boxes().value(0).flags & kMessageBoxButtonsMask, MB_YESNOCANCEL);
            EXPECT_EQ(tree()->currentItem() == node, answer == IDCANCEL);
            EXPECT_EQ(c.firstEntryList(model()), answer == IDYES ? before + QStringList{added} : before);
            if (answer == IDCANCEL) {
                EXPECT_TRUE(shownValues(*shownPage()).join(u'\n').contains(added)) << "the addition stays";
                shownPage()->DiscardEdits();
                continue;
            }
            boxes.Clear();
            clickNode(node); // back on the page: it shows the model
            EXPECT_EQ(shownValues(*shownPage()).join(u'\n').contains(added), answer == IDYES);
            EXPECT_FALSE(shownPage()->HasUnappliedEdits());
            EXPECT_EQ(boxes.texts(), QStringList{});
        }
    }
}

TEST_F(SubDialogLeaveTest, CtrlSAsksAndSavesTheAdditionOnlyAfterYes)
{
    for (const SubDialogCase& c : subDialogCases()) {
        for (const int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(testing::Message() << c.label << ", " << DialogAnswerName(answer));
            QTreeWidgetItem* node = showPage(c.formId);
            ASSERT_NE(node, nullptr);
            const QStringList before = c.firstEntryList(model());
            const QString added = addThroughSubDialog(c);
            ASSERT_FALSE(added.isEmpty());
            const QString asked = modifyQuestion();
            boxes.QueueAnswer(answer);
            tree()->setFocus();
            press(Qt::Key_S, Qt::ControlModifier);

            EXPECT_EQ(boxes.texts(), QStringList{asked});
            EXPECT_FALSE(shownPage()->HasUnappliedEdits());
            EXPECT_EQ(c.firstEntryList(*savedProject()), answer == IDYES ? before + QStringList{added} : before);
        }
    }
}

TEST_F(SubDialogLeaveTest, FileExitAsksCancelKeepsTheWindowAndYesSavesTheAddition)
{
    for (const SubDialogCase& c : subDialogCases()) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(showPage(c.formId), nullptr);
        const QString added = addThroughSubDialog(c);
        ASSERT_FALSE(added.isEmpty());
        const QString asked = modifyQuestion();
        boxes.QueueAnswer(IDCANCEL);
        frame.OnCommand(kCommandAppExit);
        EXPECT_EQ(boxes.texts(), QStringList{asked});
        EXPECT_TRUE(frame.isVisible());
        EXPECT_TRUE(shownValues(*shownPage()).join(u'\n').contains(added)) << "the addition stays";
        shownPage()->DiscardEdits();
    }
    const SubDialogCase& mail = subDialogCases().back();
    ASSERT_NE(showPage(mail.formId), nullptr);
    const QStringList before = mail.firstEntryList(model());
    const QString added = addThroughSubDialog(mail);
    ASSERT_FALSE(added.isEmpty());
    const QString asked = modifyQuestion();
    boxes.QueueAnswer(IDYES); // modify the entry
    boxes.QueueAnswer(IDYES); // save the project
    frame.OnCommand(kCommandAppExit);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().front(), asked);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(mail.firstEntryList(*savedProject()), before + QStringList{added});
}

TEST_F(SubDialogLeaveTest, ATagNameTypedOnTheTagMapAndNotRenamedIsAskedFor)
{
    for (const int answer : {IDCANCEL, IDNO, IDYES}) {
        SCOPED_TRACE(DialogAnswerName(answer));
        const QString old = typeTagName();
        QTreeWidgetItem* node = tree()->currentItem();
        const QString asked = question();
        boxes.QueueAnswer(answer);
        clickNode(tree()->itemAbove(node));

        EXPECT_EQ(boxes.texts(), QStringList{asked});
        EXPECT_EQ(tree()->currentItem() == node, answer == IDCANCEL);
        EXPECT_EQ(hasTagNamed(model(), kTypedTagName), answer == IDYES);
        EXPECT_EQ(hasTagNamed(model(), old), answer != IDYES);
        if (answer == IDCANCEL) {
            EXPECT_EQ(shownPage()->itemText(TagMapIds::kEditName), kTypedTagName) << "the typed name stays";
            shownPage()->DiscardEdits();
        }
    }
}

TEST_F(SubDialogLeaveTest, CtrlSWithATagNameTypedOnTheTagMapSavesItOnlyAfterYes)
{
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(DialogAnswerName(answer));
        const QString old = typeTagName();
        const QString asked = question();
        boxes.QueueAnswer(answer);
        tree()->setFocus();
        press(Qt::Key_S, Qt::ControlModifier);

        EXPECT_EQ(boxes.texts(), QStringList{asked});
        const std::unique_ptr<CDataCenter> saved = savedProject();
        EXPECT_EQ(hasTagNamed(*saved, kTypedTagName), answer == IDYES);
        EXPECT_EQ(hasTagNamed(*saved, old), answer != IDYES);
    }
}

// Every list page (Add and Modify) of the page table, its first entry shown: each button on the page
// and its tabs other than the list's own (Add, Modify, Delete) is clicked, and a sub-dialog it opens is answered with
// an addition. Whatever the page then shows differently while the model holds no change is asked about.
TEST_F(SubDialogLeaveTest, EveryListPageAsksAboutWhatItsButtonsAndSubDialogsPutIntoTheEntry)
{
    static const QStringList kListButtons{QStringLiteral("Add"), QStringLiteral("Modify"), QStringLiteral("Delete"),
                                          QStringLiteral("Apply")};
    QStringList met;
    const auto isListPage = [](CPropertyUIDialog& page) {
        return hasButton(page, QStringLiteral("Add")) && hasButton(page, QStringLiteral("Modify"));
    };
    forEachPageButton(kListButtons, isListPage,
                      [&](const PropertyPageKind& kind, CPropertyUIDialog& page, QPushButton& button) {
                          const QStringList shown = shownValues(page);
                          model().SetModified(0);
                          const SubDialogAnswer answer = ClickAndAddThroughSubDialog(button);
                          frame.activateWindow();
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
                          const bool entryChanged = shownValues(page) != shown && !model().IsModified();
                          if (!answer.added.isEmpty()) {
                              EXPECT_TRUE(entryChanged) << "the page shows what the sub-dialog took";
                          }
                          if (entryChanged) {
                              met << pageButtonLabel(kind, button);
                              boxes.Clear();
                              boxes.QueueAnswer(IDCANCEL);
                              EXPECT_EQ(frame.GetPropertyForm()->LeavePage(), CPropertyForm::PageLeave::Cancelled);
                              EXPECT_EQ(boxes.texts().size(), 1) << "asked once";
                          }
                          if (page.HasUnappliedEdits())
                              page.DiscardEdits();
                      });
    EXPECT_FALSE(met.isEmpty()) << "no button changed an entry";
    std::cout << "changed the shown entry: " << met.join(QStringLiteral("; ")).toStdString() << '\n';
}

} // namespace
