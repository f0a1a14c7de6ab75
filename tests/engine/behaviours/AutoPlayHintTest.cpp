// Automatic play by type, the AutoPlay and AutoMove command tests, the Hint search and the
// special cards moves: on small tables where each rule shows, and on the dealt tables of a
// sweep where automatic play must end and every automatic or hinted move must be legal.

#include "support/GameHarness.h"
#include "support/LaidGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::LaidGame;

namespace {

// Eight tableau piles of six face-up cards and four reserves of one: many cards free at once.
const char kBusyLayout[] =
    "<LAYOUT><FOUNDATION count='4'/><TABLEAU count='8'><START count='6' face='top'/></TABLEAU>"
    "<RESERVE count='4'><START count='1'/></RESERVE></LAYOUT>";

class AutoPlayHints : public testsupport::GameHarness {
protected:
    LaidGame* Start(const std::string& body)
    {
        LoadRecord(body);
        gOptions.autosave = false;
        return StartGame<LaidGame>();
    }

    // Plays automatic moves until none is left; false when the game would not stop.
    static bool PlayOut(LaidGame& game, bool all)
    {
        for (int n = 0; n < 200; ++n)
            if (!game.AutoPlay(all))
                return true;
        return false;
    }

    // Replays the history from the deal through the legality test: every move must apply.
    static void ExpectReplayKeepsEveryMove(LaidGame& game)
    {
        const std::string table = game.Text();
        const uint32_t cursor = game.History()->GetCursor();
        game.Replay();
        EXPECT_EQ(game.History()->GetCursor(), cursor) << "a recorded move was illegal";
        EXPECT_EQ(game.Text(), table);
    }
};

TEST_F(AutoPlayHints, EveryTypeEndsWithLegalMovesOnEveryDeal)
{
    const char* const types[] = {"plain", "balanced", "wholesuit", "wholesequence", "reserves"};
    for (const char* type : types) {
        for (const bool all : {false, true}) {
            LaidGame* game =
                Start(std::string(kBusyLayout) + "<RULES><AUTOPLAY type='" + type + "'/></RULES>");
            ASSERT_NE(game, nullptr);
            for (int deal = 1; deal <= 30; ++deal) {
                SCOPED_TRACE(std::string(type) + (all ? " (all)" : "") + " deal " +
                             std::to_string(deal));
                gOptions.SetDeal(deal);
                game->StartDeal();
                ASSERT_TRUE(PlayOut(*game, all));
                // Nothing is left that the type would move.
                EXPECT_FALSE(game->AutoPlay(all));
                ExpectReplayKeepsEveryMove(*game);
            }
            CloseCurrent();
        }
    }
}

TEST_F(AutoPlayHints, TypesChooseTheCardsThatGoUp)
{
    const struct {
        const char* type;
        const char* table;
        const char* after;
    } cases[] = {
        // With a foundation still empty only Aces and Twos go up (balanced), so the Four waits.
        {"balanced", "F0=AH 2H 3H; T0=4H; T1=AS", "F0=AH 2H 3H; F1=AS; T0=4H"},
        {"plain", "F0=AH 2H 3H; T0=4H; T1=AS", "F0=AH 2H 3H 4H; F1=AS"},
        // Only the reserves' cards go up.
        {"reserves", "R0=AH; T0=AS", "F0=AH; T0=AS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        LaidGame* game = Start(std::string("<LAYOUT><FOUNDATION count='4'/><TABLEAU count='2'/>"
                                           "<RESERVE/></LAYOUT><RULES><AUTOPLAY type='") +
                               c.type + "'/></RULES>");
        ASSERT_NE(game, nullptr);
        game->Lay(c.table);
        EXPECT_TRUE(PlayOut(*game, false));
        EXPECT_EQ(game->Text(), game->TextOf(c.after));
        CloseCurrent();
    }
}

TEST_F(AutoPlayHints, BalancedPlayCountsRanksFromTheFoundationsBase)
{
    const struct {
        const char* name;
        uint32_t base;
        const char* table;
        const char* after;
    } cases[] = {
        // Base Seven: a King (13) and a Two (15) on top let cards up to 15 go; the Ace (14)
        // goes, the Three (16) waits for the King's pile.
        {"base seven", 7, "F0=7H 8H 9H TH JH QH KH; F1=7S 8S 9S TS JS QS KS AS 2S; T0=AH; T1=3S",
         "F0=7H 8H 9H TH JH QH KH AH; F1=7S 8S 9S TS JS QS KS AS 2S 3S"},
        {"base seven, Three waits", 7,
         "F0=7H 8H 9H TH JH QH KH; F1=7S 8S 9S TS JS QS KS AS 2S; T1=3S",
         "F0=7H 8H 9H TH JH QH KH; F1=7S 8S 9S TS JS QS KS AS 2S; T1=3S"},
        // A first foundation whose base is no rank counts from the Ace: Aces and Twos go
        // up while a foundation is empty, the Three waits.
        {"base any", kovRankAny, "T0=AH; T1=3S", "F0=AH; T1=3S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaidGame* game = Start("<LAYOUT><FOUNDATION count='2'/><TABLEAU count='2'/></LAYOUT>"
                               "<RULES><AUTOPLAY type='balanced'/></RULES>");
        ASSERT_NE(game, nullptr);
        for (int f = 0; f < 2; ++f) {
            game->foundations[f]->baseRank = c.base;
            game->foundations[f]->terminus = kovRankNone;
        }
        game->Lay(c.table);
        EXPECT_TRUE(PlayOut(*game, false));
        EXPECT_EQ(game->Text(), game->TextOf(c.after));
        CloseCurrent();
    }
}

TEST_F(AutoPlayHints, WholeRunsGoUpTogether)
{
    const char kSpades[] = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS";
    const char kMixed[] = "KS QH JS TH 9S 8H 7S 6H 5S 4H 3S 2H AS";
    const char kCovered[] = "[KS] QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS";
    const struct {
        const char* type;
        const char* run;
        bool goes;
    } cases[] = {
        {"wholesuit", kSpades, true},       {"wholesuit", kMixed, false},
        {"wholesequence", kMixed, true},    {"wholesuit", kCovered, false},
        {"wholesequence", kCovered, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ": " + c.run);
        LaidGame* game = Start(std::string("<CARDS decks='2'/><LAYOUT><FOUNDATION/><TABLEAU "
                                           "count='2'/></LAYOUT><RULES><AUTOPLAY type='") +
                               c.type + "'/></RULES>");
        ASSERT_NE(game, nullptr);
        // Foundations that take a whole King-to-Ace run, as in games of this kind.
        game->foundations[0]->baseRank = kovRankKing;
        game->foundations[0]->build = {kovSequenceDown, kovPatternNone, 1, 0, 13};
        game->foundations[0]->terminus = 1;
        game->stores[0]->move = {kovSequenceDown, kovPatternNone, 1, 0, 0};
        game->Lay(std::string("T0=[2C] ") + c.run + "; T1=9D");
        EXPECT_TRUE(PlayOut(*game, false));
        EXPECT_EQ(game->foundations[0]->GetCount(), c.goes ? 13u : 0u);
        CloseCurrent();
    }
}

TEST_F(AutoPlayHints, CommandsFollowTheAutoPlayType)
{
    // Without an AUTOPLAY element AutoMove stays off, even with an Ace free.
    LaidGame* none = Start("<LAYOUT><FOUNDATION/><TABLEAU/></LAYOUT>");
    ASSERT_NE(none, nullptr);
    none->Lay("T0=AS");
    EXPECT_FALSE(none->CanAutoMove());
    EXPECT_FALSE(none->SupportsAutoPlay());
    CloseCurrent();

    LaidGame* game = Start("<LAYOUT><FOUNDATION/><TABLEAU/></LAYOUT><RULES><AUTOPLAY/></RULES>");
    ASSERT_NE(game, nullptr);
    game->Lay("T0=AS");
    EXPECT_TRUE(game->CanAutoMove());
    EXPECT_TRUE(game->SupportsAutoPlay());
    // Holding Command suspends automatic play after moves.
    application.commandDown = true;
    EXPECT_FALSE(game->SupportsAutoPlay());
    application.commandDown = false;
    game->Lay("T0=2S");
    EXPECT_FALSE(game->CanAutoMove());
}

TEST_F(AutoPlayHints, HintsAreLegalAndTheSameForTheSameTable)
{
    const std::string body = std::string(kBusyLayout) + "<RULES><AUTOPLAY/></RULES>";
    for (int deal = 1; deal <= 30; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        std::vector<kovMove> runs[2];
        for (auto& run : runs) {
            LaidGame* game = Start(body);
            ASSERT_NE(game, nullptr);
            gOptions.SetDeal(deal);
            game->StartDeal();
            for (int n = 0; n < 8; ++n) {
                kovMove hint, again;
                if (!game->FindSuggestedMove(hint))
                    break;
                // Asked twice without playing it: the same move.
                ASSERT_TRUE(game->FindSuggestedMove(again));
                EXPECT_EQ(hint, again);
                EXPECT_TRUE(game->IsMoveLegal(hint));
                run.push_back(hint);
                game->Hint();
            }
            ExpectReplayKeepsEveryMove(*game);
            CloseCurrent();
        }
        EXPECT_TRUE(runs[0] == runs[1]) << "the same table gave another sequence of hints";
    }
}

TEST_F(AutoPlayHints, PairHintsOnlyBetweenKindsThatPair)
{
    LaidGame* game = Start("<LAYOUT><TABLEAU count='2'/><RESERVE/></LAYOUT>"
                           "<RULES><ACTION><TABLEAU quick='match13'/></ACTION></RULES>");
    ASSERT_NE(game, nullptr);
    game->Lay("T0=5C; T1=8D; R0=6H");
    kovMove hint;
    ASSERT_TRUE(game->FindSuggestedMove(hint));
    uint32_t a = 0, b = 0;
    ASSERT_TRUE(hint.GetCardPair(a, b));
    EXPECT_EQ(a, static_cast<uint32_t>(game->stores[0]->TopCard()->serial));
    EXPECT_EQ(b, static_cast<uint32_t>(game->stores[1]->TopCard()->serial));
}

TEST_F(AutoPlayHints, SwapAndVariantMovesAreRecognised)
{
    LaidGame* swap = Start("<LAYOUT><FOUNDATION count='2'/><TABLEAU/></LAYOUT>"
                           "<RULES><KLUDGE type='foundationswap'/></RULES>");
    ASSERT_NE(swap, nullptr);
    swap->foundations[0]->baseRank = 2;
    swap->foundations[1]->baseRank = 3;
    const kovLocation f0(kovLocation::kFoundation, 0, 0), f1(kovLocation::kFoundation, 1, 0);
    swap->Lay("F0=3H; F1=2S");
    EXPECT_TRUE(swap->IsFoundationSwap(f0, f1));
    EXPECT_FALSE(swap->IsFoundationSwapBack(f0, f1));
    EXPECT_FALSE(swap->IsFoundationSwap(f0, f0));
    swap->Lay("F0=2S; F1=3H");
    EXPECT_FALSE(swap->IsFoundationSwap(f0, f1));
    EXPECT_TRUE(swap->IsFoundationSwapBack(f0, f1));
    swap->Lay("F0=3H 4H; F1=2S");
    EXPECT_FALSE(swap->IsFoundationSwap(f0, f1)) << "only single cards change places";
    CloseCurrent();

    LaidGame* variant = Start("<LAYOUT><TABLEAU count='3'/><WASTE/></LAYOUT>"
                              "<RULES><KLUDGE type='tableaudiscard'/></RULES>");
    ASSERT_NE(variant, nullptr);
    const kovLocation from(kovLocation::kStore, 2, 0);
    EXPECT_TRUE(variant->IsVariantStoreMove(from, kovLocation(kovLocation::kStore, 0, 1)));
    EXPECT_FALSE(variant->IsVariantStoreMove(from, kovLocation(kovLocation::kStore, 0, 0)));
    EXPECT_FALSE(variant->IsVariantStoreMove(from, kovLocation(kovLocation::kWaste, 0, 1)));
}

} // namespace
