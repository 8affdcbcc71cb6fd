#pragma once
// Watches the message boxes a page shows while it applies its edits. A warning, an error or a
// question not agreed to means the edits did not all reach the model (a field was refused, a
// channel kept its mode, the user stopped it); a quiet Apply, or one with only notes, took them.
//
//   watch.Start();   // in front of the installed service
//   ... the page's Apply ...
//   watch.Stop();
//   if (!watch.Refused()) ...

#include "MessageBoxService.h"

class ApplyOutcomeWatch : public IMessageBoxService {
public:
    ApplyOutcomeWatch() = default;
    ~ApplyOutcomeWatch() override;
    ApplyOutcomeWatch(const ApplyOutcomeWatch&) = delete;
    ApplyOutcomeWatch& operator=(const ApplyOutcomeWatch&) = delete;

    // Puts itself in front of the installed service and forgets earlier boxes; a second Start
    // while watching only forgets.
    void Start();
    // Puts the service back, unless another one was installed over it meanwhile.
    void Stop();
    // A box since Start told of a refusal.
    bool Refused() const { return refused_; }

    int Show(const QString& text, const QString& caption, unsigned flags) override;

    // Whether a box with these flags, answered so, tells of a refusal.
    static bool IsRefusal(unsigned flags, int answer);

private:
    IMessageBoxService* previous_ = nullptr;
    bool watching_ = false;
    bool refused_ = false;
};
