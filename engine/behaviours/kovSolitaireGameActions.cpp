// What a click on a pile runs: the action code chosen for the pile's kind, turned into a move
// and recorded, and the table that carries an action move out when it is played, replayed or
// verified. An action move records only its code; whatever it does is worked out again from
// the table (and gRandom) each time it is carried out.
//
// Every action code has one row below: what a press with the code does (and so whether it
// records an action move), how a recorded move is carried out, and which piles a layout needs
// for a saved move with the code to be legal.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovBehaviourCodes.h"

#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "library/clRandom.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Game = kovSolitaireGame;

// --- presses ---------------------------------------------------------------------------------

// What a press with a code came to.
enum class Press {
    // The action move is carried out and, when it changed the table, recorded.
    Record,
    // The press is used up without an action move (it was refused, or it played moves of
    // other kinds).
    Done,
    // Nothing happened: the press goes on to the pick-up.
    Declined,
};

struct Click {
    Game& g;
    uint32_t code;
    // The pair rule that fills a space on a right click needs to know which button it was.
    bool rightButton;
};

template <class Pile>
bool AnyHoldsCards(Pile* const* list, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (!list[i]->IsEmpty())
            return true;
    return false;
}

template <class Pile>
bool AnyEmpty(Pile* const* list, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (list[i]->IsEmpty())
            return true;
    return false;
}

// The codes a press on the current pile's kind runs; symbol piles, and a press on no pile,
// run the symbol action either way.
struct PileActions {
    uint32_t empty;
    uint32_t quick;
};

PileActions ActionsOfPressedPile(const Game& g)
{
    switch (g.currentPile != nullptr ? g.currentPile->GetKind() : 0) {
        case kovLocation::kStock: return {g.stockEmpty, g.stockQuick};
        case kovLocation::kFoundation: return {g.foundationEmpty, g.foundationQuick};
        case kovLocation::kStore: return {g.tableauEmpty, g.tableauQuick};
        case kovLocation::kReserve: return {g.reserveEmpty, g.reserveQuick};
        case kovLocation::kWaste: return {g.wasteEmpty, g.wasteQuick};
        default: return {g.symbolAction, g.symbolAction};
    }
}

bool StockCanRedeal(Game& g) { return g.FirstStock() != nullptr && g.FirstStock()->CanRedeal(); }
bool SymbolCanRedeal(Game& g) { return g.RedealPile() != nullptr && g.RedealPile()->CanRedeal(); }

Press RecordIf(bool record) { return record ? Press::Record : Press::Done; }

Press Always(const Click&) { return Press::Record; }

// A redeal that could do nothing would leave an empty step in the history.
Press WhenSymbolCanRedeal(const Click& c) { return RecordIf(SymbolCanRedeal(c.g)); }

Press WhenStockCanRedeal(const Click& c) { return RecordIf(StockCanRedeal(c.g)); }

Press ErrorUnlessStockCanRedeal(const Click& c)
{
    if (StockCanRedeal(c.g))
        return Press::Record;
    gAudio.PlayError();
    return Press::Done;
}

Press ErrorUnlessSymbolCanRedeal(const Click& c)
{
    if (SymbolCanRedeal(c.g))
        return Press::Record;
    gAudio.PlayError();
    return Press::Done;
}

Press WhenWastesRefreshStock(const Click& c)
{
    return RecordIf(StockCanRedeal(c.g) && AnyHoldsCards(c.g.wastes, c.g.wasteCount));
}

Press WhenReservesRefreshStock(const Click& c)
{
    return RecordIf(StockCanRedeal(c.g) && AnyHoldsCards(c.g.reserves, c.g.reserveCount));
}

Press WhenReservesOrTableauRefreshStock(const Click& c)
{
    return RecordIf(StockCanRedeal(c.g) && (AnyHoldsCards(c.g.stores, c.g.storeCount) ||
                                            AnyHoldsCards(c.g.reserves, c.g.reserveCount)));
}

// With the first reserve empty the press is the plain waste-to-stock refresh.
Press RefreshFromReserveWasteOrWaste(const Click& c)
{
    if (!StockCanRedeal(c.g))
        return Press::Done;
    if (c.g.reserveCount < 1 || c.g.reserves[0]->IsEmpty())
        return c.g.DoStockAction(kovActionRefreshStock) ? Press::Done : Press::Declined;
    return Press::Record;
}

Press WhenStockHoldsCards(const Click& c)
{
    return RecordIf(c.g.FirstStock() != nullptr && !c.g.FirstStock()->IsEmpty());
}

Press WhenTableauFilled(const Click& c)
{
    if (!AnyEmpty(c.g.stores, c.g.storeCount))
        return Press::Record;
    GetApplicationPort().ShowMessage("All tableau piles must be filled prior to a deal.");
    return Press::Done;
}

// Every foundation row but the last must hold cards.
Press WhenFoundationRowsFilled(const Click& c)
{
    bool filled = true;
    for (int32_t i = 0; c.g.foundationCount >= 2 && i + 1 < c.g.foundationCount; ++i)
        if (c.g.foundations[i]->IsEmpty())
            filled = false;
    if (filled)
        return Press::Record;
    GetApplicationPort().ShowMessage("All foundation rows must be filled prior to a deal.");
    return Press::Done;
}

// The waste turned back onto the stock is a location-pair move, not an action move.
Press RefreshStock(const Click& c)
{
    if (c.g.wasteCount > 0 && !c.g.wastes[0]->IsEmpty() && StockCanRedeal(c.g)) {
        kovMove move;
        move.MakeLocationPair(kovLocation(kovLocation::kWaste, 0, 0),
                              kovLocation(kovLocation::kStock, 0, 0));
        c.g.ExecuteMove(&move, false);
    }
    return Press::Done;
}

// Deals to the wastes are card moves, so that undo takes them back card by card.
Press DealToWaste(const Click& c)
{
    if (c.g.stockDealCount != 0)
        c.g.DealStockToWaste(static_cast<int32_t>(c.g.stockDealCount));
    else
        c.g.DealOneToWaste();
    return Press::Done;
}

Press DealToWasteRush(const Click& c)
{
    c.g.DealStockToWasteRush();
    return Press::Done;
}

Press DealToSameWaste(const Click& c)
{
    c.g.DealStockToSameWaste(c.g.currentPile);
    return Press::Done;
}

// --- card operations on the selected card of the current pile --------------------------------

kovCard* SelectedCard(const Game& g)
{
    if (g.currentPile == nullptr || g.currentPile->IsEmpty() ||
        g.selectedIndex > g.currentPile->TopIndex())
        return nullptr;
    return g.currentPile->CardAt(g.selectedIndex);
}

bool SelectedOnTop(const Game& g) { return g.selectedIndex == g.currentPile->TopIndex(); }

// A card operation that does not apply lets the press go on to the pick-up.
Press Operate(Game& g, const kovCard* card, bool applies, uint32_t operation)
{
    if (card == nullptr || !applies)
        return Press::Declined;
    kovMove move;
    move.MakeCardOperation(static_cast<uint32_t>(card->serial), operation);
    g.ExecuteMove(&move, false);
    return Press::Done;
}

Press MoveCardToTop(const Click& c)
{
    const kovCard* card = SelectedCard(c.g);
    return Operate(c.g, card, card != nullptr && !SelectedOnTop(c.g) && !card->faceDown,
                   kovMove::kToTop);
}

Press MoveCardToBottom(const Click& c)
{
    const kovCard* card = SelectedCard(c.g);
    return Operate(c.g, card, c.g.selectedIndex > 0, kovMove::kToBottom);
}

Press Reveal(const Click& c)
{
    const kovCard* card = SelectedCard(c.g);
    return Operate(c.g, card, card != nullptr && SelectedOnTop(c.g) && card->faceDown,
                   kovMove::kTurnUp);
}

// The top card turns up only once the first reserve is empty.
Press RevealLastChance(const Click& c)
{
    if (SelectedCard(c.g) == nullptr || c.g.reserveCount < 1 || !c.g.reserves[0]->IsEmpty())
        return Press::Declined;
    return Reveal(c);
}

// --- pairs ------------------------------------------------------------------------------------

// The pairing rules record pair and card-set moves; only a refused compare-suit click goes on
// to the pick-up.
Press Pair(const Click& c)
{
    const bool used = c.g.DoPairAction(c.code, c.rightButton);
    return used || c.code != kovActionCompareSuit ? Press::Done : Press::Declined;
}

// A king or a pair already begun is matched; any other press deals a card to the waste.
Press Match13OrDealStock(const Click& c)
{
    const kovPile* pile = c.g.currentPile;
    if (c.g.MarkedCount() > 0 ||
        (pile != nullptr && pile->TopCard() != nullptr && pile->TopCard()->IsKing())) {
        c.g.DoPairAction(c.code);
        return Press::Done;
    }
    c.g.DealOneToWaste();
    return Press::Done;
}

// --- carrying a recorded action out ----------------------------------------------------------

template <void (Game::*handler)(bool)>
void Run(Game& g, bool animate)
{
    (g.*handler)(animate);
}

template <int32_t rounds>
void DealRoundsToTableau(Game& g, bool animate)
{
    g.DealToTableau(animate, rounds);
}

void RefreshStockLastPileFirst(Game& g, bool animate)
{
    g.RefreshStockFromTableau(animate, Game::PileOrder::LastPileFirst);
}

void RefreshStockFirstPileFirst(Game& g, bool animate)
{
    g.RefreshStockFromTableau(animate, Game::PileOrder::FirstPileFirst);
}

void RefreshStockTournament(Game& g, bool animate)
{
    g.RefreshStockFromTableau(animate, Game::PileOrder::FirstPileFirst);
    g.DealToTableau(animate, 4);
}

// Two rounds to the reserves while the stock holds more cards than the tableau has piles,
// then one to the tableau.
void DealAlgerian(Game& g, bool animate)
{
    if (g.FirstStock() != nullptr &&
        static_cast<int32_t>(g.FirstStock()->GetCount()) > g.storeCount) {
        g.DealToReserves(animate);
        g.DealToReserves(animate);
    } else {
        g.DealToTableau(animate, 1);
    }
}

void DealStockToReserveRepeat(Game& g, bool animate)
{
    for (uint32_t i = 0; i < (g.stockDealCount == 0 ? 1 : g.stockDealCount); ++i)
        g.DealToReserves(animate);
}

// A round to the tableau; the last cards, as few as the reserves, go to the reserves.
void DealCone(Game& g, bool animate)
{
    g.DealToTableau(animate, 1);
    if (g.FirstStock() != nullptr &&
        static_cast<int32_t>(g.FirstStock()->GetCount()) <= g.reserveCount)
        g.DealToReserves(animate);
}

void DealStockToTableauReserve(Game& g, bool animate)
{
    g.DealToTableau(animate, 1);
    g.DealToReserves(animate);
}

void RedealDemonFan(Game& g, bool animate)
{
    g.RedealTableau(animate);
    g.Refresh();
}

// --- the table --------------------------------------------------------------------------------

// The kinds of pile the handler of an action move works on.
constexpr uint32_t kNeedsStock = 1;
constexpr uint32_t kNeedsWaste = 2;
constexpr uint32_t kNeedsReserve = 4;
constexpr uint32_t kNeedsStore = 8;
constexpr uint32_t kNeedsSymbol = 16;
constexpr uint32_t kNeedsFoundation = 32;

struct ActionRow {
    uint32_t code;
    // What a press with the code does; null for a code that runs nothing.
    Press (*press)(const Click&);
    // How a recorded action move with the code is carried out; null for the codes whose presses
    // record card moves, card operations or pairs, never an action move.
    void (*perform)(Game&, bool animate);
    // Every handler is safe on any layout; a code is legal only where it could have been
    // recorded at all: where the handler finds the piles it changes something with. A pile kind
    // whose absence still lets the handler count a redeal is not asked for, so that whatever a
    // click records replays.
    uint32_t needs;
};

// Codes 8 and 21 have no keyword and no row.
constexpr ActionRow kActions[] = {
    {kovActionRedealTableau, WhenSymbolCanRedeal, Run<&Game::RedealTableau>,
     kNeedsSymbol | kNeedsStore},
    {kovActionRedealFans, ErrorUnlessSymbolCanRedeal, Run<&Game::RedealFans>,
     kNeedsSymbol | kNeedsStore},
    {kovActionRedealCruel, Always, Run<&Game::RedealCruel>, kNeedsStore},
    {kovActionRedealPerseverance, ErrorUnlessStockCanRedeal, Run<&Game::RedealPerseverance>,
     kNeedsStock | kNeedsStore},
    {kovActionRedealGaps, ErrorUnlessSymbolCanRedeal, Run<&Game::RedealGaps>, kNeedsSymbol},
    {kovActionRedealMontana, ErrorUnlessSymbolCanRedeal, Run<&Game::RedealMontana>, kNeedsSymbol},
    {kovActionRedealStHelena, ErrorUnlessSymbolCanRedeal, Run<&Game::RedealStHelena>, kNeedsSymbol},
    {kovActionRefreshStock, RefreshStock, nullptr, 0},
    {kovActionRefreshStockFromReserveWaste, RefreshFromReserveWasteOrWaste,
     Run<&Game::RefreshStockFromReserveWaste>, kNeedsStock},
    {kovActionRefreshStockFromTableau, WhenStockCanRedeal, RefreshStockLastPileFirst, kNeedsStock},
    {kovActionRefreshStockFromTableauPiles, WhenStockCanRedeal,
     Run<&Game::RefreshStockFromTableauPiles>, kNeedsStock},
    {kovActionDealStockToWaste, DealToWaste, nullptr, 0},
    {kovActionDealStockToWasteRush, DealToWasteRush, nullptr, 0},
    {kovActionDealStockToReserveToWaste, WhenStockHoldsCards, Run<&Game::DealStockToReserveToWaste>,
     kNeedsStock | kNeedsReserve},
    {kovActionDealStockToTableau, Always, DealRoundsToTableau<1>, kNeedsStock | kNeedsStore},
    {kovActionDealStockToReserve, Always, Run<&Game::DealToReserves>, kNeedsStock | kNeedsReserve},
    {kovActionDealSpider, WhenTableauFilled, DealRoundsToTableau<1>, kNeedsStock | kNeedsStore},
    {kovActionDealFivePiles, Always, Run<&Game::DealFivePiles>, kNeedsStock | kNeedsStore},
    {kovActionDealVirginiaReel, WhenFoundationRowsFilled, Run<&Game::DealToReserves>,
     kNeedsStock | kNeedsReserve},
    {kovActionMoveCardToTop, MoveCardToTop, nullptr, 0},
    {kovActionMatchRank, Pair, nullptr, 0},
    {kovActionMatch13, Pair, nullptr, 0},
    {kovActionMatch14, Pair, nullptr, 0},
    {kovActionMatch15, Pair, nullptr, 0},
    {kovActionMatchNear, Pair, nullptr, 0},
    {kovActionCompareSuit, Pair, nullptr, 0},
    {kovActionRedealIntelligence, ErrorUnlessStockCanRedeal, Run<&Game::RedealIntelligence>,
     kNeedsStock | kNeedsStore | kNeedsFoundation},
    {kovActionRedealCrescent, ErrorUnlessSymbolCanRedeal, Run<&Game::RedealCrescent>, kNeedsSymbol},
    {kovActionRedealSevenBySeven, ErrorUnlessSymbolCanRedeal, Run<&Game::RedealSevenBySeven>,
     kNeedsSymbol | kNeedsStore},
    {kovActionFillMonteCarlo, Always, Run<&Game::FillMonteCarlo>, kNeedsStore},
    {kovActionOpenPack, Always, Run<&Game::OpenPack>, kNeedsWaste},
    {kovActionRefreshStockTournament, WhenStockCanRedeal, RefreshStockTournament, kNeedsStock},
    {kovActionDealStockToTableau2, Always, DealRoundsToTableau<2>, kNeedsStock | kNeedsStore},
    {kovActionDealStockToTableau3, Always, DealRoundsToTableau<3>, kNeedsStock | kNeedsStore},
    {kovActionDealStockToTableau4, Always, DealRoundsToTableau<4>, kNeedsStock | kNeedsStore},
    {kovActionDealStockToSpace, Always, Run<&Game::DealStockToSpace>, kNeedsStock | kNeedsStore},
    {kovActionDealStockToNonSpace, Always, Run<&Game::DealStockToNonSpace>,
     kNeedsStock | kNeedsStore},
    {kovActionDealAlgerian, Always, DealAlgerian, kNeedsStock},
    {kovActionMatchSuitOrRank, Pair, nullptr, 0},
    {kovActionMatch10, Pair, nullptr, 0},
    {kovActionMatchElevens, Pair, nullptr, 0},
    {kovActionRevealMatchRank, Pair, nullptr, 0},
    {kovActionDealStockToReserveRepeat, Always, DealStockToReserveRepeat,
     kNeedsStock | kNeedsReserve},
    {kovActionRedealRainbow, ErrorUnlessStockCanRedeal, Run<&Game::RedealRainbow>, kNeedsStock},
    {kovActionRedealSeniorWrangler, ErrorUnlessSymbolCanRedeal, Run<&Game::RedealSeniorWrangler>,
     kNeedsSymbol | kNeedsStore},
    {kovActionDealDoubleFives, Always, Run<&Game::DealDoubleFivesAction>, kNeedsStock},
    {kovActionFillFourteens, Always, Run<&Game::FillFourteens>, kNeedsStore},
    {kovActionMatch15Aces, Pair, nullptr, 0},
    {kovActionMatchAdjacent, Pair, nullptr, 0},
    {kovActionMoveCardToBottom, MoveCardToBottom, nullptr, 0},
    {kovActionMatchExit, Pair, nullptr, 0},
    {kovActionDealCone, WhenTableauFilled, DealCone, kNeedsStock},
    {kovActionRefreshStockFromTableauReverse, WhenStockCanRedeal, RefreshStockFirstPileFirst,
     kNeedsStock},
    {kovActionDealAmazons, Always, Run<&Game::DealAmazons>, kNeedsStock | kNeedsStore},
    {kovActionReveal, Reveal, nullptr, 0},
    {kovActionDealKingsway, ErrorUnlessStockCanRedeal, Run<&Game::DealKingsway>, kNeedsStock},
    {kovActionMatch10Pairs, Pair, nullptr, 0},
    {kovActionGroupFifteens, Pair, nullptr, 0},
    {kovActionRefreshStockFromReserves, WhenReservesRefreshStock,
     Run<&Game::RefreshStockFromReserves>, kNeedsStock | kNeedsReserve},
    {kovActionMatch13Pairs, Pair, nullptr, 0},
    {kovActionMatchBlockTen, Pair, nullptr, 0},
    {kovActionMatchMarriage, Pair, nullptr, 0},
    {kovActionMatchRankOrDealTableau, Pair, nullptr, 0},
    {kovActionDealStockToSameWaste, DealToSameWaste, nullptr, 0},
    {kovActionDealMatrimony, Always, Run<&Game::DealMatrimony>, kNeedsStock},
    {kovActionDealSaliclaw, Always, Run<&Game::DealSaliclaw>, kNeedsStock | kNeedsStore},
    {kovActionRevealLastChance, RevealLastChance, nullptr, 0},
    {kovActionGroupEighteens, Pair, nullptr, 0},
    {kovActionMatch13OrDealStock, Match13OrDealStock, nullptr, 0},
    {kovActionRefreshStockFromWastes, WhenWastesRefreshStock, Run<&Game::RefreshStockFromWastes>,
     kNeedsStock | kNeedsWaste},
    {kovActionMatchDozen, Pair, nullptr, 0},
    {kovActionMatchNines, Pair, nullptr, 0},
    {kovActionMatchTens, Pair, nullptr, 0},
    {kovActionMatchSeventeens, Pair, nullptr, 0},
    {kovActionMatchSixteens, Pair, nullptr, 0},
    {kovActionMatch14OrFillSpace, Pair, nullptr, 0},
    {kovActionRedealRipple, Always, Run<&Game::RedealRipple>, kNeedsStore},
    {kovActionMatchBackwards, Pair, nullptr, 0},
    {kovActionDealStockToTableauReserve, Always, DealStockToTableauReserve, kNeedsStock},
    {kovActionRefreshStockFromReserveTableau, WhenReservesOrTableauRefreshStock,
     Run<&Game::RefreshStockFromReserveTableau>, kNeedsStock},
    {kovActionRedealDemonFan, ErrorUnlessSymbolCanRedeal, RedealDemonFan,
     kNeedsSymbol | kNeedsStore},
    {kovActionDealStockToNonBase, Always, Run<&Game::DealStockToNonBase>,
     kNeedsStock | kNeedsStore},
    {kovActionMatchRankAndColor, Pair, nullptr, 0},
    {kovActionMatchConsecutive, Pair, nullptr, 0},
    // Non-zero, so that the pile takes part in the FORCE rule's card sets, but it runs nothing.
    {kovActionForceMove, nullptr, nullptr, 0},
};

constexpr bool InCodeOrder()
{
    for (size_t i = 1; i < std::size(kActions); ++i)
        if (kActions[i - 1].code >= kActions[i].code)
            return false;
    return true;
}
static_assert(InCodeOrder(), "the action rows are looked up by code");

const ActionRow* RowOf(uint32_t code)
{
    const auto* row = std::lower_bound(std::begin(kActions), std::end(kActions), code,
                                       [](const ActionRow& r, uint32_t c) { return r.code < c; });
    return row != std::end(kActions) && row->code == code ? row : nullptr;
}

} // namespace

// --- presses --------------------------------------------------------------------------------

bool kovSolitaireGame::DoEmptyAction()
{
    ClearSelection();
    return DoStockAction(ActionsOfPressedPile(*this).empty);
}

bool kovSolitaireGame::DoQuickAction(bool rightButton)
{
    ClearSelection();
    if (!rightButton && kludge == kovKludgeRightQuick)
        return false;
    // The pair rule that fills a space on a right click needs to know which button it was.
    return DoStockAction(ActionsOfPressedPile(*this).quick, rightButton);
}

namespace {

// Whether the move, or one of the moves folded into it (a compound entry of the history: the
// player's move and what the FORCE rule did after it), is one that `is` picks out.
template <class Is>
bool AnyPartOf(const kovMove& move, Is is)
{
    if (move.kind != kovMove::kCompound)
        return is(move);
    if (!move.subMoves || move.count > kovMove::kMaxCompound)
        return false;
    for (uint32_t i = 0; i < move.count; ++i)
        if (AnyPartOf(move.subMoves[i], is))
            return true;
    return false;
}

bool BringsCardToTop(const kovMove& move)
{
    return AnyPartOf(move, [](const kovMove& part) {
        return part.kind == kovMove::kCardOperation && part.value2 == kovMove::kToTop;
    });
}

} // namespace

// The card brought to the top by the moves in force: a replay (an undo, a resume) deals
// afresh, so a counter kept beside the table would offer the move again after one.
bool kovSolitaireGame::CardToTopInForce()
{
    if (moves == nullptr)
        return actionCounter >= 1;
    const uint32_t cursor = moves->GetCursor();
    bool found = false;
    moves->SetCursor(0);
    while (!found && moves->GetCursor() < cursor) {
        const kovMove* move = moves->Redo();
        if (move == nullptr)
            break;
        found = BringsCardToTop(*move);
    }
    moves->SetCursor(cursor);
    return found;
}

bool kovSolitaireGame::MoveSelectedCardToTop()
{
    if ((kludge != kovKludgeMerci && kludge != kovKludgeDraw) || CardToTopInForce())
        return false;
    if (currentPile == nullptr || currentPile->IsEmpty() ||
        selectedIndex >= currentPile->TopIndex())
        return false;
    // In these games the move only becomes available once the last redeal is used.
    if (kludge == kovKludgeDraw && SymbolCanRedeal(*this))
        return false;
    kovCard* card = currentPile->CardAt(selectedIndex);
    if (card == nullptr)
        return false;
    const auto serial = static_cast<uint32_t>(card->serial);
    ClearSelection();
    kovMove move;
    move.MakeCardOperation(serial, kovMove::kToTop);
    ExecuteMove(&move, false);
    ++actionCounter;
    return true;
}

void kovSolitaireGame::AfterCardsMove(const kovMove& move)
{
    if (kludge != kovKludgeAmazons || move.kind != kovMove::kCardsMove || stockCount < 1)
        return;
    if (move.from.kind == kovLocation::kStore && move.to.kind == kovLocation::kFoundation) {
        stocks[0]->ResetRedeals();
        stocks[0]->Draw(graphics);
    }
}

bool kovSolitaireGame::ResetsStockRedeals(const kovMove& move) const
{
    if (kludge != kovKludgeAmazons || stockCount < 1)
        return false;
    return AnyPartOf(move, [](const kovMove& part) {
        return part.kind == kovMove::kCardsMove && part.from.kind == kovLocation::kStore &&
               part.to.kind == kovLocation::kFoundation;
    });
}

void kovSolitaireGame::UndoMove(kovMove& move)
{
    // The gaps rules take an ace that reaches a space out of play outside any move: taken
    // back in place, the move would leave it out. The replay brings it back.
    const bool acesLeavePlay = update == kovUpdateGaps || update == kovUpdateFreeParking;
    // The foundations' bases these rules derive follow the order in which cards came and went:
    // a move taken back in place would leave them as the later moves set them, not as the
    // replay of the history has them.
    const bool basesFollowPlay =
        update == kovUpdateDutchess || update == kovUpdateDoubleFives || update == kovUpdateTerrace;
    if (!ResetsStockRedeals(move) && !acesLeavePlay && !basesFollowPlay && !TurnedHeldCards(move)) {
        kovSolitaireTemplate::UndoMove(move);
        return;
    }
    Replay();
    DoUpdate();
    ShowScore();
}

bool kovSolitaireGame::TurnedHeldCards(const kovMove& move)
{
    const auto ontoHeldCards = [this](const kovMove& part) {
        const kovPile* target =
            part.kind == kovMove::kCardsMove ? PileAtLocation(part.to) : nullptr;
        return target != nullptr && target->FacesHeldCards() && part.to.index > 0;
    };
    if (moves == nullptr || !AnyPartOf(move, ontoHeldCards))
        return false;
    // The cards the moves in force turned up or down by a card operation.
    std::vector<uint32_t> turned;
    const std::function<void(const kovMove&)> collect = [&](const kovMove& part) {
        if (part.kind == kovMove::kCompound && part.subMoves != nullptr &&
            part.count <= kovMove::kMaxCompound)
            for (uint32_t i = 0; i < part.count; ++i)
                collect(part.subMoves[i]);
        else if (part.kind == kovMove::kCardOperation &&
                 (part.value2 == kovMove::kTurnUp || part.value2 == kovMove::kTurnDown))
            turned.push_back(part.value1);
    };
    const uint32_t cursor = moves->GetCursor();
    moves->SetCursor(0);
    while (moves->GetCursor() < cursor) {
        const kovMove* done = moves->Redo();
        if (done == nullptr)
            break;
        collect(*done);
    }
    moves->SetCursor(cursor);
    return AnyPartOf(move, [&](const kovMove& part) {
        if (!ontoHeldCards(part))
            return false;
        const kovPile* target = PileAtLocation(part.to);
        if (target->FaceFollowsTop())
            return true;
        const uint32_t held = std::min(part.to.index, target->GetCount());
        for (uint32_t i = 0; i < held; ++i) {
            const kovCard* card = target->CardAt(i);
            if (card != nullptr && std::find(turned.begin(), turned.end(),
                                             static_cast<uint32_t>(card->serial)) != turned.end())
                return true;
        }
        return false;
    });
}

// --- the click side ---------------------------------------------------------------------------

bool kovSolitaireGame::DoStockAction(uint32_t code, bool rightButton)
{
    const ActionRow* row = RowOf(code);
    if (row == nullptr || row->press == nullptr)
        return true;
    WindowUpdateHold hold(*this);
    switch (row->press(Click{*this, code, rightButton})) {
        case Press::Declined: return false;
        case Press::Done: return true;
        case Press::Record: break;
    }
    kovMove move;
    move.MakeAction(code);
    // An action that finds nothing to do (a fill with no gap, a deal onto full piles) leaves no
    // step in the history: undo would do nothing, and the deal would count as played. Nor does
    // it leave a trace in the deal generator (a redeal that shuffled the cards back into their
    // places): a replay never carries it out, and must shuffle the later redeals as play did.
    const std::vector<uint32_t> before = TableState();
    const clRandom generator = gRandom;
    const uint32_t carry = clRandom::GetFloatCarry();
    DoMove(move, false);
    if (TableState() != before) {
        gAudio.PlayCard();
        RecordMove(move);
    } else {
        gRandom = generator;
        clRandom::SetFloatCarry(carry);
    }
    return true;
}

std::vector<uint32_t> kovSolitaireGame::TableState() const
{
    std::vector<uint32_t> state;
    for (int32_t p = 0; p < pileCount; ++p) {
        const kovPile* pile = piles[p];
        state.push_back(pile->GetCount());
        state.push_back(pile->redealsUsed);
        state.push_back(pile->baseRank);
        state.push_back(pile->marker);
        for (uint32_t i = 0; i < pile->GetCount(); ++i) {
            const kovCard* card = pile->CardAt(i);
            state.push_back(static_cast<uint32_t>(card->serial) * 2u + card->faceDown);
        }
    }
    return state;
}

// --- the carrying-out side ---------------------------------------------------------------------

// An action move records only its code, and a saved game may hold any code: a code is legal
// only for a layout on which it could have been recorded, so that a move never played in this
// game is refused before it reaches its handler.
bool kovSolitaireGame::IsActionLegal(uint32_t code)
{
    const ActionRow* row = RowOf(code);
    if (row == nullptr || row->perform == nullptr)
        return false;
    const uint32_t needs = row->needs;
    return ((needs & kNeedsStock) == 0 || stockCount > 0) &&
           ((needs & kNeedsWaste) == 0 || wasteCount > 0) &&
           ((needs & kNeedsReserve) == 0 || reserveCount > 0) &&
           ((needs & kNeedsStore) == 0 || storeCount > 0) &&
           ((needs & kNeedsSymbol) == 0 || symbolCount > 0) &&
           ((needs & kNeedsFoundation) == 0 || foundationCount > 0);
}

void kovSolitaireGame::PerformAction(uint32_t code, bool animate)
{
    const ActionRow* row = RowOf(code);
    if (row != nullptr && row->perform != nullptr)
        row->perform(*this, animate);
}
