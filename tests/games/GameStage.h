// The stage of the built-in games' tests: the headless game stage with the catalogue of the
// built-in games file of the build's resource folder, a card size so that cards lie at places
// the pointer can hit, and a running game of that file started by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviours/kovSolitaireGame.h"
#include "library/clPoint.h"
#include "support/GameHarness.h"

class kovPile;

namespace gamestests {

// The built-in games file of the build ("<build>/Resources/lark1.kovgames").
std::string BuiltInGamesPath();

// The names of the games the catalogue reads from the built-in file, in file order; empty when
// the file holds none (or cannot be read).
std::vector<std::string> BuiltInGameNames();

// A test name for a game: the letters and digits of its name ("Baker's Game": "BakersGame").
std::string GameTestName(const std::string& name);

// Cards out of play by the moves in force: the cards removed by pairs and sets, nested
// compound moves included.
uint32_t CardsRemovedByMoves(kovSolitaireGame& game);

// Empty when every card of the pack lies on exactly one pile (the scratch pile counted), the
// rest being out of play by the card type or removed by the moves in force; else what is wrong.
std::string CheckConservation(kovSolitaireGame& game);

// A point inside the card at that index of the pile, or inside the base of an empty pile.
clPoint PointOfCard(kovSolitaireGame& game, const kovPile* pile, uint32_t index);
clPoint PointOfTop(kovSolitaireGame& game, const kovPile* pile);

class GameStage : public testsupport::GameHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the named game of the built-in file as the game list does (no autosave, no
    // questions); null, with a failure, when it does not start.
    kovSolitaireGame* Start(const std::string& name);
    // Deals the number: any int32 value, past the folding of the player's deal commands.
    void Deal(int64_t number);

    kovSolitaireGame* game = nullptr;
};

} // namespace gamestests
