// kovPageSwitcher: which page is current. It brings the game list back in place of a running
// game and starts the games that launches name, in a later turn of the main loop, one after the
// other in the order they came (a game's name and the path of a saved game each).
#pragma once

#include <deque>
#include <string>
#include <vector>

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
    // earlier launch is forgotten).
    void QueueFile(const char* path);
    // Starts every queued launch in turn; a launch that comes while one is under way (its
    // question turns the event loop) waits for its turn. A saved game that cannot be used
    // (unreadable, damaged, of a game not in the list or that does not start, or whose moves
    // do not replay) is refused before anything closes. A saved game of the game on the table
    // takes its place there; any other launch closes the running game through the
    // application's gate, and a saved game then opens in its own game, which may hold a game
    // resumed from its autosave. Wherever a game in progress would give way with nothing to
    // keep it, the player is asked as New asks ("Do you want to resign the current game?",
    // where the player's option asks) and the game is resigned as New resigns it. A player who
    // keeps the game keeps it, and the launches then waiting are dropped. A saved game always
    // opens as a normal game: climb mode is left once the running climb has given way. The
    // files not opened are named in one message once the queue is worked.
    void Launch();
    // The files queued or refused and not yet told to the player, taken: once the program has
    // ended no launch starts, and those it never reached are named to the player at its end.
    std::vector<std::string> TakeUnopened();
    // The launch record: the last launch queued or started.
    const char* GetLaunchName() const { return launchName; }
    const char* GetLaunchPath() const { return launchPath; }
    // Launches queued and not started yet.
    size_t Waiting() const { return waiting.size(); }

private:
    struct Request {
        std::string name; // the game; empty: the one the file names
        std::string path; // the saved game to open in it; empty: none
    };
    // A file not opened: the message that tells it alone, and its line among others.
    struct Unopened {
        std::string path;
        std::string message;
        std::string line;
    };
    void Queue(Request request);
    void Start(Request request);
    // The program has ended (its pages closed): nothing more is started.
    static bool Ended();
    // False, with the player told, when the saved game cannot be used; else its game's name.
    bool CheckSavedGame(const std::string& path, std::string& name);
    // Notes that the saved game was not opened, and why.
    void Refuse(const std::string& path, const std::string& what);
    // Notes that the game the saved game names cannot be started here.
    void RefuseGame(const std::string& path, const std::string& name);
    void NotOpened(const std::string& path, std::string message, std::string line);
    // The player kept the game on the table instead of the launch: the launches waiting are
    // dropped, each named (DropWaiting); when the program ended meanwhile, they are kept, the
    // launch among them, for TakeUnopened.
    void Kept(Request request);
    void DropWaiting();
    // Tells the player, in one message, which files were not opened and why.
    void TellUnopened();
    // "a.quorvel" (or the game's name), for the gate's question.
    static std::string Naming(const Request& request);

    kovApplicationPort& application;
    std::deque<Request> waiting;
    std::vector<Unopened> unopened;
    bool launching = false;
    char launchName[64] = {};
    char launchPath[1024] = {};
};
