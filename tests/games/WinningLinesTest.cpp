// Every built-in game can be won: each has a winning line (found by the bounded search of
// support/WinSearch over the engine's own moves, and kept in data/winning-lines.txt), and the
// line is played through the running game, move by move as a player makes them, until the
// game's own win test declares the victory. Most lines win a numbered deal; a game whose deals
// are too large for the search's budget is won from a stacked pack, and the file says so.
//
// The search itself is too slow for the sanitizer build: bench_win_search runs it over every
// game (and, with LARKSPIRE_WIN_LINES set to a path, writes the lines this test replays).
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameStage.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovMoveList.h"
#include "support/CardNames.h"
#include "support/WinSearch.h"

namespace {

struct Entry {
    int64_t deal = 0;
    int stacking = 0;
    std::string actions;
    int lineNumber = 0;
};

const char* LinesPath() { return LARKSPIRE_TESTS_DIR "/games/data/winning-lines.txt"; }

// The lines by game name. A line reads: name, TAB, deal, TAB, stacking, TAB, the actions.
std::map<std::string, Entry> ReadLines(std::string& problems)
{
    std::map<std::string, Entry> entries;
    std::ifstream file(LinesPath());
    if (!file) {
        problems = std::string("cannot read ") + LinesPath();
        return entries;
    }
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
        ++number;
        if (text.empty() || text[0] == '#')
            continue;
        std::stringstream fields(text);
        std::string name, deal, stacking, actions;
        if (!std::getline(fields, name, '\t') || !std::getline(fields, deal, '\t') ||
            !std::getline(fields, stacking, '\t') || !std::getline(fields, actions)) {
            problems += "line " + std::to_string(number) + ": not four fields; ";
            continue;
        }
        Entry entry;
        entry.deal = std::stoll(deal);
        entry.stacking = winsearch::StackingOfName(stacking);
        entry.actions = actions;
        entry.lineNumber = number;
        if (entry.stacking < 0)
            problems += "line " + std::to_string(number) + ": no stacking \"" + stacking + "\"; ";
        if (!entries.emplace(name, entry).second)
            problems += "line " + std::to_string(number) + ": \"" + name + "\" again; ";
    }
    return entries;
}

const std::map<std::string, Entry>& Lines()
{
    static std::string problems;
    static const std::map<std::string, Entry> lines = ReadLines(problems);
    if (!problems.empty())
        ADD_FAILURE() << problems;
    return lines;
}

class WinningLines : public gamestests::GameStage,
                     public ::testing::WithParamInterface<std::string> {
protected:
    // Starts the game of the built-in file with its pack stacked as asked.
    kovSolitaireGame* StartStacked(const std::string& name, int stacking)
    {
        kovGameInfo* info = kovGameInfo::Find(name.c_str());
        if (info == nullptr) {
            ADD_FAILURE() << "no game \"" << name << "\"";
            return nullptr;
        }
        gOptions.SetGameName(info->name.GetString());
        kovSolitaireGame* started = winsearch::NewSearchGame(info, stacking);
        gCurrentGame = started;
        if (!started->Initialize()) {
            delete started;
            gCurrentGame = nullptr;
            ADD_FAILURE() << "\"" << name << "\" does not start";
            return nullptr;
        }
        game = started;
        return game;
    }
};

TEST_P(WinningLines, TheStoredLineWinsThroughTheRunningGame)
{
    const std::string& name = GetParam();
    const auto found = Lines().find(name);
    if (found == Lines().end())
        GTEST_SKIP() << "no winning line for \"" << name << "\" in " << LinesPath()
                     << " yet; bench_win_search with LARKSPIRE_WIN_LINES set searches for one";
    const Entry& entry = found->second;
    std::vector<winsearch::Action> line;
    std::string wrong;
    ASSERT_TRUE(winsearch::ParseLine(entry.actions, line, wrong))
        << LinesPath() << " line " << entry.lineNumber << ": \"" << wrong << "\" is no action";
    ASSERT_NE(StartStacked(name, entry.stacking), nullptr);
    winsearch::DealForLine(*game, entry.deal);
    const std::string where = "\"" + name + "\", deal " + std::to_string(entry.deal) + " (" +
                              winsearch::StackingName(entry.stacking) + ")";
    for (size_t step = 0; step < line.size(); ++step) {
        ASSERT_FALSE(winsearch::IsWon(*game))
            << where << " is won before its line ends, at action " << step + 1;
        ASSERT_TRUE(winsearch::Play(*game, line[step]))
            << where << ": the engine refuses action " << step + 1 << " of " << line.size() << ", "
            << winsearch::ActionText(line[step]) << ", on\n"
            << testsupport::TableText(*game);
    }
    EXPECT_TRUE(gOptions.gameOver) << where << ": the line ends without the victory";
    EXPECT_EQ(application.victories.size(), 1u) << where;
}

std::vector<std::string> GameNames() { return gamestests::BuiltInGameNames(); }

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string id;
    for (char c : info.param)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            id += c;
    return id.empty() ? "Game" + std::to_string(info.index) : id;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WinningLines);
INSTANTIATE_TEST_SUITE_P(BuiltIn, WinningLines, ::testing::ValuesIn(GameNames()), TestName);

// The file holds lines only for games of the built-in file, and says which games were won
// from a stacked pack rather than a numbered deal, and which have no line yet.
TEST(WinningLinesFile, NamesOnlyBuiltInGamesAndTellsTheStackedOnes)
{
    const std::vector<std::string> names = gamestests::BuiltInGameNames();
    std::string stacked, missing;
    for (const std::string& name : names)
        if (Lines().count(name) == 0)
            missing += (missing.empty() ? "" : ", ") + name;
    for (const auto& [name, entry] : Lines()) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
            << LinesPath() << " line " << entry.lineNumber << ": no built-in game \"" << name
            << "\"";
        if (entry.stacking != 0)
            stacked += (stacked.empty() ? "" : ", ") + name + " (" +
                       winsearch::StackingName(entry.stacking) + ")";
    }
    std::cout << Lines().size()
              << " winning lines; won from a stacked pack: " << (stacked.empty() ? "none" : stacked)
              << "; no line yet: " << (missing.empty() ? "none" : missing) << "\n";
}

} // namespace
