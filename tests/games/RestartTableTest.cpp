// Restart deals the game again from its number: after some play (hints, a stock click) the table
// must be exactly the one a fresh deal of that number shows, the rules the deal and the moves
// derive included (bases chosen by the first card played, labels, filters, redeals, quick
// actions), and so must the next hint be.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameStage.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"

namespace {

// Which piles of the game a filter lets through, as a row of 0 and 1 by kind and index.
std::string FilterText(const kovSolitaireGame& game, const kovPileFilter& filter)
{
    const int32_t counts[] = {game.stockCount, game.foundationCount, game.storeCount,
                              game.reserveCount, game.wasteCount};
    std::string text;
    for (uint32_t kind = kovLocation::kStock; kind <= kovLocation::kWaste; ++kind) {
        for (int32_t i = 0; i < counts[kind - kovLocation::kStock]; ++i)
            text += filter.Match(kovLocation(kind, static_cast<uint32_t>(i), 0)) ? '1' : '0';
        text += '|';
    }
    return text;
}

std::string MoveText(const kovMove& move)
{
    std::ostringstream out;
    out << "kind " << move.kind << " " << move.value1 << "/" << move.value2 << " " << move.from.kind
        << "." << move.from.pile << "." << move.from.index << " -> " << move.to.kind << "."
        << move.to.pile << "." << move.to.index;
    return out.str();
}

class RestartTable : public gamestests::GameStage {
protected:
    // Everything of the table that the player sees or that decides the next moves, one pile a
    // line.
    std::string State()
    {
        std::ostringstream out;
        out << testsupport::TableText(*game);
        for (int32_t p = 0; p < game->pileCount; ++p) {
            kovPile* pile = game->piles[p];
            out << p << ": ";
            // What an empty pile takes and shows; the rules give a pile that holds cards
            // another one when it empties.
            if (pile->IsEmpty())
                out << "base " << pile->baseRank << " marker " << pile->marker << " suit "
                    << pile->emptySuit << " marks " << int{pile->marks[0]} << int{pile->marks[1]};
            out << " face " << pile->face << " action " << pile->action << " locked "
                << int{pile->locked} << " redeals " << pile->redealsUsed << "/" << pile->redealLimit
                << " build " << pile->build.sequence << "." << pile->build.pattern << "."
                << pile->build.step << "." << pile->build.max << "." << pile->build.min << " move "
                << pile->move.sequence << "." << pile->move.pattern << "." << pile->move.step << "."
                << pile->move.max << "." << pile->move.min << " filters "
                << FilterText(*game, pile->giveFilter) << " "
                << FilterText(*game, pile->targetFilter) << " "
                << FilterText(*game, pile->fillFilter) << " \"" << pile->Describe() << "\"\n";
        }
        out << "quick " << game->stockQuick << " " << game->foundationQuick << " "
            << game->tableauQuick << " " << game->reserveQuick << " " << game->wasteQuick
            << " card-to-top used " << game->CardToTopInForce() << "\n";
        kovMove hint;
        out << "hint " << (game->FindSuggestedMove(hint) ? MoveText(hint) : "none") << "\n";
        return out.str();
    }

    // Some play: a click on the stock, then hints (each plays its move).
    void Play()
    {
        if (game->stockCount > 0 && !game->stocks[0]->IsEmpty()) {
            const clPoint at = gamestests::PointOfTop(*game, game->stocks[0]);
            game->OnMouseDown(at);
            game->OnMouseUp(at);
        }
        for (int i = 0; i < 8; ++i)
            game->Hint();
    }
};

TEST_F(RestartTable, RestartShowsTheFreshDealOfEveryGame)
{
    // Reading the names frees the catalogue the stage loaded: it is loaded again.
    const std::vector<std::string> names = gamestests::BuiltInGameNames();
    ASSERT_NE(kovGameInfo::LoadGames(gamestests::BuiltInGamesPath().c_str(), nullptr), nullptr);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A game of its own for each name: the fresh deal is the first one the game makes.
        for (const int64_t deal : {3, 30}) {
            SCOPED_TRACE(deal);
            ASSERT_NE(Start(name), nullptr);
            Deal(deal);
            const std::string fresh = State();
            Play();
            game->RestartGame();
            EXPECT_EQ(State(), fresh) << "restarted after play";
            // Another game in between: whatever it derived must not reach the restart either.
            Play();
            Deal(deal + 1);
            Play();
            Deal(deal);
            EXPECT_EQ(State(), fresh) << "dealt again after another deal";
            CloseCurrent();
            game = nullptr;
        }
    }
}

} // namespace
