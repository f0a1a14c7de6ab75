// The special legality rules that the pile rules cannot express, judged before the generic
// rule. Each rule settles a move (legal or illegal) or passes it on to the generic rule.
//
// Several rules read neighbours and grid positions that the game's layout is meant to have
// (rings of stores, rows of 8, 13 or 14, grids of 3 or 5, foundations in fours). Every computed
// index goes through PileAt, which gives no pile outside the game's range, so a layout smaller
// than the rule expects refuses the move instead of reading past the piles.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovOverride.h"
#include "table/kovGraphics.h"

namespace {

// Legal and Illegal end the judgement in IsMoveLegal, while Pass sends the move on to
// kovSolitaireRules::IsMoveLegal. A rule that answers Legal skips the generic tests entirely, so
// it has to check the landing place and the state of the cards itself. Special picks one rule by
// the game's legality code, and the rules read piles through the Rule helper, which binds the game
// and the move for a single judgement.
enum class Verdict { Legal, Illegal, Pass };

using Loc = kovLocation;

// A pile that does not exist is neither NonEmpty nor Empty. The two tests are therefore not
// opposites: !Empty(pile) also refuses a missing pile, and !NonEmpty(pile) is true for one.
bool NonEmpty(const kovPile* pile) { return pile != nullptr && !pile->IsEmpty(); }
bool Empty(const kovPile* pile) { return pile != nullptr && pile->IsEmpty(); }

// Holds references to the game and the move, so it must not outlive the judgement that built it.
struct Rule {
    kovSolitaireGame& g;
    const kovMove& m;

    // Pile numbers are handled in 64 bits so that neighbour arithmetic cannot wrap: the left
    // neighbour of pile 0 is -1 and fails the range test here, instead of turning into some huge
    // pile number.
    kovPile* Pile(uint32_t kind, int64_t index) const
    {
        if (index < 0 || index > INT32_MAX)
            return nullptr;
        return g.PileAt(kind, static_cast<int32_t>(index));
    }
    kovPile* F(int64_t i) const { return Pile(Loc::kFoundation, i); }
    kovPile* T(int64_t i) const { return Pile(Loc::kStore, i); }
    kovPile* R(int64_t i) const { return Pile(Loc::kReserve, i); }
    kovPile* S(int64_t i) const { return Pile(Loc::kStock, i); }
    kovPile* W(int64_t i) const { return Pile(Loc::kWaste, i); }
    // To and From build on this test, so both are false for a card pair. A rule that starts by
    // asking for a destination or a source thereby passes pairs on.
    bool Cards() const { return m.kind == kovMove::kCardsMove; }
    bool To(uint32_t kind) const { return Cards() && m.to.kind == kind; }
    bool From(uint32_t kind) const { return Cards() && m.from.kind == kind; }
    int64_t t() const { return m.to.pile; }
    int64_t s() const { return m.from.pile; }
    kovCard* Card() const { return g.CardOfSerial(m.value1); }
    kovPile* Target() const { return Pile(m.to.kind, m.to.pile); }
    kovPile* Source() const { return Pile(m.from.kind, m.from.pile); }
    // True when the move lands exactly on the pile's next free place. A missing pile or one
    // without a free place gives false.
    bool AtNextFree(const kovPile* pile) const
    {
        uint32_t next = 0;
        return pile != nullptr && pile->NextFreeIndex(next) && next == m.to.index;
    }
    // The store whose top card has the serial (the last match counts); -1 when none.
    int64_t StoreTopping(uint32_t serial) const
    {
        int64_t found = -1;
        for (int32_t i = 0; i < g.storeCount; ++i)
            if (NonEmpty(g.stores[i]) && g.stores[i]->TopCardId() == static_cast<int32_t>(serial))
                found = i;
        return found;
    }
};

// For rules that only narrow the generic rule: a met condition gives Pass, not Legal, so the move
// must still satisfy the generic rule afterwards.
Verdict Of(bool legal) { return legal ? Verdict::Pass : Verdict::Illegal; }

bool BottomHas(const kovPile* pile, int32_t suit, int32_t rank)
{
    const kovCard* bottom = pile != nullptr ? pile->BottomCard() : nullptr;
    return bottom != nullptr && bottom->GetSuit() == suit && bottom->GetRank() == rank;
}

// Accordion turns a match into Legal without asking the generic rule, so face-down and blocked
// cards have to be refused here. The a != b test stops a card from matching itself.
bool MatchSuitOrRank(const kovCard* a, const kovCard* b)
{
    return a != nullptr && b != nullptr && a != b && !a->faceDown && !a->blocked && !b->faceDown &&
           !b->blocked && (a->GetRank() == b->GetRank() || a->GetSuit() == b->GetSuit());
}

// --- rules 1 to 23 -----------------------------------------------------------------------------

Verdict FoundationSets(const Rule& r)
{
    // Only the card that starts a foundation is restricted; later cards are left to the generic
    // rule.
    if (!r.To(Loc::kFoundation) || r.m.to.index != 0)
        return Verdict::Pass;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    // Integer division finds the start of the group of four: foundation 6 gives 6 / 4 * 4 = 4, so
    // foundations 4 to 7 are searched. Within such a group a suit may be started once.
    const int64_t first = r.t() / 4 * 4;
    for (int64_t i = first; i < first + 4; ++i) {
        const kovPile* f = r.F(i);
        if (NonEmpty(f) && f->BottomCard()->GetSuit() == card->GetSuit())
            return Verdict::Illegal;
    }
    return Verdict::Pass;
}

Verdict Accordion(const Rule& r)
{
    if (r.m.kind == kovMove::kCardPair) {
        // The two cards may be named in either order, so the distance between their stores counts
        // with both signs. Stores 2 and 5 are 3 apart and pass to the generic rule; stores 2 and 4
        // are refused.
        const int64_t a = r.StoreTopping(r.m.value1), b = r.StoreTopping(r.m.value2);
        const int64_t d = b - a;
        if (a < 0 || b < 0 || (d != 1 && d != -1 && d != 3 && d != -3))
            return Verdict::Illegal;
        return Verdict::Pass;
    }
    if (!r.From(Loc::kStore) || !r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* source = r.T(r.s());
    // A pile moves as a whole, so the move has to start at its lowest card.
    if (r.m.from.index != 0 || !NonEmpty(source))
        return Verdict::Illegal;
    const int64_t d = r.s() - r.t();
    // Piles move towards lower store numbers only. From store 7 the targets are 6 and 4 under the
    // tableau discard kludge, and 6 and 5 without it.
    const int64_t far = r.g.kludge == kovKludgeTableauDiscard ? 3 : 2;
    if (d != 1 && d != far)
        return Verdict::Illegal;
    const kovPile* target = r.T(r.t());
    if (target == nullptr)
        return Verdict::Illegal;
    // Index 0 means the target must be empty, and then no match of suit or rank is asked for.
    if (r.m.to.index == 0)
        return target->IsEmpty() ? Verdict::Legal : Verdict::Illegal;
    // The pile goes on top: a move recorded at another place would be taken back from there.
    if (!r.AtNextFree(target))
        return Verdict::Illegal;
    return MatchSuitOrRank(r.Card(), target->TopCard()) ? Verdict::Legal : Verdict::Illegal;
}

// Moves between stores stay closed until stock 0 has no redeals left. Without a stock the generic
// rule decides.
Verdict Alliance(const Rule& r)
{
    const kovPile* stock = r.S(0);
    if (r.From(Loc::kStore) && r.To(Loc::kStore) && stock != nullptr && stock->RedealsLeft() != 0)
        return Verdict::Illegal;
    return Verdict::Pass;
}

// Foundations are fed from the stores alone, and each card has one foundation it may go to: the
// one with the store's own number, or for an Ace the first empty one.
Verdict Amazons(const Rule& r)
{
    if (!r.To(Loc::kFoundation))
        return Verdict::Pass;
    if (!r.From(Loc::kStore))
        return Verdict::Illegal;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    int64_t required = r.s();
    if (card->IsAce()) {
        // The count serves as a "none found" value: it lies one past the last foundation, so an
        // Ace matches no existing foundation when all of them are occupied.
        required = r.g.foundationCount;
        for (int32_t i = 0; i < r.g.foundationCount; ++i)
            if (r.g.foundations[i]->IsEmpty()) {
                required = i;
                break;
            }
    }
    if (r.t() != required)
        return Verdict::Illegal;
    // A 7 directly on an Ace of its suit is settled here as Legal, so the source and landing
    // places are checked first. On another card of its suit the 7 goes to the generic rule.
    if (card->GetRank() != 7)
        return Verdict::Pass;
    const kovPile* store = r.T(r.s());
    const kovPile* foundation = r.F(r.t());
    if (store == nullptr || store->IsEmpty() || r.m.from.index != store->TopIndex() ||
        foundation == nullptr)
        return Verdict::Illegal;
    uint32_t next = 0;
    // next must be above 0, because the card at next - 1 is read below and an unsigned 0 - 1 would
    // wrap.
    if (!foundation->NextFreeIndex(next) || next == 0 || next != r.m.to.index)
        return Verdict::Illegal;
    const kovCard* below = foundation->CardAt(next - 1);
    if (below == nullptr || below->GetSuit() != card->GetSuit())
        return Verdict::Illegal;
    return below->IsAce() ? Verdict::Legal : Verdict::Pass;
}

// A suit may start one foundation in the whole game, unlike FoundationSets, which counts within
// groups of four.
Verdict AnnoDomini(const Rule& r)
{
    if (!r.To(Loc::kFoundation) || r.m.to.index != 0)
        return Verdict::Pass;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    for (int32_t i = 0; i < r.g.foundationCount; ++i)
        if (NonEmpty(r.g.foundations[i]) &&
            r.g.foundations[i]->BottomCard()->GetSuit() == card->GetSuit())
            return Verdict::Illegal;
    return Verdict::Pass;
}

// A face-down top card accepts whatever card is dropped on it. The landing place is checked first
// because that answer is final; a face-up top or an empty store goes to the generic rule.
Verdict Blind(const Rule& r)
{
    if (!r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* store = r.T(r.t());
    if (!r.AtNextFree(store))
        return Verdict::Illegal;
    if (r.m.to.index == 0)
        return Verdict::Pass;
    const kovCard* top = store->TopCard();
    if (top == nullptr)
        return Verdict::Illegal;
    return top->faceDown ? Verdict::Legal : Verdict::Pass;
}

// The stores form rows of eight. Foundations take store cards from row 0 only, and cards between
// stores stay in their row or climb towards row 0.
Verdict BritishConstitution(const Rule& r)
{
    if (r.From(Loc::kStore)) {
        const int64_t row = r.s() / 8;
        if (r.To(Loc::kFoundation) && row != 0)
            return Verdict::Illegal;
        if (r.To(Loc::kStore)) {
            const int64_t d = row - r.t() / 8;
            if (d < 0)
                return Verdict::Illegal;
            // An empty place takes cards from the row directly below it, while an occupied store
            // takes them from its own row as well. A card in store 17 (row 2) may fill an empty
            // store among 8 to 15, or be built on stores 8 to 23.
            if (r.m.to.index == 0 ? d != 1 : d > 1)
                return Verdict::Illegal;
        }
    } else if (r.From(Loc::kWaste)) {
        // Waste cards enter through the fourth row, stores 24 to 31; a waste card going straight
        // to a foundation is refused too.
        if (!r.To(Loc::kStore) || r.t() < 24 || r.t() > 31 || r.T(r.t()) == nullptr)
            return Verdict::Illegal;
    }
    return Verdict::Pass;
}

Verdict Clock(const Rule& r)
{
    if (!r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* store = r.T(r.t());
    if (store == nullptr)
        return Verdict::Illegal;
    // The kings' pile too: the move records where the card lands, and undo takes the cards
    // from that index back, so a king dropped on a lower card of the centre must not be
    // recorded there.
    if (!r.AtNextFree(store))
        return Verdict::Illegal;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    // Only the turned-up top card of another pile goes round the dial: a face-down card, a
    // card with others above it, or a card dropped back on its own pile is left to the generic
    // rule (which never lets it be picked up or moved onto its own pile).
    const kovPile* source = r.Source();
    if (card->faceDown || source == nullptr || source == store || source->TopCard() != card)
        return Verdict::Pass;
    // A rank equal to the pile's base rank settles the move. A different rank is not refused here
    // but left to the generic rule.
    return static_cast<uint32_t>(card->GetRank()) == store->baseRank ? Verdict::Legal
                                                                     : Verdict::Pass;
}

Verdict DoubleFoundations(const Rule& r)
{
    if (!r.To(Loc::kFoundation))
        return Verdict::Pass;
    const kovPile* foundation = r.F(r.t());
    const kovCard* card = r.Card();
    if (foundation == nullptr || card == nullptr)
        return Verdict::Illegal;
    // Each rank is twice the one below it, modulo 13. Starting from 1 the order is 2, 4, 8, 3, 6,
    // 12, 11, 9, 5, 10, 7 and back to 1. On a 13 the remainder is 0, so no rank from 1 to 13 fits.
    if (!foundation->IsEmpty() && card->GetRank() != 2 * foundation->TopCard()->GetRank() % 13)
        return Verdict::Illegal;
    return Verdict::Pass;
}

// A card onto a store's top card only when their ranks add up to the sum; the free rank
// passes and an empty place is left to the generic rule.
Verdict SumOnStore(const Rule& r, int32_t sum, int32_t freeRank, bool aceTopRefused)
{
    if (!r.To(Loc::kStore) || r.m.to.index == 0)
        return Verdict::Pass;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    // The free rank is the one whose partner would fall outside 1 to 13: with a sum of 15 a 1
    // would need a 14, and with a sum of 13 a 13 would need a 0. It returns before the top card is
    // examined, so the refusal of an Ace on top does not touch it.
    if (card->GetRank() == freeRank)
        return Verdict::Pass;
    const kovPile* store = r.T(r.t());
    const kovCard* top = store != nullptr ? store->TopCard() : nullptr;
    if (top == nullptr || (aceTopRefused && top->IsAce()))
        return Verdict::Illegal;
    return Of(top->GetRank() + card->GetRank() == sum);
}

// The card at the foot of a foundation stays where it is; cards above it may be taken back if the
// generic rule agrees. Numeration ends with this same test.
Verdict FixedBase(const Rule& r)
{
    return r.From(Loc::kFoundation) && r.m.from.index == 0 ? Verdict::Illegal : Verdict::Pass;
}

// Between stores, building on an occupied pile is limited to the single top card. Filling an empty
// place is not restricted here, so the generic rule decides how many cards may go there.
Verdict FortyNine(const Rule& r)
{
    if (!r.From(Loc::kStore) || !r.To(Loc::kStore) || r.m.to.index == 0)
        return Verdict::Pass;
    const kovPile* source = r.T(r.s());
    return Of(r.AtNextFree(r.T(r.t())) && NonEmpty(source) && r.m.from.index == source->TopIndex());
}

// The moved card and the store's top card must add up to 14, such as 5 on 9 or 13 on 1. Every rank
// from 1 to 13 has a partner, so no free rank is needed.
Verdict Forwards(const Rule& r)
{
    if (!r.To(Loc::kStore) || r.m.to.index == 0)
        return Verdict::Pass;
    const kovCard* card = r.Card();
    const kovPile* store = r.T(r.t());
    const kovCard* top = store != nullptr ? store->TopCard() : nullptr;
    return Of(card != nullptr && top != nullptr && card->GetRank() + top->GetRank() == 14);
}

// Card pairs of stores that must share a row or column (five wide), or be neighbours in a
// grid of the given width.
Verdict GridPair(const Rule& r, int64_t width, bool neighbours)
{
    if (r.m.kind != kovMove::kCardPair)
        return Verdict::Pass;
    const int64_t a = r.StoreTopping(r.m.value1), b = r.StoreTopping(r.m.value2);
    if (a < 0 || b < 0)
        return Verdict::Illegal;
    // Store numbers become row and column by division. With width 5, stores 7 and 13 lie at (1, 2)
    // and (2, 3) and are diagonal neighbours, while 4 and 5 lie at (0, 4) and (1, 0) and are not,
    // although their numbers are adjacent. The row-or-column form does not look at what lies
    // between the two.
    const int64_t dr = a / width - b / width, dc = a % width - b % width;
    if (neighbours)
        return Of(dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1);
    return Of(dr == 0 || dc == 0);
}

// An empty store of a row is filled with the successor of its left neighbour's bottom card
// or the predecessor of its right neighbour's; the row's first column may also take `first`.
Verdict RowNeighbours(const Rule& r, int64_t width, int32_t first)
{
    if (!r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* store = r.T(r.t());
    if (r.m.to.index != 0 || !Empty(store))
        return Verdict::Illegal;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    const int32_t suit = card->GetSuit(), rank = card->GetRank();
    const int64_t column = r.t() % width;
    // The column tests keep a row from running into the next one. With width 13, store 13 is
    // column 0 of the second row, so store 12 at the end of the first row does not count as its
    // left neighbour.
    const bool left = column > 0 && BottomHas(r.T(r.t() - 1), suit, rank - 1);
    const bool right = column < width - 1 && BottomHas(r.T(r.t() + 1), suit, rank + 1);
    return Of((column == 0 && rank == first) || left || right);
}

// Cards come back from the foundations only once stock 0 exists and is empty.
Verdict Giant(const Rule& r)
{
    if (r.From(Loc::kFoundation))
        return Of(Empty(r.S(0)));
    return Verdict::Pass;
}

// A 7 on an Ace of its suit is accepted outright, and other foundation moves go to the generic
// rule. Face-down and blocked cards are refused first, because the Legal answer would otherwise
// let them through.
Verdict Junction(const Rule& r)
{
    if (!r.To(Loc::kFoundation))
        return Verdict::Pass;
    const kovCard* card = r.Card();
    const kovPile* foundation = r.F(r.t());
    if (card == nullptr || card->faceDown || card->blocked || foundation == nullptr)
        return Verdict::Illegal;
    const kovCard* top = foundation->TopCard();
    if (top != nullptr && top->IsAce() && top->GetSuit() == card->GetSuit() &&
        card->GetRank() == 7 && r.AtNextFree(foundation))
        return Verdict::Legal;
    return Verdict::Pass;
}

// Two separate rules. While some store is empty, a pair may be removed only straight after another
// pair. Cards of rank 11 to 13 may be moved only to the store marked for their rank.
Verdict KingsInTheCorners(const Rule& r)
{
    if (r.m.kind == kovMove::kCardPair) {
        bool spaced = false;
        for (int32_t i = 0; i < r.g.storeCount; ++i)
            spaced = spaced || r.g.stores[i]->IsEmpty();
        if (!spaced)
            return Verdict::Pass;
        kovMoveList* history = r.g.GetMoves();
        if (history == nullptr || history->GetCursor() == 0)
            return Verdict::Illegal;
        const uint32_t cursor = history->GetCursor();
        // Undo is used here just to read the last move in force, and it steps the cursor back. The
        // saved cursor is put back before the answer is returned; without that, judging a move
        // would take one off the history.
        const kovMove* last = history->Undo();
        const bool pair = last != nullptr && last->kind == kovMove::kCardPair;
        history->SetCursor(cursor);
        return Of(pair);
    }
    // A card that the stock deals comes into play by the stock's own rule; refusing the deal
    // would record a history that the replay refuses.
    if (!r.Cards() || r.From(Loc::kStock))
        return Verdict::Pass;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    if (card->GetRank() < 11)
        return Verdict::Pass;
    const kovPile* store = r.To(Loc::kStore) ? r.T(r.t()) : nullptr;
    // The marker is the rank plus 2, so ranks 11, 12 and 13 belong to stores marked 13, 14 and 15.
    // A destination other than a store leaves the pointer null and is refused.
    return Of(store != nullptr && store->marker == static_cast<uint32_t>(card->GetRank()) + 2);
}

// Reserves are filled from the waste, apart from the stock's own deal, and a King is refused
// whatever its destination.
Verdict Kingsway(const Rule& r)
{
    // As in the corners rule, the stock's deal is not the player's move of a King.
    if (!r.Cards() || r.From(Loc::kStock))
        return Verdict::Pass;
    if (r.To(Loc::kReserve) && !r.From(Loc::kWaste))
        return Verdict::Illegal;
    const kovCard* card = r.Card();
    return card != nullptr && card->IsKing() ? Verdict::Illegal : Verdict::Pass;
}

// At least one card of a pair must come from outside the reserves.
Verdict KnittingPairs(const Rule& r)
{
    if (r.m.kind != kovMove::kCardPair)
        return Verdict::Pass;
    bool a = false, b = false;
    for (int32_t i = 0; i < r.g.reserveCount; ++i) {
        const kovPile* reserve = r.g.reserves[i];
        if (reserve->IsEmpty())
            continue;
        // The two flags build up over the whole loop, since the two cards may top different
        // reserves.
        a = a || reserve->TopCardId() == static_cast<int32_t>(r.m.value1);
        b = b || reserve->TopCardId() == static_cast<int32_t>(r.m.value2);
    }
    return a && b ? Verdict::Illegal : Verdict::Pass;
}

// A template because an array of pointers to a derived pile type does not convert to an array of
// kovPile pointers, although each single pointer does.
template <class Kind>
bool AnyCards(Kind* const* piles, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (NonEmpty(piles[i]))
            return true;
    return false;
}

// While a stock or a waste still holds cards, an empty store may be filled only from one of them.
Verdict LittleForty(const Rule& r)
{
    if (!r.To(Loc::kStore) || r.m.to.index != 0 || r.From(Loc::kStock) || r.From(Loc::kWaste))
        return Verdict::Pass;
    kovSolitaireGame& g = r.g;
    const bool waiting = AnyCards(g.wastes, g.wasteCount) || AnyCards(g.stocks, g.stockCount);
    return waiting ? Verdict::Illegal : Verdict::Pass;
}

// Two rules work together: the colours in which foundations may start, and tighter limits on store
// cards while stock 0 still has cards.
Verdict LittleSpider(const Rule& r)
{
    if (!r.Cards())
        return Verdict::Pass;
    const kovCard* card = r.Card();
    if (r.To(Loc::kFoundation) && r.m.to.index == 0) {
        if (!Empty(r.F(r.t())) || card == nullptr)
            return Verdict::Illegal;
        const int32_t colour = card->GetColour();
        const int64_t i = r.t(), n = r.g.foundationCount;
        // i ^ 1 pairs foundations 0 with 1 and 2 with 3. Partners share a colour, and the mirrored
        // pair must have the other one. With four foundations and i = 1, the partner is 0 and the
        // loop below examines 3 and 2.
        const kovPile* partner = r.F(i ^ 1);
        if (NonEmpty(partner) && partner->BottomCard()->GetColour() != colour)
            return Verdict::Illegal;
        for (const kovPile* other : {r.F(n - 1 - (i ^ 1)), r.F(n - 1 - i)})
            if (NonEmpty(other) && other->BottomCard()->GetColour() == colour)
                return Verdict::Illegal;
    }
    if (NonEmpty(r.S(0)) && r.From(Loc::kStore)) {
        if (!r.To(Loc::kFoundation))
            return Verdict::Illegal;
        const int64_t h = r.g.storeCount / 2;
        // Stores in the second half may build only on the foundation that matches their position.
        // With 8 stores h is 4, so store 6 goes to foundation 2. Starting a foundation at index 0
        // is exempt, and the first half may reach any foundation.
        if (r.s() >= h && r.m.to.index != 0 && r.t() != r.s() - h)
            return Verdict::Illegal;
    }
    return Verdict::Pass;
}

// --- rules 24 to 46 ----------------------------------------------------------------------------

Verdict Maze(const Rule& r)
{
    if (!r.To(Loc::kStore))
        return Verdict::Pass;
    const int64_t n = r.g.storeCount;
    const kovPile* store = r.T(r.t());
    // Refusing a missing store here also guarantees that n is at least 1 before it is used as a
    // divisor below.
    if (r.m.to.index != 0 || !Empty(store))
        return Verdict::Illegal;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    const int32_t suit = card->GetSuit(), rank = card->GetRank();
    // The stores form a ring: n is added before subtracting so that the left neighbour of store 0
    // is store n - 1 rather than a negative number.
    const kovPile* left = r.T((r.t() + n - 1) % n);
    const kovPile* right = r.T((r.t() + 1) % n);
    if (NonEmpty(left)) {
        const kovCard* bottom = left->BottomCard();
        // After a King the next sequence begins, so its right-hand gap takes a 2 of a different
        // suit. After other cards it takes the next rank in suit. If the left side does not fit,
        // the right neighbour may still justify the move.
        if (bottom->IsKing() ? rank == 2 && bottom->GetSuit() != suit
                             : BottomHas(left, suit, rank - 1))
            return Verdict::Pass;
    }
    return Of(NonEmpty(right) && BottomHas(right, suit, rank + 1));
}

// Once stock 0 is empty, empty stores stay empty, except for a card that comes from a stock.
Verdict Microbe(const Rule& r)
{
    if (Empty(r.S(0)) && r.Cards() && r.m.to.kind == Loc::kStore && r.m.to.index == 0 &&
        !r.From(Loc::kStock))
        return Verdict::Illegal;
    return Verdict::Pass;
}

// The lowest rank among the reserve top cards that the filter accepts; 13 when none.
template <class Filter>
int32_t LowestReserveRank(kovSolitaireGame& g, Filter accept)
{
    // Starting from 13 means that a result of 13 stands either for a 13 on top or for no accepted
    // card at all; the callers just compare the moved card's rank with it.
    int32_t lowest = 13;
    for (int32_t i = 0; i < g.reserveCount; ++i) {
        const kovCard* top = g.reserves[i]->TopCard();
        if (top != nullptr && accept(top) && top->GetRank() < lowest)
            lowest = top->GetRank();
    }
    return lowest;
}

// Foundations are started strictly from left to right, each with the lowest suitable card on top
// of the reserves. The first four take four different suits, and those after them repeat the suit
// at the head of their column.
Verdict Moojub(const Rule& r)
{
    if (!r.To(Loc::kFoundation) || r.m.to.index != 0)
        return Verdict::Pass;
    const int64_t i = r.t();
    const kovCard* card = r.Card();
    if (!Empty(r.F(i)) || card == nullptr)
        return Verdict::Illegal;
    const int32_t suit = card->GetSuit();
    if (i == 0)
        return Of(card->GetRank() == LowestReserveRank(r.g, [](const kovCard*) { return true; }));
    if (!NonEmpty(r.F(i - 1)))
        return Verdict::Illegal;
    if (i < 4) {
        // Suits already started in the first row. The mask keeps the index within 0 to 3, inside
        // the array.
        bool used[5] = {};
        for (int64_t k = 0; k < i; ++k)
            if (NonEmpty(r.F(k)))
                used[r.F(k)->BottomCard()->GetSuit() & 3] = true;
        if (used[suit & 3])
            return Verdict::Illegal;
        const int32_t m = LowestReserveRank(
            r.g, [&used](const kovCard* top) { return !used[top->GetSuit() & 3]; });
        return Of(card->GetRank() == m);
    }
    const int64_t column = i % 4;
    const kovPile* head = r.F(column);
    if (!NonEmpty(head) || head->BottomCard()->GetSuit() != suit)
        return Verdict::Illegal;
    const int32_t m =
        LowestReserveRank(r.g, [suit](const kovCard* top) { return top->GetSuit() == suit; });
    if (card->GetRank() != m)
        return Verdict::Illegal;
    // A further foundation may start only if the card fits on none of the earlier ones in its
    // column. For i = 9 the column is 1, and foundations 1 and 5 are tried.
    for (int64_t k = column; k < i; k += 4) {
        kovPile* earlier = r.F(k);
        uint32_t next = 0;
        if (earlier == nullptr || !earlier->NextFreeIndex(next))
            continue;
        kovMove trial;
        trial.MakeCardsMove(r.m.value1, r.m.from,
                            Loc(Loc::kFoundation, static_cast<uint32_t>(k), next));
        // The trial goes through the full test again. On a started foundation its index is above
        // 0, so Moojub passes it at once to the generic rule; on an empty one it names a lower
        // foundation. Either way the recursion ends.
        if (r.g.IsMoveLegal(trial))
            return Verdict::Illegal;
    }
    return Verdict::Pass;
}

Verdict Numeration(const Rule& r)
{
    if (!r.Cards())
        return Verdict::Pass;
    if (r.To(Loc::kStore)) {
        const kovPile* store = r.T(r.t());
        const kovCard* top = store != nullptr ? store->TopCard() : nullptr;
        if (top != nullptr) {
            const kovCard* card = r.Card();
            if (card == nullptr)
                return Verdict::Illegal;
            // The card must be 1 to 4 ranks below the top card, counting round through 13. A 12 on
            // a 2 gives 2 - 12 + 13 = 3 and is allowed so far; an equal rank gives 0, becomes 13
            // and is refused.
            int32_t gap = top->GetRank() - card->GetRank();
            if (gap <= 0)
                gap += 13;
            if (gap > 4)
                return Verdict::Illegal;
        }
    }
    return FixedBase(r);
}

// Equal ranks may be stacked whatever the generic rule says; other ranks are left to it.
Verdict OrderTime(const Rule& r)
{
    if (!r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* store = r.T(r.t());
    if (!r.AtNextFree(store))
        return Verdict::Illegal;
    if (store->IsEmpty())
        return Verdict::Pass;
    const kovCard* card = r.Card();
    const kovCard* top = store->TopCard();
    // A card compared with itself would have an equal rank and be accepted onto its own pile, so
    // that case is refused before the rank test.
    if (card == nullptr || card == top)
        return Verdict::Illegal;
    return card->GetRank() == top->GetRank() ? Verdict::Legal : Verdict::Pass;
}

// A foundation after the first accepts a rank only when the foundation before it already holds
// that rank, at whatever depth. Foundation 0 is left to the generic rule.
Verdict Osmosis(const Rule& r)
{
    if (!r.To(Loc::kFoundation) || r.t() == 0)
        return Verdict::Pass;
    const kovPile* below = r.F(r.t() - 1);
    const kovCard* card = r.Card();
    if (below == nullptr || card == nullptr)
        return Verdict::Illegal;
    for (uint32_t k = 0; k < below->GetCount(); ++k)
        if (below->CardAt(k) != nullptr && below->CardAt(k)->GetRank() == card->GetRank())
            return Verdict::Pass;
    return Verdict::Illegal;
}

// The restrictions last until foundation 0 is full. Until then the other foundations are closed,
// and cards of its base rank may neither be built on a store's cards nor have cards built on them.
Verdict Plot(const Rule& r)
{
    const kovPile* first = r.F(0);
    if (first == nullptr)
        return Verdict::Illegal;
    if (first->IsFull() || !r.Cards())
        return Verdict::Pass;
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    if (r.To(Loc::kFoundation) && r.t() != 0)
        return Verdict::Illegal;
    if (r.To(Loc::kStore)) {
        const uint32_t base = first->baseRank;
        const kovPile* store = r.T(r.t());
        const kovCard* top = store != nullptr ? store->TopCard() : nullptr;
        // The index test leaves one way open for a card of the base rank: it may still go to an
        // empty store.
        if ((r.m.to.index != 0 && static_cast<uint32_t>(card->GetRank()) == base) ||
            (top != nullptr && static_cast<uint32_t>(top->GetRank()) == base))
            return Verdict::Illegal;
    }
    return Verdict::Pass;
}

// Foundations are opened in order: one after the first can start only when its left neighbour
// holds a card.
Verdict Precedence(const Rule& r)
{
    if (r.To(Loc::kFoundation) && r.m.to.index == 0 && r.t() > 0 && !NonEmpty(r.F(r.t() - 1)))
        return Verdict::Illegal;
    return Verdict::Pass;
}

// Between stores the only target is a King lying alone, hence a count of 1 and a landing index of
// 1, and only after stock 0 has run out.
Verdict Saliclaw(const Rule& r)
{
    if (!r.From(Loc::kStore) || !r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* store = r.T(r.t());
    return Of(Empty(r.S(0)) && store != nullptr && store->GetCount() == 1 && r.m.to.index == 1 &&
              store->TopCard()->IsKing());
}

// A reserve's top card may go to the next free place of a store regardless of rank and suit. Both
// outcomes are final, so the generic rule has no say in these moves.
Verdict Shifting(const Rule& r)
{
    if (!r.From(Loc::kReserve) || !r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* reserve = r.R(r.s());
    const kovPile* store = r.T(r.t());
    uint32_t next = 0;
    if (!NonEmpty(reserve) || r.m.from.index != reserve->TopIndex() || store == nullptr ||
        !store->NextFreeIndex(next))
        return Verdict::Illegal;
    return next == r.m.to.index ? Verdict::Legal : Verdict::Illegal;
}

// The first store of each row of 14 is left to the generic rule. Elsewhere an empty store takes a
// card of the left neighbour's suit with a higher rank, and gaps are allowed: a 9 may follow a 4.
Verdict SpacesAndAces(const Rule& r)
{
    if (!r.To(Loc::kStore) || r.t() % 14 == 0)
        return Verdict::Pass;
    const kovPile* store = r.T(r.t());
    const kovPile* left = r.T(r.t() - 1);
    const kovCard* card = r.Card();
    if (r.m.to.index != 0 || !Empty(store) || !NonEmpty(left) || card == nullptr)
        return Verdict::Illegal;
    const kovCard* bottom = left->BottomCard();
    return Of(bottom->GetSuit() == card->GetSuit() && bottom->GetRank() < card->GetRank());
}

bool AceKingClash(const kovCard* a, const kovCard* b)
{
    return a != nullptr && b != nullptr &&
           ((a->IsAce() && b->IsKing()) || (a->IsKing() && b->IsAce()));
}

// An Ace and a King may not be put on each other when a store receives a card from a foundation or
// another store. Cards going from stores to foundations have their own limit, which depends on the
// redeals.
Verdict StHelena(const Rule& r)
{
    if (r.From(Loc::kFoundation) && r.To(Loc::kStore)) {
        const kovPile* from = r.F(r.s());
        const kovPile* store = r.T(r.t());
        if (from != nullptr && store != nullptr && AceKingClash(from->TopCard(), store->TopCard()))
            return Verdict::Illegal;
        return Verdict::Pass;
    }
    if (!r.From(Loc::kStore))
        return Verdict::Pass;
    const kovPile* symbol = r.Pile(Loc::kSymbol, 0);
    if (symbol != nullptr && symbol->RedealsLeft() > 1 && r.To(Loc::kFoundation)) {
        // While symbol 0 has more than one redeal left, stores 0 to 3 may not feed foundations
        // from 4 upwards, and stores 6 to 9 may not feed foundations 0 to 3. Other stores may feed
        // either group.
        if ((r.s() <= 3 && r.t() >= 4) || (r.s() >= 6 && r.s() <= 9 && r.t() <= 3))
            return Verdict::Illegal;
    }
    if (r.To(Loc::kStore)) {
        const kovPile* from = r.T(r.s());
        const kovPile* store = r.T(r.t());
        if (from != nullptr && store != nullptr && AceKingClash(from->TopCard(), store->TopCard()))
            return Verdict::Illegal;
    }
    return Verdict::Pass;
}

Verdict Sticko(const Rule& r)
{
    if (!r.To(Loc::kWaste))
        return Verdict::Pass;
    const kovPile* waste = r.W(r.t());
    if (waste == nullptr)
        return Verdict::Illegal;
    // A card goes on top: a move recorded at another place would be taken back from there.
    if (waste->IsEmpty() || !r.AtNextFree(waste))
        return Verdict::Pass;
    const kovCard* top = waste->TopCard();
    const kovCard* card = r.Card();
    if (card == nullptr)
        return Verdict::Illegal;
    const int32_t R = top->GetRank(), rank = card->GetRank();
    // Colour is tested before suit, so the last branch means the same colour but another suit. On
    // a 7 of hearts the accepted cards are a black 7 and the 6 or 1 of diamonds. On a 1 of hearts
    // they are a black 1, the 7 of hearts and the 13 of diamonds. Other cards go to the generic
    // rule.
    bool legal = false;
    if (card->GetColour() != top->GetColour())
        legal = rank == R;
    else if (card->GetSuit() == top->GetSuit())
        legal = R == 1 && rank == 7;
    else
        legal = rank == R - 1 || (R == 7 && rank == 1) || (R == 1 && rank == 13);
    return legal ? Verdict::Legal : Verdict::Pass;
}

// As long as reserve 0 holds cards, foundations accept only Aces, and those still need the generic
// rule's consent.
Verdict Strategy(const Rule& r)
{
    if (r.To(Loc::kFoundation) && NonEmpty(r.R(0))) {
        const kovCard* card = r.Card();
        return Of(card != nullptr && card->IsAce());
    }
    return Verdict::Pass;
}

// Queens may not go from a store to the waste.
Verdict Striptease(const Rule& r)
{
    if (!r.From(Loc::kStore) || !r.To(Loc::kWaste))
        return Verdict::Pass;
    const kovCard* card = r.Card();
    if (card == nullptr || card->IsQueen())
        return Verdict::Illegal;
    const kovPile* waste = r.W(r.t());
    if (Empty(waste))
        return Verdict::Pass;
    if (!r.AtNextFree(waste) || waste->TopCard() == nullptr)
        return Verdict::Illegal;
    const kovCard* top = waste->TopCard();
    // With Queens barred, Jack and King count as neighbours in both directions. The landing place
    // has been checked above, since this answer is final.
    if ((card->IsJack() && top->IsKing()) || (card->IsKing() && top->IsJack()))
        return Verdict::Legal;
    return Verdict::Pass;
}

// The first move of a game is the one played while the history has nothing in force: after
// undoing back to the start the stored moves stay, so the cursor is what tells.
bool NothingPlayed(const Rule& r)
{
    const kovMoveList* history = r.g.GetMoves();
    return history == nullptr || history->GetCursor() == 0;
}

// The stock may not deal to the waste before something has been played, and a store card may not
// go to an empty store. Both hold whether or not easy is set.
Verdict Terrace(const Rule& r, bool easy)
{
    if (r.From(Loc::kStock) && r.To(Loc::kWaste)) {
        if (NothingPlayed(r))
            return Verdict::Illegal;
        const kovPile* stock = r.S(0);
        // The stricter form also stops the deal when stock 0 has no redeals left and waste 0 still
        // has cards.
        if (!easy && stock != nullptr && stock->RedealsLeft() == 0 && NonEmpty(r.W(0)))
            return Verdict::Illegal;
    }
    if (r.From(Loc::kStore) && r.To(Loc::kStore) && Empty(r.T(r.t())))
        return Verdict::Illegal;
    return Verdict::Pass;
}

Verdict Trapdoor(kovSolitaireGame& g, const kovMove& m)
{
    // An in-suit run may go onto a store beyond its BUILD limit. The limit is lifted only for
    // this judgement: a probe (hint, automatic play, target search) must leave the piles as
    // they were.
    const Rule r{g, m};
    if (!r.From(Loc::kStore) || !r.To(Loc::kStore))
        return Verdict::Pass;
    const kovPile* source = r.T(r.s());
    kovPile* target = r.T(r.t());
    // Moves that are not a descending run in suit go to the generic rule with the store's normal
    // limit.
    if (source == nullptr || target == nullptr ||
        !source->IsRunDownInSuit(static_cast<int32_t>(m.from.index), 0))
        return Verdict::Pass;
    const kovOverride<uint32_t> unlimited(target->build.max, 0);
    // The qualified call goes directly to the generic rule and so does not come back into Special.
    // Its answer must be final: Pass would have the move judged again after the limit is restored.
    return g.kovSolitaireRules::IsMoveLegal(m) ? Verdict::Legal : Verdict::Illegal;
}

Verdict VirginiaReel(kovSolitaireGame& g, const kovMove& m)
{
    const Rule r{g, m};
    if (!r.Cards())
        return Verdict::Pass;
    // A swap also has a foundation as its target, so it must be accepted before the base rank test
    // below can refuse it.
    if (g.IsFoundationSwap(m.from, m.to))
        return Verdict::Legal;
    if (r.To(Loc::kFoundation)) {
        const kovPile* foundation = r.F(r.t());
        // A foundation whose bottom card is not of its base rank cannot be built on.
        if (NonEmpty(foundation) &&
            static_cast<uint32_t>(foundation->BottomCard()->GetRank()) != foundation->baseRank)
            return Verdict::Illegal;
    }
    return Verdict::Pass;
}

// Foundations stay closed while stock 0 or waste 0 still holds cards.
Verdict Zodiac(const Rule& r)
{
    if (r.To(Loc::kFoundation) && (NonEmpty(r.S(0)) || NonEmpty(r.W(0))))
        return Verdict::Illegal;
    return Verdict::Pass;
}

// Chooses the rule and supplies the numbers that let several games share one function, such as the
// sum, the free rank or the grid width. A code without a case passes to the generic rule.
Verdict Special(kovSolitaireGame& g, const kovMove& m)
{
    const Rule r{g, m};
    switch (g.legality) {
        case kovLegalityFoundationSets: return FoundationSets(r);
        case kovLegalityAccordion: return Accordion(r);
        case kovLegalityAlliance: return Alliance(r);
        case kovLegalityAmazons: return Amazons(r);
        case kovLegalityAnnoDomini: return AnnoDomini(r);
        case kovLegalityBlind: return Blind(r);
        case kovLegalityBritishConstitution: return BritishConstitution(r);
        case kovLegalityClock: return Clock(r);
        case kovLegalityDoubleFoundations: return DoubleFoundations(r);
        case kovLegalityFeistyFifteens: return SumOnStore(r, 15, 1, true);
        case kovLegalityFixedBase: return FixedBase(r);
        case kovLegalityFortyNine: return FortyNine(r);
        case kovLegalityForwards: return Forwards(r);
        case kovLegalityFourteens: return GridPair(r, 5, false);
        case kovLegalityFreeParking: return RowNeighbours(r, 13, 2);
        case kovLegalityGiant: return Giant(r);
        case kovLegalityJunction: return Junction(r);
        case kovLegalityKingsInTheCorners: return KingsInTheCorners(r);
        case kovLegalityKingsway: return Kingsway(r);
        case kovLegalityKnittingPairs: return KnittingPairs(r);
        case kovLegalityLittleForty: return LittleForty(r);
        case kovLegalityLittleSpider: return LittleSpider(r);
        case kovLegalityMarriage: return Verdict::Pass;
        case kovLegalityMaze: return Maze(r);
        case kovLegalityMicrobe: return Microbe(r);
        case kovLegalityMonteCarlo: return GridPair(r, 5, true);
        case kovLegalityMoojub: return Moojub(r);
        case kovLegalityNumeration: return Numeration(r);
        case kovLegalityOrderTime: return OrderTime(r);
        case kovLegalityOsmosis: return Osmosis(r);
        case kovLegalityPlot: return Plot(r);
        case kovLegalityPrecedence: return Precedence(r);
        case kovLegalitySaliclaw: return Saliclaw(r);
        case kovLegalityShifting: return Shifting(r);
        case kovLegalitySpacesAndAces: return SpacesAndAces(r);
        case kovLegalityStHelena: return StHelena(r);
        case kovLegalitySticko: return Sticko(r);
        case kovLegalityStrategy: return Strategy(r);
        case kovLegalityStriptease: return Striptease(r);
        case kovLegalityTerrace: return Terrace(r, false);
        case kovLegalityTerraceEasy: return Terrace(r, true);
        case kovLegalityTetsol: return GridPair(r, 3, true);
        case kovLegalityTrapdoor: return Trapdoor(g, m);
        case kovLegalityTwistyThirteens: return SumOnStore(r, 13, 13, false);
        case kovLegalityVirginiaReel: return VirginiaReel(g, m);
        case kovLegalityZodiac: return Zodiac(r);
        default: return Verdict::Pass;
    }
}

} // namespace

bool kovSolitaireGame::IsMoveLegal(const kovMove& move)
{
    // Every rule below, special or generic, judges the card the record names.
    if (move.kind == kovMove::kCardsMove && !LeadsFromSource(move))
        return false;
    // The range test relies on the special codes lying without interruption between these two
    // enumerators; a code outside them does not reach Special.
    if (legality >= kovLegalityFoundationSets && legality <= kovLegalityLast) {
        const Verdict verdict = Special(*this, move);
        if (verdict != Verdict::Pass)
            return verdict == Verdict::Legal;
        return kovSolitaireRules::IsMoveLegal(move);
    }
    // The moves that the rank-set removal records while the table view is suspended (a store's
    // top card onto waste 0) replay unjudged: the generic rule would refuse them. Nothing else
    // escapes the test during a replay.
    if (force == kovForceRemoveRankSet && graphics != nullptr && graphics->suspended &&
        move.kind == kovMove::kCardsMove && move.from.kind == Loc::kStore &&
        move.to.kind == Loc::kWaste && move.to.pile == 0) {
        const kovPile* store = PileAt(Loc::kStore, static_cast<int32_t>(move.from.pile));
        // The record must still describe the store as it stands: the index is the top one, the
        // serial is that card's, and there is a waste to receive it. Otherwise the generic rule
        // judges the move.
        if (store != nullptr && !store->IsEmpty() && move.from.index == store->TopIndex() &&
            store->TopCardId() == static_cast<int32_t>(move.value1) && wasteCount > 0)
            return true;
    }
    return kovSolitaireRules::IsMoveLegal(move);
}

// Tries the relaxed run rule first and falls back on the ordinary one, so the kludge can only add
// selections that may be picked up.
bool kovSolitaireGame::CanPickUpSelection()
{
    if (kludge == kovKludgeOrSameRank && currentPile != nullptr) {
        // A run of one rank may be picked up whatever the pile's own move rule says.
        kovPile* pile = currentPile;
        // The three overrides last until the end of this block, so the pile has its own sequence,
        // pattern and terminus again when the ordinary test below runs.
        const kovOverride<uint32_t> sameRank(pile->move.sequence, kovSequenceSame);
        const kovOverride<uint32_t> anyPattern(pile->move.pattern, kovPatternNone);
        const kovOverride<uint32_t> anyEnd(pile->terminus, kovRankNone);
        if (pile->CanPickUp(selectedIndex))
            return true;
    }
    return kovSolitaireRules::CanPickUpSelection();
}
