#include "catalogue/kovStatistics.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clFile.h"
#include "library/clPreferences.h"
#include "library/clString.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

namespace {

void Ignore(int) {}

// Appends one result line to a log, as one write: a missing or empty log gets its header
// first, and a last line cut short (a crash while writing) is ended so that the new line does
// not run into it. The line is on the disk when this returns true. On failure (errno set)
// the log is cut back to what it held, so that a part of the line never reaches it: in a climb
// log one bad line would make the whole record unreadable.
//
// Only a regular file is added to (a named pipe or a device opens without blocking and is
// refused: EISDIR, ENODEV as platform::OpenFileForReading gives them), and only while the log
// stays within limit (EFBIG): a log the reader refuses would take results that never count.
bool AppendLine(const std::string& path, const char* line, std::uint64_t limit)
{
    struct stat before {};
    const bool existed = stat(path.c_str(), &before) == 0;
    const int descriptor =
        open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (descriptor < 0)
        return false;
    struct stat info {};
    bool done = fstat(descriptor, &info) == 0;
    if (done && !S_ISREG(info.st_mode)) {
        close(descriptor);
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
        return false;
    }
    const off_t size = done ? info.st_size : 0;
    // Built by appending only: GCC 12 warns falsely on assigning a literal to the string here.
    std::string text;
    if (done && size == 0) {
        text.append(kovResult::kLogHeader);
        text.push_back('\n');
    } else if (done) {
        char last = 0;
        done = pread(descriptor, &last, 1, size - 1) == 1;
        if (last != '\n')
            text.push_back('\n');
    }
    text.append(line);
    text.push_back('\n');
    if (done && static_cast<std::uint64_t>(size) + text.size() > limit) {
        close(descriptor);
        errno = EFBIG;
        return false;
    }
    done =
        done && platform::WriteAll(descriptor, text.data(), text.size()) && fsync(descriptor) == 0;
    int saved = errno;
    if (!done && fstat(descriptor, &info) == 0 && info.st_size > size &&
        info.st_size <= size + static_cast<off_t>(text.size()))
        Ignore(ftruncate(descriptor, size));
    if (close(descriptor) != 0 && done) {
        done = false;
        saved = errno;
    }
    if (done && !existed) {
        // The new log's name must reach the disk as well as its line.
        const std::string folder = path.substr(0, path.rfind('/'));
        const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderDescriptor >= 0) {
            fsync(folderDescriptor);
            close(folderDescriptor);
        }
    }
    errno = saved;
    return done;
}

} // namespace

// --- kovResultSet -----------------------------------------------------------------------------

kovResultSet::kovResultSet() { Reset(); }

void kovResultSet::Reset()
{
    // The ring fills as results come: a player with few games keeps few, not a full ring of
    // empty results for every set.
    results.clear();
    results.shrink_to_fit();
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
    // Sums stop at the ends of their range rather than overflow or wrap: a log may hold any
    // number, and a sum that wrapped would turn the largest scores into negative averages.
    totalScore = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{totalScore} + result.score, INT32_MIN, INT32_MAX));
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
    if (next < results.size())
        results[next] = result;
    else
        results.push_back(result);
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

std::uint64_t kovStatistics::logLimit = clFileLimit::kResultLog;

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

    const LogState log = ReadLog(logPath, false);
    if (log == LogState::Damaged)
        SetAside(logPath, "result log");
    if (log == LogState::Oversized || log == LogState::Refused)
        ReportRefused(logPath, "result log", readError);
    if (log != LogState::Read && log != LogState::Missing) {
        normal.Reset();
        all = climb;
    }
    const LogState climbLog = ReadLog(climbPath, true);
    if (climbLog == LogState::Oversized || climbLog == LogState::Refused) {
        ReportRefused(climbPath, "climb record", readError);
        climb.Reset();
        all = normal;
    }
    if (climbLog == LogState::Damaged) {
        SetAside(climbPath, "climb record");
        ClearClimb(false);
    }
    StoreTotals(markPlayedNow, markPlayedNow);
}

kovStatistics::LogState kovStatistics::ReadLog(const char* fileName, bool climbLog)
{
    std::string path;
    readError = 0;
    if (!FilePath(fileName, &path))
        return LogState::Missing;
    // A log over the limit is refused before a line of it is read.
    const int descriptor = platform::OpenFileForReading(path.c_str(), logLimit);
    if (descriptor < 0) {
        readError = errno;
        if (readError == ENOENT || readError == ENOTDIR)
            return LogState::Missing; // no log, nor a folder for one

        return readError == EFBIG ? LogState::Oversized : LogState::Refused;
    }
    FILE* file = fdopen(descriptor, "r");
    if (file == nullptr) {
        readError = errno;
        close(descriptor);
        return LogState::Refused;
    }
    // A read the system fails is no damage of the log: nothing of it counts, and it stays.
    const auto failedRead = [&] {
        if (!ferror(file))
            return false;
        readError = errno != 0 ? errno : EIO;
        fclose(file);
        return true;
    };
    char line[kovResult::kLineSize];
    errno = 0;
    if (fgets(line, sizeof line, file) == nullptr) {
        if (failedRead())
            return LogState::Refused;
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
    if (failedRead())
        return LogState::Refused;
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
    const std::string aside = platform::SetFileAside(path);
    char message[2048];
    if (!aside.empty()) {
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

void kovStatistics::ReportRefused(const char* fileName, const char* what, int error)
{
    // Nothing of it was read, and it is not the program's to move: it stays where it is.
    std::string path;
    if (!FilePath(fileName, &path))
        return;
    char message[2048];
    clString::Format(message, sizeof message,
                     "The %s of %s for player %s (\"%s\") cannot be used: %s. Its results are "
                     "not counted, and the file is left as it is.",
                     what, name, BoundPlayer(), path.c_str(),
                     platform::FileReadFailure(error, logLimit).c_str());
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
    const bool climbMode = gOptions.climbmode;
    result.climb = climbMode;
    if (result == all.last)
        return false; // the same end of the same game again
    if (climbMode && result.number != climb.played + 1)
        return false;

    // The log is the lasting record, and the figures are rebuilt from it at every open: a
    // result counts only once its line is on the disk, so that the figures, the stored totals
    // and the log always agree.
    char fileName[kPathSize];
    clString::Format(fileName, sizeof fileName, climbMode ? "%s.climb" : "%s.log", base);
    std::string path;
    bool written = false;
    int error = EINVAL;
    if (FilePath(fileName, &path)) {
        clDataFile::CreateFolder(kovOptions::FolderName(BoundPlayer()).c_str());
        char line[kovResult::kLineSize];
        result.Format(line, sizeof line);
        written = AppendLine(path, line, logLimit);
        error = errno;
    }
    if (!written) {
        // The log is kept as it is; the reason says what keeps the result out of it.
        const std::string reason =
            error == EFBIG ? "it would be larger than " + platform::FileSizeText(logLimit)
            : error == EISDIR || error == ENODEV ? platform::FileReadFailure(error, logLimit)
                                                 : std::string(strerror(error));
        char message[2048];
        clString::Format(message, sizeof message,
                         "The result of this game of %s could not be added to the %s of player "
                         "%s (\"%s\": %s). It is not counted in the statistics.",
                         name, climbMode ? "climb record" : "result log", BoundPlayer(),
                         path.empty() ? fileName : path.c_str(), reason.c_str());
        ErrorMessage(message);
        return false;
    }
    all.Add(result, false);
    if (climbMode)
        climb.Add(result, true);
    else
        normal.Add(result, false);
    StoreTotals(false, true);
    return true;
}

namespace {

// Sets a value unless the key already holds it; true when it changed.
template <class T>
bool PutInt(clPreferences& key, const char* valueName, T value)
{
    // A missing value leaves the default, which differs from the value.
    T stored = static_cast<T>(static_cast<uint32_t>(value) + 1u);
    key.GetInt(valueName, &stored);
    if (stored == value)
        return false;
    key.SetInt(valueName, value);
    return true;
}

} // namespace

void kovStatistics::StoreTotals(bool useCurrentTime, bool writeLastTime)
{
    clPreferences key;
    if (!gOptions.CreateGameKey(key, BoundPlayer(), name))
        return;
    // Only changed totals are written: the game list opens every game's statistics, and each
    // write of the preferences replaces their file on the disk.
    bool changed = false;
    changed |= PutInt(key, "GamesPlayed", normal.played);
    changed |= PutInt(key, "GamesWon", normal.wonCount);
    changed |= PutInt(key, "AverageScore", normal.averageScore);
    changed |= PutInt(key, "BestTime", normal.bestTime);
    changed |= PutInt(key, "AverageTime", normal.averageTime);
    changed |= PutInt(key, "ClimbGames", climb.played);
    changed |= PutInt(key, "ClimbScore", climb.totalScore);
    changed |= PutInt(key, "ClimbTime", climb.averageTime);
    if (writeLastTime && (useCurrentTime || all.played >= 1)) {
        const double when = useCurrentTime ? kovResult::Now() : all.last.date;
        changed |= PutInt(key, "LastTime", static_cast<int32_t>(static_cast<int64_t>(when)));
    }
    changed |= PutInt(key, "Victories", all.wonCount);
    if (changed)
        key.Close();
}
