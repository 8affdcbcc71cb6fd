/*
 * Fills the panel's one list according to the command it was built for: plain lines, or log
 * settings whose state column is edited through a single combo box laid over the clicked cell. A
 * click, or F2, Space or Enter in the list, places the combo and sets choiceOpen_. The event
 * filter watches the combo, its popup window and the list. A pick, Enter, Esc, lost focus or the
 * popup hiding all lead to OnLogChoiceDone, which hides the combo and writes the state into
 * logSettings_ and the row, unless the limit refuses it. List fills run inside FillAsHeld, so they
 * count as what the panel holds, not as user input.
 */
#include "CGetDeviceInfoDlg.h"

#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoTexts.h"
#include "DeviceResultTexts.h"
#include "KeyboardNavigation.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "MessageBoxService.h"
#include "ValidationReport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>

namespace {

constexpr int kLogColumnWidth = 160;
constexpr int kStateColumn = 1;
constexpr int kChoiceIndent = 3;
const QColor kNameBackground(0x96, 0x96, 0x96);
constexpr const char* kEnableText = "Enable";
constexpr const char* kDisableText = "Disable";

QString stateText(std::uint32_t state)
{
    // Any state other than kLogStateEnabled reads "Disable", including values that are neither
    // enabled nor disabled.
    return QString::fromLatin1(state == kLogStateEnabled ? kEnableText : kDisableText);
}

bool isServiceLog(const LogSettingEntry& entry)
{
    // Every type below kSystemLogType is a service log and counts toward the limit; only the
    // system log type itself does not.
    return entry.type < kSystemLogType;
}

} // namespace

CGetDeviceInfoDlg::CGetDeviceInfoDlg(int commandId, int width, int height, QWidget* toolDialog)
    : COperationPanel(kTemplateGetDeviceInfo, commandId, width, height, toolDialog)
{}

bool CGetDeviceInfoDlg::OnInitDialog()
{
    // The combo stays hidden until a state cell is chosen.
    showItem(kComboLogChoice, false);
    // The rows change otherwise only by the user's choice of a state.
    typedValues().SetShownByUser({list()});
    onClicked(kButtonSaveInfoFile, [this] { OnSaveInfoFile(); });
    // Re-applied so the save button's enabled state matches infoFilePath_ now that the controls
    // exist.
    SetInfoFilePath(infoFilePath_);
    SetUpLogChoice();
    if (auto* list = this->list())
        connect(list, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& index) { OnListClick(index.row(), index.column()); });
    // SetupColumns returns at once when columns exist, so repeated calls add them only once.
    SetupColumns();
    return true;
}

void CGetDeviceInfoDlg::SetUpLogChoice()
{
    auto* combo = item<QComboBox>(kComboLogChoice);
    if (!combo)
        return;
    // The choice stands over the clicked cell, never in the place the template's grid gives it.
    if (QLayout* grid = combo->parentWidget() ? combo->parentWidget()->layout() : nullptr)
        grid->removeWidget(combo);
    // activated comes only from the user's pick, not from the setCurrentIndex calls made while
    // filling the combo.
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this](int) { OnLogChoiceDone(); });
    combo->installEventFilter(this);
    // The popup list lives in a window of its own; watching it lets its Hide event end the choice.
    combo->view()->window()->installEventFilter(this);
    if (CListCtrlEx* list = this->list())
        list->installEventFilter(this);
}

bool CGetDeviceInfoDlg::OpenChoiceByKey(const QKeyEvent& event)
{
    const int key = event.key();
    if (key != Qt::Key_F2 && key != Qt::Key_Space && !IsEnterKey(event))
        return false;
    CListCtrlEx* list = this->list();
    const QModelIndex current = list ? list->currentIndex() : QModelIndex();
    // Only the log settings have a choice; with no current row the key goes on to normal handling.
    if (commandId() != kCmdLogSettings || !current.isValid())
        return false;
    // The state column is used whatever column is current, since only it holds a choice.
    OnListClick(current.row(), kStateColumn);
    return true;
}

bool CGetDeviceInfoDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* combo = item<QComboBox>(kComboLogChoice);
    // Checked only while the choice is closed, so a key pressed while it is open does not reopen
    // it.
    if (event->type() == QEvent::KeyPress && watched == list() && !choiceOpen_ &&
        OpenChoiceByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (combo && choiceOpen_ && watched == combo && event->type() == QEvent::KeyPress) {
        // Enter or Esc closes the choice, not the dialog; the arrows have taken their pick.
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (IsEnterKey(key) || key.key() == Qt::Key_Escape) {
            OnLogChoiceDone();
            return true;
        }
    }
    if (combo && choiceOpen_) {
        // The choice's own list takes the focus while it is open: that is no loss.
        if (watched == combo && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            OnLogChoiceDone();
        else if (watched == combo->view()->window() && event->type() == QEvent::Hide)
            // After the pick the list's closing reports, which takes the chosen state first.
            QMetaObject::invokeMethod(this, &CGetDeviceInfoDlg::OnLogChoiceClosed, Qt::QueuedConnection);
    }
    // Handled focus and hide events still go on to the base filter; only the key presses above are
    // consumed.
    return COperationPanel::eventFilter(watched, event);
}

void CGetDeviceInfoDlg::SetInfoFilePath(const QString& path)
{
    infoFilePath_ = path;
    enableItem(kButtonSaveInfoFile, !path.isEmpty());
}

CListCtrlEx* CGetDeviceInfoDlg::list() const
{
    return item<CListCtrlEx>(kListDeviceModules);
}

void CGetDeviceInfoDlg::SetupColumns()
{
    CListCtrlEx* list = this->list();
    if (!list || list->GetColumnCount() > 0)
        return;
    switch (commandId()) {
    case kCmdIecResources:
        list->InsertColumn(0, LoadLangString(kStringIecResources), 0);
        // The one column takes the whole width of the list.
        FitColumnsToWidth(*list, {{.share = 1}});
        showItem(kButtonSaveInfoFile, false);
        break;
    case kCmdLogSettings:
        // Both log columns get a fixed width rather than a share of the list.
        list->InsertColumn(0, LoadLangString(kStringLogNameColumn), kLogColumnWidth);
        list->InsertColumn(1, LoadLangString(kStringLogStateColumn), kLogColumnWidth);
        showItem(kButtonSaveInfoFile, false);
        break;
    default:
        list->InsertColumn(0, LoadLangString(kStringModuleColumn), 0);
        FitColumnsToWidth(*list, {{.share = 1}});
        showItem(kButtonSaveInfoFile, true);
    }
}

void CGetDeviceInfoDlg::SetLines(const QStringList& lines)
{
    CListCtrlEx* list = this->list();
    if (!list)
        return;
    FillAsHeld([&] {
        list->DeleteAllItems();
        for (const QString& line : lines)
            list->InsertItem(list->GetItemCount(), line);
    });
}

void CGetDeviceInfoDlg::FillLogSettings(const std::vector<LogSettingEntry>& entries)
{
    // Stored even without a list, so logSettings() and the limit count always follow the entries
    // given.
    logSettings_ = entries;
    CListCtrlEx* list = this->list();
    if (!list)
        return;
    FillAsHeld([&] {
        list->DeleteAllItems();
        for (const LogSettingEntry& entry : entries) {
            // The returned row index places the state text in column 1; column 0 holds the log
            // type's name.
            const int row = list->InsertItem(list->GetItemCount(), LogTypeName(entry.type));
            list->SetItemText(row, kStateColumn, stateText(entry.state));
            list->SetCellColor(row, 0, kNameBackground, Qt::white);
        }
    });
}

int CGetDeviceInfoDlg::EnabledServiceLogs() const
{
    return static_cast<int>(std::count_if(logSettings_.begin(), logSettings_.end(), [](const LogSettingEntry& e) {
        return isServiceLog(e) && e.state == kLogStateEnabled;
    }));
}

void CGetDeviceInfoDlg::OnListClick(int row, int column)
{
    auto* combo = item<QComboBox>(kComboLogChoice);
    CListCtrlEx* list = this->list();
    // Rows follow logSettings_ in order, so the row must index it.
    if (commandId() != kCmdLogSettings || column != kStateColumn || !combo || !list || row < 0 ||
        row >= static_cast<int>(logSettings_.size()))
        return;
    FillAsHeld([&] {
        combo->clear();
        combo->addItem(QString::fromLatin1(kDisableText), static_cast<int>(kLogStateDisabled));
        combo->addItem(QString::fromLatin1(kEnableText), static_cast<int>(kLogStateEnabled));
        // A state matching neither item gives -1, so nothing shows as chosen and closing without a
        // pick changes nothing.
        combo->setCurrentIndex(combo->findData(static_cast<int>(logSettings_[static_cast<size_t>(row)].state)));
    });
    QRect cell = list->visualRect(list->model()->index(row, column));
    // The viewport's cell rectangle is mapped into panel coordinates and moved right by
    // kChoiceIndent: a cell at (0, 18) in a viewport placed at (10, 30) ends at (13, 48).
    cell.moveTopLeft(list->viewport()->mapTo(this, cell.topLeft()) + QPoint(kChoiceIndent, 0));
    combo->setGeometry(cell);
    // The cell is remembered, so the result lands on the row that was opened even if the list's
    // current row moves.
    editRow_ = row;
    editColumn_ = column;
    choiceOpen_ = true;
    combo->show();
    combo->raise();
    combo->setFocus(Qt::MouseFocusReason);
}

void CGetDeviceInfoDlg::OnLogChoiceDone()
{
    auto* combo = item<QComboBox>(kComboLogChoice);
    // Hiding the combo and moving the focus raise events that call back here; clearing choiceOpen_
    // first makes those calls return.
    if (!combo || !choiceOpen_)
        return;
    choiceOpen_ = false;
    // The focus goes back to the list rather than to the first control of the dialog.
    if (combo->hasFocus() && list())
        list()->setFocus(Qt::OtherFocusReason);
    combo->hide();
    // currentIndex is -1 only when the row's state matched no item and the user picked nothing.
    const bool picked = combo->currentIndex() >= 0;
    const auto chosen = static_cast<std::uint32_t>(combo->currentData().toInt());
    // The row holds the state chosen, not the choice.
    FillAsHeld([combo] { combo->setCurrentIndex(-1); });
    if (!picked || editRow_ < 0 || editRow_ >= static_cast<int>(logSettings_.size()))
        return;
    LogSettingEntry& entry = logSettings_[static_cast<size_t>(editRow_)];
    // Only an enable that raises the count is checked; a log already enabled, or the system log,
    // passes. With six service logs enabled, switching a seventh to Enable is refused.
    if (chosen == kLogStateEnabled && isServiceLog(entry) && entry.state != kLogStateEnabled &&
        EnabledServiceLogs() >= kMaxEnabledServiceLogs) {
        ShowFieldRefusal(LoadLangString(kStringTooManyServiceLogs), list(), MB_OK | MB_ICONWARNING);
        // The entry keeps its state, and the cell shows Disable again.
        list()->SetItemText(editRow_, editColumn_, stateText(kLogStateDisabled));
        return;
    }
    entry.state = chosen;
    list()->SetItemText(editRow_, editColumn_, stateText(chosen));
}

void CGetDeviceInfoDlg::OnLogChoiceClosed()
{
    // Hiding would move the focus away, which takes the state shown: the same at once.
    OnLogChoiceDone();
}

void CGetDeviceInfoDlg::OnSaveInfoFile()
{
    QString refusal;
    // Cancelled shows nothing; on failure the refusal reason, when given, follows on a new line.
    switch (SaveDeviceInfoFileAs(infoFilePath_, &refusal)) {
    case DeviceInfoSaveResult::Saved:
        ShowMessageBox(LoadLangString(kStringInfoSaved), MB_OK);
        break;
    case DeviceInfoSaveResult::Failed:
        ShowMessageBox(refusal.isEmpty() ? LoadLangString(kStringInfoNotSaved)
                                         : LoadLangString(kStringInfoNotSaved) + u'\n' + refusal,
                       MB_OK | MB_ICONERROR);
        break;
    case DeviceInfoSaveResult::Cancelled:
        break;
    }
}
