// What a click on a pile runs: the action code chosen for the pile's kind, turned into a move
// and recorded, and the switchboard that carries an action move out when it is played,
// replayed or verified. An action move records only its code; whatever it does is worked out
// again from the table (and gRandom) each time it is carried out.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/behaviours/kovBehaviourCodes.h"

#include "engine/model/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"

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
    return DoStockAction(code);
}

bool kovSolitaireGame::MoveSelectedCardToTop()
{
    if ((kludge != kKludgeMerci && kludge != kKludgeDraw) || actionCounter >= 1)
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

bool kovSolitaireGame::DoStockAction(uint32_t code)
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
                const bool used = DoPairAction(code);
                return code == kovActionCompareSuit ? used : true;
            }
            return true; // codes without a keyword
    }
    if (record) {
        kovMove move;
        move.MakeAction(code);
        ExecuteMove(&move, false);
    }
    return true;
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

bool kovSolitaireGame::IsActionLegal(uint32_t code)
{
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 22:
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
        case 45:
        case 46:
        case 47:
        case 48:
        case 49:
        case 52:
        case 54:
        case 55:
        case 56:
        case 57:
        case 58:
        case 61:
        case 66:
        case 67:
        case 68:
        case 69:
        case 72:
        case 79:
        case 81:
        case 82:
        case 83:
        case 84: return true;
        default: return false;
    }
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
