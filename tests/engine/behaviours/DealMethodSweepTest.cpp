// Every deal method over deals 1 to 30 on layouts that suit it and on layouts that do not: the
// deal ends, every card lies on exactly one pile, and a layout the method cannot use is
// reported once.

#include "support/StackedTable.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovPile.h"
#include "platform/Alert.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::CheckWholePack;
using testsupport::DealtGame;

namespace {

const char* const kMethods[] = {
    "",
    "broad",
    "deep",
    "reverse",
    "grow",
    "base",
    "matchall",
    "downfirst",
    "autobase",
    "autofill",
    "autorow",
    "autorowfill",
    "dummy",
    "revealtop",
    "splitdeck",
    "yukon",
    "nestor",
    "alliance",
    "annodomini",
    "archway",
    "bakersdozen",
    "brisbane",
    "citadel",
    "cloverleaf",
    "doublefives",
    "doubleorquits",
    "exit",
    "fiveanddiamond",
    "floradora",
    "frog",
    "hypotenuse",
    "intelligence",
    "interregnum",
    "kings",
    "marriage",
    "microbe",
    "nationale",
    "needle",
    "numeration",
    "openpeek",
    "primeminister",
    "princeserg",
    "rightandleft",
    "rittenhouse",
    "samara",
    "seniorwrangler",
    "speculation",
    "suityourself",
    "suspenseful",
    "thatcher",
    "thirteenpacks",
};

// Layouts from a full one to bare ones; the full ones hold every kind of pile, start cards,
// bases the deals derive and the face codes of the deals that turn cards down.
const char* const kLayouts[] = {
    "<CARDS decks='2'/><LAYOUT><STOCK/><FOUNDATION count='4'><START rank='ace'/></FOUNDATION>"
    "<FOUNDATION count='4' base='any'/><TABLEAU count='13'><START count='5' face='top'/>"
    "</TABLEAU><RESERVE count='4'><START count='2'/></RESERVE><WASTE><START count='1'/></WASTE>"
    "<SYMBOL/></LAYOUT>",
    "<LAYOUT><STOCK/><FOUNDATION count='8'/><TABLEAU count='10'><START count='3' face='down'/>"
    "</TABLEAU><RESERVE><START count='4'/></RESERVE><WASTE/></LAYOUT>",
    "<LAYOUT><TABLEAU count='7'/><FOUNDATION count='4'/></LAYOUT>",
    "<CARDS type='piquet' decks='3'/><LAYOUT><FOUNDATION count='2'><START count='3'/>"
    "</FOUNDATION><TABLEAU count='16'/><RESERVE count='30'><START count='1'/></RESERVE>"
    "</LAYOUT>",
    "<LAYOUT><TABLEAU count='2'><START count='30'/></TABLEAU></LAYOUT>",
    "<LAYOUT><STOCK/></LAYOUT>",
    "<LAYOUT><FOUNDATION/></LAYOUT>",
    "<LAYOUT><SYMBOL/></LAYOUT>",
};

uint32_t OutOfPlay(const DealtGame& game)
{
    return static_cast<uint32_t>(game.Deck()->GetCount()) -
           static_cast<uint32_t>(game.CountCardsInPlay());
}

} // namespace

TEST(DealMethodSweep, EveryMethodDealsTheWholePackOnEveryLayout)
{
    gOptions.dealanimation = false;
    for (const char* layout : kLayouts)
        for (const char* method : kMethods) {
            platform::ScopedAlertSink alerts;
            DealtGame game(std::string("<DEAL method='") + method + "'/>" + layout);
            ASSERT_FALSE(game.refused) << layout;
            for (int64_t number = 1; number <= 30; ++number) {
                game.Deal(number);
                const std::string problems = CheckWholePack(game, OutOfPlay(game));
                ASSERT_EQ(problems, "") << method << " deal " << number << " on " << layout;
            }
            // A layout the method cannot use is told once, not at every deal.
            EXPECT_LE(alerts.Alerts().size(), 2u) << method << " on " << layout;
        }
}

TEST(DealMethodSweep, AnEarlierDealLeavesNoTrace)
{
    // What a deal rewrites in the layout is set again by the next one, so that a restart or a
    // replay lays the table a fresh game of that deal lays.
    // The third: seven piles whose first one no deal method lowers, turned up at the top.
    for (const char* layout :
         {kLayouts[0], kLayouts[1],
          "<LAYOUT><STOCK/><FOUNDATION count='4'/><TABLEAU count='7'><START count='6' "
          "face='top'/></TABLEAU></LAYOUT>"})
        for (const char* method : kMethods) {
            std::string tables[2];
            for (int k = 0; k < 2; ++k) {
                DealtGame game(std::string("<DEAL method='") + method + "'/>" + layout);
                if (k == 0)
                    game.Deal(7);
                game.Deal(3);
                for (int32_t p = 0; p < game.pileCount; ++p)
                    tables[k] += DealtGame::Cards(game.piles[p]) + "/";
            }
            EXPECT_EQ(tables[0], tables[1]) << method << " on " << layout;
        }
}
