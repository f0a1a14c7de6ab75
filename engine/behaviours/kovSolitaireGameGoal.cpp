// The win tests: whether the table as it stands wins the game, by the definition's goal. They
// read the piles only; the tests that look at full piles shade them for the player on the way.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"

namespace {

// A list of no piles counts as empty, so a win test can name a kind of pile the game doesn't have
// without failing on it.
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
        // The size is compared first, so a pile of the wrong length never reaches the run test.
        // Only the bottom card's face is looked at here; whatever the run requires of the cards
        // above it is up to the member passed in.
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

// Every pile full; each full pile is shaded when the player wants it, so all are examined.
template <class Pile>
bool AllFullShaded(Pile* const* list, int32_t count, kovGraphics* view)
{
    bool full = true;
    for (int32_t i = 0; i < count; ++i) {
        if (!list[i]->IsFull()) {
            // The answer is settled here, but the loop goes on: a return would leave the full
            // piles further along unshaded.
            full = false;
            continue;
        }
        if (gOptions.shading)
            list[i]->DrawTopAt(view, static_cast<uint32_t>(gOptions.shadecolor), kShadeLevel);
    }
    return full;
}

// Whether every row of the tableau grid reads one suit from `firstRank` up to its last column,
// which is empty. A card count below 13 gives no rows at all and so no win.
bool RowsComplete(kovStore* const* stores, int32_t storeCount, uint32_t cardCount,
                  int32_t firstRank)
{
    // For 52 cards this gives 4 rows; 52 stores then make 13 columns. Both divisions round down,
    // so stores beyond rows * columns are not looked at.
    const int32_t rows = static_cast<int32_t>(cardCount / 13);
    if (rows < 1)
        return false;
    const int32_t columns = storeCount / rows;
    if (columns < 2)
        return false;
    for (int32_t r = 0; r < rows; ++r) {
        kovStore* const* row = stores + r * columns;
        const kovCard* lead = row[0]->BottomCard();
        // The lead card fixes the suit of its row only, so the suits may lie in any order from row
        // to row. An empty first column or a card in the last column ends the test.
        if (lead == nullptr || !row[columns - 1]->IsEmpty())
            return false;
        for (int32_t k = 0; k < columns - 1; ++k) {
            const kovCard* card = row[k]->BottomCard();
            // Column k must hold rank k + firstRank. With 13 columns and a first rank of 2,
            // columns 0 to 11 hold 2 up to 13 and column 12 is the space.
            if (card == nullptr || card->GetSuit() != lead->GetSuit() ||
                card->GetRank() != k + firstRank)
                return false;
        }
    }
    return true;
}

// --- one win test per goal ------------------------------------------------------------------

bool WonAllFoundations(kovSolitaireGame& g);

bool WonFoundations(kovSolitaireGame& g)
{
    // Kept in a variable ahead of the other tests, so full foundations are shaded even while cards
    // remain elsewhere and the game is not yet won.
    const bool full = AllFullShaded(g.foundations, g.foundationCount, g.GetGraphics());
    return full && AllEmpty(g.stocks, g.stockCount) && AllEmpty(g.stores, g.storeCount) &&
           AllEmpty(g.reserves, g.reserveCount) && AllEmpty(g.wastes, g.wasteCount);
}

bool WonDiscard(kovSolitaireGame& g)
{
    return AllEmpty(g.foundations, g.foundationCount) && WonAllFoundations(g);
}

// The wastes are the one kind of pile not tested, since that is where the cards are meant to end
// up.
bool WonWaste(kovSolitaireGame& g)
{
    return AllEmpty(g.stocks, g.stockCount) && AllEmpty(g.foundations, g.foundationCount) &&
           AllEmpty(g.stores, g.storeCount) && AllEmpty(g.reserves, g.reserveCount);
}

bool WonAcesUp(kovSolitaireGame& g)
{
    if (!AllEmpty(g.stocks, g.stockCount))
        return false;
    // An empty store fails too. The count test comes first, so the top card is read only from a
    // pile that has exactly one.
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (g.stores[i]->GetCount() != 1 || !g.stores[i]->TopCard()->IsAce())
            return false;
    return true;
}

bool WonGaps(kovSolitaireGame& g) { return RowsComplete(g.stores, g.storeCount, g.cardCount, 2); }

bool WonEmpty(kovSolitaireGame& g) { return AllEmpty(g.stores, g.storeCount); }

// The foundations don't affect the result: the value of the first call is dropped and the call is
// made for its shading alone. Cards left in the tableau, reserves or wastes don't prevent the win.
bool WonEmptyStock(kovSolitaireGame& g)
{
    AllFullShaded(g.foundations, g.foundationCount, g.GetGraphics());
    return AllEmpty(g.stocks, g.stockCount);
}

bool WonEmptyStockWaste(kovSolitaireGame& g)
{
    return AllEmpty(g.stocks, g.stockCount) && AllEmpty(g.wastes, g.wasteCount);
}

// Each store is either empty or a full suit of 13 from the king at the bottom. Stores may be left
// empty, so the suits can lie anywhere in the tableau.
bool WonDownInSuit(kovSolitaireGame& g)
{
    return AllEmpty(g.stocks, g.stockCount) && AllEmpty(g.reserves, g.reserveCount) &&
           AllRuns(g.stores, g.storeCount, 13, 13, &kovGroup::IsRunDownInSuit);
}

// Unlike the two in-suit goals, this one doesn't look at the reserves.
bool WonDownAlternating(kovSolitaireGame& g)
{
    return AllEmpty(g.stocks, g.stockCount) &&
           AllRuns(g.stores, g.storeCount, 13, 13, &kovGroup::IsRunDownAltColour);
}

// One deck asks for 4 cards in each used store, two decks for 8. Clock also asks this test,
// through IsWonSameRank, before it declares a game lost.
bool WonSameRank(kovSolitaireGame& g) { return AllOfOneRank(g.stores, g.storeCount, g.decks * 4); }

bool WonSorted(kovSolitaireGame& g)
{
    for (int32_t i = 0; i < g.storeCount; ++i) {
        const kovPile* pile = g.stores[i];
        // A store whose base rank is outside 1 to 13 has no rank to collect; it is skipped, and
        // cards lying there don't prevent the win.
        if (pile->baseRank < 1 || pile->baseRank > 13)
            continue;
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            if (pile->CardAt(k)->faceDown ||
                pile->CardAt(k)->GetRank() != static_cast<int32_t>(pile->baseRank))
                return false;
    }
    return true;
}

bool WonTableau(kovSolitaireGame& g)
{
    return AllFullShaded(g.stores, g.storeCount, g.GetGraphics());
}

bool WonUpInSuit(kovSolitaireGame& g)
{
    return AllEmpty(g.stocks, g.stockCount) && AllEmpty(g.reserves, g.reserveCount) &&
           AllRuns(g.stores, g.storeCount, 13, 1, &kovGroup::IsRunUpInSuit);
}

// A bottom rank of 0 lets each run of 13 start on any rank. The first call only shades full
// stores; the win rests on the tests after it.
bool WonUpInSequence(kovSolitaireGame& g)
{
    AllFullShaded(g.stores, g.storeCount, g.GetGraphics());
    return AllEmpty(g.stocks, g.stockCount) && AllEmpty(g.reserves, g.reserveCount) &&
           AllRuns(g.stores, g.storeCount, 13, 0, &kovGroup::IsRunUpAnySuit);
}

bool WonPuzzle(kovSolitaireGame& g)
{
    const bool full = AllFullShaded(g.foundations, g.foundationCount, g.GetGraphics());
    // The cards of one rank less one for each foundation: two decks and three foundations give 8 -
    // 3 = 5. Signed 64-bit arithmetic keeps the result from wrapping when there are more
    // foundations than cards of a rank; it is then passed on as 0, which asks for empty reserves.
    const int64_t size = int64_t(g.decks) * 4 - g.foundationCount;
    return full && AllEmpty(g.stores, g.storeCount) &&
           AllOfOneRank(g.reserves, g.reserveCount, size > 0 ? uint32_t(size) : 0);
}

bool WonBlockTen(kovSolitaireGame& g)
{
    if (!AllEmpty(g.stocks, g.stockCount))
        return false;
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (!g.stores[i]->IsEmpty() &&
            (g.stores[i]->GetCount() != 1 || !g.stores[i]->TopCard()->IsTen()))
            return false;
    return true;
}

bool WonKingsInTheCorners(kovSolitaireGame& g)
{
    for (int32_t i = 0; i < g.storeCount; ++i) {
        const kovPile* pile = g.stores[i];
        // Only stores marked 13, 14 or 15 count, and their top cards must be of rank 11, 12 and 13
        // in that order: marker 14 needs 14 - 2 = 12. The cards below the top are not checked.
        if (pile->marker < 13 || pile->marker > 15)
            continue;
        const kovCard* top = pile->TopCard();
        if (top == nullptr || top->GetRank() != static_cast<int32_t>(pile->marker) - 2)
            return false;
    }
    return true;
}

bool WonKingsway(kovSolitaireGame& g)
{
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (g.stores[i]->GetCount() >= 2)
            return false;
    return true;
}

// The last two cards must lie in stores 0 and 1, one in each; two cards left in other stores don't
// win.
bool WonMarriage(kovSolitaireGame& g)
{
    if (!AllEmpty(g.stocks, g.stockCount) || g.storeCount < 2 || g.stores[0]->GetCount() != 1 ||
        g.stores[1]->GetCount() != 1)
        return false;
    for (int32_t i = 2; i < g.storeCount; ++i)
        if (!g.stores[i]->IsEmpty())
            return false;
    return true;
}

// Reads the stores as a ring, starting at the first one that holds a 2, so the sequence may begin
// anywhere and run past the last store to store 0. Spaces are passed over. Since the expected rank
// stays within 2 to 13, an ace in any store fails the test.
bool WonMaze(kovSolitaireGame& g)
{
    int32_t start = -1;
    for (int32_t i = 0; i < g.storeCount && start < 0; ++i)
        if (g.stores[i]->BottomCard() != nullptr && g.stores[i]->BottomCard()->GetRank() == 2)
            start = i;
    if (start < 0)
        return false;
    int32_t expected = 2;
    int32_t suit = 0;
    for (int32_t k = 0; k < g.storeCount; ++k) {
        const kovCard* card = g.stores[(start + k) % g.storeCount]->BottomCard();
        if (card == nullptr)
            continue;
        // A suit of 0 means none is fixed yet, so the first card of each run chooses it. After the
        // 13 both values are reset: the next card must be a 2, of whichever suit.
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

// Returns before the stores are read unless every foundation is full. Each store must then hold
// exactly three cards, so an empty one fails.
bool WonOctave(kovSolitaireGame& g)
{
    const bool full = AllFullShaded(g.foundations, g.foundationCount, g.GetGraphics());
    if (!full)
        return false;
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (g.stores[i]->GetCount() != 3 || !g.stores[i]->IsRunDownAltColour(0, 0))
            return false;
    return true;
}

bool WonQueens(kovSolitaireGame& g)
{
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (g.stores[i]->GetCount() != 1 || !g.stores[i]->TopCard()->IsQueen())
            return false;
    return true;
}

// The same grid as WonGaps, with the ace in the first column: 52 cards on 56 stores make 4 rows of
// 14 columns, ranks 1 to 13 and then the space.
bool WonSpacesAndAces(kovSolitaireGame& g)
{
    return RowsComplete(g.stores, g.storeCount, g.cardCount, 1);
}

bool WonFoundationsOnly(kovSolitaireGame& g)
{
    return AllFullShaded(g.foundations, g.foundationCount, g.GetGraphics());
}

// The foundations themselves are not read, full or not; WonDiscard adds the condition that they be
// empty.
bool WonAllFoundations(kovSolitaireGame& g)
{
    return AllEmpty(g.stocks, g.stockCount) && AllEmpty(g.stores, g.storeCount) &&
           AllEmpty(g.reserves, g.reserveCount) && AllEmpty(g.wastes, g.wasteCount);
}

// No goal, or one this program does not know: the foundations when there are any, else an
// empty table.
bool WonByDefault(kovSolitaireGame& g)
{
    return g.foundationCount > 0 ? WonFoundations(g) : WonDiscard(g);
}

struct WinTest {
    kovGoal goal;
    bool (*won)(kovSolitaireGame&);
};

// IsGameWon picks a row by index and doesn't compare its goal, so row i must belong to goal i. A
// new goal needs its row at the matching place, which the assertion below checks at compile time.
constexpr WinTest kWinTests[] = {
    {kovGoalDefault, WonByDefault},
    {kovGoalFoundations, WonFoundations},
    {kovGoalDiscard, WonDiscard},
    {kovGoalWaste, WonWaste},
    {kovGoalAcesUp, WonAcesUp},
    {kovGoalGaps, WonGaps},
    {kovGoalEmpty, WonEmpty},
    {kovGoalEmptyStock, WonEmptyStock},
    {kovGoalEmptyStockWaste, WonEmptyStockWaste},
    {kovGoalDownInSuit, WonDownInSuit},
    {kovGoalDownAlternating, WonDownAlternating},
    {kovGoalSameRank, WonSameRank},
    {kovGoalSorted, WonSorted},
    {kovGoalTableau, WonTableau},
    {kovGoalUpInSuit, WonUpInSuit},
    {kovGoalUpInSequence, WonUpInSequence},
    {kovGoalPuzzle, WonPuzzle},
    {kovGoalBlockTen, WonBlockTen},
    {kovGoalKingsInTheCorners, WonKingsInTheCorners},
    {kovGoalKingsway, WonKingsway},
    {kovGoalMarriage, WonMarriage},
    {kovGoalMaze, WonMaze},
    {kovGoalOctave, WonOctave},
    {kovGoalQueens, WonQueens},
    {kovGoalSpacesAndAces, WonSpacesAndAces},
    {kovGoalFoundationsOnly, WonFoundationsOnly},
    {kovGoalAllFoundations, WonAllFoundations},
};

static_assert(kovRowsIndexedByCode(kWinTests, &WinTest::goal, kovGoalLast));

} // namespace

// Returning early for a tried table also keeps the tests from shading piles that are about to
// change back.
bool kovSolitaireGame::IsGameWon()
{
    // A table Hint only tries is taken back: it wins nothing.
    if (hintTrying)
        return false;
    // A goal past the last known one takes the default row, which keeps the index inside the
    // table.
    return kWinTests[goal <= kovGoalLast ? goal : kovGoalDefault].won(*this);
}

// Each of these runs one fixed test, whatever the game's own goal, and doesn't look at hintTrying
// as IsGameWon does. Those that examine full piles shade them here too.
bool kovSolitaireGame::IsWonFoundations() { return WonFoundations(*this); }
bool kovSolitaireGame::IsWonDiscard() { return WonDiscard(*this); }
bool kovSolitaireGame::IsWonWaste() { return WonWaste(*this); }
bool kovSolitaireGame::IsWonAcesUp() { return WonAcesUp(*this); }
bool kovSolitaireGame::IsWonGaps() { return WonGaps(*this); }
bool kovSolitaireGame::IsWonEmpty() { return WonEmpty(*this); }
bool kovSolitaireGame::IsWonEmptyStock() { return WonEmptyStock(*this); }
bool kovSolitaireGame::IsWonEmptyStockWaste() { return WonEmptyStockWaste(*this); }
bool kovSolitaireGame::IsWonDownInSuit() { return WonDownInSuit(*this); }
bool kovSolitaireGame::IsWonDownAlternating() { return WonDownAlternating(*this); }
bool kovSolitaireGame::IsWonSameRank() { return WonSameRank(*this); }
bool kovSolitaireGame::IsWonSorted() { return WonSorted(*this); }
bool kovSolitaireGame::IsWonTableau() { return WonTableau(*this); }
bool kovSolitaireGame::IsWonUpInSuit() { return WonUpInSuit(*this); }
bool kovSolitaireGame::IsWonUpInSequence() { return WonUpInSequence(*this); }
bool kovSolitaireGame::IsWonPuzzle() { return WonPuzzle(*this); }
bool kovSolitaireGame::IsWonBlockTen() { return WonBlockTen(*this); }
bool kovSolitaireGame::IsWonKingsInTheCorners() { return WonKingsInTheCorners(*this); }
bool kovSolitaireGame::IsWonKingsway() { return WonKingsway(*this); }
bool kovSolitaireGame::IsWonMarriage() { return WonMarriage(*this); }
bool kovSolitaireGame::IsWonMaze() { return WonMaze(*this); }
bool kovSolitaireGame::IsWonOctave() { return WonOctave(*this); }
bool kovSolitaireGame::IsWonQueens() { return WonQueens(*this); }
bool kovSolitaireGame::IsWonSpacesAndAces() { return WonSpacesAndAces(*this); }
bool kovSolitaireGame::IsWonFoundationsOnly() { return WonFoundationsOnly(*this); }
bool kovSolitaireGame::IsWonAllFoundations() { return WonAllFoundations(*this); }
