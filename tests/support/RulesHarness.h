// A stage for games played by the generic rules: the headless stage with a card size, so that
// cards lie at pixel places the pointer can hit, and the rules test game on it.
#pragma once

#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "support/RulesGame.h"

class kovPile;

namespace testsupport {

class RulesHarness : public GameHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the rules test game as the game list does; null when it does not start.
    RulesGame* Start();

    // Plays n legal moves chosen by a generator of its own from the seed: cards moves between
    // the tableau piles and reserves, face turns of stock cards, and cards brought to the top of
    // their pile (which can only be undone by replaying). Returns the table after each move.
    std::vector<std::string> PlayRandomMoves(RulesGame& game, int n, uint32_t seed);
};

// The same stage with a game already running (game saving off).
class RulesTable : public RulesHarness {
protected:
    void SetUp() override;

    kovPile* Pile(uint32_t kind, uint32_t index) const;
    uint32_t Count(uint32_t kind, uint32_t index) const;

    RulesGame* game = nullptr;
};

} // namespace testsupport
