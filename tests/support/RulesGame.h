// The test game played by the generic rules of the piles: the deal of the lifecycle's test game
// (each pile its start count in pack order, the stock the rest face down), laid out and drawn
// so that cards can be hit by the pointer, with every move judged and carried out by the rules
// layer. The hooks that a real game fills with its actions only count their calls here.
#pragma once

#include <string>
#include <string_view>

#include "library/clPoint.h"
#include "support/TestGame.h"

class kovCard;
class kovMove;

namespace testsupport {

// A stock, four foundations, four tableau piles of four cards on which anything may be built
// and from which any run may be moved (keys A to D), and two reserves of one card.
extern const char* const kRulesDefinition;

class RulesGame : public TestGame {
public:
    static constexpr uint32_t kFoundation = 2;
    static constexpr uint32_t kReserve = 4;

    explicit RulesGame(kovGameInfo* info);

    void DealLayout() override;
    bool ApplyMove(kovMove& move) override;
    void DoMove(kovMove& move, bool animate) override;
    void UndoMove(kovMove& move) override;
    int32_t GetScore() override;
    bool IsGameWon() override;
    bool SupportsAutoPlay() override { return autoPlaySupported; }
    // The generic automatic play, with a bound on the moves it makes in a row: each sends a
    // card to a foundation, so more moves in a row than the pack has cards means that cards go
    // round, and the engine's loop would never end. The test then fails instead of hanging.
    bool AutoPlay(bool all) override;

    bool DoEmptyAction() override;
    bool DoQuickAction(bool rightButton) override;
    void ClickCardAtBasic(const clPoint& point) override;
    // As a game without the rule that brings a card to the top: offers nothing and keeps the
    // selection.
    bool MoveSelectedCardToTop() override { return false; }

    // A point inside the card at that place, and inside the base of an empty pile.
    clPoint PointOfCard(uint32_t kind, uint32_t pile, uint32_t index) const;
    clPoint PointOfBase(uint32_t kind, uint32_t pile) const;
    kovCard* CardWithId(int32_t id) const;
    // Puts the named cards ("AC 2C 3C", face up, from wherever they lie) on the pile in this
    // order; for tests of single positions that are never replayed.
    void Arrange(uint32_t kind, uint32_t pile, std::string_view names);
    // The table in card names (TableText): every pile's cards with their face and blocked
    // flags.
    std::string Table() const;
    // Number of cards on the table; a move never changes it.
    uint32_t CardsOnTable() const;

    bool autoPlaySupported = false;
    uint32_t autoPlayRun = 0; // automatic moves made since the last that found none
    bool quickResult = false;
    int emptyActions = 0;
    int quickActions = 0;
    int basicClicks = 0;
    bool lastQuickRightButton = false;
};

} // namespace testsupport
