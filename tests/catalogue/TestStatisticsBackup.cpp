/*
 * Tests how players' files are copied out of and into the data folder: Backup, Restore,
 * CopyFileInto and Migrate. Each test lays out small folder trees, runs one of these and then
 * compares file contents and the text of the alert it raised. Backup and Restore work through the
 * stored players, so the first fixture registers three before each test; the second one adds a
 * documents folder to migrate from. The recurring rule is that nothing of a player's is lost: a
 * replaced file is kept under another name, and an unreadable or half-written one replaces
 * nothing. The last test follows the files to the stored totals.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <vector>

#include "catalogue/kovBusyWindow.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "platform/FileRead.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "platform/Alert.h"
#include "support/DataFolderFixture.h"
#include "support/ResultLogText.h"
#include "support/FileFaults.h"

namespace {

// These four texts are compared whole when nothing else is to be said, and as the beginning of the
// message when details follow.
constexpr const char* kBackupFailed =
    "An error occurred while copying game files; the backup has failed.";
constexpr const char* kRestoreFailed =
    "An error occurred while copying game files; the restore has failed.";
constexpr const char* kBackedUp = "The statistics were backed up successfully.";
constexpr const char* kRestored = "The statistics were restored successfully.";

// Makes each parent in turn: for "/a/b/c" first "/a", then "/a/b", then the whole path. The search
// starts at 1 to pass over a leading slash. Errors of mkdir are ignored because most of the
// parents exist already, so a real failure shows only when the folder is used.
void MakeFolders(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

// Needs a path with a slash in it: without one, rfind finds nothing and the file's own name would
// be made as a folder.
void WriteFile(const std::string& path, const std::string& text)
{
    MakeFolders(path.substr(0, path.rfind('/')));
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// A file that cannot be opened gives nullopt, which equals no text, not even "". The tests rely on
// this to tell a missing file from an empty one.
std::optional<std::string> ReadFile(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    fclose(f);
    return text;
}

// Builds a readable log with one result for each score, so the number of scores is the number of
// games that a store will count.
std::string LogText(std::initializer_list<int32_t> scores, bool climb = false)
{
    return testsupport::ResultLogText(scores, climb);
}

// The texts of the recorded alerts: the informative text, which carries the message.
std::vector<std::string> Texts(const platform::ScopedAlertSink& sink)
{
    std::vector<std::string> texts;
    for (const platform::Alert& alert : sink.Alerts())
        texts.push_back(alert.informative);
    return texts;
}

class StatisticsBackupTest : public testsupport::DataFolderFixture {
protected:
    // The base fixture goes first, because the data folder is asked for afterwards. The player
    // keys matter as much as the files: a folder whose name is not a stored player is passed over
    // by Restore.
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        for (const char* name : {"Ann", "Bob", "Cid"}) {
            clPreferences key;
            ASSERT_TRUE(gOptions.CreatePlayerKey(key, name));
            key.Close();
        }
        gOptions.SetPlayerName("Ann");
        data = Library();
        MakeFolders(data);
    }

    // Takes the name of the folder, not of the player: nothing is escaped here, so a player with a
    // special character has to be given in the escaped form.
    std::string Data(const std::string& player, const std::string& file) const
    {
        return data + "/" + player + "/" + file;
    }

    std::string data;
};

TEST_F(StatisticsBackupTest, BackupCopiesEveryPlayersFilesAndNothingElse)
{
    // Four kinds of file belong to a backup: the log, the climb log and the two kinds of saved
    // game. Each holds its own name as text, so that files swapped in copying would be noticed.
    for (const char* file : {"klondike.log", "spider.climb", "spider.quorvelc", "klondike.quorvel"})
        WriteFile(Data("Ann", file), std::string("ann ") + file);
    WriteFile(Data("Ann", "notes.txt"), "not a result file");
    WriteFile(Data("Bob", "golf.log"), "bob golf");
    const std::string backup = temp / "backup";
    // The destination has to exist already; Backup makes the players' folders in it, but not the
    // folder itself.
    MakeFolders(backup);

    platform::ScopedAlertSink alerts;
    kovStatistics::Backup(backup.c_str());

    EXPECT_EQ(Texts(alerts), std::vector<std::string>{kBackedUp});
    for (const char* file : {"klondike.log", "spider.climb", "spider.quorvelc", "klondike.quorvel"})
        EXPECT_EQ(ReadFile(backup + "/Ann/" + file), std::string("ann ") + file);
    EXPECT_FALSE(ReadFile(backup + "/Ann/notes.txt"));
    EXPECT_EQ(ReadFile(backup + "/Bob/golf.log"), "bob golf");
    // A player without files gets an empty folder; the copy still succeeds.
    struct stat info {};
    // Cid is registered but has no files, so only the folder can show that he was visited.
    EXPECT_EQ(stat((backup + "/Cid").c_str(), &info), 0);
}

TEST_F(StatisticsBackupTest, AFailedCopyIsReportedOnceAndTheOtherPlayersAreStillCopied)
{
    WriteFile(Data("Ann", "klondike.log"), "ann");
    WriteFile(Data("Bob", "golf.log"), "bob new");
    WriteFile(Data("Bob", "golf.climb"), "bob climb");
    WriteFile(Data("Cid", "yukon.log"), "cid");
    const std::string backup = temp / "backup";
    // An earlier backup's file is replaced; a folder where Bob's log should go fails his copy.
    WriteFile(backup + "/Ann/klondike.log", "ann old");
    // A folder with the name of the log cannot be replaced by a file, which makes the copy fail
    // without any change of permissions.
    MakeFolders(backup + "/Bob/golf.log");

    platform::ScopedAlertSink alerts;
    kovStatistics::Backup(backup.c_str());

    // However many copies fail, the player sees one message; the details are gathered in its text.
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].style, platform::AlertStyle::Critical);
    const std::string& text = alerts.Alerts()[0].informative;
    EXPECT_EQ(text.rfind(kBackupFailed, 0), 0u) << text;
    EXPECT_NE(text.find("Bob/golf.log\" could not be copied"), std::string::npos) << text;
    EXPECT_EQ(ReadFile(backup + "/Ann/klondike.log"), "ann");
    // The pattern that failed ends that player's copy.
    EXPECT_FALSE(ReadFile(backup + "/Bob/golf.climb"));
    // Cid comes after the failure in Bob's folder and must still be copied.
    EXPECT_EQ(ReadFile(backup + "/Cid/yukon.log"), "cid");
}

TEST_F(StatisticsBackupTest, RestoreBringsTheFilesBackAndKeepsThePlayersOwn)
{
    const std::string saved = temp / "saved";
    // Two files for two players, and none for Bob, whose missing folder in the backup is no error.
    WriteFile(saved + "/Ann/klondike.log", LogText({10, 20}));
    WriteFile(saved + "/Cid/yukon.climb", LogText({5, 6, 7}, true));
    {
        // Each step has a sink of its own, so its alerts are counted from nothing.
        platform::ScopedAlertSink alerts;
        kovStatistics::Restore(saved.c_str());
        EXPECT_EQ(Texts(alerts), std::vector<std::string>{kRestored});
        EXPECT_EQ(ReadFile(Data("Ann", "klondike.log")), LogText({10, 20}));
        EXPECT_EQ(ReadFile(Data("Cid", "yukon.climb")), LogText({5, 6, 7}, true));
    }
    {
        // The players have played on since: the restore brings the saved files back over theirs,
        // keeps the files it replaces, and leaves the files the backup does not hold.
        WriteFile(Data("Ann", "klondike.log"), LogText({10, 20, 30}));
        WriteFile(Data("Ann", "golf.log"), LogText({1}));
        platform::ScopedAlertSink alerts;
        kovStatistics::Restore(saved.c_str());
        // Only Ann's log is counted as replaced. Cid's climb log is the same in both places, so it
        // is neither replaced nor kept a second time.
        EXPECT_EQ(Texts(alerts), std::vector<std::string>{
                                     std::string(kRestored) +
                                     " The 1 file of the players that it replaced was kept under "
                                     "the same name with \".replaced\" added."});
        EXPECT_EQ(ReadFile(Data("Ann", "klondike.log")), LogText({10, 20}));
        EXPECT_EQ(ReadFile(Data("Ann", "klondike.log.replaced")), LogText({10, 20, 30}));
        EXPECT_EQ(ReadFile(Data("Ann", "golf.log")), LogText({1}));
    }
    {
        // Once more: the files hold the backup's already, and nothing more is kept.
        platform::ScopedAlertSink alerts;
        kovStatistics::Restore(saved.c_str());
        EXPECT_EQ(Texts(alerts), std::vector<std::string>{kRestored});
        // A second ".replaced" file would get the number 2, so this is the name to look for if an
        // unchanged file were set aside again.
        EXPECT_FALSE(ReadFile(Data("Ann", "klondike.log.replaced2")));
    }
    {
        // A player's file that is a link: the file it points to is replaced, and kept.
        const std::string elsewhere = temp / "elsewhere/klondike.log";
        WriteFile(elsewhere, LogText({7, 8, 9}));
        // The regular file has to go first, since symlink fails on a name that is taken.
        std::filesystem::remove(Data("Ann", "klondike.log"));
        ASSERT_EQ(symlink(elsewhere.c_str(), Data("Ann", "klondike.log").c_str()), 0);
        platform::ScopedAlertSink alerts;
        kovStatistics::Restore(saved.c_str());
        EXPECT_EQ(ReadFile(elsewhere), LogText({10, 20}));
        // The kept copy lies beside the file that the link points to, not beside the link.
        EXPECT_EQ(ReadFile(elsewhere + ".replaced"), LogText({7, 8, 9}));
        EXPECT_TRUE(std::filesystem::is_symlink(Data("Ann", "klondike.log")));
    }
    {
        // A file that cannot be replaced (a folder of its name) is reported with its reason.
        std::filesystem::remove(Data("Cid", "yukon.climb"));
        MakeFolders(Data("Cid", "yukon.climb"));
        platform::ScopedAlertSink alerts;
        kovStatistics::Restore(saved.c_str());
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string& text = alerts.Alerts()[0].informative;
        EXPECT_EQ(text.rfind(kRestoreFailed, 0), 0u) << text;
        EXPECT_NE(text.find("yukon.climb\" was not restored"), std::string::npos) << text;
    }
}

// Every file of a backup is read as its reader reads it before any file of the player's is
// replaced: one that would not be read is not restored, the player's file of its name stays,
// and the player is told which and why, never that all went well.
TEST_F(StatisticsBackupTest, AFileOfTheBackupThatWouldNotBeReadReplacesNothing)
{
    const std::string good = LogText({40, 50});
    const std::string mine = LogText({1, 2, 3});
    // Each case makes one file in the backup and names the reason the report must give for
    // refusing it. The reason is compared word for word, with the path in front of it.
    struct Case {
        const char* what;
        const char* file;                             // of Ann's, in the backup
        std::function<void(const std::string&)> make; // makes it there
        const char* reason;                           // as the report gives it; null: restored
    };
    // The refusals are of two sorts. Contents that the reader would reject are found by reading
    // the file, while a device, a pipe, a folder or an oversized file must be turned away before
    // that: reading /dev/zero has no end, and opening a pipe with no writer waits.
    const Case cases[] = {
        {"good", "klondike.log", [&](const std::string& p) { WriteFile(p, good); }, nullptr},
        {"damaged log", "klondike.log",
         [](const std::string& p) { WriteFile(p, "these are not results\n"); },
         "it is damaged (it does not begin with \"#QUORVEL V1\")"},
        {"empty log", "klondike.log", [](const std::string& p) { WriteFile(p, ""); },
         "it is empty"},
        {"damaged climb record", "klondike.climb",
         [&](const std::string& p) {
             // Levels 1 and 2 are good and the third line is junk, so the report speaks of level
             // 3. A climb record is refused as a whole, although an ordinary log would only lose
             // the line.
             WriteFile(p, LogText({1, 2}, true) + "junk\n");
         },
         "it is damaged (climb level 3 is missing or not valid)"},
        {"link to /dev/zero", "klondike.log",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         "it is not a regular file"},
        {"sparse log over the limit", "klondike.log",
         [](const std::string& p) {
             WriteFile(p, std::string(kovResult::kLogHeader) + "\n");
             // Stretches the file to one byte over the limit without writing the bytes, so the
             // test needs neither the time nor the disk space of a real one.
             ASSERT_EQ(truncate(p.c_str(), off_t(clFileLimit::kResultLog) + 1), 0);
         },
         "it is larger than 512 MiB"},
        {"named pipe", "klondike.log",
         [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "it is not a regular file"},
        {"folder in place of a log", "klondike.log", [](const std::string& p) { MakeFolders(p); },
         "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string saved = temp / "saved";
        // Every case starts from the same state: a ".replaced" file or a pipe from the case before
        // would change the outcome.
        std::filesystem::remove_all(saved);
        std::filesystem::remove_all(data + "/Ann");
        // Three results, which is the count that the statistics must still find at the end.
        WriteFile(Data("Ann", "klondike.log"), mine);
        WriteFile(Data("Ann", "klondike.climb"), LogText({9}, true));
        // Another file of the backup, good: restored whatever becomes of the first.
        WriteFile(saved + "/Ann/golf.log", good);
        const std::string file = saved + "/Ann/" + c.file;
        c.make(file);

        platform::ScopedAlertSink alerts;
        kovStatistics::Restore(saved.c_str());

        // One alert in both outcomes, so success and refusal differ in the text and style only.
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string& text = alerts.Alerts()[0].informative;
        EXPECT_EQ(ReadFile(Data("Ann", "golf.log")), good);
        if (c.reason == nullptr) {
            // Compared by its beginning, since the message goes on to say that the player's file
            // was kept.
            EXPECT_EQ(text.rfind(kRestored, 0), 0u) << text;
            EXPECT_EQ(ReadFile(Data("Ann", c.file)), good);
            EXPECT_EQ(ReadFile(Data("Ann", std::string(c.file) + ".replaced")), mine);
            // What follows applies to refused files.
            continue;
        }
        EXPECT_EQ(text.find("successfully"), std::string::npos) << text;
        EXPECT_EQ(alerts.Alerts()[0].style, platform::AlertStyle::Critical);
        // The one file is golf.log, so the refusal of its neighbour has not held it back.
        EXPECT_NE(text.find("Only 1 file of the backup was restored."), std::string::npos) << text;
        EXPECT_NE(text.find("\"" + file + "\" was not restored: " + c.reason + "."),
                  std::string::npos)
            << text;
        // The player's own files are as they were, nothing set aside, nothing renamed.
        EXPECT_EQ(ReadFile(Data("Ann", "klondike.log")), mine);
        EXPECT_EQ(ReadFile(Data("Ann", "klondike.climb")), LogText({9}, true));
        EXPECT_FALSE(ReadFile(Data("Ann", std::string(c.file) + ".replaced")));
        // A ".bad" file would mean that the refused contents had reached the data folder and been
        // set aside there by a reader.
        EXPECT_FALSE(ReadFile(Data("Ann", std::string(c.file) + ".bad")));
        // And the statistics read them as before, without a word.
        alerts.Clear();
        kovStatistics stats;
        stats.Open("klondike", "Klondike", false);
        // Opens the store as the player would next time: the three results of the old log count,
        // not the two of a good backup or none.
        EXPECT_EQ(stats.normal.played, 3u);
        EXPECT_TRUE(alerts.Alerts().empty());
    }
}

TEST_F(StatisticsBackupTest, SavedGamesAreReadByTheCheckGivenAndEveryRefusalIsNamed)
{
    const std::string saved = temp / "saved";
    WriteFile(saved + "/Ann/golf.quorvel", "a good game");
    WriteFile(saved + "/Ann/spider.quorvelc", "a broken game");
    WriteFile(saved + "/Bob/golf.log", "no header");
    WriteFile(Data("Ann", "spider.quorvelc"), "the player's climb");
    platform::ScopedAlertSink alerts;
    // The second argument looks at saved games: it gets the path and returns the reason to refuse
    // the file, or an empty string to accept it. It would let golf.log through, so the refusal of
    // Bob's log below must come from the check of the log itself.
    kovStatistics::Restore(saved.c_str(), [](const char* path) {
        return std::string(path).find("spider") != std::string::npos ? std::string("it is broken")
                                                                     : std::string();
    });
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    const std::string& text = alerts.Alerts()[0].informative;
    EXPECT_NE(text.find("\"" + saved + "/Ann/spider.quorvelc\" was not restored: it is broken."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"" + saved + "/Bob/golf.log\" was not restored: it is damaged"),
              std::string::npos)
        << text;
    EXPECT_EQ(ReadFile(Data("Ann", "golf.quorvel")), "a good game");
    // The player's own climb game has the same name as the refused one and must stay as it was.
    EXPECT_EQ(ReadFile(Data("Ann", "spider.quorvelc")), "the player's climb");
    EXPECT_FALSE(ReadFile(Data("Bob", "golf.log")));

    // Nothing of the backup readable: nothing restored, and said so.
    alerts.Clear();
    std::filesystem::remove(saved + "/Ann/golf.quorvel");
    // This check refuses every saved game, and Bob's log is still without a header, so no file of
    // the backup is left to restore.
    kovStatistics::Restore(saved.c_str(), [](const char*) { return std::string("it is broken"); });
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative.rfind("Nothing was restored.", 0), 0u);
}

TEST_F(StatisticsBackupTest, ADiskThatFillsUpFailsTheBackupAndTheRestoreAndLosesNothing)
{
    const std::string mine = LogText({1, 2, 3});
    // Twelve results against three. Half the size of this log is still more than the whole of the
    // player's own, so under the limit used for the restore setting the old file aside would fit,
    // and it is the incoming file that fails.
    const std::string theirs = LogText({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    WriteFile(Data("Ann", "klondike.log"), mine);
    const std::string backup = temp / "backup";
    MakeFolders(backup);
    {
        platform::ScopedAlertSink alerts;
        {
            // Half the log fits, so the copy breaks off in the middle. The inner block ends the
            // limit before the results are checked.
            testsupport::FileSizeLimit limit(mine.size() / 2);
            kovStatistics::Backup(backup.c_str());
        }
        ASSERT_FALSE(alerts.Alerts().empty());
        for (const platform::Alert& alert : alerts.Alerts())
            EXPECT_EQ(alert.informative.find("successfully"), std::string::npos);
        EXPECT_EQ(alerts.Alerts()[0].informative.rfind(kBackupFailed, 0), 0u)
            << alerts.Alerts()[0].informative;
        // The system's own text for a write beyond the allowed size, so the player is told the
        // cause and not just that it failed.
        EXPECT_NE(alerts.Alerts()[0].informative.find("File too large"), std::string::npos);
        // No half file in the backup, which a restore would take for a whole one.
        EXPECT_FALSE(ReadFile(backup + "/Ann/klondike.log"));
    }
    {
        WriteFile(temp / "saved/Ann/klondike.log", theirs);
        platform::ScopedAlertSink alerts;
        {
            testsupport::FileSizeLimit limit(theirs.size() / 2);
            kovStatistics::Restore((temp / "saved").c_str());
        }
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string& text = alerts.Alerts()[0].informative;
        EXPECT_EQ(text.rfind(kRestoreFailed, 0), 0u) << text;
        EXPECT_NE(text.find("Nothing was restored."), std::string::npos) << text;
        // The new file has to be complete before the old one is touched; after a failure the log
        // is whole and there is no ".replaced" copy to puzzle over.
        EXPECT_EQ(ReadFile(Data("Ann", "klondike.log")), mine);
        EXPECT_FALSE(ReadFile(Data("Ann", "klondike.log.replaced")));
    }
}

TEST_F(StatisticsBackupTest, RestoreFromAFolderWithoutPlayersFilesSaysSo)
{
    const std::string empty = temp / "not-a-backup";
    // Two near misses: a folder that looks right but belongs to no stored player, and a log at the
    // top level, outside a player's folder. Neither is taken, and the player hears that nothing
    // was restored instead of a false success.
    WriteFile(empty + "/Zed/klondike.log", "not a stored player");
    WriteFile(empty + "/klondike.log", "not in a player's folder");
    platform::ScopedAlertSink alerts;
    kovStatistics::Restore(empty.c_str());
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative.rfind("Nothing was restored", 0), 0u);
    EXPECT_FALSE(ReadFile(Data("Ann", "klondike.log")));
}

TEST_F(StatisticsBackupTest, EscapedFolderNamesAreBackedUpAndRestoredUnderEitherForm)
{
    {
        // The player has to be stored under the plain name "50%"; the folder name "50%25" is
        // derived from it, with "%" written as %25.
        clPreferences key;
        ASSERT_TRUE(gOptions.CreatePlayerKey(key, "50%"));
        key.Close();
    }
    // The folder in the backup and the one in the data folder are looked up separately. In the
    // last row the file is read from "50%25" but goes into "50%", because that folder exists in
    // the data folder; without it, "50%25" is the one used.
    const struct {
        const char* inBackup; // the player's folder in the backup
        const char* inData;   // a folder the player has in the data folder already, or null
        const char* restored; // where the file comes back
    } cases[] = {
        {"50%25", nullptr, "50%25"},
        {"50%", nullptr, "50%25"}, // a backup made before "%" was escaped
        {"50%25", "50%", "50%"},   // the player's folder from before is still the one used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inBackup) + " " + (c.inData ? c.inData : "-"));
        const std::string saved = temp / "saved";
        std::filesystem::remove_all(saved);
        // Both forms are cleared, since a folder left by the row before would decide where the
        // next file goes.
        std::filesystem::remove_all(data + "/50%");
        std::filesystem::remove_all(data + "/50%25");
        if (c.inData != nullptr)
            MakeFolders(data + "/" + c.inData);
        WriteFile(saved + "/" + c.inBackup + "/golf.log", LogText({50}));
        platform::ScopedAlertSink alerts;
        kovStatistics::Restore(saved.c_str());
        EXPECT_EQ(Texts(alerts), std::vector<std::string>{kRestored});
        EXPECT_EQ(ReadFile(Data(c.restored, "golf.log")), LogText({50}));
    }
}

TEST_F(StatisticsBackupTest, NullFoldersAndAMissingDestinationRoot)
{
    platform::ScopedAlertSink alerts;
    // A null folder is quietly ignored: no copy is made and no alert raised.
    kovStatistics::Backup(nullptr);
    kovStatistics::Restore(nullptr);
    EXPECT_TRUE(alerts.Alerts().empty());

    // A player folder that cannot be created fails each stored player (other tests of this
    // program may have stored more than these three), all told in one message.
    WriteFile(Data("Ann", "klondike.log"), "ann");
    const std::string missing = temp / "no/such/place";
    EXPECT_FALSE(kovStatistics::Backup(missing.c_str()));
    const std::vector<std::string> texts = Texts(alerts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(kBackupFailed, 0), 0u) << texts[0];
    // Counts how often the reason occurs in the single message. It must come up once for each
    // stored player, even for those without any files, because a player's folder is made before
    // files are looked for.
    size_t failures = 0;
    const std::string reason = "could not be made (No such file or directory)";
    for (size_t at = texts[0].find(reason); at != std::string::npos;
         at = texts[0].find(reason, at + 1))
        ++failures;
    EXPECT_EQ(failures, gOptions.PlayerNames(nullptr).size()) << texts[0];
}

TEST_F(StatisticsBackupTest, CopyFileIntoNeverOverwrites)
{
    WriteFile(temp / "a/x.log", "one");
    MakeFolders(temp / "b");
    // The copy keeps the file's name and goes into the folder given as the second argument.
    EXPECT_TRUE(kovStatistics::CopyFileInto((temp / "a/x.log").c_str(), (temp / "b").c_str()));
    WriteFile(temp / "a/x.log", "two");
    // The target exists by now, so the call fails and the text "one" stays. This differs from
    // Backup, which replaces the file of an earlier backup.
    EXPECT_FALSE(kovStatistics::CopyFileInto((temp / "a/x.log").c_str(), (temp / "b").c_str()));
    EXPECT_EQ(ReadFile(temp / "b/x.log"), "one");
    EXPECT_FALSE(kovStatistics::CopyFileInto((temp / "a/none.log").c_str(), (temp / "b").c_str()));
    // A failed copy must leave no empty file behind, since it would look like a copied one.
    EXPECT_FALSE(ReadFile(temp / "b/none.log"));
    // A named pipe is refused at once, never waited on.
    ASSERT_EQ(mkfifo((temp / "a/pipe.log").c_str(), 0644), 0);
    EXPECT_FALSE(kovStatistics::CopyFileInto((temp / "a/pipe.log").c_str(), (temp / "b").c_str()));
    EXPECT_FALSE(ReadFile(temp / "b/pipe.log"));
}

// --- migration from the documents folder ------------------------------------------------------

class StatisticsMigrationTest : public StatisticsBackupTest {
protected:
    // The base fixture goes first because temp is used below. The variable points to a folder that
    // does not exist until a test writes into it, so the user's real documents are not read.
    void SetUp() override
    {
        StatisticsBackupTest::SetUp();
        if (const char* value = getenv("XDG_DOCUMENTS_DIR"))
            savedDocuments = value;
        documents = temp / "documents";
        setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    }
    // An unset variable and an empty one are different things to a reader, so a variable that was
    // not there is removed again instead of being set to "".
    void TearDown() override
    {
        if (savedDocuments)
            setenv("XDG_DOCUMENTS_DIR", savedDocuments->c_str(), 1);
        else
            unsetenv("XDG_DOCUMENTS_DIR");
        StatisticsBackupTest::TearDown();
    }

    std::string documents;
    // Holds no value when the variable was not set before the test.
    std::optional<std::string> savedDocuments;
};

TEST_F(StatisticsMigrationTest, OldFilesComeOverUnderTheBusyWindow)
{
    WriteFile(documents + "/Larkspire/Ann/klondike.log", "old ann");
    WriteFile(documents + "/Larkspire/Ann/golf.quorvel", "old save");
    // Records the busy window's events in place of showing it, and has to be in place before
    // Migrate runs. The exact list shows that the window opens once and is closed again.
    kovScopedBusyWindow busy;
    kovStatistics::Migrate("Ann");
    EXPECT_EQ(busy.events, (std::vector<std::string>{"show:Updating statistics...", "close"}));
    EXPECT_EQ(ReadFile(Data("Ann", "klondike.log")), "old ann");
    EXPECT_EQ(ReadFile(Data("Ann", "golf.quorvel")), "old save");
}

TEST_F(StatisticsMigrationTest, NothingHappensWhenThePlayerHasFilesOrNoOldOnes)
{
    struct Case {
        const char* what;
        const char* currentFile; // in the player's data folder, or null
        const char* oldFile;     // in Documents/Larkspire/Ann, or null
    };
    // The first and last rows have nothing worth copying; the two in between have a file of the
    // player's already. Any such file stops the migration, even for another game: a spider climb
    // game holds back an old klondike log.
    const Case cases[] = {
        {"no old folder", nullptr, nullptr},
        {"a log already", "klondike.log", "klondike.log"},
        {"a climb autosave already", "spider.quorvelc", "klondike.log"},
        {"an old folder without a file with an extension", nullptr, "README"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new documents folder for each row, so old files from the row before cannot be found.
        testsupport::TempFolder fresh;
        documents = fresh / "documents";
        setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        // The data folder is shared by all rows, so the files that earlier rows put there are
        // removed by name.
        std::remove(Data("Ann", "klondike.log").c_str());
        std::remove(Data("Ann", "spider.quorvelc").c_str());
        if (c.currentFile != nullptr)
            WriteFile(Data("Ann", c.currentFile), "current");
        if (c.oldFile != nullptr)
            WriteFile(documents + "/Larkspire/Ann/" + c.oldFile, "old");
        kovScopedBusyWindow busy;
        kovStatistics::Migrate("Ann");
        // No event at all: the decision is made before the window would be shown.
        EXPECT_TRUE(busy.events.empty());
        if (c.currentFile != nullptr)
            EXPECT_EQ(ReadFile(Data("Ann", c.currentFile)), "current");
        else
            EXPECT_FALSE(ReadFile(Data("Ann", "klondike.log")));
    }
}

TEST_F(StatisticsMigrationTest, DocumentsDefaultToTheHomeFolder)
{
    // With the variable gone, the old files are looked for under "Documents" in the home folder.
    unsetenv("XDG_DOCUMENTS_DIR");
    const char* home = getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string old = std::string(home) + "/Documents/Larkspire/Migrant/x.log";
    WriteFile(old, "from home");
    // "Migrant" is not registered by the fixture: Migrate goes by the name it is given and makes
    // the player's data folder itself.
    kovStatistics::Migrate("Migrant");
    EXPECT_EQ(ReadFile(Data("Migrant", "x.log")), "from home");
    std::remove(old.c_str());
}

TEST_F(StatisticsMigrationTest, RestoreAndMigrationRecountTheStoredTotals)
{
    // A recount starts from files named after the base "golf" but stores its totals under the name
    // "Golf". This one row of the table links the two.
    gGameInfoTable.resize(1);
    gGameInfoTable[0].name.Set("Golf");
    gGameInfoTable[0].base.Set("golf");
    gGameInfoCount = 1;
    // The -1 stands for totals that were never stored, apart from a stored 0.
    auto storedPlayed = [] {
        clPreferences prefs;
        int64_t value = -1;
        if (gOptions.OpenGameKey(prefs, "Ann", "Golf"))
            prefs.GetInt("GamesPlayed", &value);
        prefs.Close();
        return value;
    };
    // Puts the total at 0, so that the 2 expected afterwards can only come from counting the log
    // again.
    auto forgetTotals = [] {
        clPreferences prefs;
        ASSERT_TRUE(gOptions.CreateGameKey(prefs, "Ann", "Golf"));
        prefs.SetInt("GamesPlayed", 0);
        prefs.Close();
    };
    {
        // A real store writes the log, so its header and checksums are those that Restore will
        // accept.
        kovStatistics writer;
        writer.Open("golf", "Golf", false);
        kovResult first, second;
        first.SetWon(1, 40, 900);
        second.SetLost(2, 12, 100);
        ASSERT_TRUE(writer.AppendResult("golf", first));
        ASSERT_TRUE(writer.AppendResult("golf", second));
    }
    // Reading the value without a check relies on the two appends asserted above, which leave a
    // log behind.
    const std::string log = *ReadFile(Data("Ann", "golf.log"));
    std::remove(Data("Ann", "golf.log").c_str());

    WriteFile(temp / "saved/Ann/golf.log", log);
    forgetTotals();
    {
        platform::ScopedAlertSink alerts;
        kovStatistics::Restore((temp / "saved").c_str());
    }
    EXPECT_EQ(storedPlayed(), 2);

    // Migrate does nothing for a player who has files, so the log that Restore brought back has to
    // go first.
    std::remove(Data("Ann", "golf.log").c_str());
    WriteFile(documents + "/Larkspire/Ann/golf.log", log);
    forgetTotals();
    kovStatistics::Migrate("Ann");
    EXPECT_EQ(storedPlayed(), 2);

    // The table is global, so its row is taken out again for the tests that follow.
    gGameInfoTable.clear();
    gGameInfoCount = 0;
}

} // namespace
