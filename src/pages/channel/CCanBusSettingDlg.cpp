/*
 * Edits the CAN ports of a slot as a channel page; each row is a port with its baud rate and its
 * acceptance code and mask in hex. The combo's names and the rate values both come from the CAN
 * section, and rates_ keeps at most kMaximumRates values in the same order, so a combo index maps
 * to a rate. The item kTypedRateItem takes its rate from an edit instead. CopyRecord loads the
 * slot's record and ShowChannelEditors shows one port of it. CheckEditors validates and corrects
 * the editors, ReadEditors writes them into record_, and WriteChannel sends that port's setting to
 * the model.
 */
#include "CCanBusSettingDlg.h"

#include "CDataCenter.h"
#include "ChannelRules.h"
#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "TypedNumberForm.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <limits>

using namespace CanPage;

namespace {

const QString kSection = QStringLiteral("CAN");
const QString kNamesKey = QStringLiteral("BaudRateCombo");
const QString kRatesKey = QStringLiteral("BaudRateValue");
const QString kRangeKey = QStringLiteral("BaudRateRange");
// The two %d are filled with the range minimum and maximum in FillPageControls.
const QString kRangeFormat = QStringLiteral("bits/sec (%d-%d)");
const QString kHexFormat = QStringLiteral("0x%X");
const QString kPortTitle = QStringLiteral("Port");
const QString kTypedRateLabel = QStringLiteral("Baud rate"); // names the typed rate in its message
const QStringList kColumnTitles = {QStringLiteral("Baudrate"), QStringLiteral("ACC Code"), QStringLiteral("ACC Mask")};
constexpr int kPortColumnWidth = 40;
// Passed to ParseSettingTriple as the default for the model-keyed range.
constexpr SettingTriple kBuiltInRange{10000, 10000, 1000000};

QString hexText(quint32 value)
{
    // Uppercase hex without a prefix for the edits, e.g. 255 gives "FF", while the list uses
    // kHexFormat and shows "0xFF".
    return QString::number(value, 16).toUpper();
}

} // namespace

CCanBusSettingDlg::CCanBusSettingDlg(IPageHost* host)
    : CChannelPageBase(kTemplate, host, {.channelList = kListPorts, .apply = kButtonApply}, ChannelType::CanPort)
{
    SetFirstColumnWidth(kPortColumnWidth);
}

bool CCanBusSettingDlg::OnInitDialog()
{
    CChannelPageBase::OnInitDialog();
    rateNames_ = ChannelRules::ReadNames(kSection, kNamesKey);
    // Values past kMaximumRates are ignored, and each is read by its leading integer. Combo items
    // without a value get rate 0 from listedRate.
    for (const QString& rate : ChannelRules::ReadNames(kSection, kRatesKey).mid(0, kMaximumRates))
        rates_.append(quint32(ParseLeadingInt64(rate)));
    if (auto* combo = item<QComboBox>(kComboBaudRate))
        combo->addItems(rateNames_);
    for (int id : {int(kEditTypedRate), int(kEditAccCode), int(kEditAccMask)})
        if (auto* edit = item<QLineEdit>(id))
            edit->setMaxLength(kEditLength);
    // ShowChannelEditors sets the typed-rate edit itself, so showing a port does not rely on this
    // handler.
    OnUserChange(kComboBaudRate, [this] { onBaudRateChanged(); });
    return true;
}

QList<ChannelColumn> CCanBusSettingDlg::ChannelColumns() const
{
    QList<ChannelColumn> columns;
    for (const QString& title : kColumnTitles)
        columns.append({title});
    return columns;
}

QString CCanBusSettingDlg::FirstColumnTitle() const
{
    return kPortTitle;
}

bool CCanBusSettingDlg::CopyRecord(const CDataCenter& model)
{
    // A nonzero result from GetCanSetting counts as success.
    return model.GetCanSetting(Slot(), record_) != 0;
}

const std::vector<TagDefinition>& CCanBusSettingDlg::TagDefinitions(int port) const
{
    // at() throws for a port outside the record.
    return record_.Ports.at(size_t(port)).TagDefinitions;
}

QStringList CCanBusSettingDlg::ChannelRowTexts(int port) const
{
    const CanPortSettingBlock& setting = record_.Ports.at(size_t(port)).Setting;
    // Only the typed item uses the stored Baudrate; a listed item's rate is looked up by index,
    // e.g. index 2 shows rates_[2].
    const quint32 rate =
        setting.BaudrateIndex == kTypedRateItem ? setting.Baudrate : listedRate(int(setting.BaudrateIndex));
    return {QString::number(rate), FormatText(kHexFormat, {setting.AccCode}),
            FormatText(kHexFormat, {setting.AccMask})};
}

quint32 CCanBusSettingDlg::listedRate(int item) const
{
    // Any index outside rates_, including -1, gives 0.
    return item >= 0 && item < rates_.size() ? rates_[item] : 0;
}

void CCanBusSettingDlg::OnModelKeyChanged()
{
    // The range depends on the model key, with kBuiltInRange as the default; only its minimum and
    // maximum are kept.
    const SettingTriple range =
        ParseSettingTriple(ChannelRules::ReadModelKeyed(kSection, kRangeKey, ModelKey()), kBuiltInRange);
    rangeMinimum_ = range.minimum;
    rangeMaximum_ = range.maximum;
}

void CCanBusSettingDlg::FillPageControls()
{
    setItemText(kLabelRateRange, FormatText(kRangeFormat, {rangeMinimum_, rangeMaximum_}));
}

void CCanBusSettingDlg::ShowChannelEditors(int port)
{
    const CanPortSettingBlock& setting = record_.Ports.at(size_t(port)).Setting;
    enableItem(kButtonApply, true);
    setItemText(kEditAccCode, hexText(setting.AccCode));
    setItemText(kEditAccMask, hexText(setting.AccMask));
    item<QComboBox>(kComboBaudRate)->setCurrentIndex(int(setting.BaudrateIndex));
    const bool typed = setting.BaudrateIndex == kTypedRateItem;
    enableItem(kEditTypedRate, typed);
    // The edit shows the listed rate even while disabled, so the user sees which rate a listed
    // item stands for.
    setItemText(kEditTypedRate, QString::number(typed ? setting.Baudrate : listedRate(int(setting.BaudrateIndex))));
}

void CCanBusSettingDlg::onBaudRateChanged()
{
    const int chosen = item<QComboBox>(kComboBaudRate)->currentIndex();
    const bool typed = chosen == kTypedRateItem;
    enableItem(kEditTypedRate, typed);
    // Choosing the typed item keeps whatever text the edit already holds.
    if (!typed)
        setItemText(kEditTypedRate, QString::number(listedRate(chosen)));
}

bool CCanBusSettingDlg::CheckEditors()
{
    ValidationReport lines;
    const int chosen = item<QComboBox>(kComboBaudRate)->currentIndex();
    // The refusal is computed every time but used only when the typed item is chosen.
    const QString notANumber =
        TypedNumberForm::Refusal(kTypedRateLabel, itemText(kEditTypedRate), TypedNumberForm::Kind::Whole);
    if (chosen == kTypedRateItem && !notANumber.isEmpty()) {
        lines.Add(notANumber, control(kEditTypedRate));
    } else if (chosen == kTypedRateItem) {
        // Clamping before the cast keeps negative or oversized text from wrapping: "-5" becomes 0.
        const qint64 typed =
            std::clamp<qint64>(ParseLeadingInt64(itemText(kEditTypedRate)), 0, std::numeric_limits<quint32>::max());
        const quint32 corrected = ChannelRules::NearestCanBaudRate(quint32(typed));
        // A rate that is not one the CAN rules allow is replaced by the nearest allowed rate in
        // the edit and reported with the typed and corrected values.
        if (corrected != quint32(typed)) {
            setItemText(kEditTypedRate, QString::number(corrected));
            lines.Add(FormatLangString(kStringRateCorrected, typed, corrected), control(kEditTypedRate));
        }
    } else if (chosen < 0 || chosen >= rates_.size()) {
        lines.Add(LoadLangString(kStringRateNotListed), control(kComboBaudRate)); // no rate to store for the item
    }
    // Code and mask must each parse as a hex field.
    if (!ChannelRules::ParseHexField(itemText(kEditAccCode)))
        lines.Add(LoadLangString(kStringCodeInvalid), control(kEditAccCode));
    if (!ChannelRules::ParseHexField(itemText(kEditAccMask)))
        lines.Add(LoadLangString(kStringMaskInvalid), control(kEditAccMask));
    return !lines.ShowIfAny();
}

bool CCanBusSettingDlg::ReadEditors(int port)
{
    CanPortSettingBlock& setting = record_.Ports.at(size_t(port)).Setting;
    const int chosen = item<QComboBox>(kComboBaudRate)->currentIndex();
    setting.BaudrateIndex = quint32(chosen);
    // The typed rate is read again from the edit, which CheckEditors may have rewritten with the
    // corrected rate.
    setting.Baudrate =
        chosen == kTypedRateItem ? quint32(ParseLeadingInt64(itemText(kEditTypedRate))) : listedRate(chosen);
    // value_or(0) stores 0 for text that fails to parse as hex.
    setting.AccCode = ChannelRules::ParseHexField(itemText(kEditAccCode)).value_or(0);
    setting.AccMask = ChannelRules::ParseHexField(itemText(kEditAccMask)).value_or(0);
    return true;
}

void CCanBusSettingDlg::WriteChannel(CDataCenter& model, int port)
{
    // Only this port's setting is sent, taken from record_ as ReadEditors left it.
    model.SetCanPortSetting(Slot(), port, record_.Ports.at(size_t(port)).Setting);
}
