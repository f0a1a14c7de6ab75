// The win tests: whether the table as it stands wins the game, by the definition's goal. They
// read the piles only; the tests that look at full piles shade them for the player on the way.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"

namespace {

template <class Pile>
bool AllEmpty(Pile* const* list, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (!list[i]->IsEmpty())
            return false;
    return true;
}

// Shade level of a full pile.
constexpr uint32_t kShadeLevel = 128;

// Each pile that holds cards holds exactly `size`, its bottom card face up and (unless
// `bottomRank` is 0) of that rank, and the run test holds from the bottom.
template <class Pile, class Run>
bool AllRuns(Pile* const* list, int32_t count, uint32_t size, int32_t bottomRank, Run run)
{
    for (int32_t i = 0; i < count; ++i) {
        const kovPile* pile = list[i];
        if (pile->IsEmpty())
            continue;
        const kovCard* bottom = pile->BottomCard();
        if (pile->GetCount() != size || bottom->faceDown ||
            (bottomRank != 0 && bottom->GetRank() != bottomRank) || !(pile->*run)(0, 0))
            return false;
    }
    return true;
}

// Each pile that holds cards holds exactly `size`, all face up and of the bottom card's rank.
template <class Pile>
bool AllOfOneRank(Pile* const* list, int32_t count, uint32_t size)
{
    for (int32_t i = 0; i < count; ++i) {
        const kovPile* pile = list[i];
        if (pile->IsEmpty())
            continue;
        if (pile->GetCount() != size)
            return false;
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            if (pile->CardAt(k)->faceDown ||
                pile->CardAt(k)->GetRank() != pile->BottomCard()->GetRank())
                return false;
    }
    return true;
}

} // namespace

// Every pile full; each full pile is shaded when the player wants it, so all are examined.
template <class Pile>
static bool AllFullShaded(Pile* const* list, int32_t count, kovGraphics* view)
{
    bool full = true;
    for (int32_t i = 0; i < count; ++i) {
        if (!list[i]->IsFull()) {
            full = false;
            continue;
        }
        if (gOptions.shading)
            list[i]->DrawTopAt(view, static_cast<uint32_t>(gOptions.shadecolor), kShadeLevel);
    }
    return full;
}

bool kovSolitaireGame::IsGameWon()
{
    switch (goal) {
        case kovGoalFoundations: return IsWonFoundations();
        case kovGoalDiscard: return IsWonDiscard();
        case kovGoalWaste: return IsWonWaste();
        case kovGoalAcesUp: return IsWonAcesUp();
        case kovGoalGaps: return IsWonGaps();
        case kovGoalEmpty: return IsWonEmpty();
        case kovGoalEmptyStock: return IsWonEmptyStock();
        case kovGoalEmptyStockWaste: return IsWonEmptyStockWaste();
        case kovGoalDownInSuit: return IsWonDownInSuit();
        case kovGoalDownAlternating: return IsWonDownAlternating();
        case kovGoalSameRank: return IsWonSameRank();
        case kovGoalSorted: return IsWonSorted();
        case kovGoalTableau: return IsWonTableau();
        case kovGoalUpInSuit: return IsWonUpInSuit();
        case kovGoalUpInSequence: return IsWonUpInSequence();
        case kovGoalPuzzle: return IsWonPuzzle();
        case kovGoalBlockTen: return IsWonBlockTen();
        case kovGoalKingsInTheCorners: return IsWonKingsInTheCorners();
        case kovGoalKingsway: return IsWonKingsway();
        case kovGoalMarriage: return IsWonMarriage();
        case kovGoalMaze: return IsWonMaze();
        case kovGoalOctave: return IsWonOctave();
        case kovGoalQueens: return IsWonQueens();
        case kovGoalSpacesAndAces: return IsWonSpacesAndAces();
        case kovGoalFoundationsOnly: return IsWonFoundationsOnly();
        case kovGoalAllFoundations: return IsWonAllFoundations();
        default: return foundationCount > 0 ? IsWonFoundations() : IsWonDiscard();
    }
}

bool kovSolitaireGame::IsWonFoundations()
{
    const bool full = AllFullShaded(foundations, foundationCount, graphics);
    return full && AllEmpty(stocks, stockCount) && AllEmpty(stores, storeCount) &&
           AllEmpty(reserves, reserveCount) && AllEmpty(wastes, wasteCount);
}

bool kovSolitaireGame::IsWonDiscard()
{
    return AllEmpty(foundations, foundationCount) && IsWonAllFoundations();
}

bool kovSolitaireGame::IsWonWaste()
{
    return AllEmpty(stocks, stockCount) && AllEmpty(foundations, foundationCount) &&
           AllEmpty(stores, storeCount) && AllEmpty(reserves, reserveCount);
}

bool kovSolitaireGame::IsWonAcesUp()
{
    if (!AllEmpty(stocks, stockCount))
        return false;
    for (int32_t i = 0; i < storeCount; ++i)
        if (stores[i]->GetCount() != 1 || !stores[i]->TopCard()->IsAce())
            return false;
    return true;
}

bool kovSolitaireGame::IsWonEmpty() { return AllEmpty(stores, storeCount); }

bool kovSolitaireGame::IsWonEmptyStock()
{
    AllFullShaded(foundations, foundationCount, graphics);
    return AllEmpty(stocks, stockCount);
}

bool kovSolitaireGame::IsWonEmptyStockWaste()
{
    return AllEmpty(stocks, stockCount) && AllEmpty(wastes, wasteCount);
}

bool kovSolitaireGame::IsWonDownInSuit()
{
    return AllEmpty(stocks, stockCount) && AllEmpty(reserves, reserveCount) &&
           AllRuns(stores, storeCount, 13, 13, &kovGroup::IsRunDownInSuit);
}

bool kovSolitaireGame::IsWonDownAlternating()
{
    return AllEmpty(stocks, stockCount) &&
           AllRuns(stores, storeCount, 13, 13, &kovGroup::IsRunDownAltColour);
}

bool kovSolitaireGame::IsWonSameRank() { return AllOfOneRank(stores, storeCount, decks * 4); }

bool kovSolitaireGame::IsWonSorted()
{
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovPile* pile = stores[i];
        if (pile->baseRank < 1 || pile->baseRank > 13)
            continue;
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            if (pile->CardAt(k)->faceDown ||
                pile->CardAt(k)->GetRank() != static_cast<int32_t>(pile->baseRank))
                return false;
    }
    return true;
}

bool kovSolitaireGame::IsWonTableau() { return AllFullShaded(stores, storeCount, graphics); }

bool kovSolitaireGame::IsWonUpInSuit()
{
    return AllEmpty(stocks, stockCount) && AllEmpty(reserves, reserveCount) &&
           AllRuns(stores, storeCount, 13, 1, &kovGroup::IsRunUpInSuit);
}

bool kovSolitaireGame::IsWonUpInSequence()
{
    AllFullShaded(stores, storeCount, graphics);
    return AllEmpty(stocks, stockCount) && AllEmpty(reserves, reserveCount) &&
           AllRuns(stores, storeCount, 13, 0, &kovGroup::IsRunUpAnySuit);
}

bool kovSolitaireGame::IsWonPuzzle()
{
    const bool full = AllFullShaded(foundations, foundationCount, graphics);
    const int64_t size = int64_t(decks) * 4 - foundationCount;
    return full && AllEmpty(stores, storeCount) &&
           AllOfOneRank(reserves, reserveCount, size > 0 ? uint32_t(size) : 0);
}

bool kovSolitaireGame::IsWonBlockTen()
{
    if (!AllEmpty(stocks, stockCount))
        return false;
    for (int32_t i = 0; i < storeCount; ++i)
        if (!stores[i]->IsEmpty() && (stores[i]->GetCount() != 1 || !stores[i]->TopCard()->IsTen()))
            return false;
    return true;
}

bool kovSolitaireGame::IsWonKingsInTheCorners()
{
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovPile* pile = stores[i];
        if (pile->marker < 13 || pile->marker > 15)
            continue;
        const kovCard* top = pile->TopCard();
        if (top == nullptr || top->GetRank() != static_cast<int32_t>(pile->marker) - 2)
            return false;
    }
    return true;
}

bool kovSolitaireGame::IsWonKingsway()
{
    for (int32_t i = 0; i < storeCount; ++i)
        if (stores[i]->GetCount() >= 2)
            return false;
    return true;
}

bool kovSolitaireGame::IsWonMarriage()
{
    if (!AllEmpty(stocks, stockCount) || storeCount < 2 || stores[0]->GetCount() != 1 ||
        stores[1]->GetCount() != 1)
        return false;
    for (int32_t i = 2; i < storeCount; ++i)
        if (!stores[i]->IsEmpty())
            return false;
    return true;
}

bool kovSolitaireGame::IsWonOctave()
{
    const bool full = AllFullShaded(foundations, foundationCount, graphics);
    if (!full)
        return false;
    for (int32_t i = 0; i < storeCount; ++i)
        if (stores[i]->GetCount() != 3 || !stores[i]->IsRunDownAltColour(0, 0))
            return false;
    return true;
}

bool kovSolitaireGame::IsWonQueens()
{
    for (int32_t i = 0; i < storeCount; ++i)
        if (stores[i]->GetCount() != 1 || !stores[i]->TopCard()->IsQueen())
            return false;
    return true;
}

bool kovSolitaireGame::IsWonFoundationsOnly()
{
    return AllFullShaded(foundations, foundationCount, graphics);
}

bool kovSolitaireGame::IsWonAllFoundations()
{
    return AllEmpty(stocks, stockCount) && AllEmpty(stores, storeCount) &&
           AllEmpty(reserves, reserveCount) && AllEmpty(wastes, wasteCount);
}

// --- rows and the maze -----------------------------------------------------------------------------

namespace {

// Whether every row of the tableau grid reads one suit from `firstRank` up to its last column,
// which is empty. A card count below 13 gives no rows at all and so no win.
bool RowsComplete(kovStore* const* stores, int32_t storeCount, uint32_t cardCount,
                  int32_t firstRank)
{
    const int32_t rows = static_cast<int32_t>(cardCount / 13);
    if (rows < 1)
        return false;
    const int32_t columns = storeCount / rows;
    if (columns < 2)
        return false;
    for (int32_t r = 0; r < rows; ++r) {
        kovStore* const* row = stores + r * columns;
        const kovCard* lead = row[0]->BottomCard();
        if (lead == nullptr || !row[columns - 1]->IsEmpty())
            return false;
        for (int32_t k = 0; k < columns - 1; ++k) {
            const kovCard* card = row[k]->BottomCard();
            if (card == nullptr || card->GetSuit() != lead->GetSuit() ||
                card->GetRank() != k + firstRank)
                return false;
        }
    }
    return true;
}

} // namespace

bool kovSolitaireGame::IsWonGaps() { return RowsComplete(stores, storeCount, cardCount, 2); }

bool kovSolitaireGame::IsWonSpacesAndAces()
{
    return RowsComplete(stores, storeCount, cardCount, 1);
}

bool kovSolitaireGame::IsWonMaze()
{
    int32_t start = -1;
    for (int32_t i = 0; i < storeCount && start < 0; ++i)
        if (stores[i]->BottomCard() != nullptr && stores[i]->BottomCard()->GetRank() == 2)
            start = i;
    if (start < 0)
        return false;
    int32_t expected = 2;
    int32_t suit = 0;
    for (int32_t k = 0; k < storeCount; ++k) {
        const kovCard* card = stores[(start + k) % storeCount]->BottomCard();
        if (card == nullptr)
            continue;
        if (card->GetRank() != expected || (suit != 0 && card->GetSuit() != suit))
            return false;
        suit = card->GetSuit();
        if (expected == 13) {
            expected = 2;
            suit = 0;
        } else {
            ++expected;
        }
    }
    return true;
}
