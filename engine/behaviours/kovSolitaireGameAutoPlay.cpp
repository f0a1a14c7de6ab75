// Automatic play to the foundations, the AutoMove command's test and the two special cards moves
// that a couple of games make. The Hint command's rule has a file of its own
// (kovSolitaireGameHint.cpp).

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"

namespace {

constexpr uint32_t kWholeRun = 13;

} // namespace

// --- automatic play ----------------------------------------------------------------------------

namespace {

bool NoAutoPlay(kovSolitaireGame&) { return false; }

bool PlainAutoPlay(kovSolitaireGame& g) { return g.kovSolitaireRules::AutoPlay(false); }

bool BalancedAutoPlay(kovSolitaireGame& g)
{
    if (g.foundationCount <= 0)
        return false;
    // Ranks count from the foundations' base: with base 7, an Ace ranks above a King. A first
    // foundation without a rank base (any card, or one the deal decides) counts from the Ace,
    // so that the rule still lets cards go up in order.
    const uint32_t firstBase = g.foundations[0]->baseRank;
    const int32_t base = firstBase >= 1 && firstBase <= 13 ? static_cast<int32_t>(firstBase) : 1;
    auto adjusted = [base](const kovCard* card) {
        const int32_t rank = card->GetRank();
        return rank < base ? rank + 13 : rank;
    };
    int32_t lowest = 0;
    for (int32_t i = 0; i < g.foundationCount; ++i) {
        const kovCard* top = g.foundations[i]->TopCard();
        const int32_t rank = top == nullptr || top->IsJoker() ? base - 1 : adjusted(top);
        if (i == 0 || rank < lowest)
            lowest = rank;
    }
    for (int32_t p = 0; p < g.pileCount; ++p) {
        const kovCard* top = g.piles[p]->TopCard();
        if (top == nullptr || top->IsJoker() || adjusted(top) > lowest + 2)
            continue;
        kovLocation location;
        int32_t serial = 0;
        if (g.piles[p]->GetTopLocation(location, serial) &&
            g.TryMoveToFoundation(static_cast<uint32_t>(serial), location))
            return true;
    }
    return false;
}

enum class RunSuits { One, Any };

// A store topped by thirteen playable cards (of one suit when asked) offers them all.
bool WholeRunAutoPlay(kovSolitaireGame& g, RunSuits suits)
{
    for (int32_t i = 0; i < g.storeCount; ++i) {
        kovPile* store = g.stores[i];
        const uint32_t count = store->GetCount();
        if (count < kWholeRun)
            continue;
        const uint32_t first = count - kWholeRun;
        const kovCard* lead = store->CardAt(first);
        if (lead == nullptr || lead->faceDown || lead->blocked)
            continue;
        bool run = true;
        for (uint32_t k = first + 1; suits == RunSuits::One && run && k < count; ++k)
            run = store->CardAt(k)->GetSuit() == lead->GetSuit();
        if (!run)
            continue;
        if (g.TryMoveToFoundation(
                static_cast<uint32_t>(lead->serial),
                kovLocation(kovLocation::kStore, static_cast<uint32_t>(i), first)))
            return true;
    }
    return false;
}

bool WholeSuitAutoPlay(kovSolitaireGame& g) { return WholeRunAutoPlay(g, RunSuits::One); }

bool WholeSequenceAutoPlay(kovSolitaireGame& g) { return WholeRunAutoPlay(g, RunSuits::Any); }

bool ReservesAutoPlay(kovSolitaireGame& g)
{
    for (int32_t i = 0; i < g.reserveCount; ++i) {
        kovLocation location;
        int32_t serial = 0;
        if (g.reserves[i]->GetTopLocation(location, serial) &&
            g.TryMoveToFoundation(static_cast<uint32_t>(serial), location))
            return true;
    }
    return false;
}

struct AutoPlayRule {
    kovAutoPlayType type;
    bool (*play)(kovSolitaireGame&);
};

constexpr AutoPlayRule kAutoPlayRules[] = {
    {kovAutoPlayNone, NoAutoPlay},
    {kovAutoPlayPlain, PlainAutoPlay},
    {kovAutoPlayBalanced, BalancedAutoPlay},
    {kovAutoPlayWholeSuit, WholeSuitAutoPlay},
    {kovAutoPlayWholeSequence, WholeSequenceAutoPlay},
    {kovAutoPlayReserves, ReservesAutoPlay},
};

static_assert(kovRowsIndexedByCode(kAutoPlayRules, &AutoPlayRule::type, kovAutoPlayLast));

} // namespace

bool kovSolitaireGame::AutoPlay(bool all)
{
    if (all)
        return kovSolitaireRules::AutoPlay(true);
    // A type this program does not know plays nothing.
    return autoPlayType <= kovAutoPlayLast && kAutoPlayRules[autoPlayType].play(*this);
}

bool kovSolitaireGame::AutoPlayBalanced() { return BalancedAutoPlay(*this); }

bool kovSolitaireGame::AutoPlayWholeRun(bool oneSuit)
{
    return WholeRunAutoPlay(*this, oneSuit ? RunSuits::One : RunSuits::Any);
}

bool kovSolitaireGame::AutoPlayReserves() { return ReservesAutoPlay(*this); }

bool kovSolitaireGame::SupportsAutoPlay()
{
    // Holding Command while playing keeps the cards where they are.
    return autoPlayType != kovAutoPlayNone && !GetApplicationPort().IsCommandDown();
}

bool kovSolitaireGame::CanAutoMove()
{
    if (autoPlayType == kovAutoPlayNone)
        return false;
    for (int32_t p = 0; p < pileCount; ++p) {
        kovLocation source;
        int32_t serial = 0;
        if (piles[p]->GetKind() == kovLocation::kFoundation ||
            !piles[p]->GetTopLocation(source, serial))
            continue;
        for (int32_t f = 0; f < foundationCount; ++f) {
            if (foundations[f]->IsFull())
                continue;
            kovMove move;
            move.MakeCardsMove(static_cast<uint32_t>(serial), source,
                               kovLocation(kovLocation::kFoundation, static_cast<uint32_t>(f),
                                           foundations[f]->GetCount()));
            if (IsMoveLegal(move))
                return true;
        }
    }
    return false;
}

// --- special cards moves -----------------------------------------------------------------------

// The two foundations of an exchange, each holding one card, in a game that exchanges them;
// false otherwise.
bool kovSolitaireGame::FoundationPairOfOne(const kovLocation& source, const kovLocation& target,
                                           const kovPile*& from, const kovPile*& to)
{
    if (kludge != kovKludgeFoundationSwap || source.kind != kovLocation::kFoundation ||
        target.kind != kovLocation::kFoundation || source.SamePile(target))
        return false;
    from = PileAt(source.kind, static_cast<int32_t>(source.pile));
    to = PileAt(target.kind, static_cast<int32_t>(target.pile));
    return from != nullptr && to != nullptr && from->GetCount() == 1 && to->GetCount() == 1;
}

bool kovSolitaireGame::IsFoundationSwap(const kovLocation& source, const kovLocation& target)
{
    const kovPile *from = nullptr, *to = nullptr;
    // Each card belongs on the other pile.
    return FoundationPairOfOne(source, target, from, to) &&
           static_cast<uint32_t>(from->TopCard()->GetRank()) == to->baseRank &&
           static_cast<uint32_t>(to->TopCard()->GetRank()) == from->baseRank;
}

bool kovSolitaireGame::IsFoundationSwapBack(const kovLocation& source, const kovLocation& target)
{
    const kovPile *from = nullptr, *to = nullptr;
    // Each card lies where it belongs: the state after an exchange.
    return FoundationPairOfOne(source, target, from, to) &&
           static_cast<uint32_t>(from->TopCard()->GetRank()) == from->baseRank &&
           static_cast<uint32_t>(to->TopCard()->GetRank()) == to->baseRank;
}

bool kovSolitaireGame::IsVariantStoreMove(const kovLocation& source, const kovLocation& target)
{
    return kludge == kovKludgeTableauDiscard && wasteCount > 0 &&
           source.kind == kovLocation::kStore && target.kind == kovLocation::kStore &&
           target.index >= 1;
}
