// The time to deal a game by each deal method: the shuffle and the whole deal of a two-deck
// layout with every kind of pile, headless (no window, no animation). One benchmark per method;
// the slowest one is the figure to watch (target: under 1 ms a deal).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovDeck.h"
#include "library/clRandom.h"
#include "library/clXMLDocument.h"
#include "table/kovGraphics.h"

namespace {

// Each name becomes the method attribute of a DEAL element and the end of a benchmark's name, so a
// new entry here is enough to have it timed.
const char* const kMethods[] = {
    "default",        "broad",        "deep",           "reverse",     "grow",
    "base",           "matchall",     "downfirst",      "autobase",    "autofill",
    "autorow",        "autorowfill",  "dummy",          "revealtop",   "splitdeck",
    "yukon",          "nestor",       "alliance",       "annodomini",  "archway",
    "bakersdozen",    "brisbane",     "citadel",        "cloverleaf",  "doublefives",
    "doubleorquits",  "exit",         "fiveanddiamond", "floradora",   "frog",
    "hypotenuse",     "intelligence", "interregnum",    "kings",       "marriage",
    "microbe",        "nationale",    "needle",         "numeration",  "openpeek",
    "primeminister",  "princeserg",   "rightandleft",   "rittenhouse", "samara",
    "seniorwrangler", "speculation",  "suityourself",   "suspenseful", "thatcher",
    "thirteenpacks",
};

// Goes inside the GAME element after DEAL. The stated counts ask for 13 x 5 + 4 x 2 + 1 = 74 of
// the 104 cards, before the foundations and the stock.
const char kLayout[] =
    "<CARDS decks='2'/><LAYOUT><STOCK/><FOUNDATION count='4'><START rank='ace'/></FOUNDATION>"
    "<FOUNDATION count='4'><PILE base='dynamic'/></FOUNDATION><TABLEAU count='13'>"
    "<START count='5' face='top'/></TABLEAU><RESERVE count='4'><START count='2'/></RESERVE>"
    "<WASTE><START count='1'/></WASTE><SYMBOL/></LAYOUT>";

class BenchDeal : public kovSolitaireGame {
public:
    explicit BenchDeal(const std::string& method) : kovSolitaireGame(&record)
    {
        // Set before ReadDefinition, which is given both as the table size; the LAYOUT text states
        // none.
        record.width = 14;
        record.height = 6;
        const std::string text = "<QUORVEL><GAME name='Bench Deal'><DEAL method='" + method +
                                 "'/>" + kLayout + "</GAME></QUORVEL>";
        ok = document.Parse(text.data(), static_cast<uint32_t>(text.size()));
        document.ResetCursor();
        ok = ok && document.FindElement("QUORVEL") && document.FindElement("GAME");
        // A refused definition arrives as a thrown string. Catching it lets the constructor finish
        // with ok false, and the benchmark then reports the method as an error while the others
        // still run.
        try {
            ReadDefinition(&document, record.width, record.height);
        } catch (const char*) {
            ok = false;
        }
        deck = new kovDeck();
        graphics = new kovGraphics();
        graphics->deck = deck;
        // With ok already false the deck is not filled, so Deal must not be called on such a game.
        ok = ok && CreateDeck();
    }

    // The number goes into the options before CurrentDeal is asked for the seed, and the seed is
    // set before the shuffle. Changing that order would shuffle from the state left by the deal
    // before.
    void Deal(int64_t number)
    {
        gOptions.deal = number;
        gRandom.SetSeed(CurrentDeal());
        Shuffle();
        DealLayout();
    }

    kovGameInfo record;
    clXMLDocument document;
    bool ok = false;
};

void DealByMethod(benchmark::State& state, const char* method)
{
    gOptions.dealanimation = false;
    BenchDeal game(method);
    if (!game.ok) {
        state.SkipWithError("the definition was refused");
        return;
    }
    int64_t number = 1;
    for (auto _ : state) {
        game.Deal(number);
        // Goes round 1 to 30: after 29 comes 29 % 30 + 1 = 30, and after 30 comes 1.
        number = number % 30 + 1;
        benchmark::DoNotOptimize(game.piles[0]->GetCount());
    }
}

// The constant exists for its initialiser, which runs before main and so registers the benchmarks
// before the library looks for them. The method pointers stay valid because they point to string
// literals; the joined name may be temporary, as the library keeps its own copy.
const bool kRegistered = [] {
    for (const char* method : kMethods)
        benchmark::RegisterBenchmark((std::string("Deal/") + method).c_str(), DealByMethod, method)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
