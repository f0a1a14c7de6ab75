// Win tests, scores and the status text, read off tables laid out card by card.

#include "support/StackedTable.h"

#include "catalogue/kovOptions.h"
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

// Lays "T0=KS QS; F1=AH" on an emptied table.
void Lay(DealtGame& game, const std::string& piles)
{
    Table table(game);
    std::istringstream entries(piles);
    for (std::string entry; std::getline(entries, entry, ';');) {
        const size_t eq = entry.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = entry.substr(0, eq);
        name.erase(0, name.find_first_not_of(' '));
        kovPile* pile = PileNamed(game, name);
        ASSERT_NE(pile, nullptr) << name;
        table.Put(pile, entry.substr(eq + 1));
    }
}

// Stock, two foundations of two cards, eight tableau piles of two cards (four rows of two for
// the row goals), a reserve and a waste.
const char kLayout[] = "<LAYOUT><STOCK/><FOUNDATION count='2'><PILE size='2'/></FOUNDATION>"
                       "<TABLEAU count='8'><PILE size='13'/></TABLEAU><RESERVE/><WASTE/>"
                       "</LAYOUT>";

const char kFullFoundations[] = "F0=AH 2H; F1=AS 2S";
const char kSpadesDown[] = "T0=KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS";
const char kHeartsUp[] = "T0=AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH";

// The same with four tableau piles.
const char kFourPiles[] = "<LAYOUT><STOCK/><FOUNDATION count='2'><PILE size='2'/></FOUNDATION>"
                          "<TABLEAU count='4'/></LAYOUT>";

std::string Goal(const char* keyword, const char* layout = kLayout)
{
    return std::string("<GOAL object='") + keyword + "' scoring='" + keyword + "'/>" + layout;
}

} // namespace

TEST(WinTests, EveryGoalOnTablesThatWinAndTablesThatDoNot)
{
    const struct {
        const char* goal;
        std::string piles;
        bool won;
        const char* layout = kLayout;
    } cases[] = {
        {"", kFullFoundations, true},
        {"", std::string(kFullFoundations) + "; W0=3C", false},
        {"foundations", kFullFoundations, true},
        {"foundations", std::string(kFullFoundations) + "; W0=3C", false},
        {"foundations", "F0=AH 2H; F1=AS", false},
        {"discard", "", true},
        {"discard", "F0=AH", false},
        {"waste", "W0=3C 4C", true},
        {"waste", "W0=3C; T3=4C", false},
        {"acesup", "T0=AH; T1=AS; T2=AD; T3=AC; F0=2H", true, kFourPiles},
        {"acesup", "T0=AH; T1=AS; T2=AD", false, kFourPiles},
        {"acesup", "T0=AH; T1=AS; T2=AD; T3=2C", false, kFourPiles},
        {"acesup", "T0=AH; T1=AS; T2=AD; T3=AC; S0=2C", false, kFourPiles},
        {"empty", "F0=AH; S0=5C", true},
        {"empty", "T7=5C", false},
        {"emptystock", "T0=5C; W0=6C", true},
        {"emptystock", "S0=5C", false},
        {"emptystockwaste", "T0=5C", true},
        {"emptystockwaste", "W0=5C", false},
        {"downinsuit", kSpadesDown, true},
        {"downinsuit", std::string(kSpadesDown) + "; R0=4H", false},
        {"downinsuit", "T0=[KS] QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS", false},
        {"downinsuit", "T0=KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AH", false},
        // A run that is right but one card short.
        {"downinsuit", "T0=KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", false},
        {"downalternating", "T0=KS QH JS TH 9S 8H 7S 6H 5S 4H 3S 2H AS; R0=4D", true},
        {"downalternating", kSpadesDown, false},
        {"samerank", "T0=AH AS AD AC; T1=7C 7D 7H 7S", true},
        {"samerank", "T0=AH AS AD", false},
        {"samerank", "T0=AH AS AD [AC]", false},
        {"samerank", "T0=AH AS AD 2C", false},
        {"upinsuit", kHeartsUp, true},
        {"upinsuit", std::string(kHeartsUp) + "; S0=2C", false},
        {"upinsequence", "T0=AH 2S 3D 4C 5H 6S 7D 8C 9H TS JD QC KH", true},
        {"upinsequence", "T0=AH 2S 3D 4C 5H 6S 7D 8C 9H TS JD KC QH", false},
        {"upinsequence", "T0=AH 2S 3D 4C 5H 6S 7D 8C 9H TS JD QC", false},
        {"puzzle", std::string(kFullFoundations) + "; R0=7C 7D", true},
        {"puzzle", std::string(kFullFoundations) + "; R0=7C 8D", false},
        {"puzzle", std::string(kFullFoundations) + "; R0=7C 7D; T1=3C", false},
        {"blockten", "T0=TH; T4=TS; F0=AH", true},
        {"blockten", "T0=TH 9C", false},
        {"blockten", "T0=TH; T4=9S", false},
        {"kingsway", "T0=5H; T1=6H; F0=AH", true},
        {"kingsway", "", true},
        {"kingsway", "T3=5H 6H", false},
        {"marriage", "T0=QH; T1=KH", true},
        {"marriage", "T0=QH; T1=KH; T2=5C", false},
        {"marriage", "T0=QH", false},
        {"maze", "T0=2H; T1=3H; T3=4H", true},
        {"maze", "T0=2H; T1=4H", false},
        {"maze", "T0=5H", false},
        {"maze", "T5=KH; T6=2D; T7=3D", false},
        {"octave",
         std::string(kFullFoundations) + "; T0=KS QH JS; T1=KH QS JH; T2=KC QD JC; T3=KD QC JD",
         true, kFourPiles},
        {"octave", std::string(kFullFoundations) + "; T0=KS QH JS", false, kFourPiles},
        {"octave",
         std::string(kFullFoundations) + "; T0=KS QH JH; T1=KH QS JS; T2=KC QD JC; T3=KD QC JD",
         false, kFourPiles},
        {"octave",
         std::string(kFullFoundations) + "; T0=KS QH JS TH; T1=KH QS JH; T2=KC QD JC; T3=KD QC",
         false, kFourPiles},
        {"octave", "F0=AH 2H; T0=KS QH JS; T1=KH QS JH; T2=KC QD JC; T3=KD QC JD", false,
         kFourPiles},
        {"queens", "T0=QH; T1=QS; T2=QD; T3=QC", true, kFourPiles},
        {"queens", "T0=QH; T1=QS; T2=QD; T3=KC", false, kFourPiles},
        {"queens", "T0=QH; T1=QS; T2=QD", false, kFourPiles},
        {"queens", "T0=QH; T1=QS; T2=QD; T3=JC QC", false, kFourPiles},
        // Four rows of two piles: the two in the first column, the second empty.
        {"gaps", "T0=2H; T2=2S; T4=2D; T6=2C", true},
        {"gaps", "T0=2H; T2=2S; T4=2D; T6=2C; T7=3C", false},
        {"gaps", "T0=2H; T2=2S; T4=2D", false},
        {"spacesandaces", "T0=AH; T2=AS; T4=AD; T6=AC", true},
        {"spacesandaces", "T0=2H; T2=2S; T4=2D; T6=2C", false},
        {"foundationsonly", std::string(kFullFoundations) + "; T0=5C; S0=6C", true},
        {"foundationsonly", "F0=AH 2H", false},
        {"allfoundations", "F0=AH", true},
        {"allfoundations", "F0=AH; R0=5C", false},
    };
    for (const auto& c : cases) {
        DealtGame game(Goal(c.goal, c.layout));
        ASSERT_FALSE(game.refused) << c.goal;
        Lay(game, c.piles);
        EXPECT_EQ(game.IsGameWon(), c.won) << c.goal << ": " << c.piles;
    }

    // Sorted: piles with a base hold only face-up cards of it; piles without one do not count.
    DealtGame sorted(Goal("sorted"));
    sorted.stores[0]->baseRank = 5;
    sorted.stores[1]->baseRank = 14;
    Lay(sorted, "T0=5H 5S; T1=9C");
    EXPECT_TRUE(sorted.IsGameWon());
    Lay(sorted, "T0=5H [5S]");
    EXPECT_FALSE(sorted.IsGameWon());

    // Tableau: every tableau pile full.
    DealtGame tableau("<GOAL object='tableau'/><LAYOUT><TABLEAU count='2'><PILE size='1'/>"
                      "</TABLEAU></LAYOUT>");
    Lay(tableau, "T0=5H; T1=6H");
    EXPECT_TRUE(tableau.IsGameWon());
    Lay(tableau, "T0=5H");
    EXPECT_FALSE(tableau.IsGameWon());

    // Kings in the corners: piles marked for a court card hold it on top; others do not count.
    DealtGame corners(Goal("kingsinthecorners"));
    corners.stores[0]->marker = 15;
    corners.stores[1]->marker = 13;
    Lay(corners, "T0=5C KH; T1=JD; T2=2C 3C");
    EXPECT_TRUE(corners.IsGameWon());
    Lay(corners, "T0=KH QH; T1=JD");
    EXPECT_FALSE(corners.IsGameWon());
    Lay(corners, "T0=KH");
    EXPECT_FALSE(corners.IsGameWon());

    // A pack of fewer than 13 cards has no rows: no win, and no division by zero rows.
    DealtGame small(Goal("gaps"));
    small.cardCount = 12;
    Lay(small, "");
    EXPECT_FALSE(small.IsGameWon());
    EXPECT_EQ(small.GetScore(), 0);
}

TEST(Scores, EveryScoringMethodOnItsTables)
{
    const struct {
        const char* scoring;
        std::string piles;
        int32_t score;
    } cases[] = {
        {"", "F0=AH 2H; F1=AS; T0=5C", 3},
        {"foundations", "F0=AH 2H; T0=5C", 2},
        {"discard", "F0=AH 2H; T0=5C; S0=6C 7C; R0=8C; W0=9C", 45},
        {"emptystock", "S0=6C 7C; T0=5C", 50},
        {"waste", "W0=3C 4C; T0=5C", 2},
        {"golf", "W0=3C 4C; F0=AH", 52},
        {"golf", "W0=3C 4C; T0=5C", 2},
        {"kingtut", "W0=3C", 52},
        {"kingtut", "W0=3C; T0=5C", 50},
        {"tableau", "T0=5C 6C; T7=7C", 3},
        // Pairs in the face-up tops; a face-down card ends the walk and its bottom bonus.
        {"spider", "F0=AH 2H; T0=KS QS JS", 4},
        {"spider", "T0=KS QS JS; T1=9C 9D 8D", 3},
        {"downinsuit", "T0=KS QS JS", 3},
        {"downinsuit", "T0=[5H] KS QS JS", 2},
        // A face-down king under the run earns no bonus: the run does not rest on it face up.
        {"downinsuit", "T0=[KH] KS QS JS", 2},
        {"downinsuit", "T0=KS 4D QS JS", 2},
        {"downalternating", "T0=KS QH JC; T1=QD", 2 + 1},
        {"upinsuit", "T0=AH 2H 3H; T1=2C 3C", 3 + 1},
        {"samerank", "T0=5H 5S 6D; T1=[7C] 7D", 2},
        {"puzzle", "F0=AH; R0=7C 7D 7H 9S", 4},
        {"forwards", "S0=6C; T0=5C 6D; F0=AH", 2},
        {"forwards", "T0=5C 6D; F0=AH", 49},
        {"kingsway", "T0=5C; T1=6C; W0=3C", 44},
        {"kingsway", "T0=5C 6C; W0=3C 4C; R0=8D", 3},
        {"marriage", "T0=QH; T1=KH", 52},
        {"marriage", "T0=QH; T1=KH; S0=3C", 49},
        // The cyclic run passes over empty piles and keeps to one suit.
        {"maze", "T0=2H; T2=3H; T3=5H", 2},
        {"maze", "T6=QH; T7=KH; T0=2D; T1=3D; T2=4D; T3=5C", 3},
        {"maze", "T0=5H", 0},
        {"octave", "F0=AH; T0=KS QH; T1=KD QS JH TS; T2=QC JD", 3},
        // Rows of two piles: a row counts its first pile only.
        {"gaps", "T0=2H; T1=3H; T2=3S; T4=2D", 2},
        {"spacesandaces", "T0=AH; T2=AS 2S; T6=2C", 2},
    };
    for (const auto& c : cases) {
        DealtGame game(Goal(c.scoring));
        ASSERT_FALSE(game.refused) << c.scoring;
        Lay(game, c.piles);
        EXPECT_EQ(game.GetScore(), c.score) << c.scoring << ": " << c.piles;
    }

    DealtGame sorted(Goal("sorted"));
    sorted.stores[0]->baseRank = 5;
    Lay(sorted, "T0=5H 6H [5S] 5C; T1=5D");
    EXPECT_EQ(sorted.GetScore(), 2);

    DealtGame corners(Goal("kingsinthecorners"));
    corners.stores[0]->marker = 15;
    corners.stores[1]->marker = 14;
    corners.stores[2]->marker = 13;
    Lay(corners, "T0=KH; T1=KS; T2=2C JD");
    EXPECT_EQ(corners.GetScore(), 2);

    // The spider example: thirteen foundation cards and a king, queen and jack of one suit.
    DealtGame spider("<GOAL scoring='spider'/><LAYOUT><FOUNDATION><PILE size='13'/></FOUNDATION>"
                     "<TABLEAU/></LAYOUT>");
    Lay(spider, std::string("F0=KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH; T0=KS QS JS"));
    EXPECT_EQ(spider.GetScore(), 15);

    // The maze run starts again from a two after a king, in any suit.
    DealtGame maze("<GOAL scoring='maze' object='maze'/><LAYOUT><TABLEAU count='14'/></LAYOUT>");
    Lay(maze, "T0=2D; T1=3D; T2=4D; T3=5D; T4=6D; T5=7D; T6=8D; T7=9D; T8=TD; T9=JD; T10=QD;"
              " T11=KD; T13=2S");
    EXPECT_EQ(maze.GetScore(), 13);
    EXPECT_TRUE(maze.IsGameWon());
    Lay(maze, "T0=2D; T1=3D; T2=4D; T3=5D; T4=6D; T5=7D; T6=8D; T7=9D; T8=TD; T9=JD; T10=QD;"
              " T11=KD; T13=3S");
    EXPECT_EQ(maze.GetScore(), 12);
    EXPECT_FALSE(maze.IsGameWon());

    // A full gaps row of 2 to king scores 12, never 13.
    DealtGame gaps("<GOAL scoring='gaps'/><LAYOUT><TABLEAU count='52'/></LAYOUT>");
    Lay(gaps, "T0=2H; T1=3H; T2=4H; T3=5H; T4=6H; T5=7H; T6=8H; T7=9H; T8=TH; T9=JH; T10=QH;"
              " T11=KH; T13=2S; T14=3S; T15=4S; T16=6S");
    EXPECT_EQ(gaps.GetScore(), 12 + 3);
}

TEST(StatusText, StockWasteAndRedealTexts)
{
    const struct {
        const char* body;
        const char* piles;
        int redealsUsed;
        const char* stockWaste;
        const char* redeals;
    } cases[] = {
        {"<LAYOUT><STOCK/><WASTE/></LAYOUT>", "S0=AC 2C 3C; W0=4C 5C", 0, " Stock: 3  Waste: 2",
         ""},
        {"<LAYOUT><STOCK/></LAYOUT>", "S0=AC", 0, " Stock: 1", ""},
        {"<LAYOUT><WASTE/></LAYOUT>", "W0=AC", 0, " Waste: 1", ""},
        {"<LAYOUT><TABLEAU/></LAYOUT>", "", 0, "", ""},
        {"<LAYOUT><STOCK/><WASTE/></LAYOUT><RULES><ACTION><STOCK limit='2'/></ACTION></RULES>", "",
         0, " Stock: 0  Waste: 0", " ReDeals: 2"},
        {"<LAYOUT><STOCK/><WASTE/></LAYOUT><RULES><ACTION><STOCK limit='2'/></ACTION></RULES>", "",
         1, " Stock: 0  Waste: 0", " ReDeals: 1"},
    };
    for (const auto& c : cases) {
        DealtGame game(c.body);
        ASSERT_FALSE(game.refused) << c.body;
        game.Deal(1);
        Lay(game, c.piles);
        for (int k = 0; k < c.redealsUsed; ++k)
            game.stocks[0]->CountRedeal();
        char stockWaste[32], redeals[32];
        game.StatusTexts(stockWaste, redeals, 32);
        EXPECT_STREQ(stockWaste, c.stockWaste) << c.body;
        EXPECT_STREQ(redeals, c.redeals) << c.body;
    }

    // Redeals of the stock and of the symbol piles add up; piles without a limit add nothing
    // (they have no count of their own to show).
    DealtGame both("<LAYOUT><STOCK/><SYMBOL/><SYMBOL/></LAYOUT>");
    both.stockRedealLimit = 3;
    both.symbolRedealLimit = 2;
    both.stocks[0]->SetRedealLimit(3);
    both.symbols[0]->SetRedealLimit(2);
    both.symbols[1]->SetRedealLimit(-1);
    char stockWaste[32], redeals[32];
    both.StatusTexts(stockWaste, redeals, 32);
    EXPECT_STREQ(redeals, " ReDeals: 5");

    // Without a stock or a waste, the redeal text is the only one.
    DealtGame symbols("<LAYOUT><SYMBOL/><TABLEAU/></LAYOUT>");
    symbols.symbolRedealLimit = 1;
    symbols.symbols[0]->SetRedealLimit(1);
    symbols.StatusTexts(stockWaste, redeals, 32);
    EXPECT_STREQ(stockWaste, "");
    EXPECT_STREQ(redeals, " ReDeals: 1");
}
