// The UPDATE rule: the parts of the layout that follow the cards (how many cards may move at
// once, what a space accepts, which cards are blocked, which way a pile builds, what the stock
// offers), worked out again from the table after every move, undo, replay and deal.

#include "engine/model/kovBehaviourCodes.h"
#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovPileFilter.h"
#include "table/kovGraphics.h"

#include "engine/model/kovRuleCodes.h"

#include <algorithm>

namespace {

// Action codes the rules hand to the stock and the waste.
constexpr uint32_t kActionStockToWaste = kovActionDealStockToWaste;
constexpr uint32_t kActionStockToTableau = kovActionDealStockToTableau;
constexpr uint32_t kActionDoubleFives = kovActionDealDoubleFives;
constexpr uint32_t kActionStockToTableauReserve = kovActionDealStockToTableauReserve;

template <class Pile>
uint32_t FreeSpaces(Pile* const* list, int32_t count)
{
    uint32_t free = 0;
    for (int32_t i = 0; i < count; ++i)
        if (list[i]->IsEmpty() && list[i]->baseRank != 0)
            ++free;
    return free;
}

// Sets what the pile's empty place shows and accepts; true when anything changed.
bool SetBase(kovPile* pile, uint32_t base, uint32_t marker)
{
    const bool changed = pile->baseRank != base || pile->marker != marker;
    pile->baseRank = base;
    pile->marker = marker;
    return changed;
}

kovPileFilter AllowAll()
{
    kovPileFilter filter;
    filter.Reset();
    return filter;
}

kovPileFilter OnlyFoundations()
{
    kovPileFilter filter;
    filter.Clear();
    filter.SetFoundation(1, INT32_MAX, 0);
    return filter;
}

kovPileFilter AllowNothing()
{
    kovPileFilter filter;
    filter.Clear();
    return filter;
}

// Whether the whole pile climbs by one in one suit from its bottom (king to ace allowed).
bool AscendsInSuit(const kovPile* pile) { return pile->IsRunUpInSuit(0, 0); }

} // namespace

void kovSolitaireGame::DoUpdate()
{
    const bool shown = graphics != nullptr && !graphics->suspended;
    if (shown)
        for (int32_t p = 0; p < pileCount; ++p)
            if (piles[p]->redrawPending && !piles[p]->IsEmpty()) {
                graphics->DrawPile(piles[p]);
                piles[p]->redrawPending = 0;
            }
    ApplyUpdateRule();
    if (shown)
        for (int32_t p = 0; p < pileCount; ++p)
            piles[p]->DrawHighlight(graphics);
    ShowPileRules(nullptr);
}

void kovSolitaireGame::ApplyUpdateRule()
{
    const bool shown = graphics != nullptr && !graphics->suspended;
    const uint32_t Et = FreeSpaces(stores, storeCount);
    const uint32_t Er = FreeSpaces(reserves, reserveCount);
    kovPile* stock = stockCount > 0 ? stocks[0] : nullptr;
    kovPile* waste = wasteCount > 0 ? wastes[0] : nullptr;
    kovPile* reserve = reserveCount > 0 ? reserves[0] : nullptr;

    // Blocks every tableau top card that a later tableau's top card covers.
    auto overlap = [&](int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            kovCard* top = stores[i]->TopCard();
            if (top == nullptr)
                continue;
            bool covered = false;
            for (int32_t j = i + 1; j < count && !covered; ++j)
                covered = stores[j]->TopCard() != nullptr && top->IsAt(stores[j]->TopCard());
            top->blocked = covered ? 1 : 0;
        }
    };
    // Cards of a grid are free at the edge or beside a space.
    auto grid = [&](int32_t w, int32_t h) {
        if (storeCount < w * h)
            return;
        for (int32_t i = 0; i < w * h; ++i) {
            kovCard* bottom = stores[i]->BottomCard();
            if (bottom == nullptr)
                continue;
            const int32_t row = i / w, column = i % w;
            bool free;
            if (stores[i]->rotated)
                free = column == 0 || column == w - 1 || stores[i - 1]->IsEmpty() ||
                       stores[i + 1]->IsEmpty();
            else
                free = row == 0 || row == h - 1 || stores[i - w]->IsEmpty() ||
                       stores[i + w]->IsEmpty();
            bottom->blocked = free ? 0 : 1;
        }
    };
    auto foundationDirections = [&]() {
        for (int32_t f = 0; f < foundationCount; ++f) {
            const uint32_t n = foundations[f]->GetCount();
            foundations[f]->build.sequence =
                n == 13 ? kovSequenceSame : (n < 13 ? kovSequenceUp : kovSequenceDown);
        }
    };
    // Foundations without a base take the first foundation's bottom rank once it has one.
    // Returns 1 when the first foundation holds cards, 0 when every foundation is empty, -1
    // otherwise.
    auto derivedBases = [&](uint32_t resetMarker, bool firstMarkerToo) -> int {
        if (foundationCount == 0)
            return -1;
        kovPile* lead = foundations[0];
        if (!lead->IsEmpty()) {
            const uint32_t r = static_cast<uint32_t>(lead->BottomCard()->GetRank());
            if (lead->baseRank == kovRankAny) {
                SetBase(lead, r, r + 2);
                lead->Draw(graphics);
            }
            for (int32_t f = 1; f < foundationCount && foundations[f]->IsEmpty(); ++f)
                if (foundations[f]->baseRank == kovRankDynamic) {
                    SetBase(foundations[f], r, r + 2);
                    foundations[f]->marks[0] = 1;
                    foundations[f]->Draw(graphics);
                }
            return 1;
        }
        for (int32_t f = 1; f < foundationCount; ++f)
            if (!foundations[f]->IsEmpty())
                return -1;
        for (int32_t f = 0; f < foundationCount; ++f) {
            const uint32_t marker = f == 0 && !firstMarkerToo ? kovMarkerBlank : resetMarker;
            SetBase(foundations[f], f == 0 ? kovRankAny : kovRankDynamic, marker);
            foundations[f]->Draw(graphics);
        }
        return 0;
    };

    switch (update) {
        case kovUpdateFreeCell:
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                pile->build.max = pile->IsEmpty() ? (Er + 1) * Et : (Et + 1) * (Er + 1);
                pile->move.max = (Et + 1) * (Er + 1);
                pile->UpdateBlockedFlags();
            }
            break;
        case kovUpdateSeaTowers:
            for (int32_t i = 0; i < storeCount; ++i) {
                stores[i]->build.max = stores[i]->move.max = Er + 1;
                stores[i]->UpdateBlockedFlags();
            }
            break;
        case kovUpdatePyramid: overlap(storeCount); break;
        case kovUpdateAntares:
            for (int32_t i = 4; i < storeCount; ++i) {
                stores[i]->move.max = Er + 1;
                stores[i]->UpdateBlockedFlags();
            }
            break;
        case kovUpdateBritishSquare:
            foundationDirections();
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                if (pile->IsEmpty())
                    continue;
                pile->build.sequence = pile->GetCount() < 2  ? kovSequenceUpOrDown
                                       : AscendsInSuit(pile) ? kovSequenceUp
                                                             : kovSequenceDown;
            }
            break;
        case kovUpdateCrazyQuilt:
            grid(8, 8);
            if (waste != nullptr) {
                const kovCard* top = waste->TopCard();
                waste->build.sequence = top != nullptr && top->IsAce()    ? kovSequenceUp
                                        : top != nullptr && top->IsKing() ? kovSequenceDown
                                                                          : kovSequenceUpOrDown;
            }
            break;
        case kovUpdateDarwin:
            if (stock == nullptr || storeCount == 0)
                break;
            for (int32_t i = 0; i < storeCount; ++i) {
                const bool changed = stock->IsEmpty()
                                         ? SetBase(stores[i], kovRankAny, kovMarkerBlank)
                                         : SetBase(stores[i], 13, 15);
                if (changed && shown)
                    stores[i]->Draw(graphics);
            }
            break;
        case kovUpdateDoubleFives:
            if (derivedBases(kovMarkerBlank, true) == 1) {
                stockQuick = wasteQuick = kActionDoubleFives;
                if (stock != nullptr && stock->IsEmpty())
                    stockEmpty = stock->CanRedeal() ? kActionDoubleFives : 0;
            } else if (foundationCount > 0) {
                bool allEmpty = true;
                for (int32_t f = 0; f < foundationCount; ++f)
                    allEmpty = allEmpty && foundations[f]->IsEmpty();
                if (allEmpty)
                    stockQuick = wasteQuick = 0;
            }
            break;
        case kovUpdateDutchess: derivedBases(kovMarkerHalfOutline, false); break;
        case kovUpdateEightByEight:
            for (int32_t i = 0; i < storeCount; ++i)
                stores[i]->build.max = stores[i]->IsEmpty() ? 1 : 0;
            break;
        case kovUpdateFlow:
            for (int32_t i = 0; i < reserveCount; ++i)
                reserves[i]->build.max = reserves[i]->IsEmpty() ? 1 : 0;
            break;
        case kovUpdateFortressMoat:
            if (stock == nullptr)
                break;
            if (stock->IsEmpty()) {
                stock->canReceive = 1;
                stock->action = 0;
            } else {
                stock->canReceive = 0;
                if (stock->BottomCard()->faceDown)
                    stock->action = kActionStockToTableau;
            }
            if (stock->marker != kovMarkerBlank) {
                stock->marker = kovMarkerBlank;
                stock->Draw(graphics);
            }
            break;
        case kovUpdateFreeParking:
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                if (pile->BottomCard() == nullptr || !pile->BottomCard()->IsAce())
                    continue;
                if (graphics != nullptr)
                    graphics->HidePile(pile);
                pile->Clear();
                pile->Draw(graphics);
            }
            break;
        case kovUpdateGaps:
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                if (pile->BottomCard() != nullptr && pile->BottomCard()->IsAce()) {
                    if (graphics != nullptr)
                        graphics->HidePile(pile);
                    pile->Clear();
                    pile->Draw(graphics);
                }
                if (!pile->IsEmpty() || pile->baseRank == 2)
                    continue;
                const kovCard* left = i > 0 ? stores[i - 1]->BottomCard() : nullptr;
                if (left == nullptr || left->IsKing()) {
                    pile->baseRank = 0;
                } else {
                    pile->baseRank = static_cast<uint32_t>(left->GetRank()) + 1;
                    pile->emptySuit = static_cast<uint32_t>(7 - left->GetSuit());
                }
            }
            break;
        case kovUpdateGolf:
            if (waste != nullptr) {
                const kovCard* top = waste->TopCard();
                waste->build.sequence = top != nullptr && top->IsKing()  ? kovSequenceNone
                                        : top != nullptr && top->IsAce() ? kovSequenceUp
                                                                         : kovSequenceUpOrDown;
            }
            break;
        case kovUpdateGrandDuchess: {
            if (stock == nullptr)
                break;
            stockQuick = stock->CanRedeal() ? kActionStockToTableauReserve : kActionStockToTableau;
            const uint32_t face = stock->IsEmpty() ? 1 : 2;
            for (int32_t r = 0; r < reserveCount; ++r) {
                kovPile* pile = reserves[r];
                if (pile->face == face)
                    continue;
                pile->face = face;
                for (uint32_t k = 0; k < pile->GetCount(); ++k)
                    pile->CardAt(k)->faceDown = face == 2 ? 1 : 0;
                if (!pile->IsEmpty())
                    pile->Draw(graphics);
            }
            break;
        }
        case kovUpdateGreatWheel:
            if (stock == nullptr)
                break;
            for (int32_t i = 0; i < storeCount; ++i) {
                if (!stock->IsEmpty()) {
                    stores[i]->build.sequence = kovSequenceNone;
                } else {
                    stores[i]->build.sequence = kovSequenceDown;
                    stores[i]->build.pattern = kovPatternInSuit;
                }
            }
            break;
        case kovUpdateHarp:
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                if (pile->IsEmpty())
                    continue;
                pile->move.max = 1;
                pile->UpdateBlockedFlags();
                kovCard* lowest = pile->TopCard();
                for (uint32_t k = 0; k < pile->GetCount(); ++k)
                    if (!pile->CardAt(k)->faceDown) {
                        lowest = pile->CardAt(k);
                        break;
                    }
                if (lowest->IsKing()) {
                    pile->move.max = 0;
                    lowest->blocked = 0;
                }
            }
            break;
        case kovUpdateIndianPatience:
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                if (stock != nullptr && !stock->IsEmpty() && pile->GetCount() == 1) {
                    pile->build.sequence = kovSequenceNone;
                    pile->SetGiveFilter(OnlyFoundations());
                } else {
                    pile->build.sequence = kovSequenceDown;
                    pile->SetGiveFilter(AllowAll());
                }
            }
            break;
        case kovUpdateKleineNapoleon: {
            uint32_t direction = kovSequenceUpOrDown;
            for (int32_t f = 0; f < foundationCount; ++f)
                if (foundations[f]->GetCount() > 1) {
                    direction = AscendsInSuit(foundations[f]) ? kovSequenceUp : kovSequenceDown;
                    break;
                }
            for (int32_t f = 0; f < foundationCount; ++f)
                foundations[f]->build.sequence = direction;
            break;
        }
        case kovUpdateKnittingPairs: grid(6, 6); break;
        case kovUpdateMissMilligan:
            if (reserve == nullptr || stock == nullptr)
                break;
            if (!stock->IsEmpty()) {
                SetBase(reserve, 0, kovMarkerNothing);
                Refresh();
            } else if (reserve->IsEmpty()) {
                reserve->marker = kovMarkerBlank;
                reserve->Draw(graphics);
                reserve->baseRank = kovRankAny;
            }
            break;
        case kovUpdateMoojub: {
            uint32_t inReserves = 0;
            for (int32_t r = 0; r < reserveCount; ++r)
                inReserves += reserves[r]->GetCount();
            if (stock != nullptr && inReserves == 0 && stock->IsEmpty())
                break;
            if (foundationCount < 4)
                break;
            if (foundations[0]->IsEmpty()) {
                for (int32_t f = 4; f < foundationCount; ++f)
                    foundations[f]->marker = kovMarkerNone;
                Refresh();
                break;
            }
            if (foundations[3]->IsEmpty())
                break;
            int32_t k = -1;
            for (int32_t f = 4; f < foundationCount && k < 0; ++f)
                if (foundations[f]->IsEmpty())
                    k = f;
            if (k < 0)
                break;
            const int32_t end = k - k % 4 + 4;
            foundations[k]->marker = kovMarkerBlank;
            foundations[k]->DrawMarker(graphics);
            bool changed = false;
            for (int32_t j = k + 1; j < foundationCount; ++j) {
                const uint32_t marker = j < end ? kovMarkerBlank : kovMarkerNone;
                changed = changed || foundations[j]->marker != marker;
                foundations[j]->marker = marker;
            }
            if (changed)
                Refresh();
            if (end <= foundationCount)
                for (int32_t j = k + 1; j < end; ++j)
                    foundations[j]->DrawTopAt(graphics, 0, 192);
            break;
        }
        case kovUpdateNumeration:
            for (int32_t f = 0; f < foundationCount / 2; ++f) {
                if (foundations[f]->IsEmpty())
                    continue;
                const int32_t suit = foundations[f]->BottomCard()->GetSuit();
                for (int32_t i = 0; i < storeCount; ++i)
                    if (stores[i]->TopCard() != nullptr && stores[i]->TopCard()->GetSuit() == suit)
                        stores[i]->move.step = foundations[f]->build.step;
            }
            break;
        case kovUpdateOctave:
            if (stock != nullptr && waste != nullptr && !stock->IsEmpty())
                stockQuick = stock->CanRedeal() || waste->IsEmpty() ? kActionStockToWaste : 0;
            break;
        case kovUpdateScorpionTowers: {
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                pile->move.max = Er + 1;
                const uint32_t n = pile->GetCount();
                if (n > Er + 1)
                    for (int64_t k = int64_t(n) - Er - 2; k >= 0; --k) {
                        if (!pile->IsRunDownInSuit(int32_t(k), 1))
                            break;
                        pile->move.max = n - uint32_t(k);
                    }
                pile->UpdateBlockedFlags();
            }
            uint32_t kings = 0;
            for (int32_t i = 0; i < storeCount; ++i)
                kings += stores[i]->BottomCard() != nullptr && stores[i]->BottomCard()->IsKing();
            const bool kingsOnly = kings < 4 * decks;
            for (int32_t i = 0; i < storeCount; ++i)
                if (kingsOnly ? SetBase(stores[i], 13, 15)
                              : SetBase(stores[i], kovRankAny, kovMarkerBlank))
                    stores[i]->Draw(graphics);
            break;
        }
        case kovUpdateSolidSquare: foundationDirections(); break;
        case kovUpdateSuspenseful: overlap(std::min(storeCount, 24)); break;
        case kovUpdateTerrace: {
            const int state = derivedBases(kovMarkerHalfOutline, false);
            if (state == 1) {
                for (int32_t i = 0; i < storeCount; ++i)
                    stores[i]->SetGiveFilter(AllowAll());
                if (reserve != nullptr)
                    reserve->SetGiveFilter(OnlyFoundations());
                if (stock != nullptr && stock->RedealsLeft() != 0)
                    stockQuick = kActionStockToWaste;
                else
                    stockQuick = waste == nullptr || waste->IsEmpty() ? kActionStockToWaste : 0;
            } else if (state == 0) {
                for (int32_t i = 0; i < storeCount; ++i)
                    stores[i]->SetGiveFilter(OnlyFoundations());
                if (reserve != nullptr)
                    reserve->SetGiveFilter(AllowNothing());
                stockQuick = 0;
            }
            break;
        }
        case kovUpdateTrapdoor: {
            const uint32_t limit = (Et + 1) * (Er + 1);
            for (int32_t i = 0; i < storeCount; ++i) {
                kovPile* pile = stores[i];
                pile->build.max = pile->IsEmpty() ? (Er + 1) * Et : limit;
                pile->move.max = limit;
                const uint32_t n = pile->GetCount();
                if (n > limit && pile->IsRunDownInSuit(int32_t(n - limit), 0))
                    for (int64_t k = int64_t(n) - limit - 1; k >= 0; --k) {
                        if (!pile->IsRunDownInSuit(int32_t(k), 0))
                            break;
                        ++pile->move.max;
                    }
                pile->UpdateBlockedFlags();
            }
            break;
        }
        case kovUpdateTwoCastles:
            if (stock == nullptr)
                break;
            if (stock->GetCount() < uint32_t(storeCount)) {
                for (uint32_t k = 0; k < stock->GetCount(); ++k)
                    stock->CardAt(k)->faceDown = 0;
                stock->action = 0;
                stock->Draw(graphics);
            } else {
                stock->action = kActionStockToTableau;
            }
            break;
        default: break;
    }
}
