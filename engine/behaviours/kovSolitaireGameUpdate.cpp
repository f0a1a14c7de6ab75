// The UPDATE rule: the parts of the layout that follow the cards (how many cards may move at
// once, what a space accepts, which cards are blocked, which way a pile builds, what the stock
// offers), worked out again from the table after every move, undo, replay and deal.
//
// One file-local function per UPDATE code and one table from code to function (kUpdateRules):
// find a code's row, read its function. Every rule recomputes from the cards and keeps no
// memory of its own.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovPileFilter.h"
#include "table/kovGraphics.h"

#include "engine/model/kovRuleCodes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

using Game = kovSolitaireGame;

// A foundation holding a whole suit.
constexpr uint32_t kCardsPerSuit = 13;

template <class Pile>
uint32_t FreeSpaces(Pile* const* list, int32_t count)
{
    uint32_t free = 0;
    for (int32_t i = 0; i < count; ++i)
        if (list[i]->IsEmpty() && list[i]->baseRank != kovRankNone)
            ++free;
    return free;
}

// Empty tableau piles and empty reserves that take a card.
uint32_t FreeStores(const Game& g) { return FreeSpaces(g.stores, g.storeCount); }
uint32_t FreeReserves(const Game& g) { return FreeSpaces(g.reserves, g.reserveCount); }

// Sets what the pile's empty place shows and accepts; true when anything changed.
bool SetBase(kovPile* pile, uint32_t base, uint32_t marker)
{
    const bool changed = pile->baseRank != base || pile->marker != marker;
    // A base set by the rules in play is the table's, not the definition's: the next deal
    // starts from the definition's again, as a fresh game does.
    if (changed)
        pile->KeepDefinedBase();
    pile->baseRank = base;
    pile->marker = marker;
    return changed;
}

// A build rule the cards set in play is the table's, not the definition's: its first change keeps
// the rule the deal left, and the next deal starts from that again, so that what a deal derives
// from the rule (the end of a dealt foundation's sequence) does not follow the play before it.
void SetBuild(Game& g, kovPile* pile, uint32_t sequence, uint32_t pattern, uint32_t terminus)
{
    if (pile->build.sequence == sequence && pile->build.pattern == pattern &&
        pile->terminus == terminus)
        return;
    g.KeepDealtRules(pile);
    pile->build.sequence = sequence;
    pile->build.pattern = pattern;
    pile->terminus = terminus;
}

void SetSequence(Game& g, kovPile* pile, uint32_t sequence)
{
    SetBuild(g, pile, sequence, pile->build.pattern, pile->terminus);
}

// An empty place that takes only a king, or any card.
bool SetKingsOnly(kovPile* pile) { return SetBase(pile, kovRankKing, kovMarkerKing); }
bool SetAnyCard(kovPile* pile) { return SetBase(pile, kovRankAny, kovMarkerBlank); }

kovPileFilter AllowAll()
{
    kovPileFilter filter;
    filter.Reset();
    return filter;
}

kovPileFilter OnlyFoundations()
{
    kovPileFilter filter;
    filter.Clear();
    filter.SetFoundation(1, INT32_MAX, 0);
    return filter;
}

kovPileFilter AllowNothing()
{
    kovPileFilter filter;
    filter.Clear();
    return filter;
}

// Whether the whole pile climbs by one in one suit from its bottom (king to ace allowed).
bool AscendsInSuit(const kovPile* pile) { return pile->IsRunUpInSuit(0, 0); }

// The suit rule of an empty place that takes only cards of the card's suit.
uint32_t SuitRuleOf(int32_t suit)
{
    return static_cast<uint32_t>(kovSuitClubs + kovCard::kClubs - suit);
}

// What every rule reads of the table as the update starts.
struct Table {
    Game& g;
    kovGraphics* view;
    // The view draws: there is one and it is not suspended.
    bool shown;
    // The first pile of each kind, null when the game has none.
    kovPile* stock;
    kovPile* waste;
    kovPile* reserve;
};

// --- shared by several rules -------------------------------------------------------------------

// Blocks every tableau top card that a later tableau's top card covers.
void BlockOverlapped(const Table& t, int32_t count)
{
    kovStore* const* stores = t.g.stores;
    for (int32_t i = 0; i < count; ++i) {
        kovCard* top = stores[i]->TopCard();
        if (top == nullptr)
            continue;
        bool covered = false;
        for (int32_t j = i + 1; j < count && !covered; ++j)
            covered = stores[j]->TopCard() != nullptr && top->IsAt(stores[j]->TopCard());
        top->blocked = covered ? 1 : 0;
    }
}

// Cards of a grid of w by h piles are free at the edge or beside a space.
void BlockGrid(const Table& t, int32_t w, int32_t h)
{
    kovStore* const* stores = t.g.stores;
    if (t.g.storeCount < w * h)
        return;
    for (int32_t i = 0; i < w * h; ++i) {
        kovCard* bottom = stores[i]->BottomCard();
        if (bottom == nullptr)
            continue;
        const int32_t row = i / w, column = i % w;
        bool free;
        if (stores[i]->rotated)
            free = column == 0 || column == w - 1 || stores[i - 1]->IsEmpty() ||
                   stores[i + 1]->IsEmpty();
        else
            free = row == 0 || row == h - 1 || stores[i - w]->IsEmpty() || stores[i + w]->IsEmpty();
        bottom->blocked = free ? 0 : 1;
    }
}

// A foundation builds up to a whole suit, then the same rank, then down.
void FoundationDirections(const Table& t)
{
    for (int32_t f = 0; f < t.g.foundationCount; ++f) {
        const uint32_t n = t.g.foundations[f]->GetCount();
        SetSequence(t.g, t.g.foundations[f],
                    n == kCardsPerSuit ? kovSequenceSame
                                       : (n < kCardsPerSuit ? kovSequenceUp : kovSequenceDown));
    }
}

// Where the foundations stand after DerivedBases.
enum class Foundations { FirstStarted, AllEmpty, Other };

// The marker every empty foundation shows again once all are empty: the reset marker on all,
// or a blank first foundation and the reset marker on the others.
enum class FirstMarker { Reset, Blank };

// Foundations without a base take the first foundation's bottom rank once it has one.
Foundations DerivedBases(const Table& t, uint32_t resetMarker, FirstMarker first)
{
    Game& g = t.g;
    if (g.foundationCount == 0)
        return Foundations::Other;
    kovPile* lead = g.foundations[0];
    if (!lead->IsEmpty()) {
        const uint32_t r = static_cast<uint32_t>(lead->BottomCard()->GetRank());
        if (lead->baseRank == kovRankAny) {
            SetBase(lead, r, kovMarkerOfRank(r));
            lead->Draw(t.view);
        }
        for (int32_t f = 1; f < g.foundationCount && g.foundations[f]->IsEmpty(); ++f)
            if (g.foundations[f]->baseRank == kovRankDynamic) {
                SetBase(g.foundations[f], r, kovMarkerOfRank(r));
                g.foundations[f]->marks[0] = 1;
                g.foundations[f]->Draw(t.view);
            }
        return Foundations::FirstStarted;
    }
    for (int32_t f = 1; f < g.foundationCount; ++f)
        if (!g.foundations[f]->IsEmpty())
            return Foundations::Other;
    for (int32_t f = 0; f < g.foundationCount; ++f) {
        const uint32_t marker =
            f == 0 && first == FirstMarker::Blank ? kovMarkerBlank : resetMarker;
        SetBase(g.foundations[f], f == 0 ? kovRankAny : kovRankDynamic, marker);
        // The base is no longer derived: the pile stands as the deal first showed it.
        g.foundations[f]->marks[0] = 0;
        g.foundations[f]->Draw(t.view);
    }
    return Foundations::AllEmpty;
}

// Takes the pile's cards out of play.
void ClearPile(const Table& t, kovPile* pile)
{
    if (t.view != nullptr)
        t.view->HidePile(pile);
    pile->Clear();
    pile->Draw(t.view);
}

// An ace alone on its pile, which the gaps rules take out of play. Only the aces leave: on a
// pile that holds more, the cards above its ace stay in play until they have moved off it.
bool AceAlone(const kovPile* pile) { return pile->GetCount() == 1 && pile->BottomCard()->IsAce(); }

// --- the rules ---------------------------------------------------------------------------------

void NoUpdate(const Table&) {}

void FreeCell(const Table& t)
{
    const uint32_t et = FreeStores(t.g), er = FreeReserves(t.g);
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        pile->build.max = pile->IsEmpty() ? (er + 1) * et : (et + 1) * (er + 1);
        pile->move.max = (et + 1) * (er + 1);
        pile->UpdateBlockedFlags();
    }
}

void SeaTowers(const Table& t)
{
    const uint32_t er = FreeReserves(t.g);
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        pile->build.max = pile->move.max = er + 1;
        pile->UpdateBlockedFlags();
    }
}

void Pyramid(const Table& t) { BlockOverlapped(t, t.g.storeCount); }

void Antares(const Table& t)
{
    // The first four tableau piles keep the limits of their definition.
    constexpr int32_t kFirstLimited = 4;
    const uint32_t er = FreeReserves(t.g);
    for (int32_t i = kFirstLimited; i < t.g.storeCount; ++i) {
        t.g.stores[i]->move.max = er + 1;
        t.g.stores[i]->UpdateBlockedFlags();
    }
}

void BritishSquare(const Table& t)
{
    FoundationDirections(t);
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        if (pile->IsEmpty())
            continue;
        SetSequence(t.g, pile,
                    pile->GetCount() < 2  ? kovSequenceUpOrDown
                    : AscendsInSuit(pile) ? kovSequenceUp
                                          : kovSequenceDown);
    }
}

void CrazyQuilt(const Table& t)
{
    BlockGrid(t, 8, 8);
    if (t.waste != nullptr) {
        const kovCard* top = t.waste->TopCard();
        SetSequence(t.g, t.waste,
                    top != nullptr && top->IsAce()    ? kovSequenceUp
                    : top != nullptr && top->IsKing() ? kovSequenceDown
                                                      : kovSequenceUpOrDown);
    }
}

void Darwin(const Table& t)
{
    if (t.stock == nullptr || t.g.storeCount == 0)
        return;
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        const bool changed = t.stock->IsEmpty() ? SetAnyCard(pile) : SetKingsOnly(pile);
        if (changed && t.shown)
            pile->Draw(t.view);
    }
}

void DoubleFives(const Table& t)
{
    Game& g = t.g;
    if (DerivedBases(t, kovMarkerBlank, FirstMarker::Reset) == Foundations::FirstStarted) {
        g.stockQuick = g.wasteQuick = kovActionDealDoubleFives;
        if (t.stock != nullptr && t.stock->IsEmpty())
            g.stockEmpty = t.stock->CanRedeal() ? kovActionDealDoubleFives : kovActionNone;
    } else if (g.foundationCount > 0) {
        bool allEmpty = true;
        for (int32_t f = 0; f < g.foundationCount; ++f)
            allEmpty = allEmpty && g.foundations[f]->IsEmpty();
        if (allEmpty)
            g.stockQuick = g.wasteQuick = kovActionNone;
    }
}

void Dutchess(const Table& t) { DerivedBases(t, kovMarkerHalfOutline, FirstMarker::Blank); }

void EightByEight(const Table& t)
{
    for (int32_t i = 0; i < t.g.storeCount; ++i)
        t.g.stores[i]->build.max = t.g.stores[i]->IsEmpty() ? 1 : 0;
}

void Flow(const Table& t)
{
    for (int32_t i = 0; i < t.g.reserveCount; ++i)
        t.g.reserves[i]->build.max = t.g.reserves[i]->IsEmpty() ? 1 : 0;
}

void FortressMoat(const Table& t)
{
    kovPile* stock = t.stock;
    if (stock == nullptr)
        return;
    if (stock->IsEmpty()) {
        stock->canReceive = 1;
        stock->action = kovActionNone;
    } else {
        stock->canReceive = 0;
        if (stock->BottomCard()->faceDown)
            stock->action = kovActionDealStockToTableau;
    }
    if (stock->marker != kovMarkerBlank) {
        stock->marker = kovMarkerBlank;
        stock->Draw(t.view);
    }
}

void FreeParking(const Table& t)
{
    for (int32_t i = 0; i < t.g.storeCount; ++i)
        if (AceAlone(t.g.stores[i]))
            ClearPile(t, t.g.stores[i]);
}

void Gaps(const Table& t)
{
    // The first gap of each row takes a two and is left alone.
    constexpr uint32_t kRowStartRank = 2;
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        if (AceAlone(pile))
            ClearPile(t, pile);
        if (!pile->IsEmpty() || pile->baseRank == kRowStartRank)
            continue;
        const kovCard* left = i > 0 ? t.g.stores[i - 1]->BottomCard() : nullptr;
        if (left == nullptr || left->IsKing()) {
            pile->baseRank = kovRankNone;
        } else {
            pile->baseRank = static_cast<uint32_t>(left->GetRank()) + 1;
            pile->emptySuit = SuitRuleOf(left->GetSuit());
        }
    }
}

void Golf(const Table& t)
{
    if (t.waste == nullptr)
        return;
    kovPile* waste = t.waste;
    const kovCard* top = waste->TopCard();
    // Nothing goes on a King and only a Two on an Ace: the sequence ends at both and never
    // wraps. The terminus says so too, so that the waste is described as it is played.
    if (top != nullptr && top->IsKing())
        SetSequence(t.g, waste, kovSequenceNone);
    else if (top != nullptr && top->IsAce())
        SetBuild(t.g, waste, kovSequenceUp, waste->build.pattern, kovRankKing);
    else
        SetBuild(t.g, waste, kovSequenceUpOrDown, waste->build.pattern, kovRankAceKing);
}

void GrandDuchess(const Table& t)
{
    if (t.stock == nullptr)
        return;
    t.g.stockQuick =
        t.stock->CanRedeal() ? kovActionDealStockToTableauReserve : kovActionDealStockToTableau;
    const uint32_t face = t.stock->IsEmpty() ? kovFaceUp : kovFaceDown;
    for (int32_t r = 0; r < t.g.reserveCount; ++r) {
        kovPile* pile = t.g.reserves[r];
        if (pile->face == face)
            continue;
        pile->face = face;
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            pile->CardAt(k)->faceDown = face == kovFaceDown ? 1 : 0;
        if (!pile->IsEmpty())
            pile->Draw(t.view);
    }
}

void GreatWheel(const Table& t)
{
    if (t.stock == nullptr)
        return;
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        if (!t.stock->IsEmpty())
            SetSequence(t.g, pile, kovSequenceNone);
        else
            SetBuild(t.g, pile, kovSequenceDown, kovPatternInSuit, pile->terminus);
    }
}

void Harp(const Table& t)
{
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        if (pile->IsEmpty())
            continue;
        pile->move.max = 1;
        pile->UpdateBlockedFlags();
        kovCard* lowest = pile->TopCard();
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            if (!pile->CardAt(k)->faceDown) {
                lowest = pile->CardAt(k);
                break;
            }
        if (lowest->IsKing()) {
            pile->move.max = 0;
            lowest->blocked = 0;
        }
    }
}

void IndianPatience(const Table& t)
{
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        if (t.stock != nullptr && !t.stock->IsEmpty() && pile->GetCount() == 1) {
            SetSequence(t.g, pile, kovSequenceNone);
            pile->SetGiveFilter(OnlyFoundations());
        } else {
            SetSequence(t.g, pile, kovSequenceDown);
            pile->SetGiveFilter(AllowAll());
        }
    }
}

void KleineNapoleon(const Table& t)
{
    uint32_t direction = kovSequenceUpOrDown;
    for (int32_t f = 0; f < t.g.foundationCount; ++f)
        if (t.g.foundations[f]->GetCount() > 1) {
            direction = AscendsInSuit(t.g.foundations[f]) ? kovSequenceUp : kovSequenceDown;
            break;
        }
    for (int32_t f = 0; f < t.g.foundationCount; ++f)
        SetSequence(t.g, t.g.foundations[f], direction);
}

void KnittingPairs(const Table& t) { BlockGrid(t, 6, 6); }

void MissMilligan(const Table& t)
{
    kovPile* reserve = t.reserve;
    if (reserve == nullptr || t.stock == nullptr)
        return;
    if (!t.stock->IsEmpty()) {
        SetBase(reserve, kovRankNone, kovMarkerNothing);
        t.g.Refresh();
    } else if (reserve->IsEmpty()) {
        reserve->marker = kovMarkerBlank;
        reserve->Draw(t.view);
        reserve->baseRank = kovRankAny;
    }
}

void Moojub(const Table& t)
{
    // The foundations form rows of four; the first row is always open.
    constexpr int32_t kRow = 4;
    // How dark the places of a row still to come are drawn.
    constexpr uint32_t kShadeColour = 0;
    constexpr uint32_t kShadeLevel = 192;
    Game& g = t.g;
    kovFoundation* const* foundations = g.foundations;
    uint32_t inReserves = 0;
    for (int32_t r = 0; r < g.reserveCount; ++r)
        inReserves += g.reserves[r]->GetCount();
    if (t.stock != nullptr && inReserves == 0 && t.stock->IsEmpty())
        return;
    if (g.foundationCount < kRow)
        return;
    if (foundations[0]->IsEmpty()) {
        for (int32_t f = kRow; f < g.foundationCount; ++f)
            foundations[f]->marker = kovMarkerNone;
        g.Refresh();
        return;
    }
    if (foundations[kRow - 1]->IsEmpty())
        return;
    int32_t k = -1;
    for (int32_t f = kRow; f < g.foundationCount && k < 0; ++f)
        if (foundations[f]->IsEmpty())
            k = f;
    if (k < 0)
        return;
    const int32_t end = k - k % kRow + kRow;
    foundations[k]->marker = kovMarkerBlank;
    foundations[k]->DrawMarker(t.view);
    bool changed = false;
    for (int32_t j = k + 1; j < g.foundationCount; ++j) {
        const uint32_t marker = j < end ? kovMarkerBlank : kovMarkerNone;
        changed = changed || foundations[j]->marker != marker;
        foundations[j]->marker = marker;
    }
    if (changed)
        g.Refresh();
    if (end <= g.foundationCount)
        for (int32_t j = k + 1; j < end; ++j)
            foundations[j]->DrawTopAt(t.view, kShadeColour, kShadeLevel);
}

void Numeration(const Table& t)
{
    for (int32_t f = 0; f < t.g.foundationCount / 2; ++f) {
        const kovPile* foundation = t.g.foundations[f];
        if (foundation->IsEmpty())
            continue;
        const int32_t suit = foundation->BottomCard()->GetSuit();
        for (int32_t i = 0; i < t.g.storeCount; ++i) {
            kovPile* pile = t.g.stores[i];
            if (pile->TopCard() != nullptr && pile->TopCard()->GetSuit() == suit)
                pile->move.step = foundation->build.step;
        }
    }
}

void Octave(const Table& t)
{
    if (t.stock != nullptr && t.waste != nullptr && !t.stock->IsEmpty())
        t.g.stockQuick =
            t.stock->CanRedeal() || t.waste->IsEmpty() ? kovActionDealStockToWaste : kovActionNone;
}

void ScorpionTowers(const Table& t)
{
    Game& g = t.g;
    const uint32_t er = FreeReserves(t.g);
    for (int32_t i = 0; i < g.storeCount; ++i) {
        kovPile* pile = g.stores[i];
        pile->move.max = er + 1;
        const uint32_t n = pile->GetCount();
        if (n > er + 1)
            for (int64_t k = int64_t(n) - er - 2; k >= 0; --k) {
                if (!pile->IsRunDownInSuit(int32_t(k), 1))
                    break;
                pile->move.max = n - uint32_t(k);
            }
        pile->UpdateBlockedFlags();
    }
    uint32_t kings = 0;
    for (int32_t i = 0; i < g.storeCount; ++i)
        kings += g.stores[i]->BottomCard() != nullptr && g.stores[i]->BottomCard()->IsKing();
    const bool kingsOnly = kings < 4 * g.decks;
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (kingsOnly ? SetKingsOnly(g.stores[i]) : SetAnyCard(g.stores[i]))
            g.stores[i]->Draw(t.view);
}

void SolidSquare(const Table& t) { FoundationDirections(t); }

void Suspenseful(const Table& t)
{
    // The piles past these lie beside the tableau, where nothing covers them.
    constexpr int32_t kOverlappingPiles = 24;
    BlockOverlapped(t, std::min(t.g.storeCount, kOverlappingPiles));
}

void Terrace(const Table& t)
{
    Game& g = t.g;
    const Foundations state = DerivedBases(t, kovMarkerHalfOutline, FirstMarker::Blank);
    if (state == Foundations::FirstStarted) {
        for (int32_t i = 0; i < g.storeCount; ++i)
            g.stores[i]->SetGiveFilter(AllowAll());
        if (t.reserve != nullptr)
            t.reserve->SetGiveFilter(OnlyFoundations());
        if (t.stock != nullptr && t.stock->RedealsLeft() != 0)
            g.stockQuick = kovActionDealStockToWaste;
        else
            g.stockQuick = t.waste == nullptr || t.waste->IsEmpty() ? kovActionDealStockToWaste
                                                                    : kovActionNone;
    } else if (state == Foundations::AllEmpty) {
        for (int32_t i = 0; i < g.storeCount; ++i)
            g.stores[i]->SetGiveFilter(OnlyFoundations());
        if (t.reserve != nullptr)
            t.reserve->SetGiveFilter(AllowNothing());
        g.stockQuick = kovActionNone;
    }
}

void Trapdoor(const Table& t)
{
    const uint32_t et = FreeStores(t.g), er = FreeReserves(t.g);
    const uint32_t limit = (et + 1) * (er + 1);
    for (int32_t i = 0; i < t.g.storeCount; ++i) {
        kovPile* pile = t.g.stores[i];
        pile->build.max = pile->IsEmpty() ? (er + 1) * et : limit;
        pile->move.max = limit;
        const uint32_t n = pile->GetCount();
        if (n > limit && pile->IsRunDownInSuit(int32_t(n - limit), 0))
            for (int64_t k = int64_t(n) - limit - 1; k >= 0; --k) {
                if (!pile->IsRunDownInSuit(int32_t(k), 0))
                    break;
                ++pile->move.max;
            }
        pile->UpdateBlockedFlags();
    }
}

void TwoCastles(const Table& t)
{
    kovPile* stock = t.stock;
    if (stock == nullptr)
        return;
    if (stock->GetCount() < uint32_t(t.g.storeCount)) {
        for (uint32_t k = 0; k < stock->GetCount(); ++k)
            stock->CardAt(k)->faceDown = 0;
        stock->action = kovActionNone;
        stock->Draw(t.view);
    } else {
        stock->action = kovActionDealStockToTableau;
    }
}

struct UpdateRow {
    uint32_t code;
    void (*run)(const Table&);
};

// Row i holds code i (checked below), so a code finds its row by index.
constexpr UpdateRow kUpdateRules[] = {
    {kovUpdateNone, NoUpdate},
    {kovUpdateFreeCell, FreeCell},
    {kovUpdateSeaTowers, SeaTowers},
    {kovUpdatePyramid, Pyramid},
    {kovUpdateAntares, Antares},
    {kovUpdateBritishSquare, BritishSquare},
    {kovUpdateCrazyQuilt, CrazyQuilt},
    {kovUpdateDarwin, Darwin},
    {kovUpdateDoubleFives, DoubleFives},
    {kovUpdateDutchess, Dutchess},
    {kovUpdateEightByEight, EightByEight},
    {kovUpdateFlow, Flow},
    {kovUpdateFortressMoat, FortressMoat},
    {kovUpdateFreeParking, FreeParking},
    {kovUpdateGaps, Gaps},
    {kovUpdateGolf, Golf},
    {kovUpdateGrandDuchess, GrandDuchess},
    {kovUpdateGreatWheel, GreatWheel},
    {kovUpdateHarp, Harp},
    {kovUpdateIndianPatience, IndianPatience},
    {kovUpdateKleineNapoleon, KleineNapoleon},
    {kovUpdateKnittingPairs, KnittingPairs},
    {kovUpdateMissMilligan, MissMilligan},
    {kovUpdateMoojub, Moojub},
    {kovUpdateNumeration, Numeration},
    {kovUpdateOctave, Octave},
    {kovUpdateScorpionTowers, ScorpionTowers},
    {kovUpdateSolidSquare, SolidSquare},
    {kovUpdateSuspenseful, Suspenseful},
    {kovUpdateTerrace, Terrace},
    {kovUpdateTrapdoor, Trapdoor},
    {kovUpdateTwoCastles, TwoCastles},
};

constexpr bool RowsInCodeOrder()
{
    for (size_t i = 0; i < std::size(kUpdateRules); ++i)
        if (kUpdateRules[i].code != i)
            return false;
    return true;
}
static_assert(RowsInCodeOrder(), "every UPDATE code has its row at its own index");
static_assert(std::size(kUpdateRules) == kovUpdateTwoCastles + 1, "every UPDATE code has a row");

} // namespace

void kovSolitaireGame::DoUpdate()
{
    // Whatever changed the table has answered, or made stale, the hint to click the stock.
    ClearPointedStock();
    const bool shown = graphics != nullptr && !graphics->suspended;
    if (shown)
        for (int32_t p = 0; p < pileCount; ++p)
            if (piles[p]->redrawPending && !piles[p]->IsEmpty()) {
                graphics->DrawPile(piles[p]);
                piles[p]->redrawPending = 0;
            }
    ApplyUpdateRule();
    if (shown)
        for (int32_t p = 0; p < pileCount; ++p)
            piles[p]->DrawHighlight(graphics);
    ShowPileRules(nullptr);
}

void kovSolitaireGame::ApplyUpdateRule()
{
    // Codes without a row do nothing.
    if (update >= std::size(kUpdateRules))
        return;
    const Table table{*this,
                      graphics,
                      graphics != nullptr && !graphics->suspended,
                      stockCount > 0 ? stocks[0] : nullptr,
                      wasteCount > 0 ? wastes[0] : nullptr,
                      reserveCount > 0 ? reserves[0] : nullptr};
    kUpdateRules[update].run(table);
}
