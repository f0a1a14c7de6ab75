// Saved games are untrusted: reading any bytes must end in a refusal or in a record whose
// cursors lie within their lists and which writes back to a file that reads back the same.
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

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
    return 0;
}
