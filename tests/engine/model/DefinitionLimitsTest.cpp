// The limits of a game definition's layout: exactly as many piles as the table holds is a
// game, one more is refused; the same for pile sizes and decks.
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireTemplate.h"
#include "library/clXMLDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs the definition reader on a one-game document while being constructed and keeps the outcome
// in its members, so a test can inspect a game even when reading stopped halfway.
struct Read {
    explicit Read(const std::string& body)
    {
        const std::string text = "<QUORVEL><GAME name=\"Test\">" + body + "</GAME></QUORVEL>";
        EXPECT_TRUE(document.Parse(text.data(), static_cast<uint32_t>(text.size())));
        // The cursor has to stand on the GAME element before ReadDefinition, and the two finds
        // below lead it there from the root.
        document.ResetCursor();
        EXPECT_TRUE(document.FindElement("QUORVEL"));
        EXPECT_TRUE(document.FindElement("GAME"));
        // A refusal arrives as a thrown C string. Any other exception type passes through and
        // fails the test.
        try {
            game.ReadDefinition(&document, 10, 6);
        } catch (const char* step) {
            thrown = step;
        }
    }
    clXMLDocument document;
    kovSolitaireTemplate game;
    // Stays null when the definition was read to its end.
    const char* thrown = nullptr;
};

// Layout("STOCK", 4) gives a layout with a single STOCK element whose count is 4.
std::string Layout(const char* element, int count)
{
    return std::string("<LAYOUT><") + element + " count='" + std::to_string(count) + "'/></LAYOUT>";
}

TEST(DefinitionLimits, EachKindHoldsExactlyItsLimitAndNotOneMore)
{
    // The pointer to member lets one loop read a different counter of the game for each kind.
    const struct {
        const char* element;
        int limit;
        int32_t kovSolitaireTemplate::*count;
        uint32_t kind;
    } kinds[] = {
        {"STOCK", kovSolitaireRules::kMaxStocks, &kovSolitaireTemplate::stockCount,
         kovLocation::kStock},
        {"FOUNDATION", kovSolitaireRules::kMaxFoundations, &kovSolitaireTemplate::foundationCount,
         kovLocation::kFoundation},
        {"TABLEAU", kovSolitaireRules::kMaxStores, &kovSolitaireTemplate::storeCount,
         kovLocation::kStore},
        {"RESERVE", kovSolitaireRules::kMaxReserves, &kovSolitaireTemplate::reserveCount,
         kovLocation::kReserve},
        {"WASTE", kovSolitaireRules::kMaxWastes, &kovSolitaireTemplate::wasteCount,
         kovLocation::kWaste},
        {"SYMBOL", kovSolitaireRules::kMaxSymbols, &kovSolitaireTemplate::symbolCount,
         kovLocation::kSymbol},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.element);
        Read full(Layout(k.element, k.limit));
        EXPECT_EQ(full.thrown, nullptr) << full.game.definitionError;
        EXPECT_EQ(full.game.*k.count, k.limit);
        // Only one kind is present, so the total must equal that kind's count.
        EXPECT_EQ(full.game.pileCount, k.limit);
        // The last pile is numbered within its kind like the first.
        kovPile* last = full.game.piles[k.limit - 1];
        ASSERT_NE(last, nullptr);
        // Numbering starts at 0, so the last pile has index limit - 1.
        EXPECT_EQ(last->pileIndex, static_cast<uint32_t>(k.limit - 1));

        // Over two elements as well as in one.
        const std::string split = std::string("<LAYOUT><") + k.element + " count='" +
                                  std::to_string(k.limit - 1) + "'/><" + k.element +
                                  " count='1'/></LAYOUT>";
        // The limit applies to the running total of a kind: limit - 1 piles from the first element
        // and 1 from the second still fit.
        Read halves(split);
        EXPECT_EQ(halves.thrown, nullptr) << halves.game.definitionError;
        EXPECT_EQ(halves.game.*k.count, k.limit);

        Read over(Layout(k.element, k.limit + 1));
        ASSERT_NE(over.thrown, nullptr);
        EXPECT_STREQ(over.thrown, "kovSolitaireTemplate::ReadTemplate");
        // How many piles remain after a refusal is left open; the count just may not pass the
        // limit.
        EXPECT_LE(over.game.*k.count, k.limit);
        const std::string splitOver = std::string("<LAYOUT><") + k.element + " count='" +
                                      std::to_string(k.limit) + "'/><" + k.element +
                                      " count='1'/></LAYOUT>";
        // The first element fills the kind completely, so the single pile of the second one is
        // what gets refused.
        Read overHalves(splitOver);
        EXPECT_NE(overHalves.thrown, nullptr);
        EXPECT_LE(overHalves.game.*k.count, k.limit);
    }
}

TEST(DefinitionLimits, TheTableHoldsExactlyItsLimitOfPilesInAll)
{
    // Ties the literal counts below to the constants: 108 tableau piles plus 16 foundations and 4
    // stocks make 128. If a limit changes, this stops the build before the test can mislead.
    static_assert(kovSolitaireRules::kMaxStores + 20 == kovSolitaireRules::kMaxPiles);
    Read full("<LAYOUT><TABLEAU count='108'/><FOUNDATION count='16'/><STOCK count='4'/></LAYOUT>");
    EXPECT_EQ(full.thrown, nullptr) << full.game.definitionError;
    EXPECT_EQ(full.game.pileCount, kovSolitaireRules::kMaxPiles);
    EXPECT_EQ(full.game.stockCount, 4);

    // A WASTE without a count adds one pile, the 129th. Every kind is within its own limit here,
    // so only the limit on the whole table can refuse it.
    Read over("<LAYOUT><TABLEAU count='108'/><FOUNDATION count='16'/><STOCK count='4'/>"
              "<WASTE/></LAYOUT>");
    ASSERT_NE(over.thrown, nullptr);
    // The fixed opening of the message is 28 characters long, including the space after the colon;
    // the reason that follows is not compared.
    EXPECT_EQ(std::strncmp(over.game.definitionError, "This game cannot be played: ", 28), 0);
    EXPECT_LE(over.game.pileCount, kovSolitaireRules::kMaxPiles);
}

TEST(DefinitionLimits, PileSizesAndDecksAtTheirLimits)
{
    // The largest pile size, 216, equals the largest pack: four decks with eight jokers. Sizes and
    // decks are tried at both ends of the accepted range and one step above it.
    const struct {
        const char* body;
        bool accepted;
    } cases[] = {
        {"<LAYOUT><TABLEAU><PILE size='216'/></TABLEAU></LAYOUT>", true},
        {"<LAYOUT><TABLEAU><PILE size='1'/></TABLEAU></LAYOUT>", true},
        {"<LAYOUT><TABLEAU><PILE size='217'/></TABLEAU></LAYOUT>", false},
        {"<CARDS decks='4'/>", true},
        {"<CARDS decks='1'/>", true},
        {"<CARDS decks='5'/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Read read(c.body);
        // Acceptance means that nothing was thrown; on a mismatch the reader's own message is
        // printed.
        EXPECT_EQ(read.thrown == nullptr, c.accepted) << read.game.definitionError;
    }
}

} // namespace
