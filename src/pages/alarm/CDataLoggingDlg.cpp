/*
 * Runs the data-logging page over the model's DataLogging profiles, editing each profile in three
 * tabs: profile, selected tags and FTP upload. CheckPageFields gathers a scratch entry from all
 * three tabs and checks the profile, then the upload, then the tag choice, stopping after the
 * first group that reports anything. Each entry has five tag names, shared between the list row
 * and the tabs: the first three go to the profile tab and the last two to the upload tab.
 * Creating, deleting and modifying a profile pass its automatic tags and tag uses to
 * DataLogProfileTags.
 */
#include "CDataLoggingDlg.h"

#include "AlarmPageStrings.h"
#include "TagChooser.h"
#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CProfilePage.h"
#include "CSelectTagsPage.h"
#include "CUploadPage.h"
#include "ColumnWidthFit.h"
#include "DataLogProfileTags.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "MessageBoxService.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QTabWidget>

using namespace DataLoggingIds;

namespace {

// Language-pack string ids for the list columns and the profile messages.
constexpr unsigned kStringColumnRowNumber = 473;
constexpr unsigned kStringColumnProfileName = 474;
constexpr unsigned kStringColumnStartStop = 477;
constexpr unsigned kStringColumnTrigger = 479;
constexpr unsigned kStringColumnStatus = 734;
constexpr unsigned kStringColumnFtpTrigger = 735;
constexpr unsigned kStringColumnFtpStatus = 736;
constexpr unsigned kStringNoLogCondition = 757;
constexpr unsigned kStringIntervalWithCondition3 = 865;

// A letter and at most 29 word characters.
const char* const kNamePattern = "^([A-Za-z]{1})\\w";
// The length limit passed to ValidateInputData together with the pattern.
constexpr quint16 kNameCharacters = 30;
const char* const kNameLabel = "Name";

// Width of the number column, used both when the column is inserted and when the widths are
// fitted.
constexpr int kRowNumberWidth = 30;
// Extra pixels added to an equal share for the trigger and status columns.
constexpr int kWiderColumnExtra = 4;
// Captions indexed by kTabProfile, kTabSelectTags and kTabUpload.
const QString kTabTitles[] = {QStringLiteral("Profile"), QStringLiteral("Select Tags"),
                              QStringLiteral("FTP Upload Tags")};
const char* const kLineEnd = "\r\n";

// Turns a language string into one message line ending in CR LF.
QString messageLine(unsigned stringId)
{
    return LoadLangString(stringId) + QString::fromLatin1(kLineEnd);
}

// The name CheckEntryName compares across profiles, read from the profile part of an entry.
QString profileName(const DATA_LOG_ITEM_SETTINGS& entry)
{
    return entry.Profile.Name;
}

// An out-of-range line for the field when its value lies outside the triple's limits.
void checkRange(qint32 value, const SettingTriple& range, const DialogControls& tab, FieldLabel label, int edit,
                ValidationReport& report)
{
    // Both bounds are inclusive: with minimum 1 and maximum 60, values 0 and 61 are reported,
    // while 1 and 60 pass.
    if (value < range.minimum || value > range.maximum)
        report.Add(FormatRangeErrorLine(label.Text(tab), range.minimum, range.maximum), tab.control(edit));
}

} // namespace

CDataLoggingDlg::CDataLoggingDlg(IPageHost* host)
    : CListDetailPage(kTemplate, host, {kListProfiles, kButtonAdd, kButtonModify, kButtonDelete})
{
    // There is no SetNameField: the name lives in the profile tab and is checked in checkProfile.
    SetIndexField(&DATA_LOG_ITEM_SETTINGS::Index);
    SetEntryLimit(kMaxProfiles, FormatLangString(kStringTooManyEntries, kMaxProfiles));
    // The delete hook captures nothing; DataLogProfileTags releases the profile's tags using the
    // entry alone.
    SetTagHooks(nullptr, [](CDataCenter& model, const DATA_LOG_ITEM_SETTINGS& entry) {
        return DataLogProfileTags::DeleteProfileTags(model, entry);
    });
}

void CDataLoggingDlg::SetTagChooser(const TagChooser& chooser)
{
    // Only the select-tags tab takes the chooser; this needs the tabs that OnInitDialog attaches.
    tags_->SetTagChooser(chooser);
}

bool CDataLoggingDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListProfiles, .leftButton = kButtonAdd, .middleButton = kButtonModify, .rightButton = kButtonDelete});
    SetMainListId(kListProfiles);
    if (auto* list = item<CListCtrlEx>(kListProfiles)) {
        // Seven columns: the number, the profile name, and then the five tag names in the order
        // tagNames gives them.
        list->InsertColumn(0, LoadLangString(kStringColumnRowNumber), kRowNumberWidth);
        for (unsigned title : {kStringColumnProfileName, kStringColumnStartStop, kStringColumnTrigger,
                               kStringColumnStatus, kStringColumnFtpTrigger, kStringColumnFtpStatus})
            list->InsertColumn(list->GetColumnCount(), LoadLangString(title), 0);
        // The trigger and status columns a little wider; the widths follow the list's.
        const ColumnWidth text{.share = 1};
        const ColumnWidth wider{.pixels = kWiderColumnExtra, .share = 1};
        // One width for each column, left to right: the fourth and fifth columns, trigger and
        // status, get 4 pixels more than the others' share.
        FitColumnsToWidth(*list, {{.pixels = kRowNumberWidth}, text, text, wider, wider, text, text});
    }
    checkItem(kCheckShown, true);
    const auto model = [this] { return static_cast<const CDataCenter*>(GetDataCenter()); };
    QTabWidget& tabs = *item<QTabWidget>(kTabs);
    profile_ = Tabs().Attach(tabs, kTabTitles[kTabProfile], std::make_unique<CProfilePage>());
    tags_ = Tabs().Attach(tabs, kTabTitles[kTabSelectTags], std::make_unique<CSelectTagsPage>(model));
    upload_ = Tabs().Attach(tabs, kTabTitles[kTabUpload], std::make_unique<CUploadPage>());
    // If any tab is not attached, the page fails to open and the chooser is not set.
    if (!profile_ || !tags_ || !upload_)
        return false;
    SetTagChooser([this](const ChosenTagsSink& sink) { RunTagChooser(*this, this, true, sink); });
    return true;
}

void CDataLoggingDlg::OnPageShown()
{
    CListDetailPage::OnPageShown();
    // Whenever the page is shown, the profile tab is brought to the front.
    item<QTabWidget>(kTabs)->setCurrentIndex(kTabProfile);
}

std::vector<DATA_LOG_ITEM_SETTINGS> CDataLoggingDlg::ReadEntries(const CDataCenter& model) const
{
    return {model.DataLogging.Profiles.begin(), model.DataLogging.Profiles.end()};
}

void CDataLoggingDlg::WriteEntries(CDataCenter& model, const std::vector<DATA_LOG_ITEM_SETTINGS>& entries)
{
    // Replaces the whole list; the tag uses of a modified profile move in CompleteModifiedEntry,
    // not here.
    model.DataLogging.Profiles = QVector<DATA_LOG_ITEM_SETTINGS>(entries.begin(), entries.end());
    model.MarkModified();
}

QStringList CDataLoggingDlg::tagNames(const DATA_LOG_ITEM_SETTINGS& entry) const
{
    const CDataCenter* model = GetDataCenter();
    QStringList names;
    // The order matters: start/stop, trigger and status go to the profile tab, and the two upload
    // tags go to the upload tab, in OnEntryShown's split.
    for (const QString& address : {entry.Profile.StartStopTag, entry.Profile.LogTriggerTag, entry.Profile.LogStatusTag,
                                   entry.Upload.FTPUploadTriggerTag, entry.Upload.FTPUploadRemainStorageTag})
        names << (model && !address.isEmpty() ? model->GetTagNameByAddress(address) : QString());
    return names;
}

QStringList CDataLoggingDlg::RowTexts(const DATA_LOG_ITEM_SETTINGS& entry) const
{
    // The name comes first, then the five tag names, filling the six columns after the number.
    return QStringList{entry.Profile.Name} + tagNames(entry);
}

void CDataLoggingDlg::OnEntryShown(const DATA_LOG_ITEM_SETTINGS* entry)
{
    // With no entry shown, DataLogProfileTags's default names for the next entry index are shown.
    const QStringList names = entry ? tagNames(*entry) : DataLogProfileTags::DefaultTagNames(NextEntryIndex());
    // mid(0, 3) and mid(3, 2) split the five names in the order tagNames gives them.
    profile_->ShowTagNames(names.mid(0, 3));
    upload_->ShowTagNames(names.mid(3, 2));
}

void CDataLoggingDlg::CheckPageFields(int row, ValidationReport& report) const
{
    // A scratch entry built only from what the tabs hold, so checking touches neither the model
    // nor the list.
    DATA_LOG_ITEM_SETTINGS entry;
    profile_->Gather(entry);
    tags_->Gather(entry);
    upload_->Gather(entry);
    checkProfile(entry.Profile, row, report);
    // A profile error ends the check here, so upload and tag problems are reported only once the
    // profile passes.
    if (!report.IsEmpty())
        return;
    checkUpload(entry.Upload, report);
    if (!report.IsEmpty())
        return;
    // At least one tag must be chosen; the message points at the tab's tag list.
    if (entry.SelectedTags.isEmpty())
        report.Add(messageLine(kStringNoTagsChosen), tags_->control(DataLogSelectTagsIds::kListTags));
}

void CDataLoggingDlg::checkProfile(const DATA_LOG_PROFILE_SETTINGS& profile, int row, ValidationReport& report) const
{
    using namespace DataLogProfileIds;
    const CProfilePage& tab = *profile_;
    QWidget* nameEdit = tab.control(kEditName);
    CheckEntryName(profile.Name, row, FieldLabel(kLabelName).Text(tab), nameEdit, report, profileName);
    QString nameMessage;
    // The pattern check runs only when a name has been given.
    if (!profile.Name.isEmpty() && !ValidateInputData(QString::fromLatin1(kNameLabel), profile.Name, kNameCharacters,
                                                      QString::fromLatin1(kNamePattern), nameMessage))
        report.Add(nameMessage, nameEdit);

    // LogCondition is a bit mask of CProfilePage's condition flags; zero means no condition is
    // chosen, which is an error.
    const qint32 mask = profile.LogCondition;
    if (mask == 0)
        report.Add(messageLine(kStringNoLogCondition), tab.control(kCheckInterval));
    // Both conditions together only warn; the interval is still checked.
    if ((mask & CProfilePage::kLogAtInterval) && (mask & CProfilePage::kCondition3))
        ShowMessageBox(LoadLangString(kStringIntervalWithCondition3), MB_OK | MB_ICONWARNING);
    // The interval is range-checked only when logging at an interval is chosen; a mask holding
    // only kCondition3 skips it.
    if (mask & CProfilePage::kLogAtInterval)
        checkRange(profile.LogInterval, profile.ProfileLogIntervalValue, tab, kLabelInterval, kEditInterval, report);
    // Free storage is checked in every case.
    checkRange(profile.FreeStorageForLogging, profile.FreeStorageForLogValue, tab, kLabelFreeStorage, kEditFreeStorage,
               report);
    // Records per file and the split interval are checked only when their split mode is on; each
    // field is named by its radio button's label.
    if (profile.RecordsEnable)
        checkRange(profile.RecordsPerFile, profile.RecordsPerFileValue, tab, kRadioSplitByRecords, kEditRecordsPerFile,
                   report);
    if (profile.FileSplitEnable)
        checkRange(profile.FileSplitInterval, profile.SeperatedIntervalValue, tab, kRadioSplitByTime,
                   kEditSplitInterval, report);
}

void CDataLoggingDlg::checkUpload(const DATA_LOG_UPLOAD_SETTINGS& upload, ValidationReport& report) const
{
    using namespace DataLogUploadIds;
    const CUploadPage& tab = *upload_;
    checkRange(upload.Port, upload.PortValue, tab, kLabelPort, kEditPort, report);
    // Server and user go together: giving only one reports the other as missing.
    const bool hasServer = !upload.FTPServer.isEmpty();
    const bool hasUser = !upload.Username.isEmpty();
    if (!hasServer && hasUser)
        report.Add(FormatNoEntryLine(FieldLabel(kLabelServer).Text(tab)), tab.control(kEditServer));
    if (hasServer && !hasUser)
        report.Add(FormatNoEntryLine(FieldLabel(kLabelUser).Text(tab)), tab.control(kEditUser));
    // The passwords are compared only when a server or a user is given.
    if ((hasServer || hasUser) && upload.Password != upload.PasswordConfirm)
        report.Add(messageLine(kStringConfirmationDiffers), tab.control(kEditConfirm));
    // Retry count and delay are checked in every case, like the port.
    checkRange(upload.ErrorHandlingRetry, upload.UploadTryValue, tab, kLabelRetryCount, kEditRetryCount, report);
    checkRange(upload.ErrorHandlingDelay, upload.UploadTimeoutValue, tab, kLabelRetryDelay, kEditRetryDelay, report);
}

bool CDataLoggingDlg::CreateEntryTags(CDataCenter& model, DATA_LOG_ITEM_SETTINGS& entry, QStringList& created)
{
    std::vector<CDataCenter::TagChange> made;
    QString failed;
    // failed receives the name of the tag that could not be made, which the message then shows.
    if (!DataLogProfileTags::CreateProfileTags(model, entry, entry.Index, made, &failed)) {
        ShowMessageBox(FormatLangString(kStringAutoTagNotMade, failed), MB_OK | MB_ICONERROR);
        return false;
    }
    for (const CDataCenter::TagChange& tag : made)
        created << tag.Name;
    return true;
}

void CDataLoggingDlg::CompleteModifiedEntry(CDataCenter& model, const DATA_LOG_ITEM_SETTINGS& before,
                                            DATA_LOG_ITEM_SETTINGS& after)
{
    // Moves the profile's uses from its old tag choice to its new one, keyed by Index.
    DataLogProfileTags::ReplaceSelectedTagUses(model, before.Index, before.SelectedTags, after.SelectedTags);
    bool failed = false;
    // made holds the name of a newly made upload trigger tag, or is empty if none was made; failed
    // is set when the tag could not be made.
    const QString made = DataLogProfileTags::SyncUploadTrigger(model, after, failed);
    if (failed) {
        // The message names the default upload trigger tag, the fourth default name, in the same
        // order as tagNames.
        const QString name = DataLogProfileTags::DefaultTagNames(after.Index).value(3);
        ShowMessageBox(FormatLangString(kStringAutoTagNotMade, name), MB_OK | MB_ICONERROR);
    }
    // The new tag is only logged, and a failure above does not stop the modification.
    if (!made.isEmpty())
        AddLogLine(FormatLangString(kStringTagCreated, made));
}
