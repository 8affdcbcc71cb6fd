// The DNP3 master page and its advanced settings dialog: what is shown, one report for every bad
// field, what Apply and Store write into the model, and the limits of DefaultSettings.ini.
#include "CDNP3AdvanceSettingDlg.h"
#include "CDNP3OneMasterDlg.h"
#include "ConfigFiles.h"
#include "FieldLabel.h"
#include "ListPageStrings.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "Validation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace Dnp3MasterPage;

// Node caption shown with id 129 by every page test; AppliedLine joins it to the service name, so
// a test that shows the page again must pass this same text for the expected log line to match.
const QString kNodeText = QStringLiteral("DNP3");

// The page whose advanced dialog is replaced by a store into the model.
class ScriptedMasterPage : public CDNP3OneMasterDlg {
public:
    using CDNP3OneMasterDlg::CDNP3OneMasterDlg;
    // Empty by default, so RunAdvancedDialog returns false and nothing is stored; a test sets it
    // to write into the data center and return true, which stands for the dialog's Store.
    std::function<bool(CDataCenter&)> advanced;

protected:
    // Replaces the modal dialog so a press of Advanced runs the test's function on the page's own
    // data center without waiting for a user.
    bool RunAdvancedDialog() override { return advanced ? advanced(*GetDataCenter()) : false; }
};

// SetUp shows node 129 before each test, so every test starts on a shown page; a test that edits
// the model first shows the node again so the controls read the change.
class Dnp3MasterPageTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(NodeFor(129, kNodeText)); }

    // Returns a reference into the harness model, so it reads what Apply has written up to that
    // moment; tests copy it into `before` to freeze a state.
    const DNP3_OUTSTATION_SETTINGS& Stored() { return harness.model().GetDnp3Outstation(); }
    // Takes front() of Masters, so it needs the list to hold at least one master; the page tests
    // only check the first master.
    const DNP3_MASTER_ITEM_SETTINGS& StoredMaster() { return Stored().Masters.front(); }
    QString Text(int id) { return harness.page().itemText(id); }
    // Expected log line after a successful Apply: the outstation service's resource name, a space
    // and the node text, put into the modified-entry format with 0.
    QString AppliedLine()
    {
        const QString caption = harness.model().GetResourceName(ServiceId::Dnp3Outstation) + " " + kNodeText;
        return FormatLangString(kStringEntryModified, caption, 0);
    }

    PageHarness<ScriptedMasterPage> harness;
};

// A control id with no entry in its template fails here by name rather than later as a missing
// widget in another test.
TEST(Dnp3MasterTemplates, EveryControlIsInItsTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
    ExpectControlsMatchTemplate(Dnp3AdvancedDialog::kTemplate, Dnp3AdvancedDialog::kControls);
}

TEST_F(Dnp3MasterPageTest, AnEmptyMasterIPIsShownAndStoredAsTheAnyAddress)
{
    // The IP is cleared in the model before the page is shown again, so the page loads an empty
    // text.
    harness.model().GetDnp3Outstation().Masters.front().MasterIP.clear();
    harness.Show(NodeFor(129, kNodeText));
    EXPECT_EQ(Text(kEditMasterIP), "0.0.0.0");
    // Range label for the local address when no settings file gives other limits.
    EXPECT_EQ(Text(kRangeLocalAddr), "(0-65519)");
    harness.Press(kButtonApply);
    // No message box was raised, so the Apply went through and wrote the fields below.
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(StoredMaster().MasterIP, "0.0.0.0");
    EXPECT_EQ(harness.logLines(), QStringList{AppliedLine()});
    harness.Screenshot(QStringLiteral("dnp3-master-page"));
}

TEST_F(Dnp3MasterPageTest, ApplyWritesTheFieldsAndKeepsTheAdvancedOnes)
{
    // Written straight into the model as if the advanced dialog had stored it; the page has no
    // control for it, so Apply must leave it as it is.
    harness.model().GetDnp3Outstation().Masters.front().FragmentMaxSize = 2048;
    harness.Set({{kCheckEnable, true},
                 {kEditName, QString("Control room")},
                 {kEditLocalAddr, QString("10")},
                 {kEditLocalPort, QString("20000")},
                 {kEditDestAddr, QString("3")},
                 {kCheckUnsolicited, true},
                 {kEditMasterIP, QString("127.0.0.1")},
                 {kEditDestPort, QString("20001")}});
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(Stored().LocalAddr, 10);
    EXPECT_EQ(Stored().LocalPort, 20000);
    EXPECT_EQ(StoredMaster().EnableDnp3Master, 1);
    EXPECT_EQ(StoredMaster().Name, "Control room");
    EXPECT_EQ(StoredMaster().DestinationAddr, 3);
    EXPECT_EQ(StoredMaster().EnableUnsolicited, 1);
    EXPECT_EQ(StoredMaster().MasterIP, "127.0.0.1");
    EXPECT_EQ(StoredMaster().DestinationPort, 20001);
    EXPECT_EQ(StoredMaster().FragmentMaxSize, 2048) << "a value stored by the advanced dialog meanwhile";

    // A cleared edit is no entry: it is refused, even where 0 lies within the range.
    harness.Set({{kEditLocalAddr, QString("")}});
    harness.Press(kButtonApply);
    EXPECT_EQ(harness.messages(), QStringList{QStringLiteral("No entry in \"Local address\": this field needs a value.\r\n")});
    // Still 10 from the first Apply, so the refused Apply wrote nothing.
    EXPECT_EQ(Stored().LocalAddr, 10);
}

TEST_F(Dnp3MasterPageTest, BadFieldsGiveOneBoxWithTheFocusOnTheFirst)
{
    // Copied once after SetUp; every case shows the node again and must end with the model
    // unchanged, so one snapshot serves all four cases.
    const DNP3_OUTSTATION_SETTINGS before = Stored();
    const struct {
        const char* name;
        std::vector<ControlInput> inputs;
        QString lines;
        int focus;
    } cases[] = {
        {"port and address",
         {{kEditLocalPort, QString("70000")}, {kEditDestAddr, QString("x")}, {kEditLocalAddr, QString("5")}},
         FormatRangeErrorLine("Local port", 0, 65519) +
             QStringLiteral("Destination address: \"x\" is no number this field takes. Type it in the digits 0-9, "
                            "with a \"-\" only in front (such as 250).\r\n"),
         kEditLocalPort},
        {"master IP is not an IPv4 text",
         {{kCheckUnsolicited, true}, {kEditMasterIP, QString("300.1.1.1")}, {kEditDestPort, QString("-1")}},
         FormatInvalidItemLine("Master IP") + FormatRangeErrorLine("Destination port", 0, 65519),
         kEditMasterIP},
        {"empty master IP",
         {{kCheckUnsolicited, true}, {kEditMasterIP, QString("")}},
         FormatNoEntryLine("Master IP"),
         kEditMasterIP},
        {"unsolicited off, bad port still blocks",
         {{kCheckUnsolicited, false}, {kEditDestPort, QString("65520")}},
         FormatRangeErrorLine("Destination port", 0, 65519),
         0}, // a disabled edit takes no focus
    };
    // Cases run in order on the same page; the expected lines follow the order of the checks, not
    // the order in which the inputs were typed (the first case types the port first and the
    // address last, and 5 gives no line).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing again reloads the controls from the model, so inputs of the previous case do not
        // carry over.
        harness.Show(NodeFor(129, kNodeText));
        for (const ControlInput& input : c.inputs)
            SetControl(harness.page(), input);
        harness.Press(kButtonApply);
        // A single string in the list: all lines of one Apply go into one message box.
        EXPECT_EQ(harness.messages(), QStringList{c.lines});
        // Focus 0 marks the case whose first bad field, the destination port, is disabled while
        // unsolicited responses are off, so no focus is checked.
        if (c.focus != 0) {
            EXPECT_EQ(harness.page().window()->focusWidget(), harness.page().control(c.focus));
        }
        EXPECT_TRUE(Stored() == before);
        // Nothing is logged, since a refused Apply writes nothing.
        EXPECT_TRUE(harness.logLines().isEmpty());
    }
}

TEST_F(Dnp3MasterPageTest, UnsolicitedResponsesEnableTheMasterAddressControls)
{
    // Turns the box on, then off, and after each change expects all four controls to follow it;
    // the id is printed on failure.
    for (bool on : {true, false}) {
        harness.Set({{kCheckUnsolicited, on}});
        for (int id : {int(kEditMasterIP), int(kEditDestPort), int(kLabelMasterIP), int(kRangeDestPort)})
            EXPECT_EQ(harness.page().control(id)->isEnabled(), on) << id;
    }
}

TEST_F(Dnp3MasterPageTest, StoredAdvancedSettingsApplyThePageToo)
{
    // Writes 512 and returns true, standing for a dialog closed after Store.
    const auto storeFragment = [](CDataCenter& model) {
        model.GetDnp3Outstation().Masters.front().FragmentMaxSize = 512;
        return true;
    };
    harness.page().advanced = storeFragment;
    harness.Set({{kEditLocalAddr, QString("7")}});
    // With a valid page field, Advanced also applies the page: the local address 7 and the
    // dialog's 512 are both stored, and two applied lines are logged.
    harness.Press(kButtonAdvanced);
    EXPECT_EQ(Stored().LocalAddr, 7);
    EXPECT_EQ(StoredMaster().FragmentMaxSize, 512);
    EXPECT_EQ(harness.logLines(), (QStringList{AppliedLine(), AppliedLine()}));

    // The page is shown again and given 99999, outside the 0-65519 range, so the page's Apply is
    // refused while the dialog still stores.
    harness.Show(NodeFor(129, kNodeText));
    harness.Set({{kEditLocalAddr, QString("99999")}});
    harness.page().advanced = [](CDataCenter& model) {
        model.GetDnp3Outstation().Masters.front().FragmentMaxSize = 256;
        return true;
    };
    harness.Press(kButtonAdvanced);
    EXPECT_EQ(StoredMaster().FragmentMaxSize, 256) << "the dialog's store stays";
    // Still 7: the page part was refused with one message, and the log holds one applied line, not
    // two.
    EXPECT_EQ(Stored().LocalAddr, 7);
    EXPECT_EQ(harness.messages().size(), 1);
    EXPECT_EQ(harness.logLines(), QStringList{AppliedLine()});

    // Clears what was recorded so that the empty log and messages checked below come from the last
    // press only.
    harness.Forget();
    harness.page().advanced = [](CDataCenter&) { return false; }; // closed without storing
    harness.Press(kButtonAdvanced);
    // The edit still holds 99999, yet no message appears: when the dialog reports false, the page
    // is not applied at all.
    EXPECT_TRUE(harness.logLines().isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty());
}

// ---- the advanced dialog ----

using namespace Dnp3AdvancedDialog;

// Points the program folder at a DefaultSettings.ini of the test while records are built.
class ScopedDefaultSettings {
public:
    // Saves the current program folder and points it at a new temporary folder; with a null text
    // the folder holds no DefaultSettings.ini, so built-in fallback limits apply.
    explicit ScopedDefaultSettings(const QByteArray* text) : previous_(ProgramDirectory())
    {
        SetProgramDirectory(dir_.path());
        if (!text)
            return;
        QFile out(QDir(dir_.path()).filePath(QStringLiteral("DefaultSettings.ini")));
        // The file closes when `out` goes out of scope at the end of the constructor, so its text
        // is on disk before any record reads it.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*text);
    }
    // The destructor body runs before the members are destroyed, so the old folder is restored
    // before the temporary folder is removed.
    ~ScopedDefaultSettings() { SetProgramDirectory(previous_); }

private:
    QString previous_;
    QTemporaryDir dir_;
};

class Dnp3AdvancedDialogTest : public testing::Test {
protected:
    // The inner block limits the settings folder to the building of the record and the dialog,
    // which read their limits then; Create and show run after the old folder is back.
    void Open(const QByteArray* settings = nullptr)
    {
        {
            ScopedDefaultSettings scoped(settings);
            outstation = std::make_unique<DNP3_OUTSTATION_SETTINGS>();
            dialog = std::make_unique<CDNP3AdvanceSettingDlg>(0, outstation.get());
        }
        // A fatal assertion in this helper returns only from Open, so a test calling it goes on
        // unless it checks for failure itself.
        ASSERT_TRUE(dialog->Create());
        dialog->show();
    }
    void Set(std::initializer_list<ControlInput> inputs)
    {
        for (const ControlInput& input : inputs)
            SetControl(*dialog, input);
    }
    const DNP3_MASTER_ITEM_SETTINGS& Stored() { return outstation->Masters.front(); }

    RecordingMessageBoxService boxes;
    // Built after `boxes` and destroyed before it, so message boxes are recorded for the whole
    // life of the fixture.
    ScopedMessageBoxService scopedBoxes{boxes};
    std::unique_ptr<DNP3_OUTSTATION_SETTINGS> outstation;
    // Declared after `outstation`, so it is destroyed first while the record it points at still
    // exists.
    std::unique_ptr<CDNP3AdvanceSettingDlg> dialog;
};

TEST_F(Dnp3AdvancedDialogTest, LimitsComeFromTheSettingsFileOrTheBuiltInFallbacks)
{
    // Each value is a default,minimum,maximum triple: FragmentSizeValue 2048,64,4096 gives the
    // range text (64-4096 bytes).
    const QByteArray file = "[DNP3]\nFragmentSizeValue=2048,64,4096\nMaxBinaryEventStorage=5,1,9\n"
                            "UnsoliciteTriggerClass2=3,2,8\nUnsolicitedRetryValue=3,0,10\n";
    const struct {
        const char* name;
        const QByteArray* settings;
        QString fragmentRange, class2Range, retryRange;
        SettingTriple binaryStorage;
    } cases[] = {
        {"file", &file, "(64-4096 bytes)", "(2-8)", "(0-10, 100 for infinite)", {5, 1, 9}},
        {"no file", nullptr, "(0-65519 bytes)", "(1-60)", "(0-65519, 100 for infinite)", {1000, 100, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.settings);
        EXPECT_EQ(dialog->itemText(kRangeFragmentSize), c.fragmentRange);
        EXPECT_EQ(dialog->itemText(kRangeClass2Count), c.class2Range);
        EXPECT_EQ(dialog->itemText(kRangeRetry), c.retryRange);
        // The file has no holding-time entry, so both cases show the same fallback range.
        EXPECT_EQ(dialog->itemText(kRangeHoldingTime), "(1-60 seconds)");
        SettingTriple storage;
        // Read back from the dialog's working copy: a result of 1 and the same triple, the file's
        // 5,1,9 or the fallback 1000,100,1000.
        EXPECT_EQ(dialog->WorkingCopy().GetDnp3Default("MaxBMaxEventStorage", storage), 1);
        EXPECT_EQ(storage, c.binaryStorage);
        // The binary storage edit starts at the triple's default value.
        EXPECT_EQ(dialog->itemText(kEditBinaryStorage), QString::number(c.binaryStorage.defaultValue));
    }
    SaveScreenshot(*dialog, QStringLiteral("dnp3-advanced-dialog"));
}

TEST_F(Dnp3AdvancedDialogTest, StoreChecksEveryRangeAndTheInfiniteRetry)
{
    // Retries limited to 0-10, while 100 is still allowed as the infinite marker.
    const QByteArray file = "[DNP3]\nUnsolicitedRetryValue=3,0,10\nEventBufferOverflow=Discard Oldest,Discard Newest\n";
    Open(&file);
    const struct {
        const char* name;
        std::vector<ControlInput> inputs;
        QString lines; // empty: stored
    } cases[] = {
        {"retry 100 is infinite", {{kEditRetry, QString("100")}}, ""},
        {"retry 101", {{kEditRetry, QString("101")}}, FormatRangeErrorLine("Unsolicited retries", 0, 10)},
        {"event storages are not checked",
         {{kEditAnalogStorage, QString("0")}, {kEditCounterStorage, QString("77777")}},
         ""},
        {"two bad fields",
         {{kEditHoldingTime, QString("0")}, {kEditClass3Count, QString("61")}},
         FormatRangeErrorLine("Unsolicited holding time", 1, 60) + FormatRangeErrorLine("Class 3 event count", 1, 60)},
    };
    // Cases share one dialog in order: retry 100 is stored first, 101 is refused, the storage case
    // stores, and the last case is refused, which explains the checks after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->hide();
        // Hiding and showing again reloads the controls from the record, so each case starts from
        // what was last stored.
        dialog->show();
        boxes.Clear();
        const DNP3_MASTER_ITEM_SETTINGS before = Stored();
        // Set in every case so a successful store can be seen in the overflow choice and the class
        // 2 flag.
        Set({{kComboBufferOverflow, 1}, {kCheckClass2, false}});
        for (const ControlInput& input : c.inputs)
            SetControl(*dialog, input);
        PressButton(*dialog, kButtonStore);
        if (c.lines.isEmpty()) {
            EXPECT_TRUE(boxes.texts().isEmpty());
            EXPECT_EQ(Stored().EventBufferOverflow, 1);
            EXPECT_EQ(Stored().EnableUnsolicitedClass2, 0);
            // Store writes the record but leaves the dialog open for further changes.
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{c.lines});
            EXPECT_TRUE(Stored() == before);
        }
    }
    // Retry 100 from the first case survives, since the refused case and the later ones did not
    // store another retry.
    EXPECT_EQ(Stored().UnsolicitedRetry, 100);
    EXPECT_EQ(Stored().MaximumCounterEventStorage, 77777);
    // True once any Store has succeeded, even though later Stores were refused.
    EXPECT_TRUE(dialog->Stored());
}

TEST_F(Dnp3AdvancedDialogTest, DefaultsThenCloseLeaveTheModelUnchanged)
{
    Open();
    // Written straight into the record after Open; the hide and show below make the dialog show
    // 900.
    outstation->Masters.front().FragmentMaxSize = 900;
    outstation->Masters.front().MasterIP = "127.0.0.1";
    dialog->hide();
    dialog->show();
    EXPECT_EQ(dialog->itemText(kEditFragmentSize), "900");
    const DNP3_MASTER_ITEM_SETTINGS before = Stored();
    PressButton(*dialog, kButtonDefaults);
    // With no settings file, Defaults puts the fallback default 0 into the edit without touching
    // the record.
    EXPECT_EQ(dialog->itemText(kEditFragmentSize), "0");
    PressButton(*dialog, kButtonClose);
    EXPECT_TRUE(Stored() == before);
    // Close discards the edited controls, and Stored reports that no Store happened.
    EXPECT_FALSE(dialog->Stored());
}

} // namespace

namespace {

// Every field of the advanced dialog typed with a value of its own is stored in its own place.
TEST_F(Dnp3AdvancedDialogTest, EveryFieldTypedIsStoredInItsOwnPlace)
{
    // Every range is wide enough, 0-65519 or 1-60, so each typed value below passes.
    const QByteArray file = "[DNP3]\nFragmentSizeValue=0,0,65519\nAPConfirmTimeoutValue=0,0,65519\n"
                            "DLResponseTimeoutValue=0,0,65519\nDLMaxRetryValue=0,0,65519\n"
                            "UnsoliciteTimeoutValue=0,0,65519\nUnsolicitedRetryValue=0,0,65519\n"
                            "EventBufferOverflow=Discard Oldest,Discard Newest\n"
                            "UnsoliciteHoldTimeValue=30,1,60\nUnsoliciteTriggerClass1=30,1,60\n"
                            "UnsoliciteTriggerClass2=30,1,60\nUnsoliciteTriggerClass3=30,1,60\n";
    Open(&file);
    // Each edit gets a value no other field gets, so a value stored in the wrong field shows up as
    // a mismatch.
    Set({{kEditFragmentSize, QString("1024")},
         {kEditAppConfirmTimeout, QString("11")},
         {kComboDLConfirmMode, 1},
         {kEditDLConfirmTimeout, QString("12")},
         {kEditDLConfirmRetry, QString("3")},
         {kComboBufferOverflow, 1},
         {kEditBinaryStorage, QString("101")},
         {kEditAnalogStorage, QString("102")},
         {kEditCounterStorage, QString("103")},
         {kEditUnsolicitedTimeout, QString("13")},
         {kEditHoldingTime, QString("14")},
         {kCheckClass1, true},
         {kEditClass1Count, QString("15")},
         {kCheckClass2, false},
         {kEditClass2Count, QString("16")},
         {kCheckClass3, true},
         {kEditClass3Count, QString("17")},
         {kEditRetry, QString("4")}});
    PressButton(*dialog, kButtonStore);
    // Stops here if any box was raised, since a refused Store writes none of the values checked
    // below.
    ASSERT_EQ(boxes.texts(), QStringList{});
    const DNP3_MASTER_ITEM_SETTINGS& m = Stored();
    EXPECT_EQ(m.FragmentMaxSize, 1024);
    EXPECT_EQ(m.ApplicationConfirmTimeout, 11);
    EXPECT_EQ(m.DLConfirmMode, 1);
    EXPECT_EQ(m.DLConfirmTimeout, 12);
    EXPECT_EQ(m.DLConfirmRetry, 3);
    EXPECT_EQ(m.EventBufferOverflow, 1);
    EXPECT_EQ(m.MaximumBinaryEventStorage, 101);
    EXPECT_EQ(m.MaximumAnalogEventStorage, 102);
    EXPECT_EQ(m.MaximumCounterEventStorage, 103);
    EXPECT_EQ(m.UnsolicitedTimeout, 13);
    EXPECT_EQ(m.UnsolicitedHoldingTime, 14);
    EXPECT_EQ(m.EnableUnsolicitedClass1, 1);
    EXPECT_EQ(m.NumberofUnsolicitedClass1, 15);
    EXPECT_EQ(m.EnableUnsolicitedClass2, 0);
    EXPECT_EQ(m.NumberofUnsolicitedClass2, 16);
    EXPECT_EQ(m.EnableUnsolicitedClass3, 1);
    EXPECT_EQ(m.NumberofUnsolicitedClass3, 17);
    EXPECT_EQ(m.UnsolicitedRetry, 4);
}

// The class counts and the holding time at both ends of 1..60 are stored; one beyond is refused.
TEST_F(Dnp3AdvancedDialogTest, EachCountHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    // With no file, the holding time and the class counts use the fallback range 1-60.
    Open();
    const struct {
        ControlId edit;
        const char* label;
        qint32 DNP3_MASTER_ITEM_SETTINGS::*stored;
    } fields[] = {
        {kEditHoldingTime, "Unsolicited holding time", &DNP3_MASTER_ITEM_SETTINGS::UnsolicitedHoldingTime},
        {kEditClass1Count, "Class 1 event count", &DNP3_MASTER_ITEM_SETTINGS::NumberofUnsolicitedClass1},
        {kEditClass2Count, "Class 2 event count", &DNP3_MASTER_ITEM_SETTINGS::NumberofUnsolicitedClass2},
        {kEditClass3Count, "Class 3 event count", &DNP3_MASTER_ITEM_SETTINGS::NumberofUnsolicitedClass3},
    };
    for (const auto& f : fields) {
        // 1 and 60 are stored; 0 and 61 are refused, each with a line giving the range 1-60.
        for (const auto& [value, kept] : {std::pair{1, true}, std::pair{60, true}, std::pair{0, false},
                                          std::pair{61, false}}) {
            SCOPED_TRACE(std::string(f.label) + " " + std::to_string(value));
            dialog->hide();
            // Reloads the controls, so the edit typed in the previous pass does not linger.
            dialog->show();
            boxes.Clear();
            const int before = Stored().*f.stored;
            SetControl(*dialog, {f.edit, QString::number(value)});
            PressButton(*dialog, kButtonStore);
            EXPECT_EQ(boxes.texts(), kept ? QStringList{} : QStringList{FormatRangeErrorLine(f.label, 1, 60)});
            // A refused value leaves the field as it was, such as 60 from the pass before when 0
            // is tried.
            EXPECT_EQ(Stored().*f.stored, kept ? value : before);
        }
    }
}

} // namespace

namespace {

// Limits of the page's four numbers, each range apart from the others, so that a number checked
// against a neighbour's range is caught.
const QByteArray kMasterPageLimits = "[DNP3]\nLocalAddrValue=10,1,100\nLocalPortValue=20,2,200\n"
                                     "DestAddrValue=30,3,300\nDestPortValue=40,4,400\n";

// Each number of the page at both ends of its own range is stored by Apply; one step beyond either
// end is refused with its own line.
TEST(Dnp3MasterPageLimitsTest, EachNumberHoldsAtBothEndsOfItsOwnRangeAndRefusesOneStepBeyond)
{
    // The limits exist only while the page is built, so the page reads them when it is built and
    // keeps them.
    PageHarness<CDNP3OneMasterDlg> harness([](IPageHost* host) {
        ScopedDefaultSettings limits(&kMasterPageLimits);
        return std::make_unique<CDNP3OneMasterDlg>(host);
    });
    const TreeNodeInfo node = NodeFor(129, kNodeText);
    const DNP3_OUTSTATION_SETTINGS& stored = harness.model().GetDnp3Outstation();
    const struct {
        ControlId edit;
        ControlId label;
        int minimum;
        int maximum;
        std::function<int()> storedValue;
    } fields[] = {
        {kEditLocalAddr, kLabelLocalAddr, 1, 100, [&] { return stored.LocalAddr; }},
        {kEditLocalPort, kLabelLocalPort, 2, 200, [&] { return stored.LocalPort; }},
        {kEditDestAddr, kLabelDestAddr, 3, 300, [&] { return stored.Masters.front().DestinationAddr; }},
        {kEditDestPort, kLabelDestPort, 4, 400, [&] { return stored.Masters.front().DestinationPort; }},
    };
    for (const auto& f : fields) {
        // The label is read from the page itself, so the expected line uses the text the page
        // shows.
        const QString label = FieldLabel(f.label).Text(harness.page());
        const QString line = FormatRangeErrorLine(label, f.minimum, f.maximum);
        for (const auto& [value, kept] : {std::pair{f.minimum, true}, std::pair{f.maximum, true},
                                          std::pair{f.minimum - 1, false}, std::pair{f.maximum + 1, false}}) {
            SCOPED_TRACE(label.toStdString() + " " + std::to_string(value));
            harness.Show(node);
            // Unsolicited on with a valid IP keeps the destination controls enabled and the IP
            // check passing; the baseline 50, 150, 250 and 350 lie inside all four ranges, and the
            // last entry overwrites the field under test.
            harness.Set({{kCheckUnsolicited, true},
                         {kEditMasterIP, QStringLiteral("127.0.0.1")},
                         {kEditLocalAddr, QStringLiteral("50")},
                         {kEditLocalPort, QStringLiteral("150")},
                         {kEditDestAddr, QStringLiteral("250")},
                         {kEditDestPort, QStringLiteral("350")},
                         {f.edit, QString::number(value)}});
            // Read before Apply: typing into the controls does not change the model.
            const int before = f.storedValue();
            harness.Press(kButtonApply);
            // For the local address at 0, one line with range 1-100 is expected, and the stored
            // value stays at 100 from the pass before.
            EXPECT_EQ(harness.messages(), kept ? QStringList{} : QStringList{line});
            EXPECT_EQ(f.storedValue(), kept ? value : before);
        }
    }
}

// Each checked number of the advanced dialog at both ends of its own range is stored; one step
// beyond either end is refused with its own line. The ranges lie apart, so a number checked
// against a neighbour's range is caught; retries also take the infinite marker 100.
TEST_F(Dnp3AdvancedDialogTest, EachNumberHoldsAtBothEndsOfItsOwnRangeAndRefusesOneStepBeyond)
{
    const QByteArray file = "[DNP3]\nFragmentSizeValue=64,64,4096\nAPConfirmTimeoutValue=5,2,20\n"
                            "DLResponseTimeoutValue=5,3,30\nDLMaxRetryValue=2,1,5\n"
                            "UnsoliciteTimeoutValue=5,4,40\nUnsoliciteHoldTimeValue=10,5,50\n"
                            "UnsoliciteTriggerClass1=10,6,60\nUnsoliciteTriggerClass2=10,7,70\n"
                            "UnsoliciteTriggerClass3=10,8,80\nUnsolicitedRetryValue=10,9,90\n"
                            "EventBufferOverflow=Discard Oldest,Discard Newest\n";
    // Each number gets its own range (2-20, 3-30 and so on), with retries allowed 9-90.
    Open(&file);
    using M = DNP3_MASTER_ITEM_SETTINGS;
    const struct {
        ControlId edit;
        ControlId label;
        int minimum;
        int maximum;
        qint32 M::*stored;
    } fields[] = {
        {kEditFragmentSize, kLabelFragmentSize, 64, 4096, &M::FragmentMaxSize},
        {kEditAppConfirmTimeout, kLabelAppConfirmTimeout, 2, 20, &M::ApplicationConfirmTimeout},
        {kEditDLConfirmTimeout, kLabelDLConfirmTimeout, 3, 30, &M::DLConfirmTimeout},
        {kEditDLConfirmRetry, kLabelDLConfirmRetry, 1, 5, &M::DLConfirmRetry},
        {kEditUnsolicitedTimeout, kLabelUnsolicitedTimeout, 4, 40, &M::UnsolicitedTimeout},
        {kEditHoldingTime, kLabelHoldingTime, 5, 50, &M::UnsolicitedHoldingTime},
        {kEditClass1Count, kLabelClass1Count, 6, 60, &M::NumberofUnsolicitedClass1},
        {kEditClass2Count, kLabelClass2Count, 7, 70, &M::NumberofUnsolicitedClass2},
        {kEditClass3Count, kLabelClass3Count, 8, 80, &M::NumberofUnsolicitedClass3},
        {kEditRetry, kLabelRetry, 9, 90, &M::UnsolicitedRetry},
    };
    // Every checked number inside its range, apart from its bounds.
    const std::vector<ControlInput> good = {
        {kEditFragmentSize, QStringLiteral("1000")}, {kEditAppConfirmTimeout, QStringLiteral("10")},
        {kEditDLConfirmTimeout, QStringLiteral("20")}, {kEditDLConfirmRetry, QStringLiteral("3")},
        {kEditUnsolicitedTimeout, QStringLiteral("30")}, {kEditHoldingTime, QStringLiteral("40")},
        {kEditClass1Count, QStringLiteral("50")},    {kEditClass2Count, QStringLiteral("60")},
        {kEditClass3Count, QStringLiteral("70")},    {kEditRetry, QStringLiteral("80")},
    };
    for (const auto& f : fields) {
        const QString label = FieldLabel(f.label).Text(*dialog);
        const QString line = FormatRangeErrorLine(label, f.minimum, f.maximum);
        for (const auto& [value, kept] : {std::pair{f.minimum, true}, std::pair{f.maximum, true},
                                          std::pair{f.minimum - 1, false}, std::pair{f.maximum + 1, false}}) {
            SCOPED_TRACE(label.toStdString() + " " + std::to_string(value));
            dialog->hide();
            dialog->show();
            boxes.Clear();
            for (const ControlInput& input : good)
                SetControl(*dialog, input);
            SetControl(*dialog, {f.edit, QString::number(value)});
            // Read after the controls are set but before Store, since only Store writes the
            // record.
            const int before = Stored().*f.stored;
            PressButton(*dialog, kButtonStore);
            EXPECT_EQ(boxes.texts(), kept ? QStringList{} : QStringList{line});
            EXPECT_EQ(Stored().*f.stored, kept ? value : before);
        }
    }
    boxes.Clear();
    // 100 is beyond the retry maximum 90 but is taken as the infinite marker and stored.
    SetControl(*dialog, {kEditRetry, QStringLiteral("100")});
    PressButton(*dialog, kButtonStore);
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(Stored().UnsolicitedRetry, 100);
}

} // namespace
