// The random player of the conformance suite: it plays one deal of a running game with the
// moves the engine itself offers (hints, clicks on piles, right presses and the drags its
// legality accepts) with undo and redo in between, checks after every action that no card was
// lost or doubled and that every table seen again after undo or redo is the one seen before,
// and ends the deal with a save, a restart, a load with verification and a replay.
#pragma once

#include <cstdint>
#include <string>

class kovSolitaireGame;

namespace testsupport {
class TempFolder;
}

namespace conformance {

// A figure of the environment (a count of deals or actions): the fallback when the variable is
// unset or not a number from 0 to 1000000.
int Knob(const char* name, int fallback);

// The seed of the random deals and the player's choices: LARKSPIRE_GAMES_SEED, or one drawn
// from the clock once per process.
uint64_t SuiteSeed();

// A seed for one game or definition: the hash mixed with the text.
uint64_t Mix(uint64_t hash, const std::string& text);

struct DealResult {
    bool passed = false; // false after the first check that failed (reported as a failure)
    bool won = false;
    bool lost = false; // ended by a table that can no longer be won
    // What the deal saw: moves recorded by the player's actions (with the program's moves that
    // followed them), and steps undone and redone.
    int movesMade = 0;
    int undone = 0;
    int redone = 0;
};

// Deals the number, plays up to that many actions at random and checks them; the failures
// name the game, the deal, the step, the seed and the last actions.
DealResult PlayDeal(kovSolitaireGame& game, const std::string& gameName, int64_t deal,
                    uint64_t seed, int actions, testsupport::TempFolder& temp);

} // namespace conformance
