#include "WhenReady.h"

WhenReady::WhenReady(std::function<bool()> ready, std::function<void()> action)
    : ready_(std::move(ready)), action_(std::move(action))
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (!ready_())
            return;
        timer_.stop();
        action_();
    });
    timer_.start();
}
