#include "support/TestGame.h"

#include <string>

#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"

namespace testsupport {

TestGame::TestGame(kovGameInfo* info) : kovSolitaireType(info)
{
    stock = std::make_unique<kovGroup>(52u);
    for (auto& pile : tableau)
        pile = std::make_unique<kovGroup>(52u);
}

TestGame::~TestGame() = default;

void TestGame::ReadTemplate()
{
    if (refuseDefinition)
        throw "kovSolitaireTemplate::ReadTemplate";
}

bool TestGame::CreateDeck() { return deck->Create(1, 0); }

void TestGame::Shuffle()
{
    deck->ResetOrder();
    deck->Shuffle();
}

void TestGame::DealLayout()
{
    stock->Clear();
    for (auto& pile : tableau)
        pile->Clear();
    int32_t position = 0;
    for (auto& pile : tableau) {
        for (uint32_t i = 0; i < kStartCount; ++i) {
            kovCard* card = deck->GetCard(position++);
            card->faceDown = 0;
            pile->AddCard(card);
        }
    }
    while (kovCard* card = deck->GetCard(position++)) {
        card->faceDown = 1;
        stock->AddCard(card);
    }
}

int32_t TestGame::GetScore() { return static_cast<int32_t>(tableau[0]->GetCount()); }

bool TestGame::IsGameWon() { return tableau[0]->GetCount() >= kWinningCount; }

void TestGame::ShowCards() {}
void TestGame::HideCards() {}

kovGroup* TestGame::Pile(uint32_t kind, uint32_t index) const
{
    if (kind == kStock && index == 0)
        return stock.get();
    if (kind == kTableau && index < kTableauPiles)
        return tableau[index].get();
    return nullptr;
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
    to.Get(kind, pile, index);
    kovGroup* target = Pile(kind, pile);
    if (source == nullptr || target == nullptr || source->IsEmpty())
        return false;
    if (check && static_cast<uint32_t>(source->TopCard()->serial) != serial)
        return false;
    return source->MoveTopCardTo(target, !reverse || target != stock.get());
}

bool TestGame::ApplyMove(kovMove& move) { return Transfer(move, false, true); }
void TestGame::DoMove(kovMove& move, bool) { Transfer(move, false, false); }
void TestGame::UndoMove(kovMove& move) { Transfer(move, true, false); }
bool TestGame::FindSuggestedMove(kovMove&) { return false; }

void TestGame::Play(uint32_t fromKind, uint32_t fromPile, uint32_t toKind, uint32_t toPile)
{
    kovMove move = MakeMove(fromKind, fromPile, toKind, toPile);
    PlayMove(&move, false);
}

std::string TestGame::Fingerprint() const
{
    std::string text;
    auto describe = [&text](const kovGroup& pile) {
        for (uint32_t i = 0; i < pile.GetCount(); ++i) {
            const kovCard* card = pile.CardAt(i);
            text += std::to_string(card->id) + (card->faceDown ? "d " : "u ");
        }
        text += "| ";
    };
    describe(*stock);
    for (const auto& pile : tableau)
        describe(*pile);
    return text;
}

} // namespace testsupport
