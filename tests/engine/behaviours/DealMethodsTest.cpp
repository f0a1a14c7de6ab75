// The deal methods, each on a small layout dealt from a stacked pack: the expected tables were
// worked out by hand from the methods' rules, card by card. Piles are named by kind and index
// (S stock, F foundation, T tableau, R reserve, W waste, X the pack below a layout without a
// stock); "T0" is the whole pile bottom first, "T0<3" its bottom three cards, "X>2" the pack's
// top two cards from the top down. Faces are shown where the method decides them.

#include "support/GameHarness.h"
#include "support/LaidGame.h"
#include "support/StackedTable.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"
#include "platform/Alert.h"
#include "platform/WallClock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using testsupport::CheckWholePack;
using testsupport::DealStacked;
using testsupport::DealtGame;

namespace {

kovPile* PileNamed(DealtGame& game, char kind, int index)
{
    switch (kind) {
        case 'S': return index < game.stockCount ? game.stocks[index] : nullptr;
        case 'F': return index < game.foundationCount ? game.foundations[index] : nullptr;
        case 'T': return index < game.storeCount ? game.stores[index] : nullptr;
        case 'R': return index < game.reserveCount ? game.reserves[index] : nullptr;
        case 'W': return index < game.wasteCount ? game.wastes[index] : nullptr;
        case 'X': return game.GetScratchPile();
        default: return nullptr;
    }
}

// "T0", "T0<3" or "X>2" read off the table.
std::string Read(DealtGame& game, const std::string& name, bool faces)
{
    kovPile* pile =
        PileNamed(game, name[0], name.size() > 1 && isdigit(name[1]) ? name[1] - '0' : 0);
    if (pile == nullptr)
        return "no pile " + name;
    const size_t at = name.find_first_of("<>");
    const uint32_t n = pile->GetCount();
    uint32_t take =
        at == std::string::npos ? n : static_cast<uint32_t>(std::stoi(name.substr(at + 1)));
    take = std::min(take, n);
    std::string text;
    for (uint32_t k = 0; k < take; ++k) {
        const uint32_t index = at != std::string::npos && name[at] == '>' ? n - 1 - k : k;
        text += (k > 0 ? " " : "") + DealtGame::Name(pile->CardAt(index), faces);
    }
    return text;
}

struct Case {
    const char* name;
    const char* body;
    const char* stack;    // the pack's top cards
    const char* expected; // "pile=cards; pile=cards"
    bool faces;
};

void Check(const Case& c, DealtGame& game)
{
    std::istringstream entries(c.expected);
    for (std::string entry; std::getline(entries, entry, ';');) {
        const size_t eq = entry.find('=');
        std::string name = entry.substr(0, eq);
        name.erase(0, name.find_first_not_of(' '));
        std::string cards = entry.substr(eq + 1);
        cards.erase(0, cards.find_first_not_of(' '));
        cards.erase(cards.find_last_not_of(' ') + 1);
        EXPECT_EQ(Read(game, name, c.faces), cards) << c.name << ", " << name;
    }
    EXPECT_EQ(CheckWholePack(game), "") << c.name;
}

const char kTwoRuns[] = "<LAYOUT><FOUNDATION><START count='2'/></FOUNDATION><TABLEAU count='2'>"
                        "<START count='2'/></TABLEAU></LAYOUT>";
const char kAutoLayout[] =
    "<LAYOUT><FOUNDATION count='2'/><TABLEAU count='2'><START count='2'/></TABLEAU></LAYOUT>";
const char kDownFirst[] = "<LAYOUT><TABLEAU><START count='3' face='one'/></TABLEAU><TABLEAU>"
                          "<START count='4' face='three'/></TABLEAU></LAYOUT>";

const Case kCases[] = {
    {"default", kTwoRuns, "AC 2C 3C 4C 5C 6C", "F0=AC 2C; T0=3C 5C; T1=4C 6C", false},
    {"broad", kTwoRuns, "AC 2C 3C 4C 5C 6C", "F0=AC 4C; T0=2C 5C; T1=3C 6C", false},
    {"deep", kTwoRuns, "AC 2C 3C 4C 5C 6C", "F0=AC 2C; T0=3C 4C; T1=5C 6C", false},
    {"reverse", kTwoRuns, "AC 2C 3C 4C 5C 6C", "T1=AC 3C; T0=2C 4C; F0=5C 6C", false},
    // Start cards from the bottom of the pack, as many as the pile's count.
    {"matchall",
     "<LAYOUT><FOUNDATION><START rank='ace' count='2'/></FOUNDATION><TABLEAU count='2'>"
     "<START count='1'/></TABLEAU></LAYOUT>",
     "AH 2C 3C AS", "F0=AD AC; T0=AH; T1=2C; X>1=3C", false},
    {"downfirst", kDownFirst, "", "T0=[AC] 5C 6C; T1=[2C] [3C] [4C] 7C", true},
    {"samara", kDownFirst, "", "T0=[AC] 5C 7C; T1=[2C] [3C] [4C] 6C", true},
    {"primeminister", kDownFirst, "", "T0=[AC] 5C 7C; T1=[2C] [3C] [4C] 6C", true},
    // Aces go up to empty foundations as they are dealt; the emptied tableau is refilled.
    {"autobase", kAutoLayout, "AH 5C AS 2H 7D", "F0=AH; F1=; T0=AS 2H; T1=5C 7D", false},
    {"nationale", kAutoLayout, "AH 5C AS 2H 7D", "F0=AH 2H; F1=AS; T0=; T1=5C", false},
    {"autofill", kAutoLayout, "AH 5C AS 2H 7D", "F0=AH 2H; F1=; T0=AS; T1=5C 7D", false},
    {"autorow", kAutoLayout, "AH 5C AS 2H 7D", "F0=AH 2H; F1=AS; T0=; T1=5C", false},
    {"autorowfill", kAutoLayout, "AH 5C AS 2H 7D", "F0=AH 2H; F1=AS; T0=AC 2C; T1=5C 7D", false},
    {"dummy",
     "<LAYOUT><STOCK><START count='3'/></STOCK><TABLEAU count='2'><START count='1'/></TABLEAU>"
     "</LAYOUT>",
     "", "S0=AC 2C 3C; T0=4C; T1=5C; X>1=6C", false},
    {"revealtop", "<LAYOUT><TABLEAU count='2'><START count='2' face='down'/></TABLEAU></LAYOUT>",
     "", "T0=[AC] 3C; T1=[2C] 4C", true},
    // Deck 0 first: in its order, reversed (microbe), or from a pack below the layout.
    {"splitdeck",
     "<CARDS decks='2'/><LAYOUT><TABLEAU count='2'><START count='2'/></TABLEAU></LAYOUT>",
     "AC1 2C 3C1 4C", "T0=2C AC; T1=4C 3C", false},
    {"microbe",
     "<CARDS decks='2'/><LAYOUT><TABLEAU count='2'><START count='2'/></TABLEAU></LAYOUT>",
     "AC1 2C 3C1 4C", "T0=KS JS; T1=QS TS", false},
    {"princeserg",
     "<CARDS decks='2'/><LAYOUT><STOCK><START count='1'/></STOCK><TABLEAU count='2'>"
     "<START count='2'/></TABLEAU></LAYOUT>",
     "AC1 2C 3C1 4C", "S0=2C; T0=4C 3C; T1=AC 5C", false},
    {"yukon",
     "<LAYOUT><TABLEAU><START count='1'/></TABLEAU><TABLEAU><START count='6'/></TABLEAU>"
     "<TABLEAU><START count='7'/></TABLEAU></LAYOUT>",
     "",
     "T0=AC 4D 7D TD KD 3H 6H 9H QH 2S 5S 8S JS;"
     "T1=[2C] 4C 7C 9C JC KC 2D 5D 8D JD AH 4H 7H TH KH 3S 6S 9S QS;"
     "T2=[3C] [5C] 6C 8C TC QC AD 3D 6D 9D QD 2H 5H 8H JH AS 4S 7S TS KS",
     true},
    // A card that pairs with one in the pile goes under the pack.
    {"nestor", "<LAYOUT><TABLEAU count='2'><START count='2'/></TABLEAU></LAYOUT>", "AC AD 2C AH 3C",
     "T0=AC 2C; T1=AD 3C; X<1=AH", false},
    {"alliance",
     "<LAYOUT><TABLEAU count='2'><START count='6'/></TABLEAU><RESERVE><START count='1'/>"
     "</RESERVE></LAYOUT>",
     "", "T0=[AC] 3C 5C 7C 9C JC; T1=[2C] 4C 6C 8C TC QC; R0=KC", true},
    {"bakersdozen", "<LAYOUT><TABLEAU count='2'><START count='3'/></TABLEAU></LAYOUT>",
     "5C KH 2D KS 9C 3H", "T0=5C 2D 9C; T1=KS KH 3H", false},
    {"brisbane", "<LAYOUT><TABLEAU count='3'><START count='3'/></TABLEAU></LAYOUT>", "",
     "T0=AC 7C 9C; T1=2C 4C 8C; T2=3C 5C 6C", false},
    {"marriage", "<LAYOUT><TABLEAU count='2'><START count='1'/></TABLEAU></LAYOUT>", "",
     "T0=QH; T1=AC; X>1=2C; X<1=KH", false},
    {"rightandleft", "<LAYOUT><TABLEAU count='2'><START count='3'/></TABLEAU></LAYOUT>",
     "7C 2C 3C 8D 4C 5C", "T0=3C 2C 7C; T1=8D 4C 5C", false},
    {"needle",
     "<LAYOUT><TABLEAU count='2'><START count='5'/></TABLEAU><RESERVE><START count='1'/>"
     "</RESERVE></LAYOUT>",
     "", "T0=AC 2C 5C 6C 9C; T1=3C 4C 7C 8C TC; R0=JC", false},
    {"seniorwrangler", "<LAYOUT><RESERVE count='2'/><TABLEAU><START count='1'/></TABLEAU></LAYOUT>",
     "5D", "R0=AS; R1=2S; T0=5D", false},
    // The first two low cards from the bottom of the pack come to its top.
    {"thatcher",
     "<LAYOUT><RESERVE><START count='2'/></RESERVE><TABLEAU count='2'><START count='2'/>"
     "</TABLEAU></LAYOUT>",
     "", "R0=6S 5S; T0=AC 3C; T1=2C 4C", false},
    // Kings go to the stock before a foundation or tableau is dealt.
    {"doubleorquits",
     "<LAYOUT><STOCK><START count='2'/></STOCK><FOUNDATION><START count='1'/></FOUNDATION>"
     "<TABLEAU count='2'><START count='1'/></TABLEAU></LAYOUT>",
     "AC 2C KH KS 3C 4C KD 5C", "S0=AC 2C KH KS KD; F0=3C; T0=4C; T1=5C", false},
    // The pack's last card is the king of spades: spades and clubs build down from kings.
    {"cloverleaf",
     "<LAYOUT><FOUNDATION count='4'/><TABLEAU count='2'><START count='1'/>"
     "</TABLEAU></LAYOUT>",
     "", "F0=KS; F1=KC; F2=AH; F3=AD; T0=AC; T1=2C", false},
    {"kings", "<LAYOUT><FOUNDATION count='2'/><TABLEAU count='2'/></LAYOUT>", "AC 5D AH 2C 3C 2H",
     "F0<1=AC; T0<3=AH 3C 4C; T1<3=5D 2C 2H", false},
    {"citadel", "<LAYOUT><FOUNDATION/><TABLEAU count='2'/></LAYOUT>", "5C AC 2C 3D 3C",
     "F0<3=AC 2C 3C; T0<1=5C; T1<1=3D", false},
    {"intelligence",
     "<LAYOUT><FOUNDATION count='2'/><TABLEAU count='2'><START count='2'/></TABLEAU></LAYOUT>",
     "5C AH 6C 7C AS", "T0=5C 6C; T1=7C; F0=AH; F1=; X>1=AS", false},
    {"hypotenuse", "<LAYOUT><STOCK/><TABLEAU count='2'><START count='1'/></TABLEAU></LAYOUT>", "",
     "T0=AC 3C; T1=2C 4C; S0>1=5C", false},
    {"archway",
     "<LAYOUT><TABLEAU count='2'><START count='1'/></TABLEAU><RESERVE><PILE base='3'/>"
     "</RESERVE><RESERVE><PILE base='4'/></RESERVE></LAYOUT>",
     "", "T0=AC; T1=2C; R0=3C; R1=4C; X>1=5C", false},
    // A king dealt to the tableau of base king sends two cards to the stock, an ace one, and
    // every round one more.
    {"thirteenpacks", "<LAYOUT><STOCK/><TABLEAU count='2'/></LAYOUT>", "KC 5D 6D 7D AH 8D 9D TD",
     "T0<3=KC 8D AC; T1<3=7D 9D 3C; S0<5=5D 6D AH TD 2C", false},
    // Three jacks: the middle one changes places with the reserve's card.
    {"exit",
     "<LAYOUT><RESERVE><START count='1'/></RESERVE><WASTE/><TABLEAU><START count='4'/></TABLEAU>"
     "</LAYOUT>",
     "5D JC 2C JD JH", "T0=JC 2C 5D JH; R0=JD", false},
    // Aces leave the reserve for the foundations and the stock fills the gap; with none there
    // the stock is turned over and gives up its first ace.
    {"frog",
     "<LAYOUT><STOCK/><FOUNDATION count='2'/><RESERVE><START count='3'/></RESERVE></LAYOUT>",
     "5C AH 7C 9C AS", "F0=AH; F1=; R0=5C 7C 9C; S0>1=AS", false},
    {"frog",
     "<LAYOUT><STOCK/><FOUNDATION count='2'/><RESERVE><START count='3'/></RESERVE></LAYOUT>",
     "5C 6C 7C 9C AS 2D", "F0=AS; R0=5C 6C 7C; S0<3=9C 2D AC", false},
    // A card of the foundation's rank moves above the cards of its suit.
    {"openpeek",
     "<LAYOUT><FOUNDATION><START count='1'/></FOUNDATION><TABLEAU><START count='4'/></TABLEAU>"
     "</LAYOUT>",
     "5H 5C 8C 5D 2C", "F0=5H; T0=8C 5D 2C 5C", false},
    // Tableaux 0 and 2 play only to foundations 0 and 1; the middle one to none.
    {"rittenhouse", "<LAYOUT><FOUNDATION count='2'/><TABLEAU count='3'/></LAYOUT>", "AC 5D AH 2C",
     "F1<1=AC; F0<1=AH; T0<1=2C; T1<1=5D", false},
    // After each round, when the last tableau can play, every tableau plays what it can.
    {"speculation",
     "<LAYOUT><FOUNDATION count='2'/><TABLEAU count='2'><START count='2'/></TABLEAU>"
     "<RESERVE><START count='1'/></RESERVE></LAYOUT>",
     "AH 5C 2H AS 9D", "F0=AS; F1=; T0=AH 2H; T1=5C 9D; R0=AC", false},
    {"floradora",
     "<LAYOUT><FOUNDATION><PILE base='king'/></FOUNDATION><TABLEAU count='2'><START count='2'/>"
     "</TABLEAU><RESERVE><START count='1'/></RESERVE></LAYOUT>",
     "5C KD 6C 7C 8C", "F0=KD; T0=5C 7C; T1=6C 8C; R0=AC", false},
    // Deck 0 stays in the stock; the tableau is dealt from the other deck on the reserve.
    {"doublefives",
     "<CARDS decks='2'/><LAYOUT><STOCK/><RESERVE/><TABLEAU count='2'><START count='2'/>"
     "</TABLEAU></LAYOUT>",
     "AC1 2C 3C1 4C", "S0>2=2C 4C; T0=AC 2C; T1=3C 4C; R0>1=5C", false},
    // Four kings of four suits start the tableaux face down; the cards of a suit already
    // there wait, the reserves are dealt, and the rest follows in the pack's order.
    {"suspenseful",
     "<LAYOUT><TABLEAU count='4'/><RESERVE count='2'><START count='1'/></RESERVE>"
     "<FOUNDATION count='4'/></LAYOUT>",
     "", "T0<3=[KS] AC 5C; T1<3=[KH] 2C 6C; T2<2=[KD] 3C; T3<2=[KC] 4C; R0=QC; R1=JC; F0=", true},
};

} // namespace

TEST(DealMethods, EachMethodLaysItsTable)
{
    gOptions.dealanimation = false;
    for (const Case& c : kCases) {
        std::string body = c.body;
        if (std::string(c.name) != "default")
            body = std::string("<DEAL method='") + c.name + "'/>" + body;
        DealtGame game(body);
        ASSERT_FALSE(game.refused) << c.name;
        if (std::string(c.name) == "thirteenpacks")
            game.stores[0]->baseRank = 13;
        DealStacked(game, c.stack);
        Check(c, game);
    }
}

TEST(DealMethods, CodesOutsideTheMethodsDealAsTheDefault)
{
    std::string tables[3];
    const uint32_t codes[] = {0, 6, 51};
    for (int k = 0; k < 3; ++k) {
        DealtGame game(kTwoRuns);
        game.dealMethod = codes[k];
        DealStacked(game, "AC 2C 3C 4C 5C 6C");
        for (int32_t p = 0; p < game.pileCount; ++p)
            tables[k] += DealtGame::Cards(game.piles[p]) + "/";
    }
    EXPECT_EQ(tables[1], tables[0]);
    EXPECT_EQ(tables[2], tables[0]);
}

TEST(DealMethods, YearDealTakesTheBasesFromTheClock)
{
    const struct {
        int64_t seconds; // UTC, mid-year
        uint32_t bases[4];
    } cases[] = {
        {1782000000, {3, 11, 3, 7}},  // 2026
        {962000000, {3, 11, 11, 11}}, // 2000
    };
    for (const auto& c : cases) {
        platform::SetWallClock([&] { return platform::WallTime{c.seconds, 0}; });
        DealtGame game("<DEAL method='annodomini'/><LAYOUT><FOUNDATION count='4'/>"
                       "<TABLEAU count='2'/></LAYOUT>");
        game.Deal(1);
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(game.foundations[f]->baseRank, c.bases[f]) << c.seconds << " " << f;
            EXPECT_EQ(game.foundations[f]->marker, c.bases[f] + 2);
        }
    }
    platform::SetWallClock({});
}

TEST(DealMethods, MethodsThatRewriteTheLayout)
{
    // Cloverleaf: the piles that take kings build down.
    DealtGame clover(
        "<DEAL method='cloverleaf'/><LAYOUT><FOUNDATION count='4'/><TABLEAU/></LAYOUT>");
    clover.Deal(5);
    for (int f = 0; f < 4; ++f) {
        const kovCard* start = clover.foundations[f]->BottomCard();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(clover.foundations[f]->build.sequence, start->IsKing() ? 3u : 2u);
    }
    EXPECT_NE(clover.foundations[0]->BottomCard()->GetRank(),
              clover.foundations[2]->BottomCard()->GetRank());

    // Interregnum: each foundation starts one above its reserve's top card and that reserve
    // plays only to it.
    DealtGame inter("<DEAL method='interregnum'/><LAYOUT><FOUNDATION count='2'/><RESERVE count='2'>"
                    "<START count='1'/></RESERVE><TABLEAU/></LAYOUT>");
    testsupport::StackPack(inter, "");
    gOptions.deal = 1;
    inter.Shuffle();
    testsupport::StackPack(inter, "");
    inter.DealLayout();
    // Reserves are dealt after the foundations: AC and 2C.
    EXPECT_EQ(inter.foundations[0]->baseRank, 2u);
    EXPECT_EQ(inter.foundations[1]->baseRank, 3u);
    kovLocation to0(kovLocation::kFoundation, 0, 0), to1(kovLocation::kFoundation, 1, 0);
    EXPECT_TRUE(inter.reserves[0]->CanGiveTo(to0));
    EXPECT_FALSE(inter.reserves[0]->CanGiveTo(to1));

    // Five and diamond: bases climb by two, colours alternate.
    DealtGame five("<DEAL method='fiveanddiamond'/><LAYOUT><FOUNDATION count='3'><START count='1'/>"
                   "</FOUNDATION><TABLEAU/></LAYOUT>");
    for (int f = 0; f < 3; ++f)
        five.foundations[f]->baseRank = f == 0 ? 0 : 1;
    DealStacked(five, "QD 5C 6C");
    EXPECT_EQ(five.foundations[0]->baseRank, 12u);
    EXPECT_EQ(five.foundations[1]->baseRank, 1u);
    EXPECT_EQ(five.foundations[2]->baseRank, 3u);
    EXPECT_EQ(five.foundations[1]->emptySuit, 2u); // black after a red start
    EXPECT_EQ(five.foundations[2]->emptySuit, 1u);

    // Suit yourself: the waste's card names the foundations' suit and goes up on its base.
    DealtGame suit("<DEAL method='suityourself'/><LAYOUT><STOCK/><FOUNDATION count='2'/>"
                   "<WASTE><START count='1'/></WASTE></LAYOUT>");
    DealStacked(suit, "AH 7S");
    EXPECT_EQ(suit.foundations[0]->emptySuit, 4u);
    EXPECT_EQ(DealtGame::Cards(suit.foundations[0]), "AH");
    EXPECT_EQ(DealtGame::Cards(suit.wastes[0]), "7S");
    EXPECT_EQ(CheckWholePack(suit), "");

    // Numeration: each card of a base rank (from the bottom of the pack) goes up on the first
    // foundation of that base, one suit per foundation; its partner foundation takes the suit.
    DealtGame num("<DEAL method='numeration'/><LAYOUT><FOUNDATION><PILE base='6'/></FOUNDATION>"
                  "<FOUNDATION><PILE base='6'/></FOUNDATION><FOUNDATION count='2'/>"
                  "<TABLEAU count='2'><START count='1'/></TABLEAU></LAYOUT>");
    DealStacked(num, "6H");
    EXPECT_EQ(DealtGame::Cards(num.foundations[0]), "6S");
    EXPECT_EQ(DealtGame::Cards(num.foundations[1]), "6D");
    EXPECT_EQ(num.foundations[2]->emptySuit, 3u);
    EXPECT_EQ(num.foundations[3]->emptySuit, 5u);
    EXPECT_EQ(CheckWholePack(num), "");
}

TEST(DealMethods, LayoutsTheMethodCannotUseAreToldOnce)
{
    // Cloverleaf wants four foundations, suspenseful four tableaux and four foundations,
    // double fives a stock and a reserve.
    for (const char* body :
         {"<DEAL method='cloverleaf'/><LAYOUT><FOUNDATION count='2'/><TABLEAU count='3'/></LAYOUT>",
          "<DEAL method='suspenseful'/><LAYOUT><FOUNDATION count='2'/><TABLEAU "
          "count='3'/></LAYOUT>",
          "<DEAL method='doublefives'/><LAYOUT><TABLEAU count='3'/></LAYOUT>"}) {
        platform::ScopedAlertSink alerts;
        DealtGame game(body);
        game.Deal(1);
        game.Deal(2);
        EXPECT_EQ(alerts.Alerts().size(), 1u) << body;
        EXPECT_EQ(CheckWholePack(game), "") << body;
        EXPECT_GT(game.stores[0]->GetCount(), 0u) << body;
    }
}

namespace {

class YearDeal : public testsupport::GameHarness {
protected:
    // Noon of the last day of 2026, and the second day of 2027, UTC.
    static constexpr int64_t kLastDay2026 = 1798632000;
    static constexpr int64_t kSecondDay2027 = 1798761600;
    static void SetClock(int64_t seconds)
    {
        platform::SetWallClock([seconds] { return platform::WallTime{seconds, 0}; });
    }
};

// The year deal takes the year once for a deal number: a restart after New Year lays the same
// table, and a game saved in December opens in January with the bases it was played on.
TEST_F(YearDeal, KeepsTheYearOfItsDeal)
{
    SetClock(kLastDay2026);
    LoadRecord("<DEAL method='annodomini'/><LAYOUT><FOUNDATION count='4'/>"
               "<TABLEAU count='8'><START count='6' face='up'/></TABLEAU></LAYOUT>");
    gOptions.autosave = false;
    gOptions.confirm = false;
    gOptions.prompt = false;
    auto* game = StartGame<testsupport::LaidGame>();
    ASSERT_NE(game, nullptr);
    // A deal with a seven on top of a tableau pile, which 2026 lets onto the last foundation
    // (base 7) and 2027 does not (base 8).
    kovMove move;
    bool found = false;
    for (int64_t deal = 1; deal <= 500 && !found; ++deal) {
        gOptions.deal = deal;
        game->StartDeal();
        for (int32_t t = 0; t < game->storeCount && !found; ++t) {
            const kovCard* top = game->stores[t]->TopCard();
            if (top == nullptr || top->GetRank() != 7)
                continue;
            move = game->CardsMove("T" + std::to_string(t), -1, "F3");
            found = game->IsMoveLegal(move);
        }
    }
    ASSERT_TRUE(found);
    ASSERT_EQ(game->foundations[3]->baseRank, 7u);
    game->ExecuteMove(&move, false);
    ASSERT_EQ(game->foundations[3]->GetCount(), 1u);
    const std::string played = game->Text();
    const std::string path = temp / "year.quorvel";
    game->WriteGameFile(path.c_str());

    SetClock(kSecondDay2027);
    game->Undo();
    game->Redo();
    EXPECT_EQ(game->Text(), played) << "undo and redo after New Year";
    game->RestartGame();
    EXPECT_EQ(game->foundations[3]->baseRank, 7u) << "restart after New Year";
    EXPECT_TRUE(game->LoadGame(path.c_str()));
    game->Replay();
    EXPECT_EQ(game->Text(), played) << "the game saved in December";
    // Another deal number is a new game of the new year.
    gOptions.deal = gOptions.deal + 1;
    game->StartDeal();
    EXPECT_EQ(game->foundations[3]->baseRank, 8u);
    platform::SetWallClock({});
}

} // namespace
