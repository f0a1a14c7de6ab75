#include "catalogue/kovStatistics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clPreferences.h"
#include "library/clString.h"

namespace {

int32_t Wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

} // namespace

// --- kovResultSet -----------------------------------------------------------------------------

kovResultSet::kovResultSet() : results(kRingSize) { Reset(); }

void kovResultSet::Reset()
{
    results.assign(kRingSize, kovResult{});
    last = kovResult{};
    best = kovResult{};
    played = 0;
    next = 0;
    wonCount = 0;
    lostCount = 0;
    streak = 0;
    winning = false;
    totalScore = 0;
    averageScore = 0;
    highestLostScore = 0;
    bestTime = 0;
    averageTime = 0;
    totalTime = 0;
}

bool kovResultSet::Add(const kovResult& result, bool climbAveraging)
{
    if (result == last)
        return false;
    last = result;
    ++played;
    // Sums wrap rather than overflow: a damaged log may hold any number.
    totalScore = Wrap(int64_t{totalScore} + result.score);
    averageScore = static_cast<int32_t>(int64_t{totalScore} / int64_t{played});
    // Times are never negative in a game; a damaged line's negative time counts as 0.
    const uint64_t time = result.time > 0 ? static_cast<uint64_t>(result.time) : 0;
    if (climbAveraging) {
        totalTime += time;
        averageTime = static_cast<int32_t>(totalTime / played);
    }
    if (result.won) {
        if (wonCount == 0 || bestTime > result.time)
            bestTime = result.time;
        ++wonCount;
        if (!climbAveraging) {
            totalTime += time;
            averageTime = static_cast<int32_t>(totalTime / wonCount);
        }
        if (!winning) {
            winning = true;
            streak = 1;
        } else {
            ++streak;
        }
    } else {
        ++lostCount;
        if (result.score > highestLostScore)
            highestLostScore = result.score;
        if (winning) {
            winning = false;
            streak = 1;
        } else {
            ++streak;
        }
    }
    results[next] = result;
    next = (next + 1) % kRingSize;

    if (result.won != best.won) {
        if (result.won)
            best = result;
    } else if (result.score > best.score ||
               (result.score == best.score && result.time < best.time)) {
        best = result;
    }
    return true;
}

// --- kovStatistics ---------------------------------------------------------------------------

kovStatistics::kovStatistics()
{
    name[0] = 0;
    logPath[0] = 0;
    climbPath[0] = 0;
    player[0] = 0;
}

kovStatistics::~kovStatistics() = default;

const char* kovStatistics::BoundPlayer() const
{
    // A store that was never opened follows the current player.
    return player[0] != 0 ? player : gOptions.player;
}

bool kovStatistics::FilePath(const char* fileName, std::string* path) const
{
    const char* owner = BoundPlayer();
    // A file name of the player's folder: never a path of its own, never outside the folder.
    if (owner[0] == 0 || fileName == nullptr || fileName[0] == 0 ||
        strchr(fileName, '/') != nullptr)
        return false;
    const std::string folder = kovOptions::FolderName(owner);
    char buffer[kPathSize];
    if (!clDataFile::MakePath(buffer, sizeof buffer, fileName, folder.c_str()))
        return false;
    *path = buffer;
    return true;
}

void kovStatistics::Open(const char* base, const char* gameName, bool markPlayedNow)
{
    if (base == nullptr)
        return;
    clString::Copy(name, sizeof name, gameName != nullptr ? gameName : base);
    clString::Copy(player, sizeof player, gOptions.player);
    all.Reset();
    normal.Reset();
    climb.Reset();
    clString::Format(logPath, sizeof logPath, "%s.log", base);
    clString::Format(climbPath, sizeof climbPath, "%s.climb", base);

    if (ReadLog(logPath, false) == LogState::Damaged) {
        SetAside(logPath, "result log");
        normal.Reset();
        all = climb;
    }
    if (ReadLog(climbPath, true) == LogState::Damaged) {
        SetAside(climbPath, "climb record");
        ClearClimb(false);
    }
    StoreTotals(markPlayedNow, markPlayedNow);
}

kovStatistics::LogState kovStatistics::ReadLog(const char* fileName, bool climbLog)
{
    std::string path;
    if (!FilePath(fileName, &path))
        return LogState::Missing;
    FILE* file = fopen(path.c_str(), "r");
    if (file == nullptr)
        return LogState::Missing;
    char line[kovResult::kLineSize];
    if (fgets(line, sizeof line, file) == nullptr) {
        fclose(file);
        return LogState::Missing;
    }
    if (strncmp(line, kovResult::kLogHeader, kovResult::kLogHeaderLength) != 0) {
        fclose(file);
        return LogState::Damaged;
    }
    uint32_t level = 1;
    while (fgets(line, sizeof line, file) != nullptr) {
        kovResult result;
        const bool valid = result.Parse(line, climbLog ? level : 0);
        if (!climbLog) {
            // A bad line of the result log is skipped; the good lines count.
            if (!valid)
                continue;
            result.climb = false;
            all.Add(result, false);
            normal.Add(result, false);
            continue;
        }
        // Climb levels are played in order; one bad line makes the record unusable.
        if (!valid) {
            fclose(file);
            return LogState::Damaged;
        }
        result.climb = true;
        all.Add(result, false);
        climb.Add(result, true);
        ++level;
    }
    fclose(file);
    return LogState::Read;
}

void kovStatistics::SetAside(const char* fileName, const char* what)
{
    // A damaged log is never deleted: it is renamed to the first free "<file>.bad",
    // "<file>.bad2", ... so that nothing the player played is lost, and the player is told.
    std::string path;
    if (!FilePath(fileName, &path))
        return;
    std::string aside;
    for (int n = 1; n <= 1000; ++n) {
        aside = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        if (!Exists(aside))
            break;
        aside.clear();
    }
    char message[2048];
    if (!aside.empty() && rename(path.c_str(), aside.c_str()) == 0) {
        clString::Format(message, sizeof message,
                         "The %s of %s for player %s is damaged and cannot be read. It was "
                         "kept as \"%s\", and a new one is started.",
                         what, name, BoundPlayer(), aside.c_str());
    } else {
        clString::Format(message, sizeof message,
                         "The %s of %s for player %s is damaged and cannot be read (\"%s\"). "
                         "Its results are not counted.",
                         what, name, BoundPlayer(), path.c_str());
    }
    ErrorMessage(message);
}

void kovStatistics::ClearClimb(bool removeFile)
{
    climb.Reset();
    all = normal;
    std::string path;
    if (removeFile && FilePath(climbPath, &path))
        remove(path.c_str());
    // The climb autosave belongs to the climb record: the climb path with ".climb"
    // replaced by ".quorvelc".
    const size_t length = strlen(climbPath);
    const size_t suffix = strlen(".climb");
    if (length > suffix && strcmp(climbPath + length - suffix, ".climb") == 0) {
        std::string autosave(climbPath, length - suffix);
        autosave += ".quorvelc";
        if (FilePath(autosave.c_str(), &path))
            remove(path.c_str());
    }
}

void kovStatistics::DeleteClimb()
{
    ClearClimb(true);
    StoreTotals(true, true);
}

void kovStatistics::DeleteLog()
{
    normal.Reset();
    all = climb;
    std::string path;
    if (FilePath(logPath, &path))
        remove(path.c_str());
    StoreTotals(true, true);
}

bool kovStatistics::AppendResult(const char* base, kovResult result)
{
    if (base == nullptr || result.number == 0)
        return false;
    char fileName[kPathSize];
    if (gOptions.climbmode) {
        result.climb = true;
        if (result.number != climb.played + 1)
            return false;
        if (!all.Add(result, false))
            return false;
        climb.Add(result, true);
        clString::Format(fileName, sizeof fileName, "%s.climb", base);
    } else {
        result.climb = false;
        if (!all.Add(result, false))
            return false;
        normal.Add(result, false);
        clString::Format(fileName, sizeof fileName, "%s.log", base);
    }

    std::string path;
    if (FilePath(fileName, &path)) {
        clDataFile::CreateFolder(kovOptions::FolderName(BoundPlayer()).c_str());
        // A missing or empty file gets its header first; a last line cut short (a crash
        // while writing) is ended, so that the new line does not run into it.
        bool header = true;
        bool lineEnd = false;
        if (FILE* existing = fopen(path.c_str(), "rb")) {
            if (fseek(existing, 0, SEEK_END) == 0 && ftell(existing) > 0) {
                header = false;
                if (fseek(existing, -1, SEEK_END) == 0)
                    lineEnd = fgetc(existing) != '\n';
            }
            fclose(existing);
        }
        if (FILE* file = fopen(path.c_str(), "ab")) {
            char line[kovResult::kLineSize];
            result.Format(line, sizeof line);
            if (header)
                fprintf(file, "%s\n", kovResult::kLogHeader);
            if (lineEnd)
                fputc('\n', file);
            fprintf(file, "%s\n", line);
            fclose(file);
        }
    }
    StoreTotals(false, true);
    return true;
}

void kovStatistics::StoreTotals(bool useCurrentTime, bool writeLastTime)
{
    clPreferences key;
    if (!gOptions.CreateGameKey(key, BoundPlayer(), name))
        return;
    key.SetInt("GamesPlayed", normal.played);
    key.SetInt("GamesWon", normal.wonCount);
    key.SetInt("AverageScore", normal.averageScore);
    key.SetInt("BestTime", normal.bestTime);
    key.SetInt("AverageTime", normal.averageTime);
    key.SetInt("ClimbGames", climb.played);
    key.SetInt("ClimbScore", climb.totalScore);
    key.SetInt("ClimbTime", climb.averageTime);
    if (writeLastTime && (useCurrentTime || all.played >= 1)) {
        const double when = useCurrentTime ? kovResult::Now() : all.last.date;
        key.SetInt("LastTime", static_cast<int32_t>(static_cast<int64_t>(when)));
    }
    key.SetInt("Victories", all.wonCount);
    key.Close();
}
