// The play window's touch bar. Linux is a system without touch bars: the bar makes no items,
// but its lists and the stored flags exist, and the flags are stored whatever the bar shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class kovGameTouchBar {
public:
    kovGameTouchBar();

    bool Create();
    void Store();

    static const std::vector<std::string>& GetDefaultItems();
    static const std::vector<std::string>& GetAllowedItems();
    static const char* GetEscapeItem() { return ".pause"; }
    static bool HasTouchBars() { return false; }

    void EnableUndo(bool enable);
    void EnableRedo(bool enable);
    void EnableUndoSnap(bool enable);
    void EnableAutoMove(bool enable);
    void EnableNew(bool enable);
    void EnableSelect(bool enable);

    uint8_t undoFlag = 1;
    uint8_t redoFlag = 1;
    uint8_t undoSnapFlag = 1;
    uint8_t autoMoveFlag = 1;
};
