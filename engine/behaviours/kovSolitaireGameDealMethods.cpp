// The deal methods a definition chooses by name, and the dealers they share. Each one lays the
// pack out through the deal engine (PrepareDeal, the round-robin dealers, DealCard, FinishDeal)
// with its own twist: another dealing order, cards set aside or brought forward, bases and
// suits taken from the cards dealt.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/behaviours/kovDealScopes.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "library/clError.h"
#include "table/kovGraphics.h"

#include "engine/model/kovRuleCodes.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kRankAce = 1;
constexpr uint32_t kRankQueen = 12;

// The PILE suit code of a card's suit: clubs 6, diamonds 5, hearts 4, spades 3.
uint32_t SuitCode(const kovCard* card)
{
    // The subtraction turns the order round: with clubs at 6, suit 1 gives 6, suit 2 gives 5 and
    // suit 4 gives 3. A null card or a suit outside 1 to 4 gives kovSuitAny, so callers can store
    // the result without testing the card first.
    const int32_t suit = card != nullptr ? card->GetSuit() : 0;
    return suit >= 1 && suit <= 4 ? static_cast<uint32_t>(kovSuitClubs + 1 - suit) : kovSuitAny;
}

// A null card gives 0, one below the ace, so it matches no card's rank when two ranks are
// compared.
uint32_t Rank(const kovCard* card) { return card != nullptr ? uint32_t(card->GetRank()) : 0; }

// The cards of a group, top card first.
std::vector<kovCard*> TopFirst(const kovGroup* group)
{
    std::vector<kovCard*> cards;
    // The test comes before the decrement, so the unsigned index runs from the last card down to 0
    // without wrapping, and an empty group gives an empty list.
    for (uint32_t i = group->GetCount(); i-- > 0;)
        cards.push_back(group->CardAt(i));
    return cards;
}

// The face a dealt card shows by the pile's START face code and a target count.
bool FaceFor(const kovPile* pile, uint32_t target)
{
    // The pile's present count stands for the place of the next card, so this must be asked before
    // that card is added.
    return kovSolitaireGame::IsDealtFaceUp(pile->startFace, pile->GetCount(), target);
}

} // namespace

// --- helpers -------------------------------------------------------------------------------------

template <class Deal>
void kovSolitaireGame::ForEachRun(Deal deal)
{
    // Walks the pile list in stretches of neighbours of one kind. Kinds S S T T T S give (0, 2),
    // (2, 3) and (5, 1): a kind that comes back later in the list is a run of its own and reaches
    // the callback again.
    int32_t first = 0;
    while (first < pileCount) {
        const uint32_t kind = piles[first]->GetKind();
        int32_t end = first + 1;
        while (end < pileCount && piles[end]->GetKind() == kind)
            ++end;
        deal(first, end - first);
        first = end;
    }
}

// Hands the callback only those tableau runs that have another run after them. The last run of the
// list goes through the ordinary DealRound even when it is a tableau run, as do the runs of other
// kinds, so a special dealer built on this has no effect in a layout that ends with its tableaux.
template <class Deal>
void kovSolitaireGame::DealInnerTableauRuns(kovPile* pack, Deal deal)
{
    ForEachRun([&](int32_t first, int32_t count) {
        const bool lastRun = first + count >= pileCount;
        if (lastRun || piles[first]->GetKind() != kovLocation::kStore)
            DealRound(pack, first, count);
        else
            deal(first, count);
    });
}

// The first pass stops after the face-down cards, as levelUp is false. The DealRound that follows
// in the same run brings the tableaux up to their start counts and deals the piles of other kinds
// in full.
void kovSolitaireGame::DealTableauFaceDownFirst(kovPile* pack)
{
    ForEachRun([&](int32_t first, int32_t count) {
        if (piles[first]->GetKind() == kovLocation::kStore)
            DealRoundDownFirst(pack, first, count, false);
        DealRound(pack, first, count);
    });
}

// Gives the place in the common pile list, which is what the run dealers count in, as opposed to
// the place among piles of one kind. A pile not in the list, null included, gives -1.
int32_t kovSolitaireGame::ListIndexOf(const kovPile* pile) const
{
    for (int32_t i = 0; i < pileCount; ++i)
        if (piles[i] == pile)
            return i;
    return -1;
}

// The flag is raised before the message, so a deal that meets several unfit spots, or the next
// deal while the flag stands, shows the message once.
void kovSolitaireGame::ReportUnfitDeal()
{
    if (unfitDealReported)
        return;
    unfitDealReported = true;
    ErrorMessage("The deal of this game needs piles or cards that its definition does not "
                 "provide. The cards were dealt as far as the layout allows.");
}

// Asks the move rules about the top card without moving it. Null piles, an empty source and a full
// target are turned away before the rules are asked.
bool kovSolitaireGame::CanGiveTop(kovPile* from, kovPile* to)
{
    if (from == nullptr || to == nullptr || from->IsEmpty() || to->IsFull())
        return false;
    kovLocation source;
    int32_t serial = 0;
    if (!from->GetTopLocation(source, serial))
        return false;
    kovLocation target;
    to->GetLocation(target);
    // The target index is the slot above the present top card, where the moved card would come to
    // lie. A pile of three cards gives index 3.
    target.index = to->GetCount();
    return IsCardsMoveLegal(source, target);
}

// Moves at most one card, to the first foundation in order that accepts it. With emptyOnly,
// foundations that have begun are passed over, so just the cards that open a foundation go up.
bool kovSolitaireGame::GiveTopToFoundation(kovPile* pile, bool emptyOnly)
{
    for (int32_t f = 0; f < foundationCount; ++f) {
        kovPile* foundation = foundations[f];
        if (emptyOnly && !foundation->IsEmpty())
            continue;
        if (CanGiveTop(pile, foundation) && DealCard(pile, foundation, true)) {
            // The pile shows another top card now, so its blocked flags have to be worked out
            // again before the next move is judged.
            pile->UpdateBlockedFlags();
            return true;
        }
    }
    return false;
}

// Lifts off the cards above the wanted one, takes it, and puts the others back in their old order.
// Index 1 of four cards lifts cards 3 and 2, takes card 1, then returns 2 and 3, which now lie at
// 1 and 2. The group is not laid out here: a caller that takes from a pile must call Layout when
// it has finished.
kovCard* kovSolitaireGame::TakeCardAt(kovGroup* group, uint32_t index)
{
    if (group == nullptr || index >= group->GetCount())
        return nullptr;
    std::vector<kovCard*> above;
    // Stopping at index leaves the wanted card as the top card, ready for the removal below the
    // loop. The index test above guarantees at least one card, so the count minus one cannot wrap.
    for (uint32_t i = group->GetCount() - 1; i > index; --i) {
        above.push_back(group->TopCard());
        group->RemoveTop();
    }
    kovCard* card = group->TopCard();
    group->RemoveTop();
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        group->AddCard(*it);
    return card;
}

// Puts a loose card straight on a pile without going through DealCard. The card must already be
// off its former pile, as with the results of TakeCardAt and TakeCard. A null card is ignored, so
// a search that found nothing can be passed on as it is.
void kovSolitaireGame::PlaceCard(kovCard* card, kovPile* pile, bool faceUp)
{
    if (card == nullptr || pile == nullptr)
        return;
    card->faceDown = faceUp ? 0 : 1;
    // A face-down card starts out blocked and a face-up one free; callers that need the pile's own
    // rules applied call UpdateBlockedFlags afterwards.
    card->blocked = faceUp ? 0 : 1;
    kovGroup single(card);
    pile->DealFrom(&single);
    if (graphics != nullptr)
        graphics->DrawCard(card);
}

// Replaces the contents of the pack by the given list. A card left out of the list is no longer in
// the pack, so the caller must have a place for it, and a card listed twice would be added twice.
void kovSolitaireGame::RestackPack(kovPile* pack, const kovCard* const* topFirst, uint32_t count)
{
    while (!pack->IsEmpty())
        pack->RemoveTop();
    // Cards are added from the end of the list, so the first one is added last and becomes the top
    // card, the next to be dealt.
    for (uint32_t i = count; i-- > 0;)
        pack->AddCard(const_cast<kovCard*>(topFirst[i]));
    pack->Layout();
}

void kovSolitaireGame::SplitPackByDeck(kovPile* pack, bool reverseFirstDeck)
{
    // The pack's decks one after the other, deck 0 first. A deck number beyond the fourth
    // deals with the fourth deck rather than drop out of the game.
    std::vector<kovCard*> decksTopFirst[kMaxDecks];
    for (kovCard* card : TopFirst(pack)) {
        const int32_t d = std::clamp<int32_t>(card->deck, 0, int32_t(kMaxDecks) - 1);
        decksTopFirst[d].push_back(card);
    }
    // Only deck 0 is turned round: its lowest card becomes the first one dealt. The decks behind
    // it keep the order the pack had.
    if (reverseFirstDeck)
        std::reverse(decksTopFirst[0].begin(), decksTopFirst[0].end());
    std::vector<kovCard*> order;
    for (const auto& cards : decksTopFirst)
        order.insert(order.end(), cards.begin(), cards.end());
    RestackPack(pack, order.data(), static_cast<uint32_t>(order.size()));
}

// The markers are drawn again because they belong to the redeal state that has just been reset.
void kovSolitaireGame::ResetStockRedeals()
{
    for (int32_t i = 0; i < stockCount; ++i) {
        stocks[i]->ResetRedeals();
        stocks[i]->DrawMarker(graphics);
    }
}

// A closing step for deals that place the cards with their own loops. It refreshes the blocked
// flags of the first stock alone; the dealer has to have kept those of the other piles in order
// itself.
void kovSolitaireGame::FinishDealShort()
{
    if (stockCount > 0)
        stocks[0]->UpdateBlockedFlags();
    keyboardOff.reset();
    ClearMarkedCards();
    // The flag gathers failures during the whole deal, so the player hears of a short deal once,
    // at the end, and not at every refused card.
    if (dealShort)
        ReportShortDeal();
}

// --- shared dealers ------------------------------------------------------------------------------

bool kovSolitaireGame::DealTowards(kovPile* pack, kovPile* pile, uint32_t target, uint32_t limit)
{
    // A pile that has reached its target or the limit is finished, which is no failure. The false
    // result merely tells the round that this pile took nothing.
    if (pile->GetCount() >= target || pile->GetCount() >= limit)
        return false;
    if (DealCard(pack, pile, FaceFor(pile, target)))
        return true;
    // The pile still wanted a card and did not get one: this is what FinishDealShort later
    // reports. Callers that accept an empty pack test for it before they come here.
    dealShort = true;
    return false;
}

// Gives one face-up card to each empty tableau while the pack lasts. It looks at all tableaux of
// the game and not just at the run being dealt. The result is true if at least one card left the
// pack.
bool kovSolitaireGame::RefillEmptyStores(kovPile* pack)
{
    bool dealt = false;
    for (int32_t t = 0; t < storeCount && !pack->IsEmpty(); ++t)
        if (stores[t]->IsEmpty() && DealCard(pack, stores[t], true))
            dealt = true;
    return dealt;
}

// Deals a single lap, at most one card to each pile of the run, and returns false once a lap deals
// nothing. Callers loop on that result and do their own work between the laps.
bool kovSolitaireGame::DealRoundOnce(kovPile* pack, int32_t first, int32_t count)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return false;
    bool dealt = false;
    for (int32_t i = first; i < std::min(first + count, pileCount); ++i)
        if (piles[i] != pack && DealTowards(pack, piles[i], piles[i]->startCount, UINT32_MAX))
            dealt = true;
    return dealt;
}

// Like an ordinary round deal, but a pile stops at the limit even if its start count is higher.
// With a start count of 6 and a limit of 2 it stops at 2, and a later call with a higher limit
// carries on from there.
void kovSolitaireGame::DealRoundLimited(kovPile* pack, int32_t first, int32_t count, uint32_t limit)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    WalkRounds(pack, first, std::min(first + count, pileCount), true, [&](int32_t, kovPile* pile) {
        return DealTowards(pack, pile, pile->startCount, limit);
    });
}

void kovSolitaireGame::DealRoundDownFirst(kovPile* pack, int32_t first, int32_t count, bool levelUp)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    // The count may reach past the end of the pile list; the end is cut back so that the loops
    // stay inside it.
    const int32_t end = std::min(first + count, pileCount);
    // The face-down cards first, round by round, as long as some pile's next card is one.
    uint32_t deepest = 0;
    WalkRounds(pack, first, end, false, [&](int32_t, kovPile* pile) {
        // A pile drops out when it is full or when its next card would be dealt face up. The face
        // is asked for the full start count, so the card shows what it would show in an ordinary
        // deal.
        if (pile->GetCount() >= pile->startCount || FaceFor(pile, pile->startCount))
            return false;
        if (!DealCard(pack, pile, false)) {
            dealShort = true;
            return false;
        }
        // Remembers the highest pile this pass has made, which is the level the second pass fills
        // up to.
        deepest = std::max(deepest, pile->GetCount());
        return true;
    });
    if (!levelUp)
        return;
    // Then every pile up to the level of the deepest face-down pile; the piles that wait for a
    // start card are not passed over here.
    for (;;) {
        bool dealt = false;
        for (int32_t i = first; i < end; ++i) {
            kovPile* pile = piles[i];
            // A pile is filled to the smaller of its start count and the level. If the deepest
            // face-down pile has 3 cards, a pile with start count 5 stops at 3 and one with start
            // count 2 stops at 2. The cards above that level are left to the caller's next deal.
            if (pile == pack || pile->GetCount() >= std::min(pile->startCount, deepest))
                continue;
            if (DealCard(pack, pile, FaceFor(pile, pile->startCount)))
                dealt = true;
            else
                dealShort = true;
        }
        // A whole lap without a card ends the pass, either because the piles are level or because
        // the pack gives nothing more. Without this test an exhausted pack would keep the loop
        // running.
        if (!dealt)
            return;
    }
}

void kovSolitaireGame::DealRoundAutoBase(kovPile* pack, int32_t first, int32_t count,
                                         bool emptyOnly)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    const int32_t end = std::min(first + count, pileCount);
    // The targets are a working copy, as they shrink when cards go up during the deal. The start
    // counts of the piles stay untouched and serve the next deal.
    std::vector<uint32_t> targets;
    for (int32_t i = first; i < end; ++i)
        targets.push_back(piles[i]->startCount);
    bool refill = false;
    WalkRounds(
        pack, first, end, false,
        [&](int32_t i, kovPile* pile) {
            uint32_t& target = targets[size_t(i - first)];
            // With an empty pack DealTowards is not called, so running out of cards here does not
            // mark the deal as short. The pile's top card is still offered to the foundations
            // below.
            const bool dealt = !pack->IsEmpty() && DealTowards(pack, pile, target, UINT32_MAX);
            if (pile->GetKind() != kovLocation::kStore || pile->IsEmpty() ||
                !GiveTopToFoundation(pile, emptyOnly))
                return dealt;
            // A card that went up counts as dealt, so the target drops with it. With target 3, a
            // pile of 2 that gives one holds 1 and aims for 2, and ends one card shorter than
            // defined. The exception is a pile emptied by an opening card: it keeps its target and
            // is refilled.
            if (!emptyOnly || !pile->IsEmpty())
                target = target > 0 ? target - 1 : 0;
            else
                refill = true;
            return dealt;
        },
        [&] { return std::exchange(refill, false) && RefillEmptyStores(pack); });
}

void kovSolitaireGame::DealRoundAutoFill(kovPile* pack, int32_t first, int32_t count)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    const int32_t end = std::min(first + count, pileCount);
    std::vector<uint32_t> targets;
    for (int32_t i = first; i < end; ++i)
        targets.push_back(piles[i]->startCount);
    bool refill = false;
    WalkRounds(
        pack, first, end, false,
        [&](int32_t i, kovPile* pile) {
            uint32_t& target = targets[size_t(i - first)];
            // A pile about to take its last card keeps it for the player.
            const bool last = pile->GetCount() + 1 == target;
            const bool dealt = !pack->IsEmpty() && DealTowards(pack, pile, target, UINT32_MAX);
            if (last || pile->GetKind() != kovLocation::kStore || pile->IsEmpty() ||
                !GiveTopToFoundation(pile, false))
                return dealt;
            // The request is raised for every card that goes up, but RefillEmptyStores gives cards
            // to empty tableaux only. A pile that still has cards gets no replacement, and its
            // target is lowered instead.
            refill = true;
            if (!pile->IsEmpty())
                target = target > 0 ? target - 1 : 0;
            return dealt;
        },
        [&] { return std::exchange(refill, false) && RefillEmptyStores(pack); });
}

// Fixes the refill choice, so that the method has the three arguments DealWholeByRuns expects of a
// dealer.
void kovSolitaireGame::DealRoundAutoRow(kovPile* pack, int32_t first, int32_t count)
{
    DealRoundAutoRows(pack, first, count, false);
}

void kovSolitaireGame::DealRoundAutoRowFill(kovPile* pack, int32_t first, int32_t count)
{
    DealRoundAutoRows(pack, first, count, true);
}

// Deals the run round by round and lets the whole row play to the foundations through the last
// callback, unlike the other automatic dealers, which try a pile as soon as it has its card.
void kovSolitaireGame::DealRoundAutoRows(kovPile* pack, int32_t first, int32_t count, bool refill)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    const int32_t end = std::min(first + count, pileCount);
    std::vector<uint32_t> targets;
    for (int32_t i = first; i < end; ++i)
        targets.push_back(piles[i]->startCount);
    // A run of foundations is dealt without the playing step, so that cards just laid on one
    // foundation are not offered to another.
    const bool toFoundations = piles[first]->GetKind() != kovLocation::kFoundation;
    const auto giveToFoundations = [&] {
        if (!toFoundations)
            return false;
        std::vector<bool> gave(targets.size(), false);
        // The row is swept again until a full sweep moves nothing, because a card that went up may
        // make room for one on a pile already passed. An ace leaving the last pile can free the
        // two on the first.
        for (bool moved = true; moved;) {
            moved = false;
            for (int32_t i = first; i < end; ++i) {
                kovPile* pile = piles[i];
                if (pile == pack)
                    continue;
                for (int32_t f = 0; f < foundationCount; ++f) {
                    if (!CanGiveTop(pile, foundations[f]) || !DealCard(pile, foundations[f], true))
                        continue;
                    pile->UpdateBlockedFlags();
                    moved = true;
                    gave[size_t(i - first)] = true;
                    uint32_t& target = targets[size_t(i - first)];
                    // Without refill each card given up lowers the pile's target, so the later
                    // rounds do not replace it. With refill the target stays, and the pile is
                    // dealt back up to its start count.
                    if (!refill)
                        target = target > 0 ? target - 1 : 0;
                }
            }
        }
        bool dealt = false;
        if (refill)
            for (int32_t i = first; i < end; ++i)
                if (gave[size_t(i - first)] && !pack->IsEmpty() && DealCard(pack, piles[i], true))
                    dealt = true;
        return dealt;
    };
    WalkRounds(
        pack, first, end, true,
        [&](int32_t i, kovPile* pile) {
            return DealTowards(pack, pile, targets[size_t(i - first)], UINT32_MAX);
        },
        giveToFoundations);
}

void kovSolitaireGame::DealRoundNoPairs(kovPile* pack, int32_t first, int32_t count)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    WalkRounds(pack, first, std::min(first + count, pileCount), true, [&](int32_t, kovPile* pile) {
        // A full pile is left before the search, since the search reorders the pack and should do
        // so only for a card that is going to be dealt.
        if (pile->GetCount() >= pile->startCount)
            return false;
        // A card whose rank the pile already holds goes under the pack, as many
        // times in a row as the pack has cards; then it is dealt anyway.
        for (uint32_t tries = pack->GetCount(); tries > 0; --tries) {
            const uint32_t rank = Rank(pack->TopCard());
            bool pair = false;
            for (uint32_t k = 0; k < pile->GetCount() && !pair; ++k)
                pair = Rank(pile->CardAt(k)) == rank;
            if (!pair)
                break;
            std::vector<kovCard*> order = TopFirst(pack);
            // Moves the top card to the bottom and keeps the order of the others: 7 9 2 from the
            // top becomes 9 2 7.
            std::rotate(order.begin(), order.begin() + 1, order.end());
            RestackPack(pack, order.data(), static_cast<uint32_t>(order.size()));
        }
        return DealTowards(pack, pile, pile->startCount, UINT32_MAX);
    });
}

// --- the dispatch --------------------------------------------------------------------------------

void kovSolitaireGame::DealDownFirst()
{
    // The callback works on the pack ahead of the ordinary rounds: it deals the face-down cards
    // and levels the piles, and DealRound then adds what is missing up to the start counts.
    DealWholeByRuns(&kovSolitaireGame::DealRound, 0, [&](kovPile* pack) {
        ForEachRun(
            [&](int32_t first, int32_t count) { DealRoundDownFirst(pack, first, count, true); });
    });
}

// Only cards that open an empty foundation go up during this deal. The dealer's fourth argument is
// why the steps are written out here instead of passing the method to DealWholeByRuns.
void kovSolitaireGame::DealAutoBase()
{
    kovPile* pack = PrepareDeal();
    ForEachRun([&](int32_t first, int32_t count) { DealRoundAutoBase(pack, first, count, true); });
    FinishDeal();
}

// Differs from DealAutoBase in the last argument alone: foundations already begun take cards too,
// so whole sequences can go up during the deal.
void kovSolitaireGame::DealNationale()
{
    kovPile* pack = PrepareDeal();
    ForEachRun([&](int32_t first, int32_t count) { DealRoundAutoBase(pack, first, count, false); });
    FinishDeal();
}

void kovSolitaireGame::DealAutoFill() { DealWholeByRuns(&kovSolitaireGame::DealRoundAutoFill); }

void kovSolitaireGame::DealAutoRow() { DealWholeByRuns(&kovSolitaireGame::DealRoundAutoRow); }

void kovSolitaireGame::DealAutoRowFill()
{
    DealWholeByRuns(&kovSolitaireGame::DealRoundAutoRowFill);
}

void kovSolitaireGame::DealNestor() { DealWholeByRuns(&kovSolitaireGame::DealRoundNoPairs); }

// The cards are dealt in the ordinary way; what is added is that the redeal counts of the stocks
// start afresh.
void kovSolitaireGame::DealDummy()
{
    DealWholeByRuns(&kovSolitaireGame::DealRound, kPackOnScratch,
                    [&](kovPile*) { ResetStockRedeals(); });
}

// Sorting the pack by deck first means that all of deck 0 is dealt before the first card of deck
// 1, while the shuffled order inside each deck is kept.
void kovSolitaireGame::DealSplitDeck()
{
    DealWholeByRuns(&kovSolitaireGame::DealRound, 0,
                    [&](kovPile* pack) { SplitPackByDeck(pack, false); });
}

// Like DealSplitDeck, except that the cards of deck 0 come out in the reverse of their pack order.
void kovSolitaireGame::DealMicrobe()
{
    DealWholeByRuns(&kovSolitaireGame::DealRound, 0,
                    [&](kovPile* pack) { SplitPackByDeck(pack, true); });
}

void kovSolitaireGame::DealPrinceSerg()
{
    DealWholeByRuns(&kovSolitaireGame::DealRound, kPackOnScratch,
                    [&](kovPile* pack) { SplitPackByDeck(pack, false); });
}

void kovSolitaireGame::DealYukon()
{
    kovPile* pack = PrepareDeal(kKeepDerivedBases);
    const int32_t n = storeCount;
    {
        // The START counts and faces are the definition's: every deal, however it ends, leaves
        // them as it found them.
        std::deque<kovOverride<uint32_t>> definition;
        // Each guard remembers a value and puts it back when the block ends. The values written
        // here equal the old ones; the later lines change them directly under the guards'
        // protection. A deque builds the guards in place and does not move them as it grows.
        for (int32_t i = 0; i < n; ++i) {
            definition.emplace_back(stores[i]->startCount, stores[i]->startCount);
            definition.emplace_back(stores[i]->startFace, stores[i]->startFace);
        }
        // Part of each tableau is dealt face down first; the rest goes on face up afterwards.
        std::vector<uint32_t> lowered(size_t(std::max(n, 0)), 0);
        auto lower = [&](int32_t from, int32_t to, uint32_t by) {
            for (int32_t i = from; i < to && i < n; ++i) {
                // The amount is capped by the pile's own count, so the unsigned subtraction cannot
                // wrap. A start count of 3 lowered by 5 gives up 3 and leaves 0.
                lowered[size_t(i)] = std::min(by, stores[i]->startCount);
                stores[i]->startCount -= lowered[size_t(i)];
                stores[i]->startFace = kovFaceTop;
            }
        };
        // The number of tableaux decides how many cards each keeps back for the face-up pass. With
        // 13 all keep back 5; with 10 the first keeps back 4 and the others 5; with 16 the first
        // is untouched, the next twelve keep back 5 and the last three 4. In other layouts of more
        // than one, all but the first keep back 4.
        if (n == 13)
            lower(0, 13, 5);
        else if (n == 10) {
            lower(0, 1, 4);
            lower(1, 10, 5);
        } else if (n == 16) {
            lower(1, 13, 5);
            lower(13, 16, 4);
        } else if (n > 1)
            lower(1, n, 4);
        // Without tableaux this is -1, which no run starts at, so the second pass below is skipped
        // and the runs are simply dealt.
        const int32_t firstTableau = n > 0 ? ListIndexOf(stores[0]) : -1;
        ForEachRun([&](int32_t first, int32_t count) {
            DealRound(pack, first, count);
            if (first != firstTableau)
                return;
            for (int32_t i = 0; i < n; ++i)
                if (lowered[size_t(i)] > 0 || stores[i]->startFace == kovFaceTop) {
                    // Once the lowered piles are dealt, the cards held back are added to the
                    // counts again and the face is switched, so the next DealRound deals just the
                    // difference, face up. A count of 11 lowered by 4 is dealt 7 cards first and 4
                    // now.
                    stores[i]->startCount += lowered[size_t(i)];
                    stores[i]->startFace = kovFaceUp;
                }
            // Takes n neighbours from the first tableau on, which relies on the tableaux standing
            // next to each other in the pile list.
            DealRound(pack, firstTableau, n);
        });
    }
    // What is left goes face up to the tableaux from the second one on.
    for (int32_t i = 1, idle = 0; n > 0 && !pack->IsEmpty() && idle < n; ++i) {
        if (DealCard(pack, stores[i % n], true))
            idle = 0;
        else
            ++idle;
    }
    FinishDealShort();
}

void kovSolitaireGame::DealAlliance()
{
    kovPile* pack = PrepareDeal();
    SplitPackByDeck(pack, false);
    bool twoPasses = true;
    // The two-pass deal is for the first run handed to this callback. Later tableau runs get an
    // ordinary round deal, because the flag is cleared on the first call. Piles of the run are
    // addressed as stores[0], stores[1] and so on, so that run must be made of the first tableaux.
    DealInnerTableauRuns(pack, [&](int32_t first, int32_t count) {
        if (!twoPasses) {
            DealRound(pack, first, count);
            return;
        }
        twoPasses = false;
        {
            // The first pass deals all but five cards of each pile face down; the deal counts
            // come back when it ends, however it ends.
            std::deque<kovOverride<uint32_t>> counts;
            for (int32_t k = 0; k < count && k < storeCount; ++k) {
                const uint32_t full = stores[k]->startCount;
                // A count of 8 becomes 3 for the first pass, which leaves 5 for the face-up one. A
                // count of 5 or less becomes 0, so such a pile is dealt wholly face up.
                counts.emplace_back(stores[k]->startCount, full > 5 ? full - 5 : 0);
                stores[k]->startFace = kovFaceDown;
            }
            DealRound(pack, first, count);
        }
        // The rest face up. The face code stays so for the rest of the game, as each deal
        // sets it again before it deals.
        for (int32_t k = 0; k < count && k < storeCount; ++k)
            stores[k]->startFace = kovFaceUp;
        // The override has ended with the block, so the full start counts apply again and this
        // pass deals the cards still missing.
        DealRound(pack, first, count);
    });
    FinishDeal();
}

void kovSolitaireGame::DealArchway()
{
    kovPile* pack = PrepareDeal();
    DealByRuns(pack, &kovSolitaireGame::DealRound);
    // After the ordinary deal the rest of the pack goes to the reserves by rank. The loop ends at
    // the first card that no reserve of its rank accepts, and whatever lies under it stays in the
    // pack. If one reserve refuses, the next with the same base rank is tried.
    for (bool moved = true; moved && !pack->IsEmpty();) {
        moved = false;
        const uint32_t rank = Rank(pack->TopCard());
        for (int32_t r = 0; r < reserveCount && !moved; ++r)
            if (reserves[r]->baseRank == rank)
                moved = DealCard(pack, reserves[r], true);
    }
    for (int32_t r = 0; r < reserveCount; ++r)
        reserves[r]->emptySuit = kovSuitNothing;
    FinishDeal();
}

// Works on the finished deal: the cards are already on the tableaux, and only their order within a
// pile changes.
void kovSolitaireGame::DealBakersDozen()
{
    DealDefault();
    for (int32_t t = 0; t < storeCount; ++t) {
        kovPile* pile = stores[t];
        bool kingAbove = false;
        // The search starts above the bottom card, since a king lying there needs no move. Piles
        // without a higher king are left alone and not redrawn.
        for (uint32_t k = 1; k < pile->GetCount(); ++k)
            kingAbove = kingAbove || pile->CardAt(k)->IsKing();
        if (pile->GetCount() < 2 || !kingAbove)
            continue;
        // Kings to the bottom (the upper ones lowest), the other cards above in their order.
        std::vector<kovCard*> bottomFirst;
        // Bottom to top, K 5 K' 9 becomes K' K 5 9: kings are gathered from the top down, so the
        // upper one ends lowest, and the others follow from the bottom up. The list must be
        // complete before the pile is emptied below.
        for (kovCard* card : TopFirst(pile))
            if (card->IsKing())
                bottomFirst.push_back(card);
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            if (!pile->CardAt(k)->IsKing())
                bottomFirst.push_back(pile->CardAt(k));
        while (!pile->IsEmpty())
            pile->RemoveTop();
        for (kovCard* card : bottomFirst)
            pile->AddCard(card);
        pile->Layout();
        pile->UpdateBlockedFlags();
        if (graphics != nullptr && !graphics->suspended)
            pile->Draw(graphics);
    }
}

void kovSolitaireGame::DealBrisbane()
{
    kovPile* pack = PrepareDeal();
    std::vector<uint32_t> counts;
    // The first round deals the piles 1, 2, 3, ... cards, but never more than a pile's own
    // count: a pile of fewer cards than its place in the row is not dealt past its count.
    for (int32_t t = 0; t < storeCount; ++t) {
        counts.push_back(stores[t]->startCount);
        // With start counts of 4 the first pass deals 1, 2, 3 and 4 cards. A third pile with a
        // start count of 2 gets 2 and not 3.
        stores[t]->startCount = std::min(counts.back(), uint32_t(t + 1));
    }
    DealByRuns(pack, &kovSolitaireGame::DealRound);
    // The real counts must be back before the second pass, which fills the piles up to them, and
    // before later deals read them.
    for (int32_t t = 0; t < storeCount; ++t)
        stores[t]->startCount = counts[size_t(t)];
    DealByRuns(pack, &kovSolitaireGame::DealRound);
    FinishDeal();
}

void kovSolitaireGame::DealCitadel()
{
    // The loop below takes the turn modulo the number of tableaux, so a layout without any has to
    // be dealt another way.
    if (storeCount == 0) {
        DealDefault();
        return;
    }
    kovPile* pack = PrepareDeal();
    // Round the tableaux; after every card each tableau may send its top card up. A tableau
    // whose top card and foundations are as they were at its last try is not tried again.
    std::vector<const kovCard*> triedTop(size_t(storeCount), nullptr);
    std::vector<uint32_t> triedAt(size_t(storeCount), 0);
    // Counts the moves to the foundations and serves as a version number of their state. It starts
    // at 1 while the remembered values start at 0, so no tableau looks already tried at the
    // beginning.
    uint32_t foundationMoves = 1;
    // The tableaux take cards in turn until the pack is empty or all of them have refused in a
    // row; their start counts play no part.
    for (int32_t i = 0, idle = 0; !pack->IsEmpty() && idle < storeCount; ++i) {
        if (DealCard(pack, stores[i % storeCount], true))
            idle = 0;
        else
            ++idle;
        for (int32_t t = 0; t < storeCount; ++t) {
            const kovCard* top = stores[t]->TopCard();
            if (top == nullptr ||
                (triedTop[size_t(t)] == top && triedAt[size_t(t)] == foundationMoves))
                continue;
            triedTop[size_t(t)] = top;
            // The number is noted before the move raises it, so a tableau that gives a card is
            // tried again in the next sweep with its new top card. A move also makes the earlier
            // failures of the other tableaux out of date.
            triedAt[size_t(t)] = foundationMoves;
            for (int32_t f = 0; f < foundationCount; ++f)
                if (CanGiveTop(stores[t], foundations[f]) &&
                    DealCard(stores[t], foundations[f], true)) {
                    stores[t]->UpdateBlockedFlags();
                    ++foundationMoves;
                    break;
                }
        }
    }
    FinishDeal();
}

void kovSolitaireGame::SetCloverleafFoundations()
{
    // The last ace or king of the pack decides which foundations build up from the aces. The
    // whole pack is searched, its first card too; a pack without either (a reduced pack)
    // builds as after a king, in the suits of the first row of the table below.
    const int32_t size = deck != nullptr ? deck->GetCount() : 0;
    const kovCard* chosen = nullptr;
    for (int32_t i = size - 1; i >= 0 && chosen == nullptr; --i) {
        const kovCard* card = deck->GetCard(i);
        if (card != nullptr && (card->IsAce() || card->IsKing()))
            chosen = card;
    }
    const bool ace = chosen != nullptr && chosen->IsAce();
    for (int32_t f = 0; f < 4; ++f) {
        // After an ace, foundations 0 and 1 build up from the ace and 2 and 3 down from the king.
        // After a king, or with no card chosen, the two pairs change roles.
        const bool upward = (f < 2) == ace;
        foundations[f]->startRank = upward ? kRankAce : kovRankKing;
        foundations[f]->build.sequence = upward ? kovSequenceUp : kovSequenceDown;
    }
    // By the chosen card's suit (none, clubs, diamonds, hearts, spades): the suits of
    // foundations 0 and 1 and the colour of foundations 2 and 3.
    static const uint32_t kSuits[5][3] = {{kovSuitClubs, kovSuitSpades, kovSuitRed},
                                          {kovSuitClubs, kovSuitSpades, kovSuitRed},
                                          {kovSuitDiamonds, kovSuitHearts, kovSuitBlack},
                                          {kovSuitHearts, kovSuitDiamonds, kovSuitBlack},
                                          {kovSuitSpades, kovSuitClubs, kovSuitRed}};
    // With no card chosen row 0 is used. An ace of diamonds, suit 2, gives foundation 0 diamonds
    // and foundation 1 hearts, both building up, and foundations 2 and 3 black, building down.
    const int32_t suit = chosen != nullptr ? std::clamp(chosen->GetSuit(), 0, 4) : 0;
    foundations[0]->startSuit = kSuits[suit][0];
    foundations[1]->startSuit = kSuits[suit][1];
    foundations[2]->startSuit = kSuits[suit][2];
    foundations[3]->startSuit = kSuits[suit][2];
}

void kovSolitaireGame::DealCloverleaf()
{
    // The setup writes to foundations 0 to 3 without a test of its own, so the count is checked
    // here. With fewer the message appears and the ordinary deal still follows. The foundations
    // have to be set before the deal starts.
    if (foundationCount < 4)
        ReportUnfitDeal();
    else
        SetCloverleafFoundations();
    DealDefault();
}

void kovSolitaireGame::DealDoubleFives()
{
    kovPile* pack = PrepareDeal();
    // The source stays the pack unless the reserve really receives its cards, so every path below
    // has a pile to deal from.
    kovPile* source = pack;
    if (stockCount > 0 && reserveCount > 0) {
        // Deck 0 stays in the stock, the other decks become the reserve the tableau is dealt
        // from; both keep the pack's order.
        std::vector<kovCard*> stock, reserve;
        for (kovCard* card : TopFirst(pack))
            (card->deck == 0 ? stock : reserve).push_back(card);
        RestackPack(pack, stock.data(), uint32_t(stock.size()));
        kovPile* first = reserves[0];
        // The other decks go into the reserve whole or not at all; nothing has been added yet when
        // the room is measured.
        if (first->GetCapacity() - first->GetCount() >= reserve.size()) {
            for (auto it = reserve.rbegin(); it != reserve.rend(); ++it)
                first->AddCard(*it);
            first->Layout();
            first->Draw(graphics);
            source = first;
        } else {
            // The cards that did not fit go back under those of deck 0, so the pack is complete
            // again and the layout is dealt from it.
            stock.insert(stock.end(), reserve.begin(), reserve.end());
            RestackPack(pack, stock.data(), uint32_t(stock.size()));
            ReportUnfitDeal();
        }
    } else {
        ReportUnfitDeal();
    }
    // The stock holds its deck already: only the other piles are dealt from the reserve.
    ForEachRun([&](int32_t first, int32_t count) {
        if (source == pack || piles[first]->GetKind() != kovLocation::kStock)
            DealRound(source, first, count);
    });
    FinishDeal();
}

void kovSolitaireGame::DealDoubleOrQuits()
{
    kovPile* pack = PrepareDeal(kPackOnScratch);
    // Applies when the definition gives the stock no count of its own. The stock then gets what
    // the other piles leave over: with 52 cards in play and 17 dealt elsewhere, 35.
    if (stockCount > 0 && stocks[0]->startCount == 0 && dealtToTableaux) {
        uint64_t taken = 0;
        for (int32_t i = 0; i < foundationCount; ++i)
            taken += foundations[i]->startCount;
        for (int32_t i = 0; i < storeCount; ++i)
            taken += stores[i]->startCount;
        for (int32_t i = 0; i < reserveCount; ++i)
            taken += reserves[i]->startCount;
        for (int32_t i = 0; i < wasteCount; ++i)
            taken += wastes[i]->startCount;
        // The sum is capped and the difference taken with a sign, so piles that ask for more cards
        // than there are give a stock of 0 and not a huge unsigned count.
        const int64_t rest =
            int64_t(CountCardsInPlay()) - int64_t(std::min<uint64_t>(taken, INT32_MAX));
        stocks[0]->startCount = rest > 0 ? uint32_t(rest) : 0;
    }
    ResetStockRedeals();
    // The piles are dealt singly and not by runs, so that the top of the pack can be inspected
    // before each foundation and tableau. Kings found there go face down to the stock until
    // another card shows.
    for (int32_t p = 0; p < pileCount; ++p) {
        const uint32_t kind = piles[p]->GetKind();
        if (stockCount > 0 && (kind == kovLocation::kFoundation || kind == kovLocation::kStore))
            while (!pack->IsEmpty() && pack->TopCard()->IsKing())
                if (!DealCard(pack, stocks[0], false))
                    break;
        DealRound(pack, p, 1);
    }
    FinishDeal();
}

void kovSolitaireGame::DealExit()
{
    DealDefault();
    if (reserveCount == 0 || wasteCount == 0 || storeCount == 0)
        return;
    kovPile* reserve = reserves[0];
    for (int32_t t = 0; t < storeCount; ++t) {
        kovPile* pile = stores[t];
        // The positions run from the top down, so with exactly three jacks entry 1 is the middle
        // one. Jacks at 6, 3 and 1 make it the card at 3. With another number of jacks the pile is
        // left as dealt.
        std::vector<uint32_t> jacks; // from the top down
        for (uint32_t k = pile->GetCount(); k-- > 0;)
            if (pile->CardAt(k)->IsJack())
                jacks.push_back(k);
        if (jacks.size() != 3 || reserve->IsEmpty())
            continue;
        // The middle jack and the reserve's top card change places.
        kovCard* jack = TakeCardAt(pile, jacks[1]);
        kovCard* other = reserve->TopCard();
        reserve->RemoveTop();
        std::vector<kovCard*> above;
        // With the jack gone the cards above it have moved down one place. Those from its old
        // index on are lifted again, so the reserve's card lands exactly where the jack was.
        while (pile->GetCount() > jacks[1]) {
            above.push_back(pile->TopCard());
            pile->RemoveTop();
        }
        pile->AddCard(other);
        for (auto it = above.rbegin(); it != above.rend(); ++it)
            pile->AddCard(*it);
        reserve->AddCard(jack);
        for (kovPile* changed : {pile, reserve}) {
            changed->Layout();
            changed->UpdateBlockedFlags();
            changed->Draw(graphics);
        }
    }
}

void kovSolitaireGame::DealFiveAndDiamond()
{
    DealDefault();
    if (foundationCount < 2)
        return;
    const kovPile* lead = foundations[0];
    // Base and colour are read after the deal, from the first foundation as the deal has left it.
    uint32_t base = lead->baseRank;
    uint32_t colour = kovSuitAny;
    if (!lead->IsEmpty())
        colour = lead->BottomCard()->GetColour() == kovCard::kRed ? kovSuitRed : kovSuitBlack;
    for (int32_t f = 1; f < foundationCount; ++f) {
        // Each base lies two ranks above the one before and wraps past the king. From a lead of 10
        // the next are 12, then 14 less 13, which is 1, the ace.
        base += 2;
        if (base > kovRankKing)
            base -= kovRankKing;
        // Colours alternate from the lead on: after a red lead, foundation 1 is black and
        // foundation 2 red. With an empty lead there is no colour to start from and all stay at
        // kovSuitAny.
        if (colour != kovSuitAny)
            colour = colour == kovSuitRed ? kovSuitBlack : kovSuitRed;
        kovPile* pile = foundations[f];
        pile->baseRank = base;
        pile->terminus = kovRankNone;
        pile->marker = kovMarkerOfRank(base);
        pile->emptySuit = colour;
        pile->Draw(graphics);
    }
}

void kovSolitaireGame::DealFloradora()
{
    kovPile* pack = PrepareDeal();
    DealInnerTableauRuns(pack, [&](int32_t first, int32_t count) {
        // The first foundation based on the king collects the kings. Without one the laps below
        // deal the run plainly.
        kovPile* kingsHome = nullptr;
        for (int32_t f = 0; f < foundationCount && kingsHome == nullptr; ++f)
            if (foundations[f]->baseRank == kovRankKing)
                kingsHome = foundations[f];
        while (DealRoundOnce(pack, first, count)) {
            for (int32_t i = first; i < first + count && kingsHome != nullptr; ++i) {
                kovPile* pile = piles[i];
                if (pile->TopCard() == nullptr || !pile->TopCard()->IsKing() ||
                    !DealCard(pile, kingsHome, true))
                    continue;
                // The pile gets one card in place of the king. That card is not tested in the same
                // lap, so a second king stays unless it is still on top when the next lap has been
                // dealt.
                DealCard(pack, pile, true);
            }
        }
    });
    FinishDeal();
}

void kovSolitaireGame::DealFrog()
{
    DealDefault();
    for (int32_t r = 0; r < reserveCount; ++r) {
        kovPile* reserve = reserves[r];
        for (;;) {
            // The card count serves as the mark for "no ace found", as it is not a valid index.
            // The search runs from the bottom, so the lowest ace goes up first.
            uint32_t ace = reserve->GetCount();
            for (uint32_t k = 0; k < reserve->GetCount() && ace == reserve->GetCount(); ++k)
                if (reserve->CardAt(k)->IsAce())
                    ace = k;
            kovPile* home = nullptr;
            for (int32_t f = 0; f < foundationCount && home == nullptr; ++f)
                if (foundations[f]->IsEmpty())
                    home = foundations[f];
            // An ace with no empty foundation left stays where it is.
            if (ace == reserve->GetCount() || home == nullptr)
                break;
            PlaceCard(TakeCardAt(reserve, ace), home, true);
            home->UpdateBlockedFlags();
            // The replacement may be an ace itself, so the search starts again from the beginning.
            // The loop still ends, as each turn fills an empty foundation and it stops when none
            // is left.
            if (stockCount > 0 && !stocks[0]->IsEmpty())
                DealCard(stocks[0], reserve, true);
        }
        reserve->Layout();
        reserve->UpdateBlockedFlags();
        reserve->Draw(graphics);
    }
    // The stock is searched only if the reserves have left the first foundation empty, that is, if
    // no ace came from them.
    if (foundationCount == 0 || !foundations[0]->IsEmpty() || stockCount == 0)
        return;
    // The stock is turned over; its first ace goes up on the way.
    kovPile* stock = stocks[0];
    std::vector<kovCard*> reversed;
    kovCard* ace = nullptr;
    // The ace nearest the top of the stock is kept out of the list, so the restacking below
    // removes it from the stock and it can be placed as a loose card. Later aces stay in the
    // stock.
    for (kovCard* card : TopFirst(stock)) {
        if (ace == nullptr && card->IsAce())
            ace = card;
        else
            reversed.push_back(card);
    }
    std::reverse(reversed.begin(), reversed.end());
    RestackPack(stock, reversed.data(), uint32_t(reversed.size()));
    if (ace != nullptr)
        PlaceCard(ace, foundations[0], true);
    stock->UpdateBlockedFlags();
    stock->Draw(graphics);
}

void kovSolitaireGame::DealIntelligence()
{
    if (foundationCount == 0 || storeCount == 0) {
        DealDefault();
        return;
    }
    kovPile* pack = PrepareDeal();
    // The first tableau's start count sets the number of rounds for all tableaux; the counts of
    // the others are not consulted.
    const uint32_t rounds = stores[0]->startCount;
    for (uint32_t round = 0; round < rounds && !pack->IsEmpty(); ++round)
        for (int32_t t = 0; t < storeCount && !pack->IsEmpty(); ++t) {
            if (Rank(pack->TopCard()) == foundations[0]->baseRank) {
                // A card of the base rank goes to the first empty foundation, or is tried on the
                // first foundation if none is empty.
                kovPile* home = foundations[0];
                for (int32_t f = 0; f < foundationCount; ++f)
                    if (foundations[f]->IsEmpty()) {
                        home = foundations[f];
                        break;
                    }
                // When the foundation takes the card, the tableau's turn is used up and it gets no
                // card this round. When it refuses, the card falls through to the tableau.
                if (DealCard(pack, home, true))
                    continue;
            }
            DealCard(pack, stores[t], true);
        }
    FinishDeal();
}

void kovSolitaireGame::DealInterregnum()
{
    DealDefault();
    // Reserve i belongs to foundation i. The loop stops at the first empty reserve, so the
    // foundations from there on keep the bases they had.
    for (int32_t i = 0; i < foundationCount && i < reserveCount && !reserves[i]->IsEmpty(); ++i) {
        kovPile* foundation = foundations[i];
        const uint32_t rank = Rank(reserves[i]->TopCard());
        // The base is one rank above the reserve's top card: a queen, 12, gives 13, and a king
        // wraps round to the ace.
        foundation->baseRank = rank >= kovRankKing ? kRankAce : rank + 1;
        foundation->marker = kovMarkerOfRank(foundation->baseRank);
        foundation->Draw(graphics);
        // The filter is cleared and then given the single foundation i, so the reserve can play to
        // its own foundation and nowhere else.
        kovPileFilter only;
        only.Clear();
        only.SetFoundation(1, i, i);
        reserves[i]->SetGiveFilter(only);
    }
}

void kovSolitaireGame::DealKings()
{
    if (storeCount == 0) {
        DealDefault();
        return;
    }
    ResetDeal();
    dealShort = false;
    // The pack lies on the first stock if there is one, otherwise on the scratch pile. The cards
    // are dealt until the pack is empty, with no regard to start counts.
    kovPile* pack = stockCount > 0 ? static_cast<kovPile*>(stocks[0]) : &scratchPile;
    FillPack(pack);
    for (int32_t i = 0, idle = 0; !pack->IsEmpty() && idle < storeCount; ++i) {
        const int32_t t = i % storeCount;
        kovPile* foundation = t < foundationCount ? foundations[t] : nullptr;
        kovPile* target = stores[t];
        // A foundation holding n cards takes a card of rank n + 1 when its own tableau's turn
        // comes; the suit is not looked at. With 3 cards on foundation 2, a four dealt on the turn
        // of tableau 2 goes up, and the turn passes on as if the tableau had taken it.
        if (foundation != nullptr && !foundation->IsFull() &&
            Rank(pack->TopCard()) == foundation->GetCount() + 1)
            target = foundation;
        if (DealCard(pack, target, true))
            idle = 0;
        else
            ++idle;
    }
    FinishDealShort();
}

void kovSolitaireGame::DealMarriage()
{
    // The queen of hearts is dealt first, the king of hearts last.
    DealWholeByRuns(&kovSolitaireGame::DealRound, 0, [&](kovPile* pack) {
        // Both cards are taken out before the list is made, so neither appears twice when it is
        // put back at its end of the order. In a reduced pack either may be missing, and the rest
        // then keeps its order.
        kovCard* queen = pack->TakeCard(kRankQueen, kovSuitHearts, false);
        kovCard* king = pack->TakeCard(kovRankKing, kovSuitHearts, false);
        std::vector<kovCard*> order = TopFirst(pack);
        if (queen != nullptr)
            order.insert(order.begin(), queen);
        if (king != nullptr)
            order.push_back(king);
        RestackPack(pack, order.data(), uint32_t(order.size()));
    });
}

void kovSolitaireGame::DealNeedle()
{
    kovPile* pack = PrepareDeal();
    DealInnerTableauRuns(pack, [&](int32_t first, int32_t count) {
        // An odd count gives the second half the extra pile: 7 splits into 3 and 4. A run of one
        // pile has an empty first half, which the dealers turn away by their count test.
        const int32_t half = count / 2;
        // The halves take turns: the first up to 2 cards a pile, the second up to 2, then both up
        // to 4 in the same order. The two calls after the loop bring each half to its full start
        // counts.
        for (uint32_t limit : {2u, 4u}) {
            DealRoundLimited(pack, first, half, limit);
            DealRoundLimited(pack, first + half, count - half, limit);
        }
        DealRound(pack, first, half);
        DealRound(pack, first + half, count - half);
    });
    FinishDeal();
}

void kovSolitaireGame::DealNumeration()
{
    kovPile* pack = PrepareDeal();
    const int32_t half = foundationCount / 2;
    // The pack is searched from its bottom card upwards. The position advances only when a card
    // stays, because taking one moves the next card down into the same place.
    for (uint32_t position = 0; position < pack->GetCount();) {
        const kovCard* card = pack->CardAt(position);
        int32_t home = -1;
        bool suitTaken = false;
        // Each suit is used once in the first half of the foundations: a card whose suit already
        // lies there is passed over, even if its rank fits an empty one.
        for (int32_t f = 0; f < half; ++f)
            for (uint32_t k = 0; k < foundations[f]->GetCount(); ++k)
                suitTaken = suitTaken || foundations[f]->CardAt(k)->GetSuit() == card->GetSuit();
        for (int32_t f = 0; f < half && home < 0 && !suitTaken; ++f)
            if (foundations[f]->IsEmpty() && foundations[f]->baseRank == Rank(card))
                home = f;
        if (home < 0) {
            ++position;
            continue;
        }
        // The foundations work in pairs: the one half a row further on gets the suit of the card
        // placed here. With 8 foundations, a card on foundation 1 sets the suit of foundation 5.
        foundations[half + home]->emptySuit = SuitCode(card);
        PlaceCard(TakeCardAt(pack, position), foundations[home], true);
    }
    // The cards were taken out without a layout, so the pack is laid out once, after the last one.
    pack->Layout();
    DealByRuns(pack, &kovSolitaireGame::DealRoundReverse);
    FinishDeal();
}

void kovSolitaireGame::DealOpenPeek()
{
    DealDefault();
    if (foundationCount == 0 || foundations[0]->IsEmpty())
        return;
    // The rank comes from the first foundation's bottom card, so the deal must be complete before
    // the piles are searched.
    const int32_t rank = foundations[0]->BottomCard()->GetRank();
    for (int32_t p = 0; p < pileCount; ++p) {
        kovPile* pile = piles[p];
        const uint32_t n = pile->GetCount();
        if (n < 2)
            continue;
        // A card of the rank with a card of its suit above it goes to the top. Two such cards
        // of one suit would trade places for ever: a pile is passed over at most n times.
        bool changed = false;
        for (uint32_t pass = 0; pass < n; ++pass) {
            bool moved = false;
            for (uint32_t k = 0; k + 1 < n && !moved; ++k) {
                const kovCard* card = pile->CardAt(k);
                if (card->GetRank() != rank)
                    continue;
                // With rank 5, the pile 5 of clubs, 9 of diamonds, 2 of clubs, from the bottom,
                // becomes 9 of diamonds, 2 of clubs, 5 of clubs. After a move the search starts
                // again at the bottom, as the positions have shifted.
                for (uint32_t j = k + 1; j < n && !moved; ++j)
                    if (pile->CardAt(j)->GetSuit() == card->GetSuit()) {
                        pile->AddCard(TakeCardAt(pile, k));
                        moved = true;
                    }
            }
            if (!moved)
                break;
            changed = true;
        }
        if (changed) {
            pile->Layout();
            pile->UpdateBlockedFlags();
            pile->Draw(graphics);
        }
    }
}

void kovSolitaireGame::DealPrimeMinister()
{
    kovPile* pack = PrepareDeal();
    DealTableauFaceDownFirst(pack);
    FinishDeal();
}

// Unlike DealDownFirst this does not level the piles in between: once the face-down cards lie, the
// ordinary rounds go straight on to the start counts.
void kovSolitaireGame::DealSamara()
{
    DealWholeByRuns(&kovSolitaireGame::DealRound, 0, [&](kovPile* pack) {
        ForEachRun(
            [&](int32_t first, int32_t count) { DealRoundDownFirst(pack, first, count, false); });
    });
}

void kovSolitaireGame::DealRightAndLeft()
{
    kovPile* pack = PrepareDeal();
    for (int32_t p = 0; p < pileCount; ++p) {
        const kovPile* pile = piles[p];
        const uint32_t d = pile->startCount;
        // An ace to seven on top of the pack turns round the cards meant for this tableau. With 4
        // to deal, 5 J 2 9 goes out as 9 2 J 5. The test against the pack's count keeps the
        // reversed stretch inside the list; a pile that cannot be filled is dealt in the plain
        // order.
        if (pile->GetKind() == kovLocation::kStore && d > 0 && d <= pack->GetCount() &&
            Rank(pack->TopCard()) < 8) {
            std::vector<kovCard*> order = TopFirst(pack);
            std::reverse(order.begin(), order.begin() + d);
            RestackPack(pack, order.data(), uint32_t(order.size()));
        }
        DealRound(pack, p, 1);
    }
    FinishDeal();
}

void kovSolitaireGame::DealRittenhouse()
{
    // Every tableau but the middle one plays only to its own foundation.
    for (int32_t t = 0, f = 0; t < storeCount && f < foundationCount; ++t) {
        // Skipping the middle one does not use up a foundation. With 9 tableaux number 4 is free,
        // tableau 3 plays to foundation 3 and tableau 5 to foundation 4.
        if (t == storeCount / 2)
            continue;
        kovPileFilter only;
        only.Clear();
        only.SetFoundation(1, f, f);
        stores[t]->SetGiveFilter(only);
        ++f;
    }
    if (storeCount == 0) {
        DealDefault();
        return;
    }
    kovPile* pack = PrepareDeal();
    for (int32_t i = 0, idle = 0; !pack->IsEmpty() && idle < storeCount; ++i) {
        kovPile* pile = stores[i % storeCount];
        if (!DealCard(pack, pile, true)) {
            ++idle;
            continue;
        }
        idle = 0;
        const uint32_t rank = Rank(pile->TopCard());
        kovPile* home = nullptr;
        // An empty foundation with the card's rank as its base comes first, looked for from the
        // last one back. If there is none, the first foundation in order to which the move is
        // legal is taken.
        for (int32_t f = foundationCount - 1; f >= 0 && home == nullptr; --f)
            if (foundations[f]->IsEmpty() && foundations[f]->baseRank == rank)
                home = foundations[f];
        for (int32_t f = 0; f < foundationCount && home == nullptr; ++f)
            if (CanGiveTop(pile, foundations[f]))
                home = foundations[f];
        // At most one card goes up for each card dealt; the card uncovered by it is not tried
        // here.
        if (home != nullptr)
            DealCard(pile, home, true);
        pile->UpdateBlockedFlags();
    }
    FinishDeal();
}

void kovSolitaireGame::DealSeniorWrangler()
{
    // Reserve r takes a card of rank r + 1 out of the pack before the deal.
    DealWholeByRuns(&kovSolitaireGame::DealRound, 0, [&](kovPile* pack) {
        // Reserve 0 looks for an ace, reserve 1 for a two, up to the king at reserve 12. If the
        // pack has no card of a rank, that reserve is passed over.
        for (int32_t r = 0; r < reserveCount && r < int32_t(kovRankKing); ++r) {
            kovCard* card = pack->TakeCard(uint32_t(r + 1), kovSuitAny, true);
            if (card != nullptr)
                PlaceCard(card, reserves[r], true);
        }
    });
}

void kovSolitaireGame::DealSpeculation()
{
    kovPile* pack = PrepareDeal();
    DealInnerTableauRuns(pack, [&](int32_t first, int32_t count) {
        // The last pile of the run is the trigger: only when its top card can go to a foundation
        // after a lap does the whole run play. Otherwise playable cards on the other piles stay
        // and are covered by the next lap.
        kovPile* last = piles[first + count - 1];
        while (DealRoundOnce(pack, first, count)) {
            bool playable = false;
            for (int32_t f = 0; f < foundationCount && !playable; ++f)
                playable = CanGiveTop(last, foundations[f]);
            for (bool moved = playable; moved;) {
                moved = false;
                for (int32_t i = first; i < first + count; ++i)
                    for (int32_t f = 0; f < foundationCount; ++f)
                        if (CanGiveTop(piles[i], foundations[f]) &&
                            DealCard(piles[i], foundations[f], true)) {
                            piles[i]->UpdateBlockedFlags();
                            moved = true;
                            // One card per pile and sweep, then the next pile has its turn. A pile
                            // that gave falls below its start count, so the next lap deals to it
                            // again.
                            break;
                        }
            }
        }
    });
    FinishDeal();
}

void kovSolitaireGame::DealSuitYourself()
{
    DealDefault();
    if (wasteCount == 0 || wastes[0]->IsEmpty())
        return;
    kovPile* waste = wastes[0];
    const kovCard* card = waste->TopCard();
    // The waste's top card sets the suit of all foundations before it is moved, as the waste shows
    // another card afterwards.
    for (int32_t f = 0; f < foundationCount; ++f)
        foundations[f]->emptySuit = SuitCode(card);
    for (int32_t f = 0; f < foundationCount; ++f)
        if (foundations[f]->baseRank == Rank(card)) {
            // The gap on the waste is filled from the stock only if the card really went up. The
            // first foundation of the card's rank is the only one tried.
            if (DealCard(waste, foundations[f], true) && stockCount > 0)
                DealCard(stocks[0], waste, true);
            break;
        }
}

void kovSolitaireGame::DealSuspenseful()
{
    // The steps below address tableaux and foundations 0 to 3 directly, so a smaller layout is
    // reported and dealt in the ordinary way.
    if (storeCount < 4 || foundationCount < 4 || pileCount < 4) {
        ReportUnfitDeal();
        DealDefault();
        return;
    }
    kovPile* pack = PrepareDeal();
    // The pack turned over, face up.
    std::vector<kovCard*> order = TopFirst(pack);
    std::reverse(order.begin(), order.end());
    RestackPack(pack, order.data(), uint32_t(order.size()));
    for (uint32_t k = 0; k < pack->GetCount(); ++k)
        pack->CardAt(k)->faceDown = 0;
    // Tableaux 0 to 3 take one card each, of four different suits; the others wait aside.
    std::vector<kovCard*> aside;
    for (;;) {
        int32_t j = -1;
        for (int32_t t = 0; t < 4 && j < 0; ++t)
            if (stores[t]->IsEmpty())
                j = t;
        if (j < 0 || pack->IsEmpty())
            break;
        bool suitTaken = false;
        // Tableau j is the first empty one, so those before it hold a card and their bottom cards
        // can be read.
        for (int32_t t = 0; t < j; ++t)
            suitTaken =
                suitTaken || stores[t]->BottomCard()->GetSuit() == pack->TopCard()->GetSuit();
        if (!suitTaken) {
            if (!DealCard(pack, stores[j], false))
                break;
            continue;
        }
        // A card of a suit already shown leaves the pack, so the next turn tests another one. The
        // loop therefore ends at the latest when the pack runs out.
        kovCard* card = pack->TopCard();
        pack->RemoveTop();
        card->faceDown = 1;
        aside.push_back(card);
    }
    // Deals to the piles from place 4 of the pile list on, to 20 of them at most and never to more
    // piles than there are cards.
    DealRound(pack, 4, int32_t(std::min<uint32_t>(pack->GetCount(), 20)));
    // The cards set aside go back, and the pack is turned over again, face down.
    for (auto it = aside.rbegin(); it != aside.rend(); ++it) {
        (*it)->faceDown = 0;
        // Returned in reverse, the first card set aside is on top again, as it was before the
        // search. Turning the pack over below then brings the remaining cards back to their
        // original order.
        pack->AddCard(*it);
    }
    order = TopFirst(pack);
    std::reverse(order.begin(), order.end());
    RestackPack(pack, order.data(), uint32_t(order.size()));
    for (uint32_t k = 0; k < pack->GetCount(); ++k)
        pack->CardAt(k)->faceDown = 1;
    for (int32_t f = 0; f < 4; ++f) {
        const kovCard* bottom = stores[f]->BottomCard();
        if (bottom == nullptr)
            continue;
        // Foundation f takes rank and suit from the card under tableau f. This comes before the
        // closing rounds, which fill the layout from the pack.
        foundations[f]->baseRank = Rank(bottom);
        foundations[f]->emptySuit = SuitCode(bottom);
    }
    DealByRuns(pack, &kovSolitaireGame::DealRound);
    FinishDeal();
}

void kovSolitaireGame::DealThatcher()
{
    kovPile* pack = PrepareDeal();
    // The first low cards from the bottom of the pack go to its top, the first found on top.
    uint32_t wanted = reserveCount > 0 ? reserves[0]->startCount : 0;
    std::vector<kovCard*> low, rest;
    std::vector<kovCard*> order = TopFirst(pack);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (wanted > 0 && Rank(*it) <= 6) {
            low.push_back(*it);
            --wanted;
        }
    // The other cards follow in their old order, so the pack is complete again and only the chosen
    // ones have changed place.
    for (kovCard* card : order)
        if (std::find(low.begin(), low.end(), card) == low.end())
            rest.push_back(card);
    low.insert(low.end(), rest.begin(), rest.end());
    RestackPack(pack, low.data(), uint32_t(low.size()));
    DealTableauFaceDownFirst(pack);
    FinishDeal();
}

void kovSolitaireGame::DealThirteenPacks()
{
    if (stockCount == 0 || storeCount == 0) {
        DealDefault();
        return;
    }
    ResetDeal();
    dealShort = false;
    // The pack lies on the scratch pile because the stock takes cards of its own during this deal.
    kovPile* pack = &scratchPile;
    FillPack(pack);
    if (wasteCount > 0) {
        const uint32_t marker = wastes[0]->marker;
        // A rank marker on the waste gives the tableau at that rank's place in the row (the
        // first for an ace) that rank as its base; the waste shows an outline from then on.
        if (marker >= kovMarkerAce && marker - kovMarkerAce < uint32_t(storeCount)) {
            // A marker two above the ace's concerns tableau 2, the third in the row, and gives it
            // base rank 3.
            stores[marker - kovMarkerAce]->baseRank = marker - kovMarkerAce + kRankAce;
            wastes[0]->marker = kovMarkerBlank;
        }
    }
    kovPile* stock = stocks[0];
    for (int32_t i = 0, idle = 0; !pack->IsEmpty() && idle < storeCount; ++i) {
        const int32_t t = i % storeCount;
        // From the second lap on, each lap starts with one card to the stock. It may have been the
        // last one, hence the test of the pack before the tableau is served.
        if (i > 0 && t == 0)
            DealCard(pack, stock, true);
        kovPile* pile = stores[t];
        if (pack->IsEmpty())
            break;
        // The rank is read while the card is still on the pack, since the extra cards below depend
        // on it after it has been dealt.
        const uint32_t rank = Rank(pack->TopCard());
        if (!DealCard(pack, pile, true)) {
            ++idle;
            continue;
        }
        idle = 0;
        // A king or an ace sends one further card to the stock, and a card equal to its tableau's
        // base rank sends one as well. An ace on a tableau with base ace sends two.
        uint32_t extra = (rank == kovRankKing || rank == kRankAce) ? 1 : 0;
        if (pile->baseRank == rank)
            ++extra;
        for (; extra > 0 && !pack->IsEmpty(); --extra)
            DealCard(pack, stock, true);
    }
    FinishDealShort();
}
