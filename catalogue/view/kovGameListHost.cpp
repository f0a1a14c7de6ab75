/*
 * Keeps the installed host through which the game list reaches the application, and gives two
 * hosts their MakeGame: one builds a real solitaire game, the other records the request and
 * returns nothing or a game that starts or fails as set.
 */
#include "catalogue/view/kovGameListHost.h"

#include "catalogue/kovGameInfo.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"

namespace {

platform::PortSlot<kovGameListHost>& Slot()
{
    // Declared before the slot that refers to it, so it is built first and destroyed last.
    static kovSilentGameListHost silent;
    static platform::PortSlot<kovGameListHost> slot(silent);
    return slot;
}

// A running game that only starts, or fails to, as its host was told.
class StandInGame : public kovGame {
public:
    explicit StandInGame(bool succeeds) : succeeds(succeeds) {}
    bool Initialize() override { return succeeds; }

private:
    bool succeeds;
};

} // namespace

kovGameListHost* SetGameListHost(kovGameListHost* host) { return Slot().Install(host); }

kovGameListHost& GameListHost() { return Slot().Get(); }

kovGame* kovSilentGameListHost::MakeGame(kovGameInfo* record)
{
    return record != nullptr ? new kovSolitaireGame(record) : nullptr;
}

kovGame* kovRecordingGameListHost::MakeGame(kovGameInfo* record)
{
    events.push_back(
        std::string("make ") +
        (record != nullptr ? (record->name.GetString() ? record->name.GetString() : "") : "?"));
    if (makeNothing)
        return nullptr;
    return new StandInGame(startSucceeds);
}
