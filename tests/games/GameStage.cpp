/*
 * Starts built-in games for the tests and accounts for their cards. SetUp fills the shared game
 * catalogue, Start builds a running game from an entry found there, Deal deals a number into it,
 * and TearDown empties the catalogue after the harness's own teardown. BuiltInGameNames fills and
 * empties that same catalogue by itself, so it belongs outside a running test. CheckConservation
 * sets the cards lying on piles against those that CardsRemovedByMoves reads from the move list.
 */
#include "GameStage.h"

#include <set>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "platform/Folders.h"
#include "support/CardNames.h"
#include "support/QuietPlay.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"

namespace gamestests {

std::string BuiltInGamesPath() { return platform::ResourceFolder() + "/lark1.kovgames"; }

std::vector<std::string> BuiltInGameNames()
{
    std::vector<std::string> names;
    if (kovGameInfo::LoadGames(BuiltInGamesPath().c_str(), nullptr) != nullptr)
        for (uint32_t i = 0; i < gBuiltInGameCount; ++i)
            names.emplace_back(gGameInfoTable[i].name.GetString());
    // The names are copies by now, so they outlive the catalogue.
    kovGameInfo::FreeAll();
    return names;
}

std::string GameTestName(const std::string& name)
{
    std::string id;
    for (char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            id += c;
    // gtest does not accept an empty test name, so a name without ASCII letters or digits becomes
    // "Game".
    return id.empty() ? "Game" : id;
}

namespace {
// A compound sums its parts by recursion: a pair of two cards and a lone King make 2 + 1 = 3.
// Kinds without a case remove nothing.
uint32_t Removed(const kovMove& move)
{
    switch (move.kind) {
        // A card taken out alone (a King in the pyramids, a card beaten in its suit) is
        // recorded as a pair of that card with itself.
        case kovMove::kCardPair: return move.value1 == move.value2 ? 1 : 2;
        case kovMove::kCardSet: return move.count <= kovMove::kMaxCardSet ? move.count : 0;
        case kovMove::kCompound: {
            kovMove parts[kovMove::kMaxCompound];
            const uint32_t n = move.GetCompound(kovMove::kMaxCompound, parts);
            uint32_t removed = 0;
            for (uint32_t i = 0; i < n; ++i)
                removed += Removed(parts[i]);
            return removed;
        }
        default: return 0;
    }
}
} // namespace

uint32_t CardsRemovedByMoves(kovSolitaireGame& game)
{
    kovMoveList* moves = game.GetMoves();
    const uint32_t cursor = moves->GetCursor();
    uint32_t removed = 0;
    // Replaying from 0 up to the old cursor leaves out moves already taken back: with five entries
    // and the cursor at 3, three are read. The cursor is put back afterwards.
    moves->SetCursor(0);
    while (moves->GetCursor() < cursor) {
        const kovMove* move = moves->Redo();
        if (move == nullptr)
            break;
        removed += Removed(*move);
    }
    moves->SetCursor(cursor);
    return removed;
}

std::string CheckConservation(kovSolitaireGame& game)
{
    std::set<const kovCard*> seen;
    std::string problems;
    uint32_t onPiles = 0;
    auto count = [&](const kovPile* pile) {
        for (uint32_t i = 0; i < pile->GetCount(); ++i) {
            // A repeated card is named here and still enters the sum below through onPiles.
            if (!seen.insert(pile->CardAt(i)).second)
                problems += testsupport::CardName(pile->CardAt(i)) + " lies twice; ";
            ++onPiles;
        }
    };
    for (int32_t p = 0; p < game.pileCount; ++p)
        count(game.piles[p]);
    count(game.GetScratchPile());
    const uint32_t inPlay = static_cast<uint32_t>(game.CountCardsInPlay());
    uint32_t removed = CardsRemovedByMoves(game);
    // The gaps rule takes the aces out of play whenever one lies on the tableau, outside any
    // move: the aces on no pile count as removed.
    if (game.update == kovUpdateGaps || game.update == kovUpdateFreeParking) {
        uint32_t aces = 0;
        for (const kovCard* card : seen)
            aces += card->IsAce() ? 1 : 0;
        // One deck with one ace still on a pile adds 4 - 1 = 3, so 49 cards on piles make up the
        // 52 in play.
        removed += 4 * game.decks - aces;
    }
    if (onPiles + removed != inPlay)
        problems += std::to_string(onPiles) + " cards on the piles and " + std::to_string(removed) +
                    " removed, of " + std::to_string(inPlay) + " in play";
    return problems;
}

clPoint PointOfCard(kovSolitaireGame& game, const kovPile* pile, uint32_t index)
{
    // An empty pile fails the test even for index 0, which is what PointOfTop passes, and its base
    // is used.
    const kovCard* card = index < pile->GetCount() ? pile->CardAt(index) : &pile->base;
    int32_t x = 0, y = 0;
    game.GetGraphics()->GetCardPosition(card, x, y);
    return clPoint(x + 3, y + 3);
}

clPoint PointOfTop(kovSolitaireGame& game, const kovPile* pile)
{
    return PointOfCard(game, pile, pile->IsEmpty() ? 0 : pile->TopIndex());
}

void GameStage::SetUp()
{
    GameHarness::SetUp();
    gDisplay.SetLoadedCardSize(71, 96);
    testsupport::PlayQuietly();
    ASSERT_NE(kovGameInfo::LoadGames(BuiltInGamesPath().c_str(), nullptr), nullptr)
        << BuiltInGamesPath();
}

void GameStage::TearDown()
{
    // Comes before FreeAll, since the running game was built from a catalogue entry.
    GameHarness::TearDown();
    game = nullptr;
    kovGameInfo::FreeAll();
    gDisplay.SetLoadedCardSize(0, 0);
}

kovSolitaireGame* GameStage::Start(const std::string& name)
{
    kovGameInfo* info = kovGameInfo::Find(name.c_str());
    if (info == nullptr) {
        ADD_FAILURE() << "no game \"" << name << "\" in " << BuiltInGamesPath();
        return nullptr;
    }
    gOptions.SetGameName(info->name.GetString());
    auto* started = new kovSolitaireGame(info);
    // Set before Initialize, and therefore cleared again when that fails, or the global would
    // point at a deleted game.
    gCurrentGame = started;
    if (!started->Initialize()) {
        delete started;
        gCurrentGame = nullptr;
        ADD_FAILURE() << "\"" << name << "\" does not start";
        return nullptr;
    }
    game = started;
    return game;
}

void GameStage::Deal(int64_t number)
{
    // StartDeal takes no number, so the option must be set first. Start must have succeeded, as
    // game may not be null here.
    gOptions.deal = number;
    game->StartDeal();
}

} // namespace gamestests
