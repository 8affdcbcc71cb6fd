// The main frame's status bar: the message pane shows the prompt of the menu item or toolbar
// button under the pointer and what the program tells the user; three panes show caps, num and
// scroll lock while they are on; a note may stay beside them. Message and notes are cut with "…"
// to their room and show whole in their tool tips.
#include "CMainFrame.h"

#include "CLogForm.h"
#include "ElidingLabel.h"
#include "ElidingStatusBar.h"
#include "LanguagePack.h"
#include "LockKeyWatcher.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

namespace {

// Wide enough for the longest indicator text, so the panes do not jump when a key changes.
QLabel* newIndicator(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + label->fontMetrics().averageCharWidth());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QString CMainFrame::CommandPrompt(int command)
{
    if (command <= 0)
        return {};
    return LanguagePack::String(static_cast<unsigned>(command)).section(u'\n', 0, 0);
}

void CMainFrame::CreateStatusBar()
{
    auto* bar = new ElidingStatusBar(this);
    setStatusBar(bar);
    for (int which = 0; which < kLockKeyIndicatorCount; ++which) {
        lockKeyIndicators_[which] = newIndicator(LanguagePack::String(kStringLockKeyIndicators[which]), bar);
        bar->addPermanentWidget(lockKeyIndicators_[which]);
    }
    forEachCommandAction([](QAction* action) { action->setStatusTip(CommandPrompt(action->data().toInt())); });

    ShowLockKeys(ReadLockKeyState());
    // The keys change in any window; the windowing system says when, so an idle window sleeps.
    auto* watcher = new LockKeyWatcher(this);
    connect(watcher, &LockKeyWatcher::changed, this, [this] { ShowLockKeys(ReadLockKeyState()); });
}

QLabel* CMainFrame::ShowStatusNote(const QString& text)
{
    if (logForm_)
        logForm_->AddLogLine(text);
    auto* note = new ElidingLabel(text, statusBar());
    // As narrow as the bar needs it: the note gives way to the indicators and the window's width.
    note->setMinimumWidth(note->fontMetrics().averageCharWidth());
    statusBar()->addWidget(note, 1);
    return note;
}

void CMainFrame::ShowLockKeys(const std::optional<LockKeyState>& state)
{
    const bool on[kLockKeyIndicatorCount] = {state && state->capsLock, state && state->numLock,
                                             state && state->scrollLock};
    for (int which = 0; which < kLockKeyIndicatorCount; ++which) {
        if (QLabel* indicator = lockKeyIndicators_[which])
            indicator->setText(on[which] ? LanguagePack::String(kStringLockKeyIndicators[which]) : QString());
    }
}
