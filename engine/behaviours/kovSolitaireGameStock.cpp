// The stock in play: dealing to the wastes (recorded as card moves, so undo takes them back
// card by card), turning cards back into the stock, and the deals and fills that the action
// moves carry out. Every handler works only from the table, the piles' fields and gRandom, so
// that replaying the history from the deal gives the same table again.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovDealScopes.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

#include <algorithm>
#include <vector>

namespace {

// Moves cards between the stock and the other piles in two ways. Deals from the stock to the
// wastes build card moves from the top of the stock down and pass them to ExecuteMove, joined into
// one compound when there are several. The refreshes, tableau deals and fills change the piles at
// once, carrying cards through the shared transferGroup, which each step hands on to its target
// before the next step uses it. Drawing goes alongside and is left out when there is no graphics
// object, so the table changes in the same way without a view.
kovMove CardsMove(const kovCard* card, const kovLocation& from, const kovLocation& to)
{
    kovMove move;
    move.MakeCardsMove(static_cast<uint32_t>(card->serial), from, to);
    return move;
}

} // namespace

// --- shared steps ----------------------------------------------------------------------------

void kovSolitaireGame::ShowTransfer(kovGroup* group, bool animate, Slide slide)
{
    if (graphics == nullptr)
        return;
    // The table view times a slide by the product of its two factors.
    if (animate) {
        // The products are 8, 20 and 40, so a slow slide takes five times as long as a quick one.
        switch (slide) {
            case Slide::Quick: graphics->AnimateGroup(group, 2, 4); break;
            case Slide::Normal: graphics->AnimateGroup(group, 5, 4); break;
            case Slide::Slow: graphics->AnimateGroup(group, 10, 4); break;
        }
    }
    graphics->DrawPile(group);
    if (animate && !graphics->suspended)
        gAudio.PlayCard();
}

// Moves the top stock card to the pile and returns false if nothing moved. False can mean an empty
// stock or a full pile, so callers that go on dealing test the stock themselves to tell the two
// apart.
bool kovSolitaireGame::StockCardTo(kovPile* pile, bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || stock->IsEmpty() || pile == nullptr || pile->IsFull())
        return false;
    // Holds on to the card for the drawing calls, since after the move it is no longer the top of
    // the stock.
    kovGroup one(stock->TopCard());
    if (!stock->MoveTopCardTo(&transferGroup, true))
        return false;
    stock->Layout();
    // The card is lifted or hidden before DealFrom gives it its new place and shown again
    // afterwards; the other way round its old picture could not be taken away.
    if (animate)
        LiftCards(&one);
    else if (graphics != nullptr)
        graphics->HidePile(&one);
    pile->DealFrom(&transferGroup);
    if (animate)
        DropCards(&one);
    else if (graphics != nullptr)
        graphics->DrawPile(&one);
    if (graphics == nullptr || !graphics->suspended)
        gAudio.PlayCard();
    return true;
}

// Moves one card, so calling it until a pile is empty turns that pile over: 5, 9, K from the
// bottom up arrives as K, 9, 5, and the 5 is again the first to be dealt.
void kovSolitaireGame::CardToStock(kovPile* pile, bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || pile == nullptr || pile->IsEmpty() || stock->IsFull())
        return;
    kovGroup one(pile->TopCard());
    // Done while the card still lies in its old place, before GiveCards takes it out of the pile.
    if (graphics != nullptr) {
        graphics->HidePile(&one);
        if (animate)
            graphics->BeginDrag(&one);
    }
    pile->GiveCards(&transferGroup, pile->TopIndex());
    pile->Layout();
    stock->DealFrom(&transferGroup);
    ShowTransfer(&one, animate, Slide::Normal);
}

// Accepts a missing pile, so callers may count the redeal before they check that there is a stock.
void kovSolitaireGame::CountRedealOn(kovPile* pile)
{
    if (pile == nullptr)
        return;
    pile->CountRedeal();
    pile->DrawMarker(graphics);
}

void kovSolitaireGame::FinishRedeal(bool animate)
{
    if (!animate)
        return;
    gAudio.PlayShuffle();
    Refresh();
}

// --- stock to waste ----------------------------------------------------------------------------

void kovSolitaireGame::DealStockToWaste(int32_t passes)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || stock->IsEmpty() || wasteCount < 1)
        return;
    // At least one card goes out per pass, so more passes than stock cards are pointless. One pass
    // or fewer is left to DealOneToWaste, which still deals a round for zero.
    passes = std::min(passes, static_cast<int32_t>(stock->GetCount()));
    if (passes <= 1) {
        DealOneToWaste();
        return;
    }
    ClearMarkedCards();
    auto i = static_cast<int32_t>(stock->TopIndex());
    // The piles do not change until ExecuteMove, so this counts the cards already promised to each
    // waste. A waste of 4 cards that gets two has targets 4 and 5.
    uint32_t given[kMaxWastes] = {};
    std::vector<kovMove> deal;
    bool done = false;
    for (int32_t pass = 0; pass < passes && !done; ++pass) {
        for (int32_t w = 0; w < wasteCount && !done; ++w) {
            kovPile* waste = wastes[w];
            // A full waste is passed over and the card goes to the next one with room. If all are
            // full, the passes run out and no move is made.
            if (waste->GetCount() + given[w] >= waste->GetCapacity())
                continue;
            const uint32_t target = waste->GetCount() + given[w]++;
            deal.push_back(CardsMove(stock->CardAt(i), kovLocation(kovLocation::kStock, 0, i),
                                     kovLocation(kovLocation::kWaste, w, target)));
            // A definition may ask for more cards than one move can hold.
            done = i == 0 || deal.size() == kovMove::kMaxCompound;
            // Steps down after the card is recorded. The test for index 0 above ends the deal
            // first, so a negative index is never read.
            --i;
        }
    }
    // A single card is played as a plain move; only two or more are wrapped in a compound, which
    // plays them as one move.
    if (deal.size() == 1) {
        ExecuteMove(&deal[0], false);
    } else if (deal.size() > 1) {
        kovMove move;
        move.MakeCompound(static_cast<uint32_t>(deal.size()), deal.data());
        ExecuteMove(&move, false);
    }
}

// Deals one card to each waste in order, but ends at the first full waste instead of passing over
// it.
void kovSolitaireGame::DealOneToWaste()
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || stock->IsEmpty() || wasteCount < 1)
        return;
    ClearMarkedCards();
    const uint32_t t = stock->TopIndex();
    if (wastes[0]->IsFull())
        return;
    kovMove first = CardsMove(stock->CardAt(t), kovLocation(kovLocation::kStock, 0, t),
                              kovLocation(kovLocation::kWaste, 0, wastes[0]->GetCount()));
    if (t == 0 || wasteCount < 2) {
        ExecuteMove(&first, false);
        return;
    }
    std::vector<kovMove> deal{first};
    // Waste w gets stock card t - w, which holds only because no waste is skipped. The test w <= t
    // keeps that index from dropping below 0 when there are fewer cards than wastes.
    for (uint32_t w = 1; w < static_cast<uint32_t>(wasteCount) && w <= t; ++w) {
        if (wastes[w]->IsFull())
            break;
        deal.push_back(CardsMove(stock->CardAt(t - w), kovLocation(kovLocation::kStock, 0, t - w),
                                 kovLocation(kovLocation::kWaste, w, wastes[w]->GetCount())));
    }
    if (deal.size() == 1) {
        ExecuteMove(&deal[0], false);
        return;
    }
    kovMove move;
    move.MakeCompound(static_cast<uint32_t>(deal.size()), deal.data());
    ExecuteMove(&move, false);
}

// Deals fewer cards as the redeals run out. With a deal count of 3, two or more redeals left give
// 3 cards, one left gives 2 and none left gives 1.
void kovSolitaireGame::DealStockToWasteRush()
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || stock->IsEmpty())
        return;
    const int32_t left = stock->RedealsLeft();
    // A deal count of 0 is treated as 1.
    const auto perDeal = static_cast<int32_t>(std::max<uint32_t>(stockDealCount, 1));
    // An unlimited stock (a negative count left) deals the full count every time.
    int32_t n = left >= 0 && left < perDeal ? left + 1 : perDeal;
    // With one card or none to deal, the single round is used; otherwise n becomes the number of
    // passes over the wastes.
    n = std::min(n, static_cast<int32_t>(stock->GetCount()));
    if (n <= 1)
        DealOneToWaste();
    else
        DealStockToWaste(n);
}

// Each stock feeds the waste with its own index. A press on another kind of pile, or on a stock
// without such a waste, does nothing.
void kovSolitaireGame::DealStockToSameWaste(const kovPile* pressed)
{
    if (pressed == nullptr || pressed->GetKind() != kovLocation::kStock)
        return;
    const auto i = static_cast<int32_t>(pressed->pileIndex);
    if (i >= stockCount || i >= wasteCount || stocks[i]->IsEmpty())
        return;
    kovPile* stock = stocks[i];
    kovPile* waste = wastes[i];
    uint32_t c = std::max<uint32_t>(stockDealCount, 1);
    // Takes the smallest of the deal count, the cards in the stock, the room on the waste and the
    // size of a compound move. A full waste gives 0, and then no move is made.
    c = std::min(
        {c, stock->GetCount(), waste->GetCapacity() - waste->GetCount(), kovMove::kMaxCompound});
    ClearMarkedCards();
    std::vector<kovMove> deal;
    for (uint32_t k = 0; k < c; ++k) {
        // Nothing moves until the end, so both indexes are worked out from the unchanged piles:
        // the source falls with k while the target rises.
        const uint32_t from = stock->TopIndex() - k;
        deal.push_back(CardsMove(stock->CardAt(from), kovLocation(kovLocation::kStock, i, from),
                                 kovLocation(kovLocation::kWaste, i, waste->GetCount() + k)));
    }
    if (deal.size() == 1) {
        ExecuteMove(&deal[0], false);
    } else if (deal.size() > 1) {
        kovMove move;
        move.MakeCompound(static_cast<uint32_t>(deal.size()), deal.data());
        ExecuteMove(&move, false);
    }
}

void kovSolitaireGame::DealStockToReserveToWaste(bool animate)
{
    ClearMarkedCards();
    if (reserveCount < 1)
        return;
    kovPile* reserve = reserves[0];
    // The reserve gives its card away first, which makes room for the stock card that follows.
    // With a full or missing waste this step is left out.
    if (!reserve->IsEmpty() && wasteCount > 0 && !wastes[0]->IsFull()) {
        kovGroup one(reserve->TopCard());
        if (animate)
            LiftCards(&one);
        else if (graphics != nullptr)
            graphics->HidePile(&one);
        reserve->GiveCards(&transferGroup, reserve->TopIndex());
        reserve->Layout();
        wastes[0]->DealFrom(&transferGroup);
        if (animate)
            DropCards(&one);
        else if (graphics != nullptr)
            graphics->DrawPile(&one);
        if (graphics == nullptr || !graphics->suspended)
            gAudio.PlayCard();
    }
    // Runs whether or not the reserve passed on a card; StockCardTo refuses by itself if the stock
    // is empty or the reserve is full.
    StockCardTo(reserve, animate);
}

// --- refreshes -----------------------------------------------------------------------------------

void kovSolitaireGame::RefreshStockFromWastes(bool animate)
{
    if (FirstStock() == nullptr)
        return;
    CountRedealOn(FirstStock());
    // Goes from the last waste to the first, and through each from the top, so the bottom card of
    // the first waste lands on top of the stock. The IsFull test ends the loop, as CardToStock
    // does nothing on a full stock.
    for (int32_t w = wasteCount - 1; w >= 0; --w)
        while (!wastes[w]->IsEmpty() && !FirstStock()->IsFull())
            CardToStock(wastes[w], animate);
}

void kovSolitaireGame::RefreshStockFromReserves(bool animate)
{
    if (FirstStock() == nullptr)
        return;
    CountRedealOn(FirstStock());
    // Goes from the first reserve to the last, so if all fit, the bottom card of the last filled
    // reserve ends on top of the stock.
    for (int32_t r = 0; r < reserveCount; ++r)
        while (!reserves[r]->IsEmpty() && !FirstStock()->IsFull())
            CardToStock(reserves[r], animate);
}

void kovSolitaireGame::RefreshStockFromReserveWaste(bool animate)
{
    CountRedealOn(FirstStock());
    if (FirstStock() == nullptr)
        return;
    // Only the top card of the first reserve goes back, and it goes before the waste, so it lies
    // beneath the waste's cards in the stock.
    if (reserveCount > 0)
        CardToStock(reserves[0], animate);
    if (wasteCount > 0)
        while (!wastes[0]->IsEmpty() && !FirstStock()->IsFull())
            CardToStock(wastes[0], animate);
}

void kovSolitaireGame::RefreshStockFromTableau(bool animate, PileOrder order)
{
    CountRedealOn(FirstStock());
    if (FirstStock() == nullptr)
        return;
    for (int32_t k = 0; k < storeCount; ++k) {
        // The order decides which pile's cards end on top of the stock: with FirstPileFirst it is
        // the last pile's, otherwise the first pile's.
        kovPile* pile = stores[order == PileOrder::FirstPileFirst ? k : storeCount - 1 - k];
        while (!pile->IsEmpty() && !FirstStock()->IsFull())
            CardToStock(pile, animate);
    }
}

// Takes each pile over whole in a single transfer, where the other refreshes turn it over card by
// card.
void kovSolitaireGame::RefreshStockFromTableauPiles(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr)
        return;
    CountRedealOn(stock);
    kovGroup moved(kScratchCapacity);
    for (int32_t k = 0; k < storeCount; ++k) {
        kovPile* pile = stores[k];
        // A pile that does not fit completely stays where it is, and later, smaller piles still
        // get their chance.
        if (pile->IsEmpty() || stock->GetCount() + pile->GetCount() > stock->GetCapacity())
            continue;
        moved.Clear();
        // A copy for drawing only; the pile itself is emptied a few steps later.
        pile->CopyCardsTo(&moved, 0);
        if (graphics != nullptr) {
            graphics->HidePile(&moved);
            if (animate)
                graphics->BeginDrag(&moved);
        }
        pile->GiveCards(&transferGroup, 0);
        pile->Layout();
        stock->DealFrom(&transferGroup);
        ShowTransfer(&moved, animate, Slide::Normal);
    }
}

void kovSolitaireGame::RefreshStockFromReserveTableau(bool animate)
{
    if (FirstStock() == nullptr)
        return;
    // The reserves go first and so lie beneath the tableau cards. The redeal is counted once,
    // inside RefreshStockFromTableau.
    for (int32_t r = reserveCount - 1; r >= 0; --r)
        while (!reserves[r]->IsEmpty() && !FirstStock()->IsFull())
            CardToStock(reserves[r], animate);
    RefreshStockFromTableau(animate, PileOrder::LastPileFirst);
    FirstStock()->Draw(graphics);
}

// --- deals and fills -----------------------------------------------------------------------------

void kovSolitaireGame::DealToTableau(bool animate, int32_t passes)
{
    if (passes < 1 || FirstStock() == nullptr)
        return;
    ClearMarkedCards();
    // The clock object lives to the end of the function, so it covers the whole deal and is
    // released on the early return too.
    kovClockPaused clock(timer);
    // Each pass offers one card to every store in turn. A full store is passed over; only an empty
    // stock ends the deal early.
    for (int32_t pass = 0; pass < passes; ++pass)
        for (int32_t k = 0; k < storeCount; ++k)
            if (!StockCardTo(stores[k], animate) && FirstStock()->IsEmpty())
                return;
}

void kovSolitaireGame::DealToReserves(bool animate)
{
    if (reserveCount < 1 || FirstStock() == nullptr)
        return;
    ClearMarkedCards();
    kovClockPaused clock(timer);
    for (int32_t r = 0; r < reserveCount && !FirstStock()->IsEmpty(); ++r)
        StockCardTo(reserves[r], animate);
}

void kovSolitaireGame::DealStockToSpace(bool animate)
{
    if (FirstStock() == nullptr || FirstStock()->IsEmpty())
        return;
    ClearMarkedCards();
    // Only the first empty store gets a card. With no empty store the stock stays as it is and the
    // warning sounds.
    for (int32_t k = 0; k < storeCount; ++k) {
        if (stores[k]->IsEmpty()) {
            StockCardTo(stores[k], animate);
            return;
        }
    }
    gAudio.PlayWarning();
}

void kovSolitaireGame::DealStockToNonSpace(bool animate)
{
    if (FirstStock() == nullptr)
        return;
    ClearMarkedCards();
    kovClockPaused clock(timer);
    for (int32_t k = 0; k < storeCount && !FirstStock()->IsEmpty(); ++k)
        if (!stores[k]->IsEmpty())
            StockCardTo(stores[k], animate);
}

void kovSolitaireGame::DealStockToNonBase(bool animate)
{
    if (FirstStock() == nullptr)
        return;
    ClearMarkedCards();
    kovClockPaused clock(timer);
    for (int32_t k = 0; k < storeCount && !FirstStock()->IsEmpty(); ++k) {
        // An empty store or one with a face-down bottom card still gets a card.
        const kovCard* bottom = stores[k]->BottomCard();
        // A pile already built from its base rank keeps it uncovered.
        if (bottom != nullptr && !bottom->faceDown &&
            static_cast<uint32_t>(bottom->GetRank()) == stores[k]->baseRank)
            continue;
        StockCardTo(stores[k], animate);
    }
}

void kovSolitaireGame::DealAmazons(bool animate)
{
    if (FirstStock() == nullptr)
        return;
    ClearMarkedCards();
    kovClockPaused clock(timer);
    for (int32_t k = 0; k < storeCount && !FirstStock()->IsEmpty(); ++k) {
        // Store k is tied to foundation k and gets no more cards once that foundation is full.
        // Stores beyond the last foundation are always dealt to.
        if (k < foundationCount && foundations[k]->IsFull())
            continue;
        StockCardTo(stores[k], animate);
    }
}

void kovSolitaireGame::DealFivePiles(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || stock->IsEmpty())
        return;
    ClearMarkedCards();
    kovClockPaused clock(timer);
    // Rounds of 5 go on until 9 or fewer cards are left, and those are dealt in one last round, as
    // far as there are stores. A stock of 52 falls by fives to 7, and then 7 piles get a card.
    const int32_t n = stock->GetCount() <= 9 ? static_cast<int32_t>(stock->GetCount()) : 5;
    for (int32_t k = 0; k < n && k < storeCount && !stock->IsEmpty(); ++k)
        StockCardTo(stores[k], animate);
}

void kovSolitaireGame::DealSaliclaw(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || stock->IsEmpty() || storeCount < 1)
        return;
    ClearMarkedCards();
    // Finds the first empty store; e equals storeCount if there is none.
    int32_t e = 0;
    while (e < storeCount && !stores[e]->IsEmpty())
        ++e;
    // A king opens the first empty store, any other card goes on the store just before it. With
    // stores 0 to 2 filled out of 5, a king goes to 3 and other cards to 2. With no empty store a
    // king goes to store 0 and others to the last one.
    int32_t target = 0;
    if (stock->TopCard()->IsKing())
        target = e < storeCount ? e : 0;
    else
        target = e > 0 ? e - 1 : 0;
    StockCardTo(stores[target], animate);
}

void kovSolitaireGame::DealMatrimony(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr)
        return;
    // While the stock has cards, the action is a plain round over the tableau; the redeal below
    // starts only from an empty stock.
    if (!stock->IsEmpty()) {
        DealToTableau(animate, 1);
        return;
    }
    if (stock->RedealsLeft() == 0) {
        gAudio.PlayError();
        return;
    }
    ClearMarkedCards();
    CountRedealOn(stock);
    // Read after the redeal has been counted: the number now left is also the index of the store
    // to take up. A negative count names no store.
    const int32_t k = stock->RedealsLeft();
    if (k < 0 || k >= storeCount || stores[k]->IsEmpty())
        return;
    // The bottom card stays, so the store is not left empty.
    while (stores[k]->GetCount() >= 2)
        CardToStock(stores[k], animate);
    kovClockPaused clock(timer);
    // Deals round and round over the stores until the stock is used up, not just one card to each.
    for (int32_t j = 0; !stock->IsEmpty(); j = (j + 1) % storeCount)
        if (!StockCardTo(stores[j], animate) && !stock->IsEmpty() && stores[j]->IsFull())
            break; // every pile full would leave the stock as it is
}

void kovSolitaireGame::DealDoubleFivesAction(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr)
        return;
    ClearMarkedCards();
    kovDealAnimationAs dealing(animate);
    if (!stock->IsEmpty()) {
        // While a redeal remains, the wastes are first cleared onto the first reserve. DealCard's
        // result ends the loop when no further card can go.
        if (stock->CanRedeal() && reserveCount > 0)
            for (int32_t w = 0; w < wasteCount; ++w)
                while (DealCard(wastes[w], reserves[0], false)) {}
        // With a redeal left each waste gets a card; after the last one only the first waste does,
        // and it keeps the cards it already has.
        const int32_t n = stock->CanRedeal() ? wasteCount : 1;
        for (int32_t w = 0; w < n && w < wasteCount && !stock->IsEmpty(); ++w)
            DealCard(stock, wastes[w], true);
        return;
    }
    if (!stock->CanRedeal()) {
        gAudio.PlayError();
        return;
    }
    CountRedealOn(stock);
    // The wastes go back from last to first and the reserve follows, so the reserve's cards lie
    // above them and are dealt first.
    for (int32_t w = wasteCount - 1; w >= 0; --w)
        while (DealCard(wastes[w], stock, false)) {}
    if (reserveCount > 0) {
        // Covers only the reserve's cards, which go back without animation whatever the caller
        // asked for.
        kovDealAnimationAs quiet(false);
        while (DealCard(reserves[0], stock, false)) {}
    }
}

void kovSolitaireGame::DealKingsway(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr)
        return;
    ClearMarkedCards();
    CountRedealOn(stock);
    if (reserveCount < 1 || reserves[0]->IsEmpty() || wasteCount < 1)
        return;
    kovPile* waste = wastes[0];
    // As many cards leave the waste as the reserve holds, if the waste has that many. With 5 in
    // the reserve and 12 in the waste, the lowest 5 go to the stock and 7 stay.
    const uint32_t n = std::min(reserves[0]->GetCount(), waste->GetCount());
    if (stock->GetCount() + n > stock->GetCapacity())
        return;
    kovGroup aside(kScratchCapacity);
    // GiveCards takes everything from an index to the top, so the upper cards must be put aside
    // before the lower ones can be taken. They come back once the lower ones are in the stock.
    waste->GiveCards(&aside, n);
    waste->GiveCards(&transferGroup, 0);
    stock->DealFrom(&transferGroup);
    waste->DealFrom(&aside);
    stock->Draw(graphics);
    waste->Draw(graphics);
    (void)animate;
}

void kovSolitaireGame::OpenPack(bool animate)
{
    if (wasteCount < 1)
        return;
    ClearMarkedCards();
    kovClockPaused clock(timer);
    {
        // The block ends the animation setting before the final Refresh.
        kovDealAnimationAs dealing(animate);
        kovPile* waste = wastes[0];
        const uint32_t m = waste->marker;
        // The waste's marker remembers the open column by its rank, for this deal only.
        KeepDealtRules(waste);
        // The marker is compared before the subtraction, which would wrap round for a smaller
        // value. kovMarkerAce + 6 stands for rank 7 and so for stores[6].
        if (m >= kovMarkerAce && static_cast<int32_t>(m - kovMarkerAce) < storeCount) {
            const uint32_t rank = m - kovMarkerAce + 1;
            kovPile* column = stores[rank - 1];
            // Closes the open column: the waste card goes on first, then the reserves from first
            // to last. This reverses the order of opening, so the column's cards lie as before,
            // above the waste card.
            DealCard(waste, column, true);
            for (int32_t r = 0; r < reserveCount; ++r)
                DealCard(reserves[r], column, true);
            KeepDealtRules(column);
            // The column gets its rank back as base, which was set to 0 while it was open.
            column->baseRank = rank;
        }
        // Cleared before the next card is turned, so that with an empty stock no column is
        // remembered as open.
        waste->marker = kovMarkerBlank;
        kovPile* stock = FirstStock();
        if (stock != nullptr && !stock->IsEmpty() && DealCard(stock, waste, true)) {
            const int32_t rank = waste->BottomCard()->GetRank();
            waste->marker = kovMarkerOfRank(static_cast<uint32_t>(rank));
            if (rank >= 1 && rank - 1 < storeCount) {
                kovPile* column = stores[rank - 1];
                // The column's top card goes to the last reserve it reaches; a column taller
                // than the row of reserves keeps its lowest cards.
                const auto c = static_cast<int32_t>(column->GetCount());
                // A column of 4 with 6 reserves fills reserves 3 down to 0, its lowest card ending
                // on reserve 0.
                for (int32_t r = std::min(c, reserveCount) - 1; r >= 0; --r)
                    DealCard(column, reserves[r], true);
                KeepDealtRules(column);
                column->baseRank = 0;
            }
        }
        // The piles gave their top cards one by one: the cards now on top are free to move, as
        // they are when a move or its undo lays the piles back.
        waste->UpdateBlockedFlags();
        for (int32_t r = 0; r < reserveCount; ++r)
            reserves[r]->UpdateBlockedFlags();
        for (int32_t k = 0; k < storeCount; ++k)
            stores[k]->UpdateBlockedFlags();
    }
    Refresh();
}

void kovSolitaireGame::FillMonteCarlo(bool animate)
{
    // A marked card may move: the next click must not pair with it where it lay.
    ClearMarkedCards();
    // t is the next place to fill and never runs ahead of k, so closing the gaps keeps the order
    // of the piles.
    int32_t t = 0;
    kovGroup moved(kScratchCapacity);
    for (int32_t k = 0; k < storeCount; ++k) {
        kovPile* pile = stores[k];
        if (pile->IsEmpty())
            continue;
        if (k > t && stores[t]->GetCount() + pile->GetCount() <= stores[t]->GetCapacity()) {
            moved.Clear();
            pile->CopyCardsTo(&moved, 0);
            if (graphics != nullptr) {
                graphics->HidePile(&moved);
                if (animate)
                    graphics->BeginDrag(&moved);
            }
            pile->GiveCards(&transferGroup, 0);
            pile->Layout();
            stores[t]->DealFrom(&transferGroup);
            ShowTransfer(&moved, animate, Slide::Normal);
        }
        // With stores A, gap, B, gap, C, A stays, B moves to 1 and C to 2, and t ends at 3.
        ++t;
    }
    kovPile* stock = FirstStock();
    // The places from t on are now free and get one stock card each until the stock or the stores
    // run out.
    for (int32_t k = t; stock != nullptr && k < storeCount && !stock->IsEmpty(); ++k) {
        kovGroup one(stock->TopCard());
        if (graphics != nullptr)
            graphics->HidePile(&one);
        stock->GiveCards(&transferGroup, stock->TopIndex());
        stock->Layout();
        stores[k]->DealFrom(&transferGroup);
        if (graphics != nullptr)
            graphics->DrawPile(&one);
    }
}

void kovSolitaireGame::FillFourteens(bool animate)
{
    // Sources are sought from the last store downwards. The position is kept between gaps, so
    // stores already found empty are not searched again.
    int32_t from = storeCount - 1;
    kovGroup moved(kScratchCapacity);
    for (int32_t p = 0; p < 5 && p < storeCount; ++p) {
        if (!stores[p]->IsEmpty())
            continue;
        int32_t k = from;
        while (k >= 1 && stores[k]->IsEmpty())
            --k;
        // Only the last five stores may give cards: with 25 stores, k must be at least 20. Once
        // none of them has any, the remaining gaps stay open.
        if (k < 1 || storeCount - k > 5)
            return;
        moved.Clear();
        stores[k]->CopyCardsTo(&moved, 0);
        if (graphics != nullptr) {
            graphics->HidePile(&moved);
            if (animate)
                graphics->BeginDrag(&moved);
        }
        stores[k]->GiveCards(&transferGroup, 0);
        stores[k]->Layout();
        stores[p]->DealFrom(&transferGroup);
        ShowTransfer(&moved, animate, Slide::Normal);
        // This store has just been emptied, so the next search steps past it to the next filled
        // one.
        from = k;
    }
}
