// The table as a player meets it on a 1920 x 1080 screen, in the real program (bin/larkspire
// beside this benchmark) on the offscreen platform with a Klondike game dealt by a stored player:
// - BM_DragFrame: the top card dragged 30 steps; per step the time from the motion until its
//   frame was painted and the pixels painted (median and worst; target under 2 ms median and
//   4 ms worst);
// - BM_IdleWakeUps: the wake-ups a second and the processor time of the whole process over
//   10 seconds with the game on screen and nothing happening (target under 4 a second besides
//   the game clock's 10);
// - BM_NewDeal: a new deal until its table has settled (target under 20 ms);
// - BM_GameStartAndMemory: from the game list until the dealt table is first drawn (in all and
//   the program's processor time), and the resident memory at the dealt table (target under
//   54 MiB).
// Each reads what the program reports (LARKSPIRE_PROBE) on its standard output.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "platform/Folders.h"
#include "platform/PreferenceStore.h"

namespace {

// A home of its own with a stored player and an offscreen screen of 1920 x 1080, made once.
const std::string& BenchHome()
{
    static const std::string home = [] {
        char pattern[] = "/tmp/larkspire-bench-XXXXXX";
        const std::string folder = mkdtemp(pattern);
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        platform::PreferenceStore::Application().Reload();
        clDataFile::SetFolder("Larkspire");
        kovRecordingNameDialog names;
        names.name = "Bench";
        kovOptions::SetNameDialog(&names);
        gOptions.Load();
        gOptions.help = false;
        gOptions.Save();
        kovOptions::SetNameDialog(nullptr);
        clDataFile::CreateFolder(nullptr);
        std::ofstream(folder + "/screen.json")
            << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        return folder;
    }();
    return home;
}

// Starts the program with the probe and hands every line of its output to `line` until that
// returns false; then ends the program.
void RunProgram(const char* probe, const std::function<bool(pid_t, const std::string&)>& line)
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
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + home + "/screen.json").c_str(), 1);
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
bool Numbers(const std::string& line, const char* prefix, std::vector<double>& values)
{
    if (line.rfind(prefix, 0) != 0)
        return false;
    std::istringstream rest(line.substr(std::strlen(prefix)));
    values.clear();
    for (double value = 0; rest >> value;)
        values.push_back(value);
    return true;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void BM_DragFrame(benchmark::State& state)
{
    std::vector<double> all;
    std::vector<double> pixels;
    for (auto _ : state) {
        std::vector<double> times;
        RunProgram("drag", [&](pid_t, const std::string& line) {
            std::vector<double> values;
            if (Numbers(line, "drag px", values))
                pixels.insert(pixels.end(), values.begin(), values.end());
            if (Numbers(line, "drag ms", values))
                times = values;
            return line.rfind("drag px", 0) != 0 && line.rfind("drag none", 0) != 0;
        });
        if (times.empty()) {
            state.SkipWithError("the program did not drag a card");
            return;
        }
        state.SetIterationTime(Median(times) / 1000.0);
        all.insert(all.end(), times.begin(), times.end());
    }
    state.counters["median_ms"] = Median(all);
    state.counters["worst_ms"] = Worst(all);
    state.counters["median_px"] = Median(pixels);
    state.counters["worst_px"] = Worst(pixels);
}
BENCHMARK(BM_DragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Context switches of every thread of the process, and its processor time in seconds.
void Sample(pid_t pid, long& switches, double& seconds)
{
    switches = 0;
    const std::string root = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(root + "/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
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
    seconds = double(ticks) / double(sysconf(_SC_CLK_TCK));
}

void BM_IdleWakeUps(benchmark::State& state)
{
    constexpr double kSeconds = 10.0;
    double wakeUps = -1;
    double cpu = 0;
    for (auto _ : state) {
        RunProgram("idle", [&](pid_t pid, const std::string& line) {
            if (line.rfind("table idle", 0) != 0)
                return true;
            // Whatever the start left to finish first.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            long before = 0, after = 0;
            double cpuBefore = 0, cpuAfter = 0;
            Sample(pid, before, cpuBefore);
            std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
            Sample(pid, after, cpuAfter);
            wakeUps = double(after - before) / kSeconds;
            cpu = (cpuAfter - cpuBefore) * 1000.0 * 30.0 / kSeconds;
            return false;
        });
        if (wakeUps < 0) {
            state.SkipWithError("the program did not show a table");
            return;
        }
        state.SetIterationTime(kSeconds);
    }
    state.counters["wakeups_per_s"] = wakeUps;
    state.counters["cpu_ms_per_30s"] = cpu;
}
BENCHMARK(BM_IdleWakeUps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NewDeal(benchmark::State& state)
{
    std::vector<double> all;
    for (auto _ : state) {
        std::vector<double> times;
        RunProgram("deal", [&](pid_t, const std::string& line) {
            return !Numbers(line, "deal ms", times);
        });
        if (times.size() < 2) {
            state.SkipWithError("the program did not deal");
            return;
        }
        // The first deal fills caches the later ones find.
        times.erase(times.begin());
        state.SetIterationTime(Median(times) / 1000.0);
        all.insert(all.end(), times.begin(), times.end());
    }
    state.counters["median_ms"] = Median(all);
    state.counters["worst_ms"] = Worst(all);
}
BENCHMARK(BM_NewDeal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GameStartAndMemory(benchmark::State& state)
{
    std::vector<double> starts;
    std::vector<double> startCpu;
    double rss = -1;
    for (auto _ : state) {
        double start = -1;
        RunProgram("table", [&](pid_t, const std::string& line) {
            std::vector<double> values;
            if (Numbers(line, "table start ms", values) && values.size() >= 2) {
                start = values[0];
                startCpu.push_back(values[1]);
            }
            if (Numbers(line, "table rss", values) && !values.empty()) {
                rss = values[0] / 1024.0;
                return false;
            }
            return true;
        });
        if (start < 0 || rss < 0) {
            state.SkipWithError("the program did not draw a dealt table");
            return;
        }
        state.SetIterationTime(start / 1000.0);
        starts.push_back(start);
    }
    state.counters["start_ms"] = Median(starts);
    // The processor time of the start, steadier than its wall time on a busy machine.
    state.counters["start_cpu_ms"] = Median(startCpu);
    state.counters["rss_MiB"] = rss;
}
BENCHMARK(BM_GameStartAndMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
