/*
 * Checks the way of a score from the statistics to the score server and back. A row takes its
 * totals from a result set and fills a score entry; entries are chained in a list, and Submit
 * sends the list as one encoded POST and writes the returned ranks into the entries. A loopback
 * server with scripted replies takes the place of the real one, so submit page and timeout in the
 * global options are redirected and restored afterwards. Text formatting, refused values and the
 * address of the last game's score page are tested without a connection.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "catalogue/kovGameEntry.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovHighScore.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clHTTP.h"
#include "library/clString.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

// The score server: one scripted reply per connection on 127.0.0.1.
using ScoreServer = testsupport::LoopbackServer;
using testsupport::Encoded;
constexpr const char* kScorePath = "/topscores/kov/submit.php";

// No Content-Length is given; under HTTP/1.0 the body then ends where the connection closes.
std::string Ok(const std::string& body) { return "HTTP/1.0 200 OK\r\n\r\n" + body; }

// Owns the entries and the list that links them. The list holds pointers into scores, so the
// vector gets its full size at the start and must not grow later. The game codes are 11, 12 and so
// on.
struct Entries {
    explicit Entries(int n) : scores(n)
    {
        for (int i = 0; i < n; ++i) {
            scores[i].SetGame(i == 0 ? "Klondike" : "Forty Thieves (Two Decks)", 0, 11 + i);
            scores[i].SetCounts(3, 2, 150, 3456);
            scores[i].SetResult(17, 1250, 3456);
            list.Append(&scores[i]);
        }
    }
    std::vector<kovScore> scores;
    kovScoreList list;
};

class ScoreSubmitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clString::Copy(saved, sizeof saved, gOptions.submitPage);
        savedTimeout = gOptions.timeout;
        // Short, so that a server that does not answer cannot hold up the test run for long.
        gOptions.timeout = 2;
    }
    void TearDown() override
    {
        clString::Copy(gOptions.submitPage, sizeof gOptions.submitPage, saved);
        gOptions.timeout = savedTimeout;
    }
    static void UseServer(const std::string& url)
    {
        clString::Copy(gOptions.submitPage, sizeof gOptions.submitPage, url.c_str());
    }
    static std::string Ranks(const kovScore& s)
    {
        return std::to_string(s.rank) + "/" + std::to_string(s.rankCount) + " " +
               std::to_string(s.bestRank) + "/" + std::to_string(s.bestRankCount);
    }
    char saved[kovOptions::kPageSize];
    int64_t savedTimeout = 15;
};

TEST(ScoreText, FieldsAreEscapedGameNamesStrippedAndRanksWritten)
{
    // With size 6 at most four characters are stored, because room for a pair and the zero byte is
    // needed before each step. "abcdef" gives "abcd"; after "abc" the two characters for the comma
    // would make five, so they are dropped.
    struct Case {
        const char* text;
        size_t size;
        const char* escaped;
    } cases[] = {
        {"A,B", 64, "A\\,B"},
        {"x\\y", 64, "x\\\\y"},
        {"", 64, ""},
        {"abcdef", 6, "abcd"},
        // A pair that does not fit is left out whole, never split after its "\".
        {"abc,d", 6, "abc"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // Filled with a letter, so a missing zero byte at the end shows up as a wrong string.
        memset(buffer, 'z', sizeof buffer);
        EscapeField(c.text, buffer, c.size);
        EXPECT_STREQ(buffer, c.escaped) << c.text << " in " << c.size;
    }
    char buffer[32];
    StripNonAlphanumeric("Forty Thieves (Two Decks)", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "fortythievestwodecks");
    // A buffer of 5 holds four characters and the zero byte.
    StripNonAlphanumeric("Klondike", buffer, 5);
    EXPECT_STREQ(buffer, "klon");

    // A count of 0 means there is no ranking, while rank 0 with a count means unranked among that
    // many. 11 takes "th" although it ends in 1; 22 takes "nd".
    struct RankCase {
        int32_t rank, count;
        const char* text;
    } ranks[] = {{4, 0, "-"},
                 {0, 120, "[unranked]"},
                 {3, 120, "3rd of 120"},
                 {11, 20, "11th of 20"},
                 {22, 30, "22nd of 30"}};
    for (const RankCase& r : ranks) {
        kovHighScoreData::FormatRank(r.rank, r.count, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, r.text);
    }
}

TEST(ScoreEntry, RefusedValuesAreNotStored)
{
    kovScore s;
    // Modes 0 and 1 are accepted, 2 is not. A refused call leaves the game pointer null.
    EXPECT_FALSE(s.SetGame("Golf", 2, 1));
    EXPECT_FALSE(s.SetGame(nullptr, 0, 1));
    EXPECT_EQ(s.game, nullptr);
    EXPECT_TRUE(s.SetGame("Golf", 1, 7));
    EXPECT_FALSE(s.SetCounts(1, 1, -4, 100));
    EXPECT_EQ(s.counts[2], 0u);
    EXPECT_FALSE(s.SetResult(3, -1, 10));
    EXPECT_FALSE(s.SetResult(3, 1, -10));
    EXPECT_EQ(s.resultNumber, 0u);
    // A rank must not exceed its count: 130 of 120 is ignored and 120 of 120 is stored. A count of
    // 0 is refused as well.
    s.SetRank(130, 120);
    s.SetBestRank(2, 0);
    EXPECT_EQ(s.rankCount, 0);
    EXPECT_EQ(s.bestRankCount, 0);
    s.SetRank(120, 120);
    EXPECT_EQ(s.rank, 120);
}

TEST(HighScoreRow, TotalsComeFromTheStatisticsAndFillTheEntry)
{
    kovGameInfo game;
    game.name.Set("Forty Thieves");
    game.base.Set("fortythieves");
    game.code = 42;
    kovGameEntry entry;
    entry.game = &game;

    kovResultSet set;
    kovHighScoreData row;
    // An empty result set has no totals to show.
    EXPECT_FALSE(row.SetStatistics(set, false));
    kovResult won;
    won.SetWon(7, 300, 1234);
    kovResult lost;
    lost.SetLost(8, 100, 500);
    set.Add(won, false);
    set.Add(lost, false);

    for (bool climb : {false, true}) {
        kovHighScoreData data;
        kovScore score;
        data.SetGame(&entry, climb ? 1 : 0, 3);
        ASSERT_TRUE(data.SetStatistics(set, climb));
        // Results of 300 and 100 points add up to 400 in climb mode, while solitaire shows their
        // average, 200.
        EXPECT_EQ(data.score, climb ? 400 : 200);
        EXPECT_EQ(data.GetModeText(), climb ? "Climb Mode" : "Solitaire");
        EXPECT_EQ(data.GetWinsText(), "1");
        EXPECT_EQ(data.GetLossesText(), "1");
        // Times are in tenths of a second: 1234 is 123.4 seconds, or 2 minutes and 3.4 seconds.
        EXPECT_EQ(data.GetBestTimeText(), "02:03.4");
        // The rank text is empty until the row has a score entry; with an entry not yet ranked it
        // becomes "-".
        EXPECT_EQ(data.GetRankText(), "");
        data.scoreEntry = &score;
        ASSERT_EQ(data.FillScore(), &score);
        EXPECT_STREQ(score.game, "fortythieves");
        EXPECT_EQ(score.code, 42u);
        EXPECT_EQ(score.resultNumber, 7u);
        EXPECT_EQ(data.GetRankText(), "-");
    }
    // A negative average score cannot be sent: the row keeps no entry.
    kovResultSet penalties;
    kovResult bad;
    bad.SetLost(1, -50, 100);
    penalties.Add(bad, false);
    kovHighScoreData data;
    kovScore score;
    data.SetGame(&entry, 0, 0);
    data.SetStatistics(penalties, false);
    data.scoreEntry = &score;
    EXPECT_EQ(data.FillScore(), nullptr);
    EXPECT_EQ(data.scoreEntry, nullptr);
}

TEST_F(ScoreSubmitTest, TheServerReceivesTheScrambledBodyAndTheRanksAreReadBack)
{
    ScoreServer server({{{Ok("5,120,2,120\r\n130,120,2,120\r\n")}}});
    UseServer(server.Url(kScorePath));
    // Two entries, so the reply needs two lines, matched to the entries by their order.
    Entries e(2);
    ASSERT_TRUE(e.list.Submit("A,B", "", "x\\y"));

    // The header fields and the first score share a line. Commas and backslashes in the player's
    // texts are escaped, and the empty second text leaves two commas in a row.
    const std::string body = "KOV 3.5,A\\,B,,x\\\\y,"
                             "klondike,0,3,2,150,3456,17,1250,3456,11\r\n"
                             "fortythievestwodecks,0,3,2,150,3456,17,1250,3456,12\r\n";
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    EXPECT_EQ(request.rfind("POST /topscores/kov/submit.php HTTP/1.0\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: KOV 3.5\r\n"), std::string::npos);
    // The encoded body is five bytes longer than the plain text.
    EXPECT_NE(request.find("Content-Length: " + std::to_string(body.size() + 5) + "\r\n"),
              std::string::npos);
    const size_t start = request.find("\r\n\r\n") + 4;
    EXPECT_EQ(request.substr(start), Encoded(body));

    EXPECT_EQ(Ranks(e.scores[0]), "5/120 2/120");
    // An out-of-range pair is ignored; the best pair of the same line is stored.
    EXPECT_EQ(Ranks(e.scores[1]), "0/1 2/120");
    // After success the list is empty; the entries themselves still exist and keep their ranks.
    EXPECT_EQ(e.list.count, 0u);
    EXPECT_EQ(e.list.first, nullptr);
}

TEST_F(ScoreSubmitTest, AnEmptyNumberReadsZeroAndOnlyAMissingCommaFails)
{
    // Empty numbers read 0: "0 of 0" is no valid pair, "0 of 40" is unranked of forty.
    ScoreServer server({{{Ok(",,0,40\r\n3,,,\r\n")}}});
    UseServer(server.Url(kScorePath));
    // In "3,,," the rank 3 has a count of 0, so that pair is refused and the entry keeps 0/1.
    Entries e(2);
    EXPECT_TRUE(e.list.Submit("Ann", "Here", "a@b"));
    EXPECT_EQ(Ranks(e.scores[0]), "0/1 0/40");
    EXPECT_EQ(Ranks(e.scores[1]), "0/1 0/1");
}

TEST_F(ScoreSubmitTest, FailuresLeaveTheEntriesUnrankedAndTheListIntact)
{
    struct Case {
        const char* what;
        std::vector<ScoreServer::Reply> replies;
        std::vector<std::string> ranks;
    };
    // Ranks are stored line by line, so a short reply still ranks the first entry although Submit
    // fails. The body of a 503 reply is not used, even if it looks like ranks. The silent server
    // is ended by the timeout.
    const Case cases[] = {
        {"short reply", {{{Ok("5,120,2,120\r\n\r\n")}}}, {"5/120 2/120", "0/1 0/1", "0/1 0/1"}},
        {"missing comma", {{{Ok("5 120,2,120\r\n")}}}, {"0/1 0/1", "0/1 0/1", "0/1 0/1"}},
        {"refused",
         {{{"HTTP/1.0 503 Busy\r\n\r\n1,2,1,2\r\n"}}},
         {"0/1 0/1", "0/1 0/1", "0/1 0/1"}},
        {"silent", {{{}, 0ms, false, true}}, {"0/1 0/1", "0/1 0/1", "0/1 0/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gOptions.timeout = 1;
        ScoreServer server(c.replies);
        UseServer(server.Url(kScorePath));
        Entries e(3);
        EXPECT_FALSE(e.list.Submit("Ann", "Here", "a@b"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Ranks(e.scores[i]), c.ranks[i]) << i;
        // The list survives a failure, so the same scores can be sent again. A single request
        // shows that Submit does not retry by itself.
        EXPECT_EQ(e.list.count, 3u);
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST_F(ScoreSubmitTest, NothingIsSentWithoutTextsOrEntriesAndAnAbsentServerFails)
{
    // The server lives only inside the block below, so its address is well formed but nobody
    // listens there any more.
    std::string url;
    {
        ScoreServer server({});
        url = server.Url(kScorePath);
    }
    UseServer(url);
    Entries none(0);
    EXPECT_FALSE(none.list.Submit("Ann", "", ""));
    Entries e(1);
    EXPECT_FALSE(e.list.Submit("Ann", nullptr, ""));
    // 0/0 shows that a null text is refused before the entries are touched. After a real attempt
    // they read 0/1, the unranked state set for sending.
    EXPECT_EQ(Ranks(e.scores[0]), "0/0 0/0");
    EXPECT_FALSE(e.list.Submit("Ann", "", ""));
    EXPECT_EQ(Ranks(e.scores[0]), "0/1 0/1");
    EXPECT_EQ(e.list.count, 1u);
}

} // namespace

namespace {

TEST(ScorePages, TheLastGamesPageFollowsTheMode)
{
    // Mode and game name are global options, so they are saved here and put back at the end.
    const bool savedClimb = gOptions.climbmode;
    char savedGame[kovOptions::kNameSize];
    clString::Copy(savedGame, sizeof savedGame, gOptions.game);
    const std::string base = gOptions.scorePagesBase;
    gOptions.SetGameName("Forty Thieves");
    gOptions.climbmode = false;
    // The page is named after the stripped game name, and the ending depends on the mode at the
    // time of the call.
    EXPECT_EQ(gOptions.GetGameScoresPage(), base + "/fortythieves_kov.html");
    gOptions.climbmode = true;
    EXPECT_EQ(gOptions.GetGameScoresPage(), base + "/fortythieves_climb.html");
    gOptions.climbmode = savedClimb;
    gOptions.SetGameName(savedGame);
}

} // namespace
