// Every built-in game can be won: each has a winning line (found by the bounded search of
// support/WinSearch over the engine's own moves, and kept in data/winning-lines.txt), and the
// line is played through the running game, move by move as a player makes them, until the
// game's own win test declares the victory. A game without a line fails. Most lines win a
// numbered deal; a game none of whose numbered deals the search wins within the budget the file
// names is won from a stacked pack, and the file says why. A stacked pack is mixed so that its
// line makes every kind of move the game's tableau allows (a build from column to column, a
// card to a cell, a card to an empty column): a line that only sends cards home would still win
// a game whose columns had stopped taking cards from each other.
//
// The search itself is too slow for the sanitizer build: bench_win_search runs it over every
// game (and, with LARKSPIRE_WIN_LINES set to this file, writes the lines this test replays).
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
    std::string why; // why the pack is stacked; "-" for a numbered deal
    std::string actions;
    int lineNumber = 0;
};

const char* LinesPath() { return LARKSPIRE_TESTS_DIR "/games/data/winning-lines.txt"; }

// A count of the file: digits only, of a size the search can afford.
bool ReadCount(const std::string& text, int64_t& value)
{
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return true;
}

// The lines by game name. A line reads, TAB-separated: name, deal, stacking, why the pack is
// stacked ("-" for a numbered deal), the actions. One line names the search's budget: "budget",
// then the numbered deals tried, the moves a deal, the moves a game, the moves a stacked pack
// and the mixes of each stacked order.
std::map<std::string, Entry> ReadLines(std::string& problems, std::vector<int64_t>& budget)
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
        const std::string at = "line " + std::to_string(number) + ": ";
        std::vector<std::string> fields;
        std::stringstream split(text);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 6 && fields[0] == "budget") {
            budget.clear();
            for (size_t i = 1; i < fields.size(); ++i) {
                int64_t value = 0;
                if (!ReadCount(fields[i], value) || value == 0)
                    problems += at + "\"" + fields[i] + "\" is no budget; ";
                budget.push_back(value);
            }
            continue;
        }
        if (fields.size() != 5) {
            problems += at + "not five fields; ";
            continue;
        }
        Entry entry;
        entry.stacking = winsearch::StackingOfName(fields[2]);
        entry.why = fields[3];
        entry.actions = fields[4];
        entry.lineNumber = number;
        if (!ReadCount(fields[1], entry.deal))
            problems += at + "\"" + fields[1] + "\" is no deal; ";
        if (entry.stacking < 0)
            problems += at + "no stacking \"" + fields[2] + "\"; ";
        else if ((entry.stacking == 0) != (entry.why == "-"))
            problems += at +
                        (entry.stacking == 0 ? "a numbered deal needs no reason"
                                             : "a stacked pack without a reason") +
                        "; ";
        if (!entries.emplace(fields[0], entry).second)
            problems += at + "\"" + fields[0] + "\" again; ";
    }
    if (budget.empty())
        problems += "no budget line; ";
    return entries;
}

const std::map<std::string, Entry>& Lines()
{
    static std::string problems;
    static std::vector<int64_t> budget;
    static const std::map<std::string, Entry> lines = ReadLines(problems, budget);
    if (!problems.empty())
        ADD_FAILURE() << LinesPath() << ": " << problems;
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
    ASSERT_NE(found, Lines().end())
        << "no winning line for \"" << name << "\" in " << LinesPath()
        << "; bench_win_search with LARKSPIRE_WIN_LINES set to that file searches for one";
    const Entry& entry = found->second;
    std::vector<winsearch::Action> line;
    std::string wrong;
    ASSERT_TRUE(winsearch::ParseLine(entry.actions, line, wrong))
        << LinesPath() << " line " << entry.lineNumber << ": \"" << wrong << "\" is no action";
    ASSERT_NE(StartStacked(name, entry.stacking), nullptr);
    winsearch::DealForLine(*game, entry.deal);
    const std::string where = "\"" + name + "\", deal " + std::to_string(entry.deal) + " (" +
                              winsearch::StackingName(entry.stacking) + ")";
    const uint32_t allowed = winsearch::TableauMoveKinds(*game);
    uint32_t made = 0;
    for (size_t step = 0; step < line.size(); ++step) {
        ASSERT_FALSE(winsearch::IsWon(*game))
            << where << " is won before its line ends, at action " << step + 1;
        made |= winsearch::MoveKindOf(*game, line[step]);
        ASSERT_TRUE(winsearch::Play(*game, line[step]))
            << where << ": the engine refuses action " << step + 1 << " of " << line.size() << ", "
            << winsearch::ActionText(line[step]) << ", on\n"
            << testsupport::TableText(*game);
    }
    EXPECT_TRUE(gOptions.gameOver) << where << ": the line ends without the victory";
    EXPECT_EQ(application.victories.size(), 1u) << where;
    // A stacked pack is chosen, so its line must show the tableau at work; a numbered deal is
    // whatever the shuffle gave.
    if (entry.stacking != 0) {
        EXPECT_EQ(winsearch::MoveKindsText(made & allowed), winsearch::MoveKindsText(allowed))
            << where << ": the line makes these of the moves the tableau allows";
    }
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
// from a stacked pack rather than a numbered deal, and why.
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
                       winsearch::StackingName(entry.stacking) + ": " + entry.why + ")";
    }
    std::cout << Lines().size()
              << " winning lines; won from a stacked pack: " << (stacked.empty() ? "none" : stacked)
              << "; no line yet: " << (missing.empty() ? "none" : missing) << "\n";
}

} // namespace
