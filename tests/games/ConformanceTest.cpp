// Every game of the built-in file, on deals 1 to 30 and ten random deals: the deal keeps the
// whole pack, a random player makes the moves the engine itself offers (hints, clicks on piles,
// right presses and the drags its legality accepts) with undo and redo in between, and every
// table seen again after undo or redo is the one seen before. Each deal then survives a save,
// a restart, a load with verification and a replay. One test per game, so that CTest spreads
// the games over its jobs.
//
// The random deals and the player's choices come from one seed, printed by every test; set
// LARKSPIRE_GAMES_SEED to that number to play the same again.
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConformancePlayer.h"
#include "GameStage.h"

namespace {

using conformance::DealResult;
using conformance::Knob;
using conformance::Mix;
using conformance::PlayDeal;
using conformance::SuiteSeed;

// Actions the random player tries on each deal: the numbered deals are many and short, the
// random deals fewer and longer. An action that the engine refuses counts too, so that a table
// where nothing can be done ends its deal instead of spinning. Each figure can be raised for a
// longer run through the environment (LARKSPIRE_GAMES_NUMBERED, LARKSPIRE_GAMES_RANDOM,
// LARKSPIRE_GAMES_NUMBERED_ACTIONS, LARKSPIRE_GAMES_RANDOM_ACTIONS).
const int kNumberedDeals = Knob("LARKSPIRE_GAMES_NUMBERED", 30);
const int kRandomDeals = Knob("LARKSPIRE_GAMES_RANDOM", 10);
const int kActionsPerNumberedDeal = Knob("LARKSPIRE_GAMES_NUMBERED_ACTIONS", 20);
const int kActionsPerRandomDeal = Knob("LARKSPIRE_GAMES_RANDOM_ACTIONS", 100);

struct GameParam {
    std::string name;
    std::string testName;
};

void PrintTo(const GameParam& param, std::ostream* out) { *out << '"' << param.name << '"'; }

std::vector<GameParam> GameParams()
{
    std::vector<GameParam> params;
    for (const std::string& name : gamestests::BuiltInGameNames()) {
        std::string id;
        for (char c : name)
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                id += c;
        if (id.empty())
            id = "Game";
        for (const GameParam& other : params)
            if (other.testName == id)
                id += std::to_string(params.size());
        params.push_back({name, id});
    }
    return params;
}

class Conformance : public gamestests::GameStage,
                    public ::testing::WithParamInterface<GameParam> {};

TEST_P(Conformance, DealsPlayAndReplay)
{
    const std::string& name = GetParam().name;
    const uint64_t seed = SuiteSeed();
    std::cout << "game \"" << name << "\", seed " << seed << " (LARKSPIRE_GAMES_SEED)\n";
    ASSERT_NE(Start(name), nullptr);

    std::vector<int64_t> deals;
    for (int deal = 1; deal <= kNumberedDeals; ++deal)
        deals.push_back(deal);
    std::mt19937_64 dealChooser(Mix(seed, name));
    // Random deals are drawn above the numbered ones.
    const auto first = static_cast<uint64_t>(kNumberedDeals) + 1;
    for (int i = 0; i < kRandomDeals; ++i)
        deals.push_back(static_cast<int64_t>(first + dealChooser() % (2147483646ull - first)));

    int won = 0, lost = 0, made = 0, undone = 0, redone = 0;
    for (int64_t deal : deals) {
        const int actions =
            deal <= kNumberedDeals ? kActionsPerNumberedDeal : kActionsPerRandomDeal;
        const DealResult played = PlayDeal(
            *game, name, deal, Mix(seed ^ static_cast<uint64_t>(deal), name), actions, temp);
        if (!played.passed)
            return;
        won += played.won ? 1 : 0;
        lost += played.lost ? 1 : 0;
        made += played.movesMade;
        undone += played.undone;
        redone += played.redone;
    }
    std::cout << "game \"" << name << "\": " << deals.size() << " deals, " << made
              << " moves made, " << undone << " undone, " << redone << " redone, " << won
              << " won, " << lost << " lost\n";
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Conformance);
INSTANTIATE_TEST_SUITE_P(BuiltIn, Conformance, ::testing::ValuesIn(GameParams()),
                         [](const ::testing::TestParamInfo<GameParam>& info) {
                             return info.param.testName;
                         });

// Runs whatever the file holds, so that a file without games passes and says so.
TEST(BuiltInGamesFile, HoldsTheGamesTheSuiteChecks)
{
    ASSERT_TRUE(std::filesystem::exists(gamestests::BuiltInGamesPath()))
        << gamestests::BuiltInGamesPath();
    const std::vector<std::string> names = gamestests::BuiltInGameNames();
    if (names.empty())
        std::cout << "the built-in games file holds no game: the conformance suite has nothing "
                     "to check\n";
    else
        std::cout << "the built-in games file holds " << names.size() << " games\n";
}

} // namespace
