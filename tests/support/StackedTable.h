// Tables and packs laid out by card names for tests of the rule behaviours: a pack stacked in
// a chosen order before a deal, and piles holding chosen cards for the rules that read them.
// Cards are written as rank and suit ("AH", "TS", "KC"), face down in brackets ("[QD]"); a
// digit after the suit names the deck ("AH1"), deck 0 otherwise.
#pragma once

#include "support/DealtGame.h"

#include <set>
#include <string>

namespace testsupport {

// Gives the pack the listed cards from its top (deck index 0) down; the cards not listed follow
// in creation order (clubs ace to king, diamonds, hearts, spades, deck by deck). Any running
// game's pack can be stacked so, between its shuffle and its deal.
void StackPack(kovSolitaireGame& game, const std::string& topFirst);

// Shuffles the game's deal 1, stacks the pack and runs the game's deal method.
void DealStacked(DealtGame& game, const std::string& topFirst);

// Every card of the pack lies on exactly one pile (the scratch pile counted) or was taken out
// of play; empty when so, else what is wrong.
std::string CheckWholePack(DealtGame& game, uint32_t removed = 0);

// Empties every pile and then lays named cards on piles.
class Table {
public:
    explicit Table(kovSolitaireGame& game);
    // Puts the named cards on the pile, bottom first; each name takes a card of the pack that
    // lies on no pile yet.
    Table& Put(kovPile* pile, const std::string& bottomFirst);

private:
    kovSolitaireGame& game;
    std::set<const kovCard*> used;
};

} // namespace testsupport
