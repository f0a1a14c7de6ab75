// Start-up of the program as a player meets it: from starting the process to the game list
// first drawn (in all, and the start-up's own work without the time the splash screen holds
// the program to its minimum time on screen), and the resident memory once a dealt table is
// drawn. Each run starts the real
// program (bin/larkspire beside this benchmark) with a player already stored and a small games
// file of its own, and reads what the program reports (LARKSPIRE_PROBE) on its standard output.
// The display is the one in the environment: a virtual X display (DISPLAY, with
// QT_QPA_PLATFORM=xcb) or the offscreen platform.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ProgramProbe.h"
#include "library/clDataFile.h"
#include "library/clXMLDocument.h"
#include "platform/Folders.h"

namespace {

const char* const kGamesFile = R"(<QUORVEL version="1.1">
  <GAME name="Open Parade" base="openparade" code="9100">
    <HELP icon="Klondike"/>
    <GOAL object="foundations" scoring="foundations"/>
    <CARDS decks="1"/>
    <LAYOUT width="17" height="5">
      <STOCK><POSITION x="0" y="0"/></STOCK>
      <WASTE><POSITION x="0" y="1.2"/></WASTE>
      <FOUNDATION count="4"><POSITION type="down" x="1.3" y="0" space="0.1"/></FOUNDATION>
      <RESERVE count="14"><START count="1" face="up"/><POSITION type="across" x="2.6" y="0" space="0.02"/></RESERVE>
      <RESERVE count="14"><START count="1" face="up"/><POSITION type="across" x="2.6" y="1.2" space="0.02"/></RESERVE>
    </LAYOUT>
    <RULES><ACTION><STOCK quick="dealstocktowaste" empty="refreshstock" cards="1"/></ACTION></RULES>
  </GAME>
</QUORVEL>)";

// A home of its own with a stored player and the games file, made once.
const std::string& BenchHome()
{
    static const std::string home = [] {
        const std::string folder = benchprobe::MakeHome([] {});
        char data[1024];
        clDataFile::GetPath(data, sizeof data, nullptr);
        clXMLDocument document;
        document.Parse(kGamesFile, static_cast<uint32_t>(std::strlen(kGamesFile)));
        document.SaveCompressed((std::string(data) + "/custom.kovgames").c_str());
        return folder;
    }();
    return home;
}

struct Outcome {
    double seconds = -1;    // until the line came
    double heldSeconds = 0; // of which the splash screen held the program
    long rssKiB = -1;
};

// Starts the program with the probe and waits for the line that starts with `expect`.
Outcome RunProgram(const char* probe, const char* expect)
{
    BenchHome();
    const std::string program =
        std::filesystem::path(platform::ProgramPath()).parent_path() / "larkspire";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        setenv("LARKSPIRE_PROBE", probe, 1);
        setenv("LARKSPIRE_AUDIO", "none", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    FILE* output = fdopen(pipeEnds[0], "r");
    char line[256];
    while (output != nullptr && std::fgets(line, sizeof line, output) != nullptr) {
        if (std::strncmp(line, expect, std::strlen(expect)) != 0)
            continue;
        outcome.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (std::strncmp(line, "table rss ", 10) == 0)
            outcome.rssKiB = std::strtol(line + 10, nullptr, 10);
        if (std::strncmp(line, "list drawn held ", 16) == 0)
            outcome.heldSeconds = std::strtod(line + 16, nullptr);
        break;
    }
    if (output != nullptr)
        fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
    return outcome;
}

// The iteration time is the whole wait; the counters give its mean in milliseconds, in all
// and without the splash screen's hold (the start-up work).
void BM_StartToListDrawn(benchmark::State& state)
{
    double total = 0;
    double work = 0;
    for (auto _ : state) {
        const Outcome outcome = RunProgram("list", "list drawn");
        if (outcome.seconds < 0) {
            state.SkipWithError("the program did not draw its game list");
            return;
        }
        state.SetIterationTime(outcome.seconds);
        total += outcome.seconds;
        work += outcome.seconds - outcome.heldSeconds;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["total_ms"] = 1000.0 * total / runs;
    state.counters["work_ms"] = 1000.0 * work / runs;
}
BENCHMARK(BM_StartToListDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResidentMemoryAtDealtTable(benchmark::State& state)
{
    long rss = -1;
    for (auto _ : state) {
        const Outcome outcome = RunProgram("table", "table rss");
        if (outcome.rssKiB < 0) {
            state.SkipWithError("the program did not draw a dealt table");
            return;
        }
        rss = outcome.rssKiB;
        state.SetIterationTime(outcome.seconds);
    }
    state.counters["rss_MiB"] = static_cast<double>(rss) / 1024.0;
}
BENCHMARK(BM_ResidentMemoryAtDealtTable)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
