// kovPageSwitcher: which page is current. It brings the game list back in place of a running
// game and starts the game a launch names, in a later turn of the main loop, from the launch
// record (a game's name and the path of a saved game).
#pragma once

class kovApplicationPort;
class kovGame;

// Makes the game list's page; the catalogue installs it.
class kovGameListMaker {
public:
    virtual ~kovGameListMaker() = default;
    // A new game list page, or null when none can be made.
    virtual kovGame* MakeGameList() = 0;
};

// Makes none.
class kovSilentGameListMaker : public kovGameListMaker {
public:
    kovGame* MakeGameList() override { return nullptr; }
};

// Makes a page that serves no command, and counts them (tests).
class kovRecordingGameListMaker : public kovGameListMaker {
public:
    kovGame* MakeGameList() override;
    int made = 0;
};

class kovPageSwitcher {
public:
    // Messages for the player go to the application.
    explicit kovPageSwitcher(kovApplicationPort& application) : application(application) {}
    kovPageSwitcher(const kovPageSwitcher&) = delete;
    kovPageSwitcher& operator=(const kovPageSwitcher&) = delete;

    // Until a maker is installed, no list can be shown. Returns the maker it replaces.
    static kovGameListMaker* SetGameListMaker(kovGameListMaker* maker);
    // The current page closed and freed, a new game list made current and initialised, the
    // play window hidden; false, with no current page, when no list can be made or started.
    bool InitGameList();

    // Copies the name (64) and path (1024) and asks, in a later turn of the main loop, to start
    // that game with that file. Nothing when either is null.
    void PostLaunch(const char* name, const char* path);
    void PostLaunch();
    void PostLaunchName(const char* name);
    // The file alone names its game: a name left from an earlier launch is forgotten.
    void SetLaunchFile(const char* path);
    // A running game gives way to the game list, which starts the launched game (or, without
    // a name, opens the launch file).
    void Launch();
    const char* GetLaunchName() const { return launchName; }
    const char* GetLaunchPath() const { return launchPath; }

private:
    kovApplicationPort& application;
    char launchName[64] = {};
    char launchPath[1024] = {};
};
