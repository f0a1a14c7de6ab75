// The program's entry point: the application object, then the run function.
#include <QApplication>
#include <QLibraryInfo>
#include <QThreadPool>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/kovRunApplication.h"
#include "app/kovSingleInstance.h"
#include "platform/qt/QtAlertSink.h"
#include "platform/qt/QtWebBrowser.h"

int main(int argc, char** argv)
{
    // Without a display Qt can only abort; say what to do instead (QT_QPA_PLATFORM chooses
    // another platform, such as offscreen).
    auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fputs("larkspire: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it on a "
                   "virtual X display: xvfb-run larkspire\n",
                   stderr);
        return 1;
    }
    // Alerts show as message boxes while the application exists and are logged otherwise.
    platform::InstallQtAlertSink();
    // Web pages and mail open in the desktop's own browser and mail program.
    platform::InstallQtWebBrowser();
    QApplication application(argc, argv);
    // Qt splits large fills and image conversions across its global thread pool, one thread per
    // core, and every thread started keeps its own stack and heap arena for the rest of the run.
    // A card table's paints are small work: one helper thread is all it needs.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The platform, its theme and its input methods are loaded by now, and they are all the
    // plugins the program needs: it reads its own pictures, and the only ones Qt reads for it
    // are PNG, which Qt reads itself. Left in the search path, the first picture Qt reads
    // loads every image-format plugin, and the SVG library with them, only to ask each one
    // whether it reads PNG.
    QCoreApplication::removeLibraryPath(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    // Qt adopts the user's locale on Unix; numbers in our files are always written with a point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Larkspire");
    // A write beyond the file-size limit fails (EFBIG), as a full disk does, and is reported as
    // such instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A logout, kill or closed terminal ends the program as Quit does, the game saved.
    InstallEndSignals();
    // One copy per user: a later start hands its files over and ends.
    switch (kovSingleInstance::Claim(argc, argv)) {
        case kovSingleInstance::Outcome::HandedOver: return 0;
        case kovSingleInstance::Outcome::Refused: return 1;
        case kovSingleInstance::Outcome::Run: break;
    }
    const int result = RunApplication(argc, argv);
    kovSingleInstance::Release();
    return result;
}
