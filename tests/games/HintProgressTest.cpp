// Hint plays a move that gets the game on: never a card from one foundation to another, never
// one that brings back a table already shown; when only the stock is left it points at the
// stock instead of saying that nothing can be done. Each row is a position reached by a deal and some
// play, and the hints asked there one after the other, as the player reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStage.h"
#include "HintFollowPlayer.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"
#include "support/WinSearch.h"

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
                game->PointedPile() != nullptr ? " [" + PlaceName(PointedLocation()) + "]" : "";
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

    // Starts the game anew (closing the one running) on the deal as the follow-Hint player deals.
    bool Begin(const std::string& name, int64_t deal)
    {
        if (game != nullptr)
            CloseCurrent();
        if (Start(name) == nullptr)
            return false;
        winsearch::DealForLine(*game, deal);
        return true;
    }

    // Plays the actions of a line (tests/support/WinSearch.h) on the running game.
    void PlayLine(const std::string& text)
    {
        std::vector<winsearch::Action> line;
        std::string wrong;
        ASSERT_TRUE(winsearch::ParseLine(text, line, wrong)) << wrong;
        for (const winsearch::Action& action : line)
            ASSERT_TRUE(winsearch::Play(*game, action)) << winsearch::ActionText(action);
    }

    // The player's click on the pile Hint points at.
    void ClickPointed()
    {
        const clPoint at = gamestests::PointOfTop(*game, game->PointedPile());
        game->OnMouseDown(at);
        game->OnMouseUp(at);
    }

    // The player's part of the last move in force.
    kovMove LastMove()
    {
        kovMove* entry = game->GetMoves()->Undo();
        game->GetMoves()->Redo();
        return entry->kind == kovMove::kCompound ? entry->subMoves[0] : *entry;
    }

    kovLocation PointedLocation()
    {
        kovLocation location;
        const_cast<kovPile*>(game->PointedPile())->GetLocation(location);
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
        // from one foundation to another. The King that turns a card up comes before the five
        // that only carries a card.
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
          "7H tableau 6 to tableau 4", kTurn, kTurn}},
        // Cards go home first, never from one cell to another, and a card into an empty cell
        // after the moves that keep the cells (5S onto 6H before 5H into a cell).
        {"Penguin",
         1,
         0,
         {"7S tableau 3 to foundation 0", "AH tableau 3 to reserve 0",
          "7H tableau 3 to foundation 1", "AD tableau 3 to reserve 2", "7C reserve 1 to tableau 3",
          "8C tableau 3 to tableau 6", "8D tableau 3 to reserve 1", "5S tableau 5 to tableau 3",
          "5H tableau 5 to reserve 3", "KS tableau 5 to reserve 4", "JD tableau 0 to tableau 5",
          "5C tableau 0 to reserve 5", "TS tableau 2 to tableau 0"}},
        // The pairing games: pairs while there are any, then the stock.
        {"Pyramid", 1, 0, {"TH 3D", kDeal, kDeal}},
        {"Monte Carlo", 1, 0, {"5C 5D", "JD JH", "8D 8C", kDeal}},
        {"Simple Pairs", 1, 0, {"JS JD", "5D 5C", "4S 4C"}},
        {"Fourteen Out", 1, 0, {"5S 9C", "2C QC", "QD 2H"}},
        // A redeal of the columns gives no new card and scatters what the moves build: every
        // move is played before Hint points at it (Perseverance allows only two).
        {"Cruel",
         3,
         0,
         {"4H tableau 0 to tableau 2", "TC tableau 0 to tableau 9", "9D tableau 5 to tableau 0",
          "8D tableau 7 to tableau 0", "3H tableau 7 to tableau 2", "7C tableau 10 to tableau 3",
          "8S tableau 10 to tableau 7", "7S tableau 5 to tableau 7", "4C tableau 10 to tableau 5",
          kTurn}},
        {"Perseverance",
         3,
         0,
         {"4H tableau 0 to tableau 2", "TC tableau 0 to tableau 9", "9D tableau 5 to tableau 0",
          "8D tableau 7 to tableau 0", "3H tableau 7 to tableau 2", "JC tableau 9 to tableau 6",
          "7C tableau 10 to tableau 3", "8S tableau 10 to tableau 7", "7S tableau 5 to tableau 7",
          "TH tableau 8 to tableau 9", "JH tableau 9 to tableau 8", "4C tableau 10 to tableau 5",
          "9S tableau 7 to tableau 9", kTurn}},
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
    EXPECT_EQ(game->PointedPile(), nullptr);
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

// The named tables of players who followed Hint, each with what Hint must say there.
TEST_F(HintProgress, AfterAnUndoTheMoveTakenBackIsHintedAgain)
{
    // Baker's Game deal 2: the 29th move of a winning line sends 5H home; taken back, 5H is
    // still the move to make.
    ASSERT_TRUE(Begin("Baker's Game", 2));
    ASSERT_NO_FATAL_FAILURE(
        PlayLine("dT0.6>F0 dT2.6>T3 dT7.5>T5 dT7.4>T0 dT1.6>R0 dT2.5>T7 dT0.6>R1 dT0.5>R2 dR2.0>F2 "
                 "dT0.3>R1 dT1.4>R2 dT5.5>T1 dR2.0>T5 dT1.3>T0 dT0.5>R2 dT3.7>R3 dR2.0>T0 dT5.5>R2 "
                 "dR3.0>T3 dT0.5>R3 dR2.0>T5 dT3.7>R2 dR3.0>T0 dT5.5>R3 dR2.0>T3 dT2.4>T1 dT5.4>R2 "
                 "dT5.3>F2 dT4.5>F2"));
    game->Undo();
    EXPECT_EQ(AskHint(), "5H tableau 4 to foundation 2");
}

TEST_F(HintProgress, NeverPointsAtAStockWhoseClickChangesNothing)
{
    // Followed to the end, deal 1 of each: Monte Carlo's stock once no pair and no gap is left,
    // Cruel's redeal once it would lay the same columns again, change nothing: Hint says that
    // no move is left instead of pointing at them.
    for (const char* name : {"Monte Carlo", "Cruel"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Begin(name, 1));
        std::string hint;
        int pointers = 0;
        for (int press = 0; press < 300 && !gOptions.gameOver; ++press) {
            hint = AskHint();
            if (hint == kNone)
                break;
            if (hint != kTurn && hint != kDeal)
                continue;
            ++pointers;
            const std::string table = testsupport::TableText(*game);
            ClickStock();
            ASSERT_NE(testsupport::TableText(*game), table) << "press " << press;
        }
        EXPECT_GT(pointers, 0);
        EXPECT_TRUE(gOptions.gameOver || hint == kNone) << hint;
    }
}

TEST_F(HintProgress, AHintThatAutomaticPlayUndoesIsNoHint)
{
    // Klondike deal 2: 2S off its foundation would go straight back by automatic play.
    ASSERT_NE(Start("Klondike"), nullptr);
    winsearch::DealForLine(*game, 2);
    for (int i = 0; i < 2; ++i) {
        const std::string table = testsupport::TableText(*game);
        const std::string hint = AskHint();
        EXPECT_EQ(hint.find("foundation 0 to"), std::string::npos) << hint;
        if (hint.front() != '"') {
            EXPECT_NE(testsupport::TableText(*game), table) << hint;
        }
    }
}

TEST_F(HintProgress, CarryingCardsAboutComesToAnEnd)
{
    // Rank and File deal 1: two runs went round three columns with the stock full. A card
    // carried from pile to pile is not carried again until the game has got on, so that
    // followed, Hint deals the stock out.
    ASSERT_NE(Start("Rank and File"), nullptr);
    winsearch::DealForLine(*game, 1);
    std::string hint;
    for (int press = 0; press < 1000 && !gOptions.gameOver && !game->stocks[0]->IsEmpty();
         ++press) {
        hint = AskHint();
        if (hint == kNone)
            break;
        if (hint == kDeal || hint == kTurn)
            ClickStock();
    }
    EXPECT_TRUE(gOptions.gameOver || hint == kNone || game->stocks[0]->IsEmpty())
        << game->stocks[0]->GetCount() << " cards left in the stock";
}

TEST_F(HintProgress, GapsAndMontanaAreHinted)
{
    for (const char* name : {"Gaps", "Montana"}) {
        if (game != nullptr)
            CloseCurrent();
        ASSERT_NE(Start(name), nullptr);
        Deal(1);
        const std::string hint = AskHint();
        EXPECT_NE(hint.find("tableau"), std::string::npos) << name << ": " << hint;
    }
}

// A restarted deal is hinted as the fresh deal was: the tables of the play before the restart
// are forgotten, the first hint's and every later one's.
TEST_F(HintProgress, RestartForgetsTheTablesShown)
{
    for (const char* name : {"Klondike", "FreeCell", "Gaps"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Begin(name, 3));
        std::vector<std::string> fresh;
        for (int i = 0; i < 8; ++i)
            fresh.push_back(AskHint());
        game->RestartGame();
        std::vector<std::string> again;
        for (int i = 0; i < 8; ++i)
            again.push_back(AskHint());
        EXPECT_EQ(again, fresh);
    }
}

// The positions where Hint once dealt the stock out, said nothing, or carried piles about.
TEST_F(HintProgress, ALegalMoveComesBeforeTheStock)
{
    const struct {
        const char* game;
        int64_t deal;
        int presses; // each of them plays a move
    } rows[] = {
        {"Golf", 1, 1},          // a column card fits the waste
        {"Putt Putt", 1, 1},     //
        {"Spider", 14, 4},       // the fourth: 8C-7C onto 9C
        {"Forty Thieves", 4, 1}, // a club onto a club
        {"Scorpion", 5, 1},      //
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.game) + " deal " + std::to_string(row.deal));
        ASSERT_TRUE(Begin(row.game, row.deal));
        for (int press = 1; press <= row.presses; ++press) {
            const std::string hint = AskHint();
            EXPECT_NE(hint.front(), '"') << "press " << press;
        }
    }
}

// Followed, Hint never says that nothing is left while a card can go home, never carries a
// card from one foundation to another, and never carries a whole pile round the empty columns.
TEST_F(HintProgress, FollowedHintKeepsGettingOn)
{
    const struct {
        const char* game;
        int64_t deal;
        int presses;
    } rows[] = {{"EastHaven", 21, 40}, {"Klondike", 1, 40}, {"Klondike", 28, 200}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.game) + " deal " + std::to_string(row.deal));
        ASSERT_TRUE(Begin(row.game, row.deal));
        for (int press = 1; press <= row.presses && !gOptions.gameOver; ++press) {
            bool toEmpty = false;
            const std::string hint = AskHint();
            if (hint == kNone) {
                EXPECT_EQ(hintfollow::CardThatCanGoHome(*game), "") << "press " << press;
                break;
            }
            if (game->PointedPile() != nullptr) {
                ClickPointed();
                continue;
            }
            const kovMove played = LastMove();
            EXPECT_NE(played.from.kind, kovLocation::kFoundation)
                << "press " << press << " " << hint;
            if (played.kind == kovMove::kCardsMove && played.from.kind == kovLocation::kStore &&
                played.from.index == 0) {
                const kovPile* target =
                    game->PileAt(played.to.kind, static_cast<int32_t>(played.to.pile));
                toEmpty = target != nullptr &&
                          target->CardAt(0u)->serial == static_cast<int32_t>(played.value1);
            }
            EXPECT_FALSE(toEmpty) << "press " << press << ": " << hint
                                  << " carries a whole pile onto an empty one";
        }
    }
}

// The free-cell games: a move into an empty cell after which no card goes home waits behind the
// moves that keep the cells, and a card that goes back out of the cell it was carried into is
// carried again, not brought into play. Followed without an undo, Hint wins these deals; when
// every move was played in the search's order the cells filled early and none of them was won.
TEST_F(HintProgress, KeepingTheCellsFreeWinsDeals)
{
    const struct {
        const char* game;
        int64_t deal;
    } rows[] = {{"FreeCell", 16},
                {"Eight Off", 1},
                {"Forecell", 6},
                {"Seahaven Towers", 20},
                {"Double FreeCell", 11}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.game) + " deal " + std::to_string(row.deal));
        ASSERT_TRUE(Begin(row.game, row.deal));
        int played = 0;
        for (int press = 1; press <= 1000 && !game->IsGameWon(); ++press) {
            const uint32_t before = game->GetMoves()->GetCursor();
            game->Hint();
            if (game->GetMoves()->GetCursor() == before)
                break;
            ++played;
        }
        EXPECT_TRUE(game->IsGameWon()) << played << " moves hinted, then \"" << InfoText() << "\"\n"
                                       << testsupport::TableText(*game);
    }
}

// Gaps and Montana: once no gap takes a card, Hint points at the redeal, and its click lays
// the rows anew.
TEST_F(HintProgress, AtTheEndOfAPassHintPointsAtTheRedeal)
{
    for (const char* name : {"Gaps", "Montana"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Begin(name, 1));
        std::string hint;
        for (int press = 0; press < 300 && game->PointedPile() == nullptr; ++press)
            hint = AskHint();
        ASSERT_NE(game->PointedPile(), nullptr) << hint;
        EXPECT_EQ(game->PointedPile()->GetKind(), 0u);
        EXPECT_EQ(hint, "\" redeal the cards\" [? 0]");
        const std::string table = testsupport::TableText(*game);
        ClickPointed();
        EXPECT_NE(testsupport::TableText(*game), table);
        EXPECT_NE(AskHint(), kNone);
    }
}

// Aces Up: the discard is the game's main move; Hint points at the card a click discards.
TEST_F(HintProgress, AcesUpsDiscardIsPointedAt)
{
    ASSERT_NE(Start("Aces Up"), nullptr);
    winsearch::DealForLine(*game, 1);
    const std::string hint = AskHint();
    ASSERT_NE(game->PointedPile(), nullptr) << hint;
    EXPECT_EQ(game->PointedPile()->GetKind(), kovLocation::kStore) << hint;
    EXPECT_EQ(InfoText(), " click the marked card");
    uint32_t before = 0, after = 0;
    for (int32_t i = 0; i < game->storeCount; ++i)
        before += game->stores[i]->GetCount();
    ClickPointed();
    for (int32_t i = 0; i < game->storeCount; ++i)
        after += game->stores[i]->GetCount();
    EXPECT_EQ(after + 1, before);
}

// Asking Hint changes nothing of the game but the move it plays: a card the player marked
// stays marked when Hint plays no move.
TEST_F(HintProgress, TheMarkedCardIsKept)
{
    for (const char* name : {"Pyramid", "King Tut", "Baroness", "Monte Carlo"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Begin(name, 1));
        // Hint until it plays no pair, then mark a top card that pairs with none.
        for (int press = 0; press < 100 && !gOptions.gameOver; ++press) {
            const uint32_t cursor = game->GetMoves()->GetCursor();
            game->Hint();
            if (game->GetMoves()->GetCursor() == cursor)
                break;
        }
        kovPile* marked = nullptr;
        for (int32_t i = 0; i < game->storeCount && game->MarkedCount() == 0; ++i) {
            if (game->stores[i]->IsEmpty() || game->stores[i]->TopCard()->blocked)
                continue;
            const clPoint at = gamestests::PointOfTop(*game, game->stores[i]);
            game->OnMouseDown(at);
            game->OnMouseUp(at);
            marked = game->stores[i];
        }
        if (game->MarkedCount() == 0)
            continue;
        const std::string table = testsupport::TableText(*game);
        const uint32_t cursor = game->GetMoves()->GetCursor();
        game->Hint();
        if (game->GetMoves()->GetCursor() == cursor) {
            EXPECT_EQ(game->MarkedCount(), 1) << testsupport::CardName(marked->TopCard());
            EXPECT_EQ(testsupport::TableText(*game), table);
        }
    }
}

// A game opened from a saved file: the first Hint plays a move after the moves loaded and
// takes none of them back.
TEST_F(HintProgress, HintGoesOnFromALoadedLine)
{
    ASSERT_TRUE(Begin("Baker's Game", 2));
    ASSERT_NO_FATAL_FAILURE(PlayLine(
        "dT0.6>F0 dT2.6>T3 dT7.5>T5 dT7.4>T0 dT1.6>R0 dT2.5>T7 dT0.6>R1 dT0.5>R2 dR2.0>F2"));
    const std::string path = testing::TempDir() + "hint-loaded.quorvel";
    ASSERT_TRUE(game->WriteGameFile(path.c_str()));
    const uint32_t count = game->GetMoves()->GetCursor();
    CloseCurrent();
    ASSERT_NE(Start("Baker's Game"), nullptr);
    ASSERT_TRUE(game->LoadGame(path.c_str()));
    game->Resume();
    ASSERT_EQ(game->GetMoves()->GetCursor(), count);
    const std::string loaded = testsupport::TableText(*game);
    game->Hint();
    EXPECT_EQ(game->GetMoves()->GetCursor(), count + 1);
    game->Undo();
    EXPECT_EQ(testsupport::TableText(*game), loaded);
}

} // namespace
