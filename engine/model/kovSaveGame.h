#pragma once
// The record that carries a game between the running game and a saved-game file.
//
// Every saved game opens with an 88-byte header (all integers little-endian u32):
// magic 0x58534F4C ("LOSX"), version 1, the game name in 64 zero-padded bytes, deal number,
// clock in tenths, move count and the size of the trailing block.

#include <cstdint>

class clCoreString;
class clFile;
class kovMoveList;

class kovSaveGame {
public:
    static constexpr uint32_t kMagic = 0x58534F4C;
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kHeaderSize = 88;
    static constexpr uint32_t kNameSize = 64;
    // The most moves a history or a snapshot of a saved game may hold. A game played by hand
    // stays far below it; a file above it (which would take minutes to verify) is damaged.
    static constexpr uint32_t kMaxMoves = 65536;
    // The most sections after the moves that a file may hold; the program writes two at most.
    static constexpr uint32_t kMaxSections = 64;

    // Reads the game name from a saved game's header. The path follows the data-file rules
    // with the current player's folder, so a bare name lands in the player's folder. False
    // for a missing argument, a file that cannot be read, a short header, a wrong magic or
    // version, or a name field without its terminating zero; no file stays open.
    static bool ReadGameName(const char* path, char* name, uint32_t length);
    static bool ReadGameName(const clCoreString& path, char* name, uint32_t length);

    // The record that carries a game between the running game and a saved-game file.
    kovSaveGame();
    ~kovSaveGame();
    kovSaveGame(const kovSaveGame&) = delete;
    kovSaveGame& operator=(const kovSaveGame&) = delete;

    void Reset();
    // Copies at most 64 bytes; null gives an empty name.
    void SetName(const char* text);
    const char* GetName() const { return name; }

    // Writes the record: header, the history's moves (undone ones included), the cursor and
    // snapshot sections, the trailing block. The file is replaced only once it is complete.
    // The platform-string forms take the path's UTF-8 text; one that holds none fails.
    static bool Save(kovSaveGame& record, const char* path);
    static bool Save(kovSaveGame& record, const clCoreString& path);
    // Reads a saved game into the record's history (and a snapshot list of its own when the
    // file holds one). False for a missing history, an unreadable file, a file over
    // clFileLimit::kSavedGame (errno EFBIG, nothing read), a damaged header or move list (more
    // than kMaxMoves moves included) or more than kMaxSections sections; the history is left
    // empty then.
    static bool Load(kovSaveGame& record, const char* path);
    static bool Load(kovSaveGame& record, const clCoreString& path);

    char name[kNameSize];
    uint32_t deal;
    uint32_t tenths;
    kovMoveList* moves;    // not owned
    kovMoveList* snapshot; // written when set; made by Load when the file holds one
    uint8_t* block;        // not owned
    uint32_t blockSize;

private:
    // False when the file holds more sections than kMaxSections.
    static bool ReadSections(kovSaveGame& record, clFile& file);
    static bool ReadSnapshot(kovSaveGame& record, clFile& file);
    static bool WriteMoves(kovMoveList& list, clFile& file);

    bool ownsSnapshot = false;
};
