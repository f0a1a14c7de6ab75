#include "platform/RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace platform {

void RunLoop::SpinWhile(const std::function<bool()>& condition, double seconds)
{
    if (QCoreApplication::instance() == nullptr)
        return;
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000.0));
    while (condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace platform
