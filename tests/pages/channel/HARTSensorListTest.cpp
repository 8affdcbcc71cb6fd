// The HART sensors of a channel edited from the HART analog input page: the sensor dialog's list
// stored in the model, each sensor's tags made and removed with it, a used tag holding the list,
// and the sensors kept through saving and reopening the project.
#include "CDevCfgHART.h"
#include "ChannelPageFixture.h"
#include "EditedDefaultSettings.h"
#include "LanguagePack.h"
#include "ListRows.h"
#include "ProjectReopen.h"
#include "TextFormat.h"
#include "TypeIds.h"

#include <functional>
#include <iterator>

using namespace ChannelFixture;
using namespace HARTPage;

namespace {

// The HART node is shown with 8 channels and 5 tag lines; ShowHART passes both numbers to
// ShowPage.
constexpr int kChannels = 8;
constexpr int kTagLines = 5;
// The sensor template of the module: tag name, ResID and index.
struct SensorTag {
    const char* name;
    const char* resId;
    int index;
};
// tagNames and tagAddress both index this table, so tagNames(c, s, s + 1)[tag] and tagAddress(c,
// s, tag) refer to the same entry. The test's comparison of name against address relies on the two
// functions walking it in the same order.
constexpr SensorTag kSensorTags[] = {
    {"PV", "PV", 0}, {"SV", "SV", 1}, {"TV", "TV", 2}, {"QV", "QV", 3}, {"Status", "ST", 4}};
// Taken from the table with std::size, so the per-sensor loop in the first test widens by itself
// if an entry is added. Here it is 5.
constexpr int kTagsPerSensor = int(std::size(kSensorTags));

// The page with its sensor dialog run by the test: the dialog is built over the page as a user
// sees it, the test's script works it, and whatever button the script pressed decides.
class ScriptedHARTPage : public CDevCfgHART {
public:
    using CDevCfgHART::CDevCfgHART;
    // Runs on the live, shown dialog and presses its buttons. When it is empty, nothing is pressed
    // and the dialog's result alone decides what RunSensorDialog returns.
    std::function<void(CHARTSensorSettingDlg&)> script;
    // Counts every call of RunSensorDialog. A test can then tell whether the page refused before
    // any dialog was built (the count stays 0) or opened it (the count is 1).
    int opened = 0;

protected:
    // Returns nullopt unless the script left the dialog with IDOK. Otherwise it returns the
    // dialog's sensor list, which the page takes as the channel's new list.
    std::optional<std::vector<HARTSensorEntry>> RunSensorDialog(int channel,
                                                                const std::vector<HARTSensorEntry>& sensors) override
    {
        ++opened;
        CHARTSensorSettingDlg dialog(channel, sensors, this, this);
        // EXPECT rather than ASSERT, so a failed Create is recorded but the function still reaches
        // its return statement.
        EXPECT_TRUE(dialog.Create());
        dialog.show();
        if (script)
            script(dialog);
        // Any result but IDOK, Cancel included, yields nullopt, so the page keeps what it stored.
        if (dialog.result() != IDOK)
            return std::nullopt;
        return dialog.Sensors();
    }
};

// Adds sensors, or deletes the last ones, then OK.
std::function<void(CHARTSensorSettingDlg&)> resize(int add, int remove)
{
    // add and remove are captured by value, because the lambda is run later, inside
    // RunSensorDialog, after resize has returned.
    return [add, remove](CHARTSensorSettingDlg& dialog) {
        for (int i = 0; i < add; ++i)
            PressButton(dialog, HARTSensorDialog::kButtonAdd);
        // Sensors() is read again on each turn, so each delete selects the current last row. With
        // 3 sensors and remove = 2, row 2 is selected and deleted, then row 1.
        for (int i = 0; i < remove; ++i) {
            SelectListRows(*dialog.item<CListCtrlEx>(HARTSensorDialog::kListSensors),
                           {int(dialog.Sensors().size()) - 1});
            PressButton(dialog, HARTSensorDialog::kButtonDelete);
        }
        // OK is always pressed at the end; the cancel test writes its own script instead.
        PressButton(dialog, HARTSensorDialog::kButtonOK);
    };
}

// "S11_HART<c>_T<k>_<name>" of every sensor tag of sensors [first, last).
QStringList tagNames(int channel, int first, int last)
{
    // Names are built sensor by sensor, then tag by tag. For example, tagNames(2, 1, 3) gives 10
    // names, from "..._HART2_T1_PV" through "..._HART2_T2_Status", with kHART.slot as the number
    // after "S".
    QStringList names;
    for (int sensor = first; sensor < last; ++sensor)
        for (const SensorTag& tag : kSensorTags)
            names << QStringLiteral("S%1_HART%2_T%3_%4").arg(kHART.slot).arg(channel).arg(sensor).arg(tag.name);
    return names;
}

// Builds slot.channel.resId.sensor.index. For example, tagAddress(2, 2, 3) is "<slot>.2.QV.2.3":
// the QV tag of sensor 2, which the first test marks as used.
QString tagAddress(int channel, int sensor, int tag)
{
    const SensorTag& described = kSensorTags[tag];
    return QStringLiteral("%1.%2.%3.%4.%5")
        .arg(kHART.slot)
        .arg(channel)
        .arg(described.resId)
        .arg(sensor)
        .arg(described.index);
}

// Gives one formatted line per name, in the names' order, so the comparison with logLines also
// checks the order of the log.
QStringList linesOf(unsigned stringId, const QStringList& names)
{
    QStringList lines;
    for (const QString& name : names)
        lines << FormatLangString(stringId, name);
    return lines;
}

class HARTSensorListTest : public ChannelPageTest<ScriptedHARTPage> {
protected:
    void ShowHART() { ShowPage(kHART, kChannels, kTagLines); }
    // A failed read is recorded by EXPECT_EQ, but the function still returns. at() throws if the
    // channel index is outside the stored channels.
    std::vector<HARTSensorEntry> Stored(int channel)
    {
        HARTAISetting record;
        EXPECT_EQ(harness.model().GetHARTAISetting(kHART.slot, record), 1);
        return record.Channels.at(size_t(channel)).Sensors;
    }
    // The test expects an empty QString at the address of a sensor that no longer exists.
    QString TagAt(const QString& address) { return harness.model().GetTagNameByAddress(address); }
    // Column 3 of the channel list holds the channel's sensor count as text.
    QString SensorCount(int channel) { return harness.page().ChannelList()->GetItemText(channel, 3); }
};

TEST_F(HARTSensorListTest, SensorTagsComeAndGoWithTheSensorsUnlessOneIsUsed)
{
    ShowHART();
    // Only channel 2 is selected, and every step edits it.
    SelectChannels({2});
    struct Step {
        const char* name;
        int add;
        int remove;
        QStringList logLines;
        QStringList messages;
        int sensors;
    };
    // The text after the string names the index span 1 to 2, which are the two sensors the step
    // would delete from three.
    const QString refused = LoadLangString(760) + QStringLiteral("\nSensor index from 1 to 2\n");
    // The steps run in order, and each one starts from the list the previous step stored. The
    // first adds sensor 0 (5 log lines). The next adds sensors 1 and 2 (10 lines). The third is
    // refused and stays at 3. The last deletes sensors 1 and 2, with 10 lines under a different
    // string.
    const Step steps[] = {
        {"none to 1", 1, 0, linesOf(732, tagNames(2, 0, 1)), {}, 1},
        {"1 to 3", 2, 0, linesOf(732, tagNames(2, 1, 3)), {}, 3},
        {"3 to 1 while a tag of sensor 2 is used", 0, 2, {}, {refused}, 3},
        {"3 to 1", 0, 2, linesOf(681, tagNames(2, 1, 3)), {}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Only the refused step expects a message, and only that step marks a tag as used.
        const bool useTag = step.messages.size() > 0;
        // Marks tag 3 (QV) of sensor 2 as used by the Modbus slave service before the dialog runs.
        if (useTag)
            harness.model().AddTagServiceUse(tagAddress(2, 2, 3), ServiceId::ModbusSlave, 0);
        // Clears earlier log lines and messages, so each step's checks see only what its own press
        // produced.
        harness.Forget();
        harness.page().script = resize(step.add, step.remove);
        // Focus is put on the button first, so the check after the refusal proves that focus moved
        // to the channel list.
        harness.page().control(kButtonSensors)->setFocus();
        harness.Press(kButtonSensors);
        EXPECT_EQ(harness.logLines(), step.logLines);
        EXPECT_EQ(harness.messages(), step.messages);
        if (useTag) {
            EXPECT_EQ(harness.page().window()->focusWidget(), harness.page().control(kListChannels))
                << "the keys are in the channel list";
        }
        EXPECT_EQ(Stored(2).size(), size_t(step.sensors));
        EXPECT_EQ(SensorCount(2), QString::number(step.sensors));
        // Sensors 0 to 2 are checked on every step: a sensor that exists has its generated name at
        // each address, and any other has none. After the first step, sensors 1 and 2 are empty.
        for (int sensor = 0; sensor < 3; ++sensor)
            for (int tag = 0; tag < kTagsPerSensor; ++tag)
                EXPECT_EQ(TagAt(tagAddress(2, sensor, tag)),
                          sensor < step.sensors ? tagNames(2, sensor, sensor + 1)[tag] : QString())
                    << tagAddress(2, sensor, tag).toStdString();
        // The use is removed again, so the last step's delete of the same sensors is allowed.
        if (useTag)
            harness.model().RemoveTagServiceUse(tagAddress(2, 2, 3), MakeIntPair(ServiceId::ModbusSlave, 0));
    }
    // Channel 1 was never selected, so its list stays empty.
    EXPECT_TRUE(Stored(1).empty()) << "only the selected channel";
    // The PV address of sensor 1 on channel 2, written out in full, must be gone after the last
    // step.
    EXPECT_EQ(TagAt("11.2.PV.1.0"), QString());
}

TEST_F(HARTSensorListTest, CancelOrNoChannelChangesNothing)
{
    ShowHART();
    // With nothing selected, the press gives a message and RunSensorDialog is never called.
    SelectChannels({});
    harness.Press(kButtonSensors);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(613)});
    EXPECT_EQ(harness.page().opened, 0);

    // With two channels selected, the dialog is expected to work on channel 4, the first of them.
    SelectChannels({4, 5});
    harness.page().script = [](CHARTSensorSettingDlg& dialog) {
        EXPECT_EQ(dialog.Channel(), 4) << "the first selected channel";
        PressButton(dialog, HARTSensorDialog::kButtonAdd);
        PressButton(dialog, HARTSensorDialog::kButtonCancel);
    };
    // Clears what the empty-selection press recorded before the cancelled run is checked.
    harness.Forget();
    harness.Press(kButtonSensors);
    EXPECT_EQ(harness.page().opened, 1);
    EXPECT_TRUE(Stored(4).empty());
    EXPECT_TRUE(harness.logLines().isEmpty());
    // The sensor added before Cancel left no tag behind.
    EXPECT_EQ(TagAt("11.4.PV.0.0"), QString());
}

TEST_F(HARTSensorListTest, TheDialogGetsTheLimitsOfTheSettingsFile)
{
    // The expected texts read this entry as default, minimum and maximum: the range shows (10-99)
    // and the edit later holds 17.
    EditedDefaultSettings settings({{"HARTSENSOR", "ManufacturerIDValue", "17,10,99"}});
    ShowHART();
    SelectChannels({0});
    harness.page().script = [](CHARTSensorSettingDlg& dialog) {
        EXPECT_EQ(dialog.itemText(HARTSensorDialog::kRangeManufacturerId), "(10-99)");
        // The unique id range is unaffected by the entry: 16777215 is 2^24 - 1.
        EXPECT_EQ(dialog.itemText(HARTSensorDialog::kRangeUniqueId), "(0-16777215)");
        // The edit is expected to hold the default 17 only after frame type 1 is chosen.
        SetControl(dialog, {HARTSensorDialog::kComboFrameType, 1});
        EXPECT_EQ(dialog.itemText(HARTSensorDialog::kEditManufacturerId), "17");
    };
    harness.Press(kButtonSensors);
    // Checking opened is what shows that the script's own EXPECTs actually ran.
    EXPECT_EQ(harness.page().opened, 1);
}

TEST_F(HARTSensorListTest, SensorsAndTheirTagsAreSavedAndReadBack)
{
    ShowHART();
    SelectChannels({7});
    // The two sensors differ in every column, and no column holds a default. The short-frame
    // sensor keeps the ids typed before its frame type was set back (the edits are only disabled).
    harness.page().script = [](CHARTSensorSettingDlg& dialog) {
        SetControl(dialog, {HARTSensorDialog::kComboFrameType, 1});
        SetControl(dialog, {HARTSensorDialog::kEditManufacturerId, QString("11")});
        SetControl(dialog, {HARTSensorDialog::kEditDeviceType, QString("22")});
        SetControl(dialog, {HARTSensorDialog::kEditUniqueId, QString("33")});
        SetControl(dialog, {HARTSensorDialog::kComboFrameType, 0});
        SetControl(dialog, {HARTSensorDialog::kComboAddress, 7});
        SetControl(dialog, {HARTSensorDialog::kComboPreambles, 3});
        SetControl(dialog, {HARTSensorDialog::kComboCommand, 1});
        // Add takes the values set so far as a sensor, so everything before this Add belongs to
        // the first entry of expected.
        PressButton(dialog, HARTSensorDialog::kButtonAdd);
        SetControl(dialog, {HARTSensorDialog::kComboAddress, 40});
        SetControl(dialog, {HARTSensorDialog::kComboFrameType, 1});
        SetControl(dialog, {HARTSensorDialog::kComboCommand, 2});
        SetControl(dialog, {HARTSensorDialog::kComboPreambles, 20});
        SetControl(dialog, {HARTSensorDialog::kEditManufacturerId, QString("38")});
        SetControl(dialog, {HARTSensorDialog::kEditDeviceType, QString("255")});
        SetControl(dialog, {HARTSensorDialog::kEditUniqueId, QString("16777215")});
        PressButton(dialog, HARTSensorDialog::kButtonAdd);
        PressButton(dialog, HARTSensorDialog::kButtonOK);
    };
    harness.Press(kButtonSensors);
    // The second sensor keeps the address typed before its frame type: its combo is only disabled.
    const std::vector<HARTSensorEntry> expected{{0, 7, 3, 1, 11, 22, 33}, {1, 40, 20, 2, 38, 255, 16777215}};
    ASSERT_EQ(Stored(7), expected);

    // The checks below run on a separate model read from the saved file, so they test what was
    // saved, not what is held in memory.
    const std::unique_ptr<CDataCenter> reopened = SaveAndReopen(harness.model());
    HARTAISetting record;
    ASSERT_EQ(reopened->GetHARTAISetting(kHART.slot, record), 1);
    EXPECT_EQ(record.Channels.at(7).Sensors, expected);
    // Sensor 1's Status tag survives the save. Sensor 2 never existed, so its PV address is empty.
    EXPECT_EQ(reopened->GetTagNameByAddress(tagAddress(7, 1, 4)), "S11_HART7_T1_Status");
    EXPECT_EQ(reopened->GetTagNameByAddress(tagAddress(7, 2, 0)), QString());
}

} // namespace
