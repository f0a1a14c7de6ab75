// A small game for tests of the game's lifecycle, before any rule behaviour exists: one pack,
// a stock and four tableau piles; each tableau pile is dealt three cards face up, the stock
// keeps the rest face down. The only move is a card from the top of one pile to the top of
// another. It is won once the first tableau pile holds five cards; its score is that pile's
// count. It stands in for no rule of a real game.
#pragma once

#include <memory>

#include "engine/model/kovGroup.h"
#include "engine/model/kovSolitaireType.h"

class kovMove;

namespace testsupport {

class TestGame : public kovSolitaireType {
public:
    static constexpr uint32_t kStock = 1;    // location kinds of the piles
    static constexpr uint32_t kTableau = 3;
    static constexpr uint32_t kTableauPiles = 4;
    static constexpr uint32_t kStartCount = 3;
    static constexpr uint32_t kWinningCount = 5;

    explicit TestGame(kovGameInfo* info);
    ~TestGame() override;

    void ReadTemplate() override;
    bool CreateDeck() override;
    void Shuffle() override;
    void DealLayout() override;
    int32_t GetScore() override;
    bool IsGameWon() override;
    void ShowCards() override;
    void HideCards() override;
    bool ApplyMove(kovMove& move) override;
    void DoMove(kovMove& move, bool flag) override;
    void UndoMove(kovMove& move) override;
    bool FindSuggestedMove(kovMove& move) override;

    // A move of the top card of one pile onto another, as the program records it.
    kovMove MakeMove(uint32_t fromKind, uint32_t fromPile, uint32_t toKind, uint32_t toPile) const;
    // Plays a move as the player's drop does.
    void Play(uint32_t fromKind, uint32_t fromPile, uint32_t toKind, uint32_t toPile);

    kovGroup* Pile(uint32_t kind, uint32_t index) const;
    // The table as text: each pile's card identities and faces, for comparing tables.
    std::string Fingerprint() const;

    // Set to make the definition reader refuse the game.
    bool refuseDefinition = false;

private:
    bool Transfer(kovMove& move, bool reverse, bool check);

    std::unique_ptr<kovGroup> stock;
    std::unique_ptr<kovGroup> tableau[kTableauPiles];
};

} // namespace testsupport
