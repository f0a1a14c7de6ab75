#pragma once
// The game list's record of one game: the game record with the current player's totals and
// marks, as the group rules read them.

#include <cstdint>

class kovGameInfo;

struct kovGameEntry {
    kovGameInfo* game = nullptr; // not owned
    bool favorite = false;
    bool mostPlayed = false;
    bool mostRecent = false;
    uint32_t gamesPlayed = 0; // normal mode
    uint32_t gamesWon = 0;    // normal mode
    uint32_t bestTime = 0;
    uint32_t averageTime = 0;
    double lastPlayed = 0;
    uint32_t climbScore = 0;
    uint32_t climbGames = 0;
    uint32_t climbTime = 60000; // no time
    uint32_t victories = 0;     // won in both modes

    // Games played in both modes.
    uint32_t Played() const { return gamesPlayed + climbGames; }
};
