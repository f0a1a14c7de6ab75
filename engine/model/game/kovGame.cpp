/*
 * Supplies the start-up page's behaviour and the plain defaults for game commands, most of which
 * do nothing or return false. Initialize must find a usable card set before it reports success.
 * Player changes run through the shared options and then the display, while titles, redraws, help
 * and launches go out through the application port.
 */
#include "engine/model/game/kovGame.h"

#include <ctime>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovSaveGame.h"
#include "library/clError.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "table/kovDisplay.h"

// Starts null, so code that can run before a game is set has to check it.
kovGame* gCurrentGame = nullptr;

namespace {
constexpr const char* kProductName = "Larkspire";
constexpr const char* kDefaultCardSet = "quorvel.cards";
} // namespace

kovGame::kovGame() = default;
kovGame::~kovGame() = default;

// The start-up page checks that a card set can be shown before anything else is built.
bool kovGame::Initialize()
{
    // Seeds from the clock in whole seconds, so two starts within the same second get the same
    // seed.
    SetRandomSeed(static_cast<uint32_t>(std::time(nullptr)));
    UpdateTitle();
    gOptions.ScanCardSets();
    if (gOptions.GetCardSetCount() == 0) {
        // The splash screen is closed before the error is reported, here and in the second failure
        // below.
        GetApplicationPort().CloseSplashScreen();
        ErrorMessage("Unable to load card set (*.cards) files.\n");
        return false;
    }
    // Sets exist but the selected one cannot be found, so the default name is tried once. If that
    // fails too, start-up stops; otherwise the default stays selected in the options.
    if (gOptions.GetCardSet() == nullptr) {
        gOptions.SetCardSetName(kDefaultCardSet);
        if (gOptions.GetCardSet() == nullptr) {
            GetApplicationPort().CloseSplashScreen();
            char text[256];
            clString::Format(text, sizeof(text), "Unable to load default card set (%s).\n",
                             kDefaultCardSet);
            ErrorMessage(text);
            return false;
        }
    }
    return true;
}

void kovGame::Close() {}
void kovGame::NewGame() {}
void kovGame::SelectGame() {}
void kovGame::NextGame() {}
void kovGame::PreviousGame() {}
void kovGame::RestartGame() {}
void kovGame::RandomGame() {}
void kovGame::OpenGame() {}
void kovGame::SaveGame() {}
void kovGame::Undo() {}
void kovGame::Redo() {}
void kovGame::SetSnapshot() {}
void kovGame::BackToSnapshot() {}
void kovGame::ShowHelp() { GetApplicationPort().ShowHelp(); }
void kovGame::Hint() {}
void kovGame::AutoMove() {}
void kovGame::TogglePause() {}
bool kovGame::IsPaused() { return false; }
void kovGame::ShowStatistics() {}
void kovGame::ToggleFavorite() {}
void kovGame::ToggleGameSaving() {}
void kovGame::ToggleAutoPlay() {}
void kovGame::OnMouseDown(const clPoint&) {}
void kovGame::OnMouseUp(const clPoint&) {}
void kovGame::OnRightMouseDown(const clPoint&) {}
void kovGame::OnMouseMoved(const clPoint&) {}
void kovGame::OnMouseDragged(const clPoint&) {}
void kovGame::OnKeyDown(int32_t) {}
void kovGame::OnOptionsChanged() {}
void kovGame::HandlePopupList() {}

void kovGame::ChangePlayer(const char* name)
{
    if (name == nullptr)
        return;
    // Saving comes before the name changes, because SavePlayer takes no name and has to work on
    // the outgoing player's state.
    gOptions.SavePlayer();
    gOptions.SetPlayerName(name);
    // A player that cannot be loaded, such as a new name, gets defaults written under that name
    // instead.
    if (!gOptions.LoadPlayer())
        gOptions.WritePlayerDefaults(name);
    UpdateTitle();
    // From here on the new player's options must be in place, since the title shows the player and
    // the card back comes from the options. The redraw request comes last, after the background is
    // drawn again.
    gDisplay.SelectBack(static_cast<uint32_t>(gOptions.cardback));
    gDisplay.Reload();
    gDisplay.DrawBackground();
    Refresh();
}

// Only marks the play window's views; the drawing happens in the next display pass.
void kovGame::Refresh() { GetApplicationPort().InvalidatePlayWindow(); }
void kovGame::HandleGameFilter() {}
bool kovGame::StoreSelection() { return false; }
bool kovGame::PlayGame(const char*) { return false; }

// A saved game opened from outside: the game it belongs to is started in a later turn of the
// main loop, and that game then loads the file.
void kovGame::OpenFile(const char* path)
{
    if (path == nullptr)
        return;
    // Holds the game's name, not the path. If no name can be read from the file, nothing is
    // launched and no message is shown here.
    char name[64];
    if (kovSaveGame::ReadGameName(path, name, sizeof(name)))
        GetApplicationPort().PostLaunchGame(name, path);
}

void kovGame::SelectView(int32_t) {}
void kovGame::Reset() {}
void kovGame::LargeIcons() {}

void kovGame::UpdateTitle()
{
    char title[128];
    // Gives the product name followed by the player in brackets: a player called Ann yields
    // "Larkspire [Ann]".
    clString::Format(title, sizeof(title), "%s [%s]", kProductName, gOptions.player);
    GetApplicationPort().SetMainTitle(title);
}
