/*
 * Holds an ordered stack of card pointers, bottom at index 0 and top at count - 1, and does the
 * moving, drawing and rule tests of a pile on it. Moves go through AddCard, which enforces the
 * capacity and stamps the group's rotation on the card; slots above the top stay null. The room is
 * checked before a move starts, so it happens whole or not at all. The build and run tests only
 * read, and take the rank order from StepRank. Until Initialize has succeeded there is no array,
 * and AddCard and the moves return false.
 */
#include "engine/model/kovGroup.h"

#include "catalogue/kovOptions.h"
#include "library/clRandom.h"
#include "table/kovGraphics.h"

#include <new>
#include <utility>

namespace {
constexpr int32_t kKing = kovRankKing;
} // namespace

kovGroup::kovGroup()
    : marker(kovMarkerNothing), shortcutKey(0), secondKey(0), persistent(0), rotated(0),
      capacity(0), count(0)
{}

// A constructor cannot return false, so both failures throw a string literal, which is caught as
// const char*.
kovGroup::kovGroup(uint32_t newCapacity) : kovGroup()
{
    if (newCapacity == 0)
        throw "kovGroup::kovGroup";
    if (!Initialize(newCapacity))
        throw "kovGroup::Initialize";
}

kovGroup::kovGroup(kovCard* card) : kovGroup()
{
    if (!card)
        throw "kovGroup::kovGroup";
    if (!Initialize(1))
        throw "kovGroup::Initialize";
    // A new group lies upright, so the card loses the rotation a former group may have stamped on
    // it.
    card->rotated = 0;
    cards[0] = card;
    count = 1;
}

kovGroup::~kovGroup() = default;

// Leaves the group empty with the given capacity, whatever it held; 0 is refused with nothing
// changed. An array that is large enough is kept: going from 20 to 12 nulls all 21 slots and
// lowers capacity. Otherwise a new one is allocated, and if that fails the group has no array and
// capacity 0.
bool kovGroup::Initialize(uint32_t newCapacity)
{
    if (newCapacity == 0)
        return false;
    if (cards && capacity >= newCapacity) {
        // The array stays; entries beyond the new top must not name cards any more.
        for (uint32_t i = 0; i <= capacity; ++i)
            cards[i] = nullptr;
        // Set only after the loop, which needs the old capacity to reach the end of the array.
        capacity = newCapacity;
        count = 0;
        return true;
    }
    cards.reset();
    capacity = 0;
    count = 0;
    // UINT32_MAX + 1 would wrap to 0 and allocate an array without slots.
    if (newCapacity == UINT32_MAX)
        return false;
    // The trailing () nulls every slot, which Clear relies on when it stops at count.
    cards.reset(new (std::nothrow) kovCard*[newCapacity + 1]());
    if (!cards)
        return false;
    capacity = newCapacity;
    return true;
}

void kovGroup::Clear()
{
    if (!cards)
        return;
    // Entries above the top are null already: a scratch group cleared for every legality test
    // costs its cards, not its capacity.
    for (uint32_t i = 0; i < count; ++i)
        cards[i] = nullptr;
    count = 0;
}

void kovGroup::SetPosition(int32_t xOffset, int32_t yOffset, double x, double y)
{
    // base carries the group's own place in the form of a card, so that markers and shortcut marks
    // can be drawn where no card lies.
    base.SetPosition(x, y, xOffset, yOffset);
    base.shown = 1;
}

void kovGroup::GetPosition(double& x, double& y, int32_t& xOffset, int32_t& yOffset) const
{
    x = base.x;
    y = base.y;
    xOffset = base.xOffset;
    yOffset = base.yOffset;
}

void kovGroup::SetShortcut(uint32_t key, uint8_t newPersistent)
{
    shortcutKey = key;
    secondKey = 0;
    persistent = newPersistent;
}

void kovGroup::SetGridShortcut(uint32_t key, uint32_t newSecondKey, uint8_t newPersistent)
{
    shortcutKey = key;
    secondKey = newSecondKey;
    persistent = newPersistent;
}

// A blocked top card switches the shortcut off. For a grid shortcut the keys must come in the
// order secondKey, then shortcutKey; when secondKey is 0 the second argument is ignored.
bool kovGroup::MatchesShortcut(uint32_t first, uint32_t second) const
{
    const kovCard* top = TopCard();
    if (top && top->blocked)
        return false;
    if (secondKey == 0)
        return shortcutKey == first;
    return secondKey == first && shortcutKey == second;
}

void kovGroup::SetRotated(uint8_t flag)
{
    if (!cards)
        return;
    // Kept as well as stamped, so that cards added later get the same flag from AddCard.
    rotated = flag;
    for (uint32_t i = 0; i < count; ++i)
        if (cards[i])
            cards[i]->rotated = flag;
}

// Puts the card on top and gives its slot through index if asked; on refusal index is untouched.
// The card takes over this group's rotation, so one that comes from a sideways group to an upright
// one is turned back.
bool kovGroup::AddCard(kovCard* card, uint32_t* index)
{
    if (!cards || !card || count >= capacity)
        return false;
    card->rotated = rotated;
    cards[count] = card;
    if (index)
        *index = count;
    ++count;
    return true;
}

void kovGroup::RemoveTop()
{
    if (!cards || count == 0)
        return;
    cards[--count] = nullptr;
    // The card uncovered is unblocked, but its faceDown stays as it is. MoveCardsTo and
    // MoveTopCardTo do not do this for the group they take from.
    if (count > 0 && cards[count - 1])
        cards[count - 1]->blocked = 0;
}

bool kovGroup::Fits(const kovGroup* destination, uint32_t from) const
{
    // from must name a slot in use: from == count would move nothing and counts as a failure.
    if (!cards || !destination || destination == this || from >= capacity || from >= count)
        return false;
    if (!destination->cards)
        return false;
    uint32_t moving = 0;
    for (uint32_t i = from; i < count; ++i)
        if (cards[i])
            ++moving;
    // Null slots are not counted, as the moves drop them. With capacity 10 and 7 cards there,
    // three more fit and four do not. count never exceeds capacity, so the subtraction cannot
    // wrap.
    return destination->capacity - destination->count >= moving;
}

// Moves the cards from index from up to the top in the same order: with five cards and from = 3,
// indexes 3 and 4 go and count becomes 3. AddCard's result needs no check because Fits has already
// made sure of the room.
bool kovGroup::MoveCardsTo(kovGroup* destination, uint32_t from)
{
    if (!Fits(destination, from))
        return false;
    for (uint32_t i = from; i < count; ++i) {
        if (cards[i])
            destination->AddCard(cards[i]);
        cards[i] = nullptr;
    }
    count = from;
    return true;
}

// Both groups then point at the same card objects, so the rotation AddCard stamps for the
// destination shows through this group too.
bool kovGroup::CopyCardsTo(kovGroup* destination, uint32_t from) const
{
    if (!Fits(destination, from))
        return false;
    for (uint32_t i = from; i < count; ++i)
        if (cards[i])
            destination->AddCard(cards[i]);
    return true;
}

// With faceUp the card arrives open and unblocked, without it face down and blocked. A null top
// slot is dropped, which still counts as success.
bool kovGroup::MoveTopCardTo(kovGroup* destination, bool faceUp)
{
    if (!cards || count == 0 || !destination || destination == this || !destination->cards ||
        destination->IsFull())
        return false;
    kovCard* card = cards[count - 1];
    if (card) {
        card->faceDown = faceUp ? 0 : 1;
        card->blocked = faceUp ? 0 : 1;
        destination->AddCard(card);
    }
    cards[--count] = nullptr;
    return true;
}

void kovGroup::Shuffle()
{
    if (!cards || count == 0)
        return;
    // Each pass settles slot i by a draw among slots 0..i. The serials are left alone, as only
    // places within this group change, not the pack order.
    for (uint32_t i = count; i-- > 0;) {
        uint32_t j = static_cast<uint32_t>(gRandom.GetRandom(0, static_cast<int32_t>(i + 1)));
        if (j != i)
            std::swap(cards[i], cards[j]);
    }
}

kovCard* kovGroup::CardAt(uint32_t index) const
{
    // The bound is capacity, not count: an index above the top gives the null held there.
    if (!cards || index >= capacity)
        return nullptr;
    return cards[index];
}

kovCard* kovGroup::CardAt(int32_t index) const
{
    if (index < 0)
        return nullptr;
    return CardAt(static_cast<uint32_t>(index));
}

// A group without an array is not empty in this sense: the result is false.
bool kovGroup::IsEmpty() const { return cards && count == 0; }

kovCard* kovGroup::BottomCard() const
{
    if (!cards || capacity == 0)
        return nullptr;
    return cards[0];
}

// Gives the card's serial, its place in the pack order, and not its id; kNoCard stands for no
// card. TopCardId works the same way.
int32_t kovGroup::BottomCardId() const
{
    const kovCard* card = BottomCard();
    return card ? card->serial : kovCard::kNoCard;
}

kovCard* kovGroup::TopCard() const
{
    if (!cards || count == 0)
        return nullptr;
    return cards[count - 1];
}

int32_t kovGroup::TopCardId() const
{
    const kovCard* card = TopCard();
    return card ? card->serial : kovCard::kNoCard;
}

bool kovGroup::IsNextFreeIndex(uint32_t index) const
{
    return index < capacity && index == count && count < capacity;
}

bool kovGroup::NextFreeIndex(uint32_t& index) const
{
    if (!cards || IsFull())
        return false;
    index = count;
    return true;
}

// --- drawing ---------------------------------------------------------------------------------

void kovGroup::DrawShortcutMark(kovGraphics* view, const kovCard* card) const
{
    // card may be &base, when the group has no card to carry the mark.
    if (!view || !card || !gOptions.keyboard || shortcutKey == 0 || card->blocked)
        return;
    if (secondKey == 0)
        view->ShowShortcut(card);
    else
        view->ShowGridShortcut(card);
}

void kovGroup::DrawMarker(kovGraphics* view)
{
    if (!view)
        return;
    // A marker below kovMarkerNone is shown as its own symbol. Of the others, the half outline
    // draws a tinted blank, and with outlineAllPiles set they all do.
    if (marker < kovMarkerNone)
        view->ShowSymbol(marker, &base, false);
    else if (marker == kovMarkerHalfOutline || gOptions.outlineAllPiles)
        view->ShowSymbolTinted(kovMarkerBlank, &base, 0, 128, false);
}

void kovGroup::Draw(kovGraphics* view)
{
    if (!view)
        return;
    if (count > 0)
        view->HidePile(this);
    DrawMarker(view);
    const kovCard* last = nullptr;
    for (uint32_t i = 0; cards && i < capacity; ++i) {
        if (cards[i]) {
            view->DrawCard(cards[i]);
            last = cards[i];
        }
    }
    // The mark goes on the highest card drawn. A group that drew none shows it at its own place,
    // but only if the shortcut is persistent.
    if (last)
        DrawShortcutMark(view, last);
    else if (persistent)
        DrawShortcutMark(view, &base);
}

// fadeIn points to a kovGraphics method, so ShowAll and HideAll share this loop and differ in what
// follows each DrawCard. view is used unchecked here; both callers test it first.
void kovGroup::DrawEachThen(kovGraphics* view, void (kovGraphics::*fadeIn)(kovCard*))
{
    DrawMarker(view);
    for (uint32_t i = 0; cards && i < count; ++i) {
        if (cards[i]) {
            view->DrawCard(cards[i]);
            (view->*fadeIn)(cards[i]);
        }
    }
}

void kovGroup::ShowAll(kovGraphics* view)
{
    if (view)
        DrawEachThen(view, &kovGraphics::FadeInCard);
}

void kovGroup::HideAll(kovGraphics* view)
{
    if (!view)
        return;
    if (count > 0)
        view->HidePile(this);
    DrawEachThen(view, &kovGraphics::FadeInAsJoker);
}

void kovGroup::DrawTop(kovGraphics* view)
{
    if (!view)
        return;
    if (kovCard* top = TopCard()) {
        view->FadeInCardCopy(top);
        DrawShortcutMark(view, top);
    } else if (persistent) {
        DrawShortcutMark(view, &base);
    }
}

void kovGroup::DrawTopAt(kovGraphics* view, uint32_t colour, uint32_t level)
{
    if (!view)
        return;
    // With a card on top only that card is highlighted. Otherwise the marker is chosen as in
    // DrawMarker, but drawn in the caller's colour and level.
    if (kovCard* top = TopCard()) {
        view->HighlightCard(top, colour, level);
        return;
    }
    if (marker < kovMarkerNone)
        view->ShowSymbolTinted(marker, &base, colour, level, false);
    else if (marker == kovMarkerHalfOutline || gOptions.outlineAllPiles)
        view->ShowSymbolTinted(kovMarkerBlank, &base, colour, level, false);
}

void kovGroup::DrawHighlight(kovGraphics* view)
{
    // TopCard also gives null when there is no array, hence the further IsEmpty test before the
    // mark goes to the group's own place.
    if (const kovCard* top = TopCard())
        DrawShortcutMark(view, top);
    else if (persistent && IsEmpty())
        DrawShortcutMark(view, &base);
}

// --- build and run tests ---------------------------------------------------------------------

bool kovGroup::CanBuild(const kovCard* card, int32_t stopRank, bool up, Suit rule) const
{
    // stopRank is the rank on which nothing more may be laid. Building up with 13, a king takes no
    // card; with 0 the king passes, StepRank(13, 1) is 1, and an ace may follow.
    if (stopRank < 0 || stopRank > kKing || !card || !cards || capacity == 0 || count == 0)
        return false;
    const kovCard* top = cards[count - 1];
    if (!top || top->GetRank() == stopRank)
        return false;
    switch (rule) {
        case Suit::Same:
            if (card->GetSuit() != top->GetSuit())
                return false;
            break;
        case Suit::Alternating:
            if (card->GetColour() == top->GetColour())
                return false;
            break;
        case Suit::Colour:
            if (card->GetColour() != top->GetColour())
                return false;
            break;
        case Suit::Any: break;
    }
    // StepRank gives 1..13 and a joker's rank is 0, so a joker is never accepted as the new card.
    return card->GetRank() == kovCard::StepRank(top->GetRank(), up ? 1 : -1);
}

bool kovGroup::CanBuildUpInSuit(const kovCard* card, int32_t stopRank) const
{
    return CanBuild(card, stopRank, true, Suit::Same);
}
bool kovGroup::CanBuildDownInSuit(const kovCard* card, int32_t stopRank) const
{
    return CanBuild(card, stopRank, false, Suit::Same);
}
bool kovGroup::CanBuildUpAlternating(const kovCard* card, int32_t stopRank) const
{
    return CanBuild(card, stopRank, true, Suit::Alternating);
}
bool kovGroup::CanBuildDownAlternating(const kovCard* card, int32_t stopRank) const
{
    return CanBuild(card, stopRank, false, Suit::Alternating);
}
bool kovGroup::CanBuildUpAnySuit(const kovCard* card, int32_t stopRank) const
{
    return CanBuild(card, stopRank, true, Suit::Any);
}
bool kovGroup::CanBuildDownAnySuit(const kovCard* card, int32_t stopRank) const
{
    return CanBuild(card, stopRank, false, Suit::Any);
}
bool kovGroup::CanBuildUpInColour(const kovCard* card, int32_t stopRank) const
{
    return CanBuild(card, stopRank, true, Suit::Colour);
}

// Checks each neighbouring pair from start to the top; a single card is a run. Going down
// alternating, 9 of hearts, 8 of spades, 7 of diamonds have colours 2, 1, 2 and StepRank asks for
// 8, then 7, so the result is true. A run may end on stopRank but not go on past it.
bool kovGroup::IsRun(int32_t start, int32_t stopRank, bool up, Suit rule) const
{
    if (!cards || start < 0 || static_cast<uint32_t>(start) >= count)
        return false;
    // In suit, kovRankAceKing means no counting round: the run ends at the king going up and at
    // the ace going down. It has to be replaced before the range check, which looks at the final
    // stopRank.
    if (stopRank == static_cast<int32_t>(kovRankAceKing) && rule == Suit::Same)
        stopRank = up ? kKing : 1;
    if (stopRank < 0 || stopRank > kKing)
        return false;
    const kovCard* first = cards[start];
    if (!first)
        return false;
    const kovCard* previous = first;
    for (uint32_t i = static_cast<uint32_t>(start) + 1; i < count; ++i) {
        const kovCard* card = cards[i];
        if (!card || previous->GetRank() == stopRank)
            return false;
        if (rule == Suit::Same && card->GetSuit() != first->GetSuit())
            return false;
        // Colour is compared with the card just below, as alternation holds between neighbours;
        // the suit test can use first because the whole run shares one suit.
        if (rule == Suit::Alternating && card->GetColour() == previous->GetColour())
            return false;
        const int32_t next = kovCard::StepRank(previous->GetRank(), up ? 1 : -1);
        if (card->GetRank() != next)
            return false;
        previous = card;
    }
    return true;
}

bool kovGroup::IsRunUpInSuit(int32_t start, int32_t stopRank) const
{
    return IsRun(start, stopRank, true, Suit::Same);
}
bool kovGroup::IsRunDownInSuit(int32_t start, int32_t stopRank) const
{
    return IsRun(start, stopRank, false, Suit::Same);
}
bool kovGroup::IsRunUpAlternating(int32_t start, int32_t stopRank) const
{
    return IsRun(start, stopRank, true, Suit::Alternating);
}
bool kovGroup::IsRunDownAltColour(int32_t start, int32_t stopRank) const
{
    return IsRun(start, stopRank, false, Suit::Alternating);
}
bool kovGroup::IsRunUpAnySuit(int32_t start, int32_t stopRank) const
{
    return IsRun(start, stopRank, true, Suit::Any);
}
bool kovGroup::IsRunDownAnySuit(int32_t start, int32_t stopRank) const
{
    return IsRun(start, stopRank, false, Suit::Any);
}

namespace {
// A joker has suit 0 and colour 0, so kovSuitAny is the only rule it fits.
bool FitsSuitRule(const kovCard* card, uint32_t suitRule)
{
    switch (suitRule) {
        case kovSuitAny: return true;
        case kovSuitRed: return card->GetColour() == kovCard::kRed;
        case kovSuitBlack: return card->GetColour() == kovCard::kBlack;
        case kovSuitSpades: return card->GetSuit() == kovCard::kSpades;
        case kovSuitHearts: return card->GetSuit() == kovCard::kHearts;
        case kovSuitDiamonds: return card->GetSuit() == kovCard::kDiamonds;
        case kovSuitClubs: return card->GetSuit() == kovCard::kClubs;
        default: return false;
    }
}
} // namespace

// Takes the matching card out and returns it, or returns null with the group unchanged. Say a 5 of
// clubs of deck 1 lies below one of deck 0: with anyDeck the lower one is taken, without it the
// one of deck 0, because decks 0 to 3 are searched in turn.
kovCard* kovGroup::TakeCard(uint32_t rank, uint32_t suitRule, bool anyDeck)
{
    if (rank < 1 || rank > kovRankAny || !cards || count == 0)
        return nullptr;
    uint32_t found = count;
    // When any card will do, the bottom one is taken, whatever its deck.
    if (rank == kovRankAny && suitRule == kovSuitAny) {
        found = 0;
    } else {
        for (int32_t deck = 0; deck < 4 && found == count; ++deck) {
            for (uint32_t i = 0; i < count; ++i) {
                const kovCard* card = cards[i];
                if (card == nullptr || !FitsSuitRule(card, suitRule))
                    continue;
                if (rank != kovRankAny && static_cast<uint32_t>(card->GetRank()) != rank)
                    continue;
                // With anyDeck the first pass already considers every card, so the later passes
                // cannot find more.
                if (!anyDeck && card->deck != deck)
                    continue;
                found = i;
                break;
            }
        }
    }
    if (found == count)
        return nullptr;
    kovCard* card = cards[found];
    // Closes the gap so that the order of the rest is kept: taking index 1 of four shifts 2 and 3
    // down and nulls slot 3. Unlike RemoveTop, this leaves blocked alone.
    for (uint32_t i = found; i + 1 < count; ++i)
        cards[i] = cards[i + 1];
    cards[--count] = nullptr;
    return card;
}
