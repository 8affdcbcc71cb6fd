/*
 * Runs the firmware update panel: it lists the controller's modules from the device information
 * file and reads a firmware file, chosen or typed, into module records, turning them into ticked
 * rows. Current and legacy file formats are read by different readers; only the current format
 * keeps the header words needed to build a firmware file from the chosen modules. The rows_ list
 * runs parallel to the tree's top-level items, and each row names the record indices it stands
 * for. takenPath_ remembers the path last read, so that leaving the field does not read or refuse
 * the same file again.
 */
#include "CFwrUpdateDlg.h"

#include "CListCtrlEx.h"
#include "CUpdateDlg.h"
#include "ColumnWidthFit.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoLists.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "PrivateFolder.h"
#include "PrivateTempFolder.h"
#include "RegularFile.h"
#include "ResultCodes.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

constexpr int kSystemPrefixLength = 6;
constexpr int kSystemNameSkip = 7;
constexpr int kNameLimit = 63;
constexpr int kMaxGroupMembers = 2;
constexpr const char* kKernelName = "KERNEL";
constexpr const char* kRootFsName = "ROOTFS";
constexpr const char* kRescueName = "RESCUE";

// Compares the first six bytes only: "KERNEL_A" starts with "KERNEL".
bool startsWith(const QByteArray& name, const char* prefix)
{
    return name.left(kSystemPrefixLength) == QByteArray(prefix);
}

// Why a firmware file the readers refused was refused: the system's words when it does not open,
// a pipe, device or folder by name, its size past the limit, else its content.
QString refusalReason(const QString& path)
{
    RegularFile file(path);
    // A file that opens within the size limit was refused for its content, so the unreadable text
    // is used; the system's error text comes last.
    if (file.OpenWithin(kMaxFirmwareFileBytes))
        return LoadLangString(CFwrUpdateDlg::kStringFirmwareUnreadable);
    if (file.IsTooLarge())
        return FormatLangString(CFwrUpdateDlg::kStringFirmwareTooLarge, DataSizeText(kMaxFirmwareFileBytes));
    if (file.IsNotRegular())
        return LoadLangString(CFwrUpdateDlg::kStringFirmwareNotRegular);
    return file.ErrorText();
}

} // namespace

CFwrUpdateDlg::CFwrUpdateDlg(int commandId, int width, int height, QWidget* toolDialog)
    : COperationPanel(kTemplateFirmwareUpdate, commandId, width, height, toolDialog)
{}

bool CFwrUpdateDlg::OnInitDialog()
{
    if (auto* list = item<CListCtrlEx>(kListDeviceModules)) {
        list->InsertColumn(0, LoadLangString(kStringModuleColumn), 0);
        FitColumnsToWidth(*list, {{.share = 1}});
    }
    const unsigned caption =
        commandId() == kCmdModuleFirmware ? kStringCaptionModuleFirmware : kStringCaptionFileProcessing;
    setItemText(kStaticPanelCaption, LoadLangString(caption));
    // A file the chooser gave is the user's, as a typed one is.
    typedValues().SetShownByUser({control(kEditFilePath)});
    onClicked(kButtonBrowseFile, [this] { OnBrowseFirmwareFile(); });
    if (auto* field = item<QLineEdit>(kEditFilePath)) {
        // Enter reads the file again (it may have been mended meanwhile); leaving the field only
        // reads a path that changed.
        connect(field, &QLineEdit::returnPressed, this, [this] {
            // Clearing the taken path makes Enter read the same path again.
            takenPath_.clear();
            OnFirmwarePathEdited();
        });
        // The field left as the dialog closes: the path goes with the dialog, unread.
        connect(field, &QLineEdit::editingFinished, this, [this] {
            if (!window()->isHidden()) // hidden already while it hands the focus on
                OnFirmwarePathEdited();
        });
    }
    return true;
}

QString CFwrUpdateDlg::FillControllerModules(const QString& infoFilePath)
{
    QStringList lines;
    QString refusal;
    // The list is filled with whatever lines were read; the refusal text goes back to the caller.
    ReadModuleFirmwareList(infoFilePath, lines, refusal);
    if (auto* list = item<CListCtrlEx>(kListDeviceModules)) {
        list->DeleteAllItems();
        for (const QString& line : lines)
            list->InsertItem(list->GetItemCount(), line);
    }
    return refusal;
}

void CFwrUpdateDlg::OnBrowseFirmwareFile()
{
    const QString path = CUpdateDlg::BrowseForFile(commandId(), itemText(kEditFilePath));
    if (path.isEmpty())
        return;
    setItemText(kEditFilePath, path);
    TakeFirmwareFile(path);
}

void CFwrUpdateDlg::OnFirmwarePathEdited()
{
    const QString path = itemText(kEditFilePath);
    // The path last taken is not read again, whether it loaded or was refused.
    if (path == takenPath_)
        return;
    if (path.isEmpty()) {
        takenPath_.clear();
        ClearFile();
        return;
    }
    TakeFirmwareFile(path);
}

bool CFwrUpdateDlg::TakeFirmwareFile(const QString& path)
{
    if (LoadFirmwareFile(path))
        return true;
    ShowFieldRefusal(FormatLangString(kStringFirmwareRefused, path, refusalReason(path)), control(kEditFilePath),
                     MB_OK | MB_ICONERROR);
    return false;
}

bool CFwrUpdateDlg::TakeTypedFileOrRefuse()
{
    const QString path = itemText(kEditFilePath);
    // An empty path or a loaded file that is still the field's path needs no reading.
    if (path.isEmpty() || (loaded_ && path == takenPath_))
        return true;
    return TakeFirmwareFile(path);
}

void CFwrUpdateDlg::ClearFile()
{
    loaded_ = false;
    currentFormat_ = false;
    records_.clear();
    words_ = {};
    rows_.clear();
    rescueIndex_ = -1;
    if (auto* list = item<QTreeWidget>(kListFirmwareModules))
        list->clear();
}

bool CFwrUpdateDlg::LoadFirmwareFile(const QString& path)
{
    ClearFile();
    // The path is taken before reading, so that a refused file is not refused again when the field
    // loses the focus; ClearFile leaves it set.
    takenPath_ = path;
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (GetFirmwareFormatVersion(path, version) != kFirmwareResultOk)
        return false;
    // The current format reads header words together with the records; the legacy readers give
    // records only.
    currentFormat_ = version == kFirmwareFormatCurrent;
    const int result = currentFormat_ ? (GetFirmwareModuleCount(path, count) == kFirmwareResultOk
                                             ? ReadFirmwareModuleHeaders(path, count, words_, records_)
                                             : kFirmwareResultFailed)
                                      : (GetLegacyFirmwareModuleCount(path, count) == kFirmwareResultOk
                                             ? ReadLegacyFirmwareModuleHeaders(path, count, records_)
                                             : kFirmwareResultFailed);
    if (result != kFirmwareResultOk) {
        // A failed read leaves no partial records or rows behind.
        ClearFile();
        return false;
    }
    FillRows();
    loaded_ = true;
    return true;
}

void CFwrUpdateDlg::AddRow(const QString& text, Row row, bool ticked)
{
    // rows_ and the tree's top-level items are appended together, so row n names item n.
    rows_.append(std::move(row));
    if (auto* list = item<QTreeWidget>(kListFirmwareModules)) {
        auto* entry = new QTreeWidgetItem(list, {text});
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// First the controller system (kernel and root file system) as one ticked row, then every other
// module; the rescue system is kept for the first row, grouped modules share the first one's row.
void CFwrUpdateDlg::FillRows()
{
    Row system;
    for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
        if (system.first < 0 && startsWith(records_[i].name, kKernelName))
            system.first = i;
        else if (system.second < 0 && startsWith(records_[i].name, kRootFsName))
            system.second = i;
    }
    if (system.first >= 0 || system.second >= 0) {
        // Both present: the lower index is shown, e.g. kernel at 3 and root file system at 1 give
        // 1; with one present, max picks it over -1.
        const int shown = (system.first >= 0 && system.second >= 0) ? std::min(system.first, system.second)
                                                                    : std::max(system.first, system.second);
        FirmwareModuleRecord named = records_[static_cast<size_t>(shown)];
        // The name is cut to 63 bytes, then its first 7 are dropped: "KERNEL-ABC" shows as "ABC".
        named.name = named.name.left(kNameLimit).mid(kSystemNameSkip);
        AddRow(FormatModuleVersion(named), system, true);
    }
    int groupRow = -1;
    for (int i = 0; i < static_cast<int>(records_.size()); ++i) {
        if (i == system.first || i == system.second)
            continue;
        const QString text = FormatModuleVersion(records_[i]);
        // Only in the current format is the rescue module kept off the list; its index is
        // remembered for the first row.
        if (currentFormat_ && text.contains(QLatin1String(kRescueName))) {
            rescueIndex_ = i;
            continue;
        }
        // The first grouped module gets the row; up to two further ones join it, and any later
        // ones are left out.
        if (records_[i].valueC == kFirmwareGroupMark) {
            if (groupRow < 0) {
                groupRow = rows_.size();
                AddRow(text, Row{i, -1, {}}, false);
            } else if (rows_[groupRow].groupMembers.size() < kMaxGroupMembers) {
                rows_[groupRow].groupMembers.append(i);
            }
            continue;
        }
        AddRow(text, Row{i, -1, {}}, false);
    }
}

QStringList CFwrUpdateDlg::RowTexts() const
{
    QStringList texts;
    if (const auto* list = item<QTreeWidget>(kListFirmwareModules))
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.append(list->topLevelItem(i)->text(0));
    return texts;
}

void CFwrUpdateDlg::SetRowTicked(int row, bool ticked)
{
    if (auto* list = item<QTreeWidget>(kListFirmwareModules))
        if (QTreeWidgetItem* entry = list->topLevelItem(row))
            entry->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void CFwrUpdateDlg::TickAll(bool ticked)
{
    for (int row = 0; row < rows_.size(); ++row)
        SetRowTicked(row, ticked);
}

QList<int> CFwrUpdateDlg::ChosenModules() const
{
    QList<int> chosen;
    const auto* list = item<QTreeWidget>(kListFirmwareModules);
    if (!list)
        return chosen;
    // Rows and tree items are walked together; a tree with fewer items stops the walk.
    for (int row = 0; row < rows_.size() && row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->checkState(0) != Qt::Checked)
            continue;
        const Row& entry = rows_[row];
        for (const int index : {entry.first, entry.second})
            if (index != -1)
                chosen.append(index);
        // In the current format, ticking the first row also takes the rescue module.
        if (row == 0 && currentFormat_ && rescueIndex_ >= 0)
            chosen.append(rescueIndex_);
        for (const int member : entry.groupMembers)
            if (member > 0)
                chosen.append(member);
    }
    return chosen;
}

bool CFwrUpdateDlg::ListsTheLoadedModules(const QString& path) const
{
    std::uint32_t count = 0;
    std::vector<FirmwareModuleRecord> read;
    // The file is read with the legacy readers and must give exactly the records loaded now.
    return GetLegacyFirmwareModuleCount(path, count) == kFirmwareResultOk &&
           ReadLegacyFirmwareModuleHeaders(path, count, read) == kFirmwareResultOk && read == records_;
}

QString CFwrUpdateDlg::BuildChosenFirmware(const PrivateFolder& folder) const
{
    const QList<int> chosen = ChosenModules();
    // Empty when nothing is ticked or the file is in the legacy format, which has no header words
    // to build from.
    if (chosen.isEmpty() || !currentFormat_)
        return {};
    const QString path = folder.filePath(QString::fromLatin1(kChosenFirmwareFileName));
    // The built file's path in the given folder, or empty when the build fails.
    return BuildFirmwareFile(path, words_, chosen, records_) == kFirmwareResultOk ? path : QString();
}
