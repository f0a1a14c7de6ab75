// The game's per-kind legality tests and target searches: the fills that the FORCE rules make
// onto empty places, runs of equal rank, the four FIND orders, the redeal of the waste and the
// click that a refused drop turns into.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovOverride.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

namespace {

using Loc = kovLocation;

// The kinds (bit per location kind) from which a FORCE rule fills an empty store.
uint32_t SpaceFillSources(uint32_t force)
{
    // One bit per location kind, so a rule with several sources is the OR of their bits and the
    // caller can test any kind with one AND.
    constexpr uint32_t stock = 1u << Loc::kStock, store = 1u << Loc::kStore;
    constexpr uint32_t reserve = 1u << Loc::kReserve, waste = 1u << Loc::kWaste;
    switch (force) {
        case kovForceFillSpaceFromStock:
        case kovForceFillSpaceFromStock2:
        case kovForceFillSpaceFromStock3:
        case kovForceFillSpaceFromStock4:
        case kovForceFillSpaceFromStockAndReveal:
        case kovForceIndianPatience:
        case kovForceTerrace:
        // These two fill spaces from the stock as well; without them their own moves would
        // fail the test again when they are undone or replayed.
        case kovForceInterment:
        case kovForceMonaco: return stock;
        case kovForceFillSpaceFromStockWaste:
        case kovForceFillSpaceFromWasteStock:
        case kovForceFillSpaceFromWasteStock4:
        case kovForceFillSpaceFromWasteStock6:
        case kovForceFillSpaceFromStockWasteAndReveal:
        case kovForceSimplex: return stock | waste;
        case kovForceFillSpaceFromWaste:
        case kovForceQC: return waste;
        case kovForceBritishConstitution: return store | waste;
        case kovForceFort: return stock | reserve | waste;
        case kovForcePigtail: return stock | reserve;
        case kovForceFillSpaceFromReserve:
        case kovForceFillSpaceFromReserveReveal:
        case kovForceHeadsAndTails:
        case kovForceSeniorWrangler: return reserve;
        case kovForceTetsol: return stock | store;
        // A code that fills no spaces yields an empty mask, so the caller's AND fails for every
        // source and the later tests decide.
        default: return 0;
    }
}

// Everything a scratch pick-up of equal ranks needs; made once for the program.
kovGroup& SameRankScratch()
{
    // The one group is shared by all calls, so a user must clear it before picking up and again
    // when done, and must not use it while another use is in progress.
    static kovGroup scratch(kovSolitaireGame::kScratchCapacity);
    return scratch;
}

// Swaps a pile's rule to "same rank, any suit, no end" for the length of a scope.
class SameRankRule {
public:
    // The whole rule is copied before anything is overwritten. The terminus needs its own copy
    // because it is a field of the pile, not of the rule.
    SameRankRule(kovPile* pile, kovPileRule& rule) : pile(pile), rule(rule), saved(rule)
    {
        terminus = pile->terminus;
        rule.sequence = kovSequenceSame;
        rule.pattern = kovPatternNone;
        pile->terminus = kovRankNone;
    }
    ~SameRankRule()
    {
        // Only the fields the constructor changed are put back; the rest of the rule, such as its
        // max and step, stays in force throughout.
        rule.sequence = saved.sequence;
        rule.pattern = saved.pattern;
        pile->terminus = terminus;
    }
    // A copy would restore the same pile a second time when it went out of scope.
    SameRankRule(const SameRankRule&) = delete;
    SameRankRule& operator=(const SameRankRule&) = delete;

private:
    kovPile* pile;
    // A reference to the pile's own move or build rule, so the pile's tests see the change at
    // once.
    kovPileRule& rule;
    kovPileRule saved;
    uint32_t terminus = 0;
};

} // namespace

// The exceptions of the game's FORCE and kludge codes are tried first and each can only allow a
// move early; what none of them allows goes to the general rules at the end.
bool kovSolitaireGame::IsCardsMoveLegal(const kovLocation& source, const kovLocation& target)
{
    // Comes first because the early acceptances below do not look at the target's place again.
    if (!IsNextFreeLocation(target))
        return false;
    const uint32_t from = source.kind;
    if (from == Loc::kStock && target.kind == Loc::kWaste)
        return true;
    if (target.kind == Loc::kStore) {
        if (target.index == 0) {
            // Masking with 31 keeps the shift within 32 bits, but it would let a kind of 33 read
            // the bit of kind 1. The range test on the kind rules that out.
            if ((SpaceFillSources(force) & (1u << (from & 31))) != 0 && from >= Loc::kStock &&
                from <= Loc::kSymbol)
                return true;
            if (from == Loc::kStore) {
                // Right means the neighbour below in number: pile 3 may fill an empty pile 4.
                if (force == kovForceMoveTableauRight && source.pile + 1 == target.pile)
                    return true;
                // Left is the mirror case: pile 4 may fill an empty pile 3. Adding to the target
                // avoids subtracting from a pile number of 0.
                if (force == kovForceMoveTableauLeft && source.pile == target.pile + 1)
                    return true;
                // Accordion piles may also jump a place when they move left.
                if ((force == kovForceMoveTableauLeft || force == kovForceMoveTableauRight) &&
                    (legality == kovLegalityAccordion || legality == kovLegalityMarriage) &&
                    source.pile == target.pile + 2)
                    return true;
            }
        }
        // This test stands outside the index 0 block, so these codes also accept a stock card on a
        // store that already holds cards. A second card can thus follow the first onto the same
        // pile.
        if (from == Loc::kStock &&
            (force == kovForceFillSpaceFromStock2 || force == kovForceFillSpaceFromStock3 ||
             force == kovForceFillSpaceFromStock4 || force == kovForceFillSpaceFromWasteStock4 ||
             force == kovForceFillSpaceFromWasteStock6))
            return true;
    }
    bool toGeneric = false;
    if (target.kind == Loc::kReserve) {
        if ((force == kovForceFillReserveFromWasteStock ||
             force == kovForceFillReserveFromStockWaste || force == kovForceFillReserveFromStock ||
             force == kovForceHiddenTreasures) &&
            (from == Loc::kStock || from == Loc::kWaste))
            return true;
        // Under this code a stock card always fits a reserve, while a card from elsewhere must
        // still pass the general rules.
        if (force == kovForceOctave) {
            if (from == Loc::kStock)
                return true;
            toGeneric = true;
        }
    }
    if (!toGeneric) {
        if (force == kovForceInterment) {
            // One way only: reserve 0 feeds the other reserves, and none of them gains the right
            // to move back.
            if (from == Loc::kReserve && target.kind == Loc::kReserve && source.pile == 0 &&
                target.pile != 0)
                return true;
        } else if (force == kovForceIndianPatience) {
            // Wider than the space fill above: the stock card may go on any store, empty or not.
            if (from == Loc::kStock && target.kind == Loc::kStore)
                return true;
        } else if (force == kovForceSeniorWrangler) {
            // Reserve 2 may go to foundation 2 by this rule, but to foundation 3 only if the
            // general rules agree.
            if (from == Loc::kReserve && target.kind == Loc::kFoundation &&
                source.pile == target.pile)
                return true;
        } else if (force == kovForceSimplex && from == Loc::kStore &&
                   target.kind == Loc::kFoundation) {
            const kovPile* store = PileAt(Loc::kStore, static_cast<int32_t>(source.pile));
            if (store == nullptr)
                return false;
            // Exactly four cards taken from the bottom one up go without a test of rank or suit.
            // With five cards, or a source index of 1, the general rules decide.
            if (store->GetCount() == 4 && source.index == 0)
                return true;
        }
    }
    if (IsFoundationSwap(source, target))
        return true;
    if (kludge == kovKludgeOrSameRank && IsSameRankMoveLegal(source, target))
        return true;
    return kovSolitaireRules::IsCardsMoveLegal(source, target);
}

// Tries the move on the scratch group in two halves, lifting and dropping. Each half may pass by
// the pile's own rule or by the same-rank rule, so a run lifted under one may be dropped under the
// other.
bool kovSolitaireGame::IsSameRankMoveLegal(const kovLocation& source, const kovLocation& target)
{
    if (source.SamePile(target) || source.kind != Loc::kStore || target.kind != Loc::kStore)
        return false;
    kovPile* from = PileAt(Loc::kStore, static_cast<int32_t>(source.pile));
    kovPile* to = PileAt(Loc::kStore, static_cast<int32_t>(target.pile));
    if (from == nullptr || to == nullptr)
        return false;
    kovGroup& scratch = SameRankScratch();
    scratch.Clear();
    const int32_t index = static_cast<int32_t>(source.index);
    bool picked = from->PickUp(index, target, &scratch);
    if (!picked) {
        // The second try must start from an empty group, whatever the refused one left in it.
        scratch.Clear();
        // Lifting is judged by the move rule, so that is the one swapped. The guard ends with this
        // block, before the drop is tested.
        const SameRankRule same(from, from->move);
        picked = from->PickUp(index, target, &scratch);
    }
    bool dropped = false;
    if (picked) {
        const int32_t at = static_cast<int32_t>(target.index);
        dropped = to->CanDrop(at, &scratch, source);
        if (!dropped) {
            // Dropping is judged by the target's build rule, so here that one is swapped instead.
            const SameRankRule same(to, to->build);
            dropped = to->CanDrop(at, &scratch, source);
        }
    }
    // The group outlives this call, so it must not keep the cards of a finished test, passed or
    // failed.
    scratch.Clear();
    return picked && dropped;
}

bool kovSolitaireGame::IsCardOperationLegal(uint32_t serial, uint32_t operation)
{
    // A serial above INT32_MAX would turn negative as a signed 32-bit number. The operation test
    // accepts everything from kTurnUp to kTurnDown, so it relies on the order of those codes.
    if (serial > INT32_MAX || operation < kovMove::kTurnUp || operation > kovMove::kTurnDown)
        return false;
    return kovSolitaireRules::IsCardOperationLegal(serial, operation);
}

bool kovSolitaireGame::IsCompoundMoveLegal(uint32_t count, const kovMove* moves)
{
    if (count < 1 || moves == nullptr)
        return false;
    return kovSolitaireRules::IsCompoundMoveLegal(count, moves);
}

bool kovSolitaireGame::CheckMoveTarget(kovMove& move)
{
    return kovSolitaireRules::CheckMoveTarget(move);
}

bool kovSolitaireGame::IsLocationPairLegal(const kovLocation& first, const kovLocation& second)
{
    return kovSolitaireRules::IsLocationPairLegal(first, second);
}

// --- target searches ---------------------------------------------------------------------------

bool kovSolitaireGame::FindTargetPile(kovMove& move)
{
    switch (findType) {
        case kovFindNonSpace: return FindNonSpaceTarget(move);
        case kovFindInSuit: return FindInSuitTarget(move);
        // Differs from the default only in resetting the start, so an earlier search has no effect
        // on where this one begins.
        case kovFindLeftmost: storeSearchStart = 0; return kovSolitaireRules::FindTargetPile(move);
        case kovFindStepping: return FindSteppingTarget(move);
        default: return kovSolitaireRules::FindTargetPile(move);
    }
}

namespace {

// One pass over the stores from the variant start; each store that refuses moves the start on.
template <class Accept>
bool StorePass(kovSolitaireGame& game, kovMove& move, Accept accept)
{
    // Also keeps the modulo below from dividing by zero.
    if (game.storeCount <= 0)
        return false;
    const uint32_t n = static_cast<uint32_t>(game.storeCount);
    for (uint32_t tries = 0; tries < n; ++tries) {
        // Brings a start left over from a larger number of stores back into range.
        game.variantStoreSearchStart %= n;
        kovPile* store = game.stores[game.variantStoreSearchStart];
        // On success the start stays at this store, so the next pass tries it first. With four
        // stores and a start of 3 the order is 3, 0, 1, 2; a hit at 1 leaves the start at 1, and
        // four refusals bring it back to 3.
        if (!store->IsEmpty() && accept(store) && game.TryTarget(store, move))
            return true;
        game.variantStoreSearchStart = (game.variantStoreSearchStart + 1) % n;
    }
    return false;
}

// A template because an array of pointers to a derived pile does not convert to an array of
// pointers to kovPile.
template <class Kind>
bool TryEach(kovSolitaireGame& game, Kind* const* piles, int32_t count, kovMove& move)
{
    for (int32_t i = 0; i < count; ++i)
        if (game.TryTarget(piles[i], move))
            return true;
    return false;
}

} // namespace

bool kovSolitaireGame::FindNonSpaceTarget(kovMove& move)
{
    auto any = [](const kovPile*) { return true; };
    // The order is the preference: foundations, then stores with cards. Empty stores get no try
    // before the general search.
    return TryEach(*this, foundations, foundationCount, move) || StorePass(*this, move, any) ||
           kovSolitaireRules::FindTargetPile(move);
}

bool kovSolitaireGame::FindInSuitTarget(kovMove& move)
{
    if (TryEach(*this, foundations, foundationCount, move))
        return true;
    // The bottom card of the selection is the one that would touch the target's top card, so its
    // suit is the one to match. With nothing selected the suit pass is skipped.
    const kovCard* bottom = selectionGroup.BottomCard();
    if (bottom != nullptr) {
        const int32_t suit = bottom->GetSuit();
        auto inSuit = [suit](const kovPile* store) {
            return store->TopCard() != nullptr && store->TopCard()->GetSuit() == suit;
        };
        if (StorePass(*this, move, inSuit))
            return true;
    }
    auto any = [](const kovPile*) { return true; };
    // A failed suit pass has gone full circle, so this pass begins at the same store and now takes
    // any suit.
    return StorePass(*this, move, any) || kovSolitaireRules::FindTargetPile(move);
}

bool kovSolitaireGame::FindSteppingTarget(kovMove& move)
{
    if (TryEach(*this, foundations, foundationCount, move))
        return true;
    auto any = [](const kovPile*) { return true; };
    if (StorePass(*this, move, any))
        return true;
    // Reserves are tried only when the selection starts at the bottom card of a store, so that the
    // move would empty that store.
    if (selectionLocation.kind == Loc::kStore && selectionLocation.index == 0 &&
        TryEach(*this, reserves, reserveCount, move))
        return true;
    return kovSolitaireRules::FindTargetPile(move);
}

// --- redeal and the click of a refused drop ------------------------------------------------------

void kovSolitaireGame::Redeal(bool animate) { RedealWasteToStock(animate); }

void kovSolitaireGame::RedealWasteToStock(bool animate)
{
    kovPile* stock = PileAt(Loc::kStock, 0);
    if (stock == nullptr)
        return;
    // The redeal is counted before the waste is looked at, so it counts even when the waste is
    // empty or absent. The marker is redrawn after the count has changed.
    stock->CountRedeal();
    stock->DrawMarker(graphics);
    kovPile* waste = PileAt(Loc::kWaste, 0);
    // Cards leave from the top: a waste of A, B, C with C on top reaches the stock in the order C,
    // B, A.
    while (waste != nullptr && !waste->IsEmpty()) {
        kovCard* card = waste->TopCard();
        waste->RemoveTop();
        kovGroup one(card);
        // Read before the card is hidden below.
        const bool shown = graphics != nullptr && card->shown;
        if (animate && graphics != nullptr) {
            graphics->HideCard(card);
            graphics->BeginDrag(&one);
        } else if (shown) {
            graphics->HideCard(card);
        }
        // Dealing does not depend on the view; without graphics the cards still change piles and
        // only the drawing is left out.
        stock->DealFrom(&one);
        if (graphics != nullptr) {
            if (animate)
                graphics->AnimateGroup(&one, 5, 4);
            graphics->DrawCard(card);
        }
        if (animate)
            gAudio.PlayCard();
    }
    // Once for the whole pile, after the last card has arrived.
    stock->Layout();
}

void kovSolitaireGame::ClickCardAtBasic(const clPoint& point)
{
    // A drag that went nowhere is a click on the pressed card, but never spends the one
    // card-to-top move of these games.
    const bool spendsMove = kludge == kovKludgeMerci || kludge == kovKludgeDraw;
    // For the other kludges this writes back the value already there, so nothing changes. The cast
    // gives both arms of the choice the same type.
    const kovOverride<uint32_t> noMove(kludge, spendsMove ? uint32_t(kovKludgeNone) : kludge);
    // Must run while noMove is in scope, since the click is meant to see the replaced kludge.
    OnRightMouseDown(point);
}
