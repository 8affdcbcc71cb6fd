/*
 * Edits the serial settings of the ports of the selected node's slot. readRecord fetches the
 * slot's record from the model, and the list shows one row per port, up to the record's channel
 * count. Selecting one row fills the combos from that port through bindings_. Apply checks the
 * combos and stores them into each selected port, rereading the record after each write so the
 * rows show what the model now holds. The chosen mode's number can lock flow control at its first
 * option.
 */
#include "CSerialDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "LanguagePack.h"
#include "ListColumns.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "MessageBoxService.h"
#include "PageConversions.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <QComboBox>

namespace {

// The settings section whose option lists fill the combos.
constexpr const char* kSection = "Serial";
// Data bit counts the ports do not offer; the stored value still indexes the full list.
const QStringList kDataBitsLeftOut{QStringLiteral("5"), QStringLiteral("6")};
// The data bits' place among the list's setting columns.
constexpr int kDataBitsText = 3;
// Modes whose item number locks flow control at its first option.
constexpr int kModesWithoutFlowControl[] = {2, 3};

const QStringList kColumnTitles{QStringLiteral("Port"),        QStringLiteral("Mode"),      QStringLiteral("Baudrate"),
                                QStringLiteral("Parity"),      QStringLiteral("Data Bits"), QStringLiteral("Stop Bits"),
                                QStringLiteral("Flow Control")};

QStringList options(const char* key)
{
    return OptionList(QString::fromUtf8(kSection), QString::fromUtf8(key));
}

// Mode item i carries "ModeVal" item i as its number.
AsItemData modes()
{
    const QStringList texts = options("Mode");
    // A mode with no matching ModeVal entry gets the number 0.
    const QStringList numbers = options("ModeVal");
    AsItemData items;
    for (int i = 0; i < texts.size(); ++i)
        items.items.append({texts[i], numbers.value(i).toInt()});
    return items;
}

// Each offered data bit count carries its position in the full list.
AsItemData dataBits()
{
    const QStringList texts = options("DataBits");
    AsItemData items;
    // Positions count the left-out entries too: a full list of 5, 6, 7 and 8 offers only 7 and 8,
    // carrying 2 and 3.
    for (int i = 0; i < texts.size(); ++i) {
        if (!kDataBitsLeftOut.contains(texts[i]))
            items.items.append({texts[i], i});
    }
    return items;
}

} // namespace

CSerialDlg::CSerialDlg(IPageHost* host) : CPropertyUIDialog(kTemplateId, host)
{
    // Ties each combo to one field of the port's setting block, with the way its items map to the
    // stored value.
    bindings_.Bind(kComboMode, "Mode", &SerialPortSettingBlock::Mode, modes())
        .Bind(kComboBaudrate, "Baudrate", &SerialPortSettingBlock::Baudrate, AsIndex{options("Baudrate")})
        .Bind(kComboParity, "Parity", &SerialPortSettingBlock::Parity, AsIndex{options("Parity")})
        .Bind(kComboDataBits, "Data Bits", &SerialPortSettingBlock::Databit, dataBits())
        .Bind(kComboStopBits, "Stop Bits", &SerialPortSettingBlock::Stopbit, AsIndex{options("StopBits")})
        .Bind(kComboFlowControl, "Flow Control", &SerialPortSettingBlock::FlowControl, AsIndex{options("FlowControl")});
}

CListCtrlEx* CSerialDlg::list() const
{
    // Null when the list control is absent or is not a CListCtrlEx.
    return hasControl(kListPorts) ? qobject_cast<CListCtrlEx*>(control(kListPorts)) : nullptr;
}

bool CSerialDlg::OnInitDialog()
{
    LayoutListPage({.list = kListPorts, .rightButton = kButtonApply});
    if (CListCtrlEx* ports = list()) {
        InsertNumberedColumns(*ports, kColumnTitles);
        QObject::connect(ports, &CListCtrlEx::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    }
    {
        BusyGuard busy(Busy());
        bindings_.Fill(*this, SerialPortSettingBlock{}); // the lists, before any port is shown
    }
    // Only user changes of the mode run the rule here; showPort runs it itself after its own fill.
    OnUserChange(kComboMode, [this] { applyModeRule(); });
    OnApplyClicked(kButtonApply, [this] { return Apply(); });
    return true;
}

void CSerialDlg::OnPageShown()
{
    SetMainListId(kListPorts);
    // The record must be read before the list is refilled and the first port shown, since both
    // read record_.
    readRecord();
    refillList();
    SelectFirstListItem(kListPorts);
    showPort(0);
}

void CSerialDlg::readRecord()
{
    // Cleared first, so that without a model no ports of an earlier slot remain.
    record_ = {};
    if (const CDataCenter* model = GetDataCenter())
        model->GetSerialSetting(GetNodeInfo().slotIndex, record_);
}

void CSerialDlg::refillList()
{
    CListCtrlEx* ports = list();
    if (!ports)
        return;
    BusyGuard busy(Busy());
    // Limited by both the channel count and the stored ports: a count of 4 with 2 stored ports
    // lists 2 rows.
    const int count = std::min<int>(record_.ChannelCount, static_cast<int>(record_.Ports.size()));
    FillNumberedRows(*ports, count, [this](int row) { return rowTexts(record_.Ports[row].Setting); });
}

void CSerialDlg::refreshRow(int row)
{
    CListCtrlEx* ports = list();
    if (!ports || row < 0 || row >= static_cast<int>(record_.Ports.size()))
        return;
    const QStringList texts = rowTexts(record_.Ports[row].Setting);
    // column + 1 because column 0 holds the row number.
    for (int column = 0; column < texts.size(); ++column)
        ports->SetItemText(row, column + 1, texts[column]);
}

QStringList CSerialDlg::rowTexts(const SerialPortSettingBlock& setting) const
{
    QStringList texts = bindings_.ColumnTexts(
        {kComboMode, kComboBaudrate, kComboParity, kComboDataBits, kComboStopBits, kComboFlowControl}, setting);
    // The list names every stored count, those the drop-down list leaves out too.
    if (kDataBitsText < texts.size())
        texts[kDataBitsText] = options("DataBits").value(setting.Databit);
    return texts;
}

void CSerialDlg::showPort(int row)
{
    if (row < 0 || row >= static_cast<int>(record_.Ports.size()))
        return;
    BusyGuard busy(Busy());
    enableItem(kButtonApply, true);
    bindings_.Fill(*this, record_.Ports[row].Setting);
    // Runs after the fill so flow control matches the mode of the port just shown.
    applyModeRule();
}

void CSerialDlg::onSelectionChanged()
{
    CListCtrlEx* ports = list();
    // Ignores selection changes made while the page itself fills the list.
    if (IsBusy() || !ports)
        return;
    const QList<int> rows = ports->GetSelectedRows();
    // With several rows selected, the combos keep the port last shown, and Apply writes those
    // values to every selected row.
    if (rows.size() == 1)
        showPort(rows.first());
}

void CSerialDlg::applyModeRule()
{
    auto* mode = item<QComboBox>(kComboMode);
    auto* flow = item<QComboBox>(kComboFlowControl);
    if (!mode || !flow)
        return;
    // -1 when no mode is chosen, which matches no locking mode.
    const int number = mode->currentIndex() >= 0 ? mode->currentData().toInt() : -1;
    const bool locked = std::find(std::begin(kModesWithoutFlowControl), std::end(kModesWithoutFlowControl), number) !=
                        std::end(kModesWithoutFlowControl);
    if (locked)
        flow->setCurrentIndex(0);
    flow->setEnabled(!locked);
}

bool CSerialDlg::Apply()
{
    CDataCenter* model = GetDataCenter();
    CListCtrlEx* ports = list();
    if (!model || !ports)
        return false;
    QList<int> rows = ports->GetSelectedRows();
    if (rows.isEmpty()) {
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), ports);
        return false;
    }
    ValidationReport report;
    // Checks every combo before any port is written, so a refusal leaves all ports unchanged.
    if (!bindings_.Validate(*this, report)) {
        report.ShowIfAny();
        return false;
    }
    std::sort(rows.begin(), rows.end());
    const int slot = GetNodeInfo().slotIndex;
    for (int row : rows) {
        // Selected rows past the stored ports are skipped.
        if (row >= static_cast<int>(record_.Ports.size()))
            continue;
        SerialPortSettingBlock block = record_.Ports[row].Setting; // keeps the service use
        bindings_.Store(*this, block);
        model->SetSerialSetting(slot, row, block);
        // Rereads after each write, so refreshRow and the next row's copy start from the model's
        // values.
        readRecord();
        refreshRow(row);
        // Logs the node's text and the one-based port number for each changed port.
        AddLogLine(FormatLangString(kStringEntryModified, GetNodeInfo().shownText, row + 1));
    }
    return true;
}
