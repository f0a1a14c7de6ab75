// The one application object of a test process, on the offscreen platform.
#pragma once

#include <QApplication>
#include <QByteArray>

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

} // namespace testsupport
