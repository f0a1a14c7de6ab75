// What the game list asks of the application that shows it: the running game that a chosen
// game becomes, and the few application services the start screen reaches. The application's
// interface object installs itself; until then a silent host makes the real game and does
// nothing else.
#pragma once

#include <string>
#include <vector>

#include "platform/PortSlot.h"

class kovGame;
class kovGameInfo;

class kovGameListHost {
public:
    virtual ~kovGameListHost() = default;
    // A new running game for the record, not yet initialised; null when none can be made.
    virtual kovGame* MakeGame(kovGameInfo* record) = 0;
    // The quick-launch panel goes away when a game starts.
    virtual void CloseQuickLaunch() = 0;
    // Climb mode on or off, with the menus and bars that show it.
    virtual void ToggleClimbMode() = 0;
    // The Backup and Restore commands of the start screen.
    virtual void BackupStatistics() = 0;
    virtual void RestoreStatistics() = 0;
};

// Makes the real game; nothing else.
class kovSilentGameListHost : public kovGameListHost {
public:
    kovGame* MakeGame(kovGameInfo* record) override;
    void CloseQuickLaunch() override {}
    void ToggleClimbMode() override {}
    void BackupStatistics() override {}
    void RestoreStatistics() override {}
};

// Records what the list asked, as "make <game>", "quick", "climb", "backup" and "restore".
// The game it makes starts or fails as set and serves no command (tests).
class kovRecordingGameListHost : public kovGameListHost {
public:
    kovGame* MakeGame(kovGameInfo* record) override;
    void CloseQuickLaunch() override { events.push_back("quick"); }
    void ToggleClimbMode() override { events.push_back("climb"); }
    void BackupStatistics() override { events.push_back("backup"); }
    void RestoreStatistics() override { events.push_back("restore"); }
    std::vector<std::string> events;
    bool startSucceeds = true;
    bool makeNothing = false;
};

// Installs a host (null: the silent default) and returns the one it replaces.
kovGameListHost* SetGameListHost(kovGameListHost* host);
kovGameListHost& GameListHost();

using kovScopedGameListHost = platform::ScopedPort<kovRecordingGameListHost, &SetGameListHost>;
