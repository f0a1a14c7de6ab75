/*
 * Turns a game's totals into comma-separated request lines, posts them to the score server and
 * writes the ranks from the reply back into the entries. A row is filled by SetGame and
 * SetStatistics; FillScore then copies it into the kovScore already linked to it, and that entry
 * is appended to a list for Submit. Row and list point at the same entry, which is how ranks set
 * by Submit reach the row's getters. Neither owns the entry, so it must outlive its use by both.
 */
#include "catalogue/kovHighScore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/kovGameEntry.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "library/clHTTP.h"
#include "library/clString.h"

namespace {

constexpr size_t kFieldSize = 256;
constexpr size_t kLineSize = 256;

// Rank 0 with a positive count is valid and means unranked; a count of 0 is refused.
bool ValidPair(int64_t rank, int64_t count) { return count >= 1 && rank >= 0 && rank <= count; }

// Reads a decimal number at the cursor: an empty one reads 0, as does anything that is not a
// number (the cursor then stays), and one out of range reads as the nearest limit, which no
// rank pair accepts. Only the commas between the numbers decide whether a line is well formed.
int64_t ReadNumber(const char** cursor)
{
    char* end = nullptr;
    const long long n = strtoll(*cursor, &end, 10);
    // Nothing was read, so the cursor stays for Expect to judge: "3,,1,7" reads as 3, 0, 1 and 7.
    if (end == *cursor)
        return 0;
    *cursor = end;
    return n;
}

bool Expect(const char** cursor, char c)
{
    if (**cursor != c)
        return false;
    ++*cursor;
    return true;
}

} // namespace

// Turns a,b\c into a\,b\\c. A null text leaves the buffer untouched, without even a terminator.
void EscapeField(const char* text, char* buffer, size_t size)
{
    if (text == nullptr || buffer == nullptr || size < 1)
        return;
    // A 256-byte buffer takes 254 characters, backslashes included; a 1-byte buffer takes only the
    // terminator.
    const size_t limit = size >= 2 ? size - 2 : 0;
    size_t n = 0;
    for (; *text != 0; ++text) {
        // With size 6 the limit is 4: "abc,d" stops after "abc", because the escaped comma would
        // bring the length to 5.
        const bool escaped = *text == ',' || *text == '\\';
        // A field cut between "\" and its character would escape the separator after it.
        if (n + (escaped ? 2 : 1) > limit)
            break;
        if (escaped)
            buffer[n++] = '\\';
        buffer[n++] = *text;
    }
    buffer[n] = 0;
}

void StripNonAlphanumeric(const char* text, char* buffer, size_t size)
{
    if (text == nullptr || buffer == nullptr || size == 0)
        return;
    size_t n = 0;
    // The bound counts characters written, not read, so dropped ones use no room: "A-1 b" fits a
    // 4-byte buffer as "a1b".
    for (; *text != 0 && n + 1 < size; ++text) {
        const char c = *text;
        if (c >= 'A' && c <= 'Z')
            buffer[n++] = static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            buffer[n++] = c;
    }
    buffer[n] = 0;
}

void kovHighScoreData::FormatRank(int32_t rank, int32_t count, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // The count is tested first: 0 of 0 means never submitted and shows "-", while the 0 of 1 that
    // Submit sets shows "[unranked]".
    if (count == 0)
        clString::Copy(buffer, size, "-");
    else if (rank == 0)
        clString::Copy(buffer, size, "[unranked]");
    else
        clString::Format(buffer, size, "%s of %d", FormatOrdinal(rank), count);
}

// --- kovScore ---------------------------------------------------------------------------------

kovScore::~kovScore()
{
    // The name came from strdup, so it is released with free. The next entry is not deleted, as
    // each entry has its own owner.
    free(game);
    next = nullptr;
}

bool kovScore::SetGame(const char* text, uint32_t gameMode, uint32_t gameCode)
{
    if (text == nullptr || gameMode >= 2)
        return false;
    // The copy is made before the old name is freed, so a failed allocation changes nothing and
    // the text may even be the entry's own name.
    char* copy = strdup(text);
    if (copy == nullptr)
        return false;
    free(game);
    game = copy;
    mode = gameMode;
    code = gameCode;
    return true;
}

// The parameters are 64 bits wide so that a large unsigned total, such as 3000000000, does not
// look negative in the test.
bool kovScore::SetCounts(int64_t wins, int64_t losses, int64_t score, int64_t averageTime)
{
    if (wins < 0 || losses < 0 || score < 0 || averageTime < 0)
        return false;
    counts[0] = static_cast<uint32_t>(wins);
    counts[1] = static_cast<uint32_t>(losses);
    counts[2] = static_cast<uint32_t>(score);
    counts[3] = static_cast<uint32_t>(averageTime);
    return true;
}

bool kovScore::SetResult(int64_t number, int64_t score, int64_t time)
{
    // Only score and time are tested; the number is stored as its low 32 bits whatever its sign.
    if (score < 0 || time < 0)
        return false;
    resultNumber = static_cast<uint32_t>(number);
    resultScore = static_cast<int32_t>(score);
    resultTime = static_cast<int32_t>(time);
    return true;
}

void kovScore::SetRank(int32_t newRank, int32_t count)
{
    // A refused pair leaves the previous rank standing, which during Submit is the "[unranked]"
    // set beforehand.
    if (ValidPair(newRank, count)) {
        rank = newRank;
        rankCount = count;
    }
}

void kovScore::SetBestRank(int32_t newRank, int32_t count)
{
    if (ValidPair(newRank, count)) {
        bestRank = newRank;
        bestRankCount = count;
    }
}

bool kovScore::FormatLine(char* buffer, size_t size) const
{
    if (buffer == nullptr || size < 1)
        return false;
    char name[257];
    StripNonAlphanumeric(game != nullptr ? game : "", name, sizeof name);
    // Formatted in full, then cut to the line size.
    char line[kLineSize + 256];
    // The order is name, mode, wins, losses, score, average time, then the best result's number,
    // score and time, and the code: "golf,0,12,8,95,240,17,130,180,1". The longest possible line
    // fits this buffer, so only the cut below shortens it.
    snprintf(line, sizeof line, "%s,%d,%d,%d,%d,%d,%d,%d,%d,%u\r\n", name, static_cast<int>(mode),
             static_cast<int>(counts[0]), static_cast<int>(counts[1]), static_cast<int>(counts[2]),
             static_cast<int>(counts[3]), static_cast<int>(resultNumber), resultScore, resultTime,
             code);
    line[kLineSize - 1] = 0;
    clString::Copy(buffer, size, line);
    return true;
}

// --- kovScoreList -------------------------------------------------------------------------------

bool kovScoreList::Append(kovScore* entry)
{
    if (entry == nullptr)
        return false;
    // An entry may be in the list only once: appending the last one again would link it to itself,
    // and the walks over the list would never end.
    entry->next = nullptr;
    if (last != nullptr)
        last->next = entry;
    else
        first = entry;
    last = entry;
    ++count;
    return true;
}

// The texts must not be null, as EscapeField would then leave its buffer unset; Submit checks this
// beforehand. The first entry's line follows the third field's comma directly, with no line break
// between.
std::string kovScoreList::Body(const char* name, const char* location, const char* email) const
{
    std::string body = std::string(kVersion) + ",";
    for (const char* field : {name, location, email}) {
        char escaped[kFieldSize];
        EscapeField(field, escaped, sizeof escaped);
        body += escaped;
        body += ',';
    }
    for (const kovScore* entry = first; entry != nullptr; entry = entry->next) {
        char line[kLineSize];
        entry->FormatLine(line, sizeof line);
        body += line;
    }
    return body;
}

bool kovScoreList::Submit(const char* name, const char* location, const char* email)
{
    if (name == nullptr || location == nullptr || email == nullptr || first == nullptr)
        return false;
    const std::string body = Body(name, location, email);
    // Until the server answers, every entry reads "[unranked]".
    for (kovScore* entry = first; entry != nullptr; entry = entry->next) {
        entry->rank = 0;
        entry->rankCount = 1;
        entry->bestRank = 0;
        entry->bestRankCount = 1;
    }
    clHTTP http;
    // A timeout from 1 to 3599 is used as it is; anything else becomes 15.
    http.SetTimeOut(
        static_cast<int>(gOptions.timeout > 0 && gOptions.timeout < 3600 ? gOptions.timeout : 15));
    // On this and every later failure the list stays filled, so the same entries can be submitted
    // again.
    if (!http.Post(gOptions.submitPage, body.c_str(), kVersion))
        return false;

    const std::string reply(http.GetBody() != nullptr ? http.GetBody() : "", http.GetBodyLength());
    size_t position = 0;
    // Reply lines are matched to entries by position alone, so entries must be walked in the order
    // Body wrote them.
    for (kovScore* entry = first; entry != nullptr; entry = entry->next) {
        const size_t end = reply.find("\r\n", position);
        // Every answer line needs its "\r\n", the last one too. Ranks already stored for earlier
        // entries are kept.
        if (end == std::string::npos)
            return false;
        const std::string line = reply.substr(position, end - position);
        position = end + 2;
        // An empty line still uses up its entry, which stays unranked, and keeps the later lines
        // aligned.
        if (line.empty())
            continue;
        const char* cursor = line.c_str();
        int64_t values[4] = {};
        for (int i = 0; i < 4; ++i) {
            values[i] = ReadNumber(&cursor);
            if (i < 3 && !Expect(&cursor, ','))
                return false;
            // The first pair is stored once the comma after it has been seen, so "3,120,x" fails
            // but leaves the entry at rank 3 of 120.
            if (i == 1 && ValidPair(values[0], values[1]))
                entry->SetRank(static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]));
        }
        // For "3,120,1,98" this stores best rank 1 of 98. Text after the fourth number is ignored.
        if (ValidPair(values[2], values[3]))
            entry->SetBestRank(static_cast<int32_t>(values[2]), static_cast<int32_t>(values[3]));
    }
    // Only the list forgets the entries; nothing is deleted, and rows can still read their ranks.
    first = nullptr;
    last = nullptr;
    count = 0;
    return true;
}

// --- kovHighScoreData ---------------------------------------------------------------------------

void kovHighScoreData::SetGame(const kovGameEntry* entry, uint32_t gameMode, uint32_t row)
{
    if (entry == nullptr || entry->game == nullptr)
        return;
    // Both names are borrowed from the game record's strings, so they must not be used after the
    // catalogue is rebuilt or freed.
    gameName = entry->game->name.GetString();
    baseName = entry->game->base.GetString();
    mode = gameMode;
    code = entry->game->code;
    rowIndex = row;
}

bool kovHighScoreData::SetStatistics(const kovResultSet& set, bool climb)
{
    wins = set.wonCount;
    losses = set.lostCount;
    // The zero totals are already stored at this point, but the score, time and best-result fields
    // keep their earlier values.
    if (wins == 0 && losses == 0)
        return false;
    // Climb mode reports the total score, the other mode the average.
    score = climb ? set.totalScore : set.averageScore;
    averageTime = static_cast<uint32_t>(set.averageTime);
    bestNumber = set.best.number;
    bestScore = set.best.score;
    bestTime = static_cast<uint32_t>(set.best.time);
    bestDate = set.best.date;
    return true;
}

// The steps stop at the first refusal, for example a missing base name, a mode of 2 or a negative
// score. The row then loses its link and its rank texts turn empty, though the entry may already
// hold part of the new values.
kovScore* kovHighScoreData::FillScore()
{
    if (scoreEntry == nullptr)
        return nullptr;
    if (!scoreEntry->SetGame(baseName, mode, code) ||
        !scoreEntry->SetCounts(wins, losses, score, averageTime) ||
        !scoreEntry->SetResult(bestNumber, bestScore, bestTime))
        scoreEntry = nullptr;
    return scoreEntry;
}

// Drops the borrowed pointers only; the numbers stay until the row is filled again, and the entry
// is left to its owner.
void kovHighScoreData::Clear()
{
    gameName = nullptr;
    baseName = nullptr;
    scoreEntry = nullptr;
}

std::string kovHighScoreData::GetModeText() const
{
    return mode == 0 ? "Solitaire" : mode == 1 ? "Climb Mode" : "";
}

std::string kovHighScoreData::GetWinsText() const { return std::to_string(static_cast<int>(wins)); }

std::string kovHighScoreData::GetLossesText() const
{
    return std::to_string(static_cast<int>(losses));
}

std::string kovHighScoreData::GetBestTimeText() const
{
    // Without a win there is no best time to show.
    if (wins == 0)
        return {};
    // A temporary result is filled with the time alone, just to use its formatter.
    kovResult r;
    r.time = static_cast<int32_t>(bestTime);
    char buffer[32];
    r.FormatTime(buffer, sizeof buffer);
    return buffer;
}

std::string kovHighScoreData::GetRankText() const
{
    // An empty text means no entry is linked, unlike the "-" of an entry that was never submitted.
    if (scoreEntry == nullptr)
        return {};
    char buffer[64];
    FormatRank(scoreEntry->rank, scoreEntry->rankCount, buffer, sizeof buffer);
    return buffer;
}

std::string kovHighScoreData::GetBestRankText() const
{
    if (scoreEntry == nullptr)
        return {};
    char buffer[64];
    FormatRank(scoreEntry->bestRank, scoreEntry->bestRankCount, buffer, sizeof buffer);
    return buffer;
}

// Rank 0 is returned both without an entry and for an unranked one; the count tells them apart,
// being 0 without an entry and at least 1 once Submit has set it.
int32_t kovHighScoreData::GetRank() const { return scoreEntry ? scoreEntry->rank : 0; }
int32_t kovHighScoreData::GetRankCount() const { return scoreEntry ? scoreEntry->rankCount : 0; }
int32_t kovHighScoreData::GetBestRank() const { return scoreEntry ? scoreEntry->bestRank : 0; }
int32_t kovHighScoreData::GetBestRankCount() const
{
    return scoreEntry ? scoreEntry->bestRankCount : 0;
}
