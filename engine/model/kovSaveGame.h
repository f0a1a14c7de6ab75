#pragma once
// The record that carries a game between the running game and a saved-game file.
//
// Every saved game opens with an 88-byte header (all integers little-endian u32):
// magic 0x58534F4C ("LOSX"), version 1, the game name in 64 zero-padded bytes, deal number,
// clock in tenths, move count and the size of the trailing block.

#include <cstdint>

class clCoreString;

class kovSaveGame {
public:
    static constexpr uint32_t kMagic = 0x58534F4C;
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kHeaderSize = 88;
    static constexpr uint32_t kNameSize = 64;

    // Reads the game name from a saved game's header. The path follows the data-file rules
    // with the current player's folder, so a bare name lands in the player's folder. False
    // for a missing argument, a file that cannot be read, a short header, a wrong magic or
    // version, or a name field without its terminating zero; no file stays open.
    static bool ReadGameName(const char* path, char* name, uint32_t length);
    static bool ReadGameName(const clCoreString& path, char* name, uint32_t length);
};
