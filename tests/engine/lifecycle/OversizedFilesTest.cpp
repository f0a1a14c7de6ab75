// Every reader of a player's file refuses one far larger than any real file before reading a
// byte of it: the player is told which file and why, the file stays where and as it is, and
// nothing of it is taken. The files are sparse, so that each row costs no disk and no time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/kovMoveList.h"
#include "library/clDataFile.h"
#include "platform/Folders.h"
#include "support/GameHarness.h"
#include "support/TestGame.h"

using testsupport::TestGame;

namespace {

// The type is 64 bits wide so that 4 * kGiB does not overflow.
constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;

class OversizedFiles : public testsupport::GameHarness {
protected:
    // Reading the games and groups files fills tables that belong to the whole process. They are
    // freed here so that no later case finds them filled.
    void TearDown() override
    {
        kovGameInfo::FreeAll();
        kovGameGroupFile::FreeGroups();
        GameHarness::TearDown();
    }

    // Only some rows start a game, so closing has to be harmless when there is none.
    void CloseAny()
    {
        if (gCurrentGame != nullptr)
            CloseCurrent();
    }
};

TEST_F(OversizedFiles, EachReaderRefusesAFileOverItsLimitNamingItAndLeavesItAsItIs)
{
    // Opening a file with O_CREAT makes the file but not the folders above it.
    ASSERT_TRUE(clDataFile::CreateFolder(gOptions.PlayerFolder().c_str()));
    const std::string builtIn = platform::ResourceFolder() + "/lark1.kovgames";
    // One reader and the file it reads. The reading and the look at its result are separate steps,
    // except for the statistics rows, whose object lives only as long as the reading.
    struct Row {
        const char* kind;
        std::string path;
        std::function<void()> read;
        // Where the reading shows: nothing of the file was taken.
        std::function<void()> nothingTaken;
        // Set for a reader that reports its file only once in a run; a second size would find no
        // message and fail for the wrong reason.
        bool toldOncePerRun = false;
    };
    const Row rows[] = {
        {"saved game", temp / "padded.quorvel",
         [&] {
             // A game has to be running before a saved one can be loaded into it, and that game
             // must be left with its empty history.
             TestGame* game = StartGame<TestGame>();
             ASSERT_NE(game, nullptr);
             EXPECT_FALSE(game->LoadGame((temp / "padded.quorvel").c_str()));
         },
         [&] { EXPECT_EQ(dynamic_cast<TestGame*>(gCurrentGame)->GetMoves()->GetCount(), 0u); }},
        {"autosave", PlayerFile("testpatience.quorvel"),
         [&] {
             // With game saving off the start would not look at the file at all, and the row would
             // pass without testing the limit.
             gOptions.autosave = true;
             ASSERT_NE(StartGame<TestGame>(), nullptr) << "a new game is dealt";
         },
         [&] { EXPECT_EQ(dynamic_cast<TestGame*>(gCurrentGame)->GetMoves()->GetCount(), 0u); }},
        {"custom games file", DataFolderFile("custom.kovgames"),
         [&] { ASSERT_NE(kovGameInfo::LoadGames(builtIn.c_str(), "custom.kovgames"), nullptr); },
         [&] {
             // The built-in games still load; it is just that none of the entries in the table
             // comes from the custom file.
             for (uint32_t i = 0; i < gGameInfoCount; ++i)
                 EXPECT_FALSE(gGameInfoTable[i].custom);
         },
         true},
        {"groups file", DataFolderFile(kovGameGroupFile::kFileName),
         [] { kovGameGroupFile::LoadGroups(); },
         [] { EXPECT_GT(gGroupCount, 0u) << "the default groups are used"; }},
        {"result log", PlayerFile("testpatience.log"),
         [] {
             // The object is local to this step, so the count is tested here and the second step
             // is empty.
             kovStatistics statistics;
             statistics.Open("testpatience", "Test Patience", false);
             EXPECT_EQ(statistics.normal.played, 0u);
         },
         [] {}},
        {"climb record", PlayerFile("testpatience.climb"),
         [] {
             kovStatistics statistics;
             statistics.Open("testpatience", "Test Patience", false);
             EXPECT_EQ(statistics.climb.played, 0u);
         },
         [] {}},
    };
    // The two sizes on either side of 4 GiB, where a 32-bit size would tell them apart.
    for (const std::uint64_t size : {2 * kGiB, 4 * kGiB + 8}) {
        // Cut to 32 bits, 2 GiB becomes negative as a signed number and 4 GiB + 8 becomes 8.
        // Either would slip under a limit that was compared in the narrow type.
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.kind) + ", " + std::to_string(size >> 30) + " GiB");
            CloseAny();
            // Old messages are dropped so that the text found below was caused by this row.
            application.messages.clear();
            alerts.Clear();
            if (row.toldOncePerRun && size != 2 * kGiB)
                continue;
            const int made = open(row.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(made, 0) << row.path;
            // Extending a file this way sets its length without writing data, and the added part
            // reads as zeros.
            ASSERT_EQ(ftruncate(made, static_cast<off_t>(size)), 0);
            close(made);

            row.read();
            row.nothingTaken();
            const std::string shown = MessagesShown();
            // The full path must appear in quotes, so that the player can tell which of several
            // files is meant.
            EXPECT_NE(shown.find("\"" + row.path + "\""), std::string::npos) << shown;
            EXPECT_NE(shown.find("it is larger than "), std::string::npos) << shown;
            struct stat info {};
            ASSERT_EQ(stat(row.path.c_str(), &info), 0) << "the file stays where it is";
            EXPECT_EQ(static_cast<std::uint64_t>(info.st_size), size) << "and as it is";
            EXPECT_FALSE(std::filesystem::exists(row.path + ".bad")) << "nothing is set aside";
            // The game is closed before the file is removed, as closing may still deal with the
            // same path. A large autosave left behind would be met by the first row of the next
            // size, which starts a game.
            CloseAny();
            std::filesystem::remove(row.path);
        }
    }
}

} // namespace
