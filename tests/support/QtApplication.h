// The one application object of a test process, on the offscreen platform.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>

namespace testsupport {

inline QApplication* EnsureApplication()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "larkspire-test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

// Runs the event loop until the condition holds or the time has passed; whether it holds.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

} // namespace testsupport
