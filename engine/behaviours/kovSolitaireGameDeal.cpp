// The deal engine: preparing the table, the round-robin dealers, one dealt card, and the bases
// that the layout leaves to the deal.

#include "engine/behaviours/kovSolitaireGame.h"

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "library/clError.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kMethodBase = 5;
constexpr uint32_t kMethodAnnoDomini = 18;
constexpr uint32_t kBaseFromFoundations = 17;
constexpr uint32_t kBaseFromFirstFoundation = 18;

uint32_t RankAbove(uint32_t rank) { return rank >= 13 ? 1 : rank + 1; }

uint32_t RankBelow(uint32_t rank) { return rank <= 1 ? 13 : rank - 1; }

bool HasStartCard(const kovPile* pile) { return pile->startRank != 0 || pile->startSuit != 0; }

// A deal count that would be negative is dealt as 0.
uint32_t Remainder(int64_t cards, uint64_t taken)
{
    const int64_t rest = cards - static_cast<int64_t>(std::min<uint64_t>(taken, INT32_MAX));
    return rest > 0 ? static_cast<uint32_t>(rest) : 0;
}

} // namespace

// --- face codes -------------------------------------------------------------------------------

bool kovSolitaireGame::IsDealtFaceUp(uint32_t faceCode, uint32_t n, uint32_t target)
{
    switch (faceCode) {
        case 2: return false;
        case 3: return n + 1 == target;
        case 4: return n % 2 == 0;
        case 5: return n % 2 == 1;
        case 18: return n + 1 != target;
        default:
            // "one" .. "twelve": the first code - 5 cards face down.
            if (faceCode >= 6 && faceCode <= 17)
                return n > faceCode - 6;
            return true;
    }
}

// --- the deal methods -------------------------------------------------------------------------

void kovSolitaireGame::DealLayout()
{
    switch (dealMethod) {
        case kMethodBase: DealBase(); break;
        case kMethodAnnoDomini: DealAnnoDomini(); break;
        default: DealDefault(); break;
    }
}

void kovSolitaireGame::DealDefault()
{
    kovPile* pack = PrepareDeal();
    DealByRuns(pack, &kovSolitaireGame::DealRound);
    FinishDeal();
}

void kovSolitaireGame::DealBase()
{
    kovPile* pack = PrepareDeal();
    // Bases this method took from an earlier deal's pack are taken again from this one, also
    // when no foundation has a deal count (so PrepareDeal leaves them alone).
    for (int32_t i = 0; i < foundationCount; ++i)
        if (foundations[i]->marks[0]) {
            foundations[i]->baseRank = 0;
            foundations[i]->marker = kovGroup::kMarkerNothing;
        }
    bool noBases = true;
    for (int32_t i = 0; i < foundationCount; ++i)
        noBases = noBases && foundations[i]->baseRank == 0;
    const kovCard* top = pack->TopCard();
    if (noBases && top != nullptr) {
        const uint32_t base = static_cast<uint32_t>(top->GetRank());
        for (int32_t i = 0; i < foundationCount; ++i) {
            kovPile* pile = foundations[i];
            pile->baseRank = base;
            pile->marker = base + 2;
            pile->marks[0] = 1;
            pile->Draw(graphics);
        }
    }
    DealByRuns(pack, &kovSolitaireGame::DealRoundBase);
    for (int32_t i = 0; i < foundationCount && !pack->IsEmpty(); ++i)
        if (foundations[i]->IsEmpty() && !DealCard(pack, foundations[i], true))
            break;
    FinishDeal();
}

void kovSolitaireGame::DealByRuns(kovPile* pack,
                                  void (kovSolitaireGame::*dealer)(kovPile*, int32_t, int32_t))
{
    int32_t first = 0;
    while (first < pileCount) {
        const uint32_t kind = piles[first]->GetKind();
        int32_t end = first + 1;
        while (end < pileCount && piles[end]->GetKind() == kind)
            ++end;
        (this->*dealer)(pack, first, end - first);
        first = end;
    }
}

// --- preparing the table ----------------------------------------------------------------------

void kovSolitaireGame::ResetDeal()
{
    for (int32_t i = 0; i < stockCount; ++i)
        stocks[i]->ResetRedeals();
    for (int32_t i = 0; i < symbolCount; ++i)
        symbols[i]->ResetRedeals();
    actionCounter = 0;
    // The pack pile of a layout without a stock lies centred below the layout.
    const kovGameInfo* info = GetGameInfo();
    const double width = info != nullptr ? info->width : 0;
    const double height = info != nullptr ? info->height : 0;
    scratchPile.SetPosition(0, 0, (width - 1) * 0.5, height + 0.1);
    ClearMarkedCards();
    savedKeyboard = gOptions.keyboard ? 1 : 0;
    gOptions.keyboard = false;
    if (graphics != nullptr)
        graphics->ShowBackground();
    for (int32_t p = 0; p < pileCount; ++p)
        if (!piles[p]->marks[0])
            piles[p]->DrawMarker(graphics);
    GetApplicationPort().InvalidateWindow();
}

kovPile* kovSolitaireGame::PrepareDeal()
{
    ResetDeal();
    dealShort = false;

    uint64_t sums[5] = {}; // stocks, foundations, tableaux, reserves, wastes
    for (int32_t i = 0; i < stockCount; ++i)
        sums[0] += stocks[i]->startCount;
    for (int32_t i = 0; i < foundationCount; ++i)
        sums[1] += foundations[i]->startCount;
    for (int32_t i = 0; i < storeCount; ++i)
        sums[2] += stores[i]->startCount;
    for (int32_t i = 0; i < reserveCount; ++i)
        sums[3] += reserves[i]->startCount;
    for (int32_t i = 0; i < wasteCount; ++i)
        sums[4] += wastes[i]->startCount;
    const uint64_t S = sums[0], F = sums[1], T = sums[2], R = sums[3], W = sums[4];

    // Counts the definition leaves open come from the cards the card type keeps in play, so
    // that short packs are shared out correctly.
    const int64_t inPlay = CountCardsInPlay();
    if (storeCount == 0 || T > 0) {
        if (stockCount > 0 && S == 0)
            stocks[0]->startCount = Remainder(inPlay, T + F + R + W);
    } else {
        const uint32_t rest = Remainder(inPlay, S + F + R + W);
        const uint32_t n = static_cast<uint32_t>(storeCount);
        for (uint32_t i = 0; i < n; ++i)
            stores[i]->startCount = rest / n + (i < rest % n ? 1 : 0);
    }
    dealtToFoundations = F > 0 ? 1 : 0;
    dealtToTableaux = T > 0 ? 1 : 0;

    // Bases derived by the previous deal are derived again.
    if (F > 0)
        for (int32_t i = 0; i < foundationCount; ++i) {
            kovPile* pile = foundations[i];
            if (pile->marks[0]) {
                pile->baseRank = 0;
                pile->marker = kovGroup::kMarkerNothing;
            } else if (pile->marks[1]) {
                pile->baseRank = kBaseFromFirstFoundation;
                pile->marker = kovGroup::kMarkerBlank;
            }
        }
    if (T > 0)
        for (int32_t i = 0; i < storeCount; ++i)
            if (stores[i]->marks[0]) {
                stores[i]->baseRank = kBaseFromFoundations;
                stores[i]->marker = kovGroup::kMarkerNothing;
            }

    kovPile* pack = stockCount > 0 ? static_cast<kovPile*>(stocks[0]) : &scratchPile;
    FillPack(pack);
    return pack;
}

// --- dealers ----------------------------------------------------------------------------------

bool kovSolitaireGame::DealStartFaced(kovPile* pack, kovPile* pile)
{
    const bool faceUp = IsDealtFaceUp(pile->startFace, pile->GetCount(), pile->startCount);
    if (DealCard(pack, pile, faceUp))
        return true;
    // The pack ran out, or the pile holds no more: the definition asks for too much.
    dealShort = true;
    return false;
}

void kovSolitaireGame::DealRound(kovPile* pack, int32_t first, int32_t count)
{
    DealRounds(pack, first, count, false);
}

void kovSolitaireGame::DealRoundBase(kovPile* pack, int32_t first, int32_t count)
{
    DealRounds(pack, first, count, true);
}

void kovSolitaireGame::DealRounds(kovPile* pack, int32_t first, int32_t count, bool playBases)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    const int32_t end = std::min(first + count, pileCount);
    for (bool firstRound = true;; firstRound = false) {
        bool dealt = false;
        bool allStartPiles = true;
        for (int32_t i = first; i < end; ++i) {
            kovPile* pile = piles[i];
            if (pile == pack) {
                allStartPiles = false;
                continue;
            }
            if (firstRound && HasStartCard(pile))
                continue;
            allStartPiles = false;
            if (pile->GetCount() >= pile->startCount)
                continue;
            if (DealStartFaced(pack, pile))
                dealt = true;
        }
        if (playBases)
            PlayBaseCards(pack);
        // A round that deals nothing ends the deal, unless the first round passed over every
        // pile for its start card. A pack that runs out ends it too.
        if (!dealt && !(firstRound && allStartPiles))
            return;
    }
}

void kovSolitaireGame::PlayBaseCards(kovPile* pack)
{
    // A foundation that has taken its base card is no longer empty: the cards that would
    // build on it stay in play for the player.
    for (int32_t f = 0; f < foundationCount; ++f) {
        kovPile* foundation = foundations[f];
        for (int32_t t = 0; t < storeCount && foundation->IsEmpty(); ++t) {
            kovPile* tableau = stores[t];
            kovLocation source;
            int32_t serial = 0;
            if (!tableau->GetTopLocation(source, serial))
                continue;
            kovLocation target;
            foundation->GetLocation(target);
            target.index = 0;
            if (!IsCardsMoveLegal(source, target) || !DealCard(tableau, foundation, true))
                continue;
            DealCard(pack, tableau, true);
        }
    }
}

void kovSolitaireGame::DealRoundReverse(kovPile* pack, int32_t first, int32_t count)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    const int32_t last = std::min(first + count, pileCount) - 1;
    for (bool firstRound = true;; firstRound = false) {
        bool dealt = false;
        for (int32_t i = last; i >= first; --i) {
            kovPile* pile = piles[i];
            if (pile == pack || (firstRound && HasStartCard(pile)) ||
                pile->GetCount() >= pile->startCount)
                continue;
            if (DealStartFaced(pack, pile))
                dealt = true;
        }
        if (!dealt)
            return;
    }
}

void kovSolitaireGame::DealRoundGrow(kovPile* pack, int32_t first, int32_t count)
{
    if (first < 0 || count < 1 || first >= pileCount)
        return;
    const int32_t end = std::min(first + count, pileCount);
    uint32_t top = 0;
    for (int32_t i = first; i < end; ++i)
        top = std::max(top, piles[i]->startCount);
    // Piles that could take no more are left out of the lower levels.
    std::vector<bool> stuck(static_cast<size_t>(end - first), false);
    for (uint32_t level = top; level >= 1; --level) {
        bool dealt = false;
        for (int32_t i = first; i < end; ++i) {
            kovPile* pile = piles[i];
            if (pile == pack || (level == top && HasStartCard(pile)) || pile->startCount < level ||
                stuck[i - first])
                continue;
            const bool faceUp = IsDealtFaceUp(pile->startFace, pile->GetCount(), pile->startCount);
            if (DealCard(pack, pile, faceUp)) {
                dealt = true;
                continue;
            }
            dealShort = true;
            if (pack->IsEmpty())
                return;
            stuck[i - first] = true;
        }
        if (!dealt) {
            // Skip the levels at which no pile that can still take a card is served.
            uint32_t next = 0;
            for (int32_t i = first; i < end; ++i)
                if (piles[i] != pack && !stuck[i - first] && piles[i]->startCount < level)
                    next = std::max(next, piles[i]->startCount);
            if (next == 0)
                return;
            level = next + 1;
        }
    }
}

bool kovSolitaireGame::DealCard(kovGroup* source, kovPile* pile, bool faceUp)
{
    if (source == nullptr || pile == nullptr || source->IsEmpty() || pile->IsFull())
        return false;
    if (!source->MoveTopCardTo(&transferGroup, faceUp))
        return false;
    kovGroup single(transferGroup.TopCard());
    const bool animated = gOptions.dealanimation;
    if (animated)
        LiftCards(&single);
    else if (graphics != nullptr)
        graphics->HidePile(&single);
    pile->DealFrom(&transferGroup);
    if (animated)
        DropCards(&single);
    else if (graphics != nullptr)
        graphics->DrawPile(&single);
    if (graphics == nullptr || !graphics->suspended) {
        gAudio.PlayCard();
        GetApplicationPort().UpdatePlayWindow();
    }
    return true;
}

// --- finishing --------------------------------------------------------------------------------

void kovSolitaireGame::FinishDeal()
{
    if (dealtToFoundations) {
        uint32_t previous = 1;
        for (int32_t i = 0; i < foundationCount; ++i) {
            kovPile* pile = foundations[i];
            if (pile->baseRank != 0)
                continue;
            const uint32_t base =
                pile->IsEmpty() ? previous : static_cast<uint32_t>(pile->BottomCard()->GetRank());
            previous = base;
            pile->baseRank = base;
            const uint32_t sequence = pile->build.sequence;
            if (sequence != 1) {
                if (pile->build.step < 2)
                    pile->terminus =
                        (sequence == 3 || sequence == 7) ? RankAbove(base) : RankBelow(base);
                else
                    pile->terminus = 0;
            }
            pile->marker = base + 2;
            pile->marks[0] = 1;
            pile->Draw(graphics);
        }

        const kovPile* lead = foundations[0];
        for (int32_t i = 0; foundationCount > 0 && i < storeCount; ++i) {
            kovPile* pile = stores[i];
            if (pile->baseRank != kBaseFromFoundations)
                continue;
            int32_t b = static_cast<int32_t>(lead->baseRank);
            const uint32_t leadSequence = lead->build.sequence;
            switch (pile->build.sequence) {
                case 2:
                case 6: b += 1; break;
                case 3:
                case 7: b -= 1; break;
                default: b += (leadSequence == 3 || leadSequence == 7) ? 1 : -1; break;
            }
            if (b < 1)
                b = 13;
            else if (b > 13)
                b = 1;
            pile->baseRank = static_cast<uint32_t>(b);
            pile->marker = static_cast<uint32_t>(b) + 2;
            pile->marks[0] = 1;
            pile->Draw(graphics);
        }

        // Empty foundations that take their base from the first dealt foundation. One that
        // comes before every dealt foundation has nothing to copy and keeps waiting.
        bool found = false;
        uint32_t r0 = 0, s0 = 0;
        for (int32_t i = 0; i < foundationCount; ++i) {
            kovPile* pile = foundations[i];
            if (!found) {
                if (!pile->IsEmpty()) {
                    found = true;
                    r0 = static_cast<uint32_t>(pile->BottomCard()->GetRank());
                    s0 = pile->build.sequence;
                }
                continue;
            }
            if (!pile->IsEmpty() || pile->baseRank != kBaseFromFirstFoundation)
                continue;
            const uint32_t sequence = pile->build.sequence;
            uint32_t base = r0;
            if (sequence != s0) {
                if (sequence == 2 || sequence == 6)
                    base = RankAbove(r0);
                else if (sequence == 3 || sequence == 7)
                    base = RankBelow(r0);
            }
            pile->baseRank = base;
            pile->marker = base + 2;
            pile->Draw(graphics);
            pile->marks[1] = 1;
        }
    }
    if (stockCount > 0)
        stocks[0]->UpdateBlockedFlags();
    gOptions.keyboard = savedKeyboard != 0;
    ClearMarkedCards();
    if (dealShort)
        ReportShortDeal();
}

void kovSolitaireGame::ReportShortDeal()
{
    if (shortDealReported)
        return;
    shortDealReported = true;
    ErrorMessage(
        "The definition of this game deals more cards than its pack holds or its piles can take. "
        "Some piles were dealt fewer cards than the definition asks for.");
}
