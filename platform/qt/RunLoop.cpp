#include "platform/RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/qt/LayerFrames.h"

namespace platform {

void RunLoop::SpinWhile(const std::function<bool()>& condition, double seconds)
{
    if (QCoreApplication::instance() == nullptr || !condition())
        return;
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000.0));
    // The thread sleeps between events: the condition is looked at once a frame of the card
    // animations (what it usually waits for), not in a loop that keeps a core busy.
    QEventLoop loop;
    QTimer check;
    check.setInterval(LayerFrameClock::kTickMilliseconds);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!condition() || deadline.hasExpired())
            loop.quit();
    });
    check.start();
    loop.exec();
}

} // namespace platform
