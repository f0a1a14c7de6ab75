// What play sets beside the cards is taken back with them: a card a memory rule turned down
// stays down when a later deal onto its pile is undone, and the direction a foundation builds
// in, which the rules set by its cards, does not reach into the next deal.

#include "support/GameHarness.h"
#include "support/LaidGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::LaidGame;

namespace {

class RulesSetInPlay : public testsupport::GameHarness {
protected:
    LaidGame* Start(const std::string& body)
    {
        LoadRecord(body);
        gOptions.autosave = false;
        return StartGame<LaidGame>();
    }

    static void ExpectReplays(LaidGame& game)
    {
        const std::string now = game.Text();
        EXPECT_TRUE(game.VerifyMoves()) << now;
        game.Replay();
        EXPECT_EQ(game.Text(), now);
    }
};

// A pyramid's layout played by the memory rule: the waste shows its cards face up, and a card
// the rule turned down on it is turned up again by the next card dealt onto it.
const char* const kMemoryPyramid =
    "<LAYOUT><TABLEAU count='2'><TARGET default='false'/><FILL default='false'/>"
    "<POSITION type='across' x='0' y='0'/></TABLEAU>"
    "<STOCK><PILE face='down'/><POSITION x='0' y='2'/></STOCK>"
    "<WASTE><PILE face='up'/><POSITION x='1.2' y='2'/></WASTE></LAYOUT>"
    "<RULES><ACTION><STOCK quick='dealstocktowaste' empty='refreshstock' limit='2'/>"
    "<TABLEAU quick='revealmatchrank'/><WASTE quick='revealmatchrank'/></ACTION>"
    "<UPDATE type='pyramid'/></RULES>";

TEST_F(RulesSetInPlay, UndoingADealOntoACardTheMemoryRuleTurnedDownLeavesItDown)
{
    LaidGame* game = Start(kMemoryPyramid);
    ASSERT_NE(game, nullptr);
    game->Lay("T0=5C; T1=[9D]; S0=[2H] [3H]; W0=8S");
    // The five and the eight do not match: both are turned down, and the nine up.
    game->currentPile = game->stores[1];
    game->ClickRevealMatchRank();
    const std::string turned = game->TextOf("T0=[5C]; T1=9D; S0=[2H] [3H]; W0=[8S]");
    ASSERT_EQ(game->Text(), turned);
    // The three dealt onto the eight turns it up with the waste's face, as the replay does.
    game->currentPile = game->stocks[0];
    game->DoStockAction(kovActionDealStockToWaste);
    EXPECT_EQ(game->Text(), game->TextOf("T0=[5C]; T1=9D; S0=[2H]; W0=8S 3H"));
    ExpectReplays(*game);
    game->Undo();
    EXPECT_EQ(game->Text(), turned);
    ExpectReplays(*game);
    game->Redo();
    EXPECT_EQ(game->Text(), game->TextOf("T0=[5C]; T1=9D; S0=[2H]; W0=8S 3H"));
    ExpectReplays(*game);
}

TEST_F(RulesSetInPlay, TheDirectionAFoundationTakesInPlayEndsWithTheDeal)
{
    // Foundations dealt a card each, without a base of their own: the deal takes the base from
    // the card and ends the sequence by the direction the foundation builds in.
    struct Case {
        const char* update;
        const char* played; // a table on which the rule turns the first foundation round
    };
    const Case cases[] = {
        {"kleinenapoleon", "F0=7C 6C; F1=9D"},
        {"britishsquare", "F0=AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC KC; F1=9D"},
        {"solidsquare", "F0=AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC KC; F1=9D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        const std::string body =
            std::string("<CARDS decks='2'/><LAYOUT><FOUNDATION count='2'>"
                        "<PILE size='26' base='none'/><START count='1'/></FOUNDATION>"
                        "<TABLEAU count='4'><START count='3'/></TABLEAU></LAYOUT>"
                        "<RULES><UPDATE type='") +
            c.update + "'/></RULES>";
        const auto ends = [](const LaidGame& game) {
            std::vector<uint32_t> found;
            for (int32_t f = 0; f < game.foundationCount; ++f)
                found.push_back(game.foundations[f]->terminus);
            return found;
        };
        LaidGame* fresh = Start(body);
        ASSERT_NE(fresh, nullptr);
        gOptions.deal = 7;
        fresh->Lay("");
        const std::vector<uint32_t> dealt = ends(*fresh);
        CloseCurrent();

        LaidGame* game = Start(body);
        ASSERT_NE(game, nullptr);
        game->Lay(c.played);
        ASSERT_NE(game->foundations[0]->build.sequence, kovSequenceUp) << "the rule turned nothing";
        gOptions.deal = 7;
        game->Lay("");
        EXPECT_EQ(ends(*game), dealt);
        CloseCurrent();
    }
}

} // namespace
