// Automatic play to the foundations, the AutoMove command's test, the Hint command's search and
// the two special cards moves that a couple of games make.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovOverride.h"
#include "library/clRandom.h"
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

// How far a hinted cards move gets the game on, best first. A move gets it on when a card goes
// home, a face-down card comes up (or the card it uncovers can go home), a pile is emptied, or
// a card of the stock, a waste or a reserve comes into play; any other move only carries cards
// from pile to pile, and is proposed only once the stock has nothing left to give (a redeal
// that lays the columns anew gives nothing, and waits for the carrying moves). A move onto
// an empty column or into a free cell spends room the player may need later: among moves that
// do as much, those that keep the room come first.
enum HintClass : uint32_t {
    kGetsOn,
    kGetsOnSpending,
    kCarries,
    kCarriesSpending,
    kTakesBack, // a card off a foundation
};

// Moves tried on the table at most in one search: each try plays a move and takes it back.
constexpr size_t kMaxTries = 48;

constexpr uint64_t kKeyStart = 14695981039346656037ull;

// FNV-1a over 64-bit values.
uint64_t Mix(uint64_t key, uint64_t value)
{
    key ^= value;
    return key * 1099511628211ull;
}

// Spreads a pile's key over all bits, so that the sum of several piles' keys stays a key.
uint64_t Spread(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

uint64_t MixLocation(uint64_t key, const kovLocation& location)
{
    uint32_t kind = 0, pile = 0, index = 0;
    location.Get(kind, pile, index);
    return Mix(Mix(Mix(key, kind), pile), index);
}

uint64_t MixMove(uint64_t key, const kovMove& move, int depth)
{
    key = Mix(Mix(Mix(key, move.kind), move.value1), move.value2);
    key = MixLocation(MixLocation(key, move.from), move.to);
    if (move.kind == kovMove::kCardSet)
        for (uint32_t i = 0; i < move.count && i < kovMove::kMaxCardSet; ++i)
            key = Mix(key, move.cards[i]);
    if (move.kind == kovMove::kCompound && move.subMoves && move.count <= kovMove::kMaxCompound &&
        depth < kovMove::kMaxStoredNesting)
        for (uint32_t i = 0; i < move.count; ++i)
            key = MixMove(key, move.subMoves[i], depth + 1);
    return Mix(key, move.count);
}

// The run limit is left out: the free-cell games' rules rewrite it as cells and columns empty.
bool SameRule(const kovPileRule& a, const kovPileRule& b)
{
    return a.sequence == b.sequence && a.pattern == b.pattern && a.step == b.step && a.min == b.min;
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

struct kovSolitaireGame::HintCandidate {
    kovMove move;
    uint32_t hintClass;
    uint32_t loop; // the rotation loop of the source's kind, and the source pile
    int32_t pile;
};

void kovSolitaireGame::CollectHintMoves(const std::function<bool(HintCandidate&)>& take)
{
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t kind = kMoveSourceKinds[k];
        const int32_t count = CountOfKind(kind);
        if (count <= 0)
            continue;
        const int32_t start =
            static_cast<int32_t>(hintStart[kHintMoves + k] % static_cast<uint32_t>(count));
        for (int32_t visited = 0; visited < count; ++visited) {
            const int32_t index = (start + visited) % count;
            kovPile* pile = PileAt(kind, index);
            for (uint32_t i = 0; pile != nullptr && i < pile->GetCount(); ++i) {
                if (!pile->CanPickUp(i))
                    continue;
                const kovLocation source(kind, static_cast<uint32_t>(index), i);
                const auto serial = static_cast<uint32_t>(pile->CardAt(i)->serial);
                for (uint32_t targetKind : kMoveTargetKinds) {
                    for (int32_t t = 0; t < CountOfKind(targetKind); ++t) {
                        kovPile* target = PileAt(targetKind, t);
                        if (target == nullptr || target->IsFull())
                            continue;
                        kovMove candidate;
                        candidate.MakeCardsMove(
                            serial, source,
                            kovLocation(targetKind, static_cast<uint32_t>(t), target->GetCount()));
                        // Between foundations a card only changes places, unless the game
                        // exchanges two cards that each belong on the other pile.
                        if (kind == kovLocation::kFoundation &&
                            targetKind == kovLocation::kFoundation &&
                            !IsFoundationSwap(candidate.from, candidate.to))
                            continue;
                        if (!IsMoveLegal(candidate))
                            continue;
                        HintCandidate legal{candidate, HintClassOf(candidate), kHintMoves + k,
                                            index};
                        if (take(legal))
                            return;
                    }
                }
            }
        }
    }
}

uint32_t kovSolitaireGame::HintClassOf(const kovMove& move)
{
    const kovLocation& from = move.from;
    const kovLocation& to = move.to;
    if (from.kind == kovLocation::kFoundation)
        return kTakesBack;
    kovPile* source = PileAt(from.kind, static_cast<int32_t>(from.pile));
    kovPile* target = PileAt(to.kind, static_cast<int32_t>(to.pile));
    if (source == nullptr || target == nullptr || from.index >= source->GetCount())
        return kCarries;
    const bool spends =
        target->IsEmpty() && (to.kind == kovLocation::kStore || to.kind == kovLocation::kReserve);
    bool getsOn = to.kind == kovLocation::kFoundation || from.kind == kovLocation::kStock ||
                  from.kind == kovLocation::kWaste || from.kind == kovLocation::kReserve;
    if (!getsOn && from.index == 0) {
        // The pile is emptied; onto an empty pile that plays exactly alike that changes nothing
        // but which of the two holds it.
        getsOn = !spends || TwinOf(source) != TwinOf(target);
    } else if (!getsOn) {
        const uint32_t under = from.index - 1;
        getsOn = source->CardAt(under)->faceDown != 0;
        for (int32_t f = 0; !getsOn && f < foundationCount; ++f)
            getsOn = !foundations[f]->IsFull() && DropRuleTakes(foundations[f], source, under, 1);
    }
    if (getsOn)
        return spends ? kGetsOnSpending : kGetsOn;
    return spends ? kCarriesSpending : kCarries;
}

// The state a try of Hint's changes, and the quiet it is made in: no sound, no animation, no
// window or status bar updated (the silent port), no victory (IsGameWon), the history, the
// random generator, the hint rotation and the automatic play's start kept and put back.
struct kovSolitaireGame::HintTry {
    explicit HintTry(kovSolitaireGame& game)
        : g(game), history(*game.moves), cursor(game.moves->GetCursor()), table(game.TableState()),
          random(gRandom), carry(clRandom::GetFloatCarry()),
          autoPlayStart(kovSolitaireRules::GetAutoPlayStart()), fill(game.fillCursor),
          counter(game.actionCounter), current(game.currentPile), paused(game.paused),
          port(SetApplicationPort(nullptr)), sounds(gOptions.sounds, false),
          animation(gOptions.animation, false), dealAnimation(gOptions.dealanimation, false),
          undoAnimation(gOptions.undoanimation, false)
    {
        std::copy(std::begin(game.hintStart), std::end(game.hintStart), std::begin(starts));
        suspend = game.graphics != nullptr && !game.graphics->suspended;
        if (suspend)
            game.graphics->SuspendAnimation();
        g.hintTrying = true;
    }

    ~HintTry()
    {
        TakeBack();
        std::copy(std::begin(starts), std::end(starts), std::begin(g.hintStart));
        gRandom = random;
        clRandom::SetFloatCarry(carry);
        kovSolitaireRules::SetAutoPlayStart(autoPlayStart);
        g.fillCursor = fill;
        g.actionCounter = counter;
        g.currentPile = current;
        g.paused = paused;
        if (suspend)
            g.graphics->ResumeAnimation();
        SetApplicationPort(port);
        g.hintTrying = false;
    }

    HintTry(const HintTry&) = delete;
    HintTry& operator=(const HintTry&) = delete;

    // Every step the try recorded, undone as Undo does it; the history as it was.
    void TakeBack()
    {
        if (takenBack)
            return;
        takenBack = true;
        while (g.moves->GetCursor() > cursor) {
            kovMove* step = g.moves->Undo();
            if (step == nullptr)
                break;
            g.UndoMove(*step);
        }
        *g.moves = history;
        if (g.TableState() != table)
            g.Replay();
    }

    kovSolitaireGame& g;
    kovMoveList history;
    uint32_t cursor;
    std::vector<uint32_t> table;
    clRandom random;
    uint32_t carry;
    int32_t autoPlayStart;
    uint32_t starts[kHintLoops] = {};
    uint32_t fill;
    int32_t counter;
    kovPile* current;
    bool paused;
    bool suspend = false;
    bool takenBack = false;
    kovApplicationPort* port;
    kovOverride<bool> sounds;
    kovOverride<bool> animation;
    kovOverride<bool> dealAnimation;
    kovOverride<bool> undoAnimation;
};

uint64_t kovSolitaireGame::KeyAfterHint(const kovMove& move)
{
    // Without automatic play or a FORCE rule the move alone makes the table. The clock's rule
    // may end the game, which no try may do: its tables are judged by the move alone too.
    const bool autoPlays = SupportsAutoPlay() && gOptions.autoplay;
    if (moves == nullptr || force == kovForceClock || (!autoPlays && force == kovForceNone))
        return PositionKey(&move);
    // As the Hint command plays it.
    HintTry trying(*this);
    kovMove played = move;
    moves->Add(played);
    DoMove(played, false);
    DoForce();
    PlayAutomaticMoves();
    return PositionKey(nullptr);
}

bool kovSolitaireGame::KeyAfterStockClick(kovPile* stock, uint64_t& key, bool& givesCards)
{
    if (moves == nullptr || force == kovForceClock)
        return false;
    // The cards of the stocks and wastes, which piles and faces: a click that leaves them all
    // as they were only lays the cards of the table anew.
    auto stockSide = [this]() {
        std::vector<uint32_t> cards;
        for (const uint32_t kind : {kovLocation::kStock, kovLocation::kWaste}) {
            for (int32_t i = 0; i < CountOfKind(kind); ++i) {
                const kovPile* pile = PileAt(kind, i);
                const uint32_t count = pile != nullptr ? pile->GetCount() : 0;
                cards.push_back(count);
                for (uint32_t c = 0; c < count; ++c)
                    cards.push_back(static_cast<uint32_t>(pile->CardAt(c)->serial) * 2u +
                                    pile->CardAt(c)->faceDown);
            }
        }
        return cards;
    };
    const std::vector<uint32_t> before = stockSide();
    // As the player's click on it plays it.
    HintTry trying(*this);
    currentPile = stock;
    if (stock->IsEmpty())
        DoEmptyAction();
    else if (stock->HasAction())
        DoQuickAction(false);
    if (TableState() == trying.table)
        return false;
    key = PositionKey(nullptr);
    givesCards = stockSide() != before;
    return true;
}

bool kovSolitaireGame::FindSuggestedMove(kovMove& move)
{
    NoteShownTable();
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t kind = kFirstPairKinds[k];
        if (!IsHintPairing(QuickOfKind(*this, kind)))
            continue;
        // A pair takes its cards off the table for good: its table is always a new one.
        const bool found = RotateOverKind(kind, kHintPairFirst + k, [&](kovPile* pile, int32_t) {
            const kovCard* top = pile->TopCard();
            return top != nullptr && HintPairFor(top, move);
        });
        if (found)
            return true;
    }
    size_t tries = 0;
    auto accept = [&](const HintCandidate& candidate) {
        if (++tries > kMaxTries || IsShown(KeyAfterHint(candidate.move)))
            return false;
        hintStart[candidate.loop] = static_cast<uint32_t>(candidate.pile);
        move = candidate.move;
        return true;
    };
    // The best moves are tried as they are found; the others wait for the whole table.
    bool chosen = false;
    std::vector<HintCandidate> found;
    CollectHintMoves([&](HintCandidate& candidate) {
        if (candidate.hintClass != kGetsOn) {
            found.push_back(std::move(candidate));
            return false;
        }
        chosen = accept(candidate);
        return chosen;
    });
    if (chosen)
        return true;
    std::stable_sort(
        found.begin(), found.end(),
        [](const HintCandidate& a, const HintCandidate& b) { return a.hintClass < b.hintClass; });
    bool stockAsked = false;
    for (const HintCandidate& candidate : found) {
        // Carrying cards about waits until the stock has given what it can. A stock whose click
        // only lays the table's cards anew (a redeal of the columns) gives nothing: it would
        // scatter what the carrying builds, and waits until no move is left.
        if (candidate.hintClass >= kCarries && !stockAsked) {
            stockAsked = true;
            if (StockLeftToPlay(StockClicks::GivingCards) != nullptr)
                return false;
        }
        if (accept(candidate))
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

void kovSolitaireGame::FindTwinPiles()
{
    if (twinPiles.size() == static_cast<size_t>(pileCount))
        return;
    twinPiles.assign(static_cast<size_t>(pileCount), 0);
    // Where a pile's place decides what it takes or gives (rows of places, rules about
    // neighbours, rules that slide or drop cards along the rows), no two piles play alike.
    // Only the rules known to leave places alone keep twins: the limits of the free-cell games,
    // Golf's waste, the plain FORCE rules that turn cards up and fill spaces.
    const bool placesMatter = (update != kovUpdateNone && update != kovUpdateFreeCell &&
                               update != kovUpdateSeaTowers && update != kovUpdateGolf) ||
                              legality != kovLegalityNone || force >= kovForceMoveTableauLeft;
    auto alike = [this](const kovPile* a, const kovPile* b) {
        if (a->GetKind() != b->GetKind() || a->GetCapacity() != b->GetCapacity() ||
            a->face != b->face || a->baseRank != b->baseRank || a->terminus != b->terminus ||
            a->emptySuit != b->emptySuit || !SameRule(a->move, b->move) ||
            !SameRule(a->build, b->build) || a->action != b->action || a->canGive != b->canGive ||
            a->canReceive != b->canReceive || a->locked != b->locked ||
            a->startCount != b->startCount)
            return false;
        // Every pile's filters must treat the two alike, and theirs every pile.
        kovLocation at, atA, atB;
        a->GetLocation(atA);
        b->GetLocation(atB);
        for (int32_t r = 0; r < pileCount; ++r) {
            const kovPile* other = piles[r];
            other->GetLocation(at);
            for (const kovPileFilter* filter :
                 {&other->giveFilter, &other->targetFilter, &other->fillFilter})
                if (filter->Match(atA) != filter->Match(atB))
                    return false;
            if (a->giveFilter.Match(at) != b->giveFilter.Match(at) ||
                a->targetFilter.Match(at) != b->targetFilter.Match(at) ||
                a->fillFilter.Match(at) != b->fillFilter.Match(at))
                return false;
        }
        return true;
    };
    for (int32_t p = 0; p < pileCount; ++p) {
        twinPiles[static_cast<size_t>(p)] = p;
        const uint32_t kind = piles[p]->GetKind();
        if (placesMatter || (kind != kovLocation::kStore && kind != kovLocation::kReserve))
            continue;
        for (int32_t q = 0; q < p; ++q)
            if (twinPiles[static_cast<size_t>(q)] == q && alike(piles[q], piles[p])) {
                twinPiles[static_cast<size_t>(p)] = q;
                break;
            }
    }
}

int32_t kovSolitaireGame::TwinOf(const kovPile* pile) const
{
    for (int32_t p = 0; p < pileCount; ++p)
        if (piles[p] == pile)
            return twinPiles.size() == static_cast<size_t>(pileCount)
                       ? twinPiles[static_cast<size_t>(p)]
                       : p;
    return -1;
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
    // Each pile's cards as the player sees them (which card, which face), closed by a mark no
    // card gives; piles that play alike add up into one key whichever of them holds what.
    const bool twins = twinPiles.size() == static_cast<size_t>(pileCount);
    std::vector<uint64_t> keys(static_cast<size_t>(pileCount), 0);
    auto mixCards = [](uint64_t key, const kovPile* pile, uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i) {
            const kovCard* card = pile->CardAt(i);
            key = Mix(key, card == nullptr
                               ? 0xffff
                               : (static_cast<uint64_t>(card->id) << 1) | (card->faceDown ? 1 : 0));
        }
        return key;
    };
    for (int32_t p = 0; p < pileCount; ++p) {
        const kovPile* pile = piles[p];
        uint64_t key = mixCards(kKeyStart, pile, 0, pile == source ? from : pile->GetCount());
        if (pile == target)
            key = mixCards(key, source, from, source->GetCount());
        key = Spread(Mix(key, 0xfffff));
        const size_t slot =
            twins ? static_cast<size_t>(twinPiles[static_cast<size_t>(p)]) : static_cast<size_t>(p);
        keys[slot] += key;
    }
    uint64_t key = kKeyStart;
    for (uint64_t pileKey : keys)
        key = Mix(key, pileKey);
    return key;
}

// --- the tables shown --------------------------------------------------------------------------

std::vector<uint64_t> kovSolitaireGame::LineKeys()
{
    uint64_t key = Mix(kKeyStart, static_cast<uint64_t>(static_cast<int64_t>(CurrentDeal())));
    std::vector<uint64_t> keys{key};
    if (moves == nullptr)
        return keys;
    const uint32_t cursor = moves->GetCursor();
    moves->SetCursor(0);
    while (moves->GetCursor() < cursor) {
        const kovMove* step = moves->Redo();
        if (step == nullptr)
            break;
        key = MixMove(key, *step, 0);
        keys.push_back(key);
    }
    moves->SetCursor(cursor);
    return keys;
}

void kovSolitaireGame::NoteShownTable()
{
    if (hintTrying)
        return;
    FindTwinPiles();
    const std::vector<uint64_t> line = LineKeys();
    // Only the tables of the moves in force count: an undo, a restart, a snapshot or a loaded
    // game forgets those of every other line.
    const std::unordered_set<uint64_t> inForce(line.begin(), line.end());
    std::erase_if(shownTables,
                  [&inForce](const ShownTable& shown) { return inForce.count(shown.line) == 0; });
    const uint64_t table = PositionKey(nullptr);
    if (!IsShown(table))
        shownTables.push_back({line.back(), table});
}

bool kovSolitaireGame::IsShown(uint64_t table) const
{
    return std::any_of(shownTables.begin(), shownTables.end(),
                       [table](const ShownTable& shown) { return shown.table == table; });
}

kovPile* kovSolitaireGame::StockLeftToPlay(StockClicks clicks)
{
    NoteShownTable();
    for (int32_t i = 0; i < stockCount; ++i) {
        kovPile* stock = stocks[i];
        if (stock == nullptr || stock->locked)
            continue;
        if (stock->IsEmpty()) {
            if (stockEmpty == 0 || !stock->CanRedeal())
                continue;
            // Turning over brings back the cards the stock dealt; with the wastes empty (every
            // card played on) there is nothing to bring back.
            bool anyCards = stockEmpty != kovActionRefreshStock;
            for (int32_t w = 0; !anyCards && w < wasteCount; ++w)
                anyCards = !wastes[w]->IsEmpty();
            if (!anyCards)
                continue;
        } else if (stockQuick == 0) {
            continue;
        }
        // Only a click that changes the table into one not shown yet gets the game on.
        uint64_t key = 0;
        bool givesCards = false;
        if (KeyAfterStockClick(stock, key, givesCards) && !IsShown(key) &&
            (givesCards || clicks == StockClicks::Any))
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
