#include "platform/qt/QtTimerService.h"

#include <QTimer>

#include <cmath>

namespace platform {

namespace {
class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer(int milliseconds, std::function<void()> fire) : timer(new QTimer)
    {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(milliseconds);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(fire));
        timer->start();
    }
    ~QtRepeatingTimer() override
    {
        // The timer may be stopped from inside its own callback: delete it later.
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }

private:
    QTimer* timer;
};
} // namespace

std::unique_ptr<RepeatingTimer> QtTimerService::StartRepeating(double interval,
                                                               std::function<void()> fire)
{
    if (!(interval > 0.0) || interval > 86400.0 || !fire)
        return nullptr;
    int milliseconds = std::max(1, int(std::lround(interval * 1000.0)));
    return std::make_unique<QtRepeatingTimer>(milliseconds, std::move(fire));
}

} // namespace platform
