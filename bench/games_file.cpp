// The built-in games file of the build's resource folder: reading it as the program does at its
// start (inflating, parsing and reading every game's catalogue record; target: under 10 ms for
// 101 games), and dealing every game of it once, headless (each game's definition read and its
// pack made beforehand). The counter "games" says how many games the file holds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovDeck.h"
#include "library/clRandom.h"
#include "library/clXMLDocument.h"
#include "platform/Folders.h"
#include "table/kovGraphics.h"

namespace {

std::string GamesPath() { return platform::ResourceFolder() + "/lark1.kovgames"; }

void ReadGamesFile(benchmark::State& state)
{
    const std::string path = GamesPath();
    uint32_t games = 0;
    for (auto _ : state) {
        kovGameInfo* table = kovGameInfo::LoadGames(path.c_str(), nullptr);
        benchmark::DoNotOptimize(table);
        games = gGameInfoCount;
        kovGameInfo::FreeAll();
    }
    state.counters["games"] = games;
    if (games == 0)
        state.SkipWithError(("no game read from " + path).c_str());
}
BENCHMARK(ReadGamesFile)->Unit(benchmark::kMillisecond);

// One game of the file with its pack and a headless table view, ready to deal.
class BenchGame : public kovSolitaireGame {
public:
    explicit BenchGame(kovGameInfo* info) : kovSolitaireGame(info)
    {
        clXMLDocument* document = info->GetElement();
        try {
            ok = document != nullptr;
            if (ok)
                ReadDefinition(document, info->width, info->height);
        } catch (const char*) {
            ok = false;
        }
        deck = new kovDeck();
        graphics = new kovGraphics();
        graphics->deck = deck;
        ok = ok && CreateDeck();
    }

    void Deal(int64_t number)
    {
        gOptions.deal = number;
        gRandom.SetSeed(CurrentDeal());
        Shuffle();
        DealLayout();
        DoUpdate();
    }

    bool ok = false;
};

void DealEveryGame(benchmark::State& state)
{
    gOptions.dealanimation = false;
    gOptions.animation = false;
    if (kovGameInfo::LoadGames(GamesPath().c_str(), nullptr) == nullptr) {
        state.SkipWithError(("no game read from " + GamesPath()).c_str());
        return;
    }
    std::vector<std::unique_ptr<BenchGame>> games;
    for (uint32_t i = 0; i < gGameInfoCount; ++i) {
        auto game = std::make_unique<BenchGame>(&gGameInfoTable[i]);
        if (!game->ok) {
            state.SkipWithError(("the definition of " +
                                 std::string(gGameInfoTable[i].name.GetString()) + " was refused")
                                    .c_str());
            return;
        }
        games.push_back(std::move(game));
    }
    int64_t number = 1;
    for (auto _ : state) {
        for (auto& game : games) {
            game->Deal(number);
            benchmark::DoNotOptimize(game->piles[0]->GetCount());
        }
        number = number % 30 + 1;
    }
    state.counters["games"] = static_cast<double>(games.size());
    games.clear();
    kovGameInfo::FreeAll();
}
BENCHMARK(DealEveryGame)->Unit(benchmark::kMillisecond);

} // namespace
