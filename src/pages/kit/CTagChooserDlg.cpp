/*
 * A dialog that lists tag records with their number, name and data-type name, and sends the chosen
 * records out through TagsSelected. The data-type names come from the default settings file, with
 * a different key in IEC mode. In stay-open mode several rows can be selected and OK leaves the
 * dialog open for another round, while single mode ends on OK; Add All sends every row and ends
 * with its own result code. typed_ is given ChosenRowsDiffer as its check, and HoldChosen runs
 * after each fill, show and take. reject raises dismissing_ so that an OK taken during the close
 * ends the dialog.
 */
#include "CTagChooserDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CTagSelectDlgIds.h"
#include "Clipboard.h"
#include "ConfigFiles.h"
#include "ILogLineSink.h"
#include "IniFile.h"
#include "ListPageStrings.h"
#include "TagDialogStrings.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypeIds.h"

#include <QAbstractButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

constexpr int kNumberColumnWidth = 40;
constexpr int kNameColumnMargin = 45;
constexpr int kMaxRowNumber = 99999; // the number column holds at most five digits

} // namespace

CTagChooserDlg::CTagChooserDlg(unsigned templateId, const CDataCenter& model, ILogLineSink* log, bool stayOpen,
                               int addAllResult, QWidget* parent)
    : CDialogBase(templateId, parent), model_(model), stayOpen_(stayOpen), log_(log), addAllResult_(addAllResult)
{
    // typed_ consults the current selection against the held rows through this check.
    typed_.SetChosenRowsCheck([this] { return ChosenRowsDiffer(); });
}

CListCtrlEx* CTagChooserDlg::tagList() const
{
    return item<CListCtrlEx>(kListTagSelect);
}

void CTagChooserDlg::SetUpTagList()
{
    CListCtrlEx* list = tagList();
    if (!list)
        return;
    // Stay-open mode allows many rows; otherwise one row at a time.
    list->setSelectionMode(stayOpen_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // How many rows it takes, on hovering and to a screen reader.
    const QString howToChoose = LoadLangString(stayOpen_ ? kStringChooseSeveralTags : kStringChooseOneTag);
    list->setToolTip(howToChoose);
    list->setAccessibleDescription(howToChoose);
    list->setShowGrid(true);
    list->InsertColumn(0, LoadLangString(kStringColumnNumber), kNumberColumnWidth);
    // Width 0 here, because FitTextColumns sizes the name and type columns right after.
    list->InsertColumn(1, LoadLangString(kStringColumnTagName), 0);
    list->InsertColumn(2, LoadLangString(kStringColumnDataType), 0);
    FitTextColumns();
    connect(list, &CListCtrlEx::itemSelectionChanged, this, [this] { UpdateOKState(); });
    connect(list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OnRowDoubleClicked(index.row()); });
    onClicked(kButtonTagAddAll, [this] { OnAddAll(); });
    // OK waits for a selection; Add All is offered only in stay-open mode.
    enableItem(IDOK, false);
    enableItem(kButtonTagAddAll, stayOpen_);
}

// The name and type columns share the list's width.
void CTagChooserDlg::FitTextColumns()
{
    CListCtrlEx* list = tagList();
    if (!list || list->GetColumnCount() < 3)
        return;
    // Example: a 500-pixel viewport gives 250 - 45 = 205 per column; viewports under 90 pixels
    // clamp to 0. Before SetUpTagList adds the columns, this returns early.
    const int textWidth = std::max(0, list->viewport()->width() / 2 - kNameColumnMargin);
    list->SetColumnWidth(1, textWidth);
    list->SetColumnWidth(2, textWidth);
}

void CTagChooserDlg::LoadDataTypeNames()
{
    const QString path = GetDefaultSettingsPath();
    // Cleared first, so a missing settings path leaves no names.
    dataTypeNames_.clear();
    if (path.isEmpty())
        return;
    const QString key = model_.IsIECMode() ? QStringLiteral("IECDataType") : QStringLiteral("DataType");
    SplitString(dataTypeNames_, GetPrivateProfileString(QStringLiteral("Tag"), key, QString(), path));
}

QString CTagChooserDlg::DataTypeName(int dataTypeCode) const
{
    const int index = MapDataTypeCode(dataTypeCode);
    // An index at or past the end of the names gives an empty name.
    return index < dataTypeNames_.size() ? dataTypeNames_[index] : QString();
}

std::vector<TagRecord> CTagChooserDlg::TagsOfTypeIndex(const std::vector<TagRecord>& tags, int typeIndex)
{
    std::vector<TagRecord> matching;
    // Order is kept; the match is on the mapped index, not on the raw code.
    std::copy_if(tags.begin(), tags.end(), std::back_inserter(matching),
                 [typeIndex](const TagRecord& tag) { return MapDataTypeCode(tag.DataTypeCode) == typeIndex; });
    return matching;
}

void CTagChooserDlg::SetEmptyListText(const QString& text)
{
    if (CListCtrlEx* list = tagList())
        list->SetEmptyListText(text);
}

void CTagChooserDlg::ShowTags(std::vector<TagRecord> tags)
{
    CListCtrlEx* list = tagList();
    if (!list)
        return;
    content_ = std::move(tags);
    list->DeleteAllItems();
    for (int row = 0; row < static_cast<int>(content_.size()); ++row) {
        // The number is capped, so rows from index 99998 onward all show 99999.
        list->InsertItem(row, QString::number(std::min(row + 1, kMaxRowNumber)));
        list->SetItemText(row, 1, content_[row].TagName);
        list->SetItemText(row, 2, DataTypeName(content_[row].DataTypeCode));
    }
    // After a refill the first row is selected and that selection becomes the held one before OK's
    // state is set.
    SelectFirstRow();
    HoldChosen();
    UpdateOKState();
}

void CTagChooserDlg::SelectFirstRow()
{
    CListCtrlEx* list = tagList();
    if (!list || list->GetItemCount() == 0)
        return;
    list->setFocus();
    list->SelectRow(0);
}

void CTagChooserDlg::UpdateOKState()
{
    const CListCtrlEx* list = tagList();
    enableItem(IDOK, list && !list->GetSelectedRows().isEmpty());
}

void CTagChooserDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    // Columns are fitted again once the real viewport width is known; Add All is disabled again in
    // single mode.
    FitTextColumns();
    SelectFirstRow();
    HoldChosen();
    if (!stayOpen_)
        enableItem(kButtonTagAddAll, false);
}

void CTagChooserDlg::SendRows(const QList<int>& rows)
{
    // result_ is rebuilt on each send, and rows outside content_ are dropped.
    result_.clear();
    for (int row : rows) {
        if (row >= 0 && row < static_cast<int>(content_.size()))
            result_.push_back(content_[row]);
    }
    emit TagsSelected(result_);
}

QList<int> CTagChooserDlg::ChosenRows() const
{
    const CListCtrlEx* list = tagList();
    QList<int> rows = list ? list->GetSelectedRows() : QList<int>();
    // Sorted so the comparison with heldChosen_ does not depend on the order of selection.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CTagChooserDlg::TakeChosen()
{
    SendRows(ChosenRows());
    HoldChosen();
}

// Rows chosen in place of those shown chosen or taken; none chosen leaves OK nothing to take.
bool CTagChooserDlg::ChosenRowsDiffer() const
{
    const QList<int> rows = ChosenRows();
    // Example: held {0} and selected {0, 2} differ; no selection never counts as differing.
    return !rows.isEmpty() && rows != heldChosen_;
}

void CTagChooserDlg::OnOK()
{
    TakeChosen();
    enableItem(IDOK, false);
    // OK is disabled until the selection changes; stay-open mode ends only while reject is
    // running.
    if (!stayOpen_ || dismissing_)
        EndDialog(IDOK);
}

// Escape and the window's close: the guard's Yes takes the chosen rows as OK does and ends the
// dialog even where OK leaves it open for another round.
void CTagChooserDlg::reject()
{
    // The rollback puts dismissing_ back to its previous value when reject returns.
    const QScopedValueRollback dismissing(dismissing_, true);
    CDialogBase::reject();
}

void CTagChooserDlg::OnAddAll()
{
    QList<int> rows;
    // Every row is sent whatever is selected, and the dialog ends with addAllResult_ rather than
    // IDOK.
    for (int row = 0; row < static_cast<int>(content_.size()); ++row)
        rows.append(row);
    SendRows(rows);
    EndDialog(addAllResult_);
}

void CTagChooserDlg::OnRowDoubleClicked(int row)
{
    const CListCtrlEx* list = tagList();
    // An invalid row does nothing, not even OK.
    if (!list || row < 0 || row >= list->GetItemCount())
        return;
    const QString name = list->GetItemText(row, 1);
    // An empty name skips the copy and the log line, but OK still runs.
    if (!name.isEmpty()) {
        CopyTextToClipboard(name);
        if (log_)
            log_->AddLogLine(FormatLangString(kStringTagNameCopied, name));
    }
    OnOK();
}
