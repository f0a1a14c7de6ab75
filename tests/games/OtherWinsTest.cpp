// Winning lines of the built-in pairing, golf, castle, fan, clock and adding games, each played
// through a running game from a pack stacked for it, move by move as a player makes them, until
// the game's own win test declares the victory.

#include "OtherGamesFile.h"

#include "support/GameHarness.h"

#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"
#include "table/kovTimer.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using Loc = kovLocation;

namespace {

// One card per rank and occurrence: the n-th card of a rank named takes the n-th suit.
class Cards {
public:
    std::string Next(int rank)
    {
        static const char kRanks[] = "A23456789TJQK";
        static const char kSuits[] = "CDHS";
        const int n = used[rank - 1]++;
        EXPECT_LT(n, 4) << "a fifth card of rank " << rank;
        return std::string(1, kRanks[rank - 1]) + kSuits[n % 4];
    }

private:
    int used[13] = {};
};

// A running game whose pack, once shuffled, is stacked in a chosen order before the deal.
class Played : public kovSolitaireGame {
public:
    explicit Played(kovGameInfo* info) : kovSolitaireGame(info) {}

    // The pack from its top card down ("AS 2D ..."); the cards not named follow in creation
    // order.
    static inline std::vector<std::string> order;

    void Shuffle() override
    {
        kovSolitaireGame::Shuffle();
        if (order.empty())
            return;                             // the game's own shuffle
        std::vector<std::pair<int, int>> cards; // rank, suit
        std::set<int> named;
        for (const std::string& name : order) {
            const int rank = static_cast<int>(std::string("A23456789TJQK").find(name[0])) + 1;
            const int suit = static_cast<int>(std::string("CDHS").find(name[1])) + 1;
            cards.emplace_back(rank, suit);
            named.insert((suit - 1) * 13 + rank - 1);
        }
        for (int id = 0; id < 52; ++id)
            if (named.count(id) == 0)
                cards.emplace_back(id % 13 + 1, id / 13 + 1);
        ASSERT_EQ(cards.size(), 52u);
        for (int32_t i = 0; i < deck->GetCount(); ++i)
            deck->GetCard(i)->Set(cards[size_t(i)].first, cards[size_t(i)].second);
    }

    // Drags the top card of one pile onto another, as a release over the target does.
    bool Drag(uint32_t fromKind, int32_t from, uint32_t toKind, int32_t to)
    {
        kovPile* source = PileAt(fromKind, from);
        kovPile* target = PileAt(toKind, to);
        if (source == nullptr || target == nullptr || source->IsEmpty())
            return false;
        kovMove move;
        move.MakeCardsMove(static_cast<uint32_t>(source->TopCard()->serial),
                           Loc(fromKind, uint32_t(from), source->TopIndex()),
                           Loc(toKind, uint32_t(to), target->GetCount()));
        if (!IsMoveLegal(move))
            return false;
        PlayMove(&move, false);
        return true;
    }

    // A click on the top card of a pile (or on the pile when it is empty).
    void Click(uint32_t kind, int32_t index)
    {
        kovPile* pile = PileAt(kind, index);
        ASSERT_NE(pile, nullptr);
        currentPile = pile;
        selectedIndex = pile->IsEmpty() ? 0 : pile->TopIndex();
        if (pile->IsEmpty())
            DoEmptyAction();
        else
            DoQuickAction(false);
    }

    static std::string Name(const kovCard* card)
    {
        if (card == nullptr)
            return "--";
        return std::string(1, "A23456789TJQK"[card->GetRank() - 1]) + "CDHS"[card->GetSuit() - 1];
    }
    std::string Top(uint32_t kind, int32_t index) const
    {
        const kovPile* pile = PileAt(kind, index);
        return Name(pile != nullptr ? pile->TopCard() : nullptr);
    }
};

class OtherWins : public testsupport::GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        gOptions.autosave = false;
    }
    void TearDown() override
    {
        Played::order.clear();
        GameHarness::TearDown();
    }
    Played* Start(const char* name, std::vector<std::string> order)
    {
        Played::order = std::move(order);
        const std::string body = othergames::Body(name);
        EXPECT_FALSE(body.empty()) << name;
        LoadRecord(body);
        gOptions.deal = 1;
        Played* game = StartGame<Played>();
        if (game != nullptr) {
            // Every card is played by the line itself; and a win needs time on the clock.
            gOptions.autoplay = false;
            game->GetTimer()->tenths = 50;
        }
        return game;
    }
    bool Won() const { return application.victories.size() == 1 && gOptions.gameOver; }
};

TEST_F(OtherWins, GolfClearsTheColumnsInOneRunUpAndDown)
{
    // The waste card and the 35 column cards in the order they are played: up from the Ace to
    // the Queen, down to the Ace, up to the Queen again, then the Jack and the Ten.
    std::vector<int> run;
    for (int r = 1; r <= 12; ++r)
        run.push_back(r);
    for (int r = 11; r >= 1; --r)
        run.push_back(r);
    for (int r = 2; r <= 12; ++r)
        run.push_back(r);
    run.push_back(11);
    run.push_back(10);
    Cards cards;
    std::vector<std::string> names;
    for (int r : run)
        names.push_back(cards.Next(r));
    // The deal gives card k to column k mod 7 (row k / 7 from the bottom), then one to the
    // waste: column c is played from its top (row 4) down.
    std::vector<std::string> order(36);
    for (int c = 0; c < 7; ++c)
        for (int m = 0; m < 5; ++m)
            order[size_t(7 * (4 - m) + c)] = names[size_t(5 * c + 1 + m)];
    order[35] = names[0];

    Played* game = Start("Golf", order);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Top(Loc::kWaste, 0), names[0]);
    for (int c = 0; c < 7; ++c)
        for (int m = 0; m < 5; ++m) {
            ASSERT_FALSE(Won());
            ASSERT_TRUE(game->Drag(Loc::kStore, c, Loc::kWaste, 0))
                << "column " << c << ", card " << m << ": " << game->Top(Loc::kStore, c) << " onto "
                << game->Top(Loc::kWaste, 0);
        }
    EXPECT_TRUE(Won());
}

TEST_F(OtherWins, PyramidPairsEveryCardAwayWithTheStock)
{
    // Kings on four cards of the bottom row; every other pyramid card is a low card whose
    // partner comes from the stock when its turn comes, in the order the rows open up.
    const std::vector<int> bottomUp = {25, 26, 27, 15, 16, 17, 18, 19, 20, 10, 11, 12,
                                       13, 14, 6,  7,  8,  9,  3,  4,  5,  1,  2,  0};
    Cards cards;
    std::vector<std::string> order(52);
    for (int k = 21; k <= 24; ++k)
        order[size_t(k)] = cards.Next(13);
    for (size_t n = 0; n < bottomUp.size(); ++n) {
        const int rank = int(n % 6) + 1;
        order[size_t(bottomUp[n])] = cards.Next(rank);
        // The stock lies after the 28 pyramid cards, its top card first.
        order[28 + n] = cards.Next(13 - rank);
    }

    Played* game = Start("Pyramid", order);
    ASSERT_NE(game, nullptr);
    for (int k = 21; k <= 24; ++k) {
        game->Click(Loc::kStore, k);
        ASSERT_TRUE(game->PileAt(Loc::kStore, k)->IsEmpty()) << "king " << k;
    }
    for (size_t n = 0; n < bottomUp.size(); ++n) {
        ASSERT_FALSE(Won());
        game->Click(Loc::kStock, 0);
        const std::string pair =
            game->Top(Loc::kWaste, 0) + " and " + game->Top(Loc::kStore, bottomUp[n]);
        game->Click(Loc::kWaste, 0);
        game->Click(Loc::kStore, bottomUp[n]);
        ASSERT_TRUE(game->PileAt(Loc::kStore, bottomUp[n])->IsEmpty()) << pair;
    }
    EXPECT_TRUE(Won());
}

TEST_F(OtherWins, BeleagueredCastlePlaysEveryRowOut)
{
    // Each suit in two rows, the lower half in the first: row 2s holds the Two of suit s on
    // top down to its Seven, row 2s + 1 the Eight on top down to the King. Card k of the deal
    // goes to row k mod 8, k / 8 cards from the bottom; the aces are taken out first.
    const char* suits = "CDHS";
    std::vector<std::string> order(48);
    for (int s = 0; s < 4; ++s)
        for (int half = 0; half < 2; ++half)
            for (int depth = 0; depth < 6; ++depth) {
                const int rank = 2 + half * 6 + depth; // depth 0 is the top card
                const int row = 2 * s + half;
                order[size_t(8 * (5 - depth) + row)] =
                    std::string(1, "A23456789TJQK"[rank - 1]) + suits[s];
            }
    for (int s = 0; s < 4; ++s)
        order.push_back(std::string("A") + suits[s]);

    Played* game = Start("Beleaguered Castle", order);
    ASSERT_NE(game, nullptr);
    for (int s = 0; s < 4; ++s) {
        // The foundation holding this suit's ace.
        int f = 0;
        while (f < 4 && game->Top(Loc::kFoundation, f) != std::string("A") + suits[s])
            ++f;
        ASSERT_LT(f, 4) << suits[s];
        for (int row = 2 * s; row <= 2 * s + 1; ++row)
            for (int n = 0; n < 6; ++n) {
                ASSERT_FALSE(Won());
                ASSERT_TRUE(game->Drag(Loc::kStore, row, Loc::kFoundation, f))
                    << game->Top(Loc::kStore, row) << " onto " << game->Top(Loc::kFoundation, f);
            }
    }
    EXPECT_TRUE(Won());
}

TEST_F(OtherWins, FanMovesAKingIntoTheSpaceToFreeTheClubs)
{
    // The fans hold the pack in threes, suit by suit, lowest on top; but the Ace of clubs is
    // the single card and the King of spades covers the Two of clubs: the Ace goes up, the
    // King moves into the space it leaves, and the rest follows up the foundations.
    // Deal: card k goes to fan k for k < 18 (the bottoms), then 18 + f and 35 + f to fan f.
    std::vector<std::string> run; // the 52 cards in play order, clubs first
    for (const char* suit : {"C", "D", "H", "S"})
        for (int r = 1; r <= 13; ++r)
            run.push_back(std::string(1, "A23456789TJQK"[r - 1]) + suit);
    std::swap(run[0], run[51]);
    std::vector<std::string> order(52);
    for (int fan = 0; fan < 17; ++fan) {
        order[size_t(35 + fan)] = run[size_t(3 * fan)];     // top
        order[size_t(18 + fan)] = run[size_t(3 * fan + 1)]; // middle
        order[size_t(fan)] = run[size_t(3 * fan + 2)];      // bottom
    }
    order[17] = run[51];

    Played* game = Start("Fan", order);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Drag(Loc::kStore, 17, Loc::kFoundation, 0));
    // Only a King may fill the space: the Four of clubs may not, the King of spades may.
    EXPECT_FALSE(game->Drag(Loc::kStore, 1, Loc::kStore, 17)) << game->Top(Loc::kStore, 1);
    ASSERT_TRUE(game->Drag(Loc::kStore, 0, Loc::kStore, 17));
    // Foundation s takes suit s, up from its ace.
    int next[4] = {2, 1, 1, 1};
    for (int played = 1; played < 52;) {
        bool moved = false;
        for (int fan = 0; fan < 18 && !moved; ++fan) {
            kovPile* pile = game->PileAt(Loc::kStore, fan);
            if (pile->IsEmpty())
                continue;
            const kovCard* top = pile->TopCard();
            const int s = top->GetSuit() - 1;
            if (top->GetRank() != next[s])
                continue;
            ASSERT_FALSE(Won());
            ASSERT_TRUE(game->Drag(Loc::kStore, fan, Loc::kFoundation, s))
                << game->Top(Loc::kStore, fan);
            ++next[s];
            ++played;
            moved = true;
        }
        ASSERT_TRUE(moved) << "stuck after " << played << " cards";
    }
    EXPECT_TRUE(Won());
}

TEST_F(OtherWins, ClockTurnsTheLastKingLast)
{
    // The pile of each rank holds the four cards of the next rank (the Queens' pile the
    // Kings), and the Kings' pile the four Aces: the card turned up always goes one pile on
    // round the dial, and the fourth King is the last card turned.
    // Deal: card k goes to pile k mod 13, k / 13 cards from the bottom.
    std::vector<std::string> order(52);
    const char* suits = "CDHS";
    for (int pile = 0; pile < 13; ++pile) {
        const int rank = pile == 12 ? 1 : pile + 2;
        for (int row = 0; row < 4; ++row)
            order[size_t(13 * row + pile)] = std::string(1, "A23456789TJQK"[rank - 1]) + suits[row];
    }
    Played* game = Start("Clock", order);
    ASSERT_NE(game, nullptr);
    // The pile of rank r is pile r - 1; a card of rank r turns up on the pile of rank r - 1
    // (the Aces on the Kings' pile).
    for (int round = 0; round < 4; ++round)
        for (int rank = 1; rank <= 13; ++rank) {
            ASSERT_FALSE(Won());
            const int from = rank == 1 ? 12 : rank - 2;
            ASSERT_TRUE(game->Drag(Loc::kStore, from, Loc::kStore, rank - 1))
                << "round " << round << ": " << game->Top(Loc::kStore, from);
        }
    EXPECT_TRUE(application.messages.empty());
    EXPECT_TRUE(Won());
}

TEST_F(OtherWins, CalculationPlaysTheStockStraightOntoTheFoundations)
{
    // The stock turned so that its cards fall on the four foundations in turn: by ones from
    // the Ace, by twos from the Two, by threes from the Three and by fours from the Four.
    std::vector<std::string> order;
    Cards cards;
    for (int k = 1; k <= 12; ++k)
        for (int step = 1; step <= 4; ++step)
            order.push_back(cards.Next((step + k * step - 1) % 13 + 1));
    // The four starting cards lie at the bottom of the pack, where the deal looks for them.
    for (int rank = 1; rank <= 4; ++rank)
        order.push_back(cards.Next(rank));

    Played* game = Start("Calculation", order);
    ASSERT_NE(game, nullptr);
    for (int k = 0; k < 48; ++k) {
        ASSERT_FALSE(Won());
        ASSERT_TRUE(game->Drag(Loc::kStock, 0, Loc::kFoundation, k % 4))
            << game->Top(Loc::kStock, 0) << " onto " << game->Top(Loc::kFoundation, k % 4);
    }
    EXPECT_TRUE(Won());
}

TEST_F(OtherWins, CrescentShiftBringsUpTheBottomCardsForPlay)
{
    Played* game = Start("Crescent", {});
    ASSERT_NE(game, nullptr);
    std::vector<std::string> bottoms;
    for (int t = 0; t < 16; ++t)
        bottoms.push_back(Played::Name(game->PileAt(Loc::kStore, t)->BottomCard()));
    game->Click(Loc::kSymbol, 0);
    for (int t = 0; t < 16; ++t) {
        const kovPile* pile = game->PileAt(Loc::kStore, t);
        EXPECT_EQ(Played::Name(pile->TopCard()), bottoms[size_t(t)]) << "pile " << t;
        // One card at a time: only the card brought up may be played.
        for (uint32_t k = 0; k < pile->GetCount(); ++k)
            EXPECT_EQ(pile->CardAt(k)->blocked != 0, k + 1 < pile->GetCount())
                << "pile " << t << ", card " << k;
    }
}

} // namespace
