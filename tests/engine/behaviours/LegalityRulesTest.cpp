// The special legality rules on small laid tables: each case is one move that the rule allows
// or refuses. The piles take any card anywhere, so a move the rule passes on is legal.

#include "support/CardNames.h"
#include "support/LegalityTable.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "table/kovGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testsupport::LegalityTable;

namespace {

// Describes one move on one small table and the verdict expected for it. Check turns a row into a
// fresh table from rule and layout, lays the cards, lets setup adjust the result and compares the
// verdict with legal, so rows share no state and can be reordered or removed freely. Tests that
// need a move history, or several verdicts while one table changes, build their LegalityTable by
// hand instead of going through these rows.
struct Case {
    const char* name;
    uint32_t rule;
    const char* layout;
    const char* cards;
    const char* move; // a cards move, or "pair T0 T1"
    bool legal;
    // Runs after the cards are laid and before the move is judged, so it can change piles that
    // already hold cards. Rows that leave it out get an empty function, which Check skips.
    std::function<void(LegalityTable&)> setup = nullptr;
};

// Has no foundations, stock or waste at all, which the row "plot without foundations" relies on:
// the rule must refuse there rather than read a foundation that does not exist.
const char* const kStores5 = "<TABLEAU count='5'/>";
const char* const kF8T2 = "<FOUNDATION count='8'/><TABLEAU count='2'/>";
const char* const kF4T4 = "<FOUNDATION count='4'/><TABLEAU count='4'/>";
// Leaves stock and waste empty unless a row lays S0 or W0, so leaving those out of the cards is
// how a row says "stock empty" or "waste empty".
const char* const kSWT4 = "<STOCK count='1'/><WASTE count='1'/><TABLEAU count='4'/>";

// Judges the rows one after another. EXPECT rather than ASSERT keeps going after a failed row, and
// since every failure is reported from the same source line, the row's name, its move and the
// table text in the message are what identify it.
void Check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // A new table for each row keeps a setup that locks a pile or changes a base rank from
        // leaking into the next row.
        LegalityTable game(c.rule, c.layout);
        game.Lay(c.cards);
        if (c.setup)
            c.setup(game);
        // Copied into a string because the prefix test and substr below need one; the row itself
        // holds only a plain pointer.
        const std::string move = c.move;
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test. "pair T0 T2" matches and hands "T0 T2" to PairLegal, the five skipped
        // characters being the word and its space; "T1@0>T0" does not match and goes to Legal
        // whole.
        const bool pair = move.rfind("pair ", 0) == 0;
        const bool legal = pair ? game.PairLegal(move.substr(5)) : game.Legal(move);
        EXPECT_EQ(legal, c.legal) << c.name << ": " << move << "\n" << testsupport::TableText(game);
    }
}

// Gives all tableau stores the action that pairs equal ranks, so two fives are a pair as far as
// the piles are concerned and the position of the stores decides the verdict. The accordion rows
// show it: 5H and 5C are refused two stores apart and accepted three apart. The signature is that
// of Case::setup, so rows can name the function directly.
void MatchRankStores(LegalityTable& g)
{
    for (int32_t i = 0; i < g.storeCount; ++i)
        g.stores[i]->action = kovPairMatchRank;
}

} // namespace

// Many rows come in twos that differ in a single card, target or setting, so the difference shows
// what the rule looks at. When changing a row, keep its partner in step, or the pair no longer
// isolates that one condition.
TEST(SpecialLegality, FoundationsAndSets)
{
    // With eight foundations a set is four wide: a second heart may not go to F1, in the same set
    // as the ace on F0, but may start the next set at F4. Doubling wraps at 13, so a 7 gives 14
    // and 14 - 13 = 1, the ace; a king accepts nothing. Osmosis looks one foundation down and no
    // further: a 5 may go to F1 when F0 holds a 5, even as its base, but not to F2 when F1 lacks
    // one.
    Check({
        {"foundationsets second heart in set 0", kovLegalityFoundationSets, kF8T2, "F0=AH; T0=2H",
         "T0>F1", false},
        {"foundationsets second heart starts set 1", kovLegalityFoundationSets, kF8T2,
         "F0=AH; T0=2H", "T0>F4", true},
        {"annodomini suit already started", kovLegalityAnnoDomini, kF8T2, "F5=3C; T0=4C", "T0>F0",
         false},
        {"annodomini new suit", kovLegalityAnnoDomini, kF8T2, "F5=3C; T0=4D", "T0>F0", true},
        {"doublefoundations ace on a 7", kovLegalityDoubleFoundations, kF4T4, "F0=7C; T0=AD",
         "T0>F0", true},
        {"doublefoundations 8 on a 7", kovLegalityDoubleFoundations, kF4T4, "F0=7C; T0=8D", "T0>F0",
         false},
        {"doublefoundations nothing on a king", kovLegalityDoubleFoundations, kF4T4, "F0=KC; T0=AD",
         "T0>F0", false},
        {"fixedbase foundation bottom", kovLegalityFixedBase, kF4T4, "F0=AC", "F0@0>T0", false},
        {"fixedbase other card", kovLegalityFixedBase, kF4T4, "F0=AC 2C", "F0>T0", true},
        {"osmosis rank in the foundation below", kovLegalityOsmosis, kF4T4, "F0=AC 5C; T0=5D",
         "T0>F1", true},
        {"osmosis rank missing below", kovLegalityOsmosis, kF4T4, "F0=AC 5C; T0=6D", "T0>F1",
         false},
        {"osmosis onto an empty foundation 1", kovLegalityOsmosis, kF4T4, "T0=6D", "T0>F1", false},
        {"osmosis rank is the base of the foundation below", kovLegalityOsmosis, kF4T4,
         "F0=5C 7C; T0=5D", "T0>F1", true},
        {"osmosis rank only in the foundation below that", kovLegalityOsmosis, kF4T4,
         "F0=5C; F1=AD; T0=5H", "T0>F2", false},
        {"precedence F1 before F0", kovLegalityPrecedence, kF4T4, "T0=AD", "T0>F1", false},
        {"precedence F1 after F0", kovLegalityPrecedence, kF4T4, "F0=AC; T0=AD", "T0>F1", true},
        {"zodiac stock holds cards", kovLegalityZodiac,
         "<STOCK count='1'/><FOUNDATION count='2'/><TABLEAU count='1'/>", "S0=[2S]; T0=AD", "T0>F0",
         false},
        {"zodiac stock empty", kovLegalityZodiac,
         "<STOCK count='1'/><FOUNDATION count='2'/><TABLEAU count='1'/>", "T0=AD", "T0>F0", true},
        {"junction 7 on its ace", kovLegalityJunction, kF4T4, "F0=AH; T0=7H", "T0>F0", true},
        {"junction face-down card", kovLegalityJunction, kF4T4, "F0=AH; T0=[7H]", "T0>F0", false},
        {"strategy non-ace while reserve holds", kovLegalityStrategy,
         "<FOUNDATION count='1'/><RESERVE count='1'/><TABLEAU count='1'/>", "R0=5S; T0=2C", "T0>F0",
         false},
        {"strategy ace while reserve holds", kovLegalityStrategy,
         "<FOUNDATION count='1'/><RESERVE count='1'/><TABLEAU count='1'/>", "R0=5S; T0=AC", "T0>F0",
         true},
        {"plot onto F1 before F0 is full", kovLegalityPlot, kF4T4, "T0=5C", "T0>F1", false},
        {"plot without foundations", kovLegalityPlot, kStores5, "T0=5C", "T0>T1", false},
        {"virginiareel bottom not the base rank", kovLegalityVirginiaReel, kF4T4, "F0=3C; T0=4C",
         "T0>F0", false, [](LegalityTable& g) { g.foundations[0]->baseRank = 2; }},
        {"virginiareel bottom of the base rank", kovLegalityVirginiaReel, kF4T4, "F0=2C; T0=3C",
         "T0>F0", true, [](LegalityTable& g) { g.foundations[0]->baseRank = 2; }},
        {"virginiareel swap of two bases", kovLegalityVirginiaReel, kF4T4, "F0=3C; F1=2D",
         "F0@0>F1", true,
         [](LegalityTable& g) {
             // The exchange is judged with this flag set; the two virginiareel rows before it,
             // which play a store card to a foundation, do without it.
             g.kludge = kovKludgeFoundationSwap;
             // Each foundation holds the rank that the other starts from. F0 has a 3 and wants a
             // 2, F1 has a 2 and wants a 3, so exchanging the two cards puts both bases right.
             g.foundations[0]->baseRank = 2;
             g.foundations[1]->baseRank = 3;
             g.foundations[1]->locked = 1; // the generic rule alone would refuse it
         }},
    });
}

// Covers rules that judge a target store by distance, by rank sums or by the state of other piles.
// Where a row closes the target's own build rule, a legal verdict can come only from the special
// rule, which shows that it decides by itself instead of passing the move on.
TEST(SpecialLegality, MovesBetweenStores)
{
    // The sums count an ace as 1: feistyfifteens takes 6 on 9 because 9 + 6 = 15 and refuses 5,
    // while forwards takes the 5 because 9 + 5 = 14. Ace on ace is an exception in feistyfifteens,
    // as 1 + 1 is far from 15, and so is the king in twistythirteens, which goes on a 9. Accordion
    // moves of three stores need the tableaudiscard flag, but accordion pairs three apart do not.
    // The two kingsinthecorners rows differ only in the target's marker, so that field alone turns
    // the verdict.
    Check({
        {"accordion one left onto a match", kovLegalityAccordion, kStores5, "T0=5H; T1=5C",
         "T1@0>T0", true},
        {"accordion one right", kovLegalityAccordion, kStores5, "T0=5H; T1=5C", "T0@0>T1", false},
        {"accordion one left, no match", kovLegalityAccordion, kStores5, "T0=5H; T1=6C", "T1@0>T0",
         false},
        {"accordion left onto an empty store", kovLegalityAccordion, kStores5, "T1=6C", "T1@0>T0@0",
         true},
        {"accordion three left", kovLegalityAccordion, kStores5, "T0=5H; T3=5C", "T3@0>T0", false},
        {"accordion three left with tableaudiscard", kovLegalityAccordion, kStores5, "T0=5H; T3=5C",
         "T3@0>T0", true, [](LegalityTable& g) { g.kludge = kovKludgeTableauDiscard; }},
        {"accordion pair two apart", kovLegalityAccordion, kStores5, "T0=5H; T2=5C", "pair T0 T2",
         false, MatchRankStores},
        {"accordion pair three apart", kovLegalityAccordion, kStores5, "T0=5H; T3=5C", "pair T3 T0",
         true, MatchRankStores},
        {"blind onto a face-down top", kovLegalityBlind, kStores5, "T0=[KS]; T1=2C", "T1>T0", true,
         [](LegalityTable& g) { g.stores[0]->build.sequence = kovSequenceNone; }},
        {"blind not at the next free place", kovLegalityBlind, kStores5, "T0=KS QS; T1=2C",
         "T1>T0@1", false},
        {"feistyfifteens sum 15", kovLegalityFeistyFifteens, kStores5, "T0=9S; T1=6C", "T1>T0",
         true},
        {"feistyfifteens sum 14", kovLegalityFeistyFifteens, kStores5, "T0=9S; T1=5C", "T1>T0",
         false},
        {"feistyfifteens onto an ace", kovLegalityFeistyFifteens, kStores5, "T0=AS; T1=AC", "T1>T0",
         true},
        {"forwards sum 14", kovLegalityForwards, kStores5, "T0=9S; T1=5C", "T1>T0", true},
        {"forwards sum 15", kovLegalityForwards, kStores5, "T0=9S; T1=6C", "T1>T0", false},
        {"twistythirteens king anywhere", kovLegalityTwistyThirteens, kStores5, "T0=9S; T1=KC",
         "T1>T0", true},
        {"twistythirteens sum 12", kovLegalityTwistyThirteens, kStores5, "T0=9S; T1=3C", "T1>T0",
         false},
        {"fortynine one card", kovLegalityFortyNine, kStores5, "T0=9S; T1=3C 2C", "T1>T0", true},
        {"fortynine a run", kovLegalityFortyNine, kStores5, "T0=9S; T1=3C 2C", "T1@0>T0", false},
        {"numeration queen on a 3", kovLegalityNumeration, kStores5, "T0=3S; T1=QC", "T1>T0", true},
        {"numeration jack on a 3", kovLegalityNumeration, kStores5, "T0=3S; T1=JC", "T1>T0", false},
        {"numeration 3 on a 3", kovLegalityNumeration, kStores5, "T0=3S; T1=3C", "T1>T0", false},
        {"ordertime same rank beats the build rule", kovLegalityOrderTime, kStores5, "T0=8S; T1=8C",
         "T1>T0", true, [](LegalityTable& g) { g.stores[0]->build.sequence = kovSequenceNone; }},
        {"ordertime not at the next free place", kovLegalityOrderTime, kStores5, "T0=8S 7S; T1=8C",
         "T1>T0@1", false},
        {"saliclaw king alone, stock empty", kovLegalitySaliclaw,
         "<STOCK count='1'/><TABLEAU count='3'/>", "T0=KS; T1=QC", "T1>T0", true},
        {"saliclaw onto a queen", kovLegalitySaliclaw, "<STOCK count='1'/><TABLEAU count='3'/>",
         "T0=QS; T1=JC", "T1>T0", false},
        {"terrace store onto an empty store", kovLegalityTerrace, kSWT4, "T0=5S", "T0>T1@0", false},
        {"terraceeasy store onto a store", kovLegalityTerraceEasy, kSWT4, "T0=5S; T1=6D", "T0>T1",
         true},
        {"sthelena king onto an ace", kovLegalityStHelena, kStores5, "T0=AS; T1=KC", "T1>T0",
         false},
        {"sthelena queen onto an ace", kovLegalityStHelena, kStores5, "T0=AS; T1=QC", "T1>T0",
         true},
        {"alliance while the stock can redeal", kovLegalityAlliance,
         "<STOCK count='1'/><TABLEAU count='2'/>", "T0=5S; T1=4D", "T1>T0", false,
         [](LegalityTable& g) { g.stocks[0]->SetRedealLimit(-1); }},
        {"alliance without redeals", kovLegalityAlliance, "<STOCK count='1'/><TABLEAU count='2'/>",
         "T0=5S; T1=4D", "T1>T0", true, [](LegalityTable& g) { g.stocks[0]->SetRedealLimit(0); }},
        {"kingsway no king moves", kovLegalityKingsway, kStores5, "T0=5S; T1=KD", "T1>T0", false},
        {"kingsinthecorners queen onto its corner", kovLegalityKingsInTheCorners, kStores5, "T1=QD",
         "T1>T0@0", true, [](LegalityTable& g) { g.stores[0]->marker = 14; }},
        {"kingsinthecorners queen onto a king corner", kovLegalityKingsInTheCorners, kStores5,
         "T1=QD", "T1>T0@0", false, [](LegalityTable& g) { g.stores[0]->marker = 15; }},
        {"clock card of the base rank", kovLegalityClock, kStores5, "T0=2S; T1=5D", "T1>T0", true,
         [](LegalityTable& g) {
             // The moved 5D has this rank while the 2S already lying there does not, so the match
             // is between the card and the store's base rank, not between the two cards.
             g.stores[0]->baseRank = 5;
             // Closes the ordinary build rule, so the 5D cannot be accepted by way of the 2S.
             g.stores[0]->build.sequence = kovSequenceNone;
         }},
    });
}

// The rules that read neighbours and grids never look past the game's piles: on a layout
// smaller than the rule's geometry they refuse instead.
TEST(SpecialLegality, GridsAndNeighbours)
{
    // Positions follow from index divided by row width. In rows of five, T2 is row 0 column 2 and
    // T8 is row 1 column 3, a diagonal neighbour, while T9 in column 4 is too far. In tetsol's
    // rows of three, T2 ends row 0 and T3 starts row 1: consecutive indexes, but no neighbours.
    // Maze closes the ring, so the card before T0 is the one on T4 and 6H may follow its 5H. For
    // moojub's second foundation the diamonds are already started by 2D, so 3D is passed over and
    // 4C is the lowest rank left.
    Check({
        {"maze wraps to the last store", kovLegalityMaze, kStores5, "T4=5H; T1=9C", "T1>T0@0",
         false},
        {"maze successor of the last store", kovLegalityMaze, kStores5, "T4=5H; T1=6H", "T1>T0@0",
         true},
        {"maze 2 after a king of another suit", kovLegalityMaze, kStores5, "T1=KH; T3=2S",
         "T3>T2@0", true},
        {"maze onto a non-empty store", kovLegalityMaze, kStores5, "T0=5H; T1=6H", "T1>T0", false},
        {"freeparking 2 into column 0", kovLegalityFreeParking, kStores5, "T3=2S", "T3>T0@0", true},
        {"freeparking successor of the left neighbour", kovLegalityFreeParking, kStores5,
         "T1=4D; T4=5D", "T4>T2@0", true},
        {"freeparking no neighbour fits", kovLegalityFreeParking, kStores5, "T1=4D; T4=6D",
         "T4>T2@0", false},
        {"freeparking last store on a short row", kovLegalityFreeParking, kStores5, "T0=6D",
         "T0>T4@0", false},
        {"spacesandaces lower card of the suit on the left", kovLegalitySpacesAndAces, kStores5,
         "T1=4D; T4=9D", "T4>T2@0", true},
        {"spacesandaces higher card on the left", kovLegalitySpacesAndAces, kStores5,
         "T1=TD; T4=9D", "T4>T2@0", false},
        {"spacesandaces column 0 is free", kovLegalitySpacesAndAces, kStores5, "T4=9D", "T4>T0@0",
         true},
        {"britishconstitution waste to a missing fourth row", kovLegalityBritishConstitution,
         "<WASTE count='1'/><TABLEAU count='16'/>", "W0=AS", "W0>T0@0", false},
        {"montecarlo diagonal neighbours", kovLegalityMonteCarlo, "<TABLEAU count='10'/>",
         "T2=5S; T8=5D", "pair T2 T8", true, MatchRankStores},
        {"montecarlo two columns apart", kovLegalityMonteCarlo, "<TABLEAU count='10'/>",
         "T2=5S; T9=5D", "pair T2 T9", false, MatchRankStores},
        {"fourteens same column", kovLegalityFourteens, "<TABLEAU count='10'/>", "T1=5S; T6=5D",
         "pair T1 T6", true, MatchRankStores},
        {"fourteens other row and column", kovLegalityFourteens, "<TABLEAU count='10'/>",
         "T1=5S; T7=5D", "pair T1 T7", false, MatchRankStores},
        {"tetsol neighbours in a grid of three", kovLegalityTetsol, "<TABLEAU count='6'/>",
         "T2=5S; T4=5D", "pair T2 T4", true, MatchRankStores},
        {"tetsol wrapped row end is no neighbour", kovLegalityTetsol, "<TABLEAU count='6'/>",
         "T2=5S; T3=5D", "pair T2 T3", false, MatchRankStores},
        {"littlespider partner of another colour", kovLegalityLittleSpider, kF4T4, "F1=AS; T0=AH",
         "T0>F0@0", false},
        {"littlespider partner of the same colour", kovLegalityLittleSpider, kF4T4, "F1=AS; T0=AC",
         "T0>F0@0", true},
        {"littlespider on a two-foundation layout", kovLegalityLittleSpider,
         "<FOUNDATION count='1'/><TABLEAU count='2'/>", "T0=AC", "T0>F0@0", true},
        {"moojub first foundation lowest reserve rank", kovLegalityMoojub,
         "<FOUNDATION count='8'/><RESERVE count='3'/><TABLEAU count='1'/>",
         "R0=4C; R1=2D; R2=9H; T0=2S", "T0>F0@0", true},
        {"moojub first foundation not the lowest", kovLegalityMoojub,
         "<FOUNDATION count='8'/><RESERVE count='3'/><TABLEAU count='1'/>",
         "R0=4C; R1=2D; R2=9H; T0=3S", "T0>F0@0", false},
        {"moojub second before the first", kovLegalityMoojub,
         "<FOUNDATION count='8'/><RESERVE count='3'/><TABLEAU count='1'/>", "R0=4C; T0=4S",
         "T0>F1@0", false},
        {"moojub second: lowest of the other suits", kovLegalityMoojub,
         "<FOUNDATION count='8'/><RESERVE count='3'/><TABLEAU count='1'/>",
         "F0=2D; R0=4C; R1=3D; R2=9H", "R0>F1@0", true},
        {"moojub second: suit already started", kovLegalityMoojub,
         "<FOUNDATION count='8'/><RESERVE count='3'/><TABLEAU count='1'/>",
         "F0=2D; R0=4C; R1=3D; R2=9H", "R1>F1@0", false},
    });
}

// Four rows of eight stores: only the top row plays to the foundations, a space is filled from
// the row just below it, a card builds within its row or on the row above, and the waste feeds
// the bottom row only.
TEST(SpecialLegality, BritishConstitutionRows)
{
    // Index divided by eight gives the row and the remainder the column: T1, T9, T17 and T25 are
    // column 1 of rows 0 to 3.
    const char* const rows = "<FOUNDATION count='1'/><WASTE count='1'/><TABLEAU count='32'/>";
    const uint32_t rule = kovLegalityBritishConstitution;
    // T0, T8, T23 and T31 are left out on purpose, since the rows below use them as spaces in rows
    // 0, 1, 2 and 3. Laying a card on one of them would turn its case from filling a space into
    // building.
    const char* const cards = "T1=9S; T2=AS; T3=8C; T9=8H; T10=7D; T17=5D; T25=3C; W0=6C";
    // Moves outside the rule, such as store to waste, come out legal because the rule passes them
    // on to the permissive piles. The last row has 16 stores, and 16 / 8 gives only two rows, so
    // there is no bottom row for the waste to feed and the rule must refuse.
    Check({
        {"row 0 to the foundation", rule, rows, cards, "T2>F0", true},
        {"row 1 to the foundation", rule, rows, cards, "T9>F0", false},
        {"row 3 to the foundation", rule, rows, cards, "T25>F0", false},
        {"space filled from the row below", rule, rows, cards, "T9>T0@0", true},
        {"space filled from its own row", rule, rows, cards, "T3>T0@0", false},
        {"space filled from two rows below", rule, rows, cards, "T17>T0@0", false},
        {"space filled from the row above", rule, rows, cards, "T1>T8@0", false},
        {"build within the row", rule, rows, cards, "T10>T9", true},
        {"build on the row above", rule, rows, cards, "T9>T1", true},
        {"build on two rows above", rule, rows, cards, "T17>T1", false},
        {"build on the row below", rule, rows, cards, "T1>T9", false},
        {"waste to the bottom row", rule, rows, cards, "W0>T25", true},
        {"waste to a space of the bottom row", rule, rows, cards, "W0>T31@0", true},
        {"waste to the third row", rule, rows, cards, "W0>T23@0", false},
        {"waste to the foundation", rule, rows, cards, "W0>F0", false},
        {"store to the waste is not the rule's", rule, rows, cards, "T17>W0", true},
        {"foundation to a store is not the rule's", rule, rows, "F0=AS", "F0>T20@0", true},
        {"waste to a missing fourth row", rule, "<WASTE count='1'/><TABLEAU count='16'/>", "W0=AS",
         "W0>T0@0", false},
    });
}

// The stock deals to the waste only after the first move, and, in the full rule, not onto a
// waste still holding cards once the stock has no redeal left.
TEST(SpecialLegality, TerraceStockToWaste)
{
    // Carries only what varies here. Layout and judged move are the same for all rows, and Case
    // would not do because a history has to be attached to the table as well.
    struct Row {
        const char* name;
        uint32_t rule;
        int32_t redealLimit; // -1 unlimited
        const char* cards;
        bool legal;
    };
    // The first row is the only refusal. Each of the next three changes one of its conditions, the
    // waste or the redeal limit, and the last repeats it under the easy rule.
    const Row rows[] = {
        {"no redeal left, waste holds cards", kovLegalityTerrace, 0, "S0=2C 3C; W0=9D", false},
        {"no redeal left, waste empty", kovLegalityTerrace, 0, "S0=2C 3C", true},
        {"a redeal left, waste holds cards", kovLegalityTerrace, 1, "S0=2C 3C; W0=9D", true},
        {"unlimited redeals, waste holds cards", kovLegalityTerrace, -1, "S0=2C 3C; W0=9D", true},
        {"easy: no redeal left, waste holds cards", kovLegalityTerraceEasy, 0, "S0=2C 3C; W0=9D",
         true},
    };
    for (const Row& row : rows) {
        LegalityTable game(row.rule, kSWT4);
        game.Lay(row.cards);
        game.stocks[0]->SetRedealLimit(row.redealLimit);
        // One recorded move satisfies the first-move condition in advance, so the verdict depends
        // only on the redeal limit and the waste.
        kovMoveList history;
        // Both stores are empty in these rows and the move is never judged; it only has to be
        // present in the history.
        kovMove first = game.CardsMove("T0>T1");
        history.Add(first);
        game.SetHistory(&history);
        EXPECT_EQ(game.Legal("S0>W0"), row.legal) << row.name << "\n"
                                                  << testsupport::TableText(game);
        // The list is declared after the table and so is destroyed first. Detaching it keeps the
        // table from holding a pointer to a list that is gone.
        game.SetHistory(nullptr);
    }
}

TEST(SpecialLegality, StockWasteAndReserveRules)
{
    // Several refusals depend on a pile other than the two in the move: giant keeps foundation
    // cards in place while the stock holds any, and littleforty keeps a space for the waste while
    // it has cards. Microbe refuses a store card for a space even with the stock empty. For
    // amazons the target index matters: with F0 taken, an ace must go to F1, the first empty one,
    // whereas a queen from T2 goes only to F2.
    Check({
        {"sticko ace of diamonds on the 7 of hearts", kovLegalitySticko,
         "<WASTE count='1'/><TABLEAU count='1'/>", "W0=7H; T0=AD", "T0>W0", true,
         [](LegalityTable& g) { g.wastes[0]->build.sequence = kovSequenceNone; }},
        {"sticko same rank other colour", kovLegalitySticko,
         "<WASTE count='1'/><TABLEAU count='1'/>", "W0=7H; T0=7S", "T0>W0", true,
         [](LegalityTable& g) { g.wastes[0]->build.sequence = kovSequenceNone; }},
        {"sticko other cards go to the build rule", kovLegalitySticko,
         "<WASTE count='1'/><TABLEAU count='1'/>", "W0=7H; T0=5S", "T0>W0", false,
         [](LegalityTable& g) { g.wastes[0]->build.sequence = kovSequenceNone; }},
        {"striptease no queen to the waste", kovLegalityStriptease,
         "<WASTE count='1'/><TABLEAU count='1'/>", "T0=QS", "T0>W0", false},
        {"striptease jack on a king", kovLegalityStriptease,
         "<WASTE count='1'/><TABLEAU count='1'/>", "W0=KH; T0=JS", "T0>W0", true,
         [](LegalityTable& g) { g.wastes[0]->build.sequence = kovSequenceNone; }},
        {"shifting top reserve card to the next free place", kovLegalityShifting,
         "<RESERVE count='1'/><TABLEAU count='1'/>", "R0=2C 3C; T0=9S", "R0>T0", true,
         [](LegalityTable& g) { g.stores[0]->build.sequence = kovSequenceNone; }},
        {"shifting a card under the top", kovLegalityShifting,
         "<RESERVE count='1'/><TABLEAU count='1'/>", "R0=2C 3C; T0=9S", "R0@0>T0", false},
        {"giant from a foundation while the stock holds", kovLegalityGiant,
         "<STOCK count='1'/><FOUNDATION count='1'/><TABLEAU count='1'/>", "S0=[2S]; F0=AC 2C",
         "F0>T0", false},
        {"giant from a foundation once the stock is empty", kovLegalityGiant,
         "<STOCK count='1'/><FOUNDATION count='1'/><TABLEAU count='1'/>", "F0=AC 2C", "F0>T0",
         true},
        {"microbe space from a store once the stock is empty", kovLegalityMicrobe, kSWT4, "T0=5S",
         "T0>T1@0", false},
        {"microbe space from the stock", kovLegalityMicrobe, kSWT4, "T0=5S; S0=6D", "S0>T1@0",
         true},
        {"littleforty space from a store while the waste holds", kovLegalityLittleForty, kSWT4,
         "W0=2C; T0=5S", "T0>T1@0", false},
        {"littleforty space from the waste", kovLegalityLittleForty, kSWT4, "W0=2C; T0=5S",
         "W0>T1@0", true},
        {"knittingpairs two reserve tops", kovLegalityKnittingPairs,
         "<RESERVE count='2'/><TABLEAU count='1'/>", "R0=5S; R1=5D", "pair R0 R1", false,
         [](LegalityTable& g) {
             // Both reserves must offer the rank match. Otherwise the two fives would not pair
             // anyway and the refusal would say nothing about the rule.
             g.reserves[0]->action = g.reserves[1]->action = kovPairMatchRank;
         }},
        {"amazons ace to the first empty foundation", kovLegalityAmazons, kF4T4, "F0=AC; T2=AD",
         "T2>F1", true},
        {"amazons ace to a later foundation", kovLegalityAmazons, kF4T4, "F0=AC; T2=AD", "T2>F2",
         false},
        {"amazons card to its own column", kovLegalityAmazons, kF4T4, "F2=AD; T2=QD", "T2>F2",
         true},
        {"amazons card to another column", kovLegalityAmazons, kF4T4, "F1=AD; T2=QD", "T2>F1",
         false},
        {"littlespider store to store while the stock holds", kovLegalityLittleSpider,
         "<STOCK count='1'/><FOUNDATION count='4'/><TABLEAU count='4'/>", "S0=[2C]; T0=5S; T1=6D",
         "T0>T1", false},
        {"littlespider lower store to the foundation above", kovLegalityLittleSpider,
         "<STOCK count='1'/><FOUNDATION count='4'/><TABLEAU count='4'/>", "S0=[2C]; F0=AS; T2=2S",
         "T2>F0", true},
        {"littlespider lower store to another foundation", kovLegalityLittleSpider,
         "<STOCK count='1'/><FOUNDATION count='4'/><TABLEAU count='4'/>", "S0=[2C]; F0=AS; T3=2S",
         "T3>F0", false},
        {"kingsway onto a reserve from a store", kovLegalityKingsway,
         "<WASTE count='1'/><RESERVE count='1'/><TABLEAU count='1'/>", "T0=5S", "T0>R0", false},
        {"kingsway onto a reserve from the waste", kovLegalityKingsway,
         "<WASTE count='1'/><RESERVE count='1'/><TABLEAU count='1'/>", "W0=5S", "W0>R0", true},
        {"plot nothing onto a card of the base rank", kovLegalityPlot, kF4T4, "T0=5C; T1=9D",
         "T0>T1", false, [](LegalityTable& g) { g.foundations[0]->baseRank = 9; }},
        {"plot other cards build", kovLegalityPlot, kF4T4, "T0=5C; T1=8D", "T0>T1", true,
         [](LegalityTable& g) { g.foundations[0]->baseRank = 9; }},
        {"amazons 7 onto its ace", kovLegalityAmazons, kF4T4, "F2=AD; T2=7D", "T2>F2", true,
         [](LegalityTable& g) { g.foundations[2]->build.sequence = kovSequenceNone; }},
    });
}

// The rule must count the moves in force, not those stored: after an undo the list still contains
// a move, yet the table is back at its start.
TEST(SpecialLegality, TerraceFirstMoveFollowsTheHistoryCursor)
{
    // The easy rule ignores redeals and waste, as the last row of the previous Terrace test shows,
    // so the history alone turns the verdict here.
    LegalityTable game(kovLegalityTerraceEasy, kSWT4);
    game.Lay("S0=2C 3C");
    kovMoveList history;
    // Attached while still empty and filled afterwards. The later verdicts change without a second
    // SetHistory, so the table has to read the live list.
    game.SetHistory(&history);
    EXPECT_FALSE(game.Legal("S0>W0"));
    kovMove first = game.CardsMove("S0>W0");
    history.Add(first);
    EXPECT_TRUE(game.Legal("S0>W0"));
    // Undone back to the start: the move stays stored, but nothing is in force.
    history.SetCursor(0);
    EXPECT_FALSE(game.Legal("S0>W0"));
    game.SetHistory(nullptr);
}

TEST(SpecialLegality, TrapdoorLiftsTheLimitOnlyForInSuitRuns)
{
    LegalityTable game(kovLegalityTrapdoor, kStores5);
    game.Lay("T0=9S; T1=8H 7H; T2=8C 7D");
    // One card at a time is fewer than either run has, so both moves would fail on the limit. 8H
    // 7H gets through because it is all hearts; 8C 7D mixes suits and stays bound.
    game.stores[0]->build.max = 1;
    EXPECT_TRUE(game.Legal("T1@0>T0"));
    EXPECT_FALSE(game.Legal("T2@0>T0"));
    // The test is a probe: the pile keeps its limit.
    EXPECT_EQ(game.stores[0]->build.max, 1u);
}

// Walks one table through changing states, so the order of the steps matters: the locks and the
// animation state set earlier still hold for the later checks.
TEST(SpecialLegality, RemoveRankSetReplaysOnlyItsOwnMoves)
{
    LegalityTable game(kovLegalityNone, kSWT4);
    game.Lay("T0=5S; T1=9D");
    // Has an effect only together with kovLegalityNone, as the end of the test shows by setting a
    // rule and getting a refusal for the same move.
    game.force = 22;
    // Makes the ordinary check refuse the waste, so the later acceptance can come only from the
    // replay exception.
    game.wastes[0]->locked = 1;
    EXPECT_FALSE(game.Legal("T0>W0"));
    // Suspended animation is what marks a replay here. The same move, refused a line earlier, now
    // passes despite the lock.
    game.View()->SuspendAnimation();
    EXPECT_TRUE(game.Legal("T0>W0"));
    // Anything else is judged even during a replay.
    game.stores[1]->locked = 1;
    // T0 to T1 is not one of the moves that the force code replays, so the lock on T1 still counts
    // although animation is suspended.
    EXPECT_FALSE(game.Legal("T0>T1"));
    game.View()->ResumeAnimation();
    // With a legality rule the force code does not matter.
    game.legality = kovLegalityMarriage;
    game.View()->SuspendAnimation();
    EXPECT_FALSE(game.Legal("T0>W0"));
    // Balances the second suspend, so the view is not left in the replay state.
    game.View()->ResumeAnimation();
}

TEST(SpecialLegality, SecondChanceAtTheNextFreePlace)
{
    // A drop on the middle of a pile is retried at its next free place.
    LegalityTable game(kovLegalityOrderTime, kStores5);
    // T0 holds three cards at indexes 0 to 2, so its next free place is index 3. The 6C matches
    // the 6S on top by rank, which this rule accepts there but not at index 1.
    game.Lay("T0=8S 7S 6S; T1=6C");
    kovMove move = game.CardsMove("T1>T0@1");
    // Has to come before CheckMoveTarget, which rewrites the target index inside the move;
    // afterwards the original drop at index 1 could no longer be tested.
    EXPECT_FALSE(game.IsMoveLegal(move));
    EXPECT_TRUE(game.CheckMoveTarget(move));
    EXPECT_EQ(move.to.index, 3u);
}

TEST(SpecialLegality, RulesThatReadTheHistoryAndTheRedeals)
{
    // Kings in the corners: with a space on the table, a pair must follow a pair.
    LegalityTable corners(kovLegalityKingsInTheCorners, kStores5);
    // All five stores are filled, so there is no space at first. The two fives are the pair being
    // judged, T2 and T3 supply moves for the history, and T4 is there to be emptied.
    corners.Lay("T0=5S; T1=5D; T2=9C; T3=8C; T4=2H");
    MatchRankStores(corners);
    kovMoveList history;
    corners.SetHistory(&history);
    EXPECT_TRUE(corners.PairLegal("T0 T1")); // no space yet
    // Creates the space that brings the condition into force. The history is still empty, so no
    // pair comes before this one and it is refused.
    corners.stores[4]->Clear();
    EXPECT_FALSE(corners.PairLegal("T0 T1"));
    // Only recorded, never judged: 9C and 8C do not match in rank, but the rule asks what kind of
    // move came last, not whether it was a good one.
    kovMove pair = corners.Pair("T2 T3");
    history.Add(pair);
    EXPECT_TRUE(corners.PairLegal("T0 T1"));
    EXPECT_EQ(history.GetCursor(), 1u); // the history is left as it was
    // The earlier pair is still in the list, but a cards move now follows it. The refusal shows
    // that only the latest move counts, not any pair further back.
    kovMove card = corners.CardsMove("T2>T3");
    history.Add(card);
    EXPECT_FALSE(corners.PairLegal("T0 T1"));
    corners.SetHistory(nullptr);

    // St Helena: in the first deal the top stores play to the top foundations only.
    LegalityTable helena(kovLegalityStHelena,
                         "<SYMBOL count='1'/><FOUNDATION count='8'/><TABLEAU count='12'/>");
    // T1 stands for the top stores and T7 for the others. Both hold aces and the foundations are
    // empty, so the verdicts turn on position alone.
    helena.Lay("T1=AS; T7=AD");
    // The deal is read from the redeal limit of the symbol pile, as this layout has no stock. At 3
    // the table counts as being in the first deal, so T1 may reach F2 but not F5, and T7 may not
    // reach F2.
    helena.symbols[0]->SetRedealLimit(3);
    EXPECT_FALSE(helena.Legal("T1>F5"));
    EXPECT_TRUE(helena.Legal("T1>F2"));
    EXPECT_FALSE(helena.Legal("T7>F2"));
    // With the limit down to 1 the first deal is over, and the move from T7 to F2 that was just
    // refused becomes legal with nothing else changed.
    helena.symbols[0]->SetRedealLimit(1);
    EXPECT_TRUE(helena.Legal("T7>F2"));
}
