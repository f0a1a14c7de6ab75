// The score: how far the player has come, computed from the piles as they stand by the
// definition's scoring method. Nothing is stored or changed.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovCard.h"

namespace {

template <class Pile>
int32_t Cards(Pile* const* list, int32_t count)
{
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += static_cast<int32_t>(list[i]->GetCount());
    return total;
}

template <class Pile>
bool AllEmpty(Pile* const* list, int32_t count)
{
    return Cards(list, count) == 0;
}

enum class PairRule { DownInSuit, DownAlternating, UpInSuit };

// Neighbouring pairs in the face-up top of each pile that follow the rule; with a bottom rank,
// one more for a pile that is face up throughout and rests on a card of that rank.
int32_t FaceUpPairs(kovStore* const* stores, int32_t storeCount, PairRule rule, int32_t bottomRank)
{
    int32_t score = 0;
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovPile* pile = stores[i];
        uint32_t k = pile->GetCount();
        if (k == 0 || pile->TopCard()->faceDown)
            continue;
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
    if (cardCount < 13)
        return 0;
    const int32_t rows = static_cast<int32_t>(cardCount / 13);
    const int32_t columns = storeCount / rows;
    if (columns < 2)
        return 0;
    int32_t score = 0;
    for (int32_t r = 0; r < rows; ++r) {
        kovStore* const* row = stores + r * columns;
        const kovCard* lead = row[0]->BottomCard();
        if (lead == nullptr)
            continue;
        for (int32_t k = 0; k < columns - 1; ++k) {
            const kovCard* card = row[k]->BottomCard();
            if (card == nullptr || card->GetSuit() != lead->GetSuit() ||
                card->GetRank() != k + firstRank)
                break;
            ++score;
        }
    }
    return score;
}

} // namespace

int32_t kovSolitaireGame::GetScore()
{
    switch (scoring) {
        case kovScoreFoundations: return ScoreFoundations();
        case kovScoreDiscard: return ScoreDiscard();
        case kovScoreEmptyStock: return ScoreEmptyStock();
        case kovScoreGaps: return ScoreGaps();
        case kovScoreWaste: return ScoreWaste();
        case kovScoreGolf: return ScoreGolf();
        case kovScoreKingTut: return ScoreKingTut();
        case kovScoreSpider: return ScoreSpider();
        case kovScoreDownInSuit: return ScoreDownInSuit();
        case kovScoreDownAlternating: return ScoreDownAlternating();
        case kovScoreSameRank: return ScoreSameRank();
        case kovScoreSorted: return ScoreSorted();
        case kovScoreTableau: return ScoreTableau();
        case kovScoreUpInSuit: return ScoreUpInSuit();
        case kovScoreForwards: return ScoreForwards();
        case kovScorePuzzle: return ScorePuzzle();
        case kovScoreKingsInTheCorners: return ScoreKingsInTheCorners();
        case kovScoreKingsway: return ScoreKingsway();
        case kovScoreMarriage: return ScoreMarriage();
        case kovScoreMaze: return ScoreMaze();
        case kovScoreOctave: return ScoreOctave();
        case kovScoreSpacesAndAces: return ScoreSpacesAndAces();
        default: return foundationCount > 0 ? ScoreFoundations() : ScoreDiscard();
    }
}

int32_t kovSolitaireGame::ScoreFoundations() { return Cards(foundations, foundationCount); }

int32_t kovSolitaireGame::ScoreDiscard()
{
    return static_cast<int32_t>(cardCount) - Cards(stocks, stockCount) -
           Cards(foundations, foundationCount) - Cards(stores, storeCount) -
           Cards(reserves, reserveCount) - Cards(wastes, wasteCount);
}

int32_t kovSolitaireGame::ScoreEmptyStock()
{
    return static_cast<int32_t>(cardCount) - Cards(stocks, stockCount);
}

int32_t kovSolitaireGame::ScoreGaps() { return RowRuns(stores, storeCount, cardCount, 2); }

int32_t kovSolitaireGame::ScoreWaste() { return Cards(wastes, wasteCount); }

int32_t kovSolitaireGame::ScoreGolf()
{
    return AllEmpty(stores, storeCount) ? static_cast<int32_t>(cardCount) : ScoreWaste();
}

int32_t kovSolitaireGame::ScoreKingTut()
{
    return AllEmpty(stores, storeCount) ? static_cast<int32_t>(cardCount) : ScoreDiscard();
}

int32_t kovSolitaireGame::ScoreSpider()
{
    return ScoreFoundations() + FaceUpPairs(stores, storeCount, PairRule::DownInSuit, 0);
}

int32_t kovSolitaireGame::ScoreDownInSuit()
{
    return FaceUpPairs(stores, storeCount, PairRule::DownInSuit, 13);
}

int32_t kovSolitaireGame::ScoreDownAlternating()
{
    return FaceUpPairs(stores, storeCount, PairRule::DownAlternating, 13);
}

int32_t kovSolitaireGame::ScoreSameRank() { return MatchedRanks(stores, storeCount); }

int32_t kovSolitaireGame::ScoreSorted()
{
    int32_t score = 0;
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovPile* pile = stores[i];
        if (pile->baseRank < 1 || pile->baseRank > 13)
            continue;
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            if (!pile->CardAt(k)->faceDown &&
                pile->CardAt(k)->GetRank() == static_cast<int32_t>(pile->baseRank))
                ++score;
    }
    return score;
}

int32_t kovSolitaireGame::ScoreTableau() { return Cards(stores, storeCount); }

int32_t kovSolitaireGame::ScoreUpInSuit()
{
    return FaceUpPairs(stores, storeCount, PairRule::UpInSuit, 1);
}

int32_t kovSolitaireGame::ScoreForwards()
{
    return AllEmpty(stocks, stockCount) ? ScoreDiscard() : ScoreTableau();
}

int32_t kovSolitaireGame::ScorePuzzle()
{
    return ScoreFoundations() + MatchedRanks(reserves, reserveCount);
}

int32_t kovSolitaireGame::ScoreKingsInTheCorners()
{
    int32_t score = 0;
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovCard* top = stores[i]->TopCard();
        const uint32_t marker = stores[i]->marker;
        if (top != nullptr && marker >= 13 && marker <= 15 &&
            top->GetRank() == static_cast<int32_t>(marker) - 2)
            ++score;
    }
    return score;
}

int32_t kovSolitaireGame::ScoreKingsway()
{
    for (int32_t i = 0; i < storeCount; ++i)
        if (stores[i]->GetCount() >= 2)
            return Cards(wastes, wasteCount) + Cards(reserves, reserveCount);
    return static_cast<int32_t>(cardCount) - storeCount;
}

int32_t kovSolitaireGame::ScoreMarriage()
{
    bool won = AllEmpty(stocks, stockCount) && storeCount >= 2 && stores[0]->GetCount() == 1 &&
               stores[1]->GetCount() == 1;
    for (int32_t i = 2; i < storeCount && won; ++i)
        won = stores[i]->IsEmpty();
    return won ? static_cast<int32_t>(cardCount) : ScoreDiscard();
}

int32_t kovSolitaireGame::ScoreMaze()
{
    int32_t start = -1;
    for (int32_t i = 0; i < storeCount && start < 0; ++i)
        if (stores[i]->BottomCard() != nullptr && stores[i]->BottomCard()->GetRank() == 2)
            start = i;
    if (start < 0)
        return 0;
    int32_t expected = 2;
    int32_t suit = 0;
    int32_t score = 0;
    for (int32_t k = 0; k < storeCount; ++k) {
        const kovCard* card = stores[(start + k) % storeCount]->BottomCard();
        if (card == nullptr)
            continue;
        if (card->GetRank() != expected || (suit != 0 && card->GetSuit() != suit))
            break;
        suit = card->GetSuit();
        ++score;
        if (expected == 13) {
            expected = 2;
            suit = 0;
        } else {
            ++expected;
        }
    }
    return score;
}

int32_t kovSolitaireGame::ScoreOctave()
{
    int32_t score = ScoreFoundations();
    for (int32_t i = 0; i < storeCount; ++i) {
        const kovPile* pile = stores[i];
        const uint32_t n = pile->GetCount();
        if (n >= 1 && n <= 3 && pile->BottomCard()->IsKing() && pile->IsRunDownAltColour(0, 0))
            score += static_cast<int32_t>(n);
    }
    return score;
}

int32_t kovSolitaireGame::ScoreSpacesAndAces() { return RowRuns(stores, storeCount, cardCount, 1); }
