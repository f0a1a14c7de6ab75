// The pack on the pack pile: the ranks the card type leaves out, the start cards and the
// foundation bases of the year deal.

#include "engine/behaviours/kovSolitaireGame.h"

#include "engine/model/kovBehaviourCodes.h"

#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovRuleCodes.h"
#include "platform/WallClock.h"
#include "table/kovGraphics.h"

#include <ctime>

int32_t kovSolitaireGame::CountCardsInPlay() const
{
    if (deck == nullptr)
        return 0;
    int32_t inPlay = 0;
    for (int32_t i = 0; i < deck->GetCount(); ++i) {
        const kovCard* card = deck->GetCard(i);
        const int32_t rank = card != nullptr ? card->GetRank() : 0;
        const bool dropped = ((piquet || euchre || amazons) && rank >= 2 && rank <= 6) ||
                             (euchre && (rank == 7 || rank == 8)) ||
                             ((noKings || amazons) && rank == 13) || (noQueens && rank == 12);
        if (card != nullptr && !dropped)
            ++inPlay;
    }
    return inPlay;
}

void kovSolitaireGame::FillPack(kovPile* pack)
{
    if (pack == nullptr || deck == nullptr)
        return;
    // The whole pack passes through the pack pile at every deal; whatever an earlier deal
    // left on it goes first, so that no card lies there twice.
    pack->Clear();
    const bool faceUp = pack->startFace == kovFaceUp;
    for (int32_t i = deck->GetCount() - 1; i >= 0; --i) {
        kovCard* card = deck->GetCard(i);
        if (card == nullptr)
            continue;
        card->faceDown = faceUp ? 0 : 1;
        card->blocked = 0;
        if (pack->AddCard(card) && graphics != nullptr)
            graphics->DrawCard(card);
    }
    if (graphics != nullptr)
        graphics->HidePile(pack);

    auto dropRank = [pack](uint32_t rank) {
        while (pack->TakeCard(rank, kovSuitAny, false) != nullptr) {}
    };
    if (piquet || euchre || amazons)
        for (uint32_t rank = 2; rank <= 6; ++rank)
            dropRank(rank);
    if (euchre) {
        dropRank(7);
        dropRank(8);
    }
    if (noKings || amazons)
        dropRank(13);
    if (noQueens)
        dropRank(12);

    uint32_t lastRank = kovRankAny;
    for (int32_t p = 0; p < pileCount; ++p) {
        kovPile* pile = piles[p];
        if (pile == nullptr || (pile->startRank == kovRankNone && pile->startSuit == kovSuitAny))
            continue;
        uint32_t rank = pile->startRank == kovRankSame ? lastRank : pile->startRank;
        // A start suit without a rank asks for any card of that suit.
        if (rank == kovRankNone)
            rank = kovRankAny;
        uint32_t wanted = 1;
        if (dealMethod == kovDealMatchAll) {
            wanted = pile->startCount;
            if (wanted == 0)
                continue;
        }
        for (uint32_t k = 0; k < wanted; ++k) {
            if (pile->IsFull())
                break;
            kovCard* card = pack->TakeCard(rank, pile->startSuit, false);
            if (card == nullptr)
                break;
            card->faceDown = 0;
            card->blocked = 0;
            kovGroup single(card);
            pile->DealFrom(&single);
            if (graphics != nullptr)
                graphics->DrawCard(card);
            lastRank = static_cast<uint32_t>(card->GetRank());
        }
    }

    const bool suspended = graphics != nullptr && graphics->suspended;
    if (!pack->IsEmpty()) {
        pack->Layout();
        if (graphics != nullptr)
            graphics->DrawPile(pack);
    }
    if (!suspended)
        UpdatePlayWindow();
}

void kovSolitaireGame::DealAnnoDomini()
{
    DealDefault();
    // The year of the table's clock (tests set it) when this deal number was first dealt.
    if (dealYear == 0 || dealYearNumber != CurrentDeal()) {
        const std::time_t now = static_cast<std::time_t>(platform::WallClockNow().seconds);
        std::tm local{};
        if (localtime_r(&now, &local) == nullptr)
            return;
        dealYear = local.tm_year + 1900;
        dealYearNumber = CurrentDeal();
    }
    SetYearBases(dealYear);
}

// A saved game of the year deal made in an earlier year replays with the bases of that year:
// the years back are tried in turn.
bool kovSolitaireGame::VerifyMovesOfAnotherYear()
{
    constexpr int32_t kYearsBack = 10;
    if (dealMethod != kovDealAnnoDomini || dealYear == 0)
        return false;
    const int32_t thisYear = dealYear;
    for (int32_t back = 1; back <= kYearsBack; ++back) {
        dealYear = thisYear - back;
        dealYearNumber = CurrentDeal();
        if (VerifyMoves())
            return true;
    }
    dealYear = thisYear;
    return false;
}

void kovSolitaireGame::SetYearBases(int32_t year)
{
    if (foundationCount < 4)
        return;
    const int32_t digits[4] = {(year / 1000) % 10, (year / 100) % 10, (year / 10) % 10, year % 10};
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t digit = digits[k] == 0 ? 10 : digits[k];
        kovPile* pile = foundations[k];
        pile->baseRank = static_cast<uint32_t>(digit + 1);
        pile->marker = kovMarkerOfRank(pile->baseRank);
    }
    for (int32_t k = 0; k < 4; ++k)
        foundations[k]->Draw(graphics);
}
