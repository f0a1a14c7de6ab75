#include "app/kovPageSwitcher.h"

#include "app/kovInterface.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/game/kovGame.h"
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
    platform::MainQueue::Post([] { gInterface.LaunchGameProxy(); });
}

void kovPageSwitcher::PostLaunchName(const char* name)
{
    if (name == nullptr)
        return;
    clString::Copy(launchName, sizeof(launchName), name);
    launchPath[0] = '\0';
    PostLaunch();
}

void kovPageSwitcher::SetLaunchFile(const char* path)
{
    clString::Copy(launchPath, sizeof(launchPath), path);
    // The game is read from the file: a name left from an earlier launch would open the file
    // in that game instead.
    launchName[0] = '\0';
}

void kovPageSwitcher::Launch()
{
    if (gCurrentGame == nullptr)
        return;
    if (!gCurrentGame->StoreSelection()) {
        // A running game gives way to the game list, which starts the launched game.
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = GameListMaker().Get().MakeGameList();
        if (gCurrentGame == nullptr)
            return;
    }
    if (launchName[0] != '\0') {
        if (!gCurrentGame->PlayGame(launchName)) {
            gCurrentGame->Initialize();
            // A saved game of a game this list does not hold (or that cannot start) is not
            // silently dropped: the player learns which file and game it was.
            if (launchPath[0] != '\0') {
                char message[1400];
                clString::Format(message, sizeof(message),
                                 "The saved game \"%s\" belongs to the game \"%s\", which "
                                 "cannot be started here. The file is left as it is.",
                                 launchPath, launchName);
                application.ShowMessage(message);
            }
            return;
        }
        gCurrentGame->OpenFile(launchPath);
        return;
    }
    gCurrentGame->OpenFile(launchPath);
}
