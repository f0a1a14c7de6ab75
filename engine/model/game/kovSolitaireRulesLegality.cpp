// The generic legality of move records and the search for targets of clicks, keys and
// automatic play.
#include "engine/model/game/kovSolitaireRules.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovPile.h"

namespace {
// The cards of a cards move under test. Made once; the test runs for every candidate target
// of every click, so it allocates nothing.
kovGroup& ScratchGroup()
{
    static kovGroup scratch(kovGroup::kDefaultCapacity);
    return scratch;
}

// The pile index at which automatic play looks first, shared by every game.
int32_t gAutoPlayPile = 0;
} // namespace

kovCard* kovSolitaireRules::CardOfSerial(uint32_t serial) const
{
    return deck != nullptr ? deck->GetCard(serial) : nullptr;
}

// The index is checked against the count before the card is read: with four cards, index 4 is
// refused, and an empty pile refuses every index.
bool kovSolitaireRules::LeadsFromSource(const kovMove& move) const
{
    const kovPile* pile = PileAtLocation(move.from);
    const kovCard* card = pile != nullptr && move.from.index < pile->GetCount()
                              ? pile->CardAt(move.from.index)
                              : nullptr;
    return card != nullptr && static_cast<uint32_t>(card->serial) == move.value1;
}

// --- legality -----------------------------------------------------------------------------------

bool kovSolitaireRules::IsMoveLegal(const kovMove& move)
{
    switch (move.kind) {
        case kovMove::kCardsMove:
            return LeadsFromSource(move) && IsCardsMoveLegal(move.from, move.to);
        case kovMove::kLocationPair: return IsLocationPairLegal(move.from, move.to);
        case kovMove::kCardPair: return IsCardPairLegal(move.value1, move.value2);
        case kovMove::kCardSet:
            // The count is checked before the test walks the record's card array, which a larger
            // count would overrun.
            if (move.count > kovMove::kMaxCardSet)
                return false;
            return IsCardSetLegal(move.count, move.cards);
        case kovMove::kCardOperation: return IsCardOperationLegal(move.value1, move.value2);
        case kovMove::kAction: return IsActionLegal(move.value2);
        case kovMove::kCompound: {
            // An override may test the sub-moves through IsMoveLegal again. The depth is kept in a
            // member, as the virtual calls carry none, and the increment and decrement must stay
            // paired or later compound moves would be refused.
            if (!move.subMoves || move.count > kovMove::kMaxCompound ||
                legalityDepth >= kMaxNesting)
                return false;
            ++legalityDepth;
            const bool legal = IsCompoundMoveLegal(move.count, move.subMoves.get());
            --legalityDepth;
            return legal;
        }
        default: return false;
    }
}

// The source pile is told the target too, so its answer may depend on where the cards are going.
// The pile is const here: the group receives the cards for the test while the pile stays as it is.
bool kovSolitaireRules::PickUpAt(const kovLocation& source, const kovLocation& target,
                                 kovGroup* group)
{
    const kovPile* pile = PileAtLocation(source);
    return pile != nullptr && pile->PickUp(static_cast<int32_t>(source.index), target, group);
}

bool kovSolitaireRules::DropAt(const kovLocation& target, kovGroup* group,
                               const kovLocation& source)
{
    const kovPile* pile = PileAtLocation(target);
    return pile != nullptr && pile->CanDrop(static_cast<int32_t>(target.index), group, source);
}

bool kovSolitaireRules::IsCardsMoveLegal(const kovLocation& source, const kovLocation& target)
{
    if (source.SamePile(target))
        return false;
    if (PileAtLocation(source) == nullptr || PileAtLocation(target) == nullptr)
        return false;
    // One group serves every test, so it is emptied before and after. Nothing reached from PickUp
    // or CanDrop may start another cards test, as that would clear the cards being judged.
    kovGroup& scratch = ScratchGroup();
    scratch.Clear();
    const bool legal = PickUpAt(source, target, &scratch) && DropAt(target, &scratch, source);
    scratch.Clear();
    return legal;
}

// The first location is ignored; the move is legal when the pile at the second can redeal.
bool kovSolitaireRules::IsLocationPairLegal(const kovLocation&, const kovLocation& second)
{
    const kovPile* pile = PileAtLocation(second);
    return pile != nullptr && pile->CanRedeal();
}

bool kovSolitaireRules::IsCardPairLegal(uint32_t a, uint32_t b)
{
    return CardOfSerial(a) != nullptr && CardOfSerial(b) != nullptr;
}

bool kovSolitaireRules::IsCardSetLegal(uint32_t count, const uint32_t* serials)
{
    // Checked here as well as in IsMoveLegal, so the test also holds when it is called directly.
    if (count < 1 || count > kovMove::kMaxCardSet || serials == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (CardOfSerial(serials[i]) == nullptr)
            return false;
    return true;
}

bool kovSolitaireRules::IsCardOperationLegal(uint32_t serial, uint32_t operation)
{
    const kovCard* card = CardOfSerial(serial);
    if (card == nullptr)
        return false;
    // Turning a card is legal only if it changes something: a card already face up cannot be
    // turned up. Moving to the top or bottom needs only an existing card.
    switch (operation) {
        case kovMove::kTurnUp: return card->faceDown != 0;
        case kovMove::kToTop:
        case kovMove::kToBottom: return true;
        case kovMove::kTurnDown: return card->faceDown == 0;
        default: return false;
    }
}

bool kovSolitaireRules::IsActionLegal(uint32_t) { return false; }

// Only the first sub-move is judged, since the later ones start from a table that the earlier ones
// have yet to produce.
bool kovSolitaireRules::IsCompoundMoveLegal(uint32_t count, const kovMove* moves)
{
    return count > 0 && moves != nullptr && IsMoveLegal(moves[0]);
}

bool kovSolitaireRules::IsNextFreeLocation(const kovLocation& location) const
{
    const kovPile* pile = PileAtLocation(location);
    uint32_t next = 0;
    return pile != nullptr && !pile->IsFull() && pile->NextFreeIndex(next) &&
           next == location.index;
}

bool kovSolitaireRules::IsFoundationSwap(const kovLocation&, const kovLocation&) { return false; }
bool kovSolitaireRules::IsFoundationSwapBack(const kovLocation&, const kovLocation&)
{
    return false;
}
bool kovSolitaireRules::IsVariantStoreMove(const kovLocation&, const kovLocation&) { return false; }

// --- targets ------------------------------------------------------------------------------------

bool kovSolitaireRules::CheckMoveTarget(kovMove& move)
{
    ClearSelection();
    if (move.kind != kovMove::kCardsMove)
        return false;
    const kovPile* pile = PileAtLocation(move.to);
    uint32_t next = 0;
    if (pile == nullptr || pile->IsFull() || !pile->NextFreeIndex(next))
        return false;
    const uint32_t serial = move.value1;
    const kovLocation source = move.from;
    kovLocation target = move.to;
    target.index = next;
    move.MakeCardsMove(serial, source, target);
    return IsMoveLegal(move);
}

// The record names the bottom card of the selection, and the source index stands for that card and
// those above it. The move is overwritten on a refusal too, so callers may use it only after true.
bool kovSolitaireRules::TryTarget(kovPile* pile, kovMove& move)
{
    const kovCard* bottom = selectionGroup.BottomCard();
    uint32_t next = 0;
    if (pile == nullptr || pile->IsFull() || bottom == nullptr || !pile->NextFreeIndex(next))
        return false;
    kovLocation target;
    pile->GetLocation(target);
    target.index = next;
    move.MakeCardsMove(static_cast<uint32_t>(bottom->serial), selectionLocation, target);
    return IsMoveLegal(move);
}

bool kovSolitaireRules::FindTargetPile(kovMove& move)
{
    for (int32_t i = 0; i < foundationCount; ++i)
        if (TryTarget(foundations[i], move))
            return true;
    if (storeCount > 0) {
        const uint32_t stores32 = static_cast<uint32_t>(storeCount);
        // The start may be left over from a larger number of stores, so it is brought back into
        // range before it is used as an index.
        if (storeSearchStart >= stores32)
            storeSearchStart = 0;
        // Each store that refuses moves the start on, so a success leaves it at the store that
        // took the cards and a search in which all refuse leaves it where it began.
        for (uint32_t n = 0; n < stores32; ++n) {
            // With five stores and a start of 3 the order is 3, 4, 0, 1, 2. If store 0 takes the
            // cards, the next search begins at store 0.
            if (TryTarget(stores[storeSearchStart], move))
                return true;
            storeSearchStart = (storeSearchStart + 1) % stores32;
        }
    }
    for (int32_t i = 0; i < reserveCount; ++i)
        if (TryTarget(reserves[i], move))
            return true;
    for (int32_t i = 0; i < wasteCount; ++i)
        if (TryTarget(wastes[i], move))
            return true;
    ClearSelection();
    return false;
}

// Tries each run from a card up to the top of the current pile, and leaves the selection
// describing the run that found a target.
bool kovSolitaireRules::QuickMoveFromPile(kovMove& move)
{
    kovPile* pile = currentPile;
    if (pile == nullptr || pile->IsEmpty())
        return false;
    const uint32_t count = pile->GetCount();
    auto nextUnblocked = [pile, count](uint32_t i) {
        while (i < count && pile->CardAt(i) != nullptr && pile->CardAt(i)->blocked)
            ++i;
        return i;
    };
    // From the lowest playable card upwards, so the longest movable run is tried first.
    for (uint32_t i = nextUnblocked(0); i < count; i = nextUnblocked(i + 1)) {
        kovCard* card = pile->CardAt(i);
        // In a pile of seven cards, index 4 gives a run of three (4, 5 and 6). A maximum of 0
        // means no limit, while a maximum of 1 leaves only the top card to try.
        const uint32_t n = count - i;
        if (card == nullptr || card->faceDown || (pile->move.max != 0 && pile->move.max < n) ||
            n < pile->move.min)
            continue;
        // The bottom card is enough: TryTarget reads no other, and the legality test picks up the
        // run from the source location. The selection is filled anew in each round because a
        // failed FindTargetPile clears it.
        selectionGroup.Clear();
        selectionGroup.AddCard(card);
        pile->GetLocation(selectionLocation);
        selectionLocation.index = i;
        selectedIndex = i;
        currentPile = pile;
        if (FindTargetPile(move))
            return true;
    }
    ClearSelection();
    return false;
}

bool kovSolitaireRules::TryMoveToFoundation(uint32_t serial, const kovLocation& location)
{
    // Cards already on a foundation are left out, or automatic play could pass them from one
    // foundation to another.
    if (location.kind == kovLocation::kFoundation || foundationCount == 0)
        return false;
    for (int32_t i = 0; i < foundationCount; ++i) {
        kovPile* foundation = foundations[i];
        if (foundation->IsFull())
            continue;
        kovMove move;
        // Indexes start at 0, so the count is the place above the top card: a foundation holding
        // four cards is tried at index 4.
        move.MakeCardsMove(serial, location,
                           kovLocation(kovLocation::kFoundation, static_cast<uint32_t>(i),
                                       foundation->GetCount()));
        if (IsMoveLegal(move)) {
            ExecuteAutoPlayMove(&move);
            return true;
        }
    }
    return false;
}

int32_t kovSolitaireRules::GetAutoPlayStart() { return gAutoPlayPile; }

void kovSolitaireRules::SetAutoPlayStart(int32_t pile) { gAutoPlayPile = pile; }

// Plays at most one card per call, and true means that one was played. The argument makes no
// difference here.
bool kovSolitaireRules::AutoPlay(bool)
{
    if (pileCount <= 0)
        return false;
    // The start is shared by all games, so a value from a game with more piles may be out of range
    // here; the search then begins at pile 0.
    if (gAutoPlayPile < 0 || gAutoPlayPile >= pileCount)
        gAutoPlayPile = 0;
    auto tryPile = [this](const kovPile* pile) {
        kovLocation location;
        int32_t serial = 0;
        return pile->GetTopLocation(location, serial) &&
               TryMoveToFoundation(static_cast<uint32_t>(serial), location);
    };
    // The pile that last gave a card is asked first, so a run of playable cards comes off the same
    // pile call after call. If pile 6 supplied the last card, the next call begins with pile 6 and
    // scans from 0 only when that fails.
    if (tryPile(piles[gAutoPlayPile]))
        return true;
    for (int32_t i = 0; i < pileCount; ++i) {
        if (tryPile(piles[i])) {
            gAutoPlayPile = i;
            return true;
        }
    }
    return false;
}
