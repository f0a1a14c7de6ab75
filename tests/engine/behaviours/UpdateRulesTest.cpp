// The UPDATE rules on tables laid card by card: the move and build limits, the blocked cards,
// the bases and markers of empty piles, the build directions and the stock's actions that each
// rule works out from the cards.

#include "support/GameHarness.h"
#include "support/LaidGame.h"
#include "support/StackedTable.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using testsupport::DealtGame;
using testsupport::Table;

namespace {

kovPile* PileNamed(DealtGame& game, const std::string& name)
{
    const int index = std::stoi(name.substr(1));
    switch (name[0]) {
        case 'S': return index < game.stockCount ? game.stocks[index] : nullptr;
        case 'F': return index < game.foundationCount ? game.foundations[index] : nullptr;
        case 'T': return index < game.storeCount ? game.stores[index] : nullptr;
        case 'R': return index < game.reserveCount ? game.reserves[index] : nullptr;
        case 'W': return index < game.wasteCount ? game.wastes[index] : nullptr;
        default: return nullptr;
    }
}

// A game with the rule, its table laid ("T0=KS QS; R1=AH") and the rule applied.
struct Ruled : DealtGame {
    Ruled(const char* rule, const std::string& layout, const std::string& cards = "")
        : DealtGame(cards + "<LAYOUT>" + layout + "</LAYOUT><RULES><UPDATE type='" + rule +
                    "'/></RULES>")
    {
        EXPECT_FALSE(refused) << rule;
    }
    Ruled& Lay(const std::string& piles)
    {
        Table table(*this);
        std::istringstream entries(piles);
        for (std::string entry; std::getline(entries, entry, ';');) {
            const size_t eq = entry.find('=');
            std::string name = entry.substr(0, eq);
            name.erase(0, name.find_first_not_of(' '));
            kovPile* pile = PileNamed(*this, name);
            EXPECT_NE(pile, nullptr) << name;
            if (pile != nullptr)
                table.Put(pile, entry.substr(eq + 1));
        }
        DoUpdate();
        return *this;
    }
    kovPile* T(int i) { return stores[i]; }
    kovPile* F(int i) { return foundations[i]; }
    kovPile* R(int i) { return reserves[i]; }
};

bool GivesTo(kovPile* pile, uint32_t kind, uint32_t index)
{
    return pile->CanGiveTo(kovLocation(kind, index, 0));
}

} // namespace

TEST(UpdateRules, MoveAndBuildLimits)
{
    // Two free reserves and one space: six cards move, three go onto the space.
    Ruled freecell("freecell", "<TABLEAU count='3'/><RESERVE count='4'/>");
    freecell.Lay("R0=AH; R1=AS; T1=5C; T2=6C");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(freecell.T(i)->move.max, 6u) << i;
    EXPECT_EQ(freecell.T(0)->build.max, 3u);
    EXPECT_EQ(freecell.T(1)->build.max, 6u);
    // A space whose base takes nothing is no free space.
    freecell.T(0)->baseRank = 0;
    freecell.DoUpdate();
    EXPECT_EQ(freecell.T(1)->move.max, 3u);

    Ruled sea("seatowers", "<TABLEAU count='2'/><RESERVE count='2'/>");
    sea.Lay("R0=AH; R1=AS; T0=5C");
    EXPECT_EQ(sea.T(0)->move.max, 1u);
    EXPECT_EQ(sea.T(1)->build.max, 1u);
    sea.Lay("T0=5C");
    EXPECT_EQ(sea.T(0)->move.max, 3u);

    // Only the fifth pile on.
    Ruled antares("antares", "<TABLEAU count='6'><MOVE max='1'/></TABLEAU><RESERVE count='2'/>");
    antares.Lay("R0=AH");
    EXPECT_EQ(antares.T(3)->move.max, 1u);
    EXPECT_EQ(antares.T(4)->move.max, 2u);
    EXPECT_EQ(antares.T(5)->move.max, 2u);

    Ruled eight("eightbyeight", "<TABLEAU count='2'/>");
    eight.Lay("T0=5C");
    EXPECT_EQ(eight.T(0)->build.max, 0u);
    EXPECT_EQ(eight.T(1)->build.max, 1u);
    Ruled flow("flow", "<RESERVE count='2'/>");
    flow.Lay("R1=5C");
    EXPECT_EQ(flow.R(0)->build.max, 1u);
    EXPECT_EQ(flow.R(1)->build.max, 0u);

    // A harp pile resting on a king moves only as a whole; the king is free.
    Ruled harp("harp", "<TABLEAU count='2'/>");
    harp.Lay("T0=[5C] KH QS; T1=[4C] 9H 8S");
    EXPECT_EQ(harp.T(0)->move.max, 0u);
    EXPECT_EQ(harp.T(0)->CardAt(1)->blocked, 0);
    EXPECT_EQ(harp.T(1)->move.max, 1u);

    // Scorpion towers: in-suit runs on top move whole; kings only on spaces until every king
    // of the pack rests at the bottom of a pile.
    Ruled scorpion("scorpiontowers", "<TABLEAU count='4'/><RESERVE/>");
    scorpion.Lay("R0=2D; T0=5C KH QH JH; T1=KS; T2=KC; T3=KD");
    EXPECT_EQ(scorpion.T(0)->move.max, 3u);
    EXPECT_EQ(scorpion.T(1)->baseRank, 13u);
    EXPECT_EQ(scorpion.T(1)->marker, 15u);
    scorpion.Lay("R0=2D; T0=KH QH JH; T1=KS; T2=KC; T3=KD");
    EXPECT_EQ(scorpion.T(0)->move.max, 3u);
    EXPECT_EQ(scorpion.T(0)->baseRank, 14u);
    EXPECT_EQ(scorpion.T(0)->marker, 2u);

    // Trapdoor: the limit grows with an in-suit run on top of the pile.
    Ruled trapdoor("trapdoor", "<TABLEAU count='2'/><RESERVE/>");
    trapdoor.Lay("R0=2D; T0=9C 5H 4H 3H; T1=6S");
    EXPECT_EQ(trapdoor.T(0)->move.max, 3u);
    EXPECT_EQ(trapdoor.T(1)->move.max, 1u);
    trapdoor.Lay("T0=9C 5H 4H 3H");
    EXPECT_EQ(trapdoor.T(0)->move.max, 2u * 2u + 0u);
    EXPECT_EQ(trapdoor.T(1)->build.max, 2u);
}

TEST(UpdateRules, BlockedCards)
{
    // Pyramid: a top card covered by a later pile's top card is blocked.
    Ruled pyramid("pyramid",
                  "<TABLEAU><POSITION x='1' y='1'/></TABLEAU><TABLEAU><POSITION x='1.5' y='1.5'/>"
                  "</TABLEAU><TABLEAU><POSITION x='4' y='1'/></TABLEAU>");
    pyramid.Lay("T0=5C; T1=6C; T2=7C");
    EXPECT_EQ(pyramid.T(0)->TopCard()->blocked, 1);
    EXPECT_EQ(pyramid.T(1)->TopCard()->blocked, 0);
    EXPECT_EQ(pyramid.T(2)->TopCard()->blocked, 0);
    pyramid.Lay("T0=5C; T2=7C");
    EXPECT_EQ(pyramid.T(0)->TopCard()->blocked, 0);

    // Knitting pairs: a 6 x 6 grid; a card is free at an edge row or beside a space above or
    // below it, a sideways card at an edge column or beside a space left or right.
    Ruled grid("knittingpairs", "<TABLEAU count='36'/>");
    std::string piles;
    const char* names[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"};
    for (int i = 0; i < 36; ++i)
        piles += std::string(i ? "; " : "") + "T" + std::to_string(i) + "=" + names[i % 13] +
                 "CDHS"[i / 13];
    grid.Lay(piles);
    EXPECT_EQ(grid.T(3)->BottomCard()->blocked, 0);  // first row
    EXPECT_EQ(grid.T(33)->BottomCard()->blocked, 0); // last row
    EXPECT_EQ(grid.T(7)->BottomCard()->blocked, 1);
    grid.T(13)->Clear();
    grid.T(6)->rotated = 1;
    grid.T(9)->rotated = 1;
    grid.DoUpdate();
    EXPECT_EQ(grid.T(7)->BottomCard()->blocked, 0); // the space below
    EXPECT_EQ(grid.T(6)->BottomCard()->blocked, 0); // sideways in the first column
    EXPECT_EQ(grid.T(9)->BottomCard()->blocked, 1); // sideways, both sides taken
}

TEST(UpdateRules, BasesAndMarkers)
{
    // Darwin: spaces take kings until the stock is empty, then anything.
    Ruled darwin("darwin", "<STOCK/><TABLEAU count='2'/>");
    darwin.Lay("S0=5C; T0=6C");
    EXPECT_EQ(darwin.T(1)->baseRank, 13u);
    EXPECT_EQ(darwin.T(1)->marker, 15u);
    darwin.Lay("T0=6C");
    EXPECT_EQ(darwin.T(1)->baseRank, 14u);
    EXPECT_EQ(darwin.T(1)->marker, 2u);

    // Double fives: a five as the first foundation's base; the dynamic foundations follow it
    // and the stock and waste offer the double-fives deal.
    Ruled fives("doublefives",
                "<STOCK/><FOUNDATION><PILE base='any'/></FOUNDATION><FOUNDATION count='2'>"
                "<PILE base='dynamic'/></FOUNDATION><WASTE/>");
    fives.Lay("F0=5H");
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(fives.F(f)->baseRank, 5u) << f;
        EXPECT_EQ(fives.F(f)->marker, 7u) << f;
    }
    EXPECT_EQ(fives.stockQuick, 48u);
    EXPECT_EQ(fives.wasteQuick, 48u);
    EXPECT_EQ(fives.stockEmpty, 0u); // the stock cannot be redealt
    fives.Lay("");
    EXPECT_EQ(fives.F(0)->baseRank, 14u);
    EXPECT_EQ(fives.F(1)->baseRank, 17u);
    EXPECT_EQ(fives.F(1)->marker, 2u);
    EXPECT_EQ(fives.stockQuick, 0u);

    Ruled dutchess("dutchess", "<FOUNDATION count='3'/>");
    dutchess.Lay("");
    EXPECT_EQ(dutchess.F(0)->marker, 2u);
    EXPECT_EQ(dutchess.F(2)->marker, 17u);
    // A foundation already holding cards stops the derived bases after it.
    dutchess.Lay("F0=9C; F2=3D");
    EXPECT_EQ(dutchess.F(0)->baseRank, 9u);
    EXPECT_EQ(dutchess.F(1)->baseRank, 9u);
    EXPECT_EQ(dutchess.F(2)->baseRank, 17u);

    // Gaps: aces leave play; a space right of a king or of another space takes nothing, one
    // right of the seven of hearts takes the eight of hearts.
    Ruled gaps("gaps", "<TABLEAU><PILE base='2'/></TABLEAU><TABLEAU count='4'/>");
    gaps.Lay("T0=7H; T2=KS; T4=AD");
    EXPECT_EQ(gaps.T(1)->baseRank, 8u);
    EXPECT_EQ(gaps.T(1)->emptySuit, 4u);
    EXPECT_EQ(gaps.T(3)->baseRank, 0u);
    EXPECT_TRUE(gaps.T(4)->IsEmpty());
    EXPECT_EQ(gaps.T(4)->baseRank, 0u);
    EXPECT_EQ(gaps.T(0)->baseRank, 2u);

    // An ace alone leaves play; one under another card stays, or that card would leave too.
    Ruled parking("freeparking", "<TABLEAU count='3'/>");
    parking.Lay("T0=AH 5C; T1=5D AS; T2=AC");
    EXPECT_EQ(parking.T(0)->GetCount(), 2u);
    EXPECT_EQ(parking.T(1)->GetCount(), 2u);
    EXPECT_TRUE(parking.T(2)->IsEmpty());

    Ruled milligan("missmilligan", "<STOCK/><RESERVE/>");
    milligan.Lay("S0=5C");
    EXPECT_EQ(milligan.R(0)->baseRank, 0u);
    EXPECT_EQ(milligan.R(0)->marker, 18u);
    milligan.Lay("");
    EXPECT_EQ(milligan.R(0)->baseRank, 14u);
    EXPECT_EQ(milligan.R(0)->marker, 2u);

    // Moojub: foundations in rows of four; the row after the first empty foundation opens.
    Ruled moojub("moojub", "<FOUNDATION count='12'/><RESERVE/>");
    moojub.Lay("R0=2C; F0=AH; F1=AS; F2=AD; F3=AC");
    for (int f = 4; f < 8; ++f)
        EXPECT_EQ(moojub.F(f)->marker, 2u) << f;
    for (int f = 8; f < 12; ++f)
        EXPECT_EQ(moojub.F(f)->marker, 16u) << f;
    moojub.Lay("R0=2C");
    EXPECT_EQ(moojub.F(4)->marker, 16u);
}

TEST(UpdateRules, ANewDealStartsFromTheDefinitionsBasesWhateverTheRuleSetInPlay)
{
    // The first foundation takes its base from the card dealt to it. Emptied in play, the
    // foundations take any card, and then the base of the card the first one takes (terrace);
    // the next deal derives the base from its own card again, as a fresh game does.
    const char* const layout =
        "<STOCK/><FOUNDATION><PILE base='none'/><START count='1'/></FOUNDATION>"
        "<FOUNDATION count='3'><PILE base='foundation'/></FOUNDATION>"
        "<TABLEAU count='2'><START count='1'/></TABLEAU><RESERVE/><WASTE/>";
    const auto deal = [](Ruled& game, int64_t number) {
        game.Deal(number);
        game.DoUpdate();
    };
    Ruled game("terrace", layout);
    deal(game, 1);
    game.Lay("");
    ASSERT_EQ(game.F(0)->baseRank, 14u);
    game.Lay("F0=3C");
    ASSERT_EQ(game.F(0)->baseRank, 3u);
    deal(game, 2);

    Ruled fresh("terrace", layout);
    deal(fresh, 2);
    EXPECT_EQ(fresh.F(0)->baseRank, static_cast<uint32_t>(fresh.F(0)->BottomCard()->GetRank()));
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(game.F(f)->baseRank, fresh.F(f)->baseRank) << f;
        EXPECT_EQ(game.F(f)->marker, fresh.F(f)->marker) << f;
        EXPECT_EQ(game.F(f)->terminus, fresh.F(f)->terminus) << f;
    }
}

TEST(UpdateRules, BuildDirections)
{
    Ruled square("britishsquare",
                 "<FOUNDATION count='3'><PILE size='26'/></FOUNDATION>"
                 "<TABLEAU count='3'/>",
                 "<CARDS decks='2'/>");
    square.Lay("F0=AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH; "
               "F1=AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS KS; F2=AD; "
               "T0=5C; T1=5D 6D 7D; T2=7C 6C");
    EXPECT_EQ(square.F(0)->build.sequence, 4u);
    EXPECT_EQ(square.F(1)->build.sequence, 3u);
    EXPECT_EQ(square.F(2)->build.sequence, 2u);
    EXPECT_EQ(square.T(0)->build.sequence, 5u);
    EXPECT_EQ(square.T(1)->build.sequence, 2u);
    EXPECT_EQ(square.T(2)->build.sequence, 3u);

    Ruled golf("golf", "<WASTE/>");
    const struct {
        const char* waste;
        uint32_t sequence;
    } golfCases[] = {{"W0=KH", 0}, {"W0=AH", 2}, {"W0=7H", 5}, {"", 5}};
    for (const auto& c : golfCases)
        EXPECT_EQ(golf.Lay(c.waste).wastes[0]->build.sequence, c.sequence) << c.waste;

    Ruled wheel("greatwheel", "<STOCK/><TABLEAU/>");
    EXPECT_EQ(wheel.Lay("S0=5C").T(0)->build.sequence, 0u);
    EXPECT_EQ(wheel.Lay("").T(0)->build.sequence, 3u);
    EXPECT_EQ(wheel.T(0)->build.pattern, 1u);

    Ruled klein("kleinenapoleon", "<FOUNDATION count='2'/>");
    EXPECT_EQ(klein.Lay("F0=5C").F(1)->build.sequence, 5u);
    EXPECT_EQ(klein.Lay("F0=5C; F1=5H 6H").F(0)->build.sequence, 2u);
    EXPECT_EQ(klein.Lay("F1=5H 4H").F(0)->build.sequence, 3u);

    Ruled quilt("crazyquilt", "<WASTE/>");
    EXPECT_EQ(quilt.Lay("W0=AH").wastes[0]->build.sequence, 2u);
    EXPECT_EQ(quilt.Lay("W0=KH").wastes[0]->build.sequence, 3u);

    // Numeration: a tableau whose top card has the suit of a foundation of the first half
    // moves by that foundation's step.
    Ruled numeration("numeration",
                     "<FOUNDATION><BUILD step='3'/></FOUNDATION><FOUNDATION/><TABLEAU count='2'/>");
    numeration.Lay("F0=AH; T0=5C 7H; T1=7C");
    EXPECT_EQ(numeration.T(0)->move.step, 3u);
    EXPECT_EQ(numeration.T(1)->move.step, 1u);
}

TEST(UpdateRules, StockActionsAndFilters)
{
    Ruled castles("twocastles", "<STOCK/><TABLEAU count='3'/>");
    castles.Lay("S0=[5C] [6C] [7C]");
    EXPECT_EQ(castles.stocks[0]->action, 16u);
    castles.Lay("S0=[5C] [6C]");
    EXPECT_EQ(castles.stocks[0]->action, 0u);
    EXPECT_EQ(castles.stocks[0]->TopCard()->faceDown, 0);

    Ruled moat("fortressmoat", "<STOCK/><TABLEAU/>");
    moat.Lay("");
    EXPECT_EQ(moat.stocks[0]->canReceive, 1);
    EXPECT_EQ(moat.stocks[0]->action, 0u);
    EXPECT_EQ(moat.stocks[0]->marker, 2u);
    moat.Lay("S0=[5C]");
    EXPECT_EQ(moat.stocks[0]->canReceive, 0);
    EXPECT_EQ(moat.stocks[0]->action, 16u);

    Ruled octave("octave", "<STOCK/><WASTE/>");
    octave.Lay("S0=5C; W0=6C");
    EXPECT_EQ(octave.stockQuick, 0u);
    octave.Lay("S0=5C");
    EXPECT_EQ(octave.stockQuick, 13u);

    // Grand duchess: reserves face down while the stock holds cards.
    Ruled duchess("grandduchess", "<STOCK/><RESERVE count='2'/>");
    duchess.Lay("S0=5C; R0=7D 8D");
    EXPECT_EQ(duchess.stockQuick, 16u);
    EXPECT_EQ(duchess.R(0)->TopCard()->faceDown, 1);
    duchess.Lay("R0=7D 8D");
    EXPECT_EQ(duchess.R(0)->TopCard()->faceDown, 0);
    EXPECT_EQ(duchess.R(1)->face, 1u);

    // Indian patience: a single card plays only to the foundations while the stock lasts.
    Ruled indian("indianpatience", "<STOCK/><FOUNDATION/><TABLEAU count='2'/>");
    indian.Lay("S0=5C; T0=6C; T1=7C 8D");
    EXPECT_EQ(indian.T(0)->build.sequence, 0u);
    EXPECT_TRUE(GivesTo(indian.T(0), kovLocation::kFoundation, 0));
    EXPECT_FALSE(GivesTo(indian.T(0), kovLocation::kStore, 1));
    EXPECT_EQ(indian.T(1)->build.sequence, 3u);
    EXPECT_TRUE(GivesTo(indian.T(1), kovLocation::kStore, 0));
    indian.Lay("T0=6C");
    EXPECT_TRUE(GivesTo(indian.T(0), kovLocation::kStore, 1));

    // Terrace: until the first foundation is started the tableau plays only to foundations
    // and the reserve not at all.
    Ruled terrace("terrace",
                  "<STOCK/><FOUNDATION count='2'/><TABLEAU count='2'/><RESERVE/><WASTE/>");
    terrace.Lay("S0=5C; T0=6C; R0=7C");
    EXPECT_EQ(terrace.F(0)->baseRank, 14u);
    EXPECT_EQ(terrace.F(1)->marker, 17u);
    EXPECT_FALSE(GivesTo(terrace.T(0), kovLocation::kStore, 1));
    EXPECT_TRUE(GivesTo(terrace.T(0), kovLocation::kFoundation, 1));
    EXPECT_FALSE(GivesTo(terrace.R(0), kovLocation::kFoundation, 0));
    EXPECT_EQ(terrace.stockQuick, 0u);
    terrace.Lay("S0=5C; F0=9H; T0=6C; R0=7C");
    EXPECT_EQ(terrace.F(1)->baseRank, 9u);
    EXPECT_TRUE(GivesTo(terrace.T(0), kovLocation::kStore, 1));
    EXPECT_TRUE(GivesTo(terrace.R(0), kovLocation::kFoundation, 0));
    EXPECT_FALSE(GivesTo(terrace.R(0), kovLocation::kStore, 0));
    EXPECT_EQ(terrace.stockQuick, 13u);
}

TEST(UpdateRules, LayoutsSmallerThanTheRuleExpects)
{
    // Rules meeting piles they do not find change nothing and read nothing past the layout.
    for (const char* rule :
         {"freecell",       "seatowers",    "pyramid",     "antares",        "britishsquare",
          "crazyquilt",     "darwin",       "doublefives", "dutchess",       "eightbyeight",
          "flow",           "fortressmoat", "freeparking", "gaps",           "golf",
          "grandduchess",   "greatwheel",   "harp",        "indianpatience", "kleinenapoleon",
          "knittingpairs",  "missmilligan", "moojub",      "numeration",     "octave",
          "scorpiontowers", "solidsquare",  "suspenseful", "terrace",        "trapdoor",
          "twocastles"}) {
        for (const char* layout : {"<TABLEAU count='3'/>", "<SYMBOL/>", "<FOUNDATION/>"}) {
            Ruled game(rule, layout);
            game.Deal(1);
            game.DoUpdate();
            EXPECT_EQ(testsupport::CheckWholePack(game), "") << rule << " " << layout;
        }
    }
}

TEST(UpdateRules, FollowEveryMoveAndUndo)
{
    // A card to a free reserve lowers the freecell limits at once; undoing the move raises
    // them again.
    Ruled game("freecell", "<TABLEAU count='2'><MOVE type='any'/></TABLEAU><RESERVE count='2'/>");
    game.Lay("T0=9C 8H; T1=5D");
    EXPECT_EQ(game.T(0)->move.max, 3u);
    kovMove move;
    move.MakeCardsMove(static_cast<uint32_t>(game.T(1)->TopCard()->serial),
                       kovLocation(kovLocation::kStore, 1, 0),
                       kovLocation(kovLocation::kReserve, 0, 0));
    ASSERT_TRUE(game.ApplyMove(move));
    EXPECT_EQ(game.T(0)->move.max, 4u); // one space, one free reserve
    ASSERT_TRUE(game.T(1)->IsEmpty());
    game.UndoMove(move);
    EXPECT_EQ(game.T(1)->GetCount(), 1u);
    EXPECT_EQ(game.T(0)->move.max, 3u);
}

namespace {

using RulesInPlay = testsupport::GameHarness;

TEST_F(RulesInPlay, UndoGivesTheFoundationsTheBasesTheReplayGives)
{
    // The foundations' derived bases follow the order in which cards came and went, not only
    // the table: the ace that leaves the foundations for a reserve resets them, and taken back
    // to the second foundation it leaves the first one as the replay of the history has it,
    // with the ace's base, not open to any card.
    for (const char* rule : {"dutchess", "doublefives", "terrace"}) {
        SCOPED_TRACE(rule);
        LoadRecord("<LAYOUT><STOCK/><FOUNDATION count='3'/><TABLEAU count='2'/><RESERVE/>"
                   "<WASTE/></LAYOUT><RULES><UPDATE type='" +
                   std::string(rule) + "'/></RULES>");
        auto* game = StartGame<testsupport::LaidGame>();
        ASSERT_NE(game, nullptr);
        game->Lay("T0=AH; T1=TS");
        for (const auto& [from, to] : {std::pair{"T0", "F0"}, {"F0", "F1"}, {"F1", "R0"}}) {
            kovMove move = game->CardsMove(from, -1, to);
            ASSERT_TRUE(game->IsMoveLegal(move)) << from << " to " << to;
            game->ExecuteMove(&move, false);
        }
        game->Undo();
        ASSERT_EQ(game->Text(), game->TextOf("F1=AH; T1=TS"));
        const uint32_t undone = game->foundations[0]->baseRank;
        game->Replay();
        EXPECT_EQ(game->foundations[0]->baseRank, 1u);
        EXPECT_EQ(undone, game->foundations[0]->baseRank);
        CloseCurrent();
    }
}

} // namespace
