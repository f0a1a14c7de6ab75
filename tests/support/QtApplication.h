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
    // An offscreen platform the run asked for keeps its options (a configuration file with the
    // screens to run on).
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

// Runs the event loop until the condition holds or the time has passed; whether it holds. The
// bound is generous because a loaded machine (sanitizers, every test program at once) can
// delay timers by seconds; a condition that comes true returns at once.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

} // namespace testsupport
