/*
 * Builds the log pane's three-column list once, then puts each new line at row 0 so the newest
 * stays on top, stamped with the date and time at which AddLogLine was called. A line logged from
 * another thread is queued to the pane's own thread before it touches the list. A right click
 * builds a popup from a menu template whose two commands clear the list or save it. Saving reads
 * the rows back top to bottom, joins them into one text and writes the whole file as UTF-8. The
 * owner's project name source proposes the saved file's name.
 */
#include "CLogForm.h"

#include "CListCtrlEx.h"
#include "FileDialogService.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "MenuTemplate.h"
#include "MessageBoxService.h"
#include "ScreenReaderAnnouncer.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QMetaObject>
#include <QThread>

namespace {

constexpr int kDateColumn = 0;
constexpr int kTimeColumn = 1;
constexpr int kMessageColumn = 2;
constexpr int kDateTimeColumnWidth = 100;
constexpr int kMessageColumnWidth = 400; // a start: the column stretches to the pane's edge
// printf-style fields: month, day, hour, minute and second are zero-padded to two digits, so 3
// becomes "03".
constexpr QStringView kDateFormat = u"%d-%02d-%02d";
constexpr QStringView kTimeFormat = u"%02d:%02d:%02d";
constexpr QStringView kSavedLineFormat = u"%s %s %s";
constexpr const char* kLineEnd = "\r\n";

// Every line break of a message becomes CR LF, so one log item may span several file lines.
QString withCrLf(QString text)
{
    // CR LF is first collapsed to LF so the next replace cannot turn "a\r\nb" into "a\r\r\nb"; a
    // lone CR is left as it is.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QLatin1String(kLineEnd));
    return text;
}

} // namespace

CLogForm::CLogForm(QWidget* parent)
    : CFormBase(kTemplateLogForm, parent), spokenLines_(SpokenLineRule::LogSuccesses()),
      announcer_(new ScreenReaderAnnouncer(this))
{
    Create();
}

bool CLogForm::OnInitDialog()
{
    CListCtrlEx* log = list();
    // False when the list is missing or already has columns, so a second initialisation never adds
    // a second set of columns.
    if (!log || log->GetColumnCount() > 0)
        return false;
    log->InsertColumn(kDateColumn, LanguagePack::String(kStringLogDateColumn), kDateTimeColumnWidth);
    log->InsertColumn(kTimeColumn, LanguagePack::String(kStringLogTimeColumn), kDateTimeColumnWidth);
    log->InsertColumn(kMessageColumn, LanguagePack::String(kStringLogMessageColumn), kMessageColumnWidth);
    log->horizontalHeader()->setStretchLastSection(true);
    log->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log, &QWidget::customContextMenuRequested, this, &CLogForm::showLogMenu);
    return true;
}

QSize CLogForm::sizeHint() const
{
    QSize hint = CFormBase::sizeHint();
    if (list())
        hint.setHeight(HeightForRows(kShownRows));
    return hint;
}

int CLogForm::HeightForRows(int rows) const
{
    const CListCtrlEx* log = list();
    if (!log)
        return 0;
    // Margins, the frame on both sides, the header and whole rows: margins 0, frame 1, header 20,
    // rows 18 and 5 rows give 0 + 2 + 20 + 90 = 112.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    return margins.top() + margins.bottom() + 2 * log->frameWidth() + log->horizontalHeader()->sizeHint().height() +
           rows * log->verticalHeader()->defaultSectionSize();
}

CListCtrlEx* CLogForm::list() const
{
    return item<CListCtrlEx>(kListLog);
}

void CLogForm::AddLogLine(const QString& text)
{
    // The time is taken before the thread check, so a queued line keeps the moment it was logged
    // rather than when the UI thread gets to it.
    const QDateTime now = QDateTime::currentDateTime();
    if (QThread::currentThread() == thread()) {
        insertLine(now, text);
        return;
    }
    // The lambda holds its own copies of the time and text, since the caller's string may be gone
    // by the time the queued call runs.
    QMetaObject::invokeMethod(
        this, [this, now, text] { insertLine(now, text); }, Qt::QueuedConnection);
}

void CLogForm::insertLine(const QDateTime& time, const QString& text)
{
    CListCtrlEx* log = list();
    if (!log)
        return;
    const QDate date = time.date();
    const QTime clock = time.time();
    // Inserting at row 0 pushes the older rows down; the other two columns are then filled on that
    // same row.
    log->InsertItem(0, FormatText(kDateFormat, {date.year(), date.month(), date.day()}));
    log->SetItemText(0, kTimeColumn, FormatText(kTimeFormat, {clock.hour(), clock.minute(), clock.second()}));
    log->SetItemText(0, kMessageColumn, text);
    // Only the lines that spokenLines_ accepts are announced; every line still goes into the list.
    if (spokenLines_.IsSpoken(text))
        announcer_->Announce(text);
}

void CLogForm::SetProjectNameSource(std::function<QString()> projectName)
{
    projectName_ = std::move(projectName);
}

void CLogForm::OnClearLog()
{
    if (CListCtrlEx* log = list())
        log->DeleteAllItems();
}

void CLogForm::OnSaveLog()
{
    // With no source set, or an empty name from it, the program's name is proposed.
    QString proposed = projectName_ ? projectName_() : QString();
    if (proposed.isEmpty())
        proposed = LanguagePack::String(kStringProgramName);
    const QString path = ChooseSaveFile(QString(), proposed, LanguagePack::String(kStringLogFileFilter));
    if (path.isEmpty())
        return;
    // A failure shows its reason after the failure text; a success may still carry a notice, shown
    // as a warning.
    if (const SaveResult saved = SaveLog(path); !saved)
        ShowMessageBox(saved.WithReason(FormatLangString(kStringLogSaveFailed, path)), MB_OK | MB_ICONERROR);
    else if (!saved.Notice().isEmpty())
        ShowMessageBox(saved.Notice(), MB_OK | MB_ICONWARNING);
}

SaveResult CLogForm::SaveLog(const QString& path) const
{
    const CListCtrlEx* log = list();
    if (!log)
        return SaveResult::Failed(QStringLiteral("no log list"));
    QString text;
    // Rows are read from 0 upward, so the file keeps the list's newest-first order.
    for (int row = 0; row < log->GetItemCount(); ++row) {
        text += FormatText(kSavedLineFormat, {log->GetItemText(row, kDateColumn), log->GetItemText(row, kTimeColumn),
                                              withCrLf(log->GetItemText(row, kMessageColumn))});
        // Every item ends with CR LF, the last one included.
        text += QLatin1String(kLineEnd);
    }
    return SaveWholeFile(path, text.toUtf8());
}

QMenu* CLogForm::CreateLogMenu()
{
    auto* menu = new QMenu(this);
    // Without the template, or without a popup as its first entry, the menu comes back empty
    // rather than null, so the caller can always show and delete it.
    const std::optional<MenuTemplate> popup = LoadMenuTemplate(kMenuLogPopup);
    if (!popup)
        return menu;
    if (popup->entries.isEmpty() || popup->entries.first().kind != MenuEntry::Kind::Popup) {
        TraceLog("%s:%d menu %u has no popup", __FILE__, __LINE__, kMenuLogPopup);
        return menu;
    }
    FillMenu(*menu, popup->entries.first().children, [this](int command) { runCommand(command); });
    return menu;
}

void CLogForm::runCommand(int command)
{
    // Any other command id is ignored.
    if (command == kCommandClearLog)
        OnClearLog();
    else if (command == kCommandSaveLog)
        OnSaveLog();
}

void CLogForm::showLogMenu(const QPoint& position)
{
    // The position arrives in the viewport's coordinates, so it is mapped from the viewport; exec
    // blocks until the menu closes, after which the menu is deleted.
    QMenu* menu = CreateLogMenu();
    menu->exec(list()->viewport()->mapToGlobal(position));
    delete menu;
}
