// Saved games are untrusted: reading any bytes must end in a refusal or in a record whose
// cursors lie within their lists and which writes back to a file that reads back the same.
// The same bytes are then opened as a saved game of one of the built-in games, chosen by the
// input's first byte: every move is checked against that game before it is applied, so any
// history either loads and replays, undoes and redoes, or is refused; nothing may crash.
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "platform/Alert.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef LARKSPIRE_FUZZ_GAMES
#define LARKSPIRE_FUZZ_GAMES ""
#endif

namespace {

void WriteBytes(const char* path, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(path, "wb");
    if (!out)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        std::abort();
    std::fclose(out);
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

bool SameList(kovMoveList& a, kovMoveList& b)
{
    if (a.GetCount() != b.GetCount() || a.GetCursor() != b.GetCursor())
        return false;
    const uint32_t cursorA = a.GetCursor();
    const uint32_t cursorB = b.GetCursor();
    a.SetCursor(0);
    b.SetCursor(0);
    bool same = true;
    for (uint32_t i = 0; i < a.GetCount() && same; ++i)
        same = *a.Redo() == *b.Redo();
    a.SetCursor(cursorA);
    b.SetCursor(cursorB);
    return same;
}

// A running game of the built-in file, with the calls a saved game's load makes.
class FuzzGame : public kovSolitaireGame {
public:
    explicit FuzzGame(kovGameInfo* info) : kovSolitaireGame(info) {}
    using kovSolitaireGame::EmptyHistory;
    using kovSolitaireGame::GameName;
};

// The built-in games, each started once and kept: starting one reads its definition and deals.
struct Games {
    platform::HeadlessAlertSink alerts;
    std::vector<std::unique_ptr<FuzzGame>> running;
    bool ready = false;

    explicit Games(const std::string& folder)
    {
        platform::SetAlertSink(&alerts);
        setenv("XDG_DATA_HOME", (folder + "/saved_game.data").c_str(), 1);
        if (!clDataFile::SetFolder("Larkspire"))
            return;
        gOptions.ResetPlayerFields();
        gOptions.SetPlayerName("Fuzz");
        gOptions.deal = 1;
        gOptions.autosave = false;
        gOptions.confirm = false;
        gOptions.prompt = false;
        gOptions.animation = false;
        gOptions.dealanimation = false;
        gOptions.undoanimation = false;
        if (kovGameInfo::LoadGames(LARKSPIRE_FUZZ_GAMES, nullptr) == nullptr)
            return;
        running.resize(gBuiltInGameCount);
        ready = gBuiltInGameCount > 0;
    }

    FuzzGame* Get(uint32_t index)
    {
        if (!ready)
            return nullptr;
        std::unique_ptr<FuzzGame>& slot = running[index % running.size()];
        if (!slot) {
            kovGameInfo* info = &gGameInfoTable[index % running.size()];
            gOptions.SetGameName(info->name.GetString());
            gOptions.deal = 1;
            auto game = std::make_unique<FuzzGame>(info);
            gCurrentGame = game.get();
            if (!game->Initialize()) {
                gCurrentGame = nullptr;
                std::abort(); // a built-in game that does not start is a fault of its own
            }
            slot = std::move(game);
        }
        gCurrentGame = slot.get();
        gOptions.SetGameName(slot->GameName());
        return slot.get();
    }
};

// The file as a saved game of the chosen game: its name put in the header, so that the load
// goes on to the moves instead of handing the file to another game.
void OpenAsGame(FuzzGame& game, const uint8_t* data, size_t size, const char* path)
{
    constexpr size_t kNameOffset = 8;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= kNameOffset + kovSaveGame::kNameSize) {
        std::memset(bytes.data() + kNameOffset, 0, kovSaveGame::kNameSize);
        const char* name = game.GameName();
        std::memcpy(bytes.data() + kNameOffset, name,
                    std::min<size_t>(std::strlen(name), kovSaveGame::kNameSize - 1));
    }
    WriteBytes(path, bytes.data(), bytes.size());
    game.EmptyHistory();
    if (game.LoadGame(path)) {
        // As the program goes on after a load: the table dealt and replayed for display, then
        // the player's undo and redo.
        game.Replay();
        kovMoveList* moves = game.GetMoves();
        if (moves != nullptr && moves->GetCursor() > 0) {
            game.Undo();
            game.Redo();
        }
    }
    game.EmptyHistory();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The fuzz runner starts every target in a folder of its own; an absolute path is used as
    // it is.
    static const std::string folder = std::filesystem::current_path().string();
    // Processes sharing the target's runs share the folder: each names its files after itself.
    static const std::string inputPath = folder + "/saved_game." + std::to_string(getpid()) + ".in";
    static const std::string outputPath =
        folder + "/saved_game." + std::to_string(getpid()) + ".out";
    static const std::string gamePath =
        folder + "/saved_game." + std::to_string(getpid()) + ".game";
    static Games games(folder);
    const char* const input = inputPath.c_str();
    const char* const output = outputPath.c_str();
    WriteBytes(input, data, size);

    char name[80];
    std::memset(name, 'x', sizeof(name));
    if (kovSaveGame::ReadGameName(input, name, sizeof(name)))
        Check(std::memchr(name, 0, kovSaveGame::kNameSize) != nullptr);

    kovMoveList moves;
    uint8_t block[16];
    kovSaveGame record;
    record.moves = &moves;
    record.block = block;
    record.blockSize = sizeof(block);
    if (!kovSaveGame::Load(record, input)) {
        Check(moves.GetCount() == 0 && moves.GetCursor() == 0);
        return 0;
    }
    Check(moves.GetCursor() <= moves.GetCount());
    Check(std::memchr(record.name, 0, sizeof(record.name)) != nullptr);
    if (record.snapshot != nullptr)
        Check(record.snapshot->GetCursor() <= record.snapshot->GetCount());

    // What was read writes back and reads back the same.
    record.block = nullptr;
    record.blockSize = 0;
    Check(kovSaveGame::Save(record, output));
    kovMoveList again;
    kovSaveGame copy;
    copy.moves = &again;
    Check(kovSaveGame::Load(copy, output));
    Check(std::strcmp(copy.name, record.name) == 0 && copy.deal == record.deal &&
          copy.tenths == record.tenths);
    Check(SameList(moves, again));
    Check((copy.snapshot == nullptr) == (record.snapshot == nullptr));
    if (record.snapshot != nullptr)
        Check(SameList(*record.snapshot, *copy.snapshot));
    copy.moves = nullptr;
    record.moves = nullptr;

    // The game is chosen by the first byte of the file's game name, which is then replaced.
    if (size > 8) {
        FuzzGame* game = games.Get(data[8]);
        if (game != nullptr)
            OpenAsGame(*game, data, size, gamePath.c_str());
    }
    return 0;
}
