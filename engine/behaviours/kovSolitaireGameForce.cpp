// The FORCE rules: the housekeeping a game does by itself after every recorded move (turning
// up exposed cards, filling spaces, sliding piles together, removing completed sets). Every
// change is a move of its own folded into the move that caused it, so one undo takes back the
// player's move with everything that followed from it, and redo and replay repeat both.
//
// One file-local function per FORCE code and one table from code to function (kForceRules):
// find a code's row, read its function. The members of kovSolitaireGame defined here are the
// building blocks several codes share.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "table/kovAudio.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

using Game = kovSolitaireGame;

constexpr uint32_t kCardsPerSet = 4;

// Automatic play stays off while a batch of fills runs.
class AutoPlayOff {
public:
    explicit AutoPlayOff(uint32_t& type) : type(type), saved(type) { type = kovAutoPlayNone; }
    ~AutoPlayOff() { type = saved; }
    AutoPlayOff(const AutoPlayOff&) = delete;
    AutoPlayOff& operator=(const AutoPlayOff&) = delete;

private:
    uint32_t& type;
    uint32_t saved;
};

// Of several piles of one kind, the one with the most cards; the lowest index on ties.
template <class Pile>
kovPile* Fullest(Pile* const* piles, int32_t count)
{
    kovPile* best = nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (best == nullptr || piles[i]->GetCount() > best->GetCount())
            best = piles[i];
    return best;
}

// The first empty pile of a kind, null when every one has cards.
template <class Pile>
kovPile* FirstEmptyOf(Pile* const* piles, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (piles[i]->IsEmpty())
            return piles[i];
    return nullptr;
}

kovPile* FirstEmptyStore(const Game& g) { return FirstEmptyOf(g.stores, g.storeCount); }

bool HasCards(const kovPile* pile) { return pile != nullptr && !pile->IsEmpty(); }

// The first of two piles that has cards, null when neither has.
kovPile* FirstWithCards(kovPile* first, kovPile* second)
{
    return HasCards(first) ? first : HasCards(second) ? second : nullptr;
}

bool TopFaceDown(const kovPile* pile)
{
    const kovCard* top = pile->TopCard();
    return top != nullptr && top->faceDown != 0;
}

// --- single moves ------------------------------------------------------------------------------
// Each carries out one move folded into the move in force. False when the cards did not move
// (nothing there, no room, or a move the game's rules refuse), so no fill loop can spin on a
// full pile.
//
// A replay and the verification of a saved game judge every move of the history by the game's
// rules, these too: a move the rules refuse (a LEGALITY rule that keeps a card off a space, a
// pile that does not take the card) is not made, or the game would record a history that it
// cannot replay. The rank-set removal alone records moves that only the replay lets pass.
enum class Judged { Yes, No };

bool MoveCards(Game& g, kovPile* from, uint32_t index, kovPile* to, Judged judged = Judged::Yes)
{
    if (from == nullptr || to == nullptr || from == to || index >= from->GetCount())
        return false;
    // A pile takes all the cards of a move or none: a move it has no room for would be
    // recorded although nothing moved, and its history would not replay.
    if (static_cast<uint64_t>(to->GetCount()) + (from->GetCount() - index) > to->GetCapacity())
        return false;
    const uint32_t before = to->GetCount();
    kovLocation source;
    from->GetLocation(source);
    source.index = index;
    kovLocation target;
    to->GetLocation(target);
    target.index = before;
    kovMove move;
    move.MakeCardsMove(static_cast<uint32_t>(from->CardAt(index)->serial), source, target);
    if (judged == Judged::Yes && !g.IsMoveLegal(move))
        return false;
    g.ExecuteMergedMove(&move, false);
    return to->GetCount() > before;
}

bool MoveTop(Game& g, kovPile* from, kovPile* to, Judged judged = Judged::Yes)
{
    return HasCards(from) && MoveCards(g, from, from->TopIndex(), to, judged);
}

void TurnUp(Game& g, kovPile* pile)
{
    if (!TopFaceDown(pile))
        return;
    kovMove move;
    move.MakeCardOperation(static_cast<uint32_t>(pile->TopCard()->serial), kovMove::kTurnUp);
    g.ExecuteMergedMove(&move, false);
}

} // namespace

// --- building blocks ---------------------------------------------------------------------------

void kovSolitaireGame::RevealTableauTops()
{
    for (int32_t i = 0; i < storeCount; ++i)
        TurnUp(*this, stores[i]);
}

void kovSolitaireGame::RevealReserveTops()
{
    for (int32_t i = 0; i < reserveCount; ++i)
        TurnUp(*this, reserves[i]);
}

void kovSolitaireGame::FillSpaceFromStock(StockFill fill, uint32_t cardsPerSpace)
{
    if (stockCount <= 0)
        return;
    AutoPlayOff off(autoPlayType);
    // Every pass fills one space or ends, and the stock only shrinks: at most one pass per
    // store and one more.
    for (int32_t pass = 0; pass <= storeCount; ++pass) {
        kovPile* space = FirstEmptyStore(*this);
        if (space == nullptr)
            return;
        for (uint32_t k = 0; k < cardsPerSpace; ++k) {
            kovPile* stock = Fullest(stocks, stockCount);
            if (stock->IsEmpty()) {
                if (fill == StockFill::ThenWaste)
                    FillSpaceFromWaste(WasteFill::Alone);
                return;
            }
            if (!MoveTop(*this, stock, space))
                return;
        }
    }
}

void kovSolitaireGame::FillSpaceFromWaste(WasteFill fill)
{
    if (wasteCount <= 0)
        return;
    AutoPlayOff off(autoPlayType);
    for (int32_t pass = 0; pass <= storeCount; ++pass) {
        kovPile* waste = Fullest(wastes, wasteCount);
        if (waste->IsEmpty()) {
            if (fill == WasteFill::ThenStock)
                FillSpaceFromStock(StockFill::Alone, 1);
            return;
        }
        kovPile* space = FirstEmptyStore(*this);
        if (space == nullptr || !MoveTop(*this, waste, space))
            return;
    }
}

void kovSolitaireGame::FillSpaceFromWasteStock(uint32_t cardsPerSpace)
{
    if (wasteCount <= 0 || stockCount <= 0)
        return;
    AutoPlayOff off(autoPlayType);
    for (int32_t pass = 0; pass <= storeCount; ++pass) {
        if (wastes[0]->IsEmpty() && stocks[0]->IsEmpty())
            return;
        kovPile* space = FirstEmptyStore(*this);
        if (space == nullptr)
            return;
        for (uint32_t k = 0; k < cardsPerSpace; ++k) {
            kovPile* source = FirstWithCards(wastes[0], stocks[0]);
            if (source == nullptr)
                break;
            if (!MoveTop(*this, source, space))
                return;
        }
    }
}

void kovSolitaireGame::FillSpaceFromReserve()
{
    if (reserveCount <= 0)
        return;
    kovPile* reserve = Fullest(reserves, reserveCount);
    kovPile* space = FirstEmptyStore(*this);
    if (HasCards(reserve) && space != nullptr)
        MoveTop(*this, reserve, space);
}

void kovSolitaireGame::FillReserveFromWasteStock()
{
    if (wasteCount <= 0 || stockCount <= 0)
        return;
    kovPile* source = FirstWithCards(wastes[0], stocks[0]);
    kovPile* reserve = FirstEmptyOf(reserves, reserveCount);
    if (source != nullptr && reserve != nullptr)
        MoveTop(*this, source, reserve);
}

void kovSolitaireGame::FillReserveFromStockWaste()
{
    if (wasteCount <= 0 || stockCount <= 0)
        return;
    kovPile* source = FirstWithCards(stocks[0], wastes[0]);
    kovPile* reserve = FirstEmptyOf(reserves, reserveCount);
    if (source != nullptr && reserve != nullptr)
        MoveTop(*this, source, reserve);
}

void kovSolitaireGame::FillReserveFromStock()
{
    if (stockCount <= 0)
        return;
    for (int32_t i = 0; i < reserveCount && HasCards(stocks[0]); ++i)
        if (reserves[i]->IsEmpty())
            MoveTop(*this, stocks[0], reserves[i]);
}

bool kovSolitaireGame::DropRuleTakes(kovPile* target, kovPile* source, uint32_t index,
                                     uint32_t count)
{
    if (target == nullptr || source == nullptr || index >= source->GetCount() ||
        count > source->GetCount() - index)
        return false;
    // The trial group only points at the cards; the rotated flag it stamps is put back.
    trialGroup.Clear();
    uint8_t rotated[kovGroup::kDefaultCapacity];
    for (uint32_t k = 0; k < count && k < kovGroup::kDefaultCapacity; ++k) {
        kovCard* card = source->CardAt(index + k);
        rotated[k] = card->rotated;
        trialGroup.AddCard(card);
    }
    kovLocation from;
    source->GetLocation(from);
    from.index = index;
    const bool takes = trialGroup.GetCount() == count &&
                       target->CanDrop(static_cast<int32_t>(target->GetCount()), &trialGroup, from);
    for (uint32_t k = 0; k < trialGroup.GetCount(); ++k)
        trialGroup.CardAt(k)->rotated = rotated[k];
    trialGroup.Clear();
    return takes;
}

// --- the rules ---------------------------------------------------------------------------------

namespace {

void NoForce(Game&) {}

void RevealTopCard(Game& g) { g.RevealTableauTops(); }

void RevealTopReserve(Game& g) { g.RevealReserveTops(); }

void RevealTableauRow(Game& g)
{
    if (g.storeCount <= 0)
        return;
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (!TopFaceDown(g.stores[i]))
            return;
    g.RevealTableauTops();
}

void FillSpaceFromReserve(Game& g) { g.FillSpaceFromReserve(); }

void FillSpaceFromReserveReveal(Game& g)
{
    g.FillSpaceFromReserve();
    g.FillSpaceFromReserve();
    g.RevealTableauTops();
}

template <uint32_t cardsPerSpace>
void FillSpaceFromStock(Game& g)
{
    g.FillSpaceFromStock(Game::StockFill::Alone, cardsPerSpace);
}

void FillSpaceFromStockWaste(Game& g) { g.FillSpaceFromStock(Game::StockFill::ThenWaste, 1); }

void FillSpaceFromWaste(Game& g) { g.FillSpaceFromWaste(Game::WasteFill::Alone); }

void FillSpaceFromWasteStock(Game& g) { g.FillSpaceFromWaste(Game::WasteFill::ThenStock); }

template <uint32_t cardsPerSpace>
void FillSpaceFromWasteStockBy(Game& g)
{
    g.FillSpaceFromWasteStock(cardsPerSpace);
}

void FillSpaceFromStockAndReveal(Game& g)
{
    g.FillSpaceFromStock(Game::StockFill::Alone, 1);
    g.RevealTableauTops();
}

void FillSpaceFromStockWasteAndReveal(Game& g)
{
    g.FillSpaceFromStock(Game::StockFill::ThenWaste, 1);
    g.RevealTableauTops();
}

void FillReserveFromWasteStock(Game& g) { g.FillReserveFromWasteStock(); }

void FillReserveFromStockWaste(Game& g) { g.FillReserveFromStockWaste(); }

void FillReserveFromStock(Game& g) { g.FillReserveFromStock(); }

// The side towards which the tableau piles slide into a space.
enum class Side { Left, Right };

void SlideTableau(Game& g, Side side)
{
    const bool left = side == Side::Left;
    // The face-up run on top of a pile, from its lowest face-up card.
    auto runStart = [](const kovPile* pile) {
        uint32_t start = pile->GetCount();
        while (start > 0 && pile->CardAt(start - 1)->faceDown == 0)
            --start;
        return start;
    };
    const int32_t storeCount = g.storeCount;
    int32_t space = -1;
    for (int32_t k = 0; k < storeCount && space < 0; ++k) {
        const int32_t i = left ? k : storeCount - 1 - k;
        if (g.stores[i]->IsEmpty())
            space = i;
    }
    const int32_t last = left ? storeCount - 1 : 0;
    if (space >= 0 && space != last) {
        const int32_t step = left ? 1 : -1;
        for (int32_t j = space + step; j >= 0 && j < storeCount; j += step) {
            kovPile* pile = g.stores[j];
            if (pile->IsEmpty())
                continue;
            const uint32_t start = runStart(pile);
            if (start >= pile->GetCount() || !MoveCards(g, pile, start, g.stores[space]))
                break;
            if (!pile->IsEmpty())
                break;
            space += step;
        }
    }
    g.RevealTableauTops();
}

void MoveTableauLeft(Game& g) { SlideTableau(g, Side::Left); }

void MoveTableauRight(Game& g) { SlideTableau(g, Side::Right); }

void RemoveRankSet(Game& g)
{
    if (g.storeCount <= 0 || g.wasteCount <= 0 || g.stores[0]->IsEmpty())
        return;
    const int32_t rank = g.stores[0]->TopCard()->GetRank();
    for (int32_t i = 0; i < g.storeCount; ++i)
        if (g.stores[i]->IsEmpty() || g.stores[i]->TopCard()->GetRank() != rank)
            return;
    for (int32_t i = 0; i < g.storeCount; ++i)
        MoveTop(g, g.stores[i], g.wastes[0], Judged::No);
}

void BritishConstitution(Game& g)
{
    constexpr int32_t kFirstFreeRow = 24;
    if (g.wasteCount <= 0 || g.wastes[0]->IsEmpty())
        return;
    kovPile* space = nullptr;
    for (int32_t i = kFirstFreeRow; i < g.storeCount && space == nullptr; ++i)
        if (g.stores[i]->IsEmpty())
            space = g.stores[i];
    if (space == nullptr || !MoveTop(g, g.wastes[0], space))
        return;
    if (g.wastes[0]->IsEmpty() && g.stockCount > 0 && HasCards(g.stocks[0]))
        MoveTop(g, g.stocks[0], g.wastes[0]);
}

void Clock(Game& g)
{
    bool lost = false;
    for (int32_t i = 0; i < g.storeCount; ++i) {
        kovPile* pile = g.stores[i];
        // Each turn sends a face-down card up and the base card under it: at most one turn per
        // card of the pile.
        for (uint32_t turns = 0; turns <= pile->GetCount(); ++turns) {
            const kovCard* top = pile->TopCard();
            if (top == nullptr || top->faceDown || pile->GetCount() < 2 ||
                static_cast<uint32_t>(top->GetRank()) != pile->baseRank)
                break;
            const kovCard* below = pile->CardAt(pile->TopIndex() - 1);
            if (below->faceDown == 0) {
                if (pile->baseRank == kovRankKing && pile->IsFull())
                    lost = true;
                break;
            }
            kovMove toBottom;
            toBottom.MakeCardOperation(static_cast<uint32_t>(top->serial), kovMove::kToBottom);
            g.ExecuteMergedMove(&toBottom, false);
            if (pile->TopCard() == top)
                break;
            TurnUp(g, pile);
        }
    }
    if (lost && !g.IsWonSameRank()) {
        GetApplicationPort().ShowMessage("This game is lost!");
        g.GameLost();
    }
}

// The piles an empty store of more than one card's room is filled from, in order of choice;
// a store of one card's room always takes the first reserve's top card.
enum class SpaceSources { WasteThenStock, StockOnly };

void FillSpacesFromReserveOr(Game& g, SpaceSources sources)
{
    const bool fromWaste = sources == SpaceSources::WasteThenStock;
    if (g.reserveCount <= 0 || g.stockCount <= 0 || g.storeCount <= 0 ||
        (fromWaste && g.wasteCount <= 0))
        return;
    for (int32_t i = 0; i < g.storeCount; ++i) {
        kovPile* space = g.stores[i];
        if (!space->IsEmpty())
            continue;
        kovPile* source = nullptr;
        if (space->GetCapacity() == 1)
            source = g.reserves[0];
        else if (fromWaste && HasCards(g.wastes[0]))
            source = g.wastes[0];
        else
            source = g.stocks[0];
        MoveTop(g, source, space);
    }
}

void Fort(Game& g) { FillSpacesFromReserveOr(g, SpaceSources::WasteThenStock); }

void Pigtail(Game& g) { FillSpacesFromReserveOr(g, SpaceSources::StockOnly); }

void Foursome(Game& g)
{
    if (g.reserveCount <= 0 || g.reserves[0]->IsEmpty())
        return;
    const int32_t rank = g.reserves[0]->TopCard()->GetRank();
    uint32_t serials[kovMove::kMaxCardSet];
    uint32_t count = 0;
    for (int32_t i = 0; i < g.reserveCount; ++i) {
        const kovCard* top = g.reserves[i]->TopCard();
        if (top == nullptr || top->GetRank() != rank)
            return;
        if (count < kovMove::kMaxCardSet)
            serials[count++] = static_cast<uint32_t>(top->serial);
    }
    // A set is of two cards at least: with one reserve its every card would be a set alone.
    // The rules judge it as a replay does (the reserves must run the set removal).
    kovMove set;
    set.MakeCardSet(count, serials);
    if (count < 2 || !g.IsMoveLegal(set))
        return;
    g.ExecuteMergedMove(&set, false);
    gAudio.PlayMove();
}

void HeadsAndTails(Game& g)
{
    if (g.reserveCount <= 0)
        return;
    int32_t space = -1;
    for (int32_t i = 0; i < g.storeCount && space < 0; ++i)
        if (g.stores[i]->IsEmpty())
            space = i;
    if (space < 0)
        return;
    int32_t r = space % g.reserveCount;
    if (g.reserves[r]->IsEmpty() && r != 0)
        r -= 1;
    if (g.reserves[r]->IsEmpty()) {
        r = -1;
        for (int32_t i = g.reserveCount - 1; i >= 0 && r < 0; --i)
            if (!g.reserves[i]->IsEmpty())
                r = i;
    }
    if (r >= 0)
        MoveTop(g, g.reserves[r], g.stores[space]);
}

void HiddenTreasures(Game& g)
{
    int32_t pile = -1;
    for (int32_t i = 0; i < g.storeCount && pile < 0; ++i)
        if (TopFaceDown(g.stores[i]))
            pile = i;
    kovMoveList* moves = g.GetMoves();
    if (pile >= 0 && moves != nullptr) {
        // The last move in force, read without moving the cursor.
        const kovMove* last = moves->Undo();
        if (last != nullptr)
            moves->Redo();
        if (last != nullptr && last->kind == kovMove::kCardsMove &&
            last->from.kind != kovLocation::kFoundation &&
            last->to.kind == kovLocation::kFoundation &&
            (last->to.index == 0 || (pile != 0 && last->from.kind == kovLocation::kStore &&
                                     last->from.pile == static_cast<uint32_t>(pile - 1)))) {
            TurnUp(g, g.stores[pile]);
            if (pile == 0 && g.storeCount > 1)
                TurnUp(g, g.stores[1]);
        }
    }
    g.FillReserveFromWasteStock();
}

void IndianPatience(Game& g)
{
    constexpr uint32_t kCardsPerSpace = 3;
    if (g.stockCount > 0) {
        AutoPlayOff off(g.autoPlayType);
        kovPile* stock = g.stocks[0];
        for (int32_t pass = 0; pass < g.storeCount && HasCards(stock); ++pass) {
            kovPile* space = FirstEmptyStore(g);
            if (space == nullptr)
                break;
            for (uint32_t k = 0; k < kCardsPerSpace && HasCards(stock); ++k) {
                g.KeepDealtRules(space);
                space->build.sequence = kovSequenceDown;
                space->giveFilter.Reset();
                if (!MoveTop(g, stock, space))
                    break;
                if (k > 0)
                    TurnUp(g, space);
            }
            if (space->IsEmpty())
                break;
        }
    }
    for (int32_t i = 0; i < g.storeCount; ++i) {
        kovPile* pile = g.stores[i];
        if (!TopFaceDown(pile))
            continue;
        g.KeepDealtRules(pile);
        pile->build.sequence = kovSequenceNone;
        pile->giveFilter.Clear();
        // Every foundation: equal ends would name foundation 0 alone.
        pile->giveFilter.SetFoundation(1, INT32_MAX, 0);
        TurnUp(g, pile);
    }
}

void Interment(Game& g)
{
    g.FillSpaceFromStock(Game::StockFill::Alone, 1);
    if (g.reserveCount < 2)
        return;
    for (int32_t i = 1; i < g.reserveCount && HasCards(g.reserves[0]); ++i)
        if (!g.reserves[i]->IsFull())
            MoveTop(g, g.reserves[0], g.reserves[i]);
}

void Monaco(Game& g)
{
    if (FirstEmptyStore(g) == nullptr)
        return;
    kovMove action;
    action.MakeAction(kovActionFillMonteCarlo);
    g.ExecuteMergedMove(&action, false);
    g.FillSpaceFromStock(Game::StockFill::Alone, 1);
}

void Octave(Game& g)
{
    if (g.stockCount > 0 && !g.stocks[0]->CanRedeal())
        g.FillReserveFromStock();
}

void QC(Game& g)
{
    if (g.wasteCount <= 0)
        return;
    kovLocation source;
    int32_t serial = 0;
    if (HasCards(g.wastes[0]) && g.wastes[0]->GetTopLocation(source, serial)) {
        for (int32_t i = 0; i < g.foundationCount; ++i) {
            if (g.foundations[i]->IsFull())
                continue;
            kovMove move;
            move.MakeCardsMove(static_cast<uint32_t>(serial), source,
                               kovLocation(kovLocation::kFoundation, static_cast<uint32_t>(i),
                                           g.foundations[i]->GetCount()));
            if (g.IsMoveLegal(move)) {
                g.ExecuteMergedMove(&move, false);
                break;
            }
        }
    }
    g.FillSpaceFromWaste(Game::WasteFill::Alone);
}

void SeniorWrangler(Game& g)
{
    const int32_t n = g.reserveCount < g.foundationCount ? g.reserveCount : g.foundationCount;
    for (int32_t i = 0; i < n; ++i) {
        kovPile* reserve = g.reserves[i];
        kovPile* foundation = g.foundations[i];
        if (reserve->IsEmpty() || foundation->IsFull())
            continue;
        // The bottom card alone decides; the whole reserve goes up with it.
        if (g.DropRuleTakes(foundation, reserve, 0, 1))
            MoveCards(g, reserve, 0, foundation);
    }
}

void Simplex(Game& g)
{
    if (g.foundationCount <= 0)
        return;
    kovPile* foundation = g.foundations[0];
    for (int32_t i = 0; i < g.storeCount; ++i) {
        kovPile* pile = g.stores[i];
        if (pile->GetCount() != kCardsPerSet ||
            foundation->GetCount() + kCardsPerSet > foundation->GetCapacity())
            continue;
        if (g.DropRuleTakes(foundation, pile, 0, kCardsPerSet))
            MoveCards(g, pile, 0, foundation);
    }
    g.FillSpaceFromWaste(Game::WasteFill::ThenStock);
}

void Suspenseful(Game& g)
{
    constexpr int32_t kPiles = 20;
    if (g.storeCount < kPiles)
        return;
    for (int32_t k = 0; k < 4; ++k)
        if (TopFaceDown(g.stores[k]) && g.stores[12 + 2 * k]->IsEmpty() &&
            g.stores[13 + 2 * k]->IsEmpty())
            TurnUp(g, g.stores[k]);
}

void Terrace(Game& g)
{
    // Right after the first move of the deal: the moves in force, so that a first move played
    // again after undoing back to the start fills again.
    const kovMoveList* moves = g.GetMoves();
    if (moves == nullptr || moves->GetCursor() != 1)
        return;
    g.FillSpaceFromStock(Game::StockFill::Alone, 1);
    // The stock's cards come face down; the piles they fill are played face up.
    for (int32_t i = 0; i < g.storeCount; ++i)
        TurnUp(g, g.stores[i]);
}

void Tetsol(Game& g)
{
    constexpr int32_t kRow = 3;
    int32_t p = g.storeCount - 1;
    // Every fill moves the column down one place or takes a stock card; bounded by the cards.
    for (uint32_t guard = 0; p >= 0 && guard < 64u * static_cast<uint32_t>(g.storeCount + 1);
         ++guard) {
        if (!g.stores[p]->IsEmpty()) {
            --p;
            continue;
        }
        bool moved = false;
        // Gravity: every pile of the column above the space falls one row, down to the second
        // row; the top row stays where it is.
        int32_t q = p;
        for (; q >= 2 * kRow; q -= kRow)
            if (HasCards(g.stores[q - kRow]))
                moved = MoveCards(g, g.stores[q - kRow], 0, g.stores[q]) || moved;
        if (g.stockCount > 0 && HasCards(g.stocks[0]) && g.stores[q]->IsEmpty())
            moved = MoveTop(g, g.stocks[0], g.stores[q]) || moved;
        if (!moved)
            --p;
    }
}

// Turns up the reserve top over every foundation that has cards; returns how many of those
// foundations are still empty.
int32_t RevealReservesOverStartedFoundations(Game& g)
{
    const int32_t n = g.reserveCount < g.foundationCount ? g.reserveCount : g.foundationCount;
    int32_t emptyFoundations = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (g.foundations[i]->IsEmpty())
            ++emptyFoundations;
        else
            TurnUp(g, g.reserves[i]);
    }
    return emptyFoundations;
}

void Undercover(Game& g)
{
    RevealReservesOverStartedFoundations(g);
    g.RevealTableauTops();
}

void UndercoverEasy(Game& g)
{
    if (RevealReservesOverStartedFoundations(g) <= 1)
        g.RevealReserveTops();
    g.RevealTableauTops();
}

struct ForceRow {
    uint32_t code;
    void (*run)(Game&);
};

// Row i holds code i (checked below), so a code finds its row by index.
constexpr ForceRow kForceRules[] = {
    {kovForceNone, NoForce},
    {kovForceRevealTopCard, RevealTopCard},
    {kovForceRevealTopReserve, RevealTopReserve},
    {kovForceRevealTableauRow, RevealTableauRow},
    {kovForceFillSpaceFromReserve, FillSpaceFromReserve},
    {kovForceFillSpaceFromReserveReveal, FillSpaceFromReserveReveal},
    {kovForceFillSpaceFromStock, FillSpaceFromStock<1>},
    {kovForceFillSpaceFromStock2, FillSpaceFromStock<2>},
    {kovForceFillSpaceFromStock3, FillSpaceFromStock<3>},
    {kovForceFillSpaceFromStock4, FillSpaceFromStock<4>},
    {kovForceFillSpaceFromStockWaste, FillSpaceFromStockWaste},
    {kovForceFillSpaceFromWaste, FillSpaceFromWaste},
    {kovForceFillSpaceFromWasteStock, FillSpaceFromWasteStock},
    {kovForceFillSpaceFromWasteStock4, FillSpaceFromWasteStockBy<4>},
    {kovForceFillSpaceFromWasteStock6, FillSpaceFromWasteStockBy<6>},
    {kovForceFillSpaceFromStockAndReveal, FillSpaceFromStockAndReveal},
    {kovForceFillSpaceFromStockWasteAndReveal, FillSpaceFromStockWasteAndReveal},
    {kovForceFillReserveFromWasteStock, FillReserveFromWasteStock},
    {kovForceFillReserveFromStockWaste, FillReserveFromStockWaste},
    {kovForceFillReserveFromStock, FillReserveFromStock},
    {kovForceMoveTableauLeft, MoveTableauLeft},
    {kovForceMoveTableauRight, MoveTableauRight},
    {kovForceRemoveRankSet, RemoveRankSet},
    {kovForceBritishConstitution, BritishConstitution},
    {kovForceClock, Clock},
    {kovForceFort, Fort},
    {kovForceFoursome, Foursome},
    {kovForceHeadsAndTails, HeadsAndTails},
    {kovForceHiddenTreasures, HiddenTreasures},
    {kovForceIndianPatience, IndianPatience},
    {kovForceInterment, Interment},
    {kovForceMonaco, Monaco},
    {kovForceOctave, Octave},
    {kovForcePigtail, Pigtail},
    {kovForceQC, QC},
    {kovForceSeniorWrangler, SeniorWrangler},
    {kovForceSimplex, Simplex},
    {kovForceSuspenseful, Suspenseful},
    {kovForceTerrace, Terrace},
    {kovForceTetsol, Tetsol},
    {kovForceUndercover, Undercover},
    {kovForceUndercoverEasy, UndercoverEasy},
};

constexpr bool RowsInCodeOrder()
{
    for (size_t i = 0; i < std::size(kForceRules); ++i)
        if (kForceRules[i].code != i)
            return false;
    return true;
}
static_assert(RowsInCodeOrder(), "every FORCE code has its row at its own index");
static_assert(std::size(kForceRules) == kovForceUndercoverEasy + 1, "every FORCE code has a row");

} // namespace

void kovSolitaireGame::DoForce()
{
    // Codes without a row do nothing.
    if (force < std::size(kForceRules))
        kForceRules[force].run(*this);
    // Every step recorded ends here: the table it leaves is one the moves in force have shown.
    NoteShownTable();
}
