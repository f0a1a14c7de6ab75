// A game of the rule behaviours started as the game list starts one (move list, clock, ports),
// whose deal lays a chosen table instead of dealing the pack. Undo by replay deals again, so it
// comes back to the same table, and moves can be undone, redone and replayed on it.
//
// A table is written pile by pile: "S0=[KD] 3C; T1=9S 8H; F0=AH" (S stock, F foundation,
// T tableau, R reserve, W waste, then the pile's index; cards bottom first, face down in
// brackets). Piles not named stay empty.
#pragma once

#include "engine/behaviours/kovSolitaireGame.h"

#include <string>

class kovMove;
class kovMoveList;

namespace testsupport {

class LaidGame : public kovSolitaireGame {
public:
    explicit LaidGame(kovGameInfo* info) : kovSolitaireGame(info) {}

    // Lays the table on every deal from now on and deals it; an empty text deals the pack.
    void Lay(const std::string& table);
    void DealLayout() override;

    // The pile a name ("T3") stands for; null when the game has no such pile.
    kovPile* Pile(const std::string& name) const;
    // The table as TableText shows it (without blocked marks).
    std::string Text() const;
    // The same text for a table written as for Lay, over this game's piles.
    std::string TextOf(const std::string& table) const;

    // The move of the cards from an index of one pile onto the top of another ("T0", 2, "F1");
    // a negative index takes the top card.
    kovMove CardsMove(const std::string& from, int index, const std::string& to) const;
    kovMoveList* History() const { return moves; }

private:
    std::string layout;
};

} // namespace testsupport
