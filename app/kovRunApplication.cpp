#include "app/kovRunApplication.h"

#include <unistd.h>

#include <memory>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovNameDialog.h"
#include "app/kovPlayField.h"
#include "app/kovPreferencesHost.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovBusyWindow.h"
#include "catalogue/kovDisplayList.h"
#include "catalogue/kovGameListHost.h"
#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clLibraryInfo.h"
#include "library/clString.h"
#include "library/kovException.h"
#include "engine/model/kovApplicationPort.h"
#include "table/kovPlayWindowPort.h"
#include "platform/FilePanels.h"
#include "platform/PortSlot.h"
#include "platform/TimerService.h"
#include "platform/WebBrowser.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/QtTimerService.h"

namespace {
const void* gStarted = nullptr;

// The start-up measurement (LARKSPIRE_PROBE, for the benchmark): "list" reports on standard
// output when the game list is first drawn, with how long the splash held the program until
// then ("list drawn held <seconds>"), and quits; "table" then starts a game and reports the
// resident memory once its table is first drawn ("table rss <KiB>").
class StartupProbe : public QObject {
public:
    StartupProbe(QuorvelSolitaireEngine& engine, bool table) : engine(engine), table(table) {}

    void Watch()
    {
        if (engine.games != nullptr)
            engine.games->viewport()->installEventFilter(this);
        if (engine.screen != nullptr && engine.screen->GetField() != nullptr)
            engine.screen->GetField()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!listDrawn && engine.games != nullptr && watched == engine.games->viewport()) {
            listDrawn = true;
            std::printf("list drawn held %.4f\n", kovSplashScreen::GetHeldSeconds());
            std::fflush(stdout);
            if (table)
                QTimer::singleShot(0, &engine, [this] { engine.Perform("Random:", nullptr); });
            else
                QTimer::singleShot(0, &engine, [this] { engine.Quit(); });
        } else if (table && listDrawn && !tableDrawn && engine.screen != nullptr &&
                   watched == engine.screen->GetField()) {
            tableDrawn = true;
            // Once the cards are on it.
            QTimer::singleShot(200, &engine, [this] {
                std::printf("table rss %ld\n", ResidentKiB());
                std::fflush(stdout);
                engine.Quit();
            });
        }
        return false;
    }

private:
    static long ResidentKiB()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::strtol(line.c_str() + 6, nullptr, 10);
        }
        return -1;
    }

    QuorvelSolitaireEngine& engine;
    bool table;
    bool listDrawn = false;
    bool tableDrawn = false;
};
} // namespace

int kovScreenList::Displays(std::vector<platform::RectF>* displays)
{
    if (displays == nullptr)
        return EINVAL;
    displays->clear();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        displays->push_back(
            {double(area.x()), double(area.y()), double(area.width()), double(area.height())});
    }
    return displays->empty() ? ENODEV : 0;
}

void InstallApplicationPorts()
{
    static kovNameDialogPrompt nameDialog;
    static kovBusyWindow busyWindow;
    static kovScreenList screens;
    static platform::QtTimerService timers;
    // Work posted to a later turn (closing a won game, launching from a file) and the game
    // clock run on the Qt event loop.
    platform::QtMainQueue::Install();
    platform::TimerService::Install(&timers);
    // The interface object installs itself as the game list's host and the list as its page.
    gInterface.InstallPorts();
    kovOptions::SetNameDialog(&nameDialog);
    SetBusyWindowPort(&busyWindow);
    SetDisplayListPort(&screens);
}

size_t ReportSilentPorts()
{
    // The ports the layers declare that this program serves; asking for each makes its slot.
    GetApplicationPort();
    GetPlayWindowPort();
    GameListHost();
    GetPreferencesHost();
    BusyWindowPort();
    DisplayListPort();
    platform::GetFilePanels();
    platform::GetWebBrowser();
    return platform::ReportUninstalledPorts();
}

bool InitApplication(const char* programPath)
{
    gLibraryInfo.SetName("Larkspire");
    gLibraryInfo.SetPath(programPath);
    return gOptions.Load();
}

void ShutdownApplication() { gOptions.Save(); }

void ShutdownIfStarted()
{
    if (gStarted != nullptr)
        gOptions.Save();
}

std::vector<std::string> CommandLineFiles(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr && argv[i][0] != '\0' && argv[i][0] != '-')
            files.emplace_back(argv[i]);
    }
    return files;
}

bool CheckDataFolder()
{
    static int state = 0; // 0 unchecked, 1 writable, 2 reported
    if (state != 0)
        return state == 1;
    char path[1024];
    bool writable = clDataFile::CreateFolder(nullptr) &&
                    clDataFile::GetPath(path, sizeof path, nullptr) &&
                    access(path, W_OK | X_OK) == 0;
    state = writable ? 1 : 2;
    if (!writable) {
        char text[1400];
        clString::Format(text, sizeof text,
                         "Your Larkspire data folder (%s) cannot be written. You can play, but "
                         "your games, results and statistics will not be saved.\n",
                         clDataFile::GetPath(path, sizeof path, nullptr) ? path : "unknown");
        ErrorMessage(text);
    }
    return writable;
}

int RunApplication(int argc, char** argv)
{
    if (argc < 1 || argv == nullptr)
        return -1;
    static const int instance = 0;
    gStarted = &instance;
    // The file panels go before the windows and the application object, on every way out.
    struct PanelsRelease {
        ~PanelsRelease() { gInterface.ReleaseFilePanels(); }
    } panelsRelease;
    try {
        InitErrorFile();
        InstallApplicationPorts();
        platform::RequireServedPorts(true);
        if (!InitApplication(argv[0]))
            return 1;
        CheckDataFolder();
        QuorvelSolitaireEngine delegate;
        delegate.SetLaunchFiles(CommandLineFiles(argc, argv));
        QGuiApplication::setQuitOnLastWindowClosed(false);
        std::unique_ptr<StartupProbe> probe;
        if (const char* mode = std::getenv("LARKSPIRE_PROBE")) {
            delegate.CreateWindows();
            probe = std::make_unique<StartupProbe>(delegate, std::strcmp(mode, "table") == 0);
            probe->Watch();
        }
        QTimer::singleShot(0, &delegate, [&delegate] {
            delegate.ApplicationDidFinishLaunching();
            // Once the program is up every port has its implementation; one left silent is
            // a command that would do nothing, and says so.
            ReportSilentPorts();
        });
        const int result = QGuiApplication::exec();
        delegate.ApplicationWillTerminate();
        gOptions.Save();
        return result;
    } catch (const kovException& exception) {
        ReportException(exception);
        return -3;
    } catch (...) {
        ReportError(nullptr);
        return -2;
    }
}
