// Tableau redeals: the tableau gathered and laid out again, shuffled with gRandom or in a fixed
// order. Each is carried out again, identically, whenever the history is replayed, so the
// redeal is always counted on the same pile in play and in replay (the first symbol pile,
// or the first stock for the redeals that the stock limits).

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/behaviours/kovDealScopes.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovRuleCodes.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

#include <algorithm>
#include <vector>

namespace {

// Whether a redealt card lies face up by its pile's START face code; n is the number of cards
// gathered, count the pile's cards before this one.
bool RedealtFaceUp(uint32_t startFace, uint32_t count, uint32_t n)
{
    // The answer for kovFaceTop is false for every card because the top card is not known until
    // the deal is over; RedealTableauOn turns it up afterwards. Even and odd go by the cards
    // already on the pile, so with kovFaceEven the first card (count 0) lies face up, the second
    // (count 1) face down. The numbered codes give one answer for the whole redeal: a code three
    // above kovFaceOneDown turns the cards up once more than three were gathered.
    switch (startFace) {
        case kovFaceDown:
        case kovFaceTop: return false;
        case kovFaceEven: return count % 2 == 0;
        case kovFaceOdd: return count % 2 == 1;
        default:
            // "two" .. "twelve" go by the number gathered; "one" is face up.
            if (startFace > kovFaceOneDown && startFace <= kovFaceTwelveDown)
                return n > startFace - kovFaceOneDown;
            return true;
    }
}

void SetFace(kovCard* card, bool faceUp)
{
    // Both flags are set together, so a card turned here is blocked exactly when it is face down.
    // Where a pile's own covering rules matter, callers run UpdateBlockedFlags afterwards.
    card->faceDown = faceUp ? 0 : 1;
    card->blocked = faceUp ? 0 : 1;
}

// The pile a redeal that deals the piles in turn gives its next card: the one at the turn, or
// the next after it with room. Piles differ in room, and the cards they gave back fit only in
// the room they had. Null when none has room.
template <class Pile>
Pile* WithRoomFrom(Pile* const* piles, int32_t count, int32_t turn)
{
    // Each pile is tried at most once. With four piles, turn 3 and piles 3 and 0 full, the loop
    // tests 3, then 0, and returns pile 1. A count of zero skips the loop, so the modulo never
    // divides by zero; the turn must not be negative.
    for (int32_t k = 0; k < count; ++k) {
        Pile* pile = piles[(turn + k) % count];
        if (!pile->IsFull())
            return pile;
    }
    return nullptr;
}

} // namespace

// Null in a game without symbol piles, so each caller tests the result before asking it CanRedeal.
kovPile* kovSolitaireGame::RedealPile() { return symbolCount > 0 ? symbols[0] : nullptr; }

// The scratch pile is laid over the first symbol pile, so cards gathered on it and dealt from it
// have that pile's place on the table. Without a symbol pile it keeps the position it had.
void kovSolitaireGame::PlaceScratchPile()
{
    if (symbolCount < 1)
        return;
    double x = 0;
    double y = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    symbols[0]->GetPosition(x, y, xOffset, yOffset);
    scratchPile.SetPosition(xOffset, yOffset, x, y);
}

void kovSolitaireGame::MovePileOnto(kovPile* from, kovPile* to, bool animate, Slide slide)
{
    // The move is all or nothing: when the target lacks room for the whole pile, no card leaves
    // the source. A target holding 10 of 13 takes a pile of three but refuses one of four.
    if (from->IsEmpty() || to->GetCount() + from->GetCount() > to->GetCapacity())
        return;
    kovGroup moved(kScratchCapacity);
    // The list of moving cards is copied while the source still holds them, because ShowTransfer
    // needs it after they have passed through transferGroup to the target.
    from->CopyCardsTo(&moved, 0);
    if (graphics != nullptr) {
        graphics->HidePile(&moved);
        if (animate)
            graphics->BeginDrag(&moved);
    }
    from->GiveCards(&transferGroup, 0);
    from->Layout();
    to->DealFrom(&transferGroup);
    ShowTransfer(&moved, animate, slide);
}

void kovSolitaireGame::RedealTableau(bool animate) { RedealTableauOn(RedealPile(), animate); }

// Only the limit and the count belong to redealPile; the cards come from the stores alone. This
// lets RedealTableau use the symbol pile and RedealPerseverance the stock with the same deal.
void kovSolitaireGame::RedealTableauOn(kovPile* redealPile, bool animate)
{
    // All tests come before the first card is lifted, so a refused redeal changes neither the
    // tableau nor the count.
    if (redealPile == nullptr || !redealPile->CanRedeal() || storeCount < 1)
        return;
    kovGroup gathered(kScratchCapacity);
    for (int32_t k = 0; k < storeCount; ++k) {
        stores[k]->GiveCards(&gathered, 0);
        stores[k]->Layout();
    }
    CountRedealOn(redealPile);
    gathered.Shuffle();
    const uint32_t n = gathered.GetCount();
    for (uint32_t i = 0; i < n; ++i) {
        kovCard* card = gathered.CardAt(i);
        // Cards go round the piles one at a time: with 10 piles, card 22 has its turn at pile 2. A
        // full pile passes its card on to the next with room.
        kovPile* pile = WithRoomFrom(stores, storeCount, static_cast<int32_t>(i % storeCount));
        if (pile == nullptr)
            break;
        // The face is settled before the card is dealt, since RedealtFaceUp expects the number of
        // cards below it.
        SetFace(card, RedealtFaceUp(pile->startFace, pile->GetCount(), n));
        kovGroup one(card);
        pile->DealFrom(&one);
        if (graphics != nullptr)
            graphics->DrawCard(card);
    }
    // The dealt cards lie on the piles by now; this only drops the list's own references to them.
    gathered.Clear();
    // The top cards are turned in a second round because a pile's last card is only known once all
    // cards are out. An empty pile has no top card and is passed over.
    for (int32_t k = 0; k < storeCount; ++k) {
        kovCard* top = stores[k]->TopCard();
        if (top == nullptr)
            continue;
        if (stores[k]->startFace == kovFaceTopDown)
            SetFace(top, false);
        else if (stores[k]->startFace == kovFaceTop)
            SetFace(top, true);
    }
    FinishRedeal(animate);
}

void kovSolitaireGame::RedealPerseverance(bool animate)
{
    // CanRedeal is asked here as well as in RedealTableauOn, which does not report a refusal.
    // Without this test a refused redeal would still move the kings below.
    kovPile* stock = FirstStock();
    if (stock == nullptr || !stock->CanRedeal())
        return;
    RedealTableauOn(stock, animate);
    std::vector<kovCard*> kings;
    std::vector<kovCard*> others;
    for (int32_t k = 0; k < storeCount; ++k) {
        kovPile* pile = stores[k];
        bool buriedKing = false;
        // The search starts above the bottom card, as a lone king already at the bottom needs no
        // move.
        for (uint32_t i = 1; i < pile->GetCount(); ++i)
            buriedKing = buriedKing || pile->CardAt(i)->IsKing();
        if (pile->GetCount() < 2 || !buriedKing)
            continue;
        kings.clear();
        others.clear();
        // Kings are collected from the top down and the other cards from the bottom up, so the
        // others keep their order. From the bottom, 5, K of hearts, 9, K of spades becomes K of
        // spades, K of hearts, 5, 9. The decrement inside the condition lets the unsigned index
        // reach 0 without wrapping.
        for (uint32_t i = pile->GetCount(); i-- > 0;)
            if (pile->CardAt(i)->IsKing())
                kings.push_back(pile->CardAt(i));
        for (uint32_t i = 0; i < pile->GetCount(); ++i)
            if (!pile->CardAt(i)->IsKing())
                others.push_back(pile->CardAt(i));
        // The pile is emptied through transferGroup, which is cleared at once so that the next
        // transfer starts empty. The two vectors now hold the only list of these cards until they
        // are added back.
        pile->GiveCards(&transferGroup, 0);
        transferGroup.Clear();
        for (kovCard* card : kings)
            pile->AddCard(card);
        for (kovCard* card : others)
            pile->AddCard(card);
        pile->Layout();
        pile->UpdateBlockedFlags();
        if (graphics != nullptr && !graphics->suspended)
            pile->Draw(graphics);
    }
}

// Piles are filled one after the other up to their START count, not in turns. With 17 piles of
// three and 49 cards gathered, the first 16 take 48 and the last takes one.
void kovSolitaireGame::RedealFans(bool animate)
{
    kovPile* redealPile = RedealPile();
    if (redealPile == nullptr || !redealPile->CanRedeal() || storeCount < 1)
        return;
    kovGroup gathered(kScratchCapacity);
    for (int32_t k = 0; k < storeCount; ++k) {
        stores[k]->GiveCards(&gathered, 0);
        stores[k]->Layout();
    }
    CountRedealOn(redealPile);
    gathered.Shuffle();
    uint32_t next = 0;
    const uint32_t n = gathered.GetCount();
    kovGroup part(kScratchCapacity);
    for (int32_t k = 0; k < storeCount && next < n; ++k) {
        kovPile* pile = stores[k];
        part.Clear();
        // The last pile takes whatever the START counts leave over, so no card is lost.
        const bool last = k == storeCount - 1;
        // The cards in part count towards both limits, because they reach the pile only after this
        // loop.
        while (next < n && (last || pile->GetCount() + part.GetCount() < pile->startCount) &&
               pile->GetCount() + part.GetCount() < pile->GetCapacity())
            part.AddCard(gathered.CardAt(next++));
        pile->DealFrom(&part);
        pile->Draw(graphics);
    }
    // What the last pile has no room for goes to the piles that have.
    for (kovPile* pile = nullptr;
         next < n && (pile = WithRoomFrom(stores, storeCount, 0)) != nullptr;) {
        kovGroup one(gathered.CardAt(next++));
        pile->DealFrom(&one);
        pile->Draw(graphics);
    }
    gathered.Clear();
    FinishRedeal(animate);
}

// Nothing is shuffled here: the order of gathering decides the deal. The reserves are emptied
// first, so their cards head the list and are the first to go out.
void kovSolitaireGame::RedealSevenBySeven(bool animate)
{
    kovPile* redealPile = RedealPile();
    if (redealPile == nullptr || !redealPile->CanRedeal() || storeCount < 1)
        return;
    kovGroup gathered(kScratchCapacity);
    for (int32_t r = 0; r < reserveCount; ++r) {
        reserves[r]->GiveCards(&gathered, 0);
        reserves[r]->Layout();
    }
    for (int32_t k = 0; k < storeCount; ++k) {
        stores[k]->GiveCards(&gathered, 0);
        stores[k]->Layout();
    }
    CountRedealOn(redealPile);
    const uint32_t n = gathered.GetCount();
    // As many cards as there are reserves are kept back from the end of the list. With 52 cards
    // and three reserves, cards 0 to 48 go round the tableau and 49 to 51 go to reserves 0 to 2.
    // The comparison keeps the unsigned subtraction from wrapping; with no more cards than
    // reserves, all go to reserves and the index stays in range.
    const uint32_t toTableau = n > static_cast<uint32_t>(reserveCount) ? n - reserveCount : 0;
    for (uint32_t i = 0; i < n; ++i) {
        kovGroup one(gathered.CardAt(i));
        kovPile* pile = nullptr;
        if (i < toTableau)
            pile = WithRoomFrom(stores, storeCount, static_cast<int32_t>(i % storeCount));
        else
            pile = reserves[i - toTableau];
        // A card whose own place is full tries the tableau first and the reserves next; the deal
        // stops only when neither has room.
        if (pile == nullptr || pile->IsFull())
            pile = WithRoomFrom(stores, storeCount, 0);
        if (pile == nullptr)
            pile = WithRoomFrom(reserves, reserveCount, 0);
        if (pile == nullptr)
            break;
        pile->DealFrom(&one);
        if (graphics != nullptr)
            graphics->DrawCard(gathered.CardAt(i));
    }
    gathered.Clear();
    FinishRedeal(animate);
}

void kovSolitaireGame::RedealCruel(bool animate)
{
    kovClockPaused clock(timer);
    PlaceScratchPile();
    const bool animated = animate && gOptions.animation;
    // Gathering from the last pile to the first leaves the first pile's cards on top, where the
    // deal begins. Piles A, B and C of 4, 2 and 4 cards are stacked C, B, A from the bottom; A
    // gets its own four back, B gets the top two of C with its own two above them, and C keeps its
    // lower two.
    for (int32_t k = storeCount - 1; k >= 0; --k) {
        if (stores[k]->IsEmpty())
            continue;
        MovePileOnto(stores[k], &scratchPile, animated, Slide::Slow);
        if (!animated && graphics != nullptr && !graphics->suspended)
            gAudio.PlayCard();
    }
    // Fours from the first pile on, the last pile taking whatever is left, so that no card
    // stays behind on the scratch pile when the tableau holds more than four cards a pile. A
    // pile takes no more than it has room for; what the piles of little room leave goes round
    // again to the piles that have room, which together held every card before.
    for (int32_t pass = 0; pass < 2 && !scratchPile.IsEmpty(); ++pass) {
        for (int32_t k = 0; k < storeCount && !scratchPile.IsEmpty(); ++k) {
            kovPile* pile = stores[k];
            const bool last = k == storeCount - 1;
            const uint32_t left = scratchPile.GetCount();
            // The inner minimum keeps this at zero, instead of wrapping, should a pile hold more
            // than its capacity.
            const uint32_t room =
                pile->GetCapacity() - std::min(pile->GetCount(), pile->GetCapacity());
            // With ten cards left and ample room, an ordinary pile takes four in the first pass
            // and the last pile takes all ten. In the second pass any pile takes as much as it has
            // room for.
            const uint32_t take =
                std::min(pass == 0 && !last ? std::min<uint32_t>(4, left) : left, room);
            if (take == 0)
                continue;
            kovGroup moved(kScratchCapacity);
            // The cards from index left - take upwards are the top ones, and they move as a block,
            // so their order is kept.
            scratchPile.CopyCardsTo(&moved, left - take);
            if (graphics != nullptr) {
                graphics->HidePile(&moved);
                if (animated)
                    graphics->BeginDrag(&moved);
            }
            scratchPile.GiveCards(&transferGroup, left - take);
            pile->DealFrom(&transferGroup);
            ShowTransfer(&moved, animated, Slide::Slow);
            // The cards are heard going back even when they are not seen moving.
            if (!animated && graphics != nullptr && !graphics->suspended)
                gAudio.PlayCard();
        }
    }
    if (animate)
        Refresh();
}

void kovSolitaireGame::RedealStHelena(bool animate)
{
    kovPile* redealPile = RedealPile();
    if (redealPile == nullptr || !redealPile->CanRedeal())
        return;
    kovClockPaused clock(timer);
    PlaceScratchPile();
    // Cards are lifted one by one, which turns each pile's order round on the scratch pile. Stores
    // holding 1, 2, 3 and a, b give 3, 2, 1, b, a from the bottom, so the deal starts with a, the
    // bottom card of the last pile. A failed MoveTopCardTo ends that pile's loop rather than
    // repeating it.
    for (int32_t k = 0; k < storeCount; ++k)
        while (!stores[k]->IsEmpty() && stores[k]->MoveTopCardTo(&transferGroup, true)) {
            stores[k]->Layout();
            scratchPile.DealFrom(&transferGroup);
        }
    CountRedealOn(redealPile);
    const bool animated = animate && gOptions.animation;
    // The turn advances by one pile for every card, even when a full pile handed its card on: with
    // pile 2 full, pile 3 gets that card and the next one too. The test on storeCount also guards
    // the modulo.
    for (int32_t k = 0; !scratchPile.IsEmpty() && storeCount > 0; k = (k + 1) % storeCount) {
        kovPile* pile = WithRoomFrom(stores, storeCount, k);
        if (pile == nullptr)
            break;
        kovGroup one(scratchPile.TopCard());
        if (graphics != nullptr) {
            graphics->HidePile(&one);
            if (animated)
                graphics->BeginDrag(&one);
        }
        scratchPile.GiveCards(&transferGroup, scratchPile.TopIndex());
        pile->DealFrom(&transferGroup);
        ShowTransfer(&one, animated, Slide::Normal);
    }
    if (animate)
        Refresh();
}

void kovSolitaireGame::RedealRipple(bool animate)
{
    if (storeCount < 1)
        return;
    kovClockPaused clock(timer);
    PlaceScratchPile();
    // Piles are taken last to first and card by card, so the bottom card of the first pile ends on
    // top of the scratch pile and is dealt first. The tableau is thus read in its old order, from
    // the first pile on.
    for (int32_t k = storeCount - 1; k >= 0; --k)
        while (!stores[k]->IsEmpty()) {
            stores[k]->GiveCards(&transferGroup, stores[k]->TopIndex());
            stores[k]->Layout();
            scratchPile.DealFrom(&transferGroup);
        }
    int32_t k = 0;
    // Counts the piles found at their START count in a row since the last card was dealt. Reaching
    // storeCount means a whole round found none short.
    int32_t passedFull = 0;
    while (!scratchPile.IsEmpty()) {
        kovPile* pile = stores[k];
        // When every pile has its START count the rest goes to the last pile.
        const bool overflow = passedFull >= storeCount;
        // The index moves on only here, so a pile is filled to its START count before the next
        // gets a card. If the first pile kept two cards of a START count of three, it takes those
        // two back and then the bottom card of the next pile.
        if (!overflow && pile->GetCount() >= pile->startCount) {
            ++passedFull;
            k = (k + 1) % storeCount;
            continue;
        }
        // Past its START count the last pile takes the rest, and past its room the next pile
        // with room.
        if (overflow)
            pile = stores[storeCount - 1];
        if (pile->IsFull())
            pile = WithRoomFrom(stores, storeCount, 0);
        if (pile == nullptr)
            break;
        passedFull = 0;
        kovGroup one(scratchPile.TopCard());
        if (graphics != nullptr) {
            graphics->HidePile(&one);
            if (animate)
                graphics->BeginDrag(&one);
        }
        scratchPile.GiveCards(&transferGroup, scratchPile.TopIndex());
        pile->DealFrom(&transferGroup);
        ShowTransfer(&one, animate, Slide::Quick);
        // The count was reset for the card just dealt; restoring it sends the following card
        // straight to the last pile without another round of tests.
        if (overflow)
            passedFull = storeCount;
    }
    if (animate)
        Refresh();
}

void kovSolitaireGame::RedealSeniorWrangler(bool animate)
{
    kovPile* redealPile = RedealPile();
    if (redealPile == nullptr || !redealPile->CanRedeal())
        return;
    PlaceScratchPile();
    // The number of redeals used picks the one pile that is taken up, so it must be read before
    // CountRedealOn. With redealsUsed at 2, store 2 is dealt out over stores 2, 3, 4 and so on,
    // round to the first and on. Once the number reaches storeCount there is nothing left to take
    // up.
    const auto k = static_cast<int32_t>(redealPile->redealsUsed);
    if (k >= storeCount)
        return;
    {
        // The braces end this object's life before the redeal is counted and the table refreshed.
        kovDealAnimationAs dealing(animate);
        while (DealCard(stores[k], &scratchPile, true)) {}
        for (int32_t j = k; !scratchPile.IsEmpty(); j = (j + 1) % storeCount) {
            kovPile* pile = WithRoomFrom(stores, storeCount, j);
            if (pile == nullptr || !DealCard(&scratchPile, pile, true))
                break;
        }
    }
    CountRedealOn(redealPile);
    if (animate)
        Refresh();
}

void kovSolitaireGame::RedealIntelligence(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || foundationCount < 1 || storeCount < 1 || !stock->CanRedeal())
        return;
    for (int32_t k = 0; k < storeCount; ++k) {
        // A pile that would overfill the stock stays where it is, whole, and is not shuffled in.
        if (stores[k]->IsEmpty() ||
            stock->GetCount() + stores[k]->GetCount() > stock->GetCapacity())
            continue;
        stores[k]->GiveCards(&transferGroup, 0);
        stores[k]->Layout();
        stock->DealFrom(&transferGroup);
    }
    CountRedealOn(stock);
    stock->Shuffle();
    stock->Layout();
    stock->Draw(graphics);
    FinishRedeal(animate);
    kovDealAnimationAs dealing(animate);
    const uint32_t base = foundations[0]->baseRank;
    // The first pile's START count sets the number of rounds for all piles. The deal also ends
    // when the stock runs out.
    for (uint32_t pass = 0; pass < stores[0]->startCount; ++pass) {
        for (int32_t k = 0; k < storeCount && !stock->IsEmpty(); ++k) {
            // A card of the base rank goes to the first empty foundation, or to the first
            // foundation when none is empty. It uses up the turn of the pile it was dealt for,
            // which gets nothing in that round.
            if (static_cast<uint32_t>(stock->TopCard()->GetRank()) == base) {
                kovPile* target = foundations[0];
                for (int32_t f = 0; f < foundationCount; ++f)
                    if (foundations[f]->IsEmpty()) {
                        target = foundations[f];
                        break;
                    }
                DealCard(stock, target, true);
            } else {
                DealCard(stock, stores[k], true);
            }
        }
    }
    if (animate)
        Refresh();
}

// Moves each pile's bottom card to its top, without shuffling: 1, 2, 3 from the bottom becomes 2,
// 3, 1. Piles of fewer than two cards would not change and are skipped.
void kovSolitaireGame::RedealCrescent(bool animate)
{
    kovPile* redealPile = RedealPile();
    if (redealPile == nullptr || !redealPile->CanRedeal())
        return;
    for (int32_t k = 0; k < storeCount; ++k) {
        kovPile* pile = stores[k];
        if (pile->GetCount() < 2)
            continue;
        kovCard* bottom = pile->BottomCard();
        pile->GiveCards(&transferGroup, 0);
        kovGroup above(kScratchCapacity);
        // Everything above the bottom card is split off, leaving that card alone in transferGroup.
        // Clearing the group lets go of it there, and the local pointer carries it to the top.
        transferGroup.MoveCardsTo(&above, 1);
        transferGroup.Clear();
        above.MoveCardsTo(pile, 0);
        SetFace(bottom, true);
        pile->AddCard(bottom);
        pile->Layout();
        // The card brought up is the one to play now, the old top card is covered.
        pile->UpdateBlockedFlags();
        pile->Draw(graphics);
        if (animate && graphics != nullptr && !graphics->suspended)
            gAudio.PlayCard();
    }
    CountRedealOn(redealPile);
    if (animate)
        Refresh();
}

// The reverse of RedealCrescent: the top card goes under the pile, so 1, 2, 3 from the bottom
// becomes 3, 1, 2. The limit and the count are those of the stock.
void kovSolitaireGame::RedealRainbow(bool animate)
{
    kovPile* stock = FirstStock();
    if (stock == nullptr || !stock->CanRedeal())
        return;
    for (int32_t k = 0; k < storeCount; ++k) {
        kovPile* pile = stores[k];
        if (pile->GetCount() < 2)
            continue;
        kovCard* top = pile->TopCard();
        // The top card is taken off first so that GiveCards hands over only the cards below it,
        // which then return above it in their old order.
        pile->RemoveTop();
        kovGroup rest(kScratchCapacity);
        pile->GiveCards(&rest, 0);
        pile->AddCard(top);
        rest.MoveCardsTo(pile, 0);
        pile->Layout();
        pile->Draw(graphics);
        if (animate && graphics != nullptr && !graphics->suspended)
            gAudio.PlayCard();
    }
    CountRedealOn(stock);
    if (animate)
        Refresh();
}

void kovSolitaireGame::RedealGaps(bool animate) { RedealRows(animate, RowRefill::EveryGap); }

void kovSolitaireGame::RedealMontana(bool animate)
{
    RedealRows(animate, RowRefill::AfterFirstGapOfEachRow);
}

void kovSolitaireGame::RedealRows(bool animate, RowRefill refill)
{
    const bool everyGap = refill == RowRefill::EveryGap;
    kovPile* redealPile = RedealPile();
    if (redealPile == nullptr || !redealPile->CanRedeal() || deck == nullptr)
        return;
    const int32_t packSize = deck->GetCount();
    // One row for each 13 cards of the deck: 52 cards on 52 stores give 4 rows of 13 columns. With
    // no rows or too few stores columns is 0, and the loops over rows do nothing.
    const int32_t rows = packSize / 13;
    const int32_t columns = rows > 0 ? storeCount / rows : 0;
    kovGroup gathered(kScratchCapacity);
    for (int32_t j = 0; j < rows && columns > 0; ++j) {
        kovStore* const* row = stores + j * columns;
        int32_t run = 0;
        // May be null when the row starts with a gap. The loop below looks at the same card first
        // and stops on null, before first is used.
        const kovCard* first = row[0]->BottomCard();
        // Counts the cards already in place: one suit rising from a two in the first column. A row
        // of 2, 3, 4 of spades and a gap gives run 3, and everything from column 3 on is gathered.
        // The limit keeps run at columns - 1 at most, so with 13 columns a run from two to king is
        // left whole.
        while (run <= columns - 2) {
            const kovCard* card = row[run]->BottomCard();
            if (card == nullptr || card->GetRank() != run + 2 ||
                card->GetSuit() != first->GetSuit())
                break;
            ++run;
        }
        for (int32_t p = run; p < columns; ++p) {
            row[p]->GiveCards(&gathered, 0);
            row[p]->Layout();
        }
    }
    CountRedealOn(redealPile);
    if (everyGap) {
        // The aces that lie on no pile come back into play.
        for (int32_t i = 0; i < packSize; ++i) {
            kovCard* card = deck->GetCard(i);
            if (card == nullptr || !card->IsAce())
                continue;
            bool held = false;
            for (int32_t p = 0; p < pileCount && !held; ++p)
                for (uint32_t c = 0; c < piles[p]->GetCount() && !held; ++c)
                    held = piles[p]->CardAt(c) == card;
            // Aces just lifted from the rows lie on no pile either, so the gathered cards are
            // searched too; otherwise such an ace would be added twice.
            for (uint32_t c = 0; c < gathered.GetCount() && !held; ++c)
                held = gathered.CardAt(c) == card;
            if (!held)
                gathered.AddCard(card);
        }
    }
    gathered.Shuffle();
    uint32_t next = 0;
    // Deals the next gathered card face up and advances next. It does not check for the end of the
    // list, so each caller tests next beforehand.
    auto place = [&](kovPile* pile) {
        kovCard* card = gathered.CardAt(next++);
        SetFace(card, true);
        kovGroup one(card);
        pile->DealFrom(&one);
        if (graphics != nullptr)
            graphics->DrawCard(card);
    };
    if (everyGap) {
        const int32_t positions = std::min(packSize, storeCount);
        for (int32_t p = 0; p < positions && next < gathered.GetCount(); ++p)
            if (stores[p]->IsEmpty())
                place(stores[p]);
    } else {
        // Each row keeps its first gap, right after the run left in place. With a run of three in
        // 13 columns, column 3 stays empty and nine cards go to columns 4 to 12. In a row without
        // a gap e equals columns and nothing is placed.
        for (int32_t j = 0; j < rows && columns > 0; ++j) {
            kovStore* const* row = stores + j * columns;
            int32_t e = 0;
            while (e < columns && !row[e]->IsEmpty())
                ++e;
            for (int32_t p = e + 1; p < columns && next < gathered.GetCount(); ++p)
                place(row[p]);
        }
    }
    // Cards left over find room on the last pile rather than leave the table; when it has none
    // (piles of one card, a row with no gap taken out), in the gaps the rows keep, and then on
    // any pile with room: the piles held every gathered card before.
    while (next < gathered.GetCount() && storeCount > 0 && !stores[storeCount - 1]->IsFull())
        place(stores[storeCount - 1]);
    for (int32_t p = 0; p < storeCount && next < gathered.GetCount(); ++p)
        if (stores[p]->IsEmpty())
            place(stores[p]);
    for (int32_t p = 0; p < storeCount && next < gathered.GetCount(); ++p)
        while (next < gathered.GetCount() && !stores[p]->IsFull())
            place(stores[p]);
    gathered.Clear();
    FinishRedeal(animate);
}
