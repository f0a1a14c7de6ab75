// Automatic play to the foundations, the AutoMove command's test, the Hint command's search and
// the two special cards moves that a couple of games make.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "table/kovGraphics.h"

namespace {

// The pairing actions for which Hint looks for pairs; the others it leaves to the player.
constexpr kovPairRule kHintPairingRules[] = {
    kovPairMatchRank,     kovPairMatch13,           kovPairMatch14,          kovPairMatch15,
    kovPairMatchNear,     kovPairMatchSuitOrRank,   kovPairMatch15Aces,      kovPairMatchAdjacent,
    kovPairMatchExit,     kovPairMatch10Pairs,      kovPairMatch13Pairs,     kovPairMatchBlockTen,
    kovPairMatchMarriage, kovPairMatchRankAndColor, kovPairMatchConsecutive,
};

// The same set as one bit per code, bit code - kFirstPairing, so the test is a shift.
constexpr uint32_t kFirstPairing = kovPairMatchRank;
constexpr uint32_t kLastPairing = kovPairMatchConsecutive;
static_assert(kLastPairing - kFirstPairing < 64, "the pairing codes fit one 64-bit mask");

constexpr uint64_t HintPairingMask()
{
    uint64_t mask = 0;
    for (const uint32_t code : kHintPairingRules)
        mask |= uint64_t{1} << (code - kFirstPairing);
    return mask;
}

constexpr bool HintPairingsInRange()
{
    for (const uint32_t code : kHintPairingRules)
        if (code < kFirstPairing || code > kLastPairing)
            return false;
    return true;
}
static_assert(HintPairingsInRange());

constexpr uint64_t kHintPairings = HintPairingMask();

// Pile kinds in the orders the hint search visits them.
constexpr uint32_t kFirstPairKinds[] = {kovLocation::kReserve, kovLocation::kStore,
                                        kovLocation::kWaste, kovLocation::kStock,
                                        kovLocation::kFoundation};
constexpr uint32_t kSecondPairKinds[] = {kovLocation::kFoundation, kovLocation::kWaste,
                                         kovLocation::kStore, kovLocation::kReserve,
                                         kovLocation::kStock};
constexpr uint32_t kMoveSourceKinds[] = {kovLocation::kReserve, kovLocation::kStore,
                                         kovLocation::kStock, kovLocation::kWaste,
                                         kovLocation::kFoundation};
constexpr uint32_t kMoveTargetKinds[] = {kovLocation::kFoundation, kovLocation::kWaste,
                                         kovLocation::kStore, kovLocation::kReserve,
                                         kovLocation::kStock};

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

// --- hints -------------------------------------------------------------------------------------

int32_t kovSolitaireGame::CountOfKind(uint32_t kind) const
{
    switch (kind) {
        case kovLocation::kStock: return stockCount;
        case kovLocation::kFoundation: return foundationCount;
        case kovLocation::kStore: return storeCount;
        case kovLocation::kReserve: return reserveCount;
        case kovLocation::kWaste: return wasteCount;
        default: return 0;
    }
}

template <class Found>
bool kovSolitaireGame::RotateOverKind(uint32_t kind, uint32_t loop, Found found)
{
    const int32_t count = CountOfKind(kind);
    if (count <= 0)
        return false;
    uint32_t& start = hintStart[loop];
    int32_t index = static_cast<int32_t>(start % static_cast<uint32_t>(count));
    for (int32_t visited = 0; visited < count; ++visited) {
        start = static_cast<uint32_t>(index);
        kovPile* pile = PileAt(kind, index);
        if (pile != nullptr && found(pile, index))
            return true;
        index = (index + 1) % count;
    }
    start = static_cast<uint32_t>(index);
    return false;
}

bool kovSolitaireGame::IsHintPairing(uint32_t action) const
{
    return action >= kFirstPairing && action <= kLastPairing &&
           ((kHintPairings >> (action - kFirstPairing)) & 1) != 0;
}

namespace {

uint32_t QuickOfKind(const kovSolitaireTemplate& game, uint32_t kind)
{
    switch (kind) {
        case kovLocation::kStock: return game.stockQuick;
        case kovLocation::kFoundation: return game.foundationQuick;
        case kovLocation::kStore: return game.tableauQuick;
        case kovLocation::kReserve: return game.reserveQuick;
        case kovLocation::kWaste: return game.wasteQuick;
        default: return 0;
    }
}

} // namespace

bool kovSolitaireGame::HintPairFor(const kovCard* card, kovMove& move)
{
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t kind = kSecondPairKinds[k];
        if (!IsHintPairing(QuickOfKind(*this, kind)))
            continue;
        const bool found = RotateOverKind(kind, kHintPairSecond + k, [&](kovPile* pile, int32_t) {
            const kovCard* other = pile->TopCard();
            // The card may meet itself here: a pair of a card with itself is how a lone card
            // leaves the table (a King where pairs add up to 13), and the pair test decides.
            if (other == nullptr)
                return false;
            kovMove pair;
            pair.MakeCardPair(static_cast<uint32_t>(card->serial),
                              static_cast<uint32_t>(other->serial));
            if (!IsMoveLegal(pair))
                return false;
            move = pair;
            return true;
        });
        if (found)
            return true;
    }
    return false;
}

bool kovSolitaireGame::HintTargetsFor(uint32_t serial, const kovLocation& source, kovMove& move)
{
    for (uint32_t kind : kMoveTargetKinds) {
        const int32_t count = CountOfKind(kind);
        for (int32_t i = 0; i < count; ++i) {
            kovPile* target = PileAt(kind, i);
            if (target == nullptr || target->IsFull())
                continue;
            kovMove candidate;
            candidate.MakeCardsMove(
                serial, source, kovLocation(kind, static_cast<uint32_t>(i), target->GetCount()));
            if (!MakesNoProgress(candidate) && IsMoveLegal(candidate)) {
                move = candidate;
                return true;
            }
        }
    }
    return false;
}

bool kovSolitaireGame::FindSuggestedMove(kovMove& move)
{
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t kind = kFirstPairKinds[k];
        if (!IsHintPairing(QuickOfKind(*this, kind)))
            continue;
        const bool found = RotateOverKind(kind, kHintPairFirst + k, [&](kovPile* pile, int32_t) {
            const kovCard* top = pile->TopCard();
            return top != nullptr && HintPairFor(top, move);
        });
        if (found)
            return true;
    }
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t kind = kMoveSourceKinds[k];
        const bool found = RotateOverKind(kind, kHintMoves + k, [&](kovPile* pile, int32_t index) {
            for (uint32_t i = 0; i < pile->GetCount(); ++i) {
                if (!pile->CanPickUp(i))
                    continue;
                const kovCard* lead = pile->CardAt(i);
                if (HintTargetsFor(static_cast<uint32_t>(lead->serial),
                                   kovLocation(kind, static_cast<uint32_t>(index), i), move))
                    return true;
            }
            return false;
        });
        if (found)
            return true;
    }
    return false;
}

namespace {

// The tint of the stock that Hint points at: a light blue, half strength, so that the card
// stays readable and does not look like a shaded full pile.
constexpr uint32_t kPointedColour = 0x3399ff;
constexpr uint32_t kPointedLevel = 128;

} // namespace

bool kovSolitaireGame::MakesNoProgress(const kovMove& candidate)
{
    if (candidate.kind != kovMove::kCardsMove)
        return false;
    // Between foundations a card only changes places, unless the game exchanges two cards that
    // each belong on the other pile.
    if (candidate.from.kind == kovLocation::kFoundation &&
        candidate.to.kind == kovLocation::kFoundation &&
        !IsFoundationSwap(candidate.from, candidate.to))
        return true;
    // A whole pile onto an empty pile of its kind only changes which of the two holds it: a
    // card from one free cell to another, a column to another space.
    if (candidate.from.index == 0 && candidate.to.index == 0 &&
        candidate.from.kind == candidate.to.kind)
        return true;
    if (moves == nullptr)
        return false;
    // The last move in force, read without moving the cursor; of a compound entry the player's
    // own move, which comes first (the FORCE rule's moves are folded in after it).
    const kovMove* last = moves->Undo();
    if (last == nullptr)
        return false;
    moves->Redo();
    if (last->kind == kovMove::kCompound)
        last = last->subMoves && last->count > 0 ? &last->subMoves[0] : nullptr;
    // The card the last move brought here, sent on to a pile of the kind it came from: back
    // where it was, or to a twin of that place.
    if (last != nullptr && last->kind == kovMove::kCardsMove && last->value1 == candidate.value1 &&
        last->to.SamePile(candidate.from) && last->from.kind == candidate.to.kind)
        return true;
    // Nor a move back to a table the deal has shown already, however many moves ago.
    return seenPositions.count(PositionKey(&candidate)) != 0;
}

uint64_t kovSolitaireGame::PositionKey(const kovMove* move) const
{
    const kovPile* source = nullptr;
    const kovPile* target = nullptr;
    uint32_t from = 0;
    if (move != nullptr && move->kind == kovMove::kCardsMove) {
        source = PileAt(move->from.kind, static_cast<int32_t>(move->from.pile));
        target = PileAt(move->to.kind, static_cast<int32_t>(move->to.pile));
        from = move->from.index;
        if (source == nullptr || target == nullptr || from >= source->GetCount())
            source = target = nullptr;
    }
    // FNV-1a over every pile's cards, each pile closed by a mark no card gives.
    uint64_t key = 14695981039346656037ull;
    auto mix = [&key](uint64_t value) {
        key ^= value;
        key *= 1099511628211ull;
    };
    auto mixCards = [&](const kovPile* pile, uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i) {
            const kovCard* card = pile->CardAt(i);
            mix(card == nullptr
                    ? 0xffff
                    : (static_cast<uint64_t>(card->serial) << 1) | (card->faceDown ? 1 : 0));
        }
    };
    for (int32_t p = 0; p < pileCount; ++p) {
        const kovPile* pile = piles[p];
        mixCards(pile, 0, pile == source ? from : pile->GetCount());
        if (pile == target)
            mixCards(source, from, source->GetCount());
        mix(0xfffff);
    }
    return key;
}

kovPile* kovSolitaireGame::StockLeftToPlay() const
{
    for (int32_t i = 0; i < stockCount; ++i) {
        kovPile* stock = stocks[i];
        if (stock == nullptr || stock->locked)
            continue;
        if (!stock->IsEmpty()) {
            if (stockQuick != 0)
                return stock;
            continue;
        }
        if (stockEmpty == 0 || !stock->CanRedeal())
            continue;
        // Turning over brings back the cards the stock dealt; with the wastes empty (every
        // card played on) there is nothing to bring back.
        bool anyCards = stockEmpty != kovActionRefreshStock;
        for (int32_t w = 0; !anyCards && w < wasteCount; ++w)
            anyCards = !wastes[w]->IsEmpty();
        if (anyCards)
            return stock;
    }
    return nullptr;
}

bool kovSolitaireGame::PointAtStock()
{
    ClearPointedStock();
    kovPile* stock = StockLeftToPlay();
    if (stock == nullptr)
        return false;
    pointedStock = stock;
    stock->DrawTopAt(graphics, kPointedColour, kPointedLevel);
    GetApplicationPort().SetInfoText(stock->IsEmpty() ? " turn the stock over"
                                                      : " deal from the stock");
    return true;
}

void kovSolitaireGame::ClearPointedStock()
{
    kovPile* stock = pointedStock;
    pointedStock = nullptr;
    if (stock == nullptr || graphics == nullptr)
        return;
    if (kovCard* top = stock->TopCard())
        graphics->ShowCard(top);
    else
        stock->DrawMarker(graphics);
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
