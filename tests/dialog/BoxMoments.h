#pragma once
// What the user's screen and the controller were like as each box came: the progress windows
// still shown, and whether the controller still held a connection. The box itself goes on to
// the service it wraps (the fixture's recording one).

#include "OperationRun.h"

#include "MessageBoxService.h"
#include "NoticeableDelays.h"

#include <QList>

class BoxMoments : public IMessageBoxService {
public:
    BoxMoments(IMessageBoxService& boxes, const pelsim::DeviceSimulator& simulator)
        : boxes_(boxes), simulator_(simulator)
    {}

    int Show(const QString& text, const QString& caption, unsigned flags) override
    {
        windowsUnder.append(static_cast<int>(visibleProgressWindows().size()));
        // A question asked on the way keeps its connection; a box that only tells waits until the
        // controller has seen the connection close (its threads notice a hang-up on their own time).
        const bool question = (flags & kButtonsMask) != MB_OK;
        connectionClosed.append(question ? simulator_.OpenConnections() == 0
                                         : NoticeableDelays::WaitUntil([this] { return simulator_.OpenConnections() == 0; },
                                                                       NoticeableDelays::kPromptEnd));
        return boxes_.Show(text, caption, flags);
    }

    QList<int> windowsUnder;
    QList<bool> connectionClosed;

private:
    static constexpr unsigned kButtonsMask = 0x0F;
    IMessageBoxService& boxes_;
    const pelsim::DeviceSimulator& simulator_;
};
