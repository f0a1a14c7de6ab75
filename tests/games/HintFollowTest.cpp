// A player who does what Hint says, over every game of the built-in file: on each deal it presses
// Hint, plays what Hint plays, clicks the pile Hint points at, and now and then takes a move back
// and asks again. Along the way it checks what such a player must be able to rely on, the first
// offender named (game, deal, press):
//   - Hint plays in every game whose tables offer it moves (the games of rows of places too);
//   - Hint never says that no move is left, nor points at a pile, while a card can go home;
//   - after an undo Hint has something to say, since the move taken back can be played again;
//   - the pile Hint points at changes the table when clicked;
//   - Hint never carries a card from one foundation to another;
//   - following Hint never brings back a table already shown by the moves in force, the piles
//     that play alike (Klondike's columns, free cells) compared as a set;
//   - no deal still goes round at its last press with nothing gained in its second half.
// One test per game, so that the shards share the games out. The undos come from the seed of the
// games suite (LARKSPIRE_GAMES_SEED replays one); LARKSPIRE_HINT_DEALS and LARKSPIRE_HINT_PRESSES
// change the deals played and the Hint presses allowed a deal (the full figures: 30 and 1000).
// With LARKSPIRE_HINT_FIGURES set the checks are only counted, and every test prints what
// following Hint achieved: the deals won, those ended by " no suggested moves available", those
// still going at the last press, and the presses a deal.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "ConformancePlayer.h"
#include "GameStage.h"
#include "HintFollowPlayer.h"

namespace {

using hintfollow::DealFigures;
using hintfollow::FollowDeal;

const int kDeals = conformance::Knob("LARKSPIRE_HINT_DEALS", 30);
const int kPresses = conformance::Knob("LARKSPIRE_HINT_PRESSES", 20);

bool FiguresOnly()
{
    const char* text = std::getenv("LARKSPIRE_HINT_FIGURES");
    return text != nullptr && *text != '\0';
}

class FollowHint : public gamestests::GameStage,
                   public ::testing::WithParamInterface<std::string> {};

TEST_P(FollowHint, EveryDeal)
{
    const std::string& name = GetParam();
    const uint64_t seed = conformance::SuiteSeed();
    std::cout << "game \"" << name << "\", seed " << seed << " (LARKSPIRE_GAMES_SEED)\n";
    ASSERT_NE(Start(name), nullptr);
    const bool countOnly = FiguresOnly();
    DealFigures total;
    for (int deal = 1; deal <= kDeals; ++deal) {
        const DealFigures figures = FollowDeal(
            *game, name, deal, conformance::Mix(seed ^ static_cast<uint64_t>(deal), name), kPresses,
            countOnly);
        total.Add(figures);
        if (!countOnly && figures.Faults() > 0)
            break;
    }
    std::cout << "game \"" << name << "\": " << total.Text() << "\n";
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FollowHint);
INSTANTIATE_TEST_SUITE_P(BuiltIn, FollowHint, ::testing::ValuesIn(gamestests::BuiltInGameNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return gamestests::GameTestName(info.param);
                         });

} // namespace
