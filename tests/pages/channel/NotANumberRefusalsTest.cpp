// The other real and whole-number fields of the channel pages: a text not whole in the form the
// program writes numbers in is refused at Apply with the message that names the form, and the
// channel keeps what it held (never the text's leading part); the form's own number passes.
#include "CCanBusSettingDlg.h"
#include "CDevCfgHAI.h"
#include "CDevCfgHVDI.h"
#include "CDevCfgTC.h"
#include "ChannelPageFixture.h"

#include <QCheckBox>

#include <functional>

using namespace ChannelFixture;

namespace {

// The page's message must match this text exactly, with the field label and the typed text put in.
QString notAReal(const char* label, const char* text)
{
    return QStringLiteral("%1: \"%2\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only in "
                          "front and a \".\" before the decimals (such as -12.5).")
        .arg(QString::fromUtf8(label), QString::fromUtf8(text));
}

// The same text for whole-number fields, without the clause about decimals.
QString notANumber(const char* label, const char* text)
{
    return QStringLiteral("%1: \"%2\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only in "
                          "front (such as 250).")
        .arg(QString::fromUtf8(label), QString::fromUtf8(text));
}

struct Row {
    const char* typed;
    QString message; // empty: stored
    const char* stored; // the channel's value after Apply, as the page shows it again
};

// Types each row into the field of channel 1, presses Apply and reads the value back from the model.
template <class Page>
void expectRows(const PlacedModule& placed, int channels, int tagLines, std::function<void(PageHarness<Page>&)> ready,
                int editId, int applyId, std::function<QString(CDataCenter&)> stored, std::initializer_list<Row> rows)
{
    // Each row gets a fresh harness and project. A refused row therefore compares against the
    // project's own value, not against one an earlier row stored.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        PageHarness<Page> harness;
        ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
        harness.Show(NodeOf(placed, channels, tagLines));
        harness.page().SelectChannels({1});
        // ready prepares the field, for example by enabling it, before the text is typed.
        if (ready)
            ready(harness);
        harness.Set({{editId, QString::fromUtf8(row.typed)}});
        harness.Press(applyId);
        // An empty Row::message means no message at all; otherwise exactly that one message is
        // expected.
        EXPECT_EQ(harness.messages(), row.message.isEmpty() ? QStringList{} : QStringList{row.message});
        EXPECT_EQ(stored(harness.model()), QString::fromUtf8(row.stored));
    }
}

TEST(NotANumberRefusalsTest, TheThermocoupleOffset)
{
    // A comma decimal, Arabic-Indic digits and a trailing letter are all refused, and the offset
    // stays at 0.0. "-2.5" is stored as typed.
    expectRows<CDevCfgTC>(kTC, 8, 5, nullptr, TCPage::kIds.offset, TCPage::kIds.apply,
                          [](CDataCenter& model) {
                              TemperatureSetting record;
                              model.GetTCSetting(kTC.slot, record);
                              return QString::number(record.Channels.at(1).Setting.Offset, 'f', 1);
                          },
                          {{"-2,75", notAReal("Offset", "-2,75"), "0.0"},
                           {"٢.٥", notAReal("Offset", "٢.٥"), "0.0"},
                           {"1.5x", notAReal("Offset", "1.5x"), "0.0"},
                           {"-2.5", {}, "-2.5"}});
}

TEST(NotANumberRefusalsTest, TheHighVoltageFirstOnTime)
{
    using namespace HVDIPage;
    // The first-on check box is checked before typing, and each refused row keeps the project's
    // 15.0.
    expectRows<CDevCfgHVDI>(kHVDI, 16, 2, [](PageHarness<CDevCfgHVDI>& h) { h.Set({{kCheckFirstOn, true}}); },
                            kEditFirstOnTime, kButtonApply,
                            [](CDataCenter& model) {
                                ModuleSlotRecord record;
                                model.GetDISetting(kHVDI.slot, record);
                                return QString::number(record.Channels.at(1).Setting.FirstOnTime, 'f', 1);
                            },
                            {{"7,5", notAReal("First-on time", "7,5"), "15.0"},
                             {"７.5", notAReal("First-on time", "７.5"), "15.0"},
                             {"7.5", {}, "7.5"}});
}

TEST(NotANumberRefusalsTest, TheHighSpeedSamplingRateAndRecords)
{
    using namespace HAIPage;
    // Joins the module-wide rate and channel 1's pre record into one string, so a change to either
    // shows in the comparison.
    const auto stored = [](CDataCenter& model) {
        HighSpeedAISetting record;
        model.GetHighSpeedAISetting(kHSAI.slot, record);
        return QStringLiteral("%1 %2").arg(record.SamplingRate).arg(record.Channels.at(1).Setting.ForeInterval);
    };
    expectRows<CDevCfgHAI>(kHSAI, 4, 5, nullptr, kEditRate, kButtonApply, stored,
                           {{"1,000", notANumber("Sampling rate", "1,000"), "5000 3"},
                            {"١٠٠٠", notANumber("Sampling rate", "١٠٠٠"), "5000 3"}});
    // "2,5" is refused without storing its leading 2. A plain "2" changes only the second number.
    expectRows<CDevCfgHAI>(kHSAI, 4, 5, nullptr, kEditPre, kButtonApply, stored,
                           {{"2,5", notANumber("Pre record", "2,5"), "5000 3"}, {"2", {}, "5000 2"}});
}

TEST(NotANumberRefusalsTest, TheCanBusTypedRate)
{
    using namespace CanPage;
    // The typed-rate item is chosen first so the edit is read. This dialog's expected message ends
    // with "\r\n". "250.000" is refused and is not read as 250.
    expectRows<CCanBusSettingDlg>(
        kCAN, 2, 1,
        [](PageHarness<CCanBusSettingDlg>& h) { h.Set({{kComboBaudRate, CCanBusSettingDlg::kTypedRateItem}}); },
        kEditTypedRate, kButtonApply,
        [](CDataCenter& model) {
            CanModuleSlotRecord record;
            model.GetCanSetting(kCAN.slot, record);
            return QString::number(record.Ports.at(1).Setting.Baudrate);
        },
        {{"250.000", notANumber("Baud rate", "250.000") + QStringLiteral("\r\n"), "125000"},
         {"250000", {}, "250000"}});
}

} // namespace
