/*
 * Runs MainQueue's work from the Qt event loop: the wake hook queues a Drain on the application
 * object, so it runs in that object's thread, and does nothing when there is none.
 */
#include "platform/qt/QtMainQueue.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform {

void QtMainQueue::Install()
{
    MainQueue::SetWakeHook([] {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [] { MainQueue::Drain(); }, Qt::QueuedConnection);
    });
    // Work already waiting gets its own queued drain, without needing another post to wake it.
    if (MainQueue::Pending() > 0 && QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { MainQueue::Drain(); }, Qt::QueuedConnection);
}

void QtMainQueue::Uninstall() { MainQueue::SetWakeHook(nullptr); }

} // namespace platform
