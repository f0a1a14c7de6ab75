// A small laid table for tests of the game's special legality and pairing rules: piles opened
// so that the generic rule takes any card anywhere (what a rule passes on is then legal), cards
// laid by name and drawn, and moves written as text.
//
// A move is "T0>T1" (the top card of store 0 to the next free place of store 1); an index after
// '@' names the card or the target place: "T3@0>T1@0". Piles: S stock, F foundation, T store,
// R reserve, W waste, Y symbol.
#pragma once

#include "support/StackedTable.h"

#include "engine/model/kovMove.h"

class kovMoveList;

#include <string>

namespace testsupport {

class LegalityTable : public DealtGame {
public:
    // layout: the LAYOUT body, e.g. "<TABLEAU count='3'/><FOUNDATION count='4'/>".
    LegalityTable(uint32_t legalityCode, const std::string& layout);

    // "T0=KS QS; F0=AH": each pile emptied first is given its cards bottom first, then drawn.
    LegalityTable& Lay(const std::string& piles);
    kovPile* Named(const std::string& name) const;

    kovMove CardsMove(const std::string& text) const;
    bool Legal(const std::string& text) { return IsMoveLegal(CardsMove(text)); }
    // The pair of the two piles' top cards ("T0 T1"; "T0 T0" for a lone card).
    kovMove Pair(const std::string& text) const;
    bool PairLegal(const std::string& text) { return IsMoveLegal(Pair(text)); }
    // Makes the pile current as a click on its top card would.
    void Press(const std::string& name);
    // The history the rules read (the game does not own it).
    void SetHistory(kovMoveList* list) { moves = list; }
};

} // namespace testsupport
