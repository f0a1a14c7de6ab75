// The Hint command's rule, the same for every game:
//   - the candidates are the pairs of the game's pairing actions, then every cards move the
//     table allows, in the search's order of sources and targets;
//   - a candidate is left out only when it changes nothing a player wants: a card carried from
//     one foundation to another, or a move whose table (after the FORCE rule and automatic play)
//     the moves in force have shown already; a card sent home is never left out, and no card
//     comes off a foundation (sent home again, it would bring back the table it left);
//   - a card carried from pile to pile since the game last got on is not carried again onto
//     piles that play alike (it would only shuffle the same cards about); a card that leaves
//     the free cell or waste it was carried into is carried, not brought into play;
//   - a card home, a face-down card turned up, a pile emptied and a card of the stock, a waste
//     or a reserve brought into play come first, the other moves after them; in each rank a
//     move into an empty free cell after which no card goes home waits behind the moves that
//     keep the cell;
//   - only when no move is left does Hint point at a pile whose click changes the table into
//     one not shown (the stock, a redeal, a card a click discards).
// Every move and click is tried on a copy of the game brought to the moves in force, never on
// the game the player sees.

#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovBehaviourCodes.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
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

// Where a candidate stands in the order Hint offers them.
enum HintRank : uint32_t {
    kGetsOn,    // a card home, a card turned up, a pile emptied, a card brought into play
    kOther,     // any other move, in the search's order
    kTakesBack, // a card off a foundation: never hinted
};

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

// The tint of the pile that Hint points at: a light blue, half strength, so that the card
// stays readable and does not look like a shaded full pile.
constexpr uint32_t kPointedColour = 0x3399ff;
constexpr uint32_t kPointedLevel = 128;

// What the process shares and a try may change, kept and put back, and the quiet a try runs
// in: no sound, no animation, no window or status bar updated (the silent port).
class HintQuiet {
public:
    HintQuiet()
        : random(gRandom), carry(clRandom::GetFloatCarry()),
          autoPlayStart(kovSolitaireRules::GetAutoPlayStart()), port(SetApplicationPort(nullptr)),
          gameOver(gOptions.gameOver, false), sounds(gOptions.sounds, false),
          animation(gOptions.animation, false), dealAnimation(gOptions.dealanimation, false),
          undoAnimation(gOptions.undoanimation, false)
    {}

    ~HintQuiet()
    {
        gRandom = random;
        clRandom::SetFloatCarry(carry);
        kovSolitaireRules::SetAutoPlayStart(autoPlayStart);
        SetApplicationPort(port);
    }

    HintQuiet(const HintQuiet&) = delete;
    HintQuiet& operator=(const HintQuiet&) = delete;

private:
    clRandom random;
    uint32_t carry;
    int32_t autoPlayStart;
    kovApplicationPort* port;
    kovOverride<bool> gameOver;
    kovOverride<bool> sounds;
    kovOverride<bool> animation;
    kovOverride<bool> dealAnimation;
    kovOverride<bool> undoAnimation;
};

} // namespace

// --- the pile loops ----------------------------------------------------------------------------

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

// --- the candidates ----------------------------------------------------------------------------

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
    uint32_t rank;
    uint32_t loop; // the rotation loop of the source's kind, and the source pile
    int32_t pile;
    bool spends = false; // onto an empty pile that plays alike with another
};

std::vector<kovSolitaireGame::HintCandidate> kovSolitaireGame::HintMoves()
{
    std::vector<HintCandidate> found;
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
                        if (IsMoveLegal(candidate))
                            found.push_back(
                                {candidate, HintRankOf(candidate), kHintMoves + k, index, false});
                    }
                }
            }
        }
    }
    // A move into an empty free cell spends room that later moves need (FirstNotShown).
    for (HintCandidate& candidate : found) {
        const kovLocation& to = candidate.move.to;
        const kovPile* target = PileAt(to.kind, static_cast<int32_t>(to.pile));
        candidate.spends = to.kind == kovLocation::kReserve && target != nullptr &&
                           target->IsEmpty() && PlaysAlikeWithAnother(to);
    }
    // Each rank in the search's order.
    std::stable_sort(
        found.begin(), found.end(),
        [](const HintCandidate& a, const HintCandidate& b) { return a.rank < b.rank; });
    return found;
}

uint32_t kovSolitaireGame::HintRankOfPlaces(uint32_t from, uint32_t to)
{
    // A card home, or a card of the stock, a waste or a reserve brought into play.
    const bool intoPlay = (from == kovLocation::kStock || from == kovLocation::kWaste ||
                           from == kovLocation::kReserve) &&
                          to != from;
    return to == kovLocation::kFoundation || intoPlay ? kGetsOn : kOther;
}

bool kovSolitaireGame::TurnsOrBringsIn(const kovMove& move) const
{
    const kovPile* source = PileAt(move.from.kind, static_cast<int32_t>(move.from.pile));
    return HintRankOfPlaces(move.from.kind, move.to.kind) == kGetsOn ||
           (source != nullptr && move.from.index > 0 && move.from.index < source->GetCount() &&
            source->CardAt(move.from.index - 1)->faceDown != 0);
}

uint32_t kovSolitaireGame::HintRankOf(const kovMove& move) const
{
    const kovLocation& from = move.from;
    const kovLocation& to = move.to;
    if (from.kind == kovLocation::kFoundation)
        return kTakesBack;
    const kovPile* source = PileAt(from.kind, static_cast<int32_t>(from.pile));
    if (source == nullptr || from.index >= source->GetCount())
        return kOther;
    const bool emptied = from.index == 0;
    const bool turns = from.index > 0 && source->CardAt(from.index - 1)->faceDown != 0;
    return emptied || turns ? kGetsOn : HintRankOfPlaces(from.kind, to.kind);
}

// --- the copy the moves are tried on -----------------------------------------------------------

kovSolitaireGame* kovSolitaireGame::HintCopy()
{
    kovSolitaireGame* copy = HintCopyOnLine();
    if (copy != nullptr || hintCopy == nullptr || hintCopyFresh)
        return copy;
    // A copy that its own tries left with rules its deal does not put back is made anew.
    hintCopy.reset();
    return HintCopyOnLine();
}

kovSolitaireGame* kovSolitaireGame::HintCopyOnLine()
{
    // The clock's rule may end the game, which no try may do.
    if (hintTrying || moves == nullptr || GetGameInfo() == nullptr || force == kovForceClock)
        return nullptr;
    hintCopyFresh = hintCopy == nullptr;
    if (hintCopy == nullptr) {
        try {
            auto copy = std::make_unique<kovSolitaireGame>(GetGameInfo());
            copy->hintTrying = true;
            copy->ReadTemplate();
            copy->deck = new kovDeck();
            copy->graphics = new kovGraphics();
            copy->graphics->deck = copy->deck;
            copy->graphics->SuspendAnimation();
            copy->moves = new kovMoveList();
            if (!copy->CreateDeck())
                return nullptr;
            hintCopy = std::move(copy);
            hintCopyLine = 0;
        } catch (...) {
            return nullptr;
        }
    }
    kovSolitaireGame& copy = *hintCopy;
    // What play keeps besides the moves: the year of the year deal, the fill cursor.
    copy.dealYear = dealYear;
    copy.dealYearNumber = dealYearNumber;
    copy.fillCursor = fillCursor;
    copy.actionCounter = actionCounter;
    const std::vector<uint64_t>& line = lineKeys;
    const uint32_t cursor = moves->GetCursor();
    const uint32_t copyCursor = copy.moves->GetCursor();
    // The copy goes on from where it stands when its moves begin the moves in force; else it is
    // dealt and replayed.
    bool onLine = hintCopyLine != 0 && copyCursor <= cursor && copyCursor < line.size() &&
                  line[copyCursor] == hintCopyLine && copy.hintCopyTable == copy.TableState();
    if (onLine) {
        kovMoveList history = *moves;
        history.SetCursor(copyCursor);
        while (onLine && history.GetCursor() < cursor) {
            kovMove* next = history.Redo();
            if (next == nullptr)
                break;
            kovMove step = *next;
            onLine = copy.ApplyMove(step);
            if (onLine)
                copy.moves->Add(step);
        }
    }
    if (!onLine) {
        *copy.moves = *moves;
        copy.Replay();
    }
    hintCopyLine = line.empty() ? 0 : line.back();
    copy.hintCopyTable = copy.TableState();
    // A table laid otherwise than by the deal and the moves in force has no copy.
    if (copy.hintCopyTable != TableState()) {
        hintCopyLine = 0;
        return nullptr;
    }
    return &copy;
}

void kovSolitaireGame::TakeBackTry(uint32_t cursor)
{
    while (moves->GetCursor() > cursor) {
        kovMove* step = moves->Undo();
        if (step == nullptr)
            break;
        UndoMove(*step);
    }
    // A rule that undo does not put back makes the copy be dealt again at the next try.
    if (TableState() != hintCopyTable)
        hintCopyTable.clear();
}

bool kovSolitaireGame::KeyAfterTry(kovSolitaireGame& copy, const kovMove& move, uint64_t& key,
                                   uint32_t& home)
{
    if (copy.hintCopyTable.empty())
        return false;
    const uint32_t cursor = copy.moves->GetCursor();
    // As the Hint command plays it.
    kovMove played = move;
    copy.moves->Add(played);
    copy.DoMove(played, false);
    copy.DoForce();
    copy.PlayAutomaticMoves();
    key = PositionKeyOf(copy, nullptr);
    home = copy.CardsHome();
    copy.TakeBackTry(cursor);
    return true;
}

bool kovSolitaireGame::KeyAfterClick(kovSolitaireGame& copy, int32_t p, uint64_t& key,
                                     bool& discards)
{
    if (copy.hintCopyTable.empty() || p >= copy.pileCount)
        return false;
    kovPile* pile = copy.piles[p];
    if (pile == nullptr || pile->locked || (!pile->IsEmpty() && !pile->HasAction()))
        return false;
    const uint32_t cursor = copy.moves->GetCursor();
    auto onTable = [&copy]() {
        uint32_t cards = 0;
        for (int32_t q = 0; q < copy.pileCount; ++q)
            if (copy.piles[q]->GetKind() != 0)
                cards += copy.piles[q]->GetCount();
        return cards - copy.CardsHome();
    };
    const uint32_t before = onTable();
    // As the player's click on the pile's top card (or on the empty pile) plays it.
    copy.ClearSelection();
    copy.currentPile = pile;
    if (pile->IsEmpty()) {
        copy.selectedIndex = 0;
        copy.DoEmptyAction();
    } else {
        copy.selectedIndex = pile->TopIndex();
        pile->GetLocation(copy.selectionLocation);
        copy.selectionLocation.index = copy.selectedIndex;
        copy.selectionGroup.AddCard(pile->TopCard());
        copy.DoQuickAction(false);
    }
    copy.ClearSelection();
    copy.ClearMarkedCards();
    const bool changed = copy.TableState() != copy.hintCopyTable;
    key = PositionKeyOf(copy, nullptr);
    discards = onTable() < before;
    copy.TakeBackTry(cursor);
    return changed;
}

uint32_t kovSolitaireGame::CardsHome() const
{
    uint32_t cards = 0;
    for (int32_t f = 0; f < foundationCount; ++f)
        cards += foundations[f]->GetCount();
    return cards;
}

// --- the search --------------------------------------------------------------------------------

std::vector<uint32_t> kovSolitaireGame::CarriedSinceGain()
{
    std::vector<uint32_t> carried;
    if (moves == nullptr)
        return carried;
    // The player's moves in force, first to last (a compound's first part).
    const uint32_t cursor = moves->GetCursor();
    std::vector<kovMove> line;
    line.reserve(cursor);
    moves->SetCursor(0);
    while (moves->GetCursor() < cursor) {
        const kovMove* entry = moves->Redo();
        if (entry == nullptr)
            break;
        const bool alone = entry->kind == kovMove::kCardsMove ||
                           (entry->kind == kovMove::kCompound && entry->subMoves &&
                            entry->count == 1 && entry->subMoves[0].kind == kovMove::kCardsMove);
        kovMove first = entry->kind == kovMove::kCompound && entry->subMoves && entry->count > 0
                            ? entry->subMoves[0]
                            : *entry;
        // Anything but a lone cards move gets the game on (a pair, a move with automatic play
        // after it), save a click on the stock or a redeal: it lays out cards, and it is what
        // the cards then do that gets the game on.
        if (!alone && first.kind != kovMove::kAction && first.kind != kovMove::kLocationPair)
            first.kind = kovMove::kNone;
        line.push_back(first);
    }
    moves->SetCursor(cursor);
    // A card that a move in force carried into a waste or a reserve (a free cell) is not
    // brought into play when it leaves it again: it only goes back. A card dealt from the
    // stock was not carried.
    auto carriedThere = [&line](size_t n) {
        const kovMove& move = line[n];
        for (size_t m = 0; m < n; ++m)
            if (line[m].kind == kovMove::kCardsMove && line[m].value1 == move.value1 &&
                line[m].to.kind == move.from.kind && line[m].from.kind != kovLocation::kStock)
                return true;
        return false;
    };
    // Back from the last move in force to the last one that got the game on.
    for (size_t n = line.size(); n-- > 0;) {
        const kovMove& move = line[n];
        if (move.kind == kovMove::kAction || move.kind == kovMove::kLocationPair)
            continue;
        // A pile emptied counts as a carry of its cards: they may not empty another pile.
        if (move.kind != kovMove::kCardsMove || move.from.kind == kovLocation::kFoundation ||
            (HintRankOfPlaces(move.from.kind, move.to.kind) == kGetsOn &&
             (move.to.kind == kovLocation::kFoundation || !carriedThere(n))))
            break;
        carried.push_back(move.value1);
    }
    return carried;
}

bool kovSolitaireGame::FirstNotShown(const std::vector<HintCandidate>& candidates, kovMove& move)
{
    // A card carried from pile to pile since the game last got on is not carried again onto
    // piles that play alike: that would only shuffle the same cards about. Where each place
    // plays its own part (rows of places) a card's next place is a new step.
    const std::vector<uint32_t> carried = CarriedSinceGain();
    HintQuiet quiet;
    kovSolitaireGame* copy = nullptr;
    bool copyAsked = false;
    // A card sent home is never left out; when its table is one the moves in force have shown
    // (it came off a foundation for a move that is still to be played), it waits for the
    // others.
    const HintCandidate* homeAgain = nullptr;
    // A move into an empty free cell after which no card goes home waits behind the moves of
    // its rank that keep the cell: the room is what later moves need.
    const uint32_t homeNow = CardsHome();
    const HintCandidate* spent = nullptr;
    auto play = [this, &move](const HintCandidate& candidate) {
        hintStart[candidate.loop] = static_cast<uint32_t>(candidate.pile);
        move = candidate.move;
        return true;
    };
    for (const HintCandidate& candidate : candidates) {
        if (spent != nullptr && candidate.rank != spent->rank)
            return play(*spent);
        if (candidate.rank == kTakesBack)
            continue;
        if (candidate.rank != kTakesBack && !TurnsOrBringsIn(candidate.move) &&
            PlaysAlikeWithAnother(candidate.move.to) &&
            std::find(carried.begin(), carried.end(), candidate.move.value1) != carried.end())
            continue;
        if (!copyAsked) {
            copyAsked = true;
            copy = HintCopy();
        }
        uint64_t key = 0;
        uint32_t cardsHome = homeNow;
        // Without a copy the move alone makes the table.
        if (copy == nullptr || !KeyAfterTry(*copy, candidate.move, key, cardsHome))
            key = PositionKeyOf(*this, &candidate.move);
        const bool home = candidate.move.to.kind == kovLocation::kFoundation;
        if (home && IsShown(key) && homeAgain == nullptr)
            homeAgain = &candidate;
        // Any other move whose table the moves in force have shown changes nothing a player
        // wants.
        if (IsShown(key))
            continue;
        if (candidate.spends && cardsHome <= homeNow) {
            if (spent == nullptr)
                spent = &candidate;
            continue;
        }
        return play(candidate);
    }
    if (spent != nullptr)
        return play(*spent);
    return homeAgain != nullptr && play(*homeAgain);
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
    // A card off a foundation is never hinted: sent home again, as it is never left out, it
    // would bring back the table it left.
    return FirstNotShown(HintMoves(), move);
}

kovPile* kovSolitaireGame::PileToClick()
{
    NoteShownTable();
    HintQuiet quiet;
    kovSolitaireGame* copy = HintCopy();
    if (copy == nullptr)
        return nullptr;
    // A click that takes cards off the table (a discard) first, then the piles in their order.
    kovPile* first = nullptr;
    for (int32_t p = 0; p < pileCount; ++p) {
        uint64_t key = 0;
        bool discards = false;
        if (!KeyAfterClick(*copy, p, key, discards) || IsShown(key))
            continue;
        if (discards)
            return piles[p];
        if (first == nullptr)
            first = piles[p];
    }
    return first;
}

bool kovSolitaireGame::PointAtStock()
{
    ClearPointedStock();
    kovPile* pile = PileToClick();
    if (pile == nullptr)
        return false;
    pointedStock = pile;
    const char* text = " click the marked card";
    if (pile->GetKind() == kovLocation::kStock)
        text = pile->IsEmpty() ? " turn the stock over" : " deal from the stock";
    else if (pile->GetKind() == 0)
        text = " redeal the cards";
    pile->DrawTopAt(graphics, kPointedColour, kPointedLevel);
    GetApplicationPort().SetInfoText(text);
    return true;
}

void kovSolitaireGame::ClearPointedStock()
{
    kovPile* pile = pointedStock;
    pointedStock = nullptr;
    if (pile == nullptr || graphics == nullptr)
        return;
    if (kovCard* top = pile->TopCard())
        graphics->ShowCard(top);
    else
        pile->DrawMarker(graphics);
}

// --- table keys --------------------------------------------------------------------------------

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
    // Two piles play alike once the deal is over when everything but the cards the deal gave
    // them is the same: how many that was does not count.
    auto alike = [this](const kovPile* a, const kovPile* b) {
        if (a->GetKind() != b->GetKind() || a->GetCapacity() != b->GetCapacity() ||
            a->face != b->face || a->baseRank != b->baseRank || a->terminus != b->terminus ||
            a->emptySuit != b->emptySuit || !SameRule(a->move, b->move) ||
            !SameRule(a->build, b->build) || a->action != b->action || a->canGive != b->canGive ||
            a->canReceive != b->canReceive || a->locked != b->locked)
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

bool kovSolitaireGame::PlaysAlikeWithAnother(const kovLocation& at)
{
    FindTwinPiles();
    const kovPile* pile = PileAt(at.kind, static_cast<int32_t>(at.pile));
    int32_t index = -1;
    for (int32_t p = 0; p < pileCount && index < 0; ++p)
        if (piles[p] == pile)
            index = p;
    if (index < 0)
        return false;
    const int32_t first = twinPiles[static_cast<size_t>(index)];
    for (int32_t p = 0; p < pileCount; ++p)
        if (p != index && twinPiles[static_cast<size_t>(p)] == first)
            return true;
    return false;
}

int32_t kovSolitaireGame::PlaysAlikeWith(int32_t pile)
{
    FindTwinPiles();
    return pile >= 0 && pile < pileCount ? twinPiles[static_cast<size_t>(pile)] : -1;
}

uint64_t kovSolitaireGame::PositionKeyOf(const kovSolitaireGame& table, const kovMove* move) const
{
    const kovPile* source = nullptr;
    const kovPile* target = nullptr;
    uint32_t from = 0;
    if (move != nullptr && move->kind == kovMove::kCardsMove) {
        source = table.PileAt(move->from.kind, static_cast<int32_t>(move->from.pile));
        target = table.PileAt(move->to.kind, static_cast<int32_t>(move->to.pile));
        from = move->from.index;
        if (source == nullptr || target == nullptr || from >= source->GetCount())
            source = target = nullptr;
    }
    // Each pile's cards as the player sees them (which card, which face), closed by a mark no
    // card gives; piles that play alike add up into one key whichever of them holds what.
    const bool twins = twinPiles.size() == static_cast<size_t>(table.pileCount);
    std::vector<uint64_t> keys(static_cast<size_t>(table.pileCount), 0);
    auto mixCards = [](uint64_t key, const kovPile* pile, uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i) {
            const kovCard* card = pile->CardAt(i);
            key = Mix(key, card == nullptr
                               ? 0xffff
                               : (static_cast<uint64_t>(card->id) << 1) | (card->faceDown ? 1 : 0));
        }
        return key;
    };
    for (int32_t p = 0; p < table.pileCount; ++p) {
        const kovPile* pile = table.piles[p];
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

uint64_t kovSolitaireGame::PositionKey(const kovMove* move) const
{
    return PositionKeyOf(*this, move);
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
    lineKeys = LineKeys();
    // Only the tables of the moves in force count: an undo, a restart, a snapshot or a loaded
    // game forgets those of every other line.
    const std::unordered_set<uint64_t> inForce(lineKeys.begin(), lineKeys.end());
    std::erase_if(shownTables,
                  [&inForce](const ShownTable& shown) { return inForce.count(shown.line) == 0; });
    const uint64_t table = PositionKey(nullptr);
    if (!IsShown(table))
        shownTables.push_back({lineKeys.back(), table});
}

bool kovSolitaireGame::IsShown(uint64_t table) const
{
    return std::any_of(shownTables.begin(), shownTables.end(),
                       [table](const ShownTable& shown) { return shown.table == table; });
}
