#include "app/kovPageSwitcher.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/game/kovSolitaireType.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clFile.h"
#include "library/clString.h"
#include "library/ui/clWindow.h"
#include "platform/MainQueue.h"
#include "platform/PortSlot.h"

namespace {
platform::PortSlot<kovGameListMaker>& GameListMaker()
{
    static kovSilentGameListMaker silent;
    static platform::PortSlot<kovGameListMaker> slot(silent);
    return slot;
}

// The full path a saved game's name stands for, for messages; the name itself when it makes
// none.
std::string ShownPath(const std::string& path)
{
    char full[1024];
    if (!clDataFile::MakePath(full, sizeof(full), path.c_str(), gOptions.PlayerFolder().c_str()))
        return path;
    return full;
}

} // namespace

kovGame* kovRecordingGameListMaker::MakeGameList()
{
    ++made;
    return new kovGame();
}

kovGameListMaker* kovPageSwitcher::SetGameListMaker(kovGameListMaker* maker)
{
    return GameListMaker().Install(maker);
}

bool kovPageSwitcher::InitGameList()
{
    if (gCurrentGame != nullptr) {
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    kovGame* list = GameListMaker().Get().MakeGameList();
    if (list == nullptr)
        return false;
    gCurrentGame = list;
    if (!list->Initialize()) {
        delete list;
        gCurrentGame = nullptr;
        return false;
    }
    gScreenWindow.Hide();
    return true;
}

void kovPageSwitcher::PostLaunch(const char* name, const char* path)
{
    if (name == nullptr || path == nullptr)
        return;
    clString::Copy(launchName, sizeof(launchName), name);
    clString::Copy(launchPath, sizeof(launchPath), path);
    PostLaunch();
}

void kovPageSwitcher::PostLaunch()
{
    // The launch travels with the step: it joins the queue when the step runs, after those
    // that came before it, and a step that never runs leaves nothing behind.
    Request request{launchName, launchPath};
    platform::MainQueue::Post([this, request] {
        Queue(request);
        Launch();
    });
}

void kovPageSwitcher::PostLaunchName(const char* name)
{
    if (name == nullptr)
        return;
    clString::Copy(launchName, sizeof(launchName), name);
    launchPath[0] = '\0';
    PostLaunch();
}

void kovPageSwitcher::QueueFile(const char* path)
{
    if (path == nullptr)
        return;
    clString::Copy(launchPath, sizeof(launchPath), path);
    // The game is read from the file: a name left from an earlier launch would open the file
    // in that game instead.
    launchName[0] = '\0';
    Queue({"", launchPath});
}

void kovPageSwitcher::Queue(Request request) { waiting.push_back(std::move(request)); }

void kovPageSwitcher::Launch()
{
    // A launch under way (its question or a message turns the event loop) takes the launches
    // that come meanwhile in turn, after its own.
    if (launching || Ended())
        return;
    launching = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{launching};
    // The files not opened are told once the queue is worked; launches that come while the
    // message is up are worked after it.
    while (!Ended() && (!waiting.empty() || !unopened.empty())) {
        if (waiting.empty()) {
            TellUnopened();
            continue;
        }
        Request request = std::move(waiting.front());
        waiting.pop_front();
        Start(std::move(request));
    }
}

bool kovPageSwitcher::Ended()
{
    const QuorvelSolitaireEngine* delegate = QuorvelSolitaireEngine::Get();
    return delegate != nullptr && delegate->HasTerminated();
}

std::vector<std::string> kovPageSwitcher::TakeUnopened()
{
    std::vector<std::string> files;
    for (const Unopened& file : unopened)
        files.push_back(ShownPath(file.path));
    for (const Request& request : waiting) {
        if (!request.path.empty())
            files.push_back(ShownPath(request.path));
    }
    unopened.clear();
    waiting.clear();
    return files;
}

std::string kovPageSwitcher::Naming(const Request& request)
{
    return request.path.empty() ? "start " + request.name
                                : "open \"" + ShownPath(request.path) + "\"";
}

void kovPageSwitcher::NotOpened(const std::string& path, std::string message, std::string line)
{
    unopened.push_back({path, std::move(message), std::move(line)});
}

void kovPageSwitcher::Kept(Request request)
{
    // The program ended under the question: this launch is among those it never reached.
    if (Ended()) {
        waiting.push_front(std::move(request));
        return;
    }
    DropWaiting();
}

void kovPageSwitcher::DropWaiting()
{
    for (const Request& request : waiting) {
        if (request.path.empty())
            continue;
        const std::string shown = ShownPath(request.path);
        NotOpened(request.path,
                  "The saved game \"" + shown + "\" was not opened: the game in progress was kept.",
                  "\"" + shown + "\": the game in progress was kept.");
    }
    waiting.clear();
}

void kovPageSwitcher::TellUnopened()
{
    const std::vector<Unopened> told = std::move(unopened);
    unopened.clear();
    if (told.empty())
        return;
    if (told.size() == 1) {
        application.ShowMessage(told[0].message.c_str());
        return;
    }
    // One message however many: each file on a line, as many as a message can show.
    constexpr size_t kNamed = 20;
    std::string text = "These saved games were not opened, and the files are left as they are:";
    for (size_t i = 0; i < told.size() && i < kNamed; ++i)
        text += "\n" + told[i].line;
    if (told.size() > kNamed)
        text += "\n... and " + std::to_string(told.size() - kNamed) + " more.";
    application.ShowMessage(text.c_str());
}

bool kovPageSwitcher::CheckSavedGame(const std::string& path, std::string& name)
{
    // The one check every saved game passes before it opens: read, its game found, its moves
    // replayed as the game's own load replays them, the running game untouched.
    const kovSolitaireType::SavedGameCheck check = kovSolitaireType::CheckSavedGame(
        path.c_str(), [](kovGameInfo* info) { return gInterface.MakeGame(info); });
    name = check.game;
    switch (check.verdict) {
        case kovSolitaireType::FileCheck::Opens: return true;
        case kovSolitaireType::FileCheck::Refused: Refuse(path, check.why); return false;
        case kovSolitaireType::FileCheck::Unlisted: RefuseGame(path, name); return false;
        case kovSolitaireType::FileCheck::CannotStart:
            // As the start would tell it, but with the running game still open.
            if (!check.why.empty())
                ErrorMessage(check.why.c_str());
            RefuseGame(path, name);
            return false;
    }
    return true;
}

void kovPageSwitcher::Refuse(const std::string& path, const std::string& what)
{
    const std::string shown = ShownPath(path);
    NotOpened(path,
              "The saved game \"" + shown + "\" " + what +
                  ". It was not opened, and the file is left as it is.",
              "\"" + shown + "\" " + what + ".");
}

void kovPageSwitcher::RefuseGame(const std::string& path, const std::string& name)
{
    const std::string shown = ShownPath(path);
    const std::string belongs =
        "belongs to the game \"" + name + "\", which cannot be started here.";
    NotOpened(path, "The saved game \"" + shown + "\" " + belongs + " The file is left as it is.",
              "\"" + shown + "\" " + belongs);
}

void kovPageSwitcher::Start(Request request)
{
    clString::Copy(launchName, sizeof(launchName), request.name.c_str());
    clString::Copy(launchPath, sizeof(launchPath), request.path.c_str());
    if (gCurrentGame == nullptr) {
        // Nothing is up to start a game in (the games could not be loaded).
        if (!request.path.empty()) {
            const std::string shown = ShownPath(request.path);
            NotOpened(request.path,
                      "The saved game \"" + shown + "\" was not opened: no game can be started.",
                      "\"" + shown + "\": no game can be started.");
        }
        return;
    }
    // The file is read whole before anything is closed: one that cannot be used leaves the
    // page that is up as it is. The file names its own game.
    if (!request.path.empty()) {
        std::string named;
        if (!CheckSavedGame(request.path, named))
            return;
        request.name = named;
        clString::Copy(launchName, sizeof(launchName), named.c_str());
    }
    // A saved game of the game on the table, played as a normal game, takes its place there.
    auto* running = dynamic_cast<kovSolitaireType*>(gCurrentGame);
    if (running != nullptr && !request.path.empty() && !gOptions.climbmode &&
        kovGameInfo::FindByNameOrBase(request.name.c_str()) == running->GetGameInfo()) {
        if (!running->OpenSavedGame(request.path.c_str()))
            Kept(std::move(request));
        return;
    }
    // The running game gives way only through the gate every close goes through.
    // A program that ended under the question closed the game itself.
    if (!gInterface.SaveGameBeforeClose(Naming(request).c_str()) || Ended()) {
        Kept(std::move(request));
        return;
    }
    bool listMade = false;
    if (!gCurrentGame->StoreSelection()) {
        // A running game gives way to the game list, which starts the launched game.
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = GameListMaker().Get().MakeGameList();
        if (gCurrentGame == nullptr)
            return;
        listMade = true;
    }
    // A saved game is played as a normal game: the running climb was closed (and saved) under
    // climb mode first.
    if (!request.path.empty() && gOptions.climbmode)
        gInterface.ToggleClimbMode();
    if (request.name.empty() || !gCurrentGame->PlayGame(request.name.c_str())) {
        // The list comes back in place of the game that closed.
        gCurrentGame->Initialize();
        if (listMade)
            gScreenWindow.Hide();
        // A saved game of a game that cannot start is not silently dropped: the player
        // learns which file and game it was.
        if (!request.path.empty())
            RefuseGame(request.path, request.name);
        return;
    }
    if (request.path.empty())
        return;
    // The game may have resumed a game of its own from its autosave, which the file replaces.
    if (auto* started = dynamic_cast<kovSolitaireType*>(gCurrentGame)) {
        if (!started->OpenSavedGame(request.path.c_str()))
            Kept(std::move(request));
    } else {
        gCurrentGame->OpenFile(request.path.c_str());
    }
}
