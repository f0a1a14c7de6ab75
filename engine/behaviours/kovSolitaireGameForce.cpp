// The FORCE rules: the housekeeping a game does by itself after every recorded move (turning
// up exposed cards, filling spaces, sliding piles together, removing completed sets). Every
// change is a move of its own folded into the move that caused it, so one undo takes back the
// player's move with everything that followed from it, and redo and replay repeat both.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "table/kovAudio.h"

#include <cstdint>

namespace {

// The stock action that compacts the tableau and fills it from the stock.
constexpr uint32_t kActionFillMonteCarlo = 32;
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

} // namespace

// --- single moves ------------------------------------------------------------------------------

bool kovSolitaireGame::ForceMoveCards(kovPile* from, uint32_t index, kovPile* to)
{
    if (from == nullptr || to == nullptr || from == to || index >= from->GetCount())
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
    ExecuteMergedMove(&move, false);
    return to->GetCount() > before;
}

bool kovSolitaireGame::ForceMoveTop(kovPile* from, kovPile* to)
{
    return HasCards(from) && ForceMoveCards(from, from->TopIndex(), to);
}

void kovSolitaireGame::ForceTurnUp(kovPile* pile)
{
    if (!TopFaceDown(pile))
        return;
    kovMove move;
    move.MakeCardOperation(static_cast<uint32_t>(pile->TopCard()->serial), kovMove::kTurnUp);
    ExecuteMergedMove(&move, false);
}

kovPile* kovSolitaireGame::FirstEmptyStore() const
{
    for (int32_t i = 0; i < storeCount; ++i)
        if (stores[i]->IsEmpty())
            return stores[i];
    return nullptr;
}

bool kovSolitaireGame::DropRuleTakes(kovPile* target, kovPile* source, uint32_t index)
{
    if (target == nullptr || source == nullptr || index >= source->GetCount())
        return false;
    // The trial group only points at the cards; the rotated flag it stamps is put back.
    trialGroup.Clear();
    const uint32_t count = source->GetCount() - index;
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

// --- building blocks ---------------------------------------------------------------------------

void kovSolitaireGame::RevealTableauTops()
{
    for (int32_t i = 0; i < storeCount; ++i)
        ForceTurnUp(stores[i]);
}

void kovSolitaireGame::RevealReserveTops()
{
    for (int32_t i = 0; i < reserveCount; ++i)
        ForceTurnUp(reserves[i]);
}

void kovSolitaireGame::FillSpaceFromStock(bool wasteFallback, uint32_t perSpace)
{
    if (stockCount <= 0)
        return;
    AutoPlayOff off(autoPlayType);
    // Every pass fills one space or ends, and the stock only shrinks: at most one pass per
    // store and one more.
    for (int32_t pass = 0; pass <= storeCount; ++pass) {
        kovPile* space = FirstEmptyStore();
        if (space == nullptr)
            return;
        for (uint32_t k = 0; k < perSpace; ++k) {
            kovPile* stock = Fullest(stocks, stockCount);
            if (stock->IsEmpty()) {
                if (wasteFallback)
                    FillSpaceFromWaste(false);
                return;
            }
            if (!ForceMoveTop(stock, space))
                return;
        }
    }
}

void kovSolitaireGame::FillSpaceFromWaste(bool stockFallback)
{
    if (wasteCount <= 0)
        return;
    AutoPlayOff off(autoPlayType);
    for (int32_t pass = 0; pass <= storeCount; ++pass) {
        kovPile* waste = Fullest(wastes, wasteCount);
        if (waste->IsEmpty()) {
            if (stockFallback)
                FillSpaceFromStock(false, 1);
            return;
        }
        kovPile* space = FirstEmptyStore();
        if (space == nullptr || !ForceMoveTop(waste, space))
            return;
    }
}

void kovSolitaireGame::FillSpaceFromWasteStock(uint32_t perSpace)
{
    if (wasteCount <= 0 || stockCount <= 0)
        return;
    AutoPlayOff off(autoPlayType);
    for (int32_t pass = 0; pass <= storeCount; ++pass) {
        if (wastes[0]->IsEmpty() && stocks[0]->IsEmpty())
            return;
        kovPile* space = FirstEmptyStore();
        if (space == nullptr)
            return;
        for (uint32_t k = 0; k < perSpace; ++k) {
            kovPile* source = FirstWithCards(wastes[0], stocks[0]);
            if (source == nullptr)
                break;
            if (!ForceMoveTop(source, space))
                return;
        }
    }
}

void kovSolitaireGame::FillSpaceFromReserve()
{
    if (reserveCount <= 0)
        return;
    kovPile* reserve = Fullest(reserves, reserveCount);
    kovPile* space = FirstEmptyStore();
    if (HasCards(reserve) && space != nullptr)
        ForceMoveTop(reserve, space);
}

namespace {

template <class Reserve>
kovPile* FirstEmptyOf(Reserve* const* piles, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (piles[i]->IsEmpty())
            return piles[i];
    return nullptr;
}

} // namespace

void kovSolitaireGame::FillReserveFromWasteStock()
{
    if (wasteCount <= 0 || stockCount <= 0)
        return;
    kovPile* source = FirstWithCards(wastes[0], stocks[0]);
    kovPile* reserve = FirstEmptyOf(reserves, reserveCount);
    if (source != nullptr && reserve != nullptr)
        ForceMoveTop(source, reserve);
}

void kovSolitaireGame::FillReserveFromStockWaste()
{
    if (wasteCount <= 0 || stockCount <= 0)
        return;
    kovPile* source = FirstWithCards(stocks[0], wastes[0]);
    kovPile* reserve = FirstEmptyOf(reserves, reserveCount);
    if (source != nullptr && reserve != nullptr)
        ForceMoveTop(source, reserve);
}

void kovSolitaireGame::FillReserveFromStock()
{
    if (stockCount <= 0)
        return;
    for (int32_t i = 0; i < reserveCount && HasCards(stocks[0]); ++i)
        if (reserves[i]->IsEmpty())
            ForceMoveTop(stocks[0], reserves[i]);
}

// --- the rules ---------------------------------------------------------------------------------

void kovSolitaireGame::DoForce()
{
    switch (force) {
        case kovForceRevealTopCard: RevealTableauTops(); break;
        case kovForceRevealTopReserve: RevealReserveTops(); break;
        case kovForceRevealTableauRow: ForceRevealRow(); break;
        case kovForceFillSpaceFromReserve: FillSpaceFromReserve(); break;
        case kovForceFillSpaceFromReserveReveal:
            FillSpaceFromReserve();
            FillSpaceFromReserve();
            RevealTableauTops();
            break;
        case kovForceFillSpaceFromStock: FillSpaceFromStock(false, 1); break;
        case kovForceFillSpaceFromStock2: FillSpaceFromStock(false, 2); break;
        case kovForceFillSpaceFromStock3: FillSpaceFromStock(false, 3); break;
        case kovForceFillSpaceFromStock4: FillSpaceFromStock(false, 4); break;
        case kovForceFillSpaceFromStockWaste: FillSpaceFromStock(true, 1); break;
        case kovForceFillSpaceFromWaste: FillSpaceFromWaste(false); break;
        case kovForceFillSpaceFromWasteStock: FillSpaceFromWaste(true); break;
        case kovForceFillSpaceFromWasteStock4: FillSpaceFromWasteStock(4); break;
        case kovForceFillSpaceFromWasteStock6: FillSpaceFromWasteStock(6); break;
        case kovForceFillSpaceFromStockAndReveal:
            FillSpaceFromStock(false, 1);
            RevealTableauTops();
            break;
        case kovForceFillSpaceFromStockWasteAndReveal:
            FillSpaceFromStock(true, 1);
            RevealTableauTops();
            break;
        case kovForceFillReserveFromWasteStock: FillReserveFromWasteStock(); break;
        case kovForceFillReserveFromStockWaste: FillReserveFromStockWaste(); break;
        case kovForceFillReserveFromStock: FillReserveFromStock(); break;
        case kovForceMoveTableauLeft: ForceSlideTableau(true); break;
        case kovForceMoveTableauRight: ForceSlideTableau(false); break;
        case kovForceRemoveRankSet: ForceRemoveRankSet(); break;
        case kovForceBritishConstitution: ForceBritishConstitution(); break;
        case kovForceClock: ForceClock(); break;
        case kovForceFort: ForceFort(true); break;
        case kovForceFoursome: ForceFoursome(); break;
        case kovForceHeadsAndTails: ForceHeadsAndTails(); break;
        case kovForceHiddenTreasures: ForceHiddenTreasures(); break;
        case kovForceIndianPatience: ForceIndianPatience(); break;
        case kovForceInterment: ForceInterment(); break;
        case kovForceMonaco:
            if (FirstEmptyStore() != nullptr) {
                kovMove action;
                action.MakeAction(kActionFillMonteCarlo);
                ExecuteMergedMove(&action, false);
                FillSpaceFromStock(false, 1);
            }
            break;
        case kovForceOctave:
            if (stockCount > 0 && !stocks[0]->CanRedeal())
                FillReserveFromStock();
            break;
        case kovForcePigtail: ForceFort(false); break;
        case kovForceQC: ForceQC(); break;
        case kovForceSeniorWrangler: ForceSeniorWrangler(); break;
        case kovForceSimplex: ForceSimplex(); break;
        case kovForceSuspenseful: ForceSuspenseful(); break;
        case kovForceTerrace:
            // Right after the first move of the deal: the moves in force, so that a first move
            // played again after undoing back to the start fills again.
            if (moves != nullptr && moves->GetCursor() == 1) {
                FillSpaceFromStock(false, 1);
                // The stock's cards come face down; the piles they fill are played face up.
                for (int32_t i = 0; i < storeCount; ++i)
                    ForceTurnUp(stores[i]);
            }
            break;
        case kovForceTetsol: ForceTetsol(); break;
        case kovForceUndercover: ForceUndercover(false); break;
        case kovForceUndercoverEasy: ForceUndercover(true); break;
        default: break;
    }
}

void kovSolitaireGame::ForceRevealRow()
{
    if (storeCount <= 0)
        return;
    for (int32_t i = 0; i < storeCount; ++i)
        if (!TopFaceDown(stores[i]))
            return;
    RevealTableauTops();
}

void kovSolitaireGame::ForceSlideTableau(bool left)
{
    // The face-up run on top of a pile, from its lowest face-up card.
    auto runStart = [](const kovPile* pile) {
        uint32_t start = pile->GetCount();
        while (start > 0 && pile->CardAt(start - 1)->faceDown == 0)
            --start;
        return start;
    };
    int32_t space = -1;
    for (int32_t k = 0; k < storeCount && space < 0; ++k) {
        const int32_t i = left ? k : storeCount - 1 - k;
        if (stores[i]->IsEmpty())
            space = i;
    }
    const int32_t last = left ? storeCount - 1 : 0;
    if (space >= 0 && space != last) {
        const int32_t step = left ? 1 : -1;
        for (int32_t j = space + step; j >= 0 && j < storeCount; j += step) {
            kovPile* pile = stores[j];
            if (pile->IsEmpty())
                continue;
            const uint32_t start = runStart(pile);
            if (start >= pile->GetCount() || !ForceMoveCards(pile, start, stores[space]))
                break;
            if (!pile->IsEmpty())
                break;
            space += step;
        }
    }
    RevealTableauTops();
}

void kovSolitaireGame::ForceRemoveRankSet()
{
    if (storeCount <= 0 || wasteCount <= 0 || stores[0]->IsEmpty())
        return;
    const int32_t rank = stores[0]->TopCard()->GetRank();
    for (int32_t i = 0; i < storeCount; ++i)
        if (stores[i]->IsEmpty() || stores[i]->TopCard()->GetRank() != rank)
            return;
    for (int32_t i = 0; i < storeCount; ++i)
        ForceMoveTop(stores[i], wastes[0]);
}

void kovSolitaireGame::ForceBritishConstitution()
{
    constexpr int32_t kFirstFreeRow = 24;
    if (wasteCount <= 0 || wastes[0]->IsEmpty())
        return;
    kovPile* space = nullptr;
    for (int32_t i = kFirstFreeRow; i < storeCount && space == nullptr; ++i)
        if (stores[i]->IsEmpty())
            space = stores[i];
    if (space == nullptr || !ForceMoveTop(wastes[0], space))
        return;
    if (wastes[0]->IsEmpty() && stockCount > 0 && HasCards(stocks[0]))
        ForceMoveTop(stocks[0], wastes[0]);
}

void kovSolitaireGame::ForceClock()
{
    bool lost = false;
    for (int32_t i = 0; i < storeCount; ++i) {
        kovPile* pile = stores[i];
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
            ExecuteMergedMove(&toBottom, false);
            if (pile->TopCard() == top)
                break;
            ForceTurnUp(pile);
        }
    }
    if (lost && !IsWonSameRank()) {
        GetApplicationPort().ShowMessage("This game is lost!");
        GameLost();
    }
}

void kovSolitaireGame::ForceFort(bool fromWaste)
{
    // Fort fills from the reserve, the waste or the stock; Pigtail from the reserve or the stock.
    if (reserveCount <= 0 || stockCount <= 0 || storeCount <= 0 || (fromWaste && wasteCount <= 0))
        return;
    for (int32_t i = 0; i < storeCount; ++i) {
        kovPile* space = stores[i];
        if (!space->IsEmpty())
            continue;
        kovPile* source = nullptr;
        if (space->GetCapacity() == 1)
            source = reserves[0];
        else if (fromWaste && HasCards(wastes[0]))
            source = wastes[0];
        else
            source = stocks[0];
        ForceMoveTop(source, space);
    }
}

void kovSolitaireGame::ForceFoursome()
{
    if (reserveCount <= 0 || reserves[0]->IsEmpty())
        return;
    const int32_t rank = reserves[0]->TopCard()->GetRank();
    uint32_t serials[kovMove::kMaxCardSet];
    uint32_t count = 0;
    for (int32_t i = 0; i < reserveCount; ++i) {
        const kovCard* top = reserves[i]->TopCard();
        if (top == nullptr || top->GetRank() != rank)
            return;
        if (count < kovMove::kMaxCardSet)
            serials[count++] = static_cast<uint32_t>(top->serial);
    }
    kovMove set;
    set.MakeCardSet(count, serials);
    ExecuteMergedMove(&set, false);
    gAudio.PlayMove();
}

void kovSolitaireGame::ForceHeadsAndTails()
{
    if (reserveCount <= 0)
        return;
    int32_t space = -1;
    for (int32_t i = 0; i < storeCount && space < 0; ++i)
        if (stores[i]->IsEmpty())
            space = i;
    if (space < 0)
        return;
    int32_t r = space % reserveCount;
    if (reserves[r]->IsEmpty() && r != 0)
        r -= 1;
    if (reserves[r]->IsEmpty()) {
        r = -1;
        for (int32_t i = reserveCount - 1; i >= 0 && r < 0; --i)
            if (!reserves[i]->IsEmpty())
                r = i;
    }
    if (r >= 0)
        ForceMoveTop(reserves[r], stores[space]);
}

void kovSolitaireGame::ForceHiddenTreasures()
{
    int32_t pile = -1;
    for (int32_t i = 0; i < storeCount && pile < 0; ++i)
        if (TopFaceDown(stores[i]))
            pile = i;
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
            ForceTurnUp(stores[pile]);
            if (pile == 0 && storeCount > 1)
                ForceTurnUp(stores[1]);
        }
    }
    FillReserveFromWasteStock();
}

void kovSolitaireGame::ForceIndianPatience()
{
    constexpr uint32_t kCardsPerSpace = 3;
    if (stockCount > 0) {
        AutoPlayOff off(autoPlayType);
        for (int32_t pass = 0; pass < storeCount && HasCards(stocks[0]); ++pass) {
            kovPile* space = FirstEmptyStore();
            if (space == nullptr)
                break;
            for (uint32_t k = 0; k < kCardsPerSpace && HasCards(stocks[0]); ++k) {
                space->build.sequence = kovSequenceDown;
                space->giveFilter.Reset();
                if (!ForceMoveTop(stocks[0], space))
                    break;
                if (k > 0)
                    ForceTurnUp(space);
            }
            if (space->IsEmpty())
                break;
        }
    }
    for (int32_t i = 0; i < storeCount; ++i) {
        kovPile* pile = stores[i];
        if (!TopFaceDown(pile))
            continue;
        pile->build.sequence = kovSequenceNone;
        pile->giveFilter.Clear();
        // Every foundation: equal ends would name foundation 0 alone.
        pile->giveFilter.SetFoundation(1, INT32_MAX, 0);
        ForceTurnUp(pile);
    }
}

void kovSolitaireGame::ForceInterment()
{
    FillSpaceFromStock(false, 1);
    if (reserveCount < 2)
        return;
    for (int32_t i = 1; i < reserveCount && HasCards(reserves[0]); ++i)
        if (!reserves[i]->IsFull())
            ForceMoveTop(reserves[0], reserves[i]);
}

void kovSolitaireGame::ForceQC()
{
    if (wasteCount <= 0)
        return;
    kovLocation source;
    int32_t serial = 0;
    if (HasCards(wastes[0]) && wastes[0]->GetTopLocation(source, serial)) {
        for (int32_t i = 0; i < foundationCount; ++i) {
            if (foundations[i]->IsFull())
                continue;
            kovMove move;
            move.MakeCardsMove(static_cast<uint32_t>(serial), source,
                               kovLocation(kovLocation::kFoundation, static_cast<uint32_t>(i),
                                           foundations[i]->GetCount()));
            if (IsMoveLegal(move)) {
                ExecuteMergedMove(&move, false);
                break;
            }
        }
    }
    FillSpaceFromWaste(false);
}

void kovSolitaireGame::ForceSeniorWrangler()
{
    const int32_t n = reserveCount < foundationCount ? reserveCount : foundationCount;
    for (int32_t i = 0; i < n; ++i) {
        kovPile* reserve = reserves[i];
        kovPile* foundation = foundations[i];
        if (reserve->IsEmpty() || foundation->IsFull())
            continue;
        // The bottom card alone decides; the whole reserve goes up with it.
        kovCard* bottom = reserve->CardAt(0u);
        kovLocation from;
        reserve->GetLocation(from);
        from.index = 0;
        const uint8_t rotated = bottom->rotated;
        trialGroup.Clear();
        trialGroup.AddCard(bottom);
        const bool takes =
            foundation->CanDrop(static_cast<int32_t>(foundation->GetCount()), &trialGroup, from);
        trialGroup.Clear();
        bottom->rotated = rotated;
        if (takes)
            ForceMoveCards(reserve, 0, foundation);
    }
}

void kovSolitaireGame::ForceSimplex()
{
    if (foundationCount <= 0)
        return;
    for (int32_t i = 0; i < storeCount; ++i) {
        kovPile* pile = stores[i];
        if (pile->GetCount() != kCardsPerSet ||
            foundations[0]->GetCount() + kCardsPerSet > foundations[0]->GetCapacity())
            continue;
        if (DropRuleTakes(foundations[0], pile, 0))
            ForceMoveCards(pile, 0, foundations[0]);
    }
    FillSpaceFromWaste(true);
}

void kovSolitaireGame::ForceSuspenseful()
{
    constexpr int32_t kPiles = 20;
    if (storeCount < kPiles)
        return;
    for (int32_t k = 0; k < 4; ++k)
        if (TopFaceDown(stores[k]) && stores[12 + 2 * k]->IsEmpty() &&
            stores[13 + 2 * k]->IsEmpty())
            ForceTurnUp(stores[k]);
}

void kovSolitaireGame::ForceTetsol()
{
    constexpr int32_t kRow = 3;
    int32_t p = storeCount - 1;
    // Every fill moves the column down one place or takes a stock card; bounded by the cards.
    for (uint32_t guard = 0; p >= 0 && guard < 64u * static_cast<uint32_t>(storeCount + 1);
         ++guard) {
        if (!stores[p]->IsEmpty()) {
            --p;
            continue;
        }
        bool moved = false;
        // Gravity: every pile of the column above the space falls one row, down to the second
        // row; the top row stays where it is.
        int32_t q = p;
        for (; q >= 2 * kRow; q -= kRow)
            if (HasCards(stores[q - kRow]))
                moved = ForceMoveCards(stores[q - kRow], 0, stores[q]) || moved;
        if (stockCount > 0 && HasCards(stocks[0]) && stores[q]->IsEmpty())
            moved = ForceMoveTop(stocks[0], stores[q]) || moved;
        if (!moved)
            --p;
    }
}

void kovSolitaireGame::ForceUndercover(bool easy)
{
    const int32_t n = reserveCount < foundationCount ? reserveCount : foundationCount;
    int32_t emptyFoundations = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (foundations[i]->IsEmpty())
            ++emptyFoundations;
        else
            ForceTurnUp(reserves[i]);
    }
    if (easy && emptyFoundations <= 1)
        RevealReserveTops();
    RevealTableauTops();
}
