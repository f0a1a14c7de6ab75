// What the game records itself must replay: a player's own games file may put any rule code on
// any layout, and whatever the rules then do, every card stays in play (or leaves it by a
// recorded move), the history the game wrote verifies and replays to the table the player
// sees, and a new deal starts from the rules the definition gives.

#include "support/GameHarness.h"
#include "support/CardNames.h"
#include "support/LaidGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::LaidGame;

namespace {

class RecordedHistory : public testsupport::GameHarness {
protected:
    LaidGame* Start(const std::string& body)
    {
        LoadRecord(body);
        gOptions.autosave = false;
        return StartGame<LaidGame>();
    }

    // The history verifies from the deal, and its replay gives the table seen now.
    static void ExpectReplays(LaidGame& game)
    {
        const std::string now = game.Text();
        EXPECT_TRUE(game.VerifyMoves()) << now;
        game.Replay();
        EXPECT_EQ(game.Text(), now);
    }

    static uint32_t CardsOnTable(const LaidGame& game)
    {
        uint32_t n = 0;
        for (int32_t p = 0; p < game.pileCount; ++p)
            n += game.piles[p]->GetCount();
        return n;
    }

    void Play(LaidGame& game, const char* from, const char* to)
    {
        kovMove move = game.CardsMove(from, -1, to);
        game.ExecuteMove(&move, false);
    }
};

TEST_F(RecordedHistory, ACruelRedealOfOneCardPilesGivesEachPileItsCardBack)
{
    LaidGame* game = Start("<LAYOUT><TABLEAU count='6'><PILE size='1'/></TABLEAU></LAYOUT>");
    ASSERT_NE(game, nullptr);
    const char* table = "T0=AC; T1=2C; T2=3C; T3=4C; T4=5C; T5=6C";
    game->Lay(table);
    game->DoStockAction(kovActionRedealCruel);
    EXPECT_EQ(game->Text(), game->TextOf(table));
    EXPECT_EQ(CardsOnTable(*game), 6u);
    ExpectReplays(*game);
}

TEST_F(RecordedHistory, ARowRedealOfAFullTableKeepsEveryCard)
{
    // Four rows of thirteen one-card piles and no gap: each row keeps a gap after the redeal,
    // and the cards those gaps held find other room.
    std::string rows;
    for (const char* y : {"0", "1.1", "2.2", "3.3"})
        rows += std::string("<TABLEAU count='13'><PILE size='1'/><START count='1'/>"
                            "<POSITION type='across' y='") +
                y + "'/></TABLEAU>";
    LoadRecord("<LAYOUT>" + rows +
               "<SYMBOL/></LAYOUT><RULES><ACTION><SYMBOL action='redealmontana' limit='2'/>"
               "</ACTION></RULES>");
    auto* game = StartGame<kovSolitaireGame>();
    ASSERT_NE(game, nullptr);
    game->DoStockAction(kovActionRedealMontana);
    uint32_t onTable = 0;
    for (int32_t p = 0; p < game->pileCount; ++p)
        onTable += game->piles[p]->GetCount();
    EXPECT_EQ(onTable, 52u);
    EXPECT_TRUE(game->VerifyMoves());
}

TEST_F(RecordedHistory, AFillTheLegalityRuleRefusesIsNotMade)
{
    // While the stock holds a card, a space takes no card from a reserve: the fill waits.
    LaidGame* game = Start("<LAYOUT><STOCK/><TABLEAU count='2'/><RESERVE/></LAYOUT><RULES>"
                           "<FORCE action='fillspacefromreserve'/><LEGALITY type='littleforty'/>"
                           "</RULES>");
    ASSERT_NE(game, nullptr);
    game->Lay("S0=KC; T0=9H; T1=TH; R0=2C");
    Play(*game, "T0", "T1");
    EXPECT_EQ(game->Text(), game->TextOf("S0=KC; T1=TH 9H; R0=2C"));
    ExpectReplays(*game);
}

TEST_F(RecordedHistory, AFillOfSeveralCardsStopsWhereTheSpaceTakesNoMore)
{
    // The space builds down in suit: the waste's second card, a king on a five, is not made.
    LaidGame* game = Start("<LAYOUT><STOCK/><TABLEAU count='2'><BUILD type='downinsuit'/>"
                           "</TABLEAU><WASTE/></LAYOUT><RULES>"
                           "<FORCE action='fillspacefromwastestock4'/></RULES>");
    ASSERT_NE(game, nullptr);
    game->Lay("T0=9H; T1=TH; S0=JC QC; W0=KC 5D");
    Play(*game, "T0", "T1");
    EXPECT_EQ(game->Text(), game->TextOf("T0=5D; T1=TH 9H; S0=JC QC; W0=KC"));
    ExpectReplays(*game);
}

TEST_F(RecordedHistory, FoursomeWithOneReserveTakesNoCardAlone)
{
    LaidGame* game = Start("<LAYOUT><TABLEAU count='2'/><RESERVE/></LAYOUT><RULES><ACTION>"
                           "<RESERVE quick='forcemove'/></ACTION><FORCE action='foursome'/>"
                           "</RULES>");
    ASSERT_NE(game, nullptr);
    game->Lay("T0=9H; T1=TH; R0=5C 7D");
    Play(*game, "T0", "T1");
    EXPECT_EQ(game->Text(), game->TextOf("T1=TH 9H; R0=5C 7D"));
    ExpectReplays(*game);
}

TEST_F(RecordedHistory, TheStockDealsItsKingsAndFaceCardsUnderTheKingRules)
{
    for (const char* legality : {"kingsway", "kingsinthecorners"}) {
        SCOPED_TRACE(legality);
        LaidGame* game = Start(std::string("<LAYOUT><STOCK/><WASTE/><TABLEAU/></LAYOUT><RULES>"
                                           "<ACTION><STOCK quick='dealstocktowaste'/></ACTION>"
                                           "<LEGALITY type='") +
                               legality + "'/></RULES>");
        ASSERT_NE(game, nullptr);
        game->Lay("S0=3D KC; T0=QH");
        game->DoStockAction(kovActionDealStockToWaste);
        EXPECT_EQ(game->Text(), game->TextOf("S0=3D; W0=KC; T0=QH"));
        ExpectReplays(*game);
        CloseCurrent();
    }
}

TEST_F(RecordedHistory, AMatchIsMadeOnTheTopOfItsPile)
{
    // A drop over a pile's top card names that card's place; the move that is recorded puts
    // the cards on top, so that undo takes back those cards alone.
    struct Case {
        const char* legality;
        const char* layout;
        const char* table;
        const char* from;
        int index;
        const char* to;
    };
    const Case cases[] = {
        {"sticko", "<TABLEAU/><WASTE/>", "T0=6D 5S; W0=9C 5D", "T0", -1, "W0"},
        {"accordion", "<TABLEAU count='2'/>", "T0=9C 5D; T1=5S", "T1", 0, "T0"},
        {"junction", "<TABLEAU/><FOUNDATION/>", "T0=7H; F0=5C AH", "T0", -1, "F0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legality);
        LaidGame* game = Start(std::string("<LAYOUT>") + c.layout +
                               "</LAYOUT><RULES><LEGALITY type='" + c.legality + "'/></RULES>");
        ASSERT_NE(game, nullptr);
        game->Lay(c.table);
        const std::string before = game->Text();
        kovMove over = game->CardsMove(c.from, c.index, c.to);
        over.to.index -= 1;
        EXPECT_FALSE(game->IsMoveLegal(over));
        kovMove onTop = game->CardsMove(c.from, c.index, c.to);
        ASSERT_TRUE(game->IsMoveLegal(onTop));
        game->ExecuteMove(&onTop, false);
        game->Undo();
        EXPECT_EQ(game->Text(), before);
        CloseCurrent();
    }
}

TEST_F(RecordedHistory, TheGapsRulesTakeOutAcesAloneAndUndoBringsThemBack)
{
    for (const char* update : {"gaps", "freeparking"}) {
        SCOPED_TRACE(update);
        LaidGame* game = Start(std::string("<LAYOUT><TABLEAU count='3'><MOVE type='any' max='1'/>"
                                           "</TABLEAU></LAYOUT><RULES><UPDATE type='") +
                               update + "'/></RULES>");
        ASSERT_NE(game, nullptr);
        // The ace under a card stays; alone on a space it leaves play.
        game->Lay("T0=AC 5D; T1=KH AS");
        EXPECT_EQ(game->Text(), game->TextOf("T0=AC 5D; T1=KH AS"));
        Play(*game, "T1", "T2");
        EXPECT_EQ(game->Text(), game->TextOf("T0=AC 5D; T1=KH"));
        game->Undo();
        EXPECT_EQ(game->Text(), game->TextOf("T0=AC 5D; T1=KH AS"));
        CloseCurrent();
    }
}

TEST_F(RecordedHistory, OpeningPacksReplaysToTheSameTable)
{
    // The waste's marker remembers the open column; a replay starts from the deal's marker.
    LoadRecord("<LAYOUT><STOCK/><WASTE/><TABLEAU count='13'><START count='1'/></TABLEAU>"
               "<RESERVE count='3'><START count='1'/></RESERVE></LAYOUT><RULES><ACTION>"
               "<STOCK quick='openpack'/></ACTION></RULES>");
    auto* game = StartGame<kovSolitaireGame>();
    ASSERT_NE(game, nullptr);
    for (int64_t deal = 1; deal <= 3; ++deal) {
        SCOPED_TRACE(deal);
        gOptions.deal = deal;
        game->StartDeal();
        for (int click = 0; click < 3; ++click)
            game->DoStockAction(kovActionOpenPack);
        const std::string now = testsupport::TableText(*game);
        EXPECT_TRUE(game->VerifyMoves());
        game->Replay();
        EXPECT_EQ(testsupport::TableText(*game), now);
    }
}

TEST_F(RecordedHistory, OpeningPacksLeavesTheNewTopCardsFreeToMove)
{
    // A reserve whose cards below the top are held: the open column takes the reserve's top
    // card, and the card beneath it must come free as an undo that lays the pile back frees it.
    // Once the stock is out, the reserve gets no card back from a newly opened column.
    LoadRecord("<LAYOUT><STOCK/><WASTE/><TABLEAU count='13'><START count='1'/></TABLEAU>"
               "<RESERVE><START count='3'/><MOVE type='any' max='1'/></RESERVE></LAYOUT><RULES>"
               "<ACTION><STOCK quick='openpack'/></ACTION></RULES>");
    auto* game = StartGame<kovSolitaireGame>();
    ASSERT_NE(game, nullptr);
    for (int click = 0; click < 52; ++click) {
        SCOPED_TRACE(click);
        game->DoStockAction(kovActionOpenPack);
        const kovPile* reserve = game->reserves[0];
        if (!reserve->IsEmpty()) {
            ASSERT_FALSE(reserve->TopCard()->blocked) << testsupport::TableText(*game);
        }
    }
}

TEST_F(RecordedHistory, IndianPatienceRulesOfAPileEndWithTheDeal)
{
    LoadRecord("<LAYOUT><STOCK/><WASTE/><FOUNDATION count='4'/><TABLEAU count='4'>"
               "<START count='3' face='down'/><BUILD type='upinsuit'/></TABLEAU></LAYOUT><RULES>"
               "<ACTION><STOCK quick='dealstocktowaste'/></ACTION>"
               "<FORCE action='indianpatience'/></RULES>");
    auto* game = StartGame<kovSolitaireGame>();
    ASSERT_NE(game, nullptr);
    const kovPileRule dealt = game->stores[0]->build;
    gOptions.confirm = false;
    game->DoStockAction(kovActionDealStockToWaste);
    EXPECT_NE(game->stores[0]->build.sequence, dealt.sequence) << "the rule rewrote the pile";
    game->RestartGame();
    for (int32_t i = 0; i < game->storeCount; ++i)
        EXPECT_EQ(game->stores[i]->build.sequence, dealt.sequence) << "tableau " << i;
}

TEST_F(RecordedHistory, TheMemoryGamePairsOnlyTheCardsOfItsOwnPiles)
{
    // The foundation's five is face up but no card of the game: the tableau's fives pair.
    LaidGame* game = Start("<LAYOUT><FOUNDATION/><TABLEAU count='3'/></LAYOUT><RULES><ACTION>"
                           "<TABLEAU quick='revealmatchrank'/></ACTION></RULES>");
    ASSERT_NE(game, nullptr);
    game->Lay("F0=5C; T0=5D; T1=5H; T2=[9S]");
    game->currentPile = game->stores[2];
    game->ClickRevealMatchRank();
    EXPECT_EQ(game->Text(), game->TextOf("F0=5C; T2=9S"));
    ExpectReplays(*game);
}

} // namespace
