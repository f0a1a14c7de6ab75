// The score: how far the player has come, computed from the piles as they stand by the
// definition's scoring method. Nothing is stored or changed.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovCard.h"

namespace {

// Turns the table into one progress number, counted afresh on each call. GetScore uses the game's
// scoring code as an index into kScoreRules and calls the function in that row. Many of those
// functions build on a few shared counters: cards in a list of piles, fitting neighbours in
// face-up runs, equal ranks within a pile, and suit runs along grid rows. The Score members at the
// end call the same functions directly, so which one runs does not depend on the scoring code.
template <class Pile>
int32_t Cards(Pile* const* list, int32_t count)
{
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += static_cast<int32_t>(list[i]->GetCount());
    return total;
}

// Also true for a list of no piles, since the sum is then 0; a game without a stock therefore
// counts as having an empty one.
template <class Pile>
bool AllEmpty(Pile* const* list, int32_t count)
{
    return Cards(list, count) == 0;
}

// Directions are read from the bottom of the pile towards the top: with a Down rule a 9 lies under
// an 8, with UpInSuit an 8 lies under a 9.
enum class PairRule { DownInSuit, DownAlternating, UpInSuit };

// Neighbouring pairs in the face-up top of each pile that follow the rule; with a bottom rank,
// one more for a pile that is face up throughout and rests on a card of that rank.
int32_t FaceUpPairs(kovStore* const* stores, int32_t storeCount, PairRule rule, int32_t bottomRank)
{
    int32_t score = 0;
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovPile* pile = stores[i];
        uint32_t k = pile->GetCount();
        // The count is tested first because an empty pile has no top card to look at. A face-down
        // top means there is no face-up run at all.
        if (k == 0 || pile->TopCard()->faceDown)
            continue;
        // Walks down from the top pair and stops at the first face-down card. A pair that does not
        // fit only fails to score; pairs further down still count.
        for (--k; k > 0; --k) {
            const kovCard* upper = pile->CardAt(k);
            const kovCard* lower = pile->CardAt(k - 1);
            if (lower->faceDown)
                break;
            bool fits = false;
            switch (rule) {
                case PairRule::DownInSuit:
                    fits = lower->GetSuit() == upper->GetSuit() &&
                           lower->GetRank() == upper->GetRank() + 1;
                    break;
                case PairRule::DownAlternating:
                    fits = lower->GetColour() != upper->GetColour() &&
                           lower->GetRank() == upper->GetRank() + 1;
                    break;
                case PairRule::UpInSuit:
                    fits = lower->GetSuit() == upper->GetSuit() &&
                           lower->GetRank() == upper->GetRank() - 1;
                    break;
            }
            if (fits)
                ++score;
        }
        // k reaches 0 only if no face-down card stopped the walk. The extra point makes a run
        // worth its number of cards: K Q J 10 in suit has three pairs and, with bottomRank 13,
        // scores 4. A lone face-up king scores 1.
        if (k == 0 && bottomRank != 0 && pile->BottomCard()->GetRank() == bottomRank)
            ++score;
    }
    return score;
}

// Face-up cards that share their rank with another face-up card of the same pile.
template <class Pile>
int32_t MatchedRanks(Pile* const* list, int32_t count)
{
    int32_t score = 0;
    for (int32_t i = 0; i < count; ++i) {
        const kovPile* pile = list[i];
        for (uint32_t a = 0; a < pile->GetCount(); ++a) {
            const kovCard* card = pile->CardAt(a);
            if (card->faceDown)
                continue;
            // Stops at the first partner so that a card scores once however many equals it has: a
            // pair gives 2 and three sevens give 3, not 6.
            for (uint32_t b = 0; b < pile->GetCount(); ++b)
                if (b != a && !pile->CardAt(b)->faceDown &&
                    pile->CardAt(b)->GetRank() == card->GetRank()) {
                    ++score;
                    break;
                }
        }
    }
    return score;
}

// The grid rows read from their first pile: a run of one suit from `firstRank` up.
int32_t RowRuns(kovStore* const* stores, int32_t storeCount, uint32_t cardCount, int32_t firstRank)
{
    // Fewer than 13 cards would give zero rows and a division by zero below.
    if (cardCount < 13)
        return 0;
    // One row per 13 cards: 52 cards on 52 piles make 4 rows of 13 columns.
    const int32_t rows = static_cast<int32_t>(cardCount / 13);
    const int32_t columns = storeCount / rows;
    if (columns < 2)
        return 0;
    int32_t score = 0;
    for (int32_t r = 0; r < rows; ++r) {
        // The piles are numbered row by row, so row r starts at index r * columns.
        kovStore* const* row = stores + r * columns;
        const kovCard* lead = row[0]->BottomCard();
        if (lead == nullptr)
            continue;
        // The last column never scores. With 13 columns and firstRank 2, k runs from 0 to 11 and
        // the ranks from 2 to 13, so a finished row is worth 12.
        for (int32_t k = 0; k < columns - 1; ++k) {
            const kovCard* card = row[k]->BottomCard();
            // The lead card fixes the suit but must itself have firstRank to score. The first gap
            // or wrong card ends the row, even if later cards lie in their places.
            if (card == nullptr || card->GetSuit() != lead->GetSuit() ||
                card->GetRank() != k + firstRank)
                break;
            ++score;
        }
    }
    return score;
}

// --- one score per scoring method ---------------------------------------------------------

int32_t FoundationsScore(kovSolitaireGame& g) { return Cards(g.foundations, g.foundationCount); }

// Counts the cards that lie in none of the five pile kinds subtracted here. With 52 cards, 20 in
// the stock and 30 in the stores, the score is 2.
int32_t DiscardScore(kovSolitaireGame& g)
{
    return static_cast<int32_t>(g.cardCount) - Cards(g.stocks, g.stockCount) -
           Cards(g.foundations, g.foundationCount) - Cards(g.stores, g.storeCount) -
           Cards(g.reserves, g.reserveCount) - Cards(g.wastes, g.wasteCount);
}

// Wherever a dealt card lies, it counts, so turning cards back into the stock lowers this score
// again.
int32_t EmptyStockScore(kovSolitaireGame& g)
{
    return static_cast<int32_t>(g.cardCount) - Cards(g.stocks, g.stockCount);
}

int32_t GapsScore(kovSolitaireGame& g) { return RowRuns(g.stores, g.storeCount, g.cardCount, 2); }

int32_t WasteScore(kovSolitaireGame& g) { return Cards(g.wastes, g.wasteCount); }

// A cleared tableau is worth the full card count, even with cards still in the stock; until then
// the waste measures progress.
int32_t GolfScore(kovSolitaireGame& g)
{
    return AllEmpty(g.stores, g.storeCount) ? static_cast<int32_t>(g.cardCount) : WasteScore(g);
}

int32_t KingTutScore(kovSolitaireGame& g)
{
    return AllEmpty(g.stores, g.storeCount) ? static_cast<int32_t>(g.cardCount) : DiscardScore(g);
}

// Bottom rank 0 turns the extra point off, so a king-to-ace run in suit is worth 12 while it lies
// in a store and 13 once it is on a foundation.
int32_t SpiderScore(kovSolitaireGame& g)
{
    return FoundationsScore(g) + FaceUpPairs(g.stores, g.storeCount, PairRule::DownInSuit, 0);
}

// A face-up pile from king down to ace in one suit scores 12 pairs plus 1 for the king at the
// bottom, 13 in all.
int32_t DownInSuitScore(kovSolitaireGame& g)
{
    return FaceUpPairs(g.stores, g.storeCount, PairRule::DownInSuit, 13);
}

int32_t DownAlternatingScore(kovSolitaireGame& g)
{
    return FaceUpPairs(g.stores, g.storeCount, PairRule::DownAlternating, 13);
}

int32_t SameRankScore(kovSolitaireGame& g) { return MatchedRanks(g.stores, g.storeCount); }

int32_t SortedScore(kovSolitaireGame& g)
{
    int32_t score = 0;
    for (int32_t i = 0; i < g.storeCount; ++i) {
        const kovPile* pile = g.stores[i];
        // Only piles with a real card rank as their base take part. In those, face-up cards of
        // that rank score at any depth, whatever lies between them.
        if (pile->baseRank < 1 || pile->baseRank > 13)
            continue;
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            if (!pile->CardAt(k)->faceDown &&
                pile->CardAt(k)->GetRank() == static_cast<int32_t>(pile->baseRank))
                ++score;
    }
    return score;
}

int32_t TableauScore(kovSolitaireGame& g) { return Cards(g.stores, g.storeCount); }

// The extra point goes to an ace at the bottom, so a full ace-to-king pile scores 13.
int32_t UpInSuitScore(kovSolitaireGame& g)
{
    return FaceUpPairs(g.stores, g.storeCount, PairRule::UpInSuit, 1);
}

// The measure changes when the stock runs out: before that it is the number of cards in the
// stores, afterwards the number gone from the table.
int32_t ForwardsScore(kovSolitaireGame& g)
{
    return AllEmpty(g.stocks, g.stockCount) ? DiscardScore(g) : TableauScore(g);
}

int32_t PuzzleScore(kovSolitaireGame& g)
{
    return FoundationsScore(g) + MatchedRanks(g.reserves, g.reserveCount);
}

int32_t KingsInTheCornersScore(kovSolitaireGame& g)
{
    int32_t score = 0;
    for (int32_t i = 0; i < g.storeCount; ++i) {
        const kovCard* top = g.stores[i]->TopCard();
        const uint32_t marker = g.stores[i]->marker;
        // The marker tells which rank must be on top: marker 13 asks for rank 11, marker 14 for 12
        // and marker 15 for 13. Piles with other markers never score.
        if (top != nullptr && marker >= 13 && marker <= 15 &&
            top->GetRank() == static_cast<int32_t>(marker) - 2)
            ++score;
    }
    return score;
}

// One store with two or more cards is enough to choose the count of wastes and reserves. Otherwise
// one card per store is taken off the total: 104 cards and 8 stores give 96.
int32_t KingswayScore(kovSolitaireGame& g)
{
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (g.stores[i]->GetCount() >= 2)
            return Cards(g.wastes, g.wasteCount) + Cards(g.reserves, g.reserveCount);
    return static_cast<int32_t>(g.cardCount) - g.storeCount;
}

int32_t MarriageScore(kovSolitaireGame& g)
{
    // The store count is tested before the first two stores are read. The full score needs an
    // empty stock, exactly one card on each of those two and nothing on the rest.
    bool won = AllEmpty(g.stocks, g.stockCount) && g.storeCount >= 2 &&
               g.stores[0]->GetCount() == 1 && g.stores[1]->GetCount() == 1;
    for (int32_t i = 2; i < g.storeCount && won; ++i)
        won = g.stores[i]->IsEmpty();
    return won ? static_cast<int32_t>(g.cardCount) : DiscardScore(g);
}

int32_t MazeScore(kovSolitaireGame& g)
{
    int32_t start = -1;
    // The run is anchored at the first pile whose bottom card has rank 2, wherever that lies in
    // the grid.
    for (int32_t i = 0; i < g.storeCount && start < 0; ++i)
        if (g.stores[i]->BottomCard() != nullptr && g.stores[i]->BottomCard()->GetRank() == 2)
            start = i;
    if (start < 0)
        return 0;
    int32_t expected = 2;
    // Suit 0 means that none is fixed yet; the next card that fits sets it.
    int32_t suit = 0;
    int32_t score = 0;
    for (int32_t k = 0; k < g.storeCount; ++k) {
        // The index wraps round, so a run may go on from the last pile to the first. Empty piles
        // are skipped without ending it: 2, 3, gap, 4 of one suit scores 3.
        const kovCard* card = g.stores[(start + k) % g.storeCount]->BottomCard();
        if (card == nullptr)
            continue;
        if (card->GetRank() != expected || (suit != 0 && card->GetSuit() != suit))
            break;
        suit = card->GetSuit();
        ++score;
        // After rank 13 the run may go on with a 2 of any suit, so several suits in a row add up.
        if (expected == 13) {
            expected = 2;
            suit = 0;
        } else {
            ++expected;
        }
    }
    return score;
}

int32_t OctaveScore(kovSolitaireGame& g)
{
    int32_t score = FoundationsScore(g);
    for (int32_t i = 0; i < g.storeCount; ++i) {
        const kovPile* pile = g.stores[i];
        const uint32_t n = pile->GetCount();
        // A king alone or the start of an alternating run on it adds its length, so K Q J is worth
        // 3. A longer pile adds nothing. The count test must come first, as an empty pile has no
        // bottom card.
        if (n >= 1 && n <= 3 && pile->BottomCard()->IsKing() && pile->IsRunDownAltColour(0, 0))
            score += static_cast<int32_t>(n);
    }
    return score;
}

int32_t SpacesAndAcesScore(kovSolitaireGame& g)
{
    return RowRuns(g.stores, g.storeCount, g.cardCount, 1);
}

// No scoring method, or one this program does not know: the foundations when there are any,
// else the cards gone from the table.
int32_t DefaultScore(kovSolitaireGame& g)
{
    return g.foundationCount > 0 ? FoundationsScore(g) : DiscardScore(g);
}

struct ScoreRule {
    kovScoring scoring;
    int32_t (*score)(kovSolitaireGame&);
};

// GetScore indexes this table by the scoring code, so each row must stand at the position equal to
// its code; a new method needs its row in the same place as in the enumeration.
constexpr ScoreRule kScoreRules[] = {
    {kovScoreDefault, DefaultScore},
    {kovScoreFoundations, FoundationsScore},
    {kovScoreDiscard, DiscardScore},
    {kovScoreEmptyStock, EmptyStockScore},
    {kovScoreGaps, GapsScore},
    {kovScoreWaste, WasteScore},
    {kovScoreGolf, GolfScore},
    {kovScoreKingTut, KingTutScore},
    {kovScoreSpider, SpiderScore},
    {kovScoreDownInSuit, DownInSuitScore},
    {kovScoreDownAlternating, DownAlternatingScore},
    {kovScoreSameRank, SameRankScore},
    {kovScoreSorted, SortedScore},
    {kovScoreTableau, TableauScore},
    {kovScoreUpInSuit, UpInSuitScore},
    {kovScoreForwards, ForwardsScore},
    {kovScorePuzzle, PuzzleScore},
    {kovScoreKingsInTheCorners, KingsInTheCornersScore},
    {kovScoreKingsway, KingswayScore},
    {kovScoreMarriage, MarriageScore},
    {kovScoreMaze, MazeScore},
    {kovScoreOctave, OctaveScore},
    {kovScoreSpacesAndAces, SpacesAndAcesScore},
};

static_assert(kovRowsIndexedByCode(kScoreRules, &ScoreRule::scoring, kovScoreLast));

} // namespace

int32_t kovSolitaireGame::GetScore()
{
    // A code beyond the last known one takes the default row instead of reading past the table.
    return kScoreRules[scoring <= kovScoreLast ? scoring : kovScoreDefault].score(*this);
}

int32_t kovSolitaireGame::ScoreFoundations() { return FoundationsScore(*this); }
int32_t kovSolitaireGame::ScoreDiscard() { return DiscardScore(*this); }
int32_t kovSolitaireGame::ScoreEmptyStock() { return EmptyStockScore(*this); }
int32_t kovSolitaireGame::ScoreGaps() { return GapsScore(*this); }
int32_t kovSolitaireGame::ScoreWaste() { return WasteScore(*this); }
int32_t kovSolitaireGame::ScoreGolf() { return GolfScore(*this); }
int32_t kovSolitaireGame::ScoreKingTut() { return KingTutScore(*this); }
int32_t kovSolitaireGame::ScoreSpider() { return SpiderScore(*this); }
int32_t kovSolitaireGame::ScoreDownInSuit() { return DownInSuitScore(*this); }
int32_t kovSolitaireGame::ScoreDownAlternating() { return DownAlternatingScore(*this); }
int32_t kovSolitaireGame::ScoreSameRank() { return SameRankScore(*this); }
int32_t kovSolitaireGame::ScoreSorted() { return SortedScore(*this); }
int32_t kovSolitaireGame::ScoreTableau() { return TableauScore(*this); }
int32_t kovSolitaireGame::ScoreUpInSuit() { return UpInSuitScore(*this); }
int32_t kovSolitaireGame::ScoreForwards() { return ForwardsScore(*this); }
int32_t kovSolitaireGame::ScorePuzzle() { return PuzzleScore(*this); }
int32_t kovSolitaireGame::ScoreKingsInTheCorners() { return KingsInTheCornersScore(*this); }
int32_t kovSolitaireGame::ScoreKingsway() { return KingswayScore(*this); }
int32_t kovSolitaireGame::ScoreMarriage() { return MarriageScore(*this); }
int32_t kovSolitaireGame::ScoreMaze() { return MazeScore(*this); }
int32_t kovSolitaireGame::ScoreOctave() { return OctaveScore(*this); }
int32_t kovSolitaireGame::ScoreSpacesAndAces() { return SpacesAndAcesScore(*this); }
