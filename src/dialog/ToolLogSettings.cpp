// The log-settings operation: read the controller's system and service log switches, send the
// changed ones, and show what the controller applied.

#include "CToolBaseDlg.h"

#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CToolProgressBarDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoTexts.h"
#include "LanguagePack.h"
#include "LogSettingsBlocks.h"
#include "MessageBoxService.h"
#include "TextFormat.h"

#include <QtEndian>

namespace {

// The reply's value that ends the polling: the read or send is over once the controller reports
// it.
constexpr std::uint16_t kLogStateFinished = 2;
constexpr const char* kNoChange = "NO Change Setting Data";
constexpr const char* kSystemLogHeader = "[System Log]";
constexpr const char* kServiceLogHeader = "[Service Log]";
constexpr const char* kTooManyEnabled = "Warning: Enable Log number more than limit";

// Returns the first entry of that type, or null when there is none; the pointer points into the
// vector and holds only until the vector changes size.
LogSettingEntry* findEntry(std::vector<LogSettingEntry>& entries, std::uint16_t type)
{
    const auto it =
        std::find_if(entries.begin(), entries.end(), [type](const LogSettingEntry& e) { return e.type == type; });
    return it == entries.end() ? nullptr : &*it;
}

// ": Success", ": Fail", ": Invalid", a refusal by its number, or that the answer did not name it.
QString logOutcomeText(std::optional<std::uint16_t> word)
{
    // No word means the controller's answer did not name this log type at all.
    if (!word)
        return LoadLangString(kStringLogSetNotConfirmed);
    const QString known = FormatResultWord(*word);
    // FormatResultWord gives an empty text for a word it has no name for, so that word is shown by
    // its number.
    return known.isEmpty() ? FormatLangString(kStringLogSetRefusedWord, *word) : known;
}

} // namespace

// Picks one of two flows by readSettings_: a read of the switches, or a send of only the entries
// changed against logRead_. Either flow calls the controller once here, then polls it on the
// worker, which DownloadConfigThread routes to LogSettingsThread for this command.
bool CToolBaseDlg::LogSettings()
{
    if (!readSettings_) {
        const std::vector<LogSettingEntry> shown =
            infoPage_ ? infoPage_->logSettings() : std::vector<LogSettingEntry>{};
        logBlock_ = CollectChangedLogSettings(logRead_, CopyLogSettingsForEdit(shown));
        // With nothing changed the controller is not called and no worker starts.
        if (logBlock_.count == 0) {
            // Nothing to send: the keys go back to the list where a state is changed.
            HoldFieldRefusal(QString::fromLatin1(kNoChange), infoPage_ ? infoPage_->list() : nullptr,
                             MB_OK | MB_ICONINFORMATION);
            return true;
        }
        // Cleared so that a status or value left from an earlier call is never read as this call's
        // answer.
        logSetReply_ = {};
        const int result =
            CallDevice([this](int handle) { return VORNA_SystemLogSetEnable(handle, logBlock_, &logSetReply_); });
        Report(kStringLabelLogSet, result, result != 0);
        // A send cut short after it may have reached the controller gets a warning that the
        // settings may already be in force.
        if (result == VORNA_RESULT_CANCELLED) {
            Log(LoadLangString(kStringLogSetMayBeApplied));
            HoldBox(LoadLangString(kStringLogSetMayBeApplied), MB_OK | MB_ICONWARNING);
        }
        if (result != 0)
            return true;
    } else {
        logGetReply_ = {};
        const int result = CallDevice([this](int handle) { return VORNA_SystemLogGetEnable(handle, &logGetReply_); });
        Report(kStringLabelLogGet, result, result != 0);
        if (result != 0)
            return true;
    }
    // Lets the poll loop step the progress window with SendNextProgress.
    transferRunning_ = true;
    RunWorkerWithWindow(ProgressMode::Processing, [this] { DownloadConfigThread(); });
    return true;
}

// Repeats the first call until its reply's value is kLogStateFinished. The loop also ends on a
// nonzero status, a failed call, a cancel or the poll limit.
void CToolBaseDlg::LogSettingsThread()
{
    const bool send = !readSettings_;
    const unsigned caption = send ? kStringLabelLogSet : kStringLabelLogGet;
    int stage = 1;
    int percent = 0;
    // Stays when every poll is answered but the controller never finishes within the limit.
    int result = kResultLimitReached;
    const PollDeadline deadline(hooks_.timings.logPollLimit);
    while (!deadline.Passed()) {
        // The last pause is shortened to what is left of the limit. For example, with 400 ms left
        // and a 1000 ms poll it sleeps 400 ms, and the check below then ends the loop with
        // kResultLimitReached. A false Sleep means the worker was stopped.
        if (!CToolWorker::Sleep(deadline.PauseBeforeNext(hooks_.timings.statusPoll))) {
            result = VORNA_RESULT_CANCELLED;
            break;
        }
        if (deadline.Passed())
            break;
        const int called = send ? VORNA_SystemLogSetEnable(workerHandle_, logBlock_, &logSetReply_)
                                : VORNA_SystemLogGetEnable(workerHandle_, &logGetReply_);
        if (called != 0) {
            result = called;
            break;
        }
        const std::uint16_t status = send ? logSetReply_.status : logGetReply_.status;
        const std::uint16_t state = send ? logSetReply_.value : logGetReply_.value;
        if (status != 0) {
            const QString text = ResultText(caption, status);
            WorkerLog(text);
            WorkerBox(text);
            result = 0; // reported
            break;
        }
        if (state == kLogStateFinished) {
            result = 0;
            // Runs on the UI thread, where the list and logRead_ are touched.
            CToolWorker::RunOn(this, [this, send] {
                if (send) {
                    ShowLogEnableResult();
                    return;
                }
                logRead_ = ReadLogSettings(logGetReply_);
                if (infoPage_)
                    infoPage_->FillLogSettings(logRead_);
                enableItem(IDOK, true);
            });
            break;
        }
        if (transferRunning_)
            SendNextProgress(stage, percent);
    }
    // The last percent closes the progress window before any box about the outcome is posted.
    Complete();
    if (result == 0)
        return;
    const QString text = ResultText(caption, result);
    WorkerLog(text);
    if (!send) {
        // A read the user stopped is only logged.
        if (!worker_.cancelled())
            WorkerBox(text);
        return;
    }
    // The controller answered the send with status 0 before this poll: it took the settings.
    if (result == VORNA_RESULT_CANCELLED || worker_.cancelled()) {
        const QString mayApply = LoadLangString(kStringLogSetMayBeApplied);
        WorkerLog(mayApply);
        WorkerBox(mayApply);
        return;
    }
    const QString taken = LoadLangString(kStringLogSetTakenBeforeFailure);
    WorkerLog(taken);
    WorkerBox(text + QStringLiteral("\r\n") + taken);
}

// Every entry sent has its outcome in the box: confirmed, refused, or not named in the answer. An
// entry the controller did not confirm shows its state as last read, as a refused one does.
void CToolBaseDlg::ShowLogEnableResult()
{
    if (!infoPage_)
        return;
    std::vector<LogSettingEntry> shown = infoPage_->logSettings();
    QStringList lines;
    bool systemHeader = false;
    bool serviceHeader = false;
    bool refused = false;
    // Headers are added once each, as each type first appears, so the box groups the types under
    // them in the block's order.
    for (const std::uint16_t type : LogTypesInBlock(logBlock_)) {
        const bool system = type == kSystemLogType;
        if (system && !systemHeader) {
            lines.append(QString::fromLatin1(kSystemLogHeader));
            systemHeader = true;
        } else if (!system && !serviceHeader) {
            lines.append(QString::fromLatin1(kServiceLogHeader));
            serviceHeader = true;
        }
        const std::optional<std::uint16_t> word = LogSetResultFor(logSetReply_, type);
        lines.append(LogTypeName(type) + u' ' + logOutcomeText(word));
        LogSettingEntry* read = findEntry(logRead_, type);
        LogSettingEntry* edited = findEntry(shown, type);
        // Only a word the answer named and that is nonzero counts as a refusal; an unnamed entry
        // does not.
        refused = refused || (word && *word != 0);
        if (!read || !edited)
            continue;
        // An empty optional never equals 0, so an unnamed entry falls to the else and is put back
        // like a refused one. A confirmed state is copied into logRead_, so the next send no
        // longer counts it as changed.
        if (word == 0)
            read->state = edited->state;
        else
            edited->state = read->state; // the list shows the controller's state again
    }
    // Counted after the states were put back, so it reflects what the controller holds.
    const auto enabledServices = std::count_if(shown.begin(), shown.end(), [](const LogSettingEntry& e) {
        return e.type != kSystemLogType && e.state == kLogStateEnabled;
    });
    if (refused && enabledServices >= kMaxEnabledServiceLogs)
        lines.append(QString::fromLatin1(kTooManyEnabled));
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    HoldBox(text, MB_OK);
    // The list is refilled so that it shows the reverted states.
    infoPage_->FillLogSettings(shown);
}
