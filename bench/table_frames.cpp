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

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramProbe.h"

namespace {

using namespace benchprobe;

// Starts the program on the offscreen 1920 x 1080 screen.
void RunProgram(const char* probe, const std::function<bool(pid_t, const std::string&)>& line)
{
    benchprobe::RunProgram(probe, Offscreen(), line);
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

void BM_IdleWakeUps(benchmark::State& state)
{
    // Whatever the start left to finish first: a second.
    IdleRow(state, Offscreen(), 1.0, 10.0);
}
BENCHMARK(BM_IdleWakeUps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NewDeal(benchmark::State& state) { NewDealRow(state, Offscreen()); }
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
