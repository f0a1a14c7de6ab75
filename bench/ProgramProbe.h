// What the benchmarks that run the real program share: a home of their own with a stored
// player, starting bin/larkspire (beside the benchmark) with a probe (LARKSPIRE_PROBE) and
// reading what it reports on its standard output, and the process figures read from /proc.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "platform/Folders.h"
#include "platform/PreferenceStore.h"

namespace benchprobe {

// Makes the home folder the program's own: HOME and the XDG folders point into it, and the
// preferences are found again from there.
inline void UseHome(const std::string& folder)
{
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    platform::PreferenceStore::Application().Reload();
    clDataFile::SetFolder("Larkspire");
}

// A new home with a stored player ("Bench", no Help Center at start) made the program's own.
// `options` changes the player's options before they are stored. Gives the folder.
inline std::string MakeHome(const std::function<void()>& options)
{
    char pattern[] = "/tmp/larkspire-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    UseHome(folder);
    kovRecordingNameDialog names;
    names.name = "Bench";
    kovOptions::SetNameDialog(&names);
    gOptions.Load();
    gOptions.help = false;
    options();
    gOptions.Save();
    kovOptions::SetNameDialog(nullptr);
    clDataFile::CreateFolder(nullptr);
    return folder;
}

// The table benchmarks' home, made once: the game clock shown, and an offscreen screen of
// 1920 x 1080 described in "screen.json".
inline const std::string& BenchHome()
{
    static const std::string home = [] {
        const std::string folder = MakeHome([] { gOptions.showtimer = true; });
        std::ofstream(folder + "/screen.json")
            << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        return folder;
    }();
    return home;
}

// The environment of one run besides the probe's own: name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// The way to the game a player takes, on the environment given: a home of its own, made once,
// whose player sees the Help Center at start (and the game clock), closes it, double-clicks the
// game in the list, and clicks the stock and drags a card before the probe measures. The bench
// home stays the program's own.
inline Environment PlayerPath(Environment environment)
{
    static const std::string home = [] {
        const std::string bench = BenchHome();
        const std::string folder = MakeHome([] {
            gOptions.showtimer = true;
            gOptions.help = true;
        });
        UseHome(bench);
        return folder;
    }();
    environment.emplace_back("HOME", home);
    environment.emplace_back("XDG_DATA_HOME", home + "/data");
    environment.emplace_back("XDG_CONFIG_HOME", home + "/config");
    environment.emplace_back("LARKSPIRE_PROBE_PATH", "player");
    return environment;
}

// The offscreen platform on the 1920 x 1080 screen of BenchHome.
inline Environment Offscreen()
{
    return {{"QT_QPA_PLATFORM", "offscreen:configfile=" + BenchHome() + "/screen.json"}};
}

// Starts the program with the probe on a Klondike game and hands every line of its output to
// `line` until that returns false; then ends the program.
inline void RunProgram(const char* probe, const Environment& environment,
                       const std::function<bool(pid_t, const std::string&)>& line)
{
    const std::string home = BenchHome();
    const std::string program =
        std::filesystem::path(platform::ProgramPath()).parent_path() / "larkspire";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        setenv("LARKSPIRE_PROBE", probe, 1);
        setenv("LARKSPIRE_PROBE_GAME", "Klondike", 1);
        setenv("LARKSPIRE_AUDIO", "none", 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    FILE* output = fdopen(pipeEnds[0], "r");
    char text[16384];
    while (output != nullptr && std::fgets(text, sizeof text, output) != nullptr) {
        if (!line(child, text))
            break;
    }
    kill(child, SIGTERM);
    if (output != nullptr)
        fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
}

// The numbers after the prefix of a line that starts with it.
inline bool Numbers(const std::string& line, const char* prefix, std::vector<double>& values)
{
    if (line.rfind(prefix, 0) != 0)
        return false;
    std::istringstream rest(line.substr(std::strlen(prefix)));
    values.clear();
    for (double value = 0; rest >> value;)
        values.push_back(value);
    return true;
}

// The deals of the probe's "deal" mode after the first, which fills caches the later ones find:
// each one's time until its last paint, and its paints of the field.
struct Deals {
    std::vector<double> times; // empty when the program did not deal
    std::vector<double> paints;
};

inline Deals DealTimes(const Environment& environment)
{
    Deals deals;
    RunProgram("deal", environment, [&](pid_t, const std::string& line) {
        Numbers(line, "deal paints", deals.paints);
        return !Numbers(line, "deal ms", deals.times);
    });
    if (!deals.times.empty())
        deals.times.erase(deals.times.begin());
    if (!deals.paints.empty())
        deals.paints.erase(deals.paints.begin());
    return deals;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Context switches of each thread of the process by thread id (its wake-ups), and the
// processor time of the whole process in seconds (threads that ended included).
struct ProcessSample {
    std::map<long, long> switches;
    double seconds = 0;
};

inline ProcessSample Sample(pid_t pid)
{
    ProcessSample sample;
    const std::string root = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(root + "/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        long switches = 0;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        sample.switches[std::strtol(task.path().filename().c_str(), nullptr, 10)] = switches;
    }
    std::ifstream stat(root + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    std::istringstream fields(end == std::string::npos ? std::string() : text.substr(end + 2));
    std::string field;
    long ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15)
            ticks += std::strtol(field.c_str(), nullptr, 10);
        if (i == 15)
            break;
    }
    sample.seconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
    return sample;
}

// The wake-ups between two samples: each thread's growth, a thread started between them counted
// whole. A thread that ended between them is left out (its last count cannot be read): a
// sound or pool thread ending while the table idles must not make the count go down.
inline long WakeUps(const ProcessSample& before, const ProcessSample& after)
{
    long total = 0;
    for (const auto& [thread, count] : after.switches) {
        const auto earlier = before.switches.find(thread);
        total += count - (earlier != before.switches.end() ? earlier->second : 0);
    }
    return total;
}

// The idle table's figures: wake-ups a second and processor milliseconds per 30 seconds.
struct IdleFigures {
    double wakeUpsPerSecond = -1; // below 0 when the program never said its table was idle
    double cpuMsPer30s = 0;
};

// Starts the program with the probe's "idle" mode; once it says its table is idle, lets the
// start settle for `settle` seconds, then measures for `seconds`.
inline IdleFigures MeasureIdle(const Environment& environment, double settle, double seconds)
{
    IdleFigures figures;
    RunProgram("idle", environment, [&](pid_t pid, const std::string& line) {
        if (line.rfind("table idle", 0) != 0)
            return true;
        usleep(useconds_t(settle * 1e6));
        const ProcessSample before = Sample(pid);
        usleep(useconds_t(seconds * 1e6));
        const ProcessSample after = Sample(pid);
        figures.wakeUpsPerSecond = double(WakeUps(before, after)) / seconds;
        figures.cpuMsPer30s = (after.seconds - before.seconds) * 1000.0 * 30.0 / seconds;
        return false;
    });
    return figures;
}

// The idle-table row: wake-ups a second and processor milliseconds per 30 seconds, the start
// let settle for `settle` seconds, then measured for `seconds`.
inline void IdleRow(benchmark::State& state, const Environment& environment, double settle,
                    double seconds)
{
    IdleFigures figures;
    for (auto _ : state) {
        figures = MeasureIdle(environment, settle, seconds);
        if (figures.wakeUpsPerSecond < 0) {
            state.SkipWithError("the program did not show a table");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["wakeups_per_s"] = figures.wakeUpsPerSecond;
    state.counters["cpu_ms_per_30s"] = figures.cpuMsPer30s;
}

// The new-deal row: the median and worst deal of all iterations, each until its table settled
// (its last paint), and the most paints of the field a deal brought; an iteration's time is its
// median deal.
inline void NewDealRow(benchmark::State& state, const Environment& environment)
{
    std::vector<double> all;
    std::vector<double> paints;
    for (auto _ : state) {
        const Deals deals = DealTimes(environment);
        if (deals.times.empty()) {
            state.SkipWithError("the program did not deal");
            return;
        }
        state.SetIterationTime(Median(deals.times) / 1000.0);
        all.insert(all.end(), deals.times.begin(), deals.times.end());
        paints.insert(paints.end(), deals.paints.begin(), deals.paints.end());
    }
    state.counters["median_ms"] = Median(all);
    state.counters["worst_ms"] = Worst(all);
    state.counters["paints_per_deal"] = Worst(paints);
}

} // namespace benchprobe
