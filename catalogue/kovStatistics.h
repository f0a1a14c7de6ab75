#pragma once
// The statistics of one game for one player, rebuilt from the game's result log "%s.log" and
// climb log "%s.climb" in the player's folder each time they are opened. Every finished game
// is appended to one of the two logs, and a few totals are kept in the game's preferences
// key, where the game list reads them.
//
// A store belongs to the player it was opened for: after a change of player the old
// player's game is still recorded in the old player's logs and key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/kovResult.h"

class kovResultListView;
class clTextBox;

// Figures of one set of results, with a ring of the most recent ones.
struct kovResultSet {
    static constexpr uint32_t kRingSize = 2000;

    kovResultSet();
    void Reset();
    // Adds a result; false (and nothing changes) when it repeats the last one. With climb
    // averaging the time is averaged over every game, otherwise over won games only.
    bool Add(const kovResult& result, bool climbAveraging);

    // The newest results, at most kRingSize; while fewer than that were played, one per game
    // in the order played (next is then their count).
    std::vector<kovResult> results;
    kovResult last;
    kovResult best;
    uint32_t played;
    uint32_t next;
    uint32_t wonCount;
    uint32_t lostCount;
    uint32_t streak;
    bool winning;
    int32_t totalScore;
    int32_t averageScore;
    int32_t highestLostScore;
    int32_t bestTime;
    int32_t averageTime;
    uint64_t totalTime;
};

class kovStatistics {
public:
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kPathSize = 1024;

    kovStatistics();
    ~kovStatistics();

    // Reads the game's logs from the current player's folder and binds the store to that
    // player. Nothing for a null base name. The game name defaults to the base name.
    void Open(const char* base, const char* gameName, bool markPlayedNow);
    // Appends a finished game to the log of the mode (climb mode: the climb log), synced to
    // the disk, then counts it and stores the totals. Nothing for a null base, a result
    // without a number or a repeat of the last result; a climb result out of level order is
    // not written (it would make the whole climb log unreadable). A line that cannot be
    // written is not counted either, and the player is told. False when nothing was recorded.
    bool AppendResult(const char* base, kovResult result);
    // Writes the per-game totals into the game's preferences key.
    void StoreTotals(bool useCurrentTime, bool writeLastTime);
    // Remove the result log / the climb record (climb log and climb autosave).
    void DeleteLog();
    void DeleteClimb();

    // Which set a summary or a result list shows.
    enum SetIndex { kAllSet = 0, kNormalSet = 1, kClimbSet = 2 };
    // The summary text of a set, line by line as the statistics dialogs show it; "" for an
    // unknown set. The last-10 and last-100 lines of the climb set appear only in climb mode.
    std::string SummaryText(int set) const;
    static std::string SummaryText(const kovResultSet& set, bool climbSet, bool climbMode);
    // The results of a set, newest first (at most the ring's 2000); empty for an unknown set.
    std::vector<const kovResult*> ResultList(int set) const;
    static std::vector<const kovResult*> ResultList(const kovResultSet& set);
    // Shows the results of a set in the report dialogs' table, newest first (an unknown set:
    // no rows). With setColumns the columns get their widths, and the date column shows only
    // when the player wants dates and times. Lives with the table, among the view widgets.
    void FillResultList(kovResultListView* view, int set, bool setColumns) const;
    // Empties the text box and shows the summary text of the set in it (an unknown set leaves
    // it empty). Lives with the table too.
    void ShowSummary(clTextBox& box, int set) const;
    // Stores the totals of every game of the catalogue for the current player, from the
    // player's logs; nothing when the player's folder holds no log.
    static void UpdateAll();

    // Copies every player's files from the data folder into the destination folder, one
    // subfolder per player, replacing the files of an earlier backup, and tells the player how
    // it went. A player whose copy fails is reported with the file and the reason, and the
    // others are still copied; when the destination was made for this backup (madeForIt), a
    // failed backup removes it again, else the player is told that it holds an unfinished
    // backup. True when every file was copied; false, with nothing done, for a null
    // destination.
    static bool Backup(const char* destination, bool madeForIt = false);
    // Why a file cannot be read as its reader reads it ("" when it can): the saved games'
    // reader lives above this layer, so the application gives it.
    using FileCheck = std::string (*)(const char* path);
    // The same from the source folder back into the data folder, then UpdateAll. Every file of
    // the backup is first read as its reader reads it, within its size limit (the logs here,
    // saved games with savedGameCheck when given); one that would not be read (damaged, over
    // its limit, a pipe, a device, a folder) is not restored, and the player's file of its name
    // stays. A player's file that a restored one replaces is kept under its name with
    // ".replaced" added. The player is told what was restored and what was not, and why; a
    // source that holds no file of any player restores nothing and says so.
    static void Restore(const char* source, FileCheck savedGameCheck = nullptr);
    // Brings a player's files from the "Larkspire" folder of the user's documents into the
    // data folder, when the player has none there yet, then UpdateAll.
    static void Migrate(const char* playerName);
    // Copies the player's files ("*.quorvel", "*.quorvelc", "*.log", "*.climb") from
    // "<from>/<folder>" into "<to>/<folder>", creating that folder; never overwrites a file.
    // False at the first pattern whose copying fails.
    static bool CopyPlayerFiles(const char* from, const char* to, const char* folder);
    // Copies one file into a folder under its own name; false when it exists there already.
    static bool CopyFileInto(const char* file, const char* folder);

    // The largest result log or climb record that is read or added to: clFileLimit::kResultLog
    // (a test may lower it). A log of exactly this size is read; a result that would take a
    // log beyond it is refused, so that no result goes into a log that will not be read.
    static std::uint64_t logLimit;

    // The player the store is bound to.
    const char* GetPlayer() const { return player; }

    char name[kNameSize];
    char logPath[kPathSize];   // "%s.log" of the base name
    char climbPath[kPathSize]; // "%s.climb" of the base name
    kovResultSet all;
    kovResultSet normal;
    kovResultSet climb;

private:
    // Refused: the system would not give the file (a folder, no regular file, a failed read);
    // Oversized: it is over logLimit. Neither was read, so neither is called damaged.
    enum class LogState { Missing, Read, Damaged, Oversized, Refused };

    const char* BoundPlayer() const;
    bool FilePath(const char* fileName, std::string* path) const;
    // Reads a log into the result sets; readError says why, when it is Oversized or Refused.
    LogState ReadLog(const char* fileName, bool climbLog);
    void SetAside(const char* fileName, const char* what);
    // Tells the player that a log was not read, and why (it is left as it is).
    void ReportRefused(const char* fileName, const char* what, int error);
    void ClearClimb(bool removeFile);

    char player[kNameSize]; // the player the store was opened for
    int readError = 0;      // why the last ReadLog read nothing (an errno value)
};
