// Carrying move records out: tested and silent (replay, verification, the player's drop),
// untested and animated by choice (the program's moves, redo), and backwards (undo).
#include "engine/model/game/kovSolitaireRules.h"

#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovPile.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

namespace {
// The cards of a move as they were before it, kept for showing them at their new place after
// the pile has taken them; and the second group of a swap. Made once, reused by every move.
kovGroup& MovedGroup()
{
    // Shared by MoveCards and MoveCardToBottom. Both clear it before filling it, so cards from an
    // earlier use cannot mix with the current ones.
    static kovGroup moved(kovGroup::kDefaultCapacity);
    return moved;
}

kovGroup& SwapGroup()
{
    // Shared by SwapFoundations, which refuses to start while it holds cards, and by the two
    // reordering methods, which clear it first. Whoever fills it has to leave it empty.
    static kovGroup swap(kovGroup::kDefaultCapacity);
    return swap;
}

// Compounds nested deeper than the limit are refused as a whole: no part of one is carried out.
bool NestsTooDeep(const kovMove& move, int depth)
{
    if (move.kind != kovMove::kCompound)
        return false;
    // A compound without sub-moves or with too large a count is refused together with the too deep
    // ones, so the loop below cannot read outside the array. The outermost compound has depth 0.
    // An empty compound passes here; ApplyMoveAt refuses it later.
    if (depth >= kovMove::kMaxStoredNesting || !move.subMoves || move.count > kovMove::kMaxCompound)
        return true;
    for (uint32_t i = 0; i < move.count; ++i)
        if (NestsTooDeep(move.subMoves[i], depth + 1))
            return true;
    return false;
}

// Room for n more cards.
bool HasRoom(const kovGroup* group, uint32_t n)
{
    // Comparing the free space with n avoids a sum that could overflow. With capacity 104 and 100
    // cards held, n = 4 fits and n = 5 does not.
    return group != nullptr && group->GetCapacity() - group->GetCount() >= n;
}
} // namespace

// These three do nothing in this class. CarryOut calls them for a location pair, for an action and
// after an ordinary cards move.
void kovSolitaireRules::Redeal(bool) {}
void kovSolitaireRules::PerformAction(uint32_t, bool) {}
void kovSolitaireRules::AfterCardsMove(const kovMove&) {}

// --- moving cards between piles -------------------------------------------------------------------

bool kovSolitaireRules::GiveFromLocation(const kovLocation& location, kovGroup* group)
{
    kovPile* pile = PileAtLocation(location);
    // Everything is tested before a card leaves the pile. With 7 cards and index 4 the group needs
    // room for 3; an index of 7 names no card and fails.
    if (pile == nullptr || location.index >= pile->GetCount() ||
        !HasRoom(group, pile->GetCount() - location.index))
        return false;
    pile->GiveCards(group, location.index);
    return true;
}

bool kovSolitaireRules::DropOnLocation(const kovLocation& location, kovGroup* group)
{
    // The location serves to find the pile; its index is not looked at here.
    kovPile* pile = PileAtLocation(location);
    if (pile == nullptr || group == nullptr || !HasRoom(pile, group->GetCount()))
        return false;
    pile->DealFrom(group);
    return true;
}

void kovSolitaireRules::ShowLeaving(kovGroup* group, bool animate)
{
    // Without animation the cards are still hidden at their old place, provided there are
    // graphics. A game without graphics changes its piles and draws nothing.
    if (animate)
        LiftCards(group);
    else if (graphics != nullptr)
        graphics->HidePile(group);
}

void kovSolitaireRules::ShowArriving(kovGroup* group, bool animate)
{
    if (animate)
        DropCards(group);
    else if (graphics != nullptr)
        graphics->DrawPile(group);
}

bool kovSolitaireRules::MoveCards(const kovLocation& source, const kovLocation& target,
                                  bool animate)
{
    kovPile* from = PileAtLocation(source);
    kovPile* to = PileAtLocation(target);
    // An empty source pile fails here too, since any index is at or above its count of 0.
    if (from == nullptr || to == nullptr || from == to || source.index >= from->GetCount())
        return false;
    // A pile that cannot take every card takes none: no card may be left in transit.
    const uint32_t n = from->GetCount() - source.index;
    // Cards left in the transfer group would be dealt onto the target along with this move's
    // cards, so a group that is not empty stops the move.
    if (!HasRoom(to, n) || !transferGroup.IsEmpty())
        return false;
    if (!GiveFromLocation(source, &transferGroup))
        return false;
    kovGroup& moved = MovedGroup();
    moved.Clear();
    // The copy has to be taken before the drop, because the transfer group hands its cards over to
    // the target pile.
    transferGroup.CopyCardsTo(&moved, 0);
    ShowLeaving(&moved, animate);
    // The result needs no test: the target pile and the room for n cards were checked above, and
    // nothing has changed the pile since.
    DropOnLocation(target, &transferGroup);
    ShowArriving(&moved, animate);
    moved.Clear();
    return true;
}

// --- special cards moves ------------------------------------------------------------------------

void kovSolitaireRules::SwapFoundations(const kovLocation& source, const kovLocation& target,
                                        bool animate)
{
    if (source.kind != kovLocation::kFoundation || target.kind != kovLocation::kFoundation)
        return;
    kovPile* from = PileAtLocation(source);
    kovPile* to = PileAtLocation(target);
    kovGroup& swap = SwapGroup();
    // Each pile is emptied before it receives, so the other pile's count is compared with its full
    // capacity and not with its free space. A refusal here leaves both piles untouched.
    if (from == nullptr || to == nullptr || from == to || from->GetCount() > to->GetCapacity() ||
        to->GetCount() > from->GetCapacity() || !transferGroup.IsEmpty() || !swap.IsEmpty())
        return;
    // Both piles give up their cards before either takes new ones; filling one earlier would mix
    // the two sets. Two groups are needed because both sets are in transit together.
    if (!from->IsEmpty())
        from->GiveCards(&transferGroup, 0);
    if (!to->IsEmpty())
        to->GiveCards(&swap, 0);
    ShowLeaving(&transferGroup, animate);
    ShowLeaving(&swap, animate);
    to->DealFrom(&transferGroup);
    from->DealFrom(&swap);
    // The piles themselves can be drawn, without a copy, because each now holds just the cards
    // that arrived.
    ShowArriving(to, animate);
    ShowArriving(from, animate);
}

void kovSolitaireRules::PerformVariantStoreMove(const kovLocation& source,
                                                const kovLocation& target, bool animate)
{
    // Without a waste the move cannot be done, as wastes[0] receives the target's cards.
    if (source.kind != kovLocation::kStore || target.kind != kovLocation::kStore || wasteCount == 0)
        return;
    kovPile* from = PileAtLocation(source);
    kovPile* to = PileAtLocation(target);
    kovPile* waste = wastes[0];
    if (from == nullptr || to == nullptr || from == to || !transferGroup.IsEmpty())
        return;
    // The target's cards go to the first waste; the source's to the target, or to the waste as
    // well when the second store leaves the third one empty.
    const bool sourceToWaste = source.pile == 1 && storeCount > 2 && stores[2]->IsEmpty();
    kovPile* destination = sourceToWaste ? waste : to;
    // The waste needs room for both steps together. With 3 cards on the target and 5 on the
    // source, it must take 8 if the source goes there as well, otherwise 3.
    const uint32_t toWaste = to->GetCount() + (sourceToWaste ? from->GetCount() : 0);
    // All room is checked before the first card moves, so the move is not given up between its two
    // steps. The target's room is measured while it still holds its own cards.
    if (!HasRoom(waste, toWaste) || (!sourceToWaste && !HasRoom(to, from->GetCount())))
        return;
    // The target is cleared first, so that the source's cards land on an empty pile. The transfer
    // group is used for both steps, one after the other.
    if (!to->IsEmpty()) {
        to->GiveCards(&transferGroup, 0);
        ShowLeaving(&transferGroup, animate);
        waste->DealFrom(&transferGroup);
        ShowArriving(waste, animate);
    }
    if (!from->IsEmpty()) {
        from->GiveCards(&transferGroup, 0);
        ShowLeaving(&transferGroup, animate);
        destination->DealFrom(&transferGroup);
        ShowArriving(destination, animate);
    }
}

// True means that the move belongs to one of the two special kinds, and the caller must then not
// carry it out as an ordinary move. It does not tell whether cards moved.
bool kovSolitaireRules::ApplySpecialCardsMove(const kovLocation& source, const kovLocation& target,
                                              bool animate)
{
    if (IsFoundationSwap(source, target)) {
        SwapFoundations(source, target, animate);
        return true;
    }
    if (IsVariantStoreMove(source, target)) {
        PerformVariantStoreMove(source, target, animate);
        return true;
    }
    return false;
}

// --- cards within their pile, pairs and sets ------------------------------------------------------

namespace {
// The first pile in list order that holds the card, and the card's index there.
kovPile* FindHolder(kovPile* const* piles, int32_t count, const kovCard* card, uint32_t& index)
{
    for (int32_t i = 0; i < count; ++i) {
        for (uint32_t n = 0; n < piles[i]->GetCount(); ++n) {
            // Cards are compared by address, so equal cards from different decks are told apart.
            // The index is written just when the card is found.
            if (piles[i]->CardAt(n) == card) {
                index = n;
                return piles[i];
            }
        }
    }
    return nullptr;
}
} // namespace

void kovSolitaireRules::LayBack(kovPile* pile)
{
    // The order in the pile has changed, so positions and blocked flags are worked out again
    // before the pile is drawn.
    pile->Layout();
    pile->UpdateBlockedFlags();
    if (graphics != nullptr)
        graphics->DrawPile(pile);
}

void kovSolitaireRules::MoveCardToTop(kovCard* card)
{
    uint32_t index = 0;
    kovPile* pile = card != nullptr ? FindHolder(piles, pileCount, card, index) : nullptr;
    // A card that is already on top needs no work. The transfer group must be empty, since index 0
    // in it has to be the card being moved.
    if (pile == nullptr || index + 1 == pile->GetCount() || !transferGroup.IsEmpty())
        return;
    kovGroup& above = SwapGroup();
    above.Clear();
    // With A B C D in the pile and B to move, the transfer group takes B C D, C D go on to the
    // second group, and the pile is put together as A C D B.
    pile->GiveCards(&transferGroup, index); // the card and those above it
    transferGroup.MoveCardsTo(&above, 1);
    above.MoveCardsTo(pile, 0);
    transferGroup.MoveCardsTo(pile, 0);
    LayBack(pile);
}

void kovSolitaireRules::MoveCardToBottom(kovCard* card)
{
    uint32_t index = 0;
    kovPile* pile = card != nullptr ? FindHolder(piles, pileCount, card, index) : nullptr;
    if (pile == nullptr || index == 0 || !transferGroup.IsEmpty())
        return;
    kovGroup& above = SwapGroup();
    kovGroup& below = MovedGroup();
    above.Clear();
    below.Clear();
    // A card on top has nothing above it, so this step is skipped for it.
    if (index + 1 < pile->GetCount())
        pile->GiveCards(&above, index + 1);
    // The cards above have already gone, so this takes the one card alone. With A B C D and C to
    // move, the groups hold D, C and A B, and the pile becomes C A B D.
    pile->GiveCards(&transferGroup, index);
    pile->GiveCards(&below, 0);
    transferGroup.MoveCardsTo(pile, 0);
    below.MoveCardsTo(pile, 0);
    above.MoveCardsTo(pile, 0);
    LayBack(pile);
}

void kovSolitaireRules::RemovePair(uint32_t a, uint32_t b)
{
    const kovCard* first = CardOfSerial(a);
    const kovCard* second = CardOfSerial(b);
    for (int32_t i = 0; i < pileCount; ++i) {
        kovPile* pile = piles[i];
        for (const kovCard* card : {first, second}) {
            kovCard* top = pile->TopCard();
            // A serial without a card is passed over; its null pointer must not be compared with
            // the top card, where it would match a null one. A card that is not on top of its pile
            // stays.
            if (card == nullptr || top != card)
                continue;
            pile->RemoveTop();
            if (graphics != nullptr)
                graphics->HideCard(top);
            pile->Layout();
        }
    }
}

void kovSolitaireRules::RemoveCardSet(const kovMove& move)
{
    // A count above the limit is treated as 0, so a bad record removes nothing and the card array
    // is not read past its end.
    const uint32_t count = move.count <= kovMove::kMaxCardSet ? move.count : 0;
    // Cards are taken in list order and have to be on top at their turn. A card covered by another
    // of the set can go if the covering one is listed before it.
    for (uint32_t n = 0; n < count; ++n) {
        const kovCard* card = CardOfSerial(move.cards[n]);
        for (int32_t i = 0; card != nullptr && i < pileCount; ++i) {
            kovCard* top = piles[i]->TopCard();
            if (top != card)
                continue;
            piles[i]->RemoveTop();
            if (graphics != nullptr)
                graphics->HideCard(top);
            piles[i]->Layout();
        }
    }
}

void kovSolitaireRules::ApplyCardOperation(uint32_t serial, uint32_t operation)
{
    kovCard* card = CardOfSerial(serial);
    if (card == nullptr)
        return;
    switch (operation) {
        case kovMove::kTurnUp:
            // Face and blocked flag change together, here and in the turn down, so that each of
            // the two operations exactly reverses the other.
            card->faceDown = 0;
            card->blocked = 0;
            if (graphics != nullptr)
                graphics->FlipCard(card);
            break;
        case kovMove::kToTop: MoveCardToTop(card); break;
        case kovMove::kToBottom: MoveCardToBottom(card); break;
        case kovMove::kTurnDown:
            card->faceDown = 1;
            card->blocked = 1;
            if (graphics != nullptr)
                graphics->ShowCardBack(card);
            break;
        default: break;
    }
}

void kovSolitaireRules::UndoCardOperation(uint32_t serial, uint32_t operation)
{
    switch (operation) {
        case kovMove::kTurnUp: ApplyCardOperation(serial, kovMove::kTurnDown); break;
        case kovMove::kTurnDown: ApplyCardOperation(serial, kovMove::kTurnUp); break;
        // Serial and operation do not tell where in the pile the card lay before, so its old place
        // cannot be worked out from them.
        case kovMove::kToTop:
        case kovMove::kToBottom: Replay(); break;
        default: break;
    }
}

// --- forwards -------------------------------------------------------------------------------------

bool kovSolitaireRules::ApplyMove(kovMove& move)
{
    // The nesting of the whole record is checked before its first part is applied, so excessive
    // depth cannot stop a move halfway.
    return !NestsTooDeep(move, 0) && ApplyMoveAt(move, 0);
}

bool kovSolitaireRules::ApplyMoveAt(kovMove& move, int depth)
{
    if (move.kind == kovMove::kCompound) {
        if (depth >= kMaxNesting || !move.subMoves || move.count == 0 ||
            move.count > kovMove::kMaxCompound)
            return false;
        // Each part is tested against the table as the parts before it left it. When one fails,
        // those already applied stay applied, and the caller learns of it from the false result.
        for (uint32_t i = 0; i < move.count; ++i)
            if (!ApplyMoveAt(move.subMoves[i], depth + 1))
                return false;
        return true;
    }
    return IsMoveLegal(move) && CarryOut(move, false, false);
}

// One move of kinds 1 to 6: played (animated where the kind animates, the redeal as asked) or
// applied silently. False when a cards move found nothing to move or no room.
bool kovSolitaireRules::CarryOut(kovMove& move, bool played, bool animate)
{
    switch (move.kind) {
        case kovMove::kCardsMove:
            // A special move ends here, without AfterCardsMove and DoUpdate.
            if (ApplySpecialCardsMove(move.from, move.to, played))
                return true;
            if (!MoveCards(move.from, move.to, played))
                return false;
            AfterCardsMove(move);
            break;
        // The redeal is animated when the move is played and animation was asked for; cards moves
        // and actions go by played alone.
        case kovMove::kLocationPair: Redeal(played && animate); break;
        case kovMove::kCardPair: RemovePair(move.value1, move.value2); break;
        case kovMove::kCardSet: RemoveCardSet(move); break;
        case kovMove::kCardOperation: ApplyCardOperation(move.value1, move.value2); break;
        case kovMove::kAction: PerformAction(move.value2, played); break;
        default: return false;
    }
    DoUpdate();
    return true;
}

void kovSolitaireRules::DoMove(kovMove& move, bool animate)
{
    // Legality is not tested on this path; the caller vouches for the move.
    if (!NestsTooDeep(move, 0))
        DoMoveAt(move, animate, 0);
}

void kovSolitaireRules::DoMoveAt(kovMove& move, bool animate, int depth)
{
    if (move.kind == kovMove::kCompound)
        DoCompound(move, animate, depth);
    else
        CarryOut(move, true, animate);
}

void kovSolitaireRules::DoCompound(kovMove& move, bool animate, int depth)
{
    if (depth >= kMaxNesting || !move.subMoves || move.count > kovMove::kMaxCompound)
        return;
    for (uint32_t i = 0; i < move.count; ++i) {
        // The sound and the refresh come between parts, not before the first: three parts give two
        // of them. The window shows each part's result before the next one starts.
        if (i > 0) {
            gAudio.PlayCard();
            GetApplicationPort().UpdatePlayWindow();
            ShowScore();
        }
        DoMoveAt(move.subMoves[i], animate, depth + 1);
    }
}

// --- backwards ------------------------------------------------------------------------------------

bool kovSolitaireRules::IsReversible(const kovMove& move)
{
    switch (move.kind) {
        case kovMove::kCardsMove:
            // These two kinds shift whole piles in two directions or onto a waste, so moving the
            // cards from the target index back would not restore the table.
            return !IsFoundationSwapBack(move.from, move.to) &&
                   !IsVariantStoreMove(move.from, move.to);
        case kovMove::kCardOperation:
            return move.value2 == kovMove::kTurnUp || move.value2 == kovMove::kTurnDown;
        case kovMove::kCompound:
            if (!move.subMoves || move.count > kovMove::kMaxCompound)
                return false;
            // Only flat compounds of reversible card moves and face turns are undone piece by piece.
            for (uint32_t i = 0; i < move.count; ++i) {
                const kovMove& part = move.subMoves[i];
                if (part.kind == kovMove::kCompound || !IsReversible(part))
                    return false;
            }
            return true;
        default: return false;
    }
}

void kovSolitaireRules::UndoMove(kovMove& move)
{
    switch (move.kind) {
        // Parts undone one by one go through UndoMove, which updates after each of them, so the
        // compound returns without the update below.
        case kovMove::kCompound: UndoCompound(move); return;
        case kovMove::kCardsMove:
            if (!IsReversible(move)) {
                Replay();
            } else {
                // The cards from the target index up go back where they came from.
                kovLocation source = move.to;
                kovLocation target = move.from;
                kovPile* back = PileAtLocation(target);
                if (back != nullptr)
                    target.index = back->GetCount();
                MoveCards(source, target, gOptions.undoanimation);
            }
            break;
        case kovMove::kCardOperation: UndoCardOperation(move.value1, move.value2); break;
        case kovMove::kLocationPair:
        case kovMove::kCardPair:
        case kovMove::kCardSet:
        case kovMove::kAction: Replay(); break;
        default: return;
    }
    DoUpdate();
    ShowScore();
}

void kovSolitaireRules::UndoCompound(kovMove& move)
{
    // One part that cannot be reversed sends the whole compound to Replay before any part has been
    // touched.
    if (!IsReversible(move)) {
        Replay();
        return;
    }
    // The last part is undone first, because each part's indexes fit the table as it was right
    // after that part. With a count of 3 the loop visits 2, 1, 0; with 0 it does nothing.
    for (uint32_t i = move.count; i-- > 0;) {
        UndoMove(move.subMoves[i]);
        if (i > 0 && gOptions.undoanimation) {
            gAudio.PlayCard();
            GetApplicationPort().UpdatePlayWindow();
            ShowScore();
        }
    }
}
