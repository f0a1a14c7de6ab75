// The builders of the first games file (the FreeCell, Spider, Forty Thieves, Yukon and Canfield
// families) checked against what the public rules of each game say about its opening table,
// and one game of each family won through the engine from a stacked deal.

#include "support/CardNames.h"
#include "support/DealtGame.h"
#include "support/GameHarness.h"
#include "support/StackedTable.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"
#include "table/kovTimer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using testsupport::DealtGame;

namespace {

// The body of a game of the first games file (everything between its GAME tags).
std::string GameBody(const std::string& name)
{
    static const std::string text = [] {
        std::ifstream file(std::string(LARKSPIRE_TESTS_DIR) + "/../resources/games/lark1.xml");
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }();
    const size_t at = text.find("<GAME name=\"" + name + "\"");
    EXPECT_NE(at, std::string::npos) << "no game " << name;
    if (at == std::string::npos)
        return "";
    const size_t open = text.find('>', at) + 1;
    const size_t close = text.find("</GAME>", open);
    return text.substr(open, close - open);
}

uint32_t FaceDown(const kovPile* pile)
{
    uint32_t down = 0;
    for (uint32_t i = 0; i < pile->GetCount(); ++i)
        down += pile->CardAt(i)->faceDown ? 1 : 0;
    return down;
}

template <class Pile>
std::vector<uint32_t> Counts(Pile* const* piles, int32_t count)
{
    std::vector<uint32_t> counts;
    for (int32_t i = 0; i < count; ++i)
        counts.push_back(piles[i]->GetCount());
    return counts;
}

std::vector<uint32_t> Repeat(uint32_t value, size_t times)
{
    return std::vector<uint32_t>(times, value);
}

std::vector<uint32_t> Join(std::vector<uint32_t> a, const std::vector<uint32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the rules say the opening table holds: cards per column and how many of them lie face
// down (always under the face-up ones), the reserves, the cards already on the foundations and
// the stock.
struct Opening {
    const char* game;
    std::vector<uint32_t> columns;
    std::vector<uint32_t> faceDown; // empty: every column card face up
    std::vector<uint32_t> reserves;
    uint32_t foundationCards;
    uint32_t stock;
};

TEST(BuilderOpenings, EveryDealLaysTheTableTheRulesDescribe)
{
    const std::vector<uint32_t> yukon = {1, 6, 7, 8, 9, 10, 11};
    const std::vector<uint32_t> yukonDown = {0, 1, 2, 3, 4, 5, 6};
    const std::vector<uint32_t> spider = Join(Repeat(6, 4), Repeat(5, 6));
    const std::vector<uint32_t> spiderDown = Join(Repeat(5, 4), Repeat(4, 6));
    const Opening openings[] = {
        {"FreeCell", {7, 7, 7, 7, 6, 6, 6, 6}, {}, Repeat(0, 4), 0, 0},
        {"Baker's Game", {7, 7, 7, 7, 6, 6, 6, 6}, {}, Repeat(0, 4), 0, 0},
        {"Eight Off", Repeat(6, 8), {}, Join(Repeat(1, 4), Repeat(0, 4)), 0, 0},
        {"Seahaven Towers", Repeat(5, 10), {}, {0, 1, 1, 0}, 0, 0},
        {"Forecell", Repeat(6, 8), {}, Repeat(1, 4), 0, 0},
        {"Penguin", Repeat(7, 7), {}, Repeat(0, 7), 3, 0},
        {"Double FreeCell", Join(Repeat(11, 4), Repeat(10, 6)), {}, Repeat(0, 6), 0, 0},
        {"Spider", spider, spiderDown, {}, 0, 50},
        {"Spider One Suit", spider, spiderDown, {}, 0, 50},
        {"Spider Two Suits", spider, spiderDown, {}, 0, 50},
        {"Tarantula", spider, spiderDown, {}, 0, 50},
        {"Spiderette", {1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6}, {}, 0, 24},
        {"Will o' the Wisp", Repeat(3, 7), Repeat(2, 7), {}, 0, 31},
        {"Scorpion", Repeat(7, 7), {3, 3, 3, 3, 0, 0, 0}, {}, 0, 3},
        {"Wasp", Repeat(7, 7), {3, 3, 3, 3, 0, 0, 0}, {}, 0, 3},
        {"Simple Simon", {8, 8, 8, 7, 6, 5, 4, 3, 2, 1}, {}, {}, 0, 0},
        {"Forty Thieves", Repeat(4, 10), {}, {}, 0, 64},
        {"Lucas", Repeat(3, 13), {}, {}, 8, 57},
        {"Maria", Repeat(4, 9), {}, {}, 0, 68},
        {"Number Ten", Repeat(4, 10), Repeat(2, 10), {}, 0, 64},
        {"Rank and File", Repeat(4, 10), Repeat(3, 10), {}, 0, 64},
        {"Streets", Repeat(4, 10), {}, {}, 0, 64},
        {"Josephine", Repeat(4, 10), {}, {}, 0, 64},
        {"Busy Aces", Repeat(1, 12), {}, {}, 0, 92},
        {"Limited", Repeat(3, 12), {}, {}, 0, 68},
        {"Red and Black", Repeat(1, 8), {}, {}, 8, 88},
        {"Forty and Eight", Repeat(5, 8), {}, {}, 0, 64},
        {"Napoleon's Square", Repeat(4, 12), {}, {}, 0, 56},
        {"Emperor", Repeat(4, 10), Repeat(3, 10), {}, 0, 64},
        {"Indian", Repeat(3, 10), Repeat(1, 10), {}, 0, 74},
        {"Deuces", Repeat(1, 10), {}, {}, 8, 86},
        {"Sixty Thieves", Repeat(5, 12), {}, {}, 0, 96},
        {"Courtyard", Repeat(1, 12), {}, {}, 0, 92},
        {"Yukon", yukon, yukonDown, {}, 0, 0},
        {"Russian Solitaire", yukon, yukonDown, {}, 0, 0},
        {"Alaska", yukon, yukonDown, {}, 0, 0},
        {"Moosehide", yukon, yukonDown, {}, 0, 0},
        {"Double Yukon",
         {5, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {},
         0,
         0},
        {"Canfield", Repeat(1, 4), {}, {13}, 1, 34},
        {"Superior Canfield", Repeat(1, 4), {}, {13}, 1, 34},
        {"Rainbow", Repeat(1, 4), {}, {13}, 1, 34},
        {"Storehouse", Repeat(1, 4), {}, {13}, 4, 31},
        {"Chameleon", Repeat(1, 3), {}, {12}, 1, 36},
        {"American Toad", Repeat(1, 8), {}, {20}, 1, 75},
    };
    for (const Opening& o : openings) {
        DealtGame game(GameBody(o.game));
        ASSERT_FALSE(game.refused) << o.game;
        for (int64_t deal : {1, 2, 17, 30}) {
            SCOPED_TRACE(std::string(o.game) + ", deal " + std::to_string(deal));
            game.Deal(deal);
            EXPECT_EQ(testsupport::CheckWholePack(game), "");
            EXPECT_EQ(Counts(game.stores, game.storeCount), o.columns);
            for (int32_t i = 0; i < game.storeCount; ++i) {
                const kovPile* column = game.stores[i];
                const uint32_t down = o.faceDown.empty() ? 0 : o.faceDown[size_t(i)];
                EXPECT_EQ(FaceDown(column), down) << "column " << i;
                for (uint32_t k = down; k < column->GetCount(); ++k)
                    EXPECT_FALSE(column->CardAt(k)->faceDown) << "column " << i << " card " << k;
            }
            EXPECT_EQ(Counts(game.reserves, game.reserveCount), o.reserves);
            for (int32_t i = 0; i < game.reserveCount; ++i) {
                const kovCard* top = game.reserves[i]->TopCard();
                EXPECT_TRUE(top == nullptr || !top->faceDown) << "reserve " << i;
            }
            uint32_t founded = 0;
            for (int32_t i = 0; i < game.foundationCount; ++i)
                founded += game.foundations[i]->GetCount();
            EXPECT_EQ(founded, o.foundationCards);
            EXPECT_EQ(game.stockCount > 0 ? game.stocks[0]->GetCount() : 0u, o.stock);
        }
    }
}

// Column c of the classic numbered deals reads down the c-th card of each row.
std::string NumberedColumn(const std::vector<std::string>& rows, size_t column)
{
    std::string text;
    for (const std::string& row : rows) {
        std::istringstream cards(row);
        std::vector<std::string> names;
        for (std::string name; cards >> name;)
            names.push_back(name);
        if (column < names.size())
            text += (text.empty() ? "" : " ") + names[column];
    }
    return text;
}

TEST(BuilderOpenings, FreeCellDealsTheClassicNumberedGames)
{
    DealtGame game(GameBody("FreeCell"));
    ASSERT_FALSE(game.refused);
    const std::vector<std::string> deal1 = {"JD 2D 9H JC 5D 7H 7C 5H",
                                            "KD KC 9S 5S AD QC KH 3H",
                                            "2S KS 9D QD JS AS AH 3C",
                                            "4C 5C TS QH 4H AC 4D 7S",
                                            "3S TD 4S TH 8H 2C JH 7D",
                                            "6D 8S 8D QS 6C 3D 8C TC",
                                            "6S 9C 2H 6H"};
    game.Deal(1);
    for (int32_t c = 0; c < 8; ++c)
        EXPECT_EQ(DealtGame::Cards(game.stores[c]), NumberedColumn(deal1, size_t(c))) << c;
    // The first row of the well-known deal 617.
    game.Deal(617);
    std::string row;
    for (int32_t c = 0; c < 8; ++c)
        row += (c > 0 ? " " : "") + DealtGame::Name(game.stores[c]->CardAt(0));
    EXPECT_EQ(row, "7D AD 5C 3S 5S 8C 2D AH");
}

TEST(BuilderOpenings, StartingCardsAndFoundationBases)
{
    // Spider's easier packs: one suit only, or two suits of fifty-two cards each.
    const struct {
        const char* game;
        std::set<int32_t> suits;
    } packs[] = {{"Spider One Suit", {4}}, {"Spider Two Suits", {3, 4}}, {"Spider", {1, 2, 3, 4}}};
    for (const auto& p : packs) {
        DealtGame game(GameBody(p.game));
        game.Deal(5);
        std::set<int32_t> suits;
        for (int32_t i = 0; i < game.Deck()->GetCount(); ++i)
            suits.insert(game.Deck()->GetCard(i)->GetSuit());
        EXPECT_EQ(suits, p.suits) << p.game;
    }

    // The cards that start the foundations before play: the Aces of Lucas and Red and Black,
    // the Twos of Deuces and Storehouse.
    const struct {
        const char* game;
        int32_t rank;
    } starters[] = {{"Lucas", 1}, {"Red and Black", 1}, {"Deuces", 2}, {"Storehouse", 2}};
    for (const auto& s : starters) {
        DealtGame game(GameBody(s.game));
        game.Deal(9);
        std::set<int32_t> suits;
        for (int32_t i = 0; i < game.foundationCount; ++i) {
            ASSERT_EQ(game.foundations[i]->GetCount(), 1u) << s.game;
            EXPECT_EQ(game.foundations[i]->BottomCard()->GetRank(), s.rank) << s.game;
            suits.insert(game.foundations[i]->BottomCard()->GetSuit());
        }
        EXPECT_EQ(suits.size(), 4u) << s.game;
    }

    // Penguin's first card, the beak, lies at the bottom of the first column; the other three
    // of its rank start three foundations, the fourth waits for the beak at the same base, and
    // an empty column takes only the rank below it.
    for (int64_t deal : {1, 2, 3}) {
        DealtGame game(GameBody("Penguin"));
        game.Deal(deal);
        const int32_t beak = game.stores[0]->BottomCard()->GetRank();
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(game.foundations[i]->GetCount(), 1u) << deal << " " << i;
            EXPECT_EQ(game.foundations[i]->BottomCard()->GetRank(), beak) << deal << " " << i;
        }
        EXPECT_TRUE(game.foundations[3]->IsEmpty()) << deal;
        for (int32_t i = 0; i < game.foundationCount; ++i)
            EXPECT_EQ(game.foundations[i]->baseRank, uint32_t(beak)) << deal << " " << i;
        for (int32_t i = 0; i < game.storeCount; ++i)
            EXPECT_EQ(game.stores[i]->baseRank, uint32_t(beak == 1 ? 13 : beak - 1)) << deal;
    }

    // In the Canfield games the card dealt to the first foundation sets every foundation's
    // starting rank.
    for (const char* name : {"Canfield", "Rainbow", "Chameleon", "American Toad"})
        for (int64_t deal : {1, 2, 3}) {
            DealtGame game(GameBody(name));
            game.Deal(deal);
            const uint32_t rank =
                static_cast<uint32_t>(game.foundations[0]->BottomCard()->GetRank());
            for (int32_t i = 0; i < game.foundationCount; ++i)
                EXPECT_EQ(game.foundations[i]->baseRank, rank) << name << " " << deal << " " << i;
        }
}

// --- winning lines ----------------------------------------------------------------------------

struct Card {
    int32_t rank;
    int32_t suit; // 1 clubs, 2 diamonds, 3 hearts, 4 spades
    int32_t deck;
};

// Every card of the packs in the order the foundations take them when each suit starts at
// the Ace: Aces of every suit and pack first, then Twos, and so on.
std::vector<Card> PlayOrder(int32_t decks)
{
    std::vector<Card> cards;
    for (int32_t rank = 1; rank <= 13; ++rank)
        for (int32_t d = 0; d < decks; ++d)
            for (int32_t suit = 1; suit <= 4; ++suit)
                cards.push_back({rank, suit, d});
    return cards;
}

// Columns of the given sizes filled row by row from the cards, bottom row first.
std::vector<std::vector<Card>> Columns(const std::vector<uint32_t>& sizes,
                                       const std::vector<Card>& cards)
{
    std::vector<std::vector<Card>> columns(sizes.size());
    size_t next = 0;
    for (uint32_t row = 0; next < cards.size(); ++row) {
        bool placed = false;
        for (size_t c = 0; c < sizes.size() && next < cards.size(); ++c)
            if (row < sizes[c]) {
                columns[c].push_back(cards[next++]);
                placed = true;
            }
        if (!placed)
            break;
    }
    return columns;
}

// The order in which a round-by-round deal takes the columns' cards from the pack, one pass
// per list of target counts (a pass deals round after round until each column has its count).
std::vector<Card> DealOrder(const std::vector<std::vector<Card>>& columns,
                            const std::vector<std::vector<uint32_t>>& passes)
{
    std::vector<Card> order;
    std::vector<uint32_t> have(columns.size(), 0);
    for (const std::vector<uint32_t>& targets : passes)
        for (bool dealt = true; dealt;) {
            dealt = false;
            for (size_t c = 0; c < columns.size(); ++c)
                if (have[c] < targets[c] && have[c] < columns[c].size()) {
                    order.push_back(columns[c][have[c]++]);
                    dealt = true;
                }
        }
    return order;
}

std::string Names(const std::vector<Card>& cards)
{
    std::string text;
    for (const Card& c : cards) {
        text += text.empty() ? "" : " ";
        text += "A23456789TJQK"[c.rank - 1];
        text += "CDHS"[c.suit - 1];
    }
    return text;
}

std::vector<Card> Reversed(std::vector<Card> cards) { return {cards.rbegin(), cards.rend()}; }

// A game whose pack is stacked in a chosen order (deck index 0 first) before each deal, so the
// deal method lays exactly the table the test wants; undo by replay stacks the same pack again.
class StackedGame : public kovSolitaireGame {
public:
    explicit StackedGame(kovGameInfo* info) : kovSolitaireGame(info) {}

    void DealLayout() override
    {
        for (int32_t i = 0; i < deck->GetCount() && size_t(i) < order.size(); ++i) {
            kovCard* card = deck->GetCard(i);
            card->Set(order[size_t(i)].rank, order[size_t(i)].suit);
            card->deck = order[size_t(i)].deck;
        }
        kovSolitaireGame::DealLayout();
    }

    bool TryMove(kovPile* from, uint32_t index, kovPile* to)
    {
        if (from == nullptr || to == nullptr || index >= from->GetCount())
            return false;
        kovLocation a, b;
        from->GetLocation(a);
        a.index = index;
        to->GetLocation(b);
        b.index = to->GetCount();
        kovMove move;
        move.MakeCardsMove(static_cast<uint32_t>(from->CardAt(index)->serial), a, b);
        if (!IsMoveLegal(move))
            return false;
        ExecuteMove(&move, false);
        return true;
    }

    // A player's line: cards to the foundations while any will go, else a click on the stock.
    // Returns the number of steps taken.
    int PlayOut(int budget)
    {
        int steps = 0;
        while (steps < budget && !IsGameWon()) {
            if (!ToFoundation() && !ClickStock())
                break;
            ++steps;
        }
        return steps;
    }

    std::vector<Card> order;

private:
    bool ToFoundation()
    {
        for (int32_t p = 0; p < pileCount; ++p) {
            kovPile* from = piles[p];
            if (from->GetKind() == kovLocation::kFoundation ||
                from->GetKind() == kovLocation::kStock)
                continue;
            for (uint32_t index = 0; index < from->GetCount(); ++index)
                for (int32_t f = 0; f < foundationCount; ++f)
                    if (TryMove(from, index, foundations[f]))
                        return true;
        }
        return false;
    }

    bool ClickStock()
    {
        if (stockCount == 0)
            return false;
        kovPile* stock = stocks[0];
        currentPile = stock;
        selectedIndex = stock->IsEmpty() ? 0 : stock->TopIndex();
        const uint32_t before = stock->GetCount();
        if (stock->IsEmpty())
            DoEmptyAction();
        else
            DoQuickAction(false);
        return stock->GetCount() != before;
    }
};

class BuilderWins : public testsupport::GameHarness {
protected:
    StackedGame* Start(const char* name, std::vector<Card> order)
    {
        LoadRecord(GameBody(name));
        gOptions.autosave = false;
        application.victoryOK = false;
        stacked = std::move(order);
        auto* game = new StackedGame(&record);
        game->order = stacked;
        gCurrentGame = game;
        if (!game->Initialize()) {
            delete game;
            gCurrentGame = nullptr;
            return nullptr;
        }
        // A result needs a playing time.
        game->GetTimer()->tenths = 50;
        return game;
    }

    // The win test fires once, and the game reports the victory to the application.
    void ExpectWon(StackedGame* game)
    {
        EXPECT_TRUE(game->IsGameWon()) << testsupport::TableText(*game);
        EXPECT_EQ(application.victories.size(), 1u);
    }

    std::vector<Card> stacked;
};

TEST_F(BuilderWins, FreeCellPlaysOutFromSortedColumns)
{
    // Each column descends from the bottom up, so the foundations can always take a top card.
    const std::vector<Card> order = Reversed(PlayOrder(1));
    StackedGame* game = Start("FreeCell", order);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(DealtGame::Cards(game->stores[0]), "KS JS 9S 7S 5S 3S AS");
    EXPECT_EQ(DealtGame::Cards(game->stores[7]), "QC TC 8C 6C 4C 2C");
    // A card parked in a free cell comes home with the rest.
    ASSERT_TRUE(game->TryMove(game->stores[7], 5, game->reserves[0]));
    game->PlayOut(200);
    ExpectWon(game);
}

TEST_F(BuilderWins, SimpleSimonJoinsRunsIntoWholeSuits)
{
    auto run = [](int32_t suit, int32_t from, int32_t to) {
        std::vector<Card> cards;
        for (int32_t rank = from; rank >= to; --rank)
            cards.push_back({rank, suit, 0});
        return cards;
    };
    const int32_t C = 1, D = 2, H = 3, S = 4;
    std::vector<std::vector<Card>> columns = {
        run(S, 13, 6), run(H, 13, 6), run(D, 13, 6), run(C, 13, 7),          run(S, 5, 1),
        run(H, 5, 1),  run(D, 5, 2),  run(C, 5, 3),  {{1, D, 0}, {2, C, 0}}, {{1, C, 0}}};
    columns[4].push_back({6, C, 0});
    StackedGame* game = Start("Simple Simon", DealOrder(columns, {{8, 8, 8, 7, 6, 5, 4, 3, 2, 1}}));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(DealtGame::Cards(game->stores[4]), "5S 4S 3S 2S AS 6C");
    auto* T = game->stores;
    const struct {
        int32_t from, index, to;
    } line[] = {{4, 5, 3}, {4, 0, 0}, {5, 0, 1}, {8, 1, 7},
                {8, 0, 6}, {6, 0, 2}, {9, 0, 7}, {7, 0, 3}};
    for (const auto& m : line) {
        // A whole suit may already have gone home by itself; the run then starts lower.
        ASSERT_TRUE(game->TryMove(T[m.from], uint32_t(m.index), T[m.to]))
            << m.from << " -> " << m.to << "\n"
            << testsupport::TableText(*game);
    }
    game->PlayOut(20);
    ExpectWon(game);
}

TEST_F(BuilderWins, FortyThievesWinsThroughTheStock)
{
    // The columns hold the Nines to Kings, each column descending upward; the stock brings the
    // Aces to Eights in the order the foundations take them.
    const std::vector<Card> all = PlayOrder(2);
    const std::vector<Card> low(all.begin(), all.begin() + 64);
    const std::vector<Card> high = Reversed({all.begin() + 64, all.end()});
    std::vector<Card> order = DealOrder(Columns(Repeat(4, 10), high), {Repeat(4, 10)});
    order.insert(order.end(), low.begin(), low.end());
    StackedGame* game = Start("Forty Thieves", order);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->stocks[0]->GetCount(), 64u);
    game->PlayOut(400);
    ExpectWon(game);
    EXPECT_TRUE(game->stocks[0]->IsEmpty());
}

TEST_F(BuilderWins, YukonUncoversItsHiddenCardsOnTheWayHome)
{
    const std::vector<uint32_t> sizes = {1, 6, 7, 8, 9, 10, 11};
    const auto columns = Columns(sizes, Reversed(PlayOrder(1)));
    // The Yukon deal lays the hidden part of each column first, then its face-up cards.
    StackedGame* game = Start("Yukon", DealOrder(columns, {{1, 2, 3, 4, 5, 6, 7}, sizes}));
    ASSERT_NE(game, nullptr);
    for (int32_t i = 0; i < 7; ++i)
        ASSERT_EQ(DealtGame::Cards(game->stores[i], false), Names(columns[size_t(i)])) << i;
    EXPECT_EQ(FaceDown(game->stores[6]), 6u);
    game->PlayOut(200);
    ExpectWon(game);
}

TEST_F(BuilderWins, CanfieldEmptiesReserveAndStockThreeAtATime)
{
    const std::vector<Card> play = PlayOrder(1);
    std::vector<Card> order = {play[0]}; // the first foundation: an Ace sets the bases
    // The reserve is dealt bottom first; its top card is the next the foundations want.
    for (size_t k = 13; k >= 1; --k)
        order.push_back(play[k]);
    for (size_t k = 14; k < 18; ++k)
        order.push_back(play[k]);
    // Three cards a turn land with the third on top of the waste: each three go in reverse.
    for (size_t k = 18; k < play.size(); k += 3) {
        const size_t end = std::min(k + 3, play.size());
        for (size_t j = end; j > k; --j)
            order.push_back(play[j - 1]);
    }
    StackedGame* game = Start("Canfield", order);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->reserves[0]->GetCount(), 13u);
    EXPECT_EQ(game->foundations[3]->baseRank, 1u);
    game->PlayOut(200);
    ExpectWon(game);
}

} // namespace
