// An entry typed into a list page's fields (a time server, a Modbus slave tag set, a TAVO server)
// and neither added nor modified, then the page left by a click on another node of the tree, the
// project closed or the window closed: the window asks, as for a setting not applied. Yes adds the
// entry (or the page says why it cannot), No drops it, Cancel stays; typed back, nothing is asked.
#include "MainWindowFixture.h"

#include "CModbusSlaveDlg.h"
#include "CTAVOServerDlg.h"
#include "CTimeSettingDlg.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"

#include <QCloseEvent>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

constexpr int kTimeFormId = 133;
constexpr int kTavoServersFormId = 131;
constexpr int kModbusSlaveFormId = 117;

struct TypedField {
    ControlId edit;
    QString text;
};

// One list page, what the user types into the fields its Add takes, and the page's entries.
struct ListPageCase {
    const char* label;
    int formId;
    std::vector<TypedField> typed;
    std::function<QStringList(const CDataCenter&)> entries;
    QString added;      // the entry Yes adds; empty: Yes is refused with the page's box
    QString yesRefusal; // that box
};

QStringList timeServers(const CDataCenter& model)
{
    return model.Time.TimeServers;
}

QStringList tavoServers(const CDataCenter& model)
{
    QStringList names;
    for (const TAVO_SERVER_ITEM_SETTINGS& server : model.Tavo.Servers)
        names << server.Name + u'@' + server.IpAddress;
    return names;
}

QStringList slaveSets(const CDataCenter& model)
{
    QStringList names;
    for (const MODBUS_SLAVE_TAG_SET& set : model.ModbusSlave.MulitTagSet)
        names << set.Name;
    return names;
}

const std::vector<ListPageCase>& listPages()
{
    static const std::vector<ListPageCase> pages = {
        {"time server",
         kTimeFormId,
         {{CTimeSettingDlg::kEditServer, QStringLiteral("10.0.0.5")}},
         timeServers,
         QStringLiteral("10.0.0.5"),
         QString()},
        {"TAVO server",
         kTavoServersFormId,
         {{TavoServerIds::kEditName, QStringLiteral("Cloud B")},
          {TavoServerIds::kEditAddress, QStringLiteral("10.0.0.7")}},
         tavoServers,
         QStringLiteral("Cloud B@10.0.0.7"),
         QString()},
        // A tag set needs its tags: Yes is refused with the page's own box and the page stays.
        {"Modbus slave tag set",
         kModbusSlaveFormId,
         {{ModbusSlaveIds::kEditSetName, QStringLiteral("Pumps")}, {ModbusSlaveIds::kEditStart, QStringLiteral("100")}},
         slaveSets,
         QString(),
         LoadLangString(kStringNoTagsChosen) + QStringLiteral("\r\n")},
    };
    return pages;
}

class ListEntryLeaveTest : public CellularPumpWindowFixture {
public:
    // Replaces the edit's text as a user does: a click into it, Ctrl+A, Delete, the keys.
    void typeInto(ControlId id, const QString& text)
    {
        QWidget* edit = shownPage()->control(id);
        ASSERT_TRUE(edit->isEnabled()) << id.id;
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // On the page, the entry typed and nothing added: the node of the page.
    QTreeWidgetItem* typeEntry(const ListPageCase& page)
    {
        walkTo(page.formId);
        if (HasFatalFailure())
            return nullptr;
        for (const TypedField& field : page.typed)
            typeInto(field.edit, field.text);
        boxes.Clear();
        return tree()->currentItem();
    }

    // A click on the node as the user makes it.
    void clickNode(QTreeWidgetItem* node)
    {
        tree()->scrollToItem(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
        QApplication::processEvents();
    }

    // Another node than the page's: the one above it.
    QTreeWidgetItem* otherNode() const { return tree()->itemAbove(tree()->currentItem()); }

    QString entryQuestion() const
    {
        return FormatLangString(CPropertyForm::kStringUnaddedEntry, shownPage()->GetNodeInfo().shownText);
    }

    QStringList shownTexts(const ListPageCase& page) const
    {
        QStringList texts;
        for (const TypedField& field : page.typed)
            texts << shownPage()->itemText(field.edit);
        return texts;
    }

    static QStringList typedTexts(const ListPageCase& page)
    {
        QStringList texts;
        for (const TypedField& field : page.typed)
            texts << field.text;
        return texts;
    }

    bool requestClose()
    {
        QCloseEvent event;
        QApplication::sendEvent(&frame, &event);
        return event.isAccepted();
    }
};

TEST_F(ListEntryLeaveTest, AnEntryTypedAndNotAddedIsAskedForWhenAnotherNodeIsClicked)
{
    for (const ListPageCase& page : listPages()) {
        for (const int answer : {IDCANCEL, IDNO, IDYES}) {
            SCOPED_TRACE(testing::Message() << page.label
                                            << (answer == IDYES  ? ", Yes"
                                                : answer == IDNO ? ", No"
                                                                 : ", Cancel"));
            QTreeWidgetItem* node = typeEntry(page);
            ASSERT_FALSE(HasFatalFailure());
            const QStringList before = page.entries(model());
            ASSERT_FALSE(before.contains(page.added) && !page.added.isEmpty());
            const QString asked = entryQuestion();
            boxes.QueueAnswer(answer);
            boxes.QueueAnswer(IDOK); // the page's own box, when it refuses
            clickNode(otherNode());

            const bool refused = answer == IDYES && page.added.isEmpty();
            const QStringList expectedBoxes = refused ? QStringList{asked, page.yesRefusal} : QStringList{asked};
            EXPECT_EQ(boxes.texts(), expectedBoxes);
            EXPECT_EQ(boxes.boxes().value(0).flags & kMessageBoxButtonsMask, MB_YESNOCANCEL);
            const bool stays = answer == IDCANCEL || refused;
            EXPECT_EQ(tree()->currentItem() == node, stays);
            QStringList expectedEntries = before;
            if (answer == IDYES && !refused)
                expectedEntries << page.added;
            EXPECT_EQ(page.entries(model()), expectedEntries);
            if (stays) {
                ASSERT_EQ(shownFormId(), page.formId);
                EXPECT_EQ(shownTexts(page), typedTexts(page)) << "what was typed stays";
                shownPage()->DiscardEdits();
                continue;
            }
            boxes.Clear();
            clickNode(node); // back on the page: it shows the model
            ASSERT_EQ(shownFormId(), page.formId);
            if (answer == IDNO) {
                EXPECT_NE(shownTexts(page), typedTexts(page)) << "what was typed is gone";
            }
            EXPECT_FALSE(shownPage()->HasUnappliedEdits());
            EXPECT_EQ(boxes.texts(), QStringList{});
        }
    }
}

TEST_F(ListEntryLeaveTest, AnEntryTypedBackToWhatItShowedIsNoQuestion)
{
    for (const ListPageCase& page : listPages()) {
        SCOPED_TRACE(page.label);
        walkTo(page.formId);
        ASSERT_FALSE(HasFatalFailure());
        QTreeWidgetItem* node = tree()->currentItem();
        const QStringList shown = shownTexts(page);
        const QStringList before = page.entries(model());
        for (const TypedField& field : page.typed)
            typeInto(field.edit, field.text);
        ASSERT_TRUE(shownPage()->HasUnaddedEntry());
        for (size_t i = 0; i < page.typed.size(); ++i)
            typeInto(page.typed[i].edit, shown[int(i)]);
        boxes.Clear();
        clickNode(otherNode());
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_NE(tree()->currentItem(), node);
        EXPECT_EQ(page.entries(model()), before);
    }
}

// Closing the project (a new one) or the window with an entry typed: asked, and Cancel keeps
// the project, the window and the entry.
TEST_F(ListEntryLeaveTest, ClosingTheProjectOrTheWindowAsksAndCancelKeepsTheEntry)
{
    const struct {
        const char* label;
        std::function<void(ListEntryLeaveTest&)> close;
    } ways[] = {
        {"new project", [](ListEntryLeaveTest& t) { t.frame.OnCommand(kCommandNewProject); }},
        {"open project", [](ListEntryLeaveTest& t) { t.frame.OnCommand(kCommandOpenProject); }},
        {"close the window", [](ListEntryLeaveTest& t) { EXPECT_FALSE(t.requestClose()); }},
    };
    for (const ListPageCase& page : listPages()) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << page.label << ", " << way.label);
            typeEntry(page);
            ASSERT_FALSE(HasFatalFailure());
            const QString asked = entryQuestion();
            boxes.QueueAnswer(IDCANCEL);
            // No dialog may open; should one, it is closed so the failure shows instead of a hang.
            QTimer::singleShot(0, [] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    dialog->close();
            });
            way.close(*this);
            EXPECT_EQ(boxes.texts(), QStringList{asked});
            EXPECT_EQ(frame.GetProjectPath(), projectFile());
            ASSERT_EQ(shownFormId(), page.formId);
            EXPECT_EQ(shownTexts(page), typedTexts(page));
            shownPage()->DiscardEdits();
        }
    }
}

// The window closed with a time server typed: Yes adds it, Yes to saving writes it to the file.
TEST_F(ListEntryLeaveTest, ClosingTheWindowWithATypedServerAddsAndSavesItOnYes)
{
    const ListPageCase& time = listPages().front();
    typeEntry(time);
    ASSERT_FALSE(HasFatalFailure());
    const QString asked = entryQuestion();
    boxes.QueueAnswer(IDYES); // add the server
    boxes.QueueAnswer(IDYES); // save the project
    EXPECT_TRUE(requestClose());
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().front(), asked);
    QFile file(projectFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("10.0.0.5"));
}

} // namespace
