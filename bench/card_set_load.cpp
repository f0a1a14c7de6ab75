// Loading the default card set through the card-image manager: at a card size the file holds
// (faces, backs and symbols cut as they are) and at a custom size (all of them resampled).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "catalogue/kovOptions.h"
#include "platform/Folders.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "table/kovCardSymbols.h"
#include "table/kovDisplay.h"

namespace {

bool EnterResources()
{
    static const bool entered = chdir(platform::ResourceFolder().c_str()) == 0;
    gOptions.ScanCardSets();
    return entered && gOptions.GetCardSet() != nullptr;
}

void BM_LoadDefaultSetAtModeSize(benchmark::State& state)
{
    if (!EnterResources()) {
        state.SkipWithError("no quorvel.cards in the resource folder");
        return;
    }
    gOptions.minsize = gOptions.maxsize = 3; // medium, 90 x 120
    kovDisplay display;
    display.Initialize();
    for (auto _ : state) {
        const bool loaded = display.LoadCardSet();
        benchmark::DoNotOptimize(loaded);
    }
    if (display.GetCardWidth() != 90)
        state.SkipWithError("the medium set was not loaded");
}
BENCHMARK(BM_LoadDefaultSetAtModeSize)->Unit(benchmark::kMillisecond);

void BM_LoadDefaultSetAtCustomSize(benchmark::State& state)
{
    if (!EnterResources()) {
        state.SkipWithError("no quorvel.cards in the resource folder");
        return;
    }
    gOptions.minsize = gOptions.maxsize = 3;
    kovDisplay display;
    display.Initialize();
    display.SetCustomSize(100, 136);
    for (auto _ : state) {
        const bool loaded = display.LoadCardSet();
        benchmark::DoNotOptimize(loaded);
    }
    if (display.GetCardWidth() != 100)
        state.SkipWithError("the custom size was not loaded");
}
BENCHMARK(BM_LoadDefaultSetAtCustomSize)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// One back set and one symbol set of the default file read afresh at a size the file holds: what
// a card-set load costs for them.
void BM_LoadBackAndSymbolSets(benchmark::State& state)
{
    if (!EnterResources()) {
        state.SkipWithError("no quorvel.cards in the resource folder");
        return;
    }
    for (auto _ : state) {
        kovCardBacks backs;
        kovCardSymbols symbols;
        const bool loaded = backs.Load(gOptions.backs, 0) && symbols.Load(gOptions.symbols, 0);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadBackAndSymbolSets)->Unit(benchmark::kMillisecond);
} // namespace
