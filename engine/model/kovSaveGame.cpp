#include "engine/model/kovSaveGame.h"

#include "catalogue/kovOptions.h"
#include "library/clCoreString.h"
#include "library/clDataFile.h"
#include "library/clString.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "library/clFile.h"
#include "platform/AtomicFile.h"

namespace {
uint32_t WordAt(const unsigned char* bytes, uint32_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}
} // namespace

bool kovSaveGame::ReadGameName(const char* path, char* name, uint32_t length)
{
    if (path == nullptr || path[0] == 0 || name == nullptr || length == 0)
        return false;
    unsigned char header[kHeaderSize];
    {
        clDataFile file;
        if (!file.Open(path, gOptions.PlayerFolder().c_str(), clFileLimit::kSavedGame))
            return false;
        bool complete = file.Read(header, sizeof(header));
        file.Close();
        if (!complete)
            return false;
    }
    if (WordAt(header, 0) != kMagic || WordAt(header, 4) != kVersion)
        return false;
    // The name field of a damaged file need not end in a zero byte: never read past it.
    const char* field = reinterpret_cast<const char*>(header + 8);
    if (std::memchr(field, 0, kNameSize) == nullptr)
        return false;
    clString::Copy(name, length, field);
    return true;
}

bool kovSaveGame::ReadGameName(const clCoreString& path, char* name, uint32_t length)
{
    return ReadGameName(path.Get(), name, length);
}

// --- the saved-game record ------------------------------------------------------------------------

namespace {
constexpr uint32_t kCursorTag = 2;
constexpr uint32_t kSnapshotTag = 1;

void PutWord(unsigned char* bytes, uint32_t offset, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void EmptyList(kovMoveList& list) { list = kovMoveList(); }

// The name field of a damaged file need not end in a zero byte: never read past it.
void SetNameFromField(kovSaveGame& record, const unsigned char* field)
{
    char text[kovSaveGame::kNameSize + 1] = {};
    std::memcpy(text, field, kovSaveGame::kNameSize);
    record.SetName(text);
}
} // namespace

kovSaveGame::kovSaveGame() { Reset(); }

kovSaveGame::~kovSaveGame()
{
    if (ownsSnapshot)
        delete snapshot;
}

void kovSaveGame::Reset()
{
    std::memset(name, 0, sizeof(name));
    deal = 0;
    tenths = 0;
    moves = nullptr;
    snapshot = nullptr;
    block = nullptr;
    blockSize = 0;
    ownsSnapshot = false;
}

void kovSaveGame::SetName(const char* text)
{
    // Copied aside first: the text may be this record's own name.
    char copy[kNameSize] = {};
    clString::Copy(copy, sizeof(copy), text);
    std::memcpy(name, copy, sizeof(name));
}

// Writes every move from position 0 and puts the cursor back.
bool kovSaveGame::WriteMoves(kovMoveList& list, clFile& file)
{
    const uint32_t cursor = list.GetCursor();
    list.SetCursor(0);
    bool written = true;
    for (uint32_t i = 0; i < list.GetCount() && written; ++i) {
        kovMove* move = list.Redo();
        written = move != nullptr && move->Write(file);
    }
    list.SetCursor(cursor);
    return written;
}

bool kovSaveGame::Save(kovSaveGame& record, const char* path)
{
    if (path == nullptr || record.moves == nullptr)
        return false;
    char target[1024];
    const std::string folder = gOptions.PlayerFolder();
    if (!clDataFile::MakePath(target, sizeof(target), path, folder.c_str()))
        return false;
    // A player folder that cannot be made fails here, with the reason it could not be made.
    if (std::strchr(path, '/') == nullptr && !clDataFile::CreateFolder(folder.c_str()))
        return false;
    // The file is written to a temporary file of its own beside its place and moved there
    // once complete and on the disk, so that a failure part-way leaves the previous file as
    // it was, and two saves of the same game at once each publish a whole file.
    platform::FileReplacement replacement;
    if (!replacement.Begin(target))
        return false;
    clFile file;
    if (!file.Create(replacement.TemporaryPath().c_str()))
        return false;
    unsigned char header[kHeaderSize] = {};
    PutWord(header, 0, kMagic);
    PutWord(header, 4, kVersion);
    std::memcpy(header + 8, record.name, kNameSize - 1);
    PutWord(header, 72, record.deal);
    PutWord(header, 76, record.tenths);
    PutWord(header, 80, record.moves->GetCount());
    PutWord(header, 84, record.block != nullptr ? record.blockSize : 0);
    bool written = file.Write(header, sizeof(header)) && WriteMoves(*record.moves, file);
    // Sections carry their true lengths, so that a reader can skip any section it does not
    // know. (Files written before said 8 and 16 here; the reader takes these two sections by
    // their content, so both forms load.)
    if (written && record.moves->GetCursor() != record.moves->GetCount()) {
        written = file.WriteInt(kCursorTag) && file.WriteInt(static_cast<uint32_t>(4)) &&
                  file.WriteInt(record.moves->GetCursor());
    }
    if (written && record.snapshot != nullptr) {
        const uint64_t lengthAt = file.Tell() + 4;
        written = file.WriteInt(kSnapshotTag) && file.WriteInt(static_cast<uint32_t>(0)) &&
                  file.WriteInt(record.snapshot->GetCount()) &&
                  file.WriteInt(record.snapshot->GetCursor()) && WriteMoves(*record.snapshot, file);
        const uint64_t end = file.Tell();
        const uint64_t length = end - lengthAt - 4;
        written = written && end <= UINT32_MAX;
        if (written) {
            file.SeekTo(static_cast<uint32_t>(lengthAt));
            written = file.WriteInt(static_cast<uint32_t>(length));
            file.SeekTo(static_cast<uint32_t>(end));
        }
    }
    if (written && record.block != nullptr && record.blockSize > 0)
        written = file.Write(record.block, record.blockSize);
    const uint64_t size = written ? file.Tell() : 0;
    file.Close();
    // Whatever the file class kept back until its close must have reached the file too.
    struct stat info {};
    written = written && fstat(replacement.Descriptor(), &info) == 0 &&
              static_cast<uint64_t>(info.st_size) == size;
    return written && replacement.Commit();
}

bool kovSaveGame::Save(kovSaveGame& record, const clCoreString& path)
{
    return Save(record, path.Get());
}

bool kovSaveGame::ReadSnapshot(kovSaveGame& record, clFile& file)
{
    uint32_t count = 0;
    uint32_t cursor = 0;
    if (!file.ReadInt(&count) || !file.ReadInt(&cursor) || count > kMaxMoves)
        return false;
    if (record.snapshot == nullptr) {
        record.snapshot = new kovMoveList();
        record.ownsSnapshot = true;
    } else {
        EmptyList(*record.snapshot);
    }
    for (uint32_t i = 0; i < count; ++i) {
        kovMove move;
        if (!move.Read(file)) {
            EmptyList(*record.snapshot);
            return false;
        }
        record.snapshot->Add(move);
    }
    record.snapshot->SetCursor(cursor);
    return true;
}

bool kovSaveGame::ReadSections(kovSaveGame& record, clFile& file)
{
    uint32_t tag = 0;
    uint32_t length = 0;
    if (!file.ReadInt(&tag))
        return true;
    // A file holds a cursor and a snapshot section at most; a run of further ones, such as a
    // tail of zero bytes read 8 at a time, is damage, not sections.
    for (uint32_t sections = 0; file.ReadInt(&length); ++sections) {
        if (sections >= kMaxSections)
            return false;
        if (tag == kCursorTag) {
            uint32_t cursor = 0;
            if (!file.ReadInt(&cursor))
                return true;
            record.moves->SetCursor(cursor);
        } else if (tag == kSnapshotTag) {
            if (!ReadSnapshot(record, file))
                return true;
        } else {
            file.Skip(length);
        }
        if (!file.ReadInt(&tag))
            return true;
    }
    return true;
}

bool kovSaveGame::Load(kovSaveGame& record, const char* path)
{
    if (path == nullptr || record.moves == nullptr)
        return false;
    clDataFile file;
    // Never blocking, a regular file within the limit: refused before a byte is read.
    if (!file.Open(path, gOptions.PlayerFolder().c_str(), clFileLimit::kSavedGame))
        return false;
    unsigned char header[kHeaderSize];
    if (!file.Read(header, sizeof(header)) || WordAt(header, 0) != kMagic ||
        WordAt(header, 4) != kVersion) {
        file.Close();
        return false;
    }
    SetNameFromField(record, header + 8);
    record.deal = WordAt(header, 72);
    record.tenths = WordAt(header, 76);
    const uint32_t count = WordAt(header, 80);
    const uint32_t size = WordAt(header, 84);
    EmptyList(*record.moves);
    if (count > kMaxMoves) {
        file.Close();
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        kovMove move;
        if (!move.Read(file)) {
            file.Close();
            EmptyList(*record.moves);
            return false;
        }
        record.moves->Add(move);
    }
    if (!ReadSections(record, file)) {
        file.Close();
        EmptyList(*record.moves);
        return false;
    }
    if (size != 0 && record.block != nullptr) {
        if (size < record.blockSize)
            std::memset(record.block, 0, record.blockSize);
        if (!file.Read(record.block, std::min(size, record.blockSize))) {
            file.Close();
            EmptyList(*record.moves);
            return false;
        }
    }
    file.Close();
    return true;
}

bool kovSaveGame::Load(kovSaveGame& record, const clCoreString& path)
{
    return Load(record, path.Get());
}
