/*
 * Edits a channel's list of HART sensors held in sensors_. refill rebuilds the list rows from
 * sensors_. A selection change shows that sensor in the combos and id edits, and no selection
 * shows a new sensor's defaults. Add and Modify read the controls, let the id edits check the
 * long-frame ids against limits_, change sensors_ and then reselect the affected row. The page's
 * busy flag is raised whenever the code itself fills or selects, so the selection and frame-type
 * handlers ignore those changes. The base is told the list is unchanged as long as sensors_ equals
 * opened_.
 */
#include "CHARTSensorSettingDlg.h"

#include "CListCtrlEx.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <QComboBox>

#include <algorithm>

using namespace HARTSensorDialog;

namespace {

// Unsigned values go through FormatText with this format for the list cells.
const QString kNumberFormat = QStringLiteral("%d");

// The list's columns; their titles are fixed texts of the dialog.
const QStringList kColumnTitles = {QStringLiteral("No."),         QStringLiteral("Frame Type"),
                                   QStringLiteral("Command"),     QStringLiteral("Preambles"),
                                   QStringLiteral("Address"),     QStringLiteral("Manu. ID"),
                                   QStringLiteral("Device Type"), QStringLiteral("Unique ID")};
constexpr int kNumberColumn = 0;
constexpr int kCommandColumn = 2;
constexpr int kNumberColumnWidth = 30;
constexpr int kCommandColumnWidth = 100;
// The six columns other than "No." and "Command" share the remaining width.
constexpr int kSharedColumns = 6;
// A manufacturer id of 0 leaves the id columns empty, one of 1 the preambles column.
constexpr quint32 kNoIdsManufacturer = 0;
constexpr quint32 kNoPreamblesManufacturer = 1;

QStringList numberItems(int highest)
{
    QStringList items;
    // Produces items "0" through highest inclusive, so an item's index equals its value. For
    // highest 63 that is 64 items; readControls and showSensor rely on this.
    for (int number = 0; number <= highest; ++number)
        items << QString::number(number);
    return items;
}

QString number(quint32 value)
{
    return FormatText(kNumberFormat, {value});
}

} // namespace

CHARTSensorSettingDlg::CHARTSensorSettingDlg(int channel, std::vector<HARTSensorEntry> sensors,
                                             const IHartSensorLimitSource* opener, QWidget* parent)
    : CListEditDlg(kTemplate, parent), channel_(channel), sensors_(std::move(sensors)), opened_(sensors_),
      opener_(opener), ids_(*this)
{
    // The base treats the list as changed once sensors_ differs from the opened copy.
    KeepListUntilOk([this] { return sensors_ != opened_; });
    SetEntryFields(
        {kComboFrameType, kComboAddress, kComboPreambles, kComboCommand, kEditManufacturerId, kEditDeviceType,
         kEditUniqueId},
        [this] { return onAdd(); }, [this] { return onModify(); });
}

CListCtrlEx* CHARTSensorSettingDlg::list() const
{
    return item<CListCtrlEx>(kListSensors);
}

bool CHARTSensorSettingDlg::OnInitDialog()
{
    insertColumns();
    fillCombos();
    // The combos and the limits are ready before the first sensor is shown from showEvent.
    ids_.TakeLimits(opener_, limits_);
    if (CListCtrlEx* rows = list())
        QObject::connect(rows, &CListCtrlEx::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    onChanged(kComboFrameType, [this] { onFrameTypeChosen(); });
    onClicked(kButtonAdd, [this] { onAdd(); });
    onClicked(kButtonModify, [this] { onModify(); });
    onClicked(kButtonDelete, [this] { onDelete(); });
    onClicked(kButtonOK, [this] { OnOK(); });
    onClicked(kButtonCancel, [this] { OnCancel(); });
    return true;
}

void CHARTSensorSettingDlg::showEvent(QShowEvent* event)
{
    CListEditDlg::showEvent(event);
    fitColumns();
    refill();
    // An empty list selects nothing, which shows a new sensor's defaults.
    selectRow(sensors_.empty() ? -1 : 0);
}

void CHARTSensorSettingDlg::resizeEvent(QResizeEvent* event)
{
    CListEditDlg::resizeEvent(event);
    fitColumns();
}

void CHARTSensorSettingDlg::insertColumns()
{
    CListCtrlEx* rows = list();
    if (!rows)
        return;
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->setShowGrid(true);
    for (int column = 0; column < kColumnTitles.size(); ++column)
        rows->InsertColumn(column, kColumnTitles[column], 0);
}

// "No." and "Command" are fixed; the other six share the rest.
void CHARTSensorSettingDlg::fitColumns()
{
    CListCtrlEx* rows = list();
    if (!rows)
        return;
    const int shared =
        std::max(0, (rows->viewport()->width() - kNumberColumnWidth - kCommandColumnWidth) / kSharedColumns);
    for (int column = 0; column < kColumnTitles.size(); ++column) {
        const int width = column == kNumberColumn    ? kNumberColumnWidth
                          : column == kCommandColumn ? kCommandColumnWidth
                                                     : shared;
        rows->SetColumnWidth(column, width);
    }
}

void CHARTSensorSettingDlg::fillCombos()
{
    // Keeps the frame-type handler from firing while the items and first choices are set.
    BusyGuard busy(Busy());
    frameTypes_ = ChannelRules::ReadNames(HartSensorRules::kSection, HartSensorRules::kFrameTypeKey);
    commands_ = ChannelRules::ReadNames(HartSensorRules::kSection, HartSensorRules::kCommandKey);
    const std::pair<ControlId, QStringList> combos[] = {{kComboFrameType, frameTypes_},
                                                        {kComboAddress, numberItems(kHighestAddress)},
                                                        {kComboPreambles, numberItems(kHighestPreambles)},
                                                        {kComboCommand, commands_}};
    for (const auto& [id, items] : combos) {
        if (auto* combo = item<QComboBox>(id)) {
            combo->addItems(items);
            // An empty name list leaves the combo with no choice rather than index 0.
            combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
        }
    }
}

QStringList CHARTSensorSettingDlg::rowTexts(int row) const
{
    const HARTSensorEntry& sensor = sensors_.at(static_cast<size_t>(row));
    const bool showIds = sensor.ManuID != kNoIdsManufacturer;
    // Seven texts for the columns after "No."; a frame type or command with no name gives an empty
    // cell. A manufacturer id of 1 blanks only the preambles, and the ids are still shown.
    return {frameTypes_.value(static_cast<qsizetype>(sensor.FrameType)),
            commands_.value(static_cast<qsizetype>(sensor.Command)),
            sensor.ManuID == kNoPreamblesManufacturer ? QString() : number(sensor.Preambles),
            number(sensor.Address),
            showIds ? number(sensor.ManuID) : QString(),
            showIds ? number(sensor.DeviceType) : QString(),
            showIds ? number(sensor.UniqueID) : QString()};
}

void CHARTSensorSettingDlg::refill()
{
    if (CListCtrlEx* rows = list()) {
        BusyGuard busy(Busy());
        FillNumberedRows(*rows, static_cast<int>(sensors_.size()), [this](int row) { return rowTexts(row); });
    }
    // Add is disabled once the list holds the maximum number of sensors.
    enableItem(kButtonAdd, sensors_.size() < static_cast<size_t>(HartSensorRules::kMaximumSensors));
}

// Selects the row (none for -1) and shows what the selection shows.
void CHARTSensorSettingDlg::selectRow(int row)
{
    if (CListCtrlEx* rows = list()) {
        BusyGuard busy(Busy());
        // The selection made here is ignored by the handler because the page is busy, so
        // onSelectionChanged then runs exactly once below.
        SelectListRows(*rows, row < 0 ? QList<int>() : QList<int>{row});
    }
    onSelectionChanged();
}

int CHARTSensorSettingDlg::selectedRow() const
{
    const CListCtrlEx* rows = list();
    const int row = rows ? rows->GetFirstSelectedRow() : -1;
    // Returns −1 for no list, no selection or a row past the end of sensors_.
    return row >= 0 && static_cast<size_t>(row) < sensors_.size() ? row : -1;
}

void CHARTSensorSettingDlg::onSelectionChanged()
{
    if (IsBusy())
        return;
    const int row = selectedRow();
    showSensor(row < 0 ? HartSensorRules::NewSensor(limits_) : sensors_[static_cast<size_t>(row)]);
    // Tells the base whether the controls show a listed sensor or a new entry.
    EntryShown(row >= 0);
}

// The user chose a frame type: a long frame starts from the ids' defaults.
void CHARTSensorSettingDlg::onFrameTypeChosen()
{
    if (IsBusy())
        return;
    // Index 0, and also −1 for no choice, counts as a short frame.
    const bool shortFrame = item<QComboBox>(kComboFrameType)->currentIndex() <= kShortFrame;
    enableFrameFields(shortFrame);
    if (!shortFrame)
        ids_.ShowDefaults(limits_);
}

void CHARTSensorSettingDlg::enableFrameFields(bool shortFrame)
{
    enableItem(kLabelAddress, shortFrame);
    enableItem(kComboAddress, shortFrame);
    // The address belongs to short frames, and the ids to long frames only.
    ids_.Enable(!shortFrame);
}

// The sensor's own ids stay in the edits whatever its frame type.
void CHARTSensorSettingDlg::showSensor(const HARTSensorEntry& sensor)
{
    BusyGuard busy(Busy());
    const std::pair<ControlId, quint32> choices[] = {{kComboFrameType, sensor.FrameType},
                                                     {kComboAddress, sensor.Address},
                                                     {kComboPreambles, sensor.Preambles},
                                                     {kComboCommand, sensor.Command}};
    for (const auto& [id, value] : choices) {
        auto* combo = item<QComboBox>(id);
        // A value beyond the combo's items leaves it with no choice. For example, address 70 with
        // items 0 to 63 gives −1.
        combo->setCurrentIndex(value < static_cast<quint32>(combo->count()) ? static_cast<int>(value) : -1);
    }
    enableFrameFields(sensor.FrameType == kShortFrame);
    ids_.Show(sensor);
}

HARTSensorEntry CHARTSensorSettingDlg::readControls() const
{
    const auto index = [this](int id) {
        // No choice reads as 0.
        return static_cast<quint32>(std::max(0, item<QComboBox>(id)->currentIndex()));
    };
    HARTSensorEntry sensor;
    sensor.FrameType = index(kComboFrameType);
    sensor.Address = index(kComboAddress);
    sensor.Preambles = index(kComboPreambles);
    sensor.Command = index(kComboCommand);
    ids_.Read(sensor);
    return sensor;
}

bool CHARTSensorSettingDlg::onAdd()
{
    // The count is checked before the controls are read, so a full list is refused whatever was
    // typed.
    if (sensors_.size() >= static_cast<size_t>(HartSensorRules::kMaximumSensors)) {
        ShowFieldRefusal(FormatLangString(kStringTooManyEntries, HartSensorRules::kMaximumSensors), list());
        return false;
    }
    const HARTSensorEntry sensor = readControls();
    if (!ids_.Check(sensor, limits_))
        return false;
    sensors_.push_back(sensor);
    refill();
    // The new sensor is last, so that row becomes selected.
    selectRow(static_cast<int>(sensors_.size()) - 1);
    return true;
}

bool CHARTSensorSettingDlg::onModify()
{
    const int row = selectedRow();
    // Without a selection there is nothing to modify, and no box is shown.
    if (row < 0)
        return false;
    const HARTSensorEntry sensor = readControls();
    if (!ids_.Check(sensor, limits_))
        return false;
    sensors_[static_cast<size_t>(row)] = sensor;
    refill();
    selectRow(row);
    return true;
}

// The sensors behind move up; the row at the same place, or the new last one, is selected.
void CHARTSensorSettingDlg::onDelete()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    sensors_.erase(sensors_.begin() + row);
    refill();
    // With three sensors, deleting row 2 selects min(2, 1) = 1. Deleting the only sensor gives −1,
    // so nothing is selected.
    selectRow(std::min(row, static_cast<int>(sensors_.size()) - 1));
}
