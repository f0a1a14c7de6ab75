// The text and list forms of a game's statistics, and the refresh of every game's totals.
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "library/clString.h"

namespace {

// Fills in only the time of a temporary result so that kovResult's own formatter does the work and
// times read the same wherever that formatter is used.
std::string TimeText(int32_t tenths)
{
    kovResult r;
    r.time = tenths;
    char buffer[32];
    r.FormatTime(buffer, sizeof buffer);
    return buffer;
}

// The attribute makes the compiler check the arguments against the format, which a plain variadic
// function would not get.
void AppendLine(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(std::string* text, const char* format, ...)
{
    // A line longer than 255 characters is cut, not overrun, and a cut line loses its newline too.
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *text += line;
}

// Wins and losses among the newest n results of the set.
void CountRecent(const kovResultSet& set, uint32_t n, uint32_t* wins, uint32_t* losses)
{
    *wins = 0;
    *losses = 0;
    uint32_t count = n;
    uint32_t position = 0;
    // With no more than n games played, counting starts at slot 0. Otherwise it starts n slots
    // behind next, the slot after the newest result: with next = 5 and n = 10 that is kRingSize -
    // 5, and the walk wraps through slot 0 to end at slot 4. Adding kRingSize before subtracting
    // keeps the unsigned sum from going below zero.
    if (set.played <= n)
        count = set.played;
    else
        position = (set.next + kovResultSet::kRingSize - n % kovResultSet::kRingSize) %
                   kovResultSet::kRingSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (set.results[position].won)
            ++*wins;
        else
            ++*losses;
        position = (position + 1) % kovResultSet::kRingSize;
    }
}

} // namespace

std::string kovStatistics::SummaryText(const kovResultSet& set, bool climbSet, bool climbMode)
{
    std::string text;
    const std::string na = "(n/a)";
    if (climbSet) {
        AppendLine(&text, "Total Score: %d\n", set.totalScore);
        // The string made by TimeText lives until the end of the whole call, so its c_str() is
        // still valid while the line is formatted.
        AppendLine(&text, "Average Time: %s\n\n",
                   set.played > 0 ? TimeText(set.averageTime).c_str() : na.c_str());
    }
    // Stays empty when nothing was played, which also avoids dividing by zero. 7 wins in 9 games
    // give "(77.8%)".
    char percent[32] = "";
    if (set.played > 0)
        snprintf(percent, sizeof percent, "(%4.1f%%)", set.wonCount * 100.0 / set.played);
    AppendLine(&text, "Games: %u, W/L: %u - %u %s\n", set.played, set.wonCount, set.lostCount,
               percent);
    if (set.streak == 0)
        text += "(no games played)\n";
    else
        AppendLine(&text, "%s Streak: %u Games\n", set.winning ? "Winning" : "Losing", set.streak);
    AppendLine(&text, "Best Winning Time: %s\n",
               set.wonCount > 0 ? TimeText(set.bestTime).c_str() : na.c_str());
    AppendLine(&text, "Average Score: %s\n",
               set.played > 0 ? std::to_string(set.averageScore).c_str() : na.c_str());
    // The same averageTime field is shown here as an average of wins, so it depends on wonCount;
    // for a climb set it was printed above and depends on played.
    if (!climbSet)
        AppendLine(&text, "Average Winning Time: %s\n",
                   set.wonCount > 0 ? TimeText(set.averageTime).c_str() : na.c_str());
    // No lost game means no such score; the test also covers an empty set, where both counts are
    // 0.
    AppendLine(&text, "Highest Non-Winning Score: %s\n",
               set.wonCount >= set.played ? na.c_str()
                                          : std::to_string(set.highestLostScore).c_str());
    if (!climbSet || climbMode) {
        uint32_t wins = 0;
        uint32_t losses = 0;
        // With fewer than 10 games the two counts add up to the games played: 4 games may give "3
        // - 1".
        CountRecent(set, 10, &wins, &losses);
        AppendLine(&text, "Last 10 Games - W/L: %u - %u\n", wins, losses);
        CountRecent(set, 100, &wins, &losses);
        AppendLine(&text, "Last 100 Games - W/L: %u - %u\n", wins, losses);
    }
    return text;
}

std::string kovStatistics::SummaryText(int set) const
{
    switch (set) {
        case kAllSet: return SummaryText(all, false, gOptions.climbmode);
        case kNormalSet: return SummaryText(normal, false, gOptions.climbmode);
        case kClimbSet: return SummaryText(climb, true, gOptions.climbmode);
        default: return {};
    }
}

// Newest result first. The rows point into the set's own ring and are not copies, so they must not
// outlive the set, and a later change to the ring shows through them.
std::vector<const kovResult*> kovStatistics::ResultList(const kovResultSet& set)
{
    const uint32_t count =
        set.played < kovResultSet::kRingSize ? set.played : kovResultSet::kRingSize;
    std::vector<const kovResult*> rows;
    rows.reserve(count);
    uint32_t position = set.next;
    for (uint32_t i = 0; i < count; ++i) {
        // Steps back before reading, because next is one past the newest result. From 0 it wraps
        // to kRingSize - 1; with next = 2 and two games played the rows are slots 1 and 0.
        position = (position + kovResultSet::kRingSize - 1) % kovResultSet::kRingSize;
        rows.push_back(&set.results[position]);
    }
    return rows;
}

std::vector<const kovResult*> kovStatistics::ResultList(int set) const
{
    switch (set) {
        case kAllSet: return ResultList(all);
        case kNormalSet: return ResultList(normal);
        case kClimbSet: return ResultList(climb);
        default: return {};
    }
}

void kovStatistics::UpdateAll()
{
    if (gOptions.player[0] == 0)
        return;
    char folder[kPathSize];
    if (!clDataFile::GetPath(folder, sizeof folder,
                             kovOptions::FolderName(gOptions.player).c_str()))
        return;
    // Stays false when the folder cannot be opened, so a player without any log or climb record
    // leaves here before a store is opened or totals are stored.
    bool anyLog = false;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            auto endsWith = [&name](const char* suffix) {
                const std::string s = suffix;
                // Strictly longer, so a file named just ".log" does not count as a log.
                return name.size() > s.size() &&
                       name.compare(name.size() - s.size(), s.size(), s) == 0;
            };
            if (endsWith(".log") || endsWith(".climb")) {
                anyLog = true;
                break;
            }
        }
        closedir(dir);
    }
    if (!anyLog)
        return;
    // One store on the heap, reused for every game (a store holds three rings of results).
    auto store = std::make_unique<kovStatistics>();
    // Bounded by both the count and the table's size, so a count larger than the table cannot read
    // past its end.
    for (uint32_t i = 0; i < gGameInfoCount && i < gGameInfoTable.size(); ++i) {
        const kovGameInfo& game = gGameInfoTable[i];
        if (game.base.GetString() == nullptr)
            continue;
        store->Open(game.base.GetString(), game.name.GetString(), false);
        // The date of the last result too: totals counted again from the logs (after a
        // restore, or a preferences file that was reset) would otherwise leave Last Played
        // empty although the logs hold it.
        store->StoreTotals(false, true);
    }
}
