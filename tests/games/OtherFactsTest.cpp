// Facts of the classic pairing, adding, golf, castle, fan, gaps and clock games, taken from their
// public rules and checked on the tables the built-in definitions deal: how many cards lie where
// and how they face, and what the deal does to particular cards.

#include "OtherGamesFile.h"

#include "support/StackedTable.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using testsupport::CheckWholePack;
using testsupport::DealtGame;

namespace {

constexpr int64_t kDeals[] = {1, 2, 17};

std::unique_ptr<DealtGame> Dealt(const std::string& name, int64_t deal)
{
    const std::string body = othergames::Body(name);
    EXPECT_FALSE(body.empty()) << "no game \"" << name << "\" in the games file";
    auto game = std::make_unique<DealtGame>(body);
    EXPECT_FALSE(game->refused) << name;
    if (!game->refused) {
        game->Deal(deal);
        // As a started game does: the rules that follow every change run once after the deal.
        game->DoUpdate();
    }
    return game;
}

std::vector<kovPile*> Piles(DealtGame& game, char kind)
{
    std::vector<kovPile*> piles;
    auto add = [&](auto* const* list, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            piles.push_back(list[i]);
    };
    switch (kind) {
        case 'S': add(game.stocks, game.stockCount); break;
        case 'F': add(game.foundations, game.foundationCount); break;
        case 'T': add(game.stores, game.storeCount); break;
        case 'R': add(game.reserves, game.reserveCount); break;
        case 'W': add(game.wastes, game.wasteCount); break;
        default: break;
    }
    return piles;
}

// The card counts of a kind's piles, runs of equal counts written "5*7"; then how the cards
// face when they all face alike: "u" all up, "d" all down, "t" only each top card up.
std::string Shape(DealtGame& game, char kind)
{
    const std::vector<kovPile*> piles = Piles(game, kind);
    std::string text;
    bool up = true, down = true, top = true;
    for (size_t i = 0; i < piles.size();) {
        size_t j = i;
        while (j < piles.size() && piles[j]->GetCount() == piles[i]->GetCount())
            ++j;
        text += (text.empty() ? "" : " ") + std::to_string(piles[i]->GetCount());
        if (j - i > 1)
            text += "*" + std::to_string(j - i);
        i = j;
    }
    uint32_t cards = 0;
    for (kovPile* pile : piles)
        for (uint32_t k = 0; k < pile->GetCount(); ++k, ++cards) {
            const bool faceUp = pile->CardAt(k)->faceDown == 0;
            up = up && faceUp;
            down = down && !faceUp;
            top = top && faceUp == (k + 1 == pile->GetCount());
        }
    if (cards > 0)
        text += up ? "u" : down ? "d" : top ? "t" : "";
    return text;
}

struct Layout {
    const char* game;
    const char* shape; // "T=5*7u; W=1u; S=16d": the kinds named, each as Shape gives it
};

// From the public rules of each game.
constexpr Layout kLayouts[] = {
    // Pyramid: 28 cards in seven rows of 1 to 7, 24 in the stock, the waste empty.
    {"Pyramid", "T=1*28u; S=24d; W=0"},
    {"King Tut", "T=1*28u; S=24d; W=0"},
    // Giza: the pyramid and eight columns of three, everything open.
    {"Giza", "T=1*28u; R=3*8u"},
    // Tri Peaks: 28 peak cards, one card turned to the waste, 23 in the stock.
    {"Tri Peaks", "T=1*28u; W=1u; S=23d"},
    // Golf: seven columns of five, face up; one waste card; sixteen to come.
    {"Golf", "T=5*7u; W=1u; S=16d"},
    {"Putt Putt", "T=5*7u; W=1u; S=16d"},
    // Black Hole: seventeen fans of three around the hole.
    {"Black Hole", "F=1u; R=3*17u"},
    // All in a Row: thirteen columns of four; the foundation starts empty.
    {"All in a Row", "T=4*13u; F=0"},
    // Elevens and Block Ten: a grid of nine; Tens: thirteen cards; the rest in the stock.
    {"Elevens", "T=1*9u; S=43d"},
    {"Block Ten", "T=1*9u; S=43d"},
    {"Tens", "T=1*13u; S=39d"},
    {"Simple Pairs", "T=1*9u; S=43d"},
    // Fourteen Out: the whole pack in twelve piles, four of five and eight of four.
    {"Fourteen Out", "T=5*4 4*8u"},
    // Baroness: a row of five, 47 to come five at a time.
    {"Baroness", "T=1*5u; S=47d"},
    // Monte Carlo: a five by five grid, 27 in the stock.
    {"Monte Carlo", "T=1*25u; S=27d"},
    // Nestor: eight columns of six and four cards below.
    {"Nestor", "T=6*8u; R=1*4u"},
    // Aces Up: four cards in a row.
    {"Aces Up", "T=1*4u; S=48d"},
    // Accordion: all 52 cards in a line.
    {"Accordion", "T=1*52u; W=0"},
    // Clock: thirteen piles of four, only the centre pile's top card face up.
    {"Clock", "T=4*13"},
    // La Belle Lucie and Fan: seventeen fans of three and one of one.
    {"La Belle Lucie", "T=3*17 1u; F=0*4"},
    {"Fan", "T=3*17 1u; F=0*4"},
    {"Shamrocks", "T=3*17 1u; F=0*4"},
    // Trefoil: the aces on the foundations and sixteen fans of three.
    {"Trefoil", "T=3*16u; F=1*4u"},
    // House in the Wood: two packs in thirty-four fans of three and one of two.
    {"House in the Wood", "T=3*34 2u; F=0*8"},
    // Beleaguered Castle: the aces out, eight rows of six.
    {"Beleaguered Castle", "T=6*8u; F=1*4u"},
    // Streets and Alleys: the whole pack in eight rows, four of seven and four of six.
    {"Streets and Alleys", "T=7*4 6*4u; F=0*4"},
    // Fortress and Chessboard: ten rows, two of six and eight of five.
    {"Fortress", "T=6*2 5*8u; F=0*4"},
    {"Chessboard", "T=6*2 5*8u; F=0*4"},
    // Baker's Dozen: thirteen piles of four, face up.
    {"Baker's Dozen", "T=4*13u; F=0*4"},
    // Castles in Spain: thirteen piles of four, only the top cards face up.
    {"Castles in Spain", "T=4*13t; F=0*4"},
    // Bisley: the aces out; four piles of three beside them and nine of four below.
    {"Bisley", "F=1*4 0*4u; T=3*4 4*9u"},
    // Cruel and Perseverance: the aces out, twelve piles of four.
    {"Cruel", "F=1*4u; T=4*12u"},
    {"Perseverance", "F=1*4u; T=4*12u; S=0"},
    // Crescent: an ace and a king of each suit out, sixteen piles of six.
    {"Crescent", "F=1*8u; T=6*16u"},
    // Calculation: one foundation card each, the other 48 face up in the stock.
    {"Calculation", "F=1*4u; R=0*4; S=48u"},
    // Betsy Ross: eight foundation cards, 44 in the stock.
    {"Betsy Ross", "F=1*8u; S=44d; W=0"},
    // Osmosis: four piles of four with the top card up, one foundation card; Peek: all up.
    {"Osmosis", "R=4*4t; F=1 0*3u; S=35d"},
    {"Peek", "R=4*4u; F=1 0*3u; S=35d"},
    // Terrace: eleven terrace cards, four cards to choose from, the other 89 in the stock.
    {"Terrace", "R=11u; T=1*4 0*5u; F=0*8; S=89d"},
    {"Acquaintance One", "F=0*4; R=1*3u; T=7*7u"},
};

TEST(OtherGameFacts, EachDealLaysOutTheClassicTable)
{
    for (const Layout& layout : kLayouts)
        for (int64_t deal : kDeals) {
            auto game = Dealt(layout.game, deal);
            if (game->refused)
                continue;
            std::istringstream entries(layout.shape);
            for (std::string entry; std::getline(entries, entry, ';');) {
                entry.erase(0, entry.find_first_not_of(' '));
                const char kind = entry[0];
                const std::string expected = entry.substr(2);
                EXPECT_EQ(Shape(*game, kind), expected)
                    << layout.game << ", deal " << deal << ", " << kind;
            }
            EXPECT_EQ(CheckWholePack(*game), "") << layout.game << ", deal " << deal;
        }
}

std::string Names(const std::vector<const kovCard*>& cards)
{
    std::set<std::string> names;
    for (const kovCard* card : cards)
        names.insert(DealtGame::Name(card, false));
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

std::vector<const kovCard*> Bottoms(DealtGame& game, char kind)
{
    std::vector<const kovCard*> cards;
    for (kovPile* pile : Piles(game, kind))
        if (pile->BottomCard() != nullptr)
            cards.push_back(pile->BottomCard());
    return cards;
}

TEST(OtherGameFacts, StartingCardsAreTheOnesTheRulesTakeOut)
{
    const struct {
        const char* game;
        char kind;
        const char* cards; // the bottom cards of the kind's piles, sorted by name
    } cases[] = {
        {"Beleaguered Castle", 'F', "AC AD AH AS"},
        {"Trefoil", 'F', "AC AD AH AS"},
        {"Cruel", 'F', "AC AD AH AS"},
        {"Bisley", 'F', "AC AD AH AS"},
        {"Crescent", 'F', "AC AD AH AS KC KD KH KS"},
        {"Black Hole", 'F', "AS"},
    };
    for (const auto& c : cases)
        for (int64_t deal : kDeals) {
            auto game = Dealt(c.game, deal);
            EXPECT_EQ(Names(Bottoms(*game, c.kind)), c.cards) << c.game << ", deal " << deal;
        }
}

// The ranks of the foundations' cards in pile order.
std::string Ranks(DealtGame& game)
{
    std::string text;
    for (const kovCard* card : Bottoms(game, 'F'))
        text += (text.empty() ? "" : " ") + std::to_string(card->GetRank());
    return text;
}

TEST(OtherGameFacts, CalculationAndBetsyRossStartFromTheirFixedRanks)
{
    for (int64_t deal : kDeals) {
        EXPECT_EQ(Ranks(*Dealt("Calculation", deal)), "1 2 3 4") << deal;
        // Betsy Ross: the Ace to Four markers, then the Two, Four, Six and Eight to build on.
        EXPECT_EQ(Ranks(*Dealt("Betsy Ross", deal)), "1 2 3 4 2 4 6 8") << deal;
    }
}

TEST(OtherGameFacts, GapsTakesTheAcesOutAndLeavesFourGaps)
{
    for (const char* name : {"Gaps", "Montana"})
        for (int64_t deal : kDeals) {
            auto game = Dealt(name, deal);
            uint32_t gaps = 0, aces = 0;
            for (kovPile* pile : Piles(*game, 'T')) {
                gaps += pile->IsEmpty() ? 1 : 0;
                aces += pile->TopCard() != nullptr && pile->TopCard()->IsAce() ? 1 : 0;
            }
            EXPECT_EQ(gaps, 4u) << name << ", deal " << deal;
            EXPECT_EQ(aces, 0u) << name << ", deal " << deal;
            EXPECT_EQ(CheckWholePack(*game, 4), "") << name << ", deal " << deal;
        }
}

TEST(OtherGameFacts, BakersDozenSendsKingsToTheBottomOfTheirPiles)
{
    for (int64_t deal : kDeals) {
        auto game = Dealt("Baker's Dozen", deal);
        uint32_t kings = 0;
        for (kovPile* pile : Piles(*game, 'T'))
            for (uint32_t k = 0; k < pile->GetCount(); ++k)
                if (pile->CardAt(k)->IsKing()) {
                    ++kings;
                    // Nothing but kings lies under a king.
                    for (uint32_t below = 0; below < k; ++below)
                        EXPECT_TRUE(pile->CardAt(below)->IsKing())
                            << "deal " << deal << ": " << DealtGame::Cards(pile);
                }
        EXPECT_EQ(kings, 4u);
    }
}

TEST(OtherGameFacts, NestorDealsNoPairIntoAColumn)
{
    for (int64_t deal : kDeals) {
        auto game = Dealt("Nestor", deal);
        for (kovPile* pile : Piles(*game, 'T')) {
            std::set<int32_t> ranks;
            for (uint32_t k = 0; k < pile->GetCount(); ++k)
                EXPECT_TRUE(ranks.insert(pile->CardAt(k)->GetRank()).second)
                    << "deal " << deal << ": " << DealtGame::Cards(pile);
        }
    }
}

// Free cards of the peak games: not covered by a card of a lower row.
uint32_t FreeTops(DealtGame& game)
{
    uint32_t free = 0;
    for (kovPile* pile : Piles(game, 'T'))
        free += pile->TopCard() != nullptr && pile->TopCard()->blocked == 0 ? 1 : 0;
    return free;
}

TEST(OtherGameFacts, OnlyTheUncoveredRowOfAPyramidIsFree)
{
    // Pyramid: the bottom row of seven; Tri Peaks: the bottom row of ten.
    const struct {
        const char* game;
        uint32_t free;
    } cases[] = {{"Pyramid", 7}, {"Giza", 7}, {"King Tut", 7}, {"Tri Peaks", 10}};
    for (const auto& c : cases) {
        auto game = Dealt(c.game, 1);
        EXPECT_EQ(FreeTops(*game), c.free) << c.game;
    }
}

TEST(OtherGameFacts, ClockShowsOnlyTheCentrePilesTopCard)
{
    for (int64_t deal : kDeals) {
        auto game = Dealt("Clock", deal);
        const std::vector<kovPile*> piles = Piles(*game, 'T');
        ASSERT_EQ(piles.size(), 13u);
        for (size_t i = 0; i < piles.size(); ++i) {
            // Piles in order Ace to Queen round the dial, the Kings' pile in the centre last.
            EXPECT_EQ(piles[i]->baseRank, i + 1);
            for (uint32_t k = 0; k < piles[i]->GetCount(); ++k)
                EXPECT_EQ(piles[i]->CardAt(k)->faceDown == 0, i == 12 && k == 3)
                    << "deal " << deal << ", pile " << i << ", card " << k;
        }
    }
}

TEST(OtherGameFacts, OsmosisFoundationsTakeTheFirstFoundationsRank)
{
    for (const char* name : {"Osmosis", "Peek"})
        for (int64_t deal : kDeals) {
            auto game = Dealt(name, deal);
            const std::vector<kovPile*> foundations = Piles(*game, 'F');
            ASSERT_EQ(foundations.size(), 4u);
            const uint32_t rank = static_cast<uint32_t>(foundations[0]->BottomCard()->GetRank());
            for (size_t f = 1; f < foundations.size(); ++f)
                EXPECT_EQ(foundations[f]->baseRank, rank) << name << ", deal " << deal;
        }
}

TEST(OtherGameFacts, CruelFoundationCardsStayWhereTheyAre)
{
    // An Ace back onto its Two would leave thirteen cards for twelve piles of four at the next
    // redeal; the rules keep foundation cards where they are.
    auto game = Dealt("Cruel", 1);
    kovPile* foundation = game->foundations[0];
    kovPile* column = game->stores[0];
    testsupport::Table(*game).Put(foundation, "AC").Put(column, "9D 2C");
    auto topCardMove = [](kovPile* from, kovPile* to) {
        kovLocation source, target;
        from->GetLocation(source);
        source.index = from->TopIndex();
        to->GetLocation(target);
        target.index = to->GetCount();
        kovMove move;
        move.MakeCardsMove(static_cast<uint32_t>(from->TopCard()->serial), source, target);
        return move;
    };
    EXPECT_FALSE(game->IsMoveLegal(topCardMove(foundation, column))) << "AC back onto 2C";
    EXPECT_TRUE(game->IsMoveLegal(topCardMove(column, foundation))) << "2C onto AC";
}

} // namespace

TEST(OtherGameFacts, ClockMovesOnlyTheTurnedUpCard)
{
    auto game = Dealt("Clock", 1);
    const std::vector<kovPile*> piles = Piles(*game, 'T');
    ASSERT_EQ(piles.size(), 13u);
    // The pile a card of this rank goes to: Ace to Queen round the dial, the Kings' in the
    // centre.
    auto pileOf = [](const kovCard* card) { return uint32_t(card->GetRank() - 1); };
    auto move = [&](uint32_t from, uint32_t index) {
        const kovCard* card = piles[from]->CardAt(index);
        const uint32_t to = pileOf(card);
        kovMove m;
        m.MakeCardsMove(static_cast<uint32_t>(card->serial), kovLocation(3, from, index),
                        kovLocation(3, to, piles[to]->GetCount()));
        return to != from && game->IsMoveLegal(m);
    };
    // The face-up card of the centre goes to the pile of its rank...
    if (pileOf(piles[12]->TopCard()) != 12) {
        EXPECT_TRUE(move(12, 3));
    }
    // ...never back onto its own pile...
    {
        const kovCard* top = piles[12]->TopCard();
        kovMove back;
        back.MakeCardsMove(static_cast<uint32_t>(top->serial), kovLocation(3, 12, 3),
                           kovLocation(3, 12, 4));
        EXPECT_FALSE(game->IsMoveLegal(back));
    }
    // ...and no face-down card goes anywhere, even to the pile of its own rank, whether it is
    // a top card or has cards above it.
    for (uint32_t p = 0; p < 12; ++p)
        for (uint32_t k = 0; k < 4; ++k)
            EXPECT_FALSE(move(p, k)) << "pile " << p << ", card " << k;
}
