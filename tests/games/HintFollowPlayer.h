// The player who follows Hint: it presses Hint, lets it play, clicks the pile Hint points at,
// and takes a move back now and then (at random, from a seed) to ask again. It checks what
// following Hint promises and counts what it achieved.
#pragma once

#include <cstdint>
#include <string>

class kovSolitaireGame;

namespace hintfollow {

struct DealFigures {
    int deals = 0;
    int won = 0;
    int noMove = 0;   // ended by " no suggested moves available"
    int stillOn = 0;  // still going at the last press allowed
    int otherEnd = 0; // lost by the game's own rule
    int presses = 0;  // Hint presses
    int played = 0;   // of them, moves played
    int pointed = 0;  // of them, pointers at a pile to click
    int undos = 0;
    // What broke the promises (each reported as a failure unless only counted).
    int repeats = 0;      // a table the moves in force had shown before
    int idleStock = 0;    // a pointer at a pile whose click changed nothing
    int silentAfter = 0;  // nothing said after an undo, or a card home left for a pointer
    int neverPlayed = 0;  // a deal of a game of rows of places without a single hinted move
    int homeLeft = 0;     // no move or a pointer while a card could go home
    int betweenHomes = 0; // a card carried from one foundation to another
    int goingRound = 0;   // still going at the cap with nothing gained in its second half

    void Add(const DealFigures& other);
    int Faults() const
    {
        return repeats + idleStock + silentAfter + neverPlayed + homeLeft + betweenHomes +
               goingRound;
    }
    std::string Text() const;
};

// The name of a card, on top of a pile other than a foundation, that may go to a foundation now;
// empty when none may.
std::string CardThatCanGoHome(kovSolitaireGame& game);

// Deals the number and follows Hint for up to that many presses. With countOnly the broken
// promises are counted and play goes on; otherwise each is a test failure (naming the game, the
// deal, the press and the seed) and the deal ends there.
DealFigures FollowDeal(kovSolitaireGame& game, const std::string& gameName, int64_t deal,
                       uint64_t seed, int presses, bool countOnly);

} // namespace hintfollow
