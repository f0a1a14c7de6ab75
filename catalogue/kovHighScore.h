#pragma once
// The player's totals sent to the score server, and the ranks it answers with.
//
// A row of the high-scores table (kovHighScoreData) takes one game's totals in one mode from
// the game's statistics; its submission entry (kovScore) is linked into a kovScoreList, which
// sends every entry in one request: "KOV 3.5," and the player's name, location and e-mail
// (each with "," and "\" escaped), then one line per entry. The server answers one line per
// entry, "rank,count,best rank,best count". An entry that gets no answer reads "[unranked]";
// nothing of the player's own records changes either way.

#include <cstddef>
#include <cstdint>
#include <string>

struct kovGameEntry;
struct kovResultSet;

class kovScore {
public:
    kovScore() = default;
    ~kovScore();
    kovScore(const kovScore&) = delete;
    kovScore& operator=(const kovScore&) = delete;

    // False for a null text or a mode of 2 or more.
    bool SetGame(const char* text, uint32_t gameMode, uint32_t gameCode);
    // False, storing nothing, when any value is negative.
    bool SetCounts(int64_t wins, int64_t losses, int64_t score, int64_t averageTime);
    bool SetResult(int64_t number, int64_t score, int64_t time);
    // Stored only when 0 <= rank <= count and count > 0.
    void SetRank(int32_t rank, int32_t count);
    void SetBestRank(int32_t rank, int32_t count);
    // The request line of the entry, "\r\n" included, cut to 255 characters.
    bool FormatLine(char* buffer, size_t size) const;

    char* game = nullptr; // owned
    uint32_t mode = 0;
    uint32_t code = 0;
    uint32_t counts[4] = {}; // wins, losses, score, average time
    uint32_t resultNumber = 0;
    int32_t resultScore = 0;
    int32_t resultTime = 0;
    int32_t rank = 0;
    int32_t rankCount = 0;
    int32_t bestRank = 0;
    int32_t bestRankCount = 0;
    kovScore* next = nullptr; // not owned
};

class kovScoreList {
public:
    // The user agent of every submission.
    static constexpr const char* kVersion = "KOV 3.5";

    bool Append(kovScore* entry);
    // Sends every entry to the submit page of the options and reads the ranks back. False
    // when a text is missing, the list is empty, the exchange fails or the reply is short or
    // malformed; the entries without an answer then read "[unranked]". After a full answer the
    // list is emptied (the entries keep their ranks).
    bool Submit(const char* name, const char* location, const char* email);
    // The request body as Submit sends it (the entries' ranks are not touched).
    std::string Body(const char* name, const char* location, const char* email) const;

    kovScore* first = nullptr;
    kovScore* last = nullptr;
    uint32_t count = 0;
};

class kovHighScoreData {
public:
    // Takes the game's names and code from the game list's entry.
    void SetGame(const kovGameEntry* entry, uint32_t gameMode, uint32_t row);
    // The totals of one result set; false when it holds no game.
    bool SetStatistics(const kovResultSet& set, bool climb);
    // Fills the row's submission entry; the link is cleared when a value cannot be sent.
    kovScore* FillScore();
    void Clear();

    std::string GetModeText() const;
    std::string GetWinsText() const;
    std::string GetLossesText() const;
    std::string GetBestTimeText() const;
    std::string GetRankText() const;
    std::string GetBestRankText() const;
    int32_t GetRank() const;
    int32_t GetRankCount() const;
    int32_t GetBestRank() const;
    int32_t GetBestRankCount() const;
    // "-" without a count, "[unranked]" for rank 0, else "3rd of 120".
    static void FormatRank(int32_t rank, int32_t count, char* buffer, size_t size);

    const char* gameName = nullptr; // not owned
    const char* baseName = nullptr; // not owned
    uint32_t mode = 0;
    uint32_t code = 0;
    uint32_t rowIndex = 0;
    uint32_t wins = 0;
    uint32_t losses = 0;
    int32_t score = 0;
    uint32_t averageTime = 0;
    uint32_t bestNumber = 0;
    int32_t bestScore = 0;
    uint32_t bestTime = 0;
    double bestDate = 0;
    kovScore* scoreEntry = nullptr; // not owned
};

// Copies the text with "\" put before every "," and "\"; an escape pair is never split. At
// most size - 2 characters are written; nothing for a null argument or a size below 1.
void EscapeField(const char* text, char* buffer, size_t size);
// Copies only the ASCII letters and digits of the text, lower-cased, at most size - 1 of them.
void StripNonAlphanumeric(const char* text, char* buffer, size_t size);
