// The play window's toolbar: its item lists and the enabled state of the
// game's commands. The game bars keep the state of four items so that an item made later
// (after the player customised the bar) shows it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The application's identifier prefix; every item identifier is the prefix and a suffix.
extern const char* const kIdentifierPrefix;

// Items of the game bars, by suffix. "space", "flexible", "customize" and "separator" stand for
// the system's space items.
class kovGameToolBar {
public:
    kovGameToolBar();

    // Makes the bar's items from its default list; true.
    bool Create();
    // Stores the bar's visibility in the options and hides it.
    void Store();

    static const std::vector<std::string>& GetDefaultItems();
    static const std::vector<std::string>& GetAllowedItems();
    // Makes the item of an identifier suffix (false for an unknown one) with the state it has
    // to show: the stored flags for the four kept items, the climb-mode rule for New and Select.
    bool ItemForIdentifier(const std::string& suffix);

    void EnableUndo(bool enable);
    void EnableRedo(bool enable);
    void EnableUndoSnap(bool enable);
    void EnableAutoMove(bool enable);
    void EnableNew(bool enable);
    void EnableSelect(bool enable);

    bool HasItem(const std::string& suffix) const;
    // False for an item the bar does not hold.
    bool IsItemEnabled(const std::string& suffix) const;
    // Removes an item, as the player's customisation does.
    void RemoveItem(const std::string& suffix);
    bool IsVisible() const { return visible; }
    void SetVisible(bool shown) { visible = shown; }

    uint8_t undoFlag = 1;
    uint8_t redoFlag = 1;
    uint8_t undoSnapFlag = 1;
    uint8_t autoMoveFlag = 1;

private:
    bool Enable(const std::string& suffix, bool enable);

    std::map<std::string, bool> items; // suffix -> enabled
    bool visible = false;
};
