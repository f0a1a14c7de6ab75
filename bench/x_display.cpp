// The table as a player's X display sees it: the real program (bin/larkspire beside this
// benchmark) on a virtual X server (Xvfb, with the openbox window manager where installed),
// and a sound server with a null sink (PulseAudio, where installed) that its sounds play through,
// with a Klondike game dealt by a stored player whose game clock is shown. The rows with
// player:0 reach the game through the probe (no Help Center, the game started directly, no card
// moved); with player:1 as a player does: the Help Center shown at start and closed, Klondike
// double-clicked in the game list, a click on the stock and a card dragged.
// - BM_XIdle: the wake-ups a second of all the program's threads and its processor time per
//   30 seconds with the game on screen and nothing but the clock happening (targets: at most
//   20 a second and 100 ms);
// - BM_XNewDeal: a new deal until its table has settled where the player sees it: the X server
//   has the last pixels the deal drew into the field (the benchmark's own X connection watches
//   the play window's damage; target under 20 ms), the same until the program's last paint of
//   the field (its paint event, before the pixels are sent), the paints of the field a deal
//   brings (one) and the pixels the X server received for the field;
// - BM_XMemory/<width>/<height>: the resident memory at the dealt table on a screen of that
//   size (target under 53 MiB at 1920 x 1080), and the time from starting the game until its
//   table was first drawn;
// - BM_XDealGrowth: the resident memory after 50 deals less the one after the fifth (target:
//   none);
// - BM_XWin: every card of a game laid out face up played to the foundations at once, until
//   the won game's dialog came and went: the processor time per second of it (target well
//   under half a core).
// The offscreen figures of the same things are bench_table_frames'.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramProbe.h"
#include "library/clXMLDocument.h"

// Last: the X headers' macros (None, Bool, Status) would rename what follows them.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace {

using namespace benchprobe;

// 52 one-card tableau piles face up: the AutoMove command wins it in one go.
const char* const kWinGames = R"(<QUORVEL version="1.1">
  <GAME name="Bench Parade" base="benchparade" code="9101">
    <HELP icon="Klondike"/>
    <GOAL object="foundations" scoring="foundations"/>
    <CARDS decks="1"/>
    <LAYOUT width="14" height="6">
      <FOUNDATION count="4"><POSITION type="down" x="0" y="0" space="0.1"/></FOUNDATION>
      <TABLEAU count="13"><START count="1" face="up"/><POSITION type="across" x="1.3" y="0" space="0.1"/></TABLEAU>
      <TABLEAU count="13"><START count="1" face="up"/><POSITION type="across" x="1.3" y="1.3" space="0.1"/></TABLEAU>
      <TABLEAU count="13"><START count="1" face="up"/><POSITION type="across" x="1.3" y="2.6" space="0.1"/></TABLEAU>
      <TABLEAU count="13"><START count="1" face="up"/><POSITION type="across" x="1.3" y="3.9" space="0.1"/></TABLEAU>
    </LAYOUT>
    <RULES><AUTOPLAY/></RULES>
  </GAME>
</QUORVEL>)";

bool Installed(const char* tool)
{
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A virtual X server of the given size, with a window manager when one is installed, for the
// life of the object.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height)
    {
        if (!Installed("Xvfb"))
            return;
        // Another X server starting at the same moment can take the number this one chose, and
        // this one then ends: it is started again.
        for (int attempt = 0; attempt < 5 && name.empty(); ++attempt)
            StartServer(width, height);
        if (name.empty())
            return;
        if (Installed("openbox")) {
            manager = fork();
            if (manager == 0) {
                const int quiet = open("/dev/null", O_WRONLY);
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
                setenv("DISPLAY", name.c_str(), 1);
                execlp("openbox", "openbox", static_cast<char*>(nullptr));
                _exit(127);
            }
            // The manager takes the screen before the program's window comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        StartSoundServer();
    }

    ~VirtualDisplay()
    {
        for (pid_t child : {sound, manager, server}) {
            if (child > 0) {
                kill(child, SIGTERM);
                waitpid(child, nullptr, 0);
            }
        }
        if (!runtime.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtime, ignored);
        }
    }

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Started, and its server still runs (a test on the same machine may have ended it).
    bool Up() const { return !name.empty() && waitpid(server, nullptr, WNOHANG) == 0; }

    const std::string& Name() const { return name; }

    // The program as a player runs it: on the display, its sounds on and played through the
    // private sound server where there is one.
    Environment Env() const
    {
        Environment environment = {
            {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", name}, {"LARKSPIRE_AUDIO", "system"}};
        if (!socket.empty()) {
            environment.emplace_back("PULSE_SERVER", "unix:" + socket);
            environment.emplace_back("PULSE_CLIENTCONFIG", runtime + "/client.conf");
            environment.emplace_back("XDG_RUNTIME_DIR", runtime);
        }
        return environment;
    }

private:
    void StartServer(int width, int height)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        server = fork();
        if (server == 0) {
            dup2(ends[1], 3);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        char number[32] = {};
        const ssize_t got = read(ends[0], number, sizeof number - 1);
        close(ends[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (got <= 0 || waitpid(server, nullptr, WNOHANG) != 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            server = -1;
            return;
        }
        name = ':';
        name += std::to_string(std::atoi(number));
    }

    // A private PulseAudio with one null sink, when installed: Qt's sound backend loads and
    // holds what it holds on a player's desktop. Clients never start a server of their own.
    void StartSoundServer()
    {
        if (!Installed("pulseaudio"))
            return;
        char pattern[] = "/tmp/larkspire-bench-sound-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        runtime = pattern;
        std::ofstream(runtime + "/client.conf") << "autospawn = no\n";
        const std::string listen =
            "module-native-protocol-unix auth-anonymous=1 socket=" + runtime + "/native";
        sound = fork();
        if (sound == 0) {
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            unsetenv("DISPLAY");
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            const std::string load = "--load=" + listen;
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--disallow-exit", "--use-pid-file=no", "--realtime=no", "--high-priority=no",
                   "--load=module-null-sink", load.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; tries < 100; ++tries) {
            if (access((runtime + "/native").c_str(), F_OK) == 0) {
                socket = runtime + "/native";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    pid_t server = -1;
    pid_t manager = -1;
    pid_t sound = -1;
    std::string name;
    std::string runtime;
    std::string socket;
};

// What the X server gets of one window, read on a connection and a thread of the benchmark's
// own: every rectangle drawn into the window (its damage), with the time the report came, on
// the steady clock the program's probe gives its times on.
class DamageWatch {
public:
    struct Report {
        double ms;
        int x, y, width, height;
    };

    explicit DamageWatch(const std::string& display)
    {
        connection = XOpenDisplay(display.c_str());
        int errorBase = 0;
        if (connection != nullptr && !XDamageQueryExtension(connection, &eventBase, &errorBase)) {
            XCloseDisplay(connection);
            connection = nullptr;
        }
        if (connection != nullptr)
            reader = std::thread([this] { Read(); });
    }

    ~DamageWatch()
    {
        stop = true;
        if (reader.joinable())
            reader.join();
        if (connection != nullptr)
            XCloseDisplay(connection);
    }

    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    bool Up() const { return connection != nullptr; }

    void Watch(unsigned long window)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (connection == nullptr)
            return;
        XDamageCreate(connection, window, XDamageReportRawRectangles);
        // The round trip: the damage is recorded from here on.
        XSync(connection, False);
    }

    std::vector<Report> Reports()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }

private:
    static double NowMs()
    {
        return std::chrono::duration<double, std::milli>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void Read()
    {
        const int socket = ConnectionNumber(connection);
        while (!stop) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                while (XPending(connection) > 0) {
                    XEvent event;
                    XNextEvent(connection, &event);
                    if (event.type != eventBase + XDamageNotify)
                        continue;
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    reports.push_back({NowMs(), damage.area.x, damage.area.y, damage.area.width,
                                       damage.area.height});
                }
            }
            pollfd ready = {socket, POLLIN, 0};
            poll(&ready, 1, 5);
        }
    }

    Display* connection = nullptr;
    int eventBase = 0;
    std::mutex mutex;
    std::vector<Report> reports;
    std::thread reader;
    volatile bool stop = false;
};

// The display the rows share (1920 x 1080), made at the first request and again when its
// server has gone.
VirtualDisplay& FullHd()
{
    static std::unique_ptr<VirtualDisplay> display;
    if (display == nullptr || !display->Up()) {
        display.reset();
        display = std::make_unique<VirtualDisplay>(1920, 1080);
    }
    return *display;
}

bool Ready(benchmark::State& state, const VirtualDisplay& display)
{
    if (display.Up())
        return true;
    state.SkipWithError("no virtual X display (is Xvfb installed?)");
    return false;
}

// The environment of a row on the display: through the probe, or on the player's path when the
// row's argument at `index` is 1.
Environment PathEnv(const benchmark::State& state, const VirtualDisplay& display, int index)
{
    return state.range(index) != 0 ? PlayerPath(display.Env()) : display.Env();
}

void BM_XIdle(benchmark::State& state)
{
    // Whatever the start left to finish first: two seconds.
    if (Ready(state, FullHd()))
        IdleRow(state, PathEnv(state, FullHd(), 0), 2.0, 30.0);
}
BENCHMARK(BM_XIdle)
    ->ArgName("player")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The deals of the probe's "deal" mode after the first (which fills caches the later ones
// find), each as the X server got it: from the moment the deal was asked for until the last
// rectangle drawn into the field, and the pixels of those rectangles; and the probe's own
// figures (until its last paint of the field, and its paints).
struct XDeals {
    std::vector<double> settled;
    std::vector<double> pixels;
    Deals probe;
};

XDeals XDealTimes(const VirtualDisplay& display, const Environment& environment)
{
    XDeals deals;
    DamageWatch watch(display.Name());
    if (!watch.Up())
        return deals;
    std::vector<double> window;
    std::vector<double> starts;
    RunProgram("deal", environment, [&](pid_t, const std::string& line) {
        if (Numbers(line, "deal window", window) && window.size() == 5)
            watch.Watch(static_cast<unsigned long>(window[0]));
        Numbers(line, "deal at", starts);
        Numbers(line, "deal paints", deals.probe.paints);
        return !Numbers(line, "deal ms", deals.probe.times);
    });
    if (window.size() != 5 || starts.size() < 2 || deals.probe.times.empty())
        return {};
    // What was drawn into the field (the clock and the status line lie outside it).
    const int left = int(window[1]), top = int(window[2]);
    const int right = left + int(window[3]), bottom = top + int(window[4]);
    const std::vector<DamageWatch::Report> reports = watch.Reports();
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const double end = i + 1 < starts.size() ? starts[i + 1] : 1e300;
        double last = -1;
        double pixels = 0;
        for (const DamageWatch::Report& report : reports) {
            if (report.ms < starts[i] || report.ms >= end)
                continue;
            const int w = std::min(right, report.x + report.width) - std::max(left, report.x);
            const int h = std::min(bottom, report.y + report.height) - std::max(top, report.y);
            if (w <= 0 || h <= 0)
                continue;
            last = report.ms;
            pixels += double(w) * h;
        }
        if (last >= 0) {
            deals.settled.push_back(last - starts[i]);
            deals.pixels.push_back(pixels);
        }
    }
    deals.probe.times.erase(deals.probe.times.begin());
    if (!deals.probe.paints.empty())
        deals.probe.paints.erase(deals.probe.paints.begin());
    return deals;
}

void BM_XNewDeal(benchmark::State& state)
{
    if (!Ready(state, FullHd()))
        return;
    std::vector<double> settled;
    std::vector<double> painted;
    std::vector<double> paints;
    std::vector<double> pixels;
    for (auto _ : state) {
        const XDeals deals = XDealTimes(FullHd(), PathEnv(state, FullHd(), 0));
        if (deals.settled.empty()) {
            state.SkipWithError("the program did not deal, or the X server told no damage");
            return;
        }
        state.SetIterationTime(Median(deals.settled) / 1000.0);
        settled.insert(settled.end(), deals.settled.begin(), deals.settled.end());
        painted.insert(painted.end(), deals.probe.times.begin(), deals.probe.times.end());
        paints.insert(paints.end(), deals.probe.paints.begin(), deals.probe.paints.end());
        pixels.insert(pixels.end(), deals.pixels.begin(), deals.pixels.end());
    }
    state.counters["x_median_ms"] = Median(settled);
    state.counters["x_worst_ms"] = Worst(settled);
    state.counters["paint_median_ms"] = Median(painted);
    state.counters["paint_worst_ms"] = Worst(painted);
    state.counters["paints_per_deal"] = Worst(paints);
    state.counters["x_mpixels_per_deal"] = Median(pixels) / 1e6;
}
BENCHMARK(BM_XNewDeal)
    ->ArgName("player")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_XMemory(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    std::unique_ptr<VirtualDisplay> own;
    if (width != 1920 || height != 1080)
        own = std::make_unique<VirtualDisplay>(width, height);
    VirtualDisplay& display = own != nullptr ? *own : FullHd();
    if (!Ready(state, display))
        return;
    std::vector<double> sizes;
    std::vector<double> starts;
    for (auto _ : state) {
        double rss = -1;
        const auto start = std::chrono::steady_clock::now();
        RunProgram("table", PathEnv(state, display, 2), [&](pid_t, const std::string& line) {
            std::vector<double> values;
            if (Numbers(line, "table start ms", values) && !values.empty())
                starts.push_back(values[0]);
            if (Numbers(line, "table rss", values) && !values.empty()) {
                rss = values[0] / 1024.0;
                return false;
            }
            return true;
        });
        if (rss < 0) {
            state.SkipWithError("the program did not draw a dealt table");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        sizes.push_back(rss);
    }
    state.counters["rss_MiB"] = Median(sizes);
    state.counters["start_ms"] = Median(starts);
}
BENCHMARK(BM_XMemory)
    ->ArgNames({"width", "height", "player"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({1280, 800, 0})
    ->Args({1280, 800, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_XDealGrowth(benchmark::State& state)
{
    if (!Ready(state, FullHd()))
        return;
    double growth = 0;
    double last = 0;
    for (auto _ : state) {
        std::vector<double> sizes;
        const auto start = std::chrono::steady_clock::now();
        RunProgram("growth", FullHd().Env(), [&](pid_t, const std::string& line) {
            return !Numbers(line, "growth rss", sizes);
        });
        if (sizes.size() < 50) {
            state.SkipWithError("the program did not deal 50 times");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        growth = (sizes.back() - sizes[4]) / 1024.0;
        last = sizes.back() / 1024.0;
    }
    state.counters["growth_MiB"] = growth;
    state.counters["rss_after_50_MiB"] = last;
}
BENCHMARK(BM_XDealGrowth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_XWin(benchmark::State& state)
{
    if (!Ready(state, FullHd()))
        return;
    // The game the AutoMove command wins, in the bench home's custom games file.
    static const bool written = [] {
        BenchHome();
        char data[1024];
        clDataFile::GetPath(data, sizeof data, nullptr);
        clXMLDocument document;
        document.Parse(kWinGames, static_cast<uint32_t>(std::strlen(kWinGames)));
        return document.SaveCompressed((std::string(data) + "/custom.kovgames").c_str());
    }();
    if (!written) {
        state.SkipWithError("the games file could not be written");
        return;
    }
    std::vector<double> shares;
    std::vector<double> walls;
    for (auto _ : state) {
        std::vector<double> values;
        Environment environment = FullHd().Env();
        environment.emplace_back("LARKSPIRE_PROBE_GAME", "Bench Parade");
        RunProgram("win", environment, [&](pid_t, const std::string& line) {
            return !Numbers(line, "win ms", values);
        });
        if (values.size() < 2 || values[0] <= 0) {
            state.SkipWithError("the program did not win the game");
            return;
        }
        state.SetIterationTime(values[0] / 1000.0);
        walls.push_back(values[0]);
        shares.push_back(values[1] / values[0]);
    }
    state.counters["wall_ms"] = Median(walls);
    state.counters["cores_busy"] = Median(shares);
}
BENCHMARK(BM_XWin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
