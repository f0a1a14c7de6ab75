#include "support/TestGame.h"

#include "support/CardNames.h"

#include <string>
#include <utility>

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"

namespace testsupport {

const char* const kTestDefinition =
    "<CARDS decks='1'/>"
    "<LAYOUT width='8' height='4'>"
    "<STOCK><POSITION x='0' y='0'/></STOCK>"
    "<TABLEAU count='4'><START count='3' face='up'/><POSITION type='left' x='2' y='0'/></TABLEAU>"
    "</LAYOUT>";

TestGame::TestGame(kovGameInfo* info) : kovSolitaireTemplate(info) {}

bool TestGame::CreateDeck()
{
    cardCount = 52 * decks;
    return deck->Create(static_cast<int32_t>(decks), 0);
}

void TestGame::Shuffle()
{
    deck->ResetOrder();
    deck->Shuffle();
}

void TestGame::DealLayout()
{
    for (int32_t i = 0; i < pileCount; ++i)
        piles[i]->Clear();
    int32_t position = 0;
    for (int32_t i = 0; i < pileCount; ++i) {
        if (stockCount > 0 && piles[i] == stocks[0])
            continue;
        for (uint32_t n = 0; n < piles[i]->startCount; ++n) {
            kovCard* card = deck->GetCard(position++);
            if (card == nullptr)
                return;
            card->faceDown = 0;
            piles[i]->AddCard(card);
        }
    }
    while (kovCard* card = deck->GetCard(position++)) {
        card->faceDown = 1;
        if (stockCount > 0)
            stocks[0]->AddCard(card);
    }
}

int32_t TestGame::GetScore()
{
    return storeCount > 0 ? static_cast<int32_t>(Pile(kTableau, 0)->GetCount()) : 0;
}

bool TestGame::IsGameWon()
{
    return storeCount > 0 && Pile(kTableau, 0)->GetCount() >= kWinningCount;
}

kovGroup* TestGame::Pile(uint32_t kind, uint32_t index) const
{
    return PileAt(kind, static_cast<int32_t>(index));
}

kovMove TestGame::MakeMove(uint32_t fromKind, uint32_t fromPile, uint32_t toKind,
                           uint32_t toPile) const
{
    kovMove move;
    kovGroup* from = Pile(fromKind, fromPile);
    kovGroup* to = Pile(toKind, toPile);
    if (from == nullptr || to == nullptr || from->IsEmpty())
        return move;
    move.MakeCardsMove(static_cast<uint32_t>(from->TopCard()->serial),
                       kovLocation(fromKind, fromPile, from->TopIndex()),
                       kovLocation(toKind, toPile, to->GetCount()));
    return move;
}

bool TestGame::Transfer(kovMove& move, bool reverse, bool check)
{
    uint32_t serial = 0;
    kovLocation from;
    kovLocation to;
    if (!move.GetCardsMove(serial, from, to))
        return false;
    if (reverse)
        std::swap(from, to);
    uint32_t kind = 0, pile = 0, index = 0;
    from.Get(kind, pile, index);
    kovGroup* source = Pile(kind, pile);
    const uint32_t sourceKind = kind;
    to.Get(kind, pile, index);
    kovGroup* target = Pile(kind, pile);
    if (source == nullptr || target == nullptr || source->IsEmpty())
        return false;
    if (check && static_cast<uint32_t>(source->TopCard()->serial) != serial)
        return false;
    (void)sourceKind;
    return source->MoveTopCardTo(target, kind != kStock);
}

bool TestGame::ApplyMove(kovMove& move) { return Transfer(move, false, true); }
void TestGame::DoMove(kovMove& move, bool) { Transfer(move, false, false); }
void TestGame::UndoMove(kovMove& move) { Transfer(move, true, false); }

void TestGame::Play(uint32_t fromKind, uint32_t fromPile, uint32_t toKind, uint32_t toPile)
{
    kovMove move = MakeMove(fromKind, fromPile, toKind, toPile);
    PlayMove(&move, false);
}

std::string TestGame::Fingerprint() const { return TableText(*this, false); }

} // namespace testsupport
