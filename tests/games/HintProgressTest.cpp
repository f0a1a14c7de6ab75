// Hint plays a move that gets the game on: never a card from one foundation to another, never
// the move that takes back the last one; when only the stock is left it points at the stock
// instead of saying that nothing can be done. Each row is a position reached by a deal and some
// play, and the hints asked there one after the other, as the player reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStage.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"

namespace {

const char* const kKindNames[] = {"?", "stock", "foundation", "tableau", "reserve", "waste"};

std::string PlaceName(const kovLocation& location)
{
    return std::string(location.kind <= 5 ? kKindNames[location.kind] : "?") + " " +
           std::to_string(location.pile);
}

class HintProgress : public gamestests::GameStage {
protected:
    void ClickStock()
    {
        const clPoint at = gamestests::PointOfTop(*game, game->stocks[0]);
        game->OnMouseDown(at);
        game->OnMouseUp(at);
    }

    std::string CardOf(uint32_t serial)
    {
        return testsupport::CardName(game->CardOfSerial(serial));
    }

    // The Hint command, and what it did as the player reads it: the move it played ("5H tableau
    // 2 to tableau 4", a pair "QS KH"), or what the info text says when it played none.
    std::string AskHint()
    {
        const uint32_t before = game->GetMoves()->GetCursor();
        game->Hint();
        if (game->GetMoves()->GetCursor() == before) {
            const std::string pointed =
                game->PointedStock() != nullptr ? " [" + PlaceName(PointedLocation()) + "]" : "";
            return "\"" + InfoText() + "\"" + pointed;
        }
        kovMove* entry = game->GetMoves()->Undo();
        game->GetMoves()->Redo();
        const kovMove* move = entry->kind == kovMove::kCompound ? &entry->subMoves[0] : entry;
        switch (move->kind) {
            case kovMove::kCardsMove:
                return CardOf(move->value1) + " " + PlaceName(move->from) + " to " +
                       PlaceName(move->to);
            case kovMove::kCardPair:
                return move->value1 == move->value2
                           ? CardOf(move->value1)
                           : CardOf(move->value1) + " " + CardOf(move->value2);
            default: return "move of kind " + std::to_string(move->kind);
        }
    }

    kovLocation PointedLocation()
    {
        kovLocation location;
        const_cast<kovPile*>(game->PointedStock())->GetLocation(location);
        return location;
    }
};

struct Position {
    const char* game;
    int64_t deal;
    int stockClicks;                // clicks on the stock after the deal
    std::vector<std::string> hints; // the hints then asked, one after the other
};

const std::string kDeal = "\" deal from the stock\" [stock 0]";
const std::string kTurn = "\" turn the stock over\" [stock 0]";
const std::string kNone = "\" no suggested moves available\"";

TEST_F(HintProgress, HintsOfPositions)
{
    const Position positions[] = {
        // Once the two aces are up and four moves made, only the stock is left: no ace goes
        // from one foundation to another.
        {"Klondike",
         30,
         1,
         {"6S tableau 0 to tableau 6", "KC tableau 4 to tableau 0", "5D tableau 5 to tableau 6",
          "7H tableau 6 to tableau 4", kDeal, kDeal}},
        // The stock dealt out: it is to be turned over.
        {"Klondike",
         30,
         24,
         {"6S tableau 0 to tableau 6", "KC tableau 4 to tableau 0", "5D tableau 5 to tableau 6",
          "7H tableau 6 to tableau 4", "2C tableau 1 to foundation 0", kTurn, kTurn}},
        // No card goes back and forth between the cells and the tableau to the end, and then
        // there is nothing left (no stock).
        {"Penguin",
         1,
         0,
         {"7S tableau 3 to foundation 0", "5C tableau 0 to reserve 1", "JS tableau 0 to reserve 2",
          "4C tableau 0 to reserve 3", "KC tableau 0 to reserve 4", "JS reserve 2 to tableau 0",
          "2S tableau 1 to reserve 2", "2C tableau 1 to reserve 5", "TD tableau 1 to reserve 6",
          "TS tableau 2 to tableau 0", "3H tableau 4 to tableau 1", kNone, kNone}},
        // The pairing games: pairs while there are any, then the stock.
        {"Pyramid", 1, 0, {"TH 3D", kDeal, kDeal}},
        {"Monte Carlo", 1, 0, {"5C 5D", "JD JH", "8D 8C", kDeal}},
        {"Simple Pairs", 1, 0, {"JS JD", "5D 5C", "4S 4C"}},
        {"Fourteen Out", 1, 0, {"5S 9C", "2C QC", "QD 2H"}},
    };
    for (const Position& position : positions) {
        SCOPED_TRACE(std::string(position.game) + " deal " + std::to_string(position.deal));
        ASSERT_NE(Start(position.game), nullptr);
        Deal(position.deal);
        for (int i = 0; i < position.stockClicks; ++i)
            ClickStock();
        std::vector<std::string> hints;
        for (size_t i = 0; i < position.hints.size(); ++i)
            hints.push_back(AskHint());
        EXPECT_EQ(hints, position.hints);
        CloseCurrent();
        game = nullptr;
    }
}

// Pointing at the stock plays nothing; the click it asks for takes the tint away.
TEST_F(HintProgress, PointingAtTheStockPlaysNothing)
{
    ASSERT_NE(Start("Klondike"), nullptr);
    Deal(30);
    ClickStock();
    for (int i = 0; i < 4; ++i)
        game->Hint();
    const uint32_t count = game->GetMoves()->GetCount();
    const std::string table = testsupport::TableText(*game);
    ASSERT_EQ(AskHint(), kDeal);
    EXPECT_EQ(game->GetMoves()->GetCount(), count);
    EXPECT_EQ(testsupport::TableText(*game), table);
    ClickStock();
    EXPECT_EQ(game->PointedStock(), nullptr);
    EXPECT_EQ(game->GetMoves()->GetCount(), count + 1);
}

// What Hint said of the last deal is gone with it, whichever command deals again.
TEST_F(HintProgress, NoMoveLeftIsForgottenByTheNextDeal)
{
    // Elevens takes out its pairs and triples by clicks that Hint does not look for.
    ASSERT_NE(Start("Elevens"), nullptr);
    const std::pair<const char*, void (kovSolitaireGame::*)()> commands[] = {
        {"Restart", &kovSolitaireGame::RestartGame},
        {"Next", &kovSolitaireGame::NextGame},
        {"New", &kovSolitaireGame::NewGame},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        Deal(1);
        game->Hint();
        ASSERT_EQ(InfoText(), " no suggested moves available");
        (game->*command)();
        EXPECT_NE(InfoText(), " no suggested moves available");
    }
}

} // namespace
