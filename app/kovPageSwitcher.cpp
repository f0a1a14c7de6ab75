#include "app/kovPageSwitcher.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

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
    Request request{launchName, launchPath, false};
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
    Queue({"", launchPath, true});
}

void kovPageSwitcher::Queue(Request request) { waiting.push_back(std::move(request)); }

void kovPageSwitcher::Launch()
{
    // A launch under way (its question or a message turns the event loop) takes the launches
    // that come meanwhile in turn, after its own.
    if (launching)
        return;
    launching = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{launching};
    while (!waiting.empty()) {
        Request request = std::move(waiting.front());
        waiting.pop_front();
        Start(std::move(request));
    }
}

std::string kovPageSwitcher::Naming(const Request& request) const
{
    std::string text =
        request.path.empty() ? "start " + request.name : "open \"" + ShownPath(request.path) + "\"";
    size_t more = 0;
    for (const Request& next : waiting)
        more += next.path.empty() ? 0 : 1;
    if (more == 1)
        text += " and 1 more saved game";
    else if (more > 1)
        text += " and " + std::to_string(more) + " more saved games";
    return text;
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
    char message[2048];
    clString::Format(message, sizeof(message),
                     "The saved game \"%s\" %s. It was not opened, and the file is left as it is.",
                     ShownPath(path).c_str(), what.c_str());
    application.ShowMessage(message);
}

void kovPageSwitcher::RefuseGame(const std::string& path, const std::string& name)
{
    char message[1400];
    clString::Format(message, sizeof(message),
                     "The saved game \"%s\" belongs to the game \"%s\", which cannot be started "
                     "here. The file is left as it is.",
                     ShownPath(path).c_str(), name.c_str());
    application.ShowMessage(message);
}

void kovPageSwitcher::Start(Request request)
{
    clString::Copy(launchName, sizeof(launchName), request.name.c_str());
    clString::Copy(launchPath, sizeof(launchPath), request.path.c_str());
    if (gCurrentGame == nullptr) {
        // Nothing is up to start a game in (the games could not be loaded).
        if (!request.path.empty()) {
            char message[1400];
            clString::Format(message, sizeof(message),
                             "The saved game \"%s\" was not opened: no game can be started.",
                             ShownPath(request.path).c_str());
            application.ShowMessage(message);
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
    // The running game gives way only through the gate every close goes through.
    if (!gInterface.SaveGameBeforeClose(Naming(request).c_str())) {
        waiting.clear();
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
    // A file opened from outside is played as a normal game: the running climb was closed
    // (and saved) under climb mode first.
    if (request.leaveClimb && gOptions.climbmode)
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
    if (!request.path.empty())
        gCurrentGame->OpenFile(request.path.c_str());
}
