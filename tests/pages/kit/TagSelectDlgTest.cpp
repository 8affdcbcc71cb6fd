// The general tag chooser: its filters, its variants, and how it hands the chosen tags over; the
// tag choosers (the Modbus master's too) ask about rows chosen and not taken when left.
#include "CListCtrlEx.h"
#include "CModbusTagSelectDlg.h"
#include "CTagSelectDlg.h"
#include "CTagSelectDlgIds.h"
#include "IecTypeName.h"
#include "LanguagePack.h"
#include "ListDialogLeaving.h"
#include "TagDialogStrings.h"
#include "TagDialogTestFixture.h"
#include "TextFormat.h"
#include "TypeIds.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>

namespace {

constexpr int kFormId = 686;

TEST(TagSelectDlgTemplateTest, EveryControlIdIsInTheTemplatesWithItsType)
{
    // Covers both the general chooser's template and the Modbus chooser's template.
    ExpectControlsInTemplate(kTemplateTagSelect, kTagSelectControls);
    ExpectControlsInTemplate(kTemplateModbusTagSelect, kModbusTagSelectControls);
}

TEST(IecTypeNameTest, LongerCNamesAreFoundBeforeTheNamesTheyContain)
{
    // UNSIGNED CHAR must become USINT and not UNSIGNED SINT, so longer C names have to match
    // before CHAR, LONG and SHORT. A name inside longer text is replaced in place, as in ARRAY OF
    // LONG. An unknown name and the empty string give an empty string.
    const struct {
        const char* cName;
        const char* iecName;
    } cases[] = {
        {"UNSIGNED CHAR", "USINT"},
        {"UNSIGNED LONG", "UDINT"},
        {"UNSIGNED SHORT", "UINT"},
        {"BOOL", "BOOL"},
        {"CHAR", "SINT"},
        {"FLOAT", "REAL"},
        {"LONG", "DINT"},
        {"SHORT", "INT"},
        {"STRING", "STRING"},
        {"ARRAY OF LONG", "ARRAY OF DINT"},
        {"DOUBLE", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToIecTypeName(QString::fromUtf8(c.cName)), QString::fromUtf8(c.iecName)) << c.cName;
}

// A 4100 project: CPU in slot 0, an I/O module in slot 2, tags of several slots and services.
class TagSelectDlgTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        // Four slots: the CPU in slot 0 and a module in slot 2 with DI and DO channel groups.
        // Three services are present, and the six tags from tags() are appended in order.
        TagDialogTest::SetUp();
        MakeProject(model, true, 4);
        PlaceModule(model, 2, "ulTEK 4117-T");
        model.AppendSlotChannelGroup(2, QStringLiteral("DI"), ChannelType::DigitalInput);
        model.AppendSlotChannelGroup(2, QStringLiteral("DO"), ChannelType::DigitalOutput);
        model.AddServiceRecord(service(ServiceId::Tavo, "TAVO"));
        model.AddServiceRecord(service(ServiceId::SnmpAgent, "SNMP Agent"));
        model.AddServiceRecord(service(ServiceId::ModbusSlave, "Modbus Slave"));
        for (const TagRecord& tag : tags())
            model.AppendTag(tag);
    }

    static ServiceRecord service(int id, const char* text)
    {
        ServiceRecord record;
        record.ServiceText1 = QStringLiteral("element");
        record.ServiceText2 = QString::fromUtf8(text);
        record.ServiceId = id;
        // Marks the service as present in the project.
        record.Present = 1;
        return record;
    }

    static std::vector<TagRecord> tags()
    {
        // The slot filter lists tags by the first number of the address: In0, Out0 and Push under
        // slot 2, and Sys under slot 0. Slave and Trap are in slot 3, which holds no module and is
        // not offered. TavoServer and TavoTagLink links put In0 and Push under the TAVO service,
        // both SNMP agent links put Out0 and Trap under SNMP Agent, and Sys has no service link.
        return {
            MakeTag("In0", ChannelType::DigitalInput, "2.0.1", 1, {{ServiceId::TavoServer, 0}}),
            MakeTag("Out0", ChannelType::DigitalOutput, "2.0.3", 10, {{ServiceId::SnmpAgentLink2, 0}}),
            MakeTag("Sys", ChannelType::SystemVariables, "0.65535.4", 4),
            MakeTag("Push", ChannelType::DigitalInput, "2.1.1", 1, {{ServiceId::TavoTagLink, 0}}),
            MakeTag("Slave", ChannelType::AnalogInput, "3.0.2", 8, {{ServiceId::ModbusSlave, 1}}),
            MakeTag("Trap", ChannelType::AnalogInput, "3.1.2", 8, {{ServiceId::SnmpAgentLink, 0}}),
        };
    }

    static QStringList names(std::initializer_list<const char*> list)
    {
        QStringList out;
        for (const char* name : list)
            out.append(QString::fromUtf8(name));
        return out;
    }

    static QComboBox* combo(const CTagSelectDlg& dialog, int id) { return dialog.item<QComboBox>(id); }
    static CListCtrlEx* list(const CTagSelectDlg& dialog) { return dialog.item<CListCtrlEx>(kListTagSelect); }
};

TEST_F(TagSelectDlgTest, AllTagsAreListedWithNumberNameAndDataTypeName)
{
    CTagSelectDlg dialog(model, &log, false, kFormId);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(ComboTexts(combo(dialog, kComboTagFilterKind)),
              (QStringList{LoadLangString(kStringFilterAll), LoadLangString(kStringFilterBySlot),
                           LoadLangString(kStringFilterByService)}));
    // With every tag shown, the second-level combo stays hidden.
    EXPECT_FALSE(dialog.control(kComboTagSecondLevel)->isVisibleTo(&dialog));
    EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"In0", "Out0", "Sys", "Push", "Slave", "Trap"}));
    CListCtrlEx* rows = list(dialog);
    ASSERT_EQ(rows->GetItemCount(), 6);
    // Column 0 holds the row's 1-based number, column 1 the name, and column 2 the data type name.
    EXPECT_EQ(rows->GetItemText(4, 0), QStringLiteral("5"));
    EXPECT_EQ(rows->GetItemText(4, 1), QStringLiteral("Slave"));
    EXPECT_EQ(rows->GetItemText(1, 2), QStringLiteral("BOOL"));          // code 10 reads as BOOL
    EXPECT_EQ(rows->GetItemText(4, 2), QStringLiteral("UNSIGNED LONG")); // code 8
    // IEC mode is switched on before a second dialog is created, and that dialog shows UDINT for
    // code 8 where the first one showed UNSIGNED LONG.
    model.SetIECMode(1);
    CTagSelectDlg iec(model, &log, false, kFormId);
    ASSERT_TRUE(iec.Create());
    EXPECT_EQ(list(iec)->GetItemText(4, 2), QStringLiteral("UDINT"));
}

TEST_F(TagSelectDlgTest, TheSlotFilterListsSlotsThenTheirResourceTypes)
{
    CTagSelectDlg dialog(model, &log, false, kFormId);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    // Item data 1 is the by-slot filter. The slot combo then lists only slots in use, and its
    // first entry, slot 0, leaves Sys alone shown.
    PickData(combo(dialog, kComboTagFilterKind), 1);
    EXPECT_EQ(
        ComboTexts(combo(dialog, kComboTagSecondLevel)),
        (QStringList{QStringLiteral("Slot 0(CPU): ulTEK 4100-CPU15-C-T"), QStringLiteral("Slot 2: ulTEK 4117-T")}));
    EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"Sys"}));
    PickData(combo(dialog, kComboTagSecondLevel), 2);
    // Data 0 comes first and shows every tag of the slot. After it come the slot's channel group
    // types in the order they were added.
    EXPECT_EQ(ComboData(combo(dialog, kComboTagThirdLevel)),
              (QList<int>{0, ChannelType::DigitalInput, ChannelType::DigitalOutput}));
    EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"In0", "Out0", "Push"}));
    EXPECT_EQ(list(dialog)->GetItemCount(), 3);
    EXPECT_TRUE(dialog.control(kComboTagThirdLevel)->isVisible());
    SaveScreenshot(dialog, "TagSelectDlg");
    // Choosing the DigitalInput type drops Out0, the output tag.
    PickData(combo(dialog, kComboTagThirdLevel), ChannelType::DigitalInput);
    EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"In0", "Push"}));
}

TEST_F(TagSelectDlgTest, ThePowerSlotIsListedFirstOnlyInA4100ProjectWhoseSlot15HoldsAModule)
{
    const struct {
        const char* label;
        bool series4100;
        bool powerModule;
        QString first;
    } cases[] = {
        {"4100 with a power module", true, true, QStringLiteral("Slot 0(PWR): ulTEK 4100-PK1-15W-T")},
        {"4100 without one", true, false, QStringLiteral("Slot 0(CPU): ulTEK 4100-CPU15-C-T")},
        {"another series", false, true, QStringLiteral("Slot 0: ulTEK 4100-CPU15-C-T")},
    };
    for (const auto& c : cases) {
        // The project is rebuilt for each case, so a power module placed in one case does not stay
        // for the next.
        MakeProject(model, c.series4100, 4);
        if (c.powerModule) {
            PlaceModule(model, 15, "ulTEK 4100-PK1-15W-T");
            model.AppendSlotChannelGroup(15, QStringLiteral("PWR"), ChannelType::ResourceGroup);
        }
        CTagSelectDlg dialog(model, &log, false, kFormId);
        ASSERT_TRUE(dialog.Create());
        PickData(combo(dialog, kComboTagFilterKind), 1);
        QComboBox* slotCombo = combo(dialog, kComboTagSecondLevel);
        ASSERT_GT(slotCombo->count(), 0) << c.label;
        EXPECT_EQ(slotCombo->itemText(0), c.first) << c.label;
        // A power module makes the first entry read as slot 0 with PWR, while its item data stays
        // 15. In a project outside the 4100 series the same module changes nothing, and the label
        // has no CPU or PWR tag.
        EXPECT_EQ(slotCombo->itemData(0).toInt(), c.powerModule && c.series4100 ? 15 : 0) << c.label;
    }
}

TEST_F(TagSelectDlgTest, TheServiceFilterListsTagsThatServicesUseWithTheirLinkedIds)
{
    CTagSelectDlg dialog(model, &log, false, kFormId);
    ASSERT_TRUE(dialog.Create());
    // Item data 2 is the by-service filter, which never shows the third-level combo.
    PickData(combo(dialog, kComboTagFilterKind), 2);
    EXPECT_FALSE(dialog.control(kComboTagThirdLevel)->isVisibleTo(&dialog));
    // The entry with data 99 comes before the services, which are listed in the order they were
    // added.
    EXPECT_EQ(ComboData(combo(dialog, kComboTagSecondLevel)),
              (QList<int>{99, ServiceId::Tavo, ServiceId::SnmpAgent, ServiceId::ModbusSlave}));
    const struct {
        int service;
        QStringList shown;
    } cases[] = {
        {99, names({"In0", "Out0", "Push", "Slave", "Trap"})},
        {ServiceId::Tavo, names({"In0", "Push"})},
        {ServiceId::SnmpAgent, names({"Out0", "Trap"})},
        {ServiceId::ModbusSlave, names({"Slave"})},
    };
    for (const auto& c : cases) {
        PickData(combo(dialog, kComboTagSecondLevel), c.service);
        EXPECT_EQ(TagNames(dialog.GetShownTags()), c.shown) << c.service;
    }
}

TEST_F(TagSelectDlgTest, RestrictedChoosersOfferTheirTagsOnly)
{
    {
        CTagSelectDlg dialog(model, &log, false, kFormId);
        // The type list is set before Create. It limits the rows to AnalogInput and
        // SystemVariables tags, hides the filter kind combo and shows the type list frame.
        dialog.SetTypeList({ChannelType::AnalogInput, ChannelType::SystemVariables});
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"Sys", "Slave", "Trap"}));
        EXPECT_FALSE(dialog.control(kComboTagFilterKind)->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.control(kFrameTagTypeList)->isVisibleTo(&dialog));
    }
    {
        // 6 indexes the [Tag] DataType list, whose seventh entry is UNSIGNED LONG. Choosing index
        // 0, BOOL, afterwards shows the BOOL tags instead.
        CTagSelectDlg dialog(model, &log, true, kFormId, CTagSelectDlg::ByDataType{6});
        ASSERT_TRUE(dialog.Create());
        EXPECT_FALSE(dialog.control(kComboTagFilterKind)->isVisibleTo(&dialog));
        EXPECT_EQ(combo(dialog, kComboTagDataType)->currentText(), QStringLiteral("UNSIGNED LONG"));
        EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"Slave", "Trap"}));
        combo(dialog, kComboTagDataType)->setCurrentIndex(0);
        EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"In0", "Out0", "Push"}));
    }
    {
        // An unknown data type index falls back to the first entry.
        CTagSelectDlg dialog(model, &log, false, kFormId, CTagSelectDlg::ByDataType{kUnknownDataTypeIndex});
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(combo(dialog, kComboTagDataType)->currentIndex(), 0);
    }
    {
        CTagSelectDlg dialog(model, &log, false, CTagSelectDlg::ByKind{1});
        ASSERT_TRUE(dialog.Create());
        // Choosing by kind 1 leaves the filter kind combo with two entries instead of three.
        EXPECT_EQ(combo(dialog, kComboTagFilterKind)->count(), 2);
    }
}

// Collects what the chooser hands over, copying during the call as a page does.
struct Receiver {
    void connectTo(CTagChooserDlg& dialog)
    {
        QObject::connect(&dialog, &CTagChooserDlg::TagsSelected,
                         [this](const std::vector<TagRecord>& tags) { batches.append(TagNames(tags)); });
    }
    QList<QStringList> batches;
};

TEST_F(TagSelectDlgTest, StayOpenOKSendsTheSelectionAndWaitsForAnother)
{
    CTagSelectDlg dialog(model, &log, true, kFormId);
    Receiver receiver;
    receiver.connectTo(dialog);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    CListCtrlEx* rows = list(dialog);
    // At opening, row 0 is chosen. Selecting row 3 as well makes the first batch In0 and Push.
    EXPECT_EQ(rows->GetSelectedRows(), QList<int>{0});
    rows->selectionModel()->select(rows->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Click(dialog.control(IDOK));
    EXPECT_EQ(receiver.batches, QList<QStringList>{names({"In0", "Push"})});
    // OK keeps a stay-open chooser visible, and disables OK until something is chosen again.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.control(IDOK)->isEnabled());
    // SelectRow replaces the selection, so the second batch holds Sys alone.
    rows->SelectRow(2);
    Click(dialog.control(IDOK));
    EXPECT_EQ(receiver.batches.size(), 2);
    EXPECT_EQ(receiver.batches.last(), names({"Sys"}));

    CTagSelectDlg single(model, &log, false, kFormId);
    receiver.connectTo(single);
    ASSERT_TRUE(single.Create());
    single.show();
    // Add all is disabled in the single chooser. Its OK hands over the first row, closes the
    // dialog and ends with IDOK.
    EXPECT_FALSE(single.control(kButtonTagAddAll)->isEnabled());
    Click(single.control(IDOK));
    EXPECT_EQ(receiver.batches.last(), names({"In0"}));
    EXPECT_FALSE(single.isVisible());
    EXPECT_EQ(single.result(), IDOK);
}

TEST_F(TagSelectDlgTest, AddAllSendsEveryRowAndEndsWithItsOwnCode)
{
    CTagSelectDlg dialog(model, &log, true, kFormId);
    Receiver receiver;
    receiver.connectTo(dialog);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    PickData(combo(dialog, kComboTagFilterKind), 2);
    PickData(combo(dialog, kComboTagSecondLevel), ServiceId::SnmpAgent);
    // Add all sends every row the current filter shows, here the two SNMP Agent tags. It ends even
    // a stay-open chooser, with kResultAddAll as the result.
    Click(dialog.control(kButtonTagAddAll));
    EXPECT_EQ(receiver.batches, QList<QStringList>{names({"Out0", "Trap"})});
    EXPECT_EQ(dialog.result(), kResultAddAll);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TagSelectDlgTest, AnAnchoredChooserOpensRightBelowItsAnchor)
{
    CTagSelectDlg dialog(model, &log, false, kFormId);
    dialog.SetAnchorRect(120, 80, 220, 104);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    // The dialog's top-left corner goes to the first x and the last y given, 120 and 104.
    EXPECT_EQ(dialog.pos(), QPoint(120, 104));
}

void DoubleClick(QAbstractItemView& view, const QPoint& at)
{
    QWidget* viewport = view.viewport();
    const QPointF local(at);
    const QPointF global(viewport->mapToGlobal(at));
    // The press, release, double-click and release events go in the order a real double click
    // produces. They are sent straight to the viewport, so no event loop has to run.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    QApplication::sendEvent(viewport, &twice);
    QApplication::sendEvent(viewport, &release);
}

TEST_F(TagSelectDlgTest, ADoubleClickCopiesTheRowsNameLogsItAndSends)
{
    // A seventh tag with an empty name, shown at row 6.
    model.AppendTag(MakeTag("", ChannelType::DigitalInput, "2.3.1", 1));
    CTagSelectDlg dialog(model, &log, true, kFormId);
    Receiver receiver;
    receiver.connectTo(dialog);
    ASSERT_TRUE(dialog.Create());
    dialog.resize(500, 600);
    dialog.show();
    CListCtrlEx* rows = list(dialog);
    QApplication::clipboard()->setText(QStringLiteral("before"));

    // A double click below the last row hits no row, so nothing is sent.
    DoubleClick(*rows, QPoint(5, rows->viewport()->height() - 5)); // below the last row
    EXPECT_TRUE(receiver.batches.isEmpty());

    DoubleClick(*rows, rows->visualRect(rows->model()->index(3, 1)).center());
    EXPECT_EQ(receiver.batches, QList<QStringList>{names({"Push"})});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Push"));
    // A double click on Push sends it, puts its name on the clipboard and logs one line.
    EXPECT_EQ(log.lines, QStringList{FormatLangString(kStringTagNameCopied, QStringLiteral("Push"))});

    DoubleClick(*rows, rows->visualRect(rows->model()->index(6, 1)).center());
    // The tag without a name is still sent, as an empty name, but the clipboard keeps Push and no
    // second log line is added.
    EXPECT_EQ(receiver.batches.last(), QStringList{QString()});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Push"));
    EXPECT_EQ(log.lines.size(), 1);
}

// ---- leaving with rows chosen ----

const QString kUntakenQuestion = QStringLiteral(
    "The dialog \"Select Tags\" holds values put into its fields that are not taken yet. Take them?\nYes takes "
    "them as its OK button does and closes the dialog; No discards them and closes the dialog, as its Cancel button "
    "does; Cancel stays in the dialog.");

void clickRow(CListCtrlEx& rows, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Clicks the centre of the row's name column. With Ctrl the row is added to the selection or
    // taken out of it.
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, modifiers, rows.visualRect(rows.model()->index(row, 1)).center());
}

QStringList chosenNames(const CListCtrlEx& rows)
{
    QList<int> chosen = rows.GetSelectedRows();
    // Sorting gives the rows in list order, whatever order they were clicked in.
    std::sort(chosen.begin(), chosen.end());
    QStringList texts;
    for (const int row : chosen)
        texts << rows.GetItemText(row, 1);
    return texts;
}

// The choosers as their pages open them, and rows a user chooses in each.
class TagChooserLeaveTest : public TagSelectDlgTest {
protected:
    struct Chooser {
        const char* label;
        std::function<std::unique_ptr<CTagChooserDlg>(const CDataCenter&, ILogLineSink*)> make;
        std::function<void(CListCtrlEx&)> choose;
        QStringList chosen; // what the chosen rows are
    };

    static std::vector<Chooser> choosers()
    {
        // Each entry's chosen names are what its choose step leaves selected. In the stay-open
        // chooser, Ctrl adds row 3 to row 0, which is chosen at opening.
        return {
            {"one tag",
             [](const CDataCenter& model, ILogLineSink* log) {
                 return std::make_unique<CTagSelectDlg>(model, log, false, kFormId);
             },
             [](CListCtrlEx& rows) { clickRow(rows, 1); }, names({"Out0"})},
            {"several tags, staying open",
             [](const CDataCenter& model, ILogLineSink* log) {
                 return std::make_unique<CTagSelectDlg>(model, log, true, kFormId);
             },
             [](CListCtrlEx& rows) { clickRow(rows, 3, Qt::ControlModifier); }, names({"In0", "Push"})},
            {"the Modbus master's coils",
             [](const CDataCenter& model, ILogLineSink* log) {
                 return std::make_unique<CModbusTagSelectDlg>(
                     model, log, true, std::vector<int>{ChannelType::DigitalInput, ChannelType::AnalogInput},
                     ServiceId::ModbusMaster, 1, 0);
             },
             [](CListCtrlEx& rows) { clickRow(rows, 1); }, names({"Push"})},
        };
    }

    // Runs the chooser with the steps, what it handed over collected.
    int run(CTagChooserDlg& dialog, const std::function<void(CListCtrlEx&)>& steps)
    {
        // The receiver is connected before the dialog runs, so a hand-over caused by the steps is
        // caught. The steps get the dialog's list of tags.
        receiver.connectTo(dialog);
        return RunModal(dialog, [&] { steps(*dialog.item<CListCtrlEx>(kListTagSelect)); });
    }

    Receiver receiver;
};

TEST_F(TagChooserLeaveTest, RowsChosenAndNotTakenAreAskedAboutAtEscapeAndTheWindowsClose)
{
    const struct {
        int answer;
        int result;
        bool handedOver;
    } answers[] = {{IDYES, IDOK, true}, {IDNO, IDCANCEL, false}, {IDCANCEL, IDCANCEL, false}};
    // Three choosers, two ways of leaving and three answers make 18 runs, each with a new dialog.
    for (const Chooser& chooser : choosers()) {
        for (const DialogLeave how : {DialogLeave::Escape, DialogLeave::WindowClose}) {
            for (const auto& a : answers) {
                SCOPED_TRACE(testing::Message() << chooser.label << ", " << DialogLeaveName(how) << ", "
                                                << DialogAnswerName(a.answer));
                // boxes and receiver are fixture members shared by every run, so they are cleared
                // first.
                boxes.Clear();
                receiver.batches.clear();
                const auto dialog = chooser.make(model, &log);
                const int result = run(*dialog, [&](CListCtrlEx& rows) {
                    chooser.choose(rows);
                    boxes.QueueAnswer(a.answer);
                    LeaveDialog(*dialog, how, nullptr);
                    EXPECT_EQ(boxes.texts(), QStringList{kUntakenQuestion});
                    EXPECT_EQ(dialog->isVisible(), a.answer == IDCANCEL);
                    if (dialog->isVisible()) {
                        // After Cancel, the rows chosen before the question are still chosen.
                        // Closing with the Cancel button then asks nothing, and the run ends with
                        // IDCANCEL.
                        EXPECT_EQ(chosenNames(rows), chooser.chosen) << "what was chosen stays";
                        boxes.Clear();
                        QTest::mouseClick(dialog->control(IDCANCEL), Qt::LeftButton);
                        EXPECT_EQ(boxes.texts(), QStringList{}) << "the Cancel button drops them unasked";
                    }
                });
                EXPECT_EQ(result, a.result);
                EXPECT_EQ(receiver.batches,
                          a.handedOver ? QList<QStringList>{chooser.chosen} : QList<QStringList>{});
            }
        }
    }
}

// The row shown chosen, a filter moved, a choice taken back or emptied: nothing chosen to take.
TEST_F(TagChooserLeaveTest, NoChoiceOfTheUsersToTakeLeavesUnasked)
{
    const struct {
        const char* label;
        bool stayOpen;
        std::function<void(CTagSelectDlg&, CListCtrlEx&)> steps;
    } cases[] = {
        {"the first row shown chosen", false, [](CTagSelectDlg&, CListCtrlEx&) {}},
        {"the filter moved", false,
         [](CTagSelectDlg& dialog, CListCtrlEx& rows) {
             clickRow(rows, 2);
             // Down on the filter kind combo moves to the slot filter, which rebuilds the list for
             // slot 0. The row chosen before is no longer there.
             dialog.control(kComboTagFilterKind)->setFocus();
             QTest::keyClick(dialog.control(kComboTagFilterKind), Qt::Key_Down);
             EXPECT_EQ(TagNames(dialog.GetShownTags()), names({"Sys"})) << "slot 0's tags";
         }},
        {"another row chosen, then the first again", false,
         [](CTagSelectDlg&, CListCtrlEx& rows) {
             clickRow(rows, 4);
             clickRow(rows, 0);
         }},
        {"the chosen row unchosen", true,
         [](CTagSelectDlg& dialog, CListCtrlEx& rows) {
             // Ctrl on row 0, chosen at opening, takes it out and leaves nothing chosen, so OK is
             // disabled.
             clickRow(rows, 0, Qt::ControlModifier);
             EXPECT_FALSE(dialog.control(IDOK)->isEnabled());
         }},
    };
    for (const auto& c : cases) {
        for (const DialogLeave how : {DialogLeave::Escape, DialogLeave::WindowClose}) {
            SCOPED_TRACE(testing::Message() << c.label << ", " << DialogLeaveName(how));
            CTagSelectDlg dialog(model, &log, c.stayOpen, kFormId);
            EXPECT_EQ(run(dialog,
                          [&](CListCtrlEx& rows) {
                              c.steps(dialog, rows);
                              LeaveDialog(dialog, how, nullptr);
                          }),
                      IDCANCEL);
        }
    }
    // No run in any of the cases shows a question or hands anything over.
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(receiver.batches, QList<QStringList>{});
}

// A round OK took is the chooser's; the rows chosen after it are asked about, and Yes takes them
// and ends the chooser that OK keeps open.
TEST_F(TagChooserLeaveTest, AfterAStayOpenRoundOnlyTheNextChoiceIsAskedAbout)
{
    CTagSelectDlg dialog(model, &log, true, kFormId);
    const int result = run(dialog, [&](CListCtrlEx& rows) {
        // Ctrl adds row 3 to row 0, and OK hands over In0 and Push. Escape afterwards finds
        // nothing new chosen, so it asks nothing and ends with IDCANCEL.
        clickRow(rows, 3, Qt::ControlModifier);
        QTest::mouseClick(dialog.control(IDOK), Qt::LeftButton);
        LeaveDialog(dialog, DialogLeave::Escape, nullptr);
        EXPECT_EQ(boxes.texts(), QStringList{}) << "the round was taken";
        ASSERT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(receiver.batches, QList<QStringList>{names({"In0", "Push"})});

    receiver.batches.clear();
    CTagSelectDlg again(model, &log, true, kFormId);
    EXPECT_EQ(run(again,
                  [&](CListCtrlEx& rows) {
                      // OK at once hands over In0, the row chosen at opening. The click on row 5
                      // then chooses Trap, and closing the window asks about it. Yes hands Trap
                      // over and ends with IDOK.
                      QTest::mouseClick(again.control(IDOK), Qt::LeftButton);
                      clickRow(rows, 5);
                      boxes.QueueAnswer(IDYES);
                      LeaveDialog(again, DialogLeave::WindowClose, nullptr);
                      EXPECT_EQ(boxes.texts(), QStringList{kUntakenQuestion});
                  }),
              IDOK);
    EXPECT_EQ(receiver.batches, (QList<QStringList>{names({"In0"}), names({"Trap"})}));
}

} // namespace
