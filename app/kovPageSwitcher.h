// kovPageSwitcher: which page is current. It brings the game list back in place of a running
// game and starts the games that launches name, in a later turn of the main loop, one after the
// other in the order they came (a game's name and the path of a saved game each).
#pragma once

#include <deque>
#include <string>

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

    // Copies the name (64) and path (1024) into the launch record and asks, in a later turn of
    // the main loop, to start that launch after those waiting. Nothing when either is null.
    void PostLaunch(const char* name, const char* path);
    // The launch record as it stands, queued and posted.
    void PostLaunch();
    void PostLaunchName(const char* name);
    // A file handed to the program, queued: the file alone names its game (a name left from an
    // earlier launch is forgotten), and opening it leaves climb mode.
    void QueueFile(const char* path);
    // Starts every queued launch in turn. A launch that would close or replace a running game
    // passes the application's gate first (the game's autosave is written, or the player
    // chooses to close it without); a player who keeps the game keeps it, and the launches
    // then waiting are dropped with it, the question having named them. A saved game that
    // cannot be used (unreadable, damaged, of a game not in the list or that does not start,
    // or whose moves do not replay) is refused with a message before anything is closed.
    void Launch();
    // The launch record: the last launch queued or started.
    const char* GetLaunchName() const { return launchName; }
    const char* GetLaunchPath() const { return launchPath; }
    // Launches queued and not started yet.
    size_t Waiting() const { return waiting.size(); }

private:
    struct Request {
        std::string name; // the game; empty: the one the file names
        std::string path; // the saved game to open in it; empty: none
        bool leaveClimb = false;
    };
    void Queue(Request request);
    void Start(Request request);
    // False, with the player told, when the saved game cannot be used; else its game's name.
    bool CheckSavedGame(const std::string& path, std::string& name);
    // Tells the player that the saved game was not opened, and why.
    void Refuse(const std::string& path, const std::string& what);
    // Tells the player that the game the saved game names cannot be started here.
    void RefuseGame(const std::string& path, const std::string& name);
    // "a.quorvel" or "a.quorvel" and the files waiting after it, for the gate's question.
    std::string Naming(const Request& request) const;

    kovApplicationPort& application;
    std::deque<Request> waiting;
    bool launching = false;
    char launchName[64] = {};
    char launchPath[1024] = {};
};
