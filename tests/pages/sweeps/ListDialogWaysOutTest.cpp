// The four dialogs that edit a list, each opened from its page with one entry (First) listed:
// every way out (OK or Close, Escape, the window's close), every answer, with and without an
// entry added earlier in the run (Added), with and without an entry typed and not added (Typed).
// Each row writes out the question asked and the list the page or the model holds afterwards (or,
// when the dialog stays, the list it shows); and whatever the question's words say an answer
// does, the answer did.
#include "CAlarmEmail.h"
#include "CAlarmSMS.h"
#include "CDevCfgHART.h"
#include "CExternalDeviceSettingDlg.h"
#include "CHARTSensorSettingDlg.h"
#include "CListCtrlEx.h"
#include "CMailEdit.h"
#include "CModbusMasterDlg.h"
#include "CPhoneEdit.h"
#include "ListDialogLeaving.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "TypeIds.h"

#include "../channel/ChannelPageFixture.h"
#include "../protocol/ModbusPageSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The enum's order is used as an index into the texts, kAddress and kNames: First is 0, Added is 1
// and Typed is 2.
enum class Entry { First, Added, Typed };
using Entries = std::vector<Entry>;
// Short names keep the rows of the table readable.
constexpr Entry F = Entry::First;
constexpr Entry A = Entry::Added;
constexpr Entry T = Entry::Typed;

// The click focuses the field, Ctrl+A selects what it holds, and the typed text replaces it.
void retype(QWidget& field, const QString& text)
{
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    TypeText(field, text);
}

// The drop list moved to the entry with the arrow keys, as a user moves it.
void chooseByKeys(QComboBox& combo, int index)
{
    // Each arrow key moves the list one entry. The index must be one of the list's entries, or the
    // matching loop never ends.
    combo.setFocus(Qt::TabFocusReason);
    while (combo.currentIndex() > index)
        QTest::keyClick(&combo, Qt::Key_Up);
    while (combo.currentIndex() < index)
        QTest::keyClick(&combo, Qt::Key_Down);
}

// Ctrl+click on each selected row: the fields then show a blank entry.
void deselectAll(CListCtrlEx& list)
{
    // Each click lands on the centre of the row's column-1 cell, holding Ctrl.
    for (const int row : list.GetSelectedRows())
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.visualRect(list.model()->index(row, 1)).center());
    ASSERT_TRUE(list.GetSelectedRows().isEmpty()) << "Ctrl+click took the selection away";
}

// Returns the texts of one column, from the top row down.
QStringList column(const CListCtrlEx& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts << list.GetItemText(row, column);
    return texts;
}

// One list dialog, its page and how a user works it.
class ListDialogDriver {
public:
    // Each kind of list dialog gets a subclass. runRow drives all of them the same way through
    // these calls.
    virtual ~ListDialogDriver() = default;
    virtual QString title() const = 0;
    // Each change reaches the model at once: no run to drop.
    virtual bool storesAtOnce() const { return false; }
    // How the entry shows in the lists (its address, number or name).
    virtual QString shown(Entry entry) const = 0;
    // Records every box the page or dialog raises and gives out the answers queued for those
    // boxes.
    virtual RecordingMessageBoxService& boxes() = 0;
    // Clicks the page's button; the steps run inside the dialog it opens.
    virtual bool open(const std::function<void(CListEditDlg&)>& steps) = 0;
    // Types the entry into the fields, no entry of the list selected.
    virtual void type(CListEditDlg& dialog, Entry entry) = 0;
    virtual QWidget& addButton(CListEditDlg& dialog) = 0;
    virtual QWidget& wayOut(CListEditDlg& dialog) = 0;
    // What the dialog's list shows, and after it closed, what the page or the model keeps.
    virtual QStringList dialogList(CListEditDlg& dialog) = 0;
    virtual QStringList kept() = 0;

    QStringList shown(const Entries& entries) const
    {
        QStringList texts;
        for (const Entry entry : entries)
            texts << shown(entry);
        return texts;
    }
};

// ---- the recipient editors, over their alarm pages ----

struct RecipientTexts {
    // Both arrays are indexed by Entry.
    const char* address[3];
    const char* name[3];
};

// One driver serves both the e-mail and the SMS alarm pages. Only the control ids, the texts and
// the way the first entry is stored differ.
template <class Page, class Item>
class RecipientDriver : public ListDialogDriver {
public:
    // One alarm entry holding First is stored before Show, so the page starts with First as its
    // only recipient.
    RecipientDriver(QString title, TreeNodeInfo node, ControlId pageButton, ControlId pageDisplay, RecipientTexts texts,
                    std::function<void(CDataCenter&, Item)> addItem)
        : title_(std::move(title)), pageButton_(pageButton), pageDisplay_(pageDisplay), texts_(texts)
    {
        // A default item is handed over by value. addItem fills its own copy and appends it to the
        // model.
        Item item;
        addItem(harness_.model(), item);
        harness_.Show(node);
        harness_.page().activateWindow();
    }
    QString title() const override { return title_; }
    QString shown(Entry entry) const override { return QString::fromLatin1(texts_.address[int(entry)]); }
    RecordingMessageBoxService& boxes() override { return harness_.boxes(); }
    bool open(const std::function<void(CListEditDlg&)>& steps) override
    {
        return ClickAndRunOpened(*harness_.page().control(pageButton_),
                                 [&](QDialog& dialog) { steps(dynamic_cast<CListEditDlg&>(dialog)); });
    }
    void type(CListEditDlg& dialog, Entry entry) override
    {
        // Kind() supplies the dialog's control ids, so the same steps work for both recipient
        // editors.
        const RecipientEditorKind& kind = dynamic_cast<CRecipientEditDlg&>(dialog).Kind();
        // The selection is removed first, so the fields hold a blank entry rather than the
        // selected recipient.
        ASSERT_NO_FATAL_FAILURE(deselectAll(*dialog.item<CListCtrlEx>(kind.list)));
        retype(*dialog.control(kind.addressEdit), QString::fromLatin1(texts_.address[int(entry)]));
        retype(*dialog.control(kind.nameEdit), QString::fromLatin1(texts_.name[int(entry)]));
    }
    QWidget& addButton(CListEditDlg& dialog) override
    {
        return *dialog.control(dynamic_cast<CRecipientEditDlg&>(dialog).Kind().addButton);
    }
    QWidget& wayOut(CListEditDlg& dialog) override
    {
        return *dialog.control(dynamic_cast<CRecipientEditDlg&>(dialog).Kind().okButton);
    }
    QStringList dialogList(CListEditDlg& dialog) override
    {
        // Column 2 of the recipient list holds the address that is compared with shown().
        return column(*dialog.item<CListCtrlEx>(dynamic_cast<CRecipientEditDlg&>(dialog).Kind().list), 2);
    }
    // The page's display: each address, with "(name)" after it.
    QStringList kept() override
    {
        QStringList addresses;
        for (const QString& shownRecipient : harness_.page().itemText(pageDisplay_).split(u';', Qt::SkipEmptyParts))
            addresses << shownRecipient.section(u'(', 0, 0);
        return addresses;
    }

private:
    QString title_;
    ControlId pageButton_;
    ControlId pageDisplay_;
    RecipientTexts texts_;
    PageHarness<Page> harness_;
};

// The First texts match what mailDriver stores, so shown(F) equals the recipient the page lists at
// the start.
const RecipientTexts kMailTexts{{"first@waterco.example", "added@waterco.example", "typed@waterco.example"},
                                {"First One", "Added One", "Typed Two"}};
const RecipientTexts kPhoneTexts{{"+4930100", "+4930200", "+4930300"}, {"First One", "Added One", "Typed Two"}};

std::unique_ptr<ListDialogDriver> mailDriver()
{
    return std::make_unique<RecipientDriver<CAlarmEmail, ALARM_MAIL_ITEM_SETTINGS>>(
        QStringLiteral("E-mail Recipients"), NodeFor(ServiceId::AlarmMail, QStringLiteral("E-mail Alarm")),
        AlarmEmailIds::kButtonRecipients, AlarmEmailIds::kEditRecipients, kMailTexts,
        [](CDataCenter& model, ALARM_MAIL_ITEM_SETTINGS entry) {
            // Name, To and ContactName give the stored entry the First address and name from
            // kMailTexts.
            entry.Name = QStringLiteral("Druckalarm");
            entry.To = QStringLiteral("first@waterco.example");
            entry.ContactName = QStringLiteral("First One");
            model.AlarmMail.Entries.append(entry);
        });
}

std::unique_ptr<ListDialogDriver> phoneDriver()
{
    return std::make_unique<RecipientDriver<CAlarmSMS, ALARM_SMS_ITEM_SETTINGS>>(
        QStringLiteral("Phone Numbers"), NodeFor(ServiceId::AlarmSms, QStringLiteral("SMS")),
        AlarmSmsIds::kButtonRecipients, AlarmSmsIds::kEditRecipients, kPhoneTexts,
        [](CDataCenter& model, ALARM_SMS_ITEM_SETTINGS entry) {
            // The phone number and name are the First texts of kPhoneTexts.
            entry.Name = QStringLiteral("Druckalarm");
            entry.Phone = QStringLiteral("+4930100");
            entry.PhoneName = QStringLiteral("First One");
            model.AlarmSms.Entries.append(entry);
        });
}

// ---- the HART sensors of channel 0 of the HART page; a sensor is told by its polling address ----

class HartDriver : public ListDialogDriver {
public:
    // The project is built, the HART node is shown with channel 0 selected, and the first sensor
    // is added through the dialog. The rows then all start from a list holding only First.
    HartDriver()
    {
        EXPECT_TRUE(ChannelFixture::BuildEveryModuleProject(harness_.model()));
        harness_.Show(ChannelFixture::NodeOf(ChannelFixture::kHART, 8, 5));
        harness_.page().SelectChannels({0});
        harness_.page().activateWindow();
        // The first sensor made as a user makes it.
        EXPECT_TRUE(open([this](CListEditDlg& dialog) {
            type(dialog, F);
            QTest::mouseClick(&addButton(dialog), Qt::LeftButton);
            QTest::mouseClick(&wayOut(dialog), Qt::LeftButton);
        }));
        // This checks that the setup did store the first sensor.
        EXPECT_EQ(kept(), QStringList{shown(F)});
        harness_.Forget();
    }
    QString title() const override { return QStringLiteral("HART Sensors"); }
    // A sensor is shown by its polling address: 1, 2 or 3.
    QString shown(Entry entry) const override { return QString::number(kAddress[int(entry)]); }
    RecordingMessageBoxService& boxes() override { return harness_.boxes(); }
    bool open(const std::function<void(CListEditDlg&)>& steps) override
    {
        return ClickAndRunOpened(*harness_.page().control(HARTPage::kButtonSensors),
                                 [&](QDialog& dialog) { steps(dynamic_cast<CListEditDlg&>(dialog)); });
    }
    void type(CListEditDlg& dialog, Entry entry) override
    {
        ASSERT_NO_FATAL_FAILURE(deselectAll(*dialog.item<CListCtrlEx>(HARTSensorDialog::kListSensors)));
        // The address value is used as the combo index, so entry n of the address list must be
        // address n.
        chooseByKeys(*dialog.item<QComboBox>(HARTSensorDialog::kComboAddress), kAddress[int(entry)]);
    }
    QWidget& addButton(CListEditDlg& dialog) override { return *dialog.control(HARTSensorDialog::kButtonAdd); }
    QWidget& wayOut(CListEditDlg& dialog) override { return *dialog.control(HARTSensorDialog::kButtonOK); }
    QStringList dialogList(CListEditDlg& dialog) override
    {
        constexpr int kAddressColumn = 4;
        return column(*dialog.item<CListCtrlEx>(HARTSensorDialog::kListSensors), kAddressColumn);
    }
    QStringList kept() override
    {
        HARTAISetting record;
        // The HART slot's settings are expected to be found, with a return of 1. Channel 0's
        // sensors are listed in stored order.
        EXPECT_EQ(harness_.model().GetHARTAISetting(ChannelFixture::kHART.slot, record), 1);
        QStringList addresses;
        for (const HARTSensorEntry& sensor : record.Channels.at(0).Sensors)
            addresses << QString::number(sensor.Address);
        return addresses;
    }

private:
    static constexpr int kAddress[] = {1, 2, 3};
    PageHarness<CDevCfgHART> harness_;
};

// ---- the commands of the Modbus master's first device; a command is told by its name ----

class CommandDriver : public ListDialogDriver {
public:
    // An Ethernet meter is added and the page is shown. Tags are made for each command name, and
    // the first command is added through the dialog before any row runs.
    CommandDriver()
    {
        EXPECT_TRUE(ModbusPageSupport::AddEthernetMeter(harness_.model()));
        harness_.Show(NodeFor(ServiceId::ModbusMaster, QStringLiteral("Modbus Master")));
        harness_.page().activateWindow();
        for (const char* name : kNames)
            tags_.push_back(ModbusPageSupport::AddTags(harness_.model(), QString::fromLatin1(name), 4, 1));
        EXPECT_TRUE(open([this](CListEditDlg& dialog) {
            type(dialog, F);
            QTest::mouseClick(&addButton(dialog), Qt::LeftButton);
            QTest::mouseClick(&wayOut(dialog), Qt::LeftButton);
        }));
        EXPECT_EQ(kept(), QStringList{shown(F)});
        harness_.Forget();
    }
    QString title() const override { return QStringLiteral("External Device Settings"); }
    // This driver stores each change at once, so runRow reads the storesAtOnce column of the table
    // for it.
    bool storesAtOnce() const override { return true; }
    QString shown(Entry entry) const override { return QString::fromLatin1(kNames[int(entry)]); }
    RecordingMessageBoxService& boxes() override { return harness_.boxes(); }
    bool open(const std::function<void(CListEditDlg&)>& steps) override
    {
        return ClickAndRunOpened(*harness_.page().control(ModbusMasterIds::kButtonCommands),
                                 [&](QDialog& dialog) { steps(dynamic_cast<CListEditDlg&>(dialog)); });
    }
    // Its name, function, scan rate and its own tag, handed over as the tag chooser hands it.
    void type(CListEditDlg& dialog, Entry entry) override
    {
        using namespace ExternalDeviceIds;
        auto& editor = dynamic_cast<CExternalDeviceSettingDlg&>(dialog);
        ASSERT_NO_FATAL_FAILURE(deselectAll(*editor.item<CListCtrlEx>(kListCommands)));
        // The enum value ReadHoldingRegisters is used directly as the index into the function
        // list.
        chooseByKeys(*editor.item<QComboBox>(kComboFunction), ModbusCommandLayout::Function::ReadHoldingRegisters);
        retype(*editor.control(kEditName), shown(entry));
        retype(*editor.control(kEditScanRate), QStringLiteral("500"));
        // The tags are handed over as the tag chooser hands them. The entry picks its own set from
        // tags_.
        editor.SetChosenTags(tags_[size_t(entry)]);
    }
    QWidget& addButton(CListEditDlg& dialog) override { return *dialog.control(ExternalDeviceIds::kButtonAdd); }
    QWidget& wayOut(CListEditDlg& dialog) override { return *dialog.control(ExternalDeviceIds::kButtonClose); }
    QStringList dialogList(CListEditDlg& dialog) override
    {
        // Column 1 of the command list holds the command name.
        return column(*dialog.item<CListCtrlEx>(ExternalDeviceIds::kListCommands), 1);
    }
    QStringList kept() override
    {
        QStringList names;
        // Lists the first device's commands in stored order.
        for (const MODBUS_COMMAND_SETTINGS& command : harness_.model().ModbusMasterDevices.at(0).Commands)
            names << command.Name;
        return names;
    }

private:
    static constexpr const char* kNames[] = {"Druck lesen", "Fluss lesen", "Pegel lesen"};
    PageHarness<CModbusMasterDlg> harness_;
    std::vector<std::vector<TagRecord>> tags_;
};

// ---- the table ----

enum class Asked { Nothing, AddTyped, DropList, DropTyped, DropAll };

// Returns the language-string id of each question, which runRow formats with the dialog's title.
// Nothing gives 0, and that text is built but never compared, because no box is expected then.
unsigned questionId(Asked asked)
{
    switch (asked) {
    case Asked::AddTyped:
        return 9760;
    case Asked::DropList:
        return 9762;
    case Asked::DropTyped:
        return 9763;
    case Asked::DropAll:
        return 9764;
    case Asked::Nothing:
        break;
    }
    return 0;
}

// What a row expects: which question is asked, whether the dialog stays open, and the list
// afterwards.
struct Outcome {
    Asked asked;
    bool stays;
    Entries list; // kept after the dialog closed, or shown by the dialog that stays
};

// OK or Close; Escape, and the window's close as Escape.
enum class Way { OkOrClose, Escape };

// Each row holds two expected outcomes. runRow picks one by the driver's storesAtOnce().
struct Row {
    Way way;
    int answer;
    bool added;
    bool typed;
    Outcome keptUntilOk;  // E-mail Recipients, Phone Numbers, HART Sensors
    Outcome storesAtOnce; // External Device Settings
};

// Short names for the columns of kRows.
constexpr Way B = Way::OkOrClose;
constexpr Way E = Way::Escape;
constexpr int Y = IDYES;
constexpr int N = IDNO;
constexpr int C = IDCANCEL;
constexpr bool kAdded = true;
constexpr bool kTyped = true;
constexpr Asked kNothing = Asked::Nothing;
constexpr Asked kAdd = Asked::AddTyped;
constexpr Asked kDropList = Asked::DropList;
constexpr Asked kDropTyped = Asked::DropTyped;
constexpr Asked kDropAll = Asked::DropAll;
constexpr bool kStays = true;
constexpr bool kCloses = false;

// clang-format off
const Row kRows[] = {
    // OK or Close: only what was typed is asked about; No drops only that.
    {B, Y, false,  false,  {kNothing, kCloses, {F}},          {kNothing, kCloses, {F}}},
    {B, N, false,  false,  {kNothing, kCloses, {F}},          {kNothing, kCloses, {F}}},
    {B, C, false,  false,  {kNothing, kCloses, {F}},          {kNothing, kCloses, {F}}},
    {B, Y, kAdded, false,  {kNothing, kCloses, {F, A}},       {kNothing, kCloses, {F, A}}},
    {B, N, kAdded, false,  {kNothing, kCloses, {F, A}},       {kNothing, kCloses, {F, A}}},
    {B, C, kAdded, false,  {kNothing, kCloses, {F, A}},       {kNothing, kCloses, {F, A}}},
    {B, Y, false,  kTyped, {kAdd,     kCloses, {F, T}},       {kAdd,     kCloses, {F, T}}},
    {B, N, false,  kTyped, {kAdd,     kCloses, {F}},          {kAdd,     kCloses, {F}}},
    {B, C, false,  kTyped, {kAdd,     kStays,  {F}},          {kAdd,     kStays,  {F}}},
    {B, Y, kAdded, kTyped, {kAdd,     kCloses, {F, A, T}},    {kAdd,     kCloses, {F, A, T}}},
    {B, N, kAdded, kTyped, {kAdd,     kCloses, {F, A}},       {kAdd,     kCloses, {F, A}}},
    {B, C, kAdded, kTyped, {kAdd,     kStays,  {F, A}},       {kAdd,     kStays,  {F, A}}},
    // Escape and the window's close: the run dropped after asking; where each change is stored at
    // once, Close.
    {E, Y, false,  false,  {kNothing,   kCloses, {F}},        {kNothing, kCloses, {F}}},
    {E, N, false,  false,  {kNothing,   kCloses, {F}},        {kNothing, kCloses, {F}}},
    {E, C, false,  false,  {kNothing,   kCloses, {F}},        {kNothing, kCloses, {F}}},
    {E, Y, kAdded, false,  {kDropList,  kCloses, {F}},        {kNothing, kCloses, {F, A}}},
    {E, N, kAdded, false,  {kDropList,  kStays,  {F, A}},     {kNothing, kCloses, {F, A}}},
    {E, C, kAdded, false,  {kDropList,  kStays,  {F, A}},     {kNothing, kCloses, {F, A}}},
    {E, Y, false,  kTyped, {kDropTyped, kCloses, {F}},        {kAdd,     kCloses, {F, T}}},
    {E, N, false,  kTyped, {kDropTyped, kStays,  {F}},        {kAdd,     kCloses, {F}}},
    {E, C, false,  kTyped, {kDropTyped, kStays,  {F}},        {kAdd,     kStays,  {F}}},
    {E, Y, kAdded, kTyped, {kDropAll,   kCloses, {F}},        {kAdd,     kCloses, {F, A, T}}},
    {E, N, kAdded, kTyped, {kDropAll,   kStays,  {F, A}},     {kAdd,     kCloses, {F, A}}},
    {E, C, kAdded, kTyped, {kDropAll,   kStays,  {F, A}},     {kAdd,     kStays,  {F, A}}},
};
// clang-format on

// What an answer's words promise, found in the question asked.
enum class Promise { AddsTyped, KeepsListAsItStands, DropsRun, Stays };
// A phrase is checked only when the answer given is this answer and the question asked contains
// the phrase.
struct Words {
    int answer;
    const char* phrase;
    Promise promise;
};
// A question may contain more than one phrase. Each phrase that matches the answer given is
// checked.
const Words kWords[] = {
    {IDYES, "Yes adds it to the list and closes the dialog, keeping the list", Promise::AddsTyped},
    {IDNO, "No discards only what was typed and closes the dialog, keeping the list as it stands",
     Promise::KeepsListAsItStands},
    {IDCANCEL, "Cancel stays in the dialog", Promise::Stays},
    {IDYES, "Yes discards every change made since the dialog opened", Promise::DropsRun},
    {IDYES, "the list stays as it was when the dialog opened", Promise::DropsRun},
    {IDNO, "No stays in the dialog", Promise::Stays},
};

enum class Kind { Mail, Phone, Hart, Commands };

// A new driver is made for each run of a row, so every run starts from a page that lists only
// First.
std::unique_ptr<ListDialogDriver> makeDriver(Kind kind)
{
    switch (kind) {
    case Kind::Mail:
        return mailDriver();
    case Kind::Phone:
        return phoneDriver();
    case Kind::Hart:
        return std::make_unique<HartDriver>();
    case Kind::Commands:
        return std::make_unique<CommandDriver>();
    }
    // Reached only for a value outside Kind.
    return nullptr;
}

class ListDialogWaysOutTest : public testing::TestWithParam<Kind> {
protected:
    // The words of the question asked promise of the answer given what the dialog then did.
    static void expectWordsKept(const QString& question, int answer, const QStringList& listWhenAsked,
                                const QStringList& opened, const QStringList& typed, bool stayed,
                                const QStringList& after)
    {
        // Counts the phrases that matched, to detect an answer the question's words never mention.
        int promises = 0;
        for (const Words& words : kWords) {
            if (words.answer != answer || !question.contains(QLatin1String(words.phrase)))
                continue;
            ++promises;
            SCOPED_TRACE(words.phrase);
            switch (words.promise) {
            case Promise::AddsTyped:
                EXPECT_FALSE(stayed);
                // For example, if {F, A} was listed when asked and T was typed, the list
                // afterwards must be {F, A, T}.
                EXPECT_EQ(after, listWhenAsked + typed);
                break;
            case Promise::KeepsListAsItStands:
                EXPECT_FALSE(stayed);
                EXPECT_EQ(after, listWhenAsked);
                break;
            case Promise::DropsRun:
                EXPECT_FALSE(stayed);
                // Dropping the run restores the list the dialog opened with, which is {F}.
                EXPECT_EQ(after, opened);
                break;
            case Promise::Stays:
                EXPECT_TRUE(stayed);
                EXPECT_EQ(after, listWhenAsked);
                break;
            }
        }
        // A box of Yes and No offers no Cancel: an answer it does not offer leaves the user where he was.
        if (promises == 0) {
            EXPECT_EQ(answer, IDCANCEL) << "the words say nothing of " << DialogAnswerName(answer);
            EXPECT_TRUE(stayed);
        }
    }
    // One row, left the way given: the question asked, the buttons it offers and the list after.
    void runRow(const Row& row, DialogLeave how)
    {
        // Names the way out, the answer and the two flags, so a failure points to its exact run.
        SCOPED_TRACE(testing::Message() << DialogLeaveName(how) << ", " << DialogAnswerName(row.answer) << ", "
                                        << (row.added ? "an entry added" : "none added") << ", "
                                        << (row.typed ? "an entry typed" : "none typed"));
        const std::unique_ptr<ListDialogDriver> driver = makeDriver(GetParam());
        // The recipient and HART drivers read keptUntilOk. The command driver reads storesAtOnce.
        const Outcome& expected = driver->storesAtOnce() ? row.storesAtOnce : row.keptUntilOk;
        QStringList listWhenAsked;
        QStringList after;
        QStringList asked;
        unsigned buttons = 0;
        bool stayed = false;
        // These steps run inside the opened dialog. An ASSERT in them returns from this lambda
        // only.
        const bool opened = driver->open([&](CListEditDlg& dialog) {
            if (row.added) {
                ASSERT_NO_FATAL_FAILURE(driver->type(dialog, A));
                QTest::mouseClick(&driver->addButton(dialog), Qt::LeftButton);
                // Add must have put A after F in the dialog's list before the way out is tried.
                ASSERT_EQ(driver->dialogList(dialog), driver->shown(Entries{F, A})) << "Add took it";
            }
            if (row.typed) {
                ASSERT_NO_FATAL_FAILURE(driver->type(dialog, T));
            }
            // The dialog must report an entry that was typed and not added exactly when this row
            // typed one.
            ASSERT_EQ(dialog.HasUnaddedEntry(), row.typed);
            // No box may have appeared yet, so every box recorded from here on comes from the way
            // out.
            ASSERT_EQ(driver->boxes().texts(), QStringList{});
            // The list is taken just before leaving. It is the list the question's words refer to.
            listWhenAsked = driver->dialogList(dialog);
            // The answer is queued before leaving, so the box the way out raises takes it without
            // waiting.
            driver->boxes().QueueAnswer(row.answer);
            LeaveDialog(dialog, how, &driver->wayOut(dialog));
            asked = driver->boxes().texts();
            // value(0) returns a default box when nothing was asked. The buttons are compared only
            // when a question is expected.
            buttons = driver->boxes().boxes().value(0).flags & kMessageBoxButtonsMask;
            // A dialog still visible after the way out means the answer kept the user in it.
            stayed = dialog.isVisible();
            if (stayed) {
                after = driver->dialogList(dialog);
                EXPECT_TRUE(dialog.HasUnaddedEntry() || !row.typed) << "what was typed stays";
                // The dialog is closed here, so open() returns and the next row can run.
                dialog.done(IDCANCEL); // the test is done with it
            }
        });
        ASSERT_TRUE(opened);
        // Once the dialog has closed, the list comes from the page's display or the model,
        // whichever the driver keeps.
        if (!stayed)
            after = driver->kept();

        // The expected question is the language string with the dialog's title filled in.
        const QString question = FormatLangString(questionId(expected.asked), driver->title());
        EXPECT_EQ(asked, expected.asked == kNothing ? QStringList{} : QStringList{question});
        if (expected.asked != kNothing) {
            // Only the question about a typed entry offers Cancel. Every drop question offers Yes
            // and No.
            EXPECT_EQ(buttons, expected.asked == kAdd ? MB_YESNOCANCEL : MB_YESNO);
        }
        EXPECT_EQ(stayed, expected.stays);
        EXPECT_EQ(after, driver->shown(expected.list));
        // The words are checked only when exactly one box was asked. Each run raises at most one.
        if (asked.size() == 1)
            expectWordsKept(asked.front(), row.answer, listWhenAsked, driver->shown(Entries{F}),
                            driver->shown(Entries{T}), stayed, after);
    }
};

// Rows for OK or Close run once. Escape rows run twice, once with Escape and once with the
// window's close.
std::vector<DialogLeave> leavesOf(Way way)
{
    if (way == Way::OkOrClose)
        return {DialogLeave::Button};
    return {DialogLeave::Escape, DialogLeave::WindowClose};
}

// For each dialog, the 12 button rows run once and the 12 Escape rows run twice each, 36 runs in
// all.
TEST_P(ListDialogWaysOutTest, EachWayOutAsksInWordsThatSayWhatEachAnswerDoesAndDoesIt)
{
    for (const Row& row : kRows) {
        for (const DialogLeave how : leavesOf(row.way))
            runRow(row, how);
    }
}

std::string kindName(const testing::TestParamInfo<Kind>& info)
{
    // The names are indexed by the enum's value, so they must stay in the same order as Kind.
    const char* names[] = {"EmailRecipients", "PhoneNumbers", "HartSensors", "ExternalDeviceCommands"};
    return names[int(info.param)];
}

// Each of the four drivers runs the whole table, under the name kindName gives it.
INSTANTIATE_TEST_SUITE_P(FourListDialogs, ListDialogWaysOutTest,
                         testing::Values(Kind::Mail, Kind::Phone, Kind::Hart, Kind::Commands), kindName);

} // namespace
