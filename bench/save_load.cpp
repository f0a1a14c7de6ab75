// Saving and loading a long game: 4,500 moves, 300 of them undone, and a snapshot of the first
// 3,000, written to and read from a saved-game file as the autosave at every close and the
// load at every open do. Saving includes the sync that makes the file durable.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"

namespace {

constexpr uint32_t kMoves = 4500;

// A mix like a long game's: mostly card moves, some turned cards, actions, removed pairs and
// sets, and compound moves of a move and what followed it.
kovMove MoveNumber(uint32_t i)
{
    kovMove move;
    const kovLocation from(kovLocation::kStore, i % 7, i % 13);
    const kovLocation to(kovLocation::kStore, (i + 3) % 7, i % 11);
    switch (i % 10) {
        case 0: move.MakeAction(i % 5 + 1); break;
        case 1: move.MakeCardOperation(i % 52, kovMove::kTurnUp); break;
        case 2: move.MakeCardPair(i % 52, (i + 13) % 52); break;
        case 3: {
            const uint32_t cards[4] = {i % 52, (i + 1) % 52, (i + 2) % 52, (i + 3) % 52};
            move.MakeCardSet(4, cards);
            break;
        }
        case 4: {
            kovMove parts[3];
            parts[0].MakeCardsMove(i % 52, from, to);
            parts[1].MakeCardOperation((i + 1) % 52, kovMove::kTurnUp);
            parts[2].MakeAction(2);
            move.MakeCompound(3, parts);
            break;
        }
        default: move.MakeCardsMove(i % 52, from, to); break;
    }
    return move;
}

class SavedGame {
public:
    SavedGame()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "larkspire-bench.XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        path = folder + "/long.quorvel";
        for (uint32_t i = 0; i < kMoves; ++i) {
            moves.Add(MoveNumber(i));
            if (i + 1 == 3000)
                snapshot = moves;
        }
        moves.SetCursor(kMoves - 300);
        record.SetName("Bench Patience");
        record.deal = 123456;
        record.tenths = 36000;
        record.moves = &moves;
        record.snapshot = &snapshot;
    }
    ~SavedGame()
    {
        record.moves = nullptr;
        record.snapshot = nullptr;
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::string path;
    kovMoveList moves;
    kovMoveList snapshot;
    kovSaveGame record;
};

void BM_SaveLongGame(benchmark::State& state)
{
    SavedGame game;
    for (auto _ : state) {
        if (!kovSaveGame::Save(game.record, game.path.c_str()))
            state.SkipWithError("the game could not be saved");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(game.path));
}
BENCHMARK(BM_SaveLongGame)->Unit(benchmark::kMillisecond);

void BM_LoadLongGame(benchmark::State& state)
{
    SavedGame game;
    if (!kovSaveGame::Save(game.record, game.path.c_str())) {
        state.SkipWithError("the game could not be saved");
        return;
    }
    for (auto _ : state) {
        kovMoveList history;
        kovSaveGame loaded;
        loaded.moves = &history;
        if (!kovSaveGame::Load(loaded, game.path.c_str()) || history.GetCount() != kMoves ||
            loaded.snapshot == nullptr || loaded.snapshot->GetCount() != 3000)
            state.SkipWithError("the game did not load back");
        loaded.moves = nullptr;
        benchmark::DoNotOptimize(history.GetCursor());
    }
}
BENCHMARK(BM_LoadLongGame)->Unit(benchmark::kMillisecond);

} // namespace
