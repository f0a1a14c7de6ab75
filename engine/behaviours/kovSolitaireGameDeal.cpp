// The deal engine: preparing the table, the round-robin dealers, one dealt card, and the bases
// that the layout leaves to the deal.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/behaviours/kovDealScopes.h"

#include "engine/model/kovBehaviourCodes.h"

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovRuleCodes.h"
#include "library/clError.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kRankAce = 1;

uint32_t RankAbove(uint32_t rank) { return static_cast<uint32_t>(kovCard::StepRank(rank, 1)); }

uint32_t RankBelow(uint32_t rank) { return static_cast<uint32_t>(kovCard::StepRank(rank, -1)); }

bool IsUpward(uint32_t sequence)
{
    return sequence == kovSequenceUp || sequence == kovSequenceUpOrSame;
}

bool IsDownward(uint32_t sequence)
{
    return sequence == kovSequenceDown || sequence == kovSequenceDownOrSame;
}

// A deal count that would be negative is dealt as 0.
uint32_t Remainder(int64_t cards, uint64_t taken)
{
    const int64_t rest = cards - static_cast<int64_t>(std::min<uint64_t>(taken, INT32_MAX));
    return rest > 0 ? static_cast<uint32_t>(rest) : 0;
}

// Ends the keyboard override of a deal when the deal method returns, however it returns.
class DealKeyboardEnd {
public:
    explicit DealKeyboardEnd(std::optional<kovKeyboardOff>& keyboardOff) : keyboardOff(keyboardOff)
    {}
    ~DealKeyboardEnd() { keyboardOff.reset(); }
    DealKeyboardEnd(const DealKeyboardEnd&) = delete;
    DealKeyboardEnd& operator=(const DealKeyboardEnd&) = delete;

private:
    std::optional<kovKeyboardOff>& keyboardOff;
};

// --- one function per deal method code ----------------------------------------------------------

using DealFunction = void (*)(kovSolitaireGame&);

// The deal methods that have a member of their own run it.
template <void (kovSolitaireGame::*method)()>
void Member(kovSolitaireGame& game)
{
    (game.*method)();
}

// Round after round over every pile of the layout at once.
void Broad(kovSolitaireGame& game)
{
    kovPile* pack = game.PrepareDeal();
    game.DealRound(pack, 0, game.pileCount);
    game.FinishDeal();
}

// Each pile in turn takes all its cards.
void Deep(kovSolitaireGame& game)
{
    kovPile* pack = game.PrepareDeal();
    for (int32_t p = 0; p < game.pileCount; ++p)
        game.DealRound(pack, p, 1);
    game.FinishDeal();
}

// The default deal, then every tableau's top card turned face up.
void RevealTop(kovSolitaireGame& game)
{
    game.DealDefault();
    kovGraphics* graphics = game.GetGraphics();
    for (int32_t t = 0; t < game.storeCount; ++t)
        if (kovCard* top = game.stores[t]->TopCard()) {
            top->faceDown = 0;
            game.stores[t]->UpdateBlockedFlags();
            if (graphics != nullptr)
                graphics->DrawPile(game.stores[t]);
        }
}

// The default deal, then one row from the stock, face up, without animation.
void Hypotenuse(kovSolitaireGame& game)
{
    game.DealDefault();
    const kovDealAnimationAs still(false);
    for (int32_t t = 0; t < game.storeCount && game.stockCount > 0 && !game.stocks[0]->IsEmpty();
         ++t)
        game.DealCard(game.stocks[0], game.stores[t], true);
}

using G = kovSolitaireGame;

struct DealRow {
    uint32_t code;
    DealFunction deal;
};

// One row per deal method code, in code order. "matchall" differs from the default deal only
// in the start cards the pack gives out.
constexpr DealRow kDealMethods[] = {
    {kovDealDefault, Member<&G::DealDefault>},
    {kovDealBroad, Broad},
    {kovDealDeep, Deep},
    {kovDealReverse, Member<&G::DealReverse>},
    {kovDealGrow, Member<&G::DealGrow>},
    {kovDealBase, Member<&G::DealBase>},
    {kovDealMatchAll, Member<&G::DealDefault>},
    {kovDealDownFirst, Member<&G::DealDownFirst>},
    {kovDealAutoBase, Member<&G::DealAutoBase>},
    {kovDealAutoFill, Member<&G::DealAutoFill>},
    {kovDealAutoRow, Member<&G::DealAutoRow>},
    {kovDealAutoRowFill, Member<&G::DealAutoRowFill>},
    {kovDealDummy, Member<&G::DealDummy>},
    {kovDealRevealTop, RevealTop},
    {kovDealSplitDeck, Member<&G::DealSplitDeck>},
    {kovDealYukon, Member<&G::DealYukon>},
    {kovDealNestor, Member<&G::DealNestor>},
    {kovDealAlliance, Member<&G::DealAlliance>},
    {kovDealAnnoDomini, Member<&G::DealAnnoDomini>},
    {kovDealArchway, Member<&G::DealArchway>},
    {kovDealBakersDozen, Member<&G::DealBakersDozen>},
    {kovDealBrisbane, Member<&G::DealBrisbane>},
    {kovDealCitadel, Member<&G::DealCitadel>},
    {kovDealCloverleaf, Member<&G::DealCloverleaf>},
    {kovDealDoubleFives, Member<&G::DealDoubleFives>},
    {kovDealDoubleOrQuits, Member<&G::DealDoubleOrQuits>},
    {kovDealExit, Member<&G::DealExit>},
    {kovDealFiveAndDiamond, Member<&G::DealFiveAndDiamond>},
    {kovDealFloradora, Member<&G::DealFloradora>},
    {kovDealFrog, Member<&G::DealFrog>},
    {kovDealHypotenuse, Hypotenuse},
    {kovDealIntelligence, Member<&G::DealIntelligence>},
    {kovDealInterregnum, Member<&G::DealInterregnum>},
    {kovDealKings, Member<&G::DealKings>},
    {kovDealMarriage, Member<&G::DealMarriage>},
    {kovDealMicrobe, Member<&G::DealMicrobe>},
    {kovDealNationale, Member<&G::DealNationale>},
    {kovDealNeedle, Member<&G::DealNeedle>},
    {kovDealNumeration, Member<&G::DealNumeration>},
    {kovDealOpenPeek, Member<&G::DealOpenPeek>},
    {kovDealPrimeMinister, Member<&G::DealPrimeMinister>},
    {kovDealPrinceSerg, Member<&G::DealPrinceSerg>},
    {kovDealRightAndLeft, Member<&G::DealRightAndLeft>},
    {kovDealRittenhouse, Member<&G::DealRittenhouse>},
    {kovDealSamara, Member<&G::DealSamara>},
    {kovDealSeniorWrangler, Member<&G::DealSeniorWrangler>},
    {kovDealSpeculation, Member<&G::DealSpeculation>},
    {kovDealSuitYourself, Member<&G::DealSuitYourself>},
    {kovDealSuspenseful, Member<&G::DealSuspenseful>},
    {kovDealThatcher, Member<&G::DealThatcher>},
    {kovDealThirteenPacks, Member<&G::DealThirteenPacks>},
};

// The dispatch indexes the table by code: every code has its row, at its own place.
constexpr bool EveryCodeInPlace()
{
    for (uint32_t code = 0; code < std::size(kDealMethods); ++code)
        if (kDealMethods[code].code != code)
            return false;
    return true;
}
static_assert(std::size(kDealMethods) == kovDealLastMethod + 1 && EveryCodeInPlace());

} // namespace

// --- face codes -------------------------------------------------------------------------------

bool kovSolitaireGame::IsDealtFaceUp(uint32_t faceCode, uint32_t n, uint32_t target)
{
    switch (faceCode) {
        case kovFaceDown: return false;
        case kovFaceTop: return n + 1 == target;
        case kovFaceEven: return n % 2 == 0;
        case kovFaceOdd: return n % 2 == 1;
        case kovFaceTopDown: return n + 1 != target;
        default:
            // "one" .. "twelve": the first code - 5 cards face down.
            if (faceCode >= kovFaceOneDown && faceCode <= kovFaceTwelveDown)
                return n > faceCode - kovFaceOneDown;
            return true;
    }
}

// --- the deal methods -------------------------------------------------------------------------

kovSolitaireGame::WindowUpdateHold::WindowUpdateHold(kovSolitaireGame& game)
    : game(game), outermost(!game.holdingWindowUpdates)
{
    game.holdingWindowUpdates = true;
}

kovSolitaireGame::WindowUpdateHold::~WindowUpdateHold()
{
    if (!outermost)
        return;
    game.holdingWindowUpdates = false;
    if (game.windowUpdateWanted) {
        game.windowUpdateWanted = false;
        GetApplicationPort().UpdatePlayWindow();
    }
}

// The cards of a deal reach the window in one update at its end, not in one each.
void kovSolitaireGame::DealLayout()
{
    WindowUpdateHold hold(*this);
    // A deal cut short, by an exception too, gives the player's keyboard play back all the same.
    DealKeyboardEnd end(keyboardOff);
    RestoreDealtRules();
    const uint32_t method = dealMethod <= kovDealLastMethod ? dealMethod : kovDealDefault;
    kDealMethods[method].deal(*this);
}

void kovSolitaireGame::UpdatePlayWindow()
{
    if (holdingWindowUpdates)
        windowUpdateWanted = true;
    else
        GetApplicationPort().UpdatePlayWindow();
}

void kovSolitaireGame::DealReverse()
{
    kovPile* pack = PrepareDeal();
    // The runs from the last to the first, each dealt from its last pile.
    for (int32_t end = pileCount; end > 0;) {
        const uint32_t kind = piles[end - 1]->GetKind();
        int32_t first = end - 1;
        while (first > 0 && piles[first - 1]->GetKind() == kind)
            --first;
        DealRoundReverse(pack, first, end - first);
        end = first;
    }
    FinishDeal();
}

void kovSolitaireGame::DealGrow() { DealWholeByRuns(&kovSolitaireGame::DealRoundGrow); }

void kovSolitaireGame::DealDefault() { DealWholeByRuns(&kovSolitaireGame::DealRound); }

void kovSolitaireGame::DealBase()
{
    kovPile* pack = PrepareDeal();
    // Bases this method took from an earlier deal's pack are taken again from this one, also
    // when no foundation has a deal count (so PrepareDeal leaves them alone).
    for (int32_t i = 0; i < foundationCount; ++i)
        if (foundations[i]->marks[0]) {
            foundations[i]->baseRank = kovRankNone;
            foundations[i]->marker = kovMarkerNothing;
        }
    bool noBases = true;
    for (int32_t i = 0; i < foundationCount; ++i)
        noBases = noBases && foundations[i]->baseRank == kovRankNone;
    const kovCard* top = pack->TopCard();
    if (noBases && top != nullptr) {
        const uint32_t base = static_cast<uint32_t>(top->GetRank());
        for (int32_t i = 0; i < foundationCount; ++i) {
            kovPile* pile = foundations[i];
            pile->baseRank = base;
            pile->marker = kovMarkerOfRank(base);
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

void kovSolitaireGame::DealByRuns(kovPile* pack, RunDealer dealer)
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

void kovSolitaireGame::KeepDealtRules(kovPile* pile)
{
    for (const DealtRules& kept : dealtRules)
        if (kept.pile == pile)
            return;
    dealtRules.push_back(
        {pile, pile->baseRank, pile->marker, pile->build, pile->terminus, pile->giveFilter});
}

void kovSolitaireGame::RestoreDealtRules()
{
    for (const DealtRules& kept : dealtRules) {
        kept.pile->baseRank = kept.baseRank;
        kept.pile->marker = kept.marker;
        kept.pile->build = kept.build;
        kept.pile->terminus = kept.terminus;
        kept.pile->giveFilter = kept.giveFilter;
    }
    dealtRules.clear();
}

void kovSolitaireGame::ResetDeal()
{
    for (int32_t i = 0; i < stockCount; ++i)
        stocks[i]->ResetRedeals();
    for (int32_t i = 0; i < symbolCount; ++i)
        symbols[i]->ResetRedeals();
    actionCounter = 0;
    // The hint search starts from the first piles again and knows only this deal's tables, so
    // that a restarted deal is hinted as it was when it was fresh.
    std::fill(std::begin(hintStart), std::end(hintStart), 0u);
    // A new deal has shown no table yet; a replay keeps those of the moves still in force.
    if (moves == nullptr || moves->GetCount() == 0)
        shownTables.clear();
    // The scratch pile only holds cards in the middle of an action; whatever an interrupted
    // one left there must not come back as a second copy in the next deal.
    scratchPile.Clear();
    // The pack pile of a layout without a stock lies centred below the layout.
    const kovGameInfo* info = GetGameInfo();
    const double width = info != nullptr ? info->width : 0;
    const double height = info != nullptr ? info->height : 0;
    scratchPile.SetPosition(0, 0, (width - 1) * 0.5, height + 0.1);
    ClearMarkedCards();
    // Keyboard play stays off until the deal finishes; a deal begun again before the last one
    // finished keeps what the player had chosen.
    if (!keyboardOff)
        keyboardOff.emplace();
    if (graphics != nullptr)
        graphics->ShowBackground();
    for (int32_t p = 0; p < pileCount; ++p)
        if (!piles[p]->marks[0])
            piles[p]->DrawMarker(graphics);
    GetApplicationPort().InvalidateWindow();
}

kovPile* kovSolitaireGame::PrepareDeal(uint32_t options)
{
    const bool packOnScratch = (options & kPackOnScratch) != 0;
    ResetDeal();
    dealShort = false;

    uint64_t sums[5] = {}; // stocks, foundations, tableaux, reserves, wastes
    for (int32_t i = 0; i < stockCount && !packOnScratch; ++i)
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
        if (stockCount > 0 && S == 0 && !packOnScratch)
            stocks[0]->startCount = Remainder(inPlay, T + F + R + W);
    } else {
        const uint32_t rest = Remainder(inPlay, S + F + R + W);
        const uint32_t n = static_cast<uint32_t>(storeCount);
        for (uint32_t i = 0; i < n; ++i)
            stores[i]->startCount = rest / n + (i < rest % n ? 1 : 0);
    }
    dealtToFoundations = F > 0 ? 1 : 0;
    dealtToTableaux = T > 0 ? 1 : 0;

    // Bases derived by the previous deal, or by the rules in its play, are derived again from
    // the definition's: a deal that kept them (a first foundation's base, the end of its
    // sequence, a base a rule set when the foundations emptied) would build the opening
    // otherwise than a fresh game of the same number, and a restart or a replay would not give
    // the table that play saw.
    if ((options & kKeepDerivedBases) == 0)
        for (int32_t p = 0; p < pileCount; ++p)
            piles[p]->RestoreDefinedBase();

    kovPile* pack =
        stockCount > 0 && !packOnScratch ? static_cast<kovPile*>(stocks[0]) : &scratchPile;
    FillPack(pack);
    return pack;
}

// --- dealers ----------------------------------------------------------------------------------

bool kovSolitaireGame::HasStartCard(const kovPile* pile)
{
    return pile->startRank != kovRankNone || pile->startSuit != kovSuitAny;
}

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
    WalkRounds(
        pack, first, std::min(first + count, pileCount), true,
        [&](int32_t, kovPile* pile) {
            return pile->GetCount() < pile->startCount && DealStartFaced(pack, pile);
        },
        [&] {
            if (playBases)
                PlayBaseCards(pack);
            return false;
        });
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
            // Skip the levels at which no pile that can still take a card is served. A pile
            // passed over at the first level for its start card still needs every level below.
            uint32_t next = 0;
            for (int32_t i = first; i < end; ++i)
                if (piles[i] != pack && !stuck[i - first])
                    next = std::max(next, std::min(piles[i]->startCount, level - 1));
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
        UpdatePlayWindow();
    }
    return true;
}

// --- finishing --------------------------------------------------------------------------------

void kovSolitaireGame::FinishDeal()
{
    if (dealtToFoundations) {
        uint32_t previous = kRankAce;
        for (int32_t i = 0; i < foundationCount; ++i) {
            kovPile* pile = foundations[i];
            if (pile->baseRank != kovRankNone)
                continue;
            const uint32_t base =
                pile->IsEmpty() ? previous : static_cast<uint32_t>(pile->BottomCard()->GetRank());
            previous = base;
            pile->KeepDefinedBase();
            pile->baseRank = base;
            const uint32_t sequence = pile->build.sequence;
            if (sequence != kovSequenceAny) {
                if (pile->build.step < 2)
                    pile->terminus = IsDownward(sequence) ? RankAbove(base) : RankBelow(base);
                else
                    pile->terminus = kovRankNone;
            }
            pile->marker = kovMarkerOfRank(base);
            pile->marks[0] = 1;
            pile->Draw(graphics);
        }

        const kovPile* lead = foundations[0];
        for (int32_t i = 0; foundationCount > 0 && i < storeCount; ++i) {
            kovPile* pile = stores[i];
            if (pile->baseRank != kovRankDynamic)
                continue;
            const uint32_t sequence = pile->build.sequence;
            int32_t step = IsDownward(lead->build.sequence) ? 1 : -1;
            if (IsUpward(sequence))
                step = 1;
            else if (IsDownward(sequence))
                step = -1;
            uint32_t b = 0;
            if (lead->baseRank >= kRankAce && lead->baseRank <= kovRankKing) {
                b = static_cast<uint32_t>(kovCard::StepRank(lead->baseRank, step));
            } else {
                // A lead base that is no rank yet: past the King gives the Ace, below the Ace
                // the King.
                const int64_t next = static_cast<int64_t>(lead->baseRank) + step;
                b = kovRankKing;
                if (next > kovRankKing)
                    b = kRankAce;
                else if (next >= kRankAce)
                    b = static_cast<uint32_t>(next);
            }
            pile->KeepDefinedBase();
            pile->baseRank = b;
            pile->marker = kovMarkerOfRank(b);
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
            if (!pile->IsEmpty() || pile->baseRank != kovRankFoundation)
                continue;
            const uint32_t sequence = pile->build.sequence;
            uint32_t base = r0;
            if (sequence != s0) {
                if (IsUpward(sequence))
                    base = RankAbove(r0);
                else if (IsDownward(sequence))
                    base = RankBelow(r0);
            }
            pile->KeepDefinedBase();
            pile->baseRank = base;
            pile->marker = kovMarkerOfRank(base);
            pile->Draw(graphics);
            pile->marks[1] = 1;
        }
    }
    if (stockCount > 0)
        stocks[0]->UpdateBlockedFlags();
    keyboardOff.reset();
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
