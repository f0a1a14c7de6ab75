// A small game for tests of the game's lifecycle, before any rule behaviour exists. Its
// definition is read by the real reader; the pack is made from the definition's decks and each
// pile is dealt its start count from the pack's order, the first stock taking the rest face
// down. The only move is a card from the top of one pile to the top of another. It counts as
// won once the first tableau pile holds five cards; its score is that pile's count. It stands
// in for no rule of a real game.
#pragma once

#include <string>

#include "engine/model/game/kovSolitaireTemplate.h"

class kovGroup;
class kovMove;

namespace testsupport {

// One stock and four tableau piles of three cards each.
extern const char* const kTestDefinition;

class TestGame : public kovSolitaireTemplate {
public:
    static constexpr uint32_t kStock = 1; // location kinds of the piles
    static constexpr uint32_t kTableau = 3;
    static constexpr uint32_t kWinningCount = 5;

    explicit TestGame(kovGameInfo* info);

    bool CreateDeck() override;
    void Shuffle() override;
    void DealLayout() override;
    int32_t GetScore() override;
    bool IsGameWon() override;
    bool ApplyMove(kovMove& move) override;
    void DoMove(kovMove& move, bool flag) override;
    void UndoMove(kovMove& move) override;

    // A move of the top card of one pile onto another, as the program records it.
    kovMove MakeMove(uint32_t fromKind, uint32_t fromPile, uint32_t toKind, uint32_t toPile) const;
    // Plays a move as the player's drop does.
    void Play(uint32_t fromKind, uint32_t fromPile, uint32_t toKind, uint32_t toPile);

    kovGroup* Pile(uint32_t kind, uint32_t index) const;
    // The table in card names (TableText) with the cards' faces, for comparing tables.
    std::string Fingerprint() const;

private:
    bool Transfer(kovMove& move, bool reverse, bool check);
};

} // namespace testsupport
