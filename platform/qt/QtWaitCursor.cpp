#include "platform/qt/QtWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::qt {

void QtWaitCursor::Show()
{
    const bool push = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (push)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    pushed.push_back(push);
}

void QtWaitCursor::Hide()
{
    if (pushed.empty())
        return;
    const bool push = pushed.back();
    pushed.pop_back();
    if (push && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform::qt
