/*
 * Puts itself in front of the installed message box service while watching and passes each box on
 * to the earlier service. It records whether any box since Start was a warning, an error or a
 * question not agreed to. Stop restores the earlier service only if nothing replaced this one
 * meanwhile.
 */
#include "ApplyOutcomeWatch.h"

#include "TraceLog.h"

ApplyOutcomeWatch::~ApplyOutcomeWatch()
{
    Stop();
}

void ApplyOutcomeWatch::Start()
{
    refused_ = false;
    if (watching_)
        return;
    previous_ = SetMessageBoxService(this);
    watching_ = true;
}

void ApplyOutcomeWatch::Stop()
{
    if (!watching_)
        return;
    watching_ = false;
    IMessageBoxService* current = SetMessageBoxService(previous_);
    if (current != this)
        SetMessageBoxService(current); // someone installed another service over this one: it stays
}

int ApplyOutcomeWatch::Show(const QString& text, const QString& caption, unsigned flags)
{
    int answer = IDCANCEL; // as with no service installed: nothing is taken as agreed to
    if (previous_)
        answer = previous_->Show(text, caption, flags);
    else
        TraceLog("message box without a service: %s", qUtf8Printable(text));
    // Once set, refused_ stays true until the next Start clears it.
    refused_ = refused_ || IsRefusal(flags, answer);
    return answer;
}

bool ApplyOutcomeWatch::IsRefusal(unsigned flags, int answer)
{
    // For example, a Yes/No box answered IDNO is a refusal, while an OK box without a warning or
    // error icon never is.
    const unsigned icon = flags & kMessageBoxIconMask;
    if (icon == MB_ICONWARNING || icon == MB_ICONERROR)
        return true;
    const bool question = (flags & kMessageBoxButtonsMask) != MB_OK;
    return question && answer != IDYES && answer != IDOK;
}
