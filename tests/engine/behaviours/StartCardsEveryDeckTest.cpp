// Start cards of packs of three and four decks: every deck gives its cards, so as many piles
// as the pack has Aces each start with one.

#include "support/DealtGame.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using testsupport::DealtGame;

namespace {

TEST(StartCardsEveryDeck, EveryAceOfEveryDeckStartsAFoundation)
{
    const struct {
        const char* type; // "" for the full pack
        int decks;
        int suits;
    } cases[] = {{"", 3, 4}, {"", 4, 4}, {"chinese", 3, 3}, {"chinese", 4, 3}};
    for (const auto& c : cases) {
        const int aces = c.decks * c.suits;
        const std::string name = std::string(c.type) + " x" + std::to_string(c.decks);
        SCOPED_TRACE(name);
        DealtGame game(std::string("<CARDS type='") + c.type + "' decks='" +
                       std::to_string(c.decks) + "'/><LAYOUT><FOUNDATION count='" +
                       std::to_string(aces) +
                       "'><START rank='ace' count='1'/></FOUNDATION><TABLEAU count='4'/>"
                       "</LAYOUT>");
        ASSERT_FALSE(game.refused);
        ASSERT_EQ(game.foundationCount, aces);
        game.Deal(3);
        std::map<int32_t, int> perDeck;
        for (int32_t f = 0; f < aces; ++f) {
            const kovPile* foundation = game.foundations[f];
            ASSERT_EQ(foundation->GetCount(), 1u) << "foundation " << f;
            EXPECT_EQ(foundation->TopCard()->GetRank(), 1) << "foundation " << f;
            ++perDeck[foundation->TopCard()->deck];
        }
        // Deck by deck: the first piles take the first deck's Aces, the last the last deck's.
        EXPECT_EQ(game.foundations[0]->TopCard()->deck, 0);
        EXPECT_EQ(game.foundations[aces - 1]->TopCard()->deck, c.decks - 1);
        ASSERT_EQ(perDeck.size(), static_cast<size_t>(c.decks));
        for (const auto& [deck, count] : perDeck)
            EXPECT_EQ(count, c.suits) << "deck " << deck;
    }
}

TEST(StartCardsEveryDeck, ASuitRuleFindsTheSuitInTheLastDecks)
{
    // Four piles ask for the Ace of spades: one from each deck.
    DealtGame game("<CARDS decks='4'/><LAYOUT><FOUNDATION count='4'><START rank='ace' "
                   "suit='spades' count='1'/></FOUNDATION><TABLEAU count='4'/></LAYOUT>");
    ASSERT_FALSE(game.refused);
    game.Deal(11);
    for (int32_t f = 0; f < 4; ++f) {
        const kovPile* foundation = game.foundations[f];
        ASSERT_EQ(foundation->GetCount(), 1u) << "foundation " << f;
        EXPECT_EQ(foundation->TopCard()->GetRank(), 1);
        EXPECT_EQ(foundation->TopCard()->GetSuit(), 4);
        EXPECT_EQ(foundation->TopCard()->deck, f);
    }
}

} // namespace
