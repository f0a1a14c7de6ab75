// What a click on a pile runs: the action code chosen for the pile's kind, turned into a move
// and recorded, and the switchboard that carries an action move out when it is played,
// replayed or verified. An action move records only its code; whatever it does is worked out
// again from the table (and gRandom) each time it is carried out.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovBehaviourCodes.h"

#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

#include <vector>

namespace {

// KLUDGE types read here.
constexpr uint32_t kKludgeMerci = 1;
constexpr uint32_t kKludgeDraw = 2;
constexpr uint32_t kKludgeRightQuick = 6;
constexpr uint32_t kKludgeAmazons = 7;

constexpr uint32_t kLastActionCode = 86;
constexpr uint32_t kLastPerformedCode = 84;

bool IsPairCode(uint32_t code)
{
    switch (code) {
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 41:
        case 42:
        case 43:
        case 44:
        case 50:
        case 51:
        case 53:
        case 59:
        case 60:
        case 62:
        case 63:
        case 64:
        case 65:
        case 70:
        case 73:
        case 74:
        case 75:
        case 76:
        case 77:
        case 78:
        case 80:
        case 85:
        case 86: return true;
        default: return false;
    }
}

// The kinds of pile the handler of an action move works on.
constexpr uint32_t kNeedsStock = 1;
constexpr uint32_t kNeedsWaste = 2;
constexpr uint32_t kNeedsReserve = 4;
constexpr uint32_t kNeedsStore = 8;
constexpr uint32_t kNeedsSymbol = 16;
constexpr uint32_t kNeedsFoundation = 32;
// Codes whose presses record card moves, card operations or pairs, never an action move.
constexpr uint32_t kActionNotRecorded = 0xFFFFFFFFu;

// Every handler is safe on any layout; a code is legal only where it could have been recorded
// at all: where the handler finds the piles it changes something with. A pile kind whose
// absence still lets the handler count a redeal is not asked for, so that whatever a click
// records replays.
uint32_t PilesNeededByAction(uint32_t code)
{
    switch (code) {
        case kovActionRedealTableau:
        case kovActionRedealFans:
        case kovActionRedealSevenBySeven:
        case kovActionRedealSeniorWrangler:
        case kovActionRedealDemonFan: return kNeedsSymbol | kNeedsStore;
        case kovActionRedealGaps:
        case kovActionRedealMontana:
        case kovActionRedealStHelena:
        case kovActionRedealCrescent: return kNeedsSymbol;
        case kovActionRedealCruel:
        case kovActionFillMonteCarlo:
        case kovActionFillFourteens:
        case kovActionRedealRipple: return kNeedsStore;
        case kovActionRefreshStockFromReserveWaste:
        case kovActionRefreshStockFromReserveTableau:
        case kovActionRefreshStockFromTableau:
        case kovActionRefreshStockFromTableauPiles:
        case kovActionRefreshStockTournament:
        case kovActionRefreshStockFromTableauReverse:
        case kovActionRedealRainbow:
        case kovActionDealAlgerian:
        case kovActionDealCone:
        case kovActionDealStockToTableauReserve:
        case kovActionDealDoubleFives:
        case kovActionDealKingsway:
        case kovActionDealMatrimony: return kNeedsStock;
        case kovActionRedealPerseverance:
        case kovActionDealStockToTableau:
        case kovActionDealSpider:
        case kovActionDealFivePiles:
        case kovActionDealStockToTableau2:
        case kovActionDealStockToTableau3:
        case kovActionDealStockToTableau4:
        case kovActionDealStockToSpace:
        case kovActionDealStockToNonSpace:
        case kovActionDealAmazons:
        case kovActionDealSaliclaw:
        case kovActionDealStockToNonBase: return kNeedsStock | kNeedsStore;
        case kovActionDealStockToReserveToWaste:
        case kovActionDealStockToReserve:
        case kovActionDealVirginiaReel:
        case kovActionDealStockToReserveRepeat:
        case kovActionRefreshStockFromReserves: return kNeedsStock | kNeedsReserve;
        case kovActionRedealIntelligence: return kNeedsStock | kNeedsStore | kNeedsFoundation;
        case kovActionOpenPack: return kNeedsWaste;
        case kovActionRefreshStockFromWastes: return kNeedsStock | kNeedsWaste;
        default: return kActionNotRecorded;
    }
}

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

} // namespace

// --- presses --------------------------------------------------------------------------------

bool kovSolitaireGame::DoEmptyAction()
{
    ClearSelection();
    uint32_t code = symbolAction;
    switch (currentPile != nullptr ? currentPile->GetKind() : 0) {
        case kovLocation::kStock: code = stockEmpty; break;
        case kovLocation::kFoundation: code = foundationEmpty; break;
        case kovLocation::kStore: code = tableauEmpty; break;
        case kovLocation::kReserve: code = reserveEmpty; break;
        case kovLocation::kWaste: code = wasteEmpty; break;
        default: break;
    }
    return DoStockAction(code);
}

bool kovSolitaireGame::DoQuickAction(bool rightButton)
{
    ClearSelection();
    if (!rightButton && kludge == kKludgeRightQuick)
        return false;
    uint32_t code = symbolAction;
    switch (currentPile != nullptr ? currentPile->GetKind() : 0) {
        case kovLocation::kStock: code = stockQuick; break;
        case kovLocation::kFoundation: code = foundationQuick; break;
        case kovLocation::kStore: code = tableauQuick; break;
        case kovLocation::kReserve: code = reserveQuick; break;
        case kovLocation::kWaste: code = wasteQuick; break;
        default: break;
    }
    // The pair rule that fills a space on a right click needs to know which button it was.
    return DoStockAction(code, rightButton);
}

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
        found = move->kind == kovMove::kCardOperation && move->value2 == kovMove::kToTop;
    }
    moves->SetCursor(cursor);
    return found;
}

bool kovSolitaireGame::MoveSelectedCardToTop()
{
    if ((kludge != kKludgeMerci && kludge != kKludgeDraw) || CardToTopInForce())
        return false;
    if (currentPile == nullptr || currentPile->IsEmpty() ||
        selectedIndex >= currentPile->TopIndex())
        return false;
    // In these games the move only becomes available once the last redeal is used.
    if (kludge == kKludgeDraw && symbolCount > 0 && symbols[0]->CanRedeal())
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
    if (kludge != kKludgeAmazons || move.kind != kovMove::kCardsMove || stockCount < 1)
        return;
    if (move.from.kind == kovLocation::kStore && move.to.kind == kovLocation::kFoundation) {
        stocks[0]->ResetRedeals();
        stocks[0]->Draw(graphics);
    }
}

bool kovSolitaireGame::ResetsStockRedeals(const kovMove& move) const
{
    if (kludge != kKludgeAmazons || stockCount < 1)
        return false;
    if (move.kind == kovMove::kCardsMove)
        return move.from.kind == kovLocation::kStore && move.to.kind == kovLocation::kFoundation;
    if (move.kind != kovMove::kCompound || !move.subMoves || move.count > kovMove::kMaxCompound)
        return false;
    for (uint32_t i = 0; i < move.count; ++i)
        if (ResetsStockRedeals(move.subMoves[i]))
            return true;
    return false;
}

void kovSolitaireGame::UndoMove(kovMove& move)
{
    if (!ResetsStockRedeals(move)) {
        kovSolitaireTemplate::UndoMove(move);
        return;
    }
    Replay();
    DoUpdate();
    ShowScore();
}

// --- the click side ---------------------------------------------------------------------------

bool kovSolitaireGame::DoStockAction(uint32_t code, bool rightButton)
{
    if (code == 0 || code > kLastActionCode)
        return true;
    WindowUpdateHold hold(*this);
    kovPile* stock = FirstStock();
    const bool stockCanRedeal = stock != nullptr && stock->CanRedeal();
    const bool symbolCanRedeal = symbolCount > 0 && symbols[0]->CanRedeal();
    bool record = false;

    switch (code) {
        case kovActionRedealTableau:
            // A redeal that could do nothing would leave an empty step in the history.
            record = RedealPile() != nullptr && RedealPile()->CanRedeal();
            break;
        case kovActionRedealCruel:
        case kovActionDealStockToTableau:
        case kovActionDealStockToReserve:
        case kovActionDealFivePiles:
        case kovActionFillMonteCarlo:
        case kovActionOpenPack:
        case kovActionDealStockToTableau2:
        case kovActionDealStockToTableau3:
        case kovActionDealStockToTableau4:
        case kovActionDealStockToSpace:
        case kovActionDealStockToNonSpace:
        case kovActionDealAlgerian:
        case kovActionDealStockToReserveRepeat:
        case kovActionDealDoubleFives:
        case kovActionFillFourteens:
        case kovActionDealAmazons:
        case kovActionDealMatrimony:
        case kovActionDealSaliclaw:
        case kovActionRedealRipple:
        case kovActionDealStockToTableauReserve:
        case kovActionDealStockToNonBase: record = true; break;

        case kovActionRedealPerseverance:
        case kovActionRedealIntelligence:
        case kovActionRedealRainbow:
        case kovActionDealKingsway:
            record = stockCanRedeal;
            if (!record)
                gAudio.PlayError();
            break;

        case kovActionRedealFans:
        case kovActionRedealGaps:
        case kovActionRedealMontana:
        case kovActionRedealStHelena:
        case kovActionRedealCrescent:
        case kovActionRedealSevenBySeven:
        case kovActionRedealSeniorWrangler:
        case kovActionRedealDemonFan:
            record = symbolCanRedeal;
            if (!record)
                gAudio.PlayError();
            break;

        case kovActionRefreshStockFromTableau:
        case kovActionRefreshStockFromTableauPiles:
        case kovActionRefreshStockTournament:
        case kovActionRefreshStockFromTableauReverse: record = stockCanRedeal; break;

        case kovActionRefreshStockFromWastes:
            record = stockCanRedeal && AnyHoldsCards(wastes, wasteCount);
            break;
        case kovActionRefreshStockFromReserves:
            record = stockCanRedeal && AnyHoldsCards(reserves, reserveCount);
            break;
        case kovActionRefreshStockFromReserveTableau:
            record = stockCanRedeal &&
                     (AnyHoldsCards(stores, storeCount) || AnyHoldsCards(reserves, reserveCount));
            break;

        case kovActionRefreshStockFromReserveWaste:
            if (!stockCanRedeal)
                break;
            if (reserveCount < 1 || reserves[0]->IsEmpty())
                return DoStockAction(kovActionRefreshStock);
            record = true;
            break;

        case kovActionDealStockToReserveToWaste:
            record = stock != nullptr && !stock->IsEmpty();
            break;

        case kovActionDealSpider:
        case kovActionDealCone:
            record = !AnyEmpty(stores, storeCount);
            if (!record)
                GetApplicationPort().ShowMessage(
                    "All tableau piles must be filled prior to a deal.");
            break;

        case kovActionDealVirginiaReel:
            record = true;
            for (int32_t i = 0; foundationCount >= 2 && i + 1 < foundationCount; ++i)
                if (foundations[i]->IsEmpty())
                    record = false;
            if (!record)
                GetApplicationPort().ShowMessage(
                    "All foundation rows must be filled prior to a deal.");
            break;

        case kovActionRefreshStock:
            if (wasteCount > 0 && !wastes[0]->IsEmpty() && stockCanRedeal) {
                kovMove move;
                move.MakeLocationPair(kovLocation(kovLocation::kWaste, 0, 0),
                                      kovLocation(kovLocation::kStock, 0, 0));
                ExecuteMove(&move, false);
            }
            return true;

        case kovActionDealStockToWaste:
            if (stockDealCount != 0)
                DealStockToWaste(static_cast<int32_t>(stockDealCount));
            else
                DealOneToWaste();
            return true;
        case kovActionDealStockToWasteRush: DealStockToWasteRush(); return true;
        case kovActionDealStockToSameWaste: DealStockToSameWaste(); return true;

        case kovActionMoveCardToTop:
        case kovActionMoveCardToBottom:
        case kovActionReveal:
        case kovActionRevealLastChance: return DoCardOperationAction(code);

        case kovActionMatch13OrDealStock:
            if (markedCount > 0 || (currentPile != nullptr && currentPile->TopCard() != nullptr &&
                                    currentPile->TopCard()->IsKing())) {
                DoPairAction(code);
                return true;
            }
            DealOneToWaste();
            return true;

        default:
            if (IsPairCode(code)) {
                const bool used = DoPairAction(code, rightButton);
                return code == kovActionCompareSuit ? used : true;
            }
            return true; // codes without a keyword
    }
    if (record) {
        kovMove move;
        move.MakeAction(code);
        // An action that finds nothing to do (a fill with no gap, a deal onto full piles)
        // leaves no step in the history: undo would do nothing, and the deal would count as
        // played.
        const std::vector<uint32_t> before = TableState();
        DoMove(move, false);
        if (TableState() != before) {
            gAudio.PlayCard();
            RecordMove(move);
        }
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

bool kovSolitaireGame::DoCardOperationAction(uint32_t code)
{
    if (currentPile == nullptr || currentPile->IsEmpty() || selectedIndex > currentPile->TopIndex())
        return false;
    kovCard* card = currentPile->CardAt(selectedIndex);
    if (card == nullptr)
        return false;
    const bool onTop = selectedIndex == currentPile->TopIndex();
    uint32_t operation = 0;
    switch (code) {
        case kovActionMoveCardToTop:
            if (!onTop && !card->faceDown)
                operation = kovMove::kToTop;
            break;
        case kovActionMoveCardToBottom:
            if (selectedIndex > 0)
                operation = kovMove::kToBottom;
            break;
        case kovActionRevealLastChance:
            if (reserveCount < 1 || !reserves[0]->IsEmpty())
                break;
            [[fallthrough]];
        case kovActionReveal:
            if (onTop && card->faceDown)
                operation = kovMove::kTurnUp;
            break;
        default: break;
    }
    if (operation == 0)
        return false;
    kovMove move;
    move.MakeCardOperation(static_cast<uint32_t>(card->serial), operation);
    ExecuteMove(&move, false);
    return true;
}

// --- the carrying-out side ---------------------------------------------------------------------

// An action move records only its code, and a saved game may hold any code: a code is legal
// only for a layout on which it could have been recorded, so that a move never played in this
// game is refused before it reaches its handler.
bool kovSolitaireGame::IsActionLegal(uint32_t code)
{
    const uint32_t needs = PilesNeededByAction(code);
    if (needs == kActionNotRecorded)
        return false;
    return ((needs & kNeedsStock) == 0 || stockCount > 0) &&
           ((needs & kNeedsWaste) == 0 || wasteCount > 0) &&
           ((needs & kNeedsReserve) == 0 || reserveCount > 0) &&
           ((needs & kNeedsStore) == 0 || storeCount > 0) &&
           ((needs & kNeedsSymbol) == 0 || symbolCount > 0) &&
           ((needs & kNeedsFoundation) == 0 || foundationCount > 0);
}

void kovSolitaireGame::PerformAction(uint32_t code, bool animate)
{
    if (code < 1 || code > kLastPerformedCode)
        return;
    switch (code) {
        case kovActionRedealTableau: RedealTableau(animate); break;
        case kovActionRedealFans: RedealFans(animate); break;
        case kovActionRedealCruel: RedealCruel(animate); break;
        case kovActionRedealPerseverance: RedealPerseverance(animate); break;
        case kovActionRedealGaps: RedealRows(animate, true); break;
        case kovActionRedealMontana: RedealRows(animate, false); break;
        case kovActionRedealStHelena: RedealStHelena(animate); break;
        case kovActionRefreshStockFromReserveWaste: RefreshStockFromReserveWaste(animate); break;
        case kovActionRefreshStockFromTableau: RefreshStockFromTableau(animate, false); break;
        case kovActionRefreshStockFromTableauPiles: RefreshStockFromTableauPiles(animate); break;
        case kovActionDealStockToReserveToWaste: DealStockToReserveToWaste(animate); break;
        case kovActionDealStockToTableau:
        case kovActionDealSpider: DealToTableau(animate, 1); break;
        case kovActionDealStockToReserve:
        case kovActionDealVirginiaReel: DealToReserves(animate); break;
        case kovActionDealFivePiles: DealFivePiles(animate); break;
        case kovActionRedealIntelligence: RedealIntelligence(animate); break;
        case kovActionRedealCrescent: RedealCrescent(animate); break;
        case kovActionRedealSevenBySeven: RedealSevenBySeven(animate); break;
        case kovActionFillMonteCarlo: FillMonteCarlo(animate); break;
        case kovActionOpenPack: OpenPack(animate); break;
        case kovActionRefreshStockTournament:
            RefreshStockFromTableau(animate, true);
            DealToTableau(animate, 4);
            break;
        case kovActionDealStockToTableau2: DealToTableau(animate, 2); break;
        case kovActionDealStockToTableau3: DealToTableau(animate, 3); break;
        case kovActionDealStockToTableau4: DealToTableau(animate, 4); break;
        case kovActionDealStockToSpace: DealStockToSpace(animate); break;
        case kovActionDealStockToNonSpace: DealStockToNonSpace(animate); break;
        case kovActionDealAlgerian:
            if (FirstStock() != nullptr &&
                static_cast<int32_t>(FirstStock()->GetCount()) > storeCount) {
                DealToReserves(animate);
                DealToReserves(animate);
            } else {
                DealToTableau(animate, 1);
            }
            break;
        case kovActionDealStockToReserveRepeat:
            for (uint32_t i = 0; i < (stockDealCount == 0 ? 1 : stockDealCount); ++i)
                DealToReserves(animate);
            break;
        case kovActionRedealRainbow: RedealRainbow(animate); break;
        case kovActionRedealSeniorWrangler: RedealSeniorWrangler(animate); break;
        case kovActionDealDoubleFives: DealDoubleFivesAction(animate); break;
        case kovActionFillFourteens: FillFourteens(animate); break;
        case kovActionDealCone:
            DealToTableau(animate, 1);
            if (FirstStock() != nullptr &&
                static_cast<int32_t>(FirstStock()->GetCount()) <= reserveCount)
                DealToReserves(animate);
            break;
        case kovActionRefreshStockFromTableauReverse: RefreshStockFromTableau(animate, true); break;
        case kovActionDealAmazons: DealAmazons(animate); break;
        case kovActionDealKingsway: DealKingsway(animate); break;
        case kovActionRefreshStockFromReserves: RefreshStockFromReserves(animate); break;
        case kovActionDealMatrimony: DealMatrimony(animate); break;
        case kovActionDealSaliclaw: DealSaliclaw(animate); break;
        case kovActionRefreshStockFromWastes: RefreshStockFromWastes(animate); break;
        case kovActionRedealRipple: RedealRipple(animate); break;
        case kovActionDealStockToTableauReserve:
            DealToTableau(animate, 1);
            DealToReserves(animate);
            break;
        case kovActionRefreshStockFromReserveTableau:
            RefreshStockFromReserveTableau(animate);
            break;
        case kovActionRedealDemonFan:
            RedealTableau(animate);
            Refresh();
            break;
        case kovActionDealStockToNonBase: DealStockToNonBase(animate); break;
        default: break; // recorded as card moves, card operations or pairs instead
    }
}
