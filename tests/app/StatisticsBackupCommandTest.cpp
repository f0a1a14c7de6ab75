// The start screen's Backup and Restore Statistics commands: the file panels choose the backup
// folder, and the players' files go there and come back.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/kovInterface.h"
#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "platform/Alert.h"
#include "platform/FilePanels.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/clFile.h"
#include "support/DataFolderFixture.h"
#include "support/FileFaults.h"
#include "support/ResultLogText.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using testsupport::ResultLogText;

// A saved game as the program writes it.
void WriteSavedGame(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    kovMoveList moves;
    kovSaveGame record;
    record.SetName("Golf");
    record.moves = &moves;
    ASSERT_TRUE(kovSaveGame::Save(record, path.c_str()));
    record.moves = nullptr;
}

class StatisticsCommands : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        for (const char* name : {"Ann", "Bob"}) {
            clPreferences key;
            ASSERT_TRUE(gOptions.CreatePlayerKey(key, name));
            key.Close();
        }
        gOptions.SetPlayerName("Ann");
        data = Library();
        fs::create_directories(data);
    }

    fs::path data;
    platform::ScopedFilePanels panels;
    platform::ScopedAlertSink alerts;
};

TEST_F(StatisticsCommands, BackupWritesAChosenFolderAndRestoreBringsItBack)
{
    const std::string ann = ResultLogText({10, 20});
    const std::string bob = ResultLogText({30});
    Write(data / "Ann" / "klondike.log", ann);
    Write(data / "Bob" / "golf.log", bob);

    // Cancelled: nothing is written and nothing is said.
    panels.PushCancel();
    gInterface.BackupStatistics();
    EXPECT_TRUE(alerts.Alerts().empty());

    // The save panel names a folder that does not exist yet.
    const fs::path backup = fs::path(temp / "saved") / "Larkspire Statistics";
    panels.PushPath(backup.string());
    gInterface.BackupStatistics();
    ASSERT_EQ(panels.Runs().size(), 2u);
    EXPECT_TRUE(panels.Runs()[1].save);
    EXPECT_EQ(Read(backup / "Ann" / "klondike.log"), ann);
    EXPECT_EQ(Read(backup / "Bob" / "golf.log"), bob);
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative, "The statistics were backed up successfully.");
    EXPECT_EQ(alerts.Alerts()[0].style, platform::AlertStyle::Informational) << "good news";

    // The restore chooses the backup with the folder panel, opening beside the last backup.
    fs::remove_all(data / "Ann");
    fs::remove_all(data / "Bob");
    panels.PushPath(backup.string());
    gInterface.RestoreStatistics();
    ASSERT_EQ(panels.Runs().size(), 3u);
    EXPECT_TRUE(panels.Runs()[2].folder);
    EXPECT_EQ(panels.Runs()[2].panel.folder, backup.parent_path().string());
    EXPECT_EQ(panels.Runs()[2].title, "Choose the Statistics Backup to Restore");
    EXPECT_EQ(Read(data / "Ann" / "klondike.log"), ann);
    EXPECT_EQ(Read(data / "Bob" / "golf.log"), bob);
    ASSERT_EQ(alerts.Alerts().size(), 2u);
    EXPECT_EQ(alerts.Alerts()[1].informative, "The statistics were restored successfully.");
    EXPECT_EQ(alerts.Alerts()[1].style, platform::AlertStyle::Informational);

    // A player's folder of the backup chosen: the backup is the folder above it.
    fs::remove_all(data / "Ann");
    panels.PushPath((backup / "Bob").string());
    gInterface.RestoreStatistics();
    EXPECT_EQ(Read(data / "Ann" / "klondike.log"), ann);
    ASSERT_EQ(alerts.Alerts().size(), 3u);
    EXPECT_EQ(alerts.Alerts()[2].informative, "The statistics were restored successfully.");
}

TEST_F(StatisticsCommands, RepeatedBackupsReplaceTheFirstAndRestoreWorksForAnEscapedFolder)
{
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreatePlayerKey(key, "50%"));
        key.Close();
    }
    Write(data / "Ann" / "klondike.log", ResultLogText({1}));
    Write(data / "50%25" / "golf.log", ResultLogText({50}));
    const fs::path backup = fs::path(temp / "saved") / "Larkspire Statistics";
    panels.PushPath(backup.string());
    gInterface.BackupStatistics();
    // Again, as the save panel answers when it entered the earlier backup's folder: the backup
    // is made again over it, never one level deeper.
    Write(data / "Ann" / "klondike.log", ResultLogText({1, 2}));
    panels.PushPath((backup / "Larkspire Statistics").string());
    gInterface.BackupStatistics();
    EXPECT_FALSE(fs::exists(backup / "Larkspire Statistics"));
    EXPECT_EQ(Read(backup / "Ann" / "klondike.log"), ResultLogText({1, 2}));
    EXPECT_EQ(Read(backup / "50%25" / "golf.log"), ResultLogText({50}));

    // The players played on; the escaped folder chosen restores the backup over it, and what
    // it replaces is kept.
    Write(data / "Ann" / "klondike.log", ResultLogText({1, 2, 3}));
    Write(data / "50%25" / "golf.log", ResultLogText({50, 60}));
    panels.PushPath((backup / "50%25").string());
    gInterface.RestoreStatistics();
    EXPECT_EQ(Read(data / "Ann" / "klondike.log"), ResultLogText({1, 2}));
    EXPECT_EQ(Read(data / "Ann" / "klondike.log.replaced"), ResultLogText({1, 2, 3}));
    EXPECT_EQ(Read(data / "50%25" / "golf.log"), ResultLogText({50}));
    EXPECT_EQ(Read(data / "50%25" / "golf.log.replaced"), ResultLogText({50, 60}));
    std::vector<std::string> said;
    for (const platform::Alert& alert : alerts.Alerts())
        said.push_back(alert.informative);
    EXPECT_EQ(said, (std::vector<std::string>{"The statistics were backed up successfully.",
                                              "The statistics were backed up successfully.",
                                              "The statistics were restored successfully. The 2 "
                                              "files of the players that they replaced were kept "
                                              "under the same name with \".replaced\" added."}));
}

TEST_F(StatisticsCommands, ABackupFolderThatCannotBeMadeIsReported)
{
    // A file stands where the folder should go.
    const fs::path blocked = fs::path(temp / "blocked");
    Write(blocked, "a file");
    panels.PushPath((blocked / "backup").string());
    gInterface.BackupStatistics();
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    const platform::Alert& alert = alerts.Alerts()[0];
    EXPECT_NE((alert.message + alert.informative).find("could not be created"), std::string::npos);
}

TEST_F(StatisticsCommands, ABackupIntoANewFolderNamedLikeItsParentLandsThere)
{
    Write(data / "Ann" / "klondike.log", ResultLogText({1}));
    // An ordinary folder of the player's, not a backup.
    const fs::path parent = fs::path(temp / "Stats");
    Write(parent / "notes.txt", "mine");
    panels.PushPath((parent / "Stats").string());
    gInterface.BackupStatistics();
    EXPECT_EQ(Read(parent / "Stats" / "Ann" / "klondike.log"), ResultLogText({1}));
    EXPECT_FALSE(fs::exists(parent / "Ann"));
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative, "The statistics were backed up successfully.");
}

// Every file of the chosen backup is read by the reader that will read it before a file of the
// player's is replaced: what would not be read is refused with its reason, and the player's
// good file stays.
TEST_F(StatisticsCommands, RestoreRefusesWhatItsReadersWouldNotReadAndLosesNothing)
{
    const std::string good = ResultLogText({40, 50});
    const std::string mine = ResultLogText({1, 2, 3});
    struct Case {
        const char* what;
        const char* file;                          // of Ann's, in the backup
        std::function<void(const fs::path&)> make; // makes it there
        const char* reason;                        // null: restored
    };
    const Case cases[] = {
        {"good", "klondike.log", [&](const fs::path& p) { Write(p, good); }, nullptr},
        {"good saved game", "klondike.quorvel", [](const fs::path& p) { WriteSavedGame(p); },
         nullptr},
        {"damaged log", "klondike.log", [](const fs::path& p) { Write(p, "not results\n"); },
         "it is damaged (it does not begin with \"#QUORVEL V1\")"},
        {"damaged saved game", "klondike.quorvel",
         [](const fs::path& p) { Write(p, std::string(200, 'x')); }, "it is damaged"},
        {"link to /dev/zero", "klondike.log",
         [](const fs::path& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         "it is not a regular file"},
        {"sparse log over the limit", "klondike.log",
         [](const fs::path& p) {
             Write(p, "#QUORVEL V1\n");
             fs::resize_file(p, clFileLimit::kResultLog + 1);
         },
         "it is larger than 512 MiB"},
        {"named pipe", "klondike.log",
         [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "it is not a regular file"},
        {"folder in place of a log", "klondike.log",
         [](const fs::path& p) { fs::create_directories(p); }, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path backup = fs::path(temp / "backup");
        fs::remove_all(backup);
        fs::remove_all(data / "Ann");
        Write(data / "Ann" / "klondike.log", mine);
        WriteSavedGame(data / "Ann" / "klondike.quorvel");
        const std::string myGame = Read(data / "Ann" / "klondike.quorvel");
        Write(backup / "Bob" / "golf.log", good);
        fs::create_directories(backup / "Ann");
        c.make(backup / "Ann" / c.file);
        alerts.Clear();

        panels.PushPath(backup.string());
        gInterface.RestoreStatistics();

        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string& text = alerts.Alerts()[0].informative;
        EXPECT_EQ(Read(data / "Bob" / "golf.log"), good);
        if (c.reason == nullptr) {
            EXPECT_EQ(text.rfind("The statistics were restored successfully.", 0), 0u) << text;
            continue;
        }
        EXPECT_EQ(text.find("successfully"), std::string::npos) << text;
        EXPECT_NE(text.find("\"" + (backup / "Ann" / c.file).string() +
                            "\" was not restored: " + c.reason + "."),
                  std::string::npos)
            << text;
        EXPECT_EQ(Read(data / "Ann" / "klondike.log"), mine);
        EXPECT_EQ(Read(data / "Ann" / "klondike.quorvel"), myGame);
        EXPECT_FALSE(fs::exists(data / "Ann" / (std::string(c.file) + ".replaced")));
        EXPECT_FALSE(fs::exists(data / "Ann" / (std::string(c.file) + ".bad")));
    }
}

// The backup is offered outside the data folder, and a backup into the data folder or a folder
// in it is refused before anything is written: it would copy the statistics into themselves.
TEST_F(StatisticsCommands, TheBackupGoesOutsideTheDataFolder)
{
    Write(data / "Ann" / "klondike.log", ResultLogText({1}));
    const auto inData = [&](const std::string& path) {
        const std::string folder = fs::weakly_canonical(data).string() + "/";
        return (fs::weakly_canonical(path).string() + "/").rfind(folder, 0) == 0;
    };
    panels.PushCancel();
    gInterface.BackupStatistics();
    ASSERT_EQ(panels.Runs().size(), 1u);
    EXPECT_FALSE(panels.Runs()[0].panel.folder.empty()) << "a place is offered";
    EXPECT_FALSE(inData(panels.Runs()[0].panel.folder)) << panels.Runs()[0].panel.folder;

    const fs::path chosen[] = {data, data / "Larkspire Statistics", data / "Ann" / "backup",
                               data / "." / "Ann" / ".." / "copy"};
    for (const fs::path& path : chosen) {
        SCOPED_TRACE(path.string());
        alerts.Clear();
        panels.PushPath(path.string());
        gInterface.BackupStatistics();
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_EQ(alerts.Alerts()[0].style, platform::AlertStyle::Critical);
        EXPECT_NE(alerts.Alerts()[0].informative.find("data folder"), std::string::npos)
            << alerts.Alerts()[0].informative;
        EXPECT_FALSE(fs::exists(data / "Ann" / "Ann"));
        EXPECT_FALSE(fs::exists(data / "Larkspire Statistics"));
        EXPECT_FALSE(fs::exists(data / "Ann" / "backup"));
        EXPECT_FALSE(fs::exists(data / "copy"));
    }
    EXPECT_EQ(Read(data / "Ann" / "klondike.log"), ResultLogText({1}));
}

// A backup that fails part-way (the disk full, a pipe among the files) says so, never
// "successfully", and leaves no backup that looks whole: a folder made for it is removed, and an
// earlier backup it was made over is named as unfinished.
TEST_F(StatisticsCommands, ABackupThatFailsLeavesNoBackupThatLooksWhole)
{
    const std::string big = ResultLogText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    struct Case {
        const char* what;
        bool earlier;                // the backup is made again over an earlier one
        std::function<void()> fault; // what fails the copy
        const char* reason;          // in the message
    };
    std::unique_ptr<testsupport::FileSizeLimit> limit;
    const Case cases[] = {
        {"disk full, new folder", false,
         [&] { limit = std::make_unique<testsupport::FileSizeLimit>(big.size() / 2); },
         "File too large"},
        {"pipe, new folder", false,
         [&] { ASSERT_EQ(mkfifo((data / "Bob" / "golf.log").c_str(), 0644), 0); },
         "it is not a regular file"},
        {"disk full, over an earlier backup", true,
         [&] { limit = std::make_unique<testsupport::FileSizeLimit>(big.size() / 2); },
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path backup = fs::path(temp / "saved") / "Larkspire Statistics";
        fs::remove_all(temp / "saved");
        fs::remove_all(data / "Bob");
        Write(data / "Ann" / "klondike.log", big);
        Write(data / "Bob" / "golf.log", ResultLogText({1}));
        if (c.earlier) {
            panels.PushPath(backup.string());
            gInterface.BackupStatistics();
            ASSERT_TRUE(fs::exists(backup / "Ann" / "klondike.log"));
        }
        alerts.Clear();
        fs::remove(data / "Bob" / "golf.log");
        c.fault();
        if (!fs::exists(data / "Bob" / "golf.log"))
            Write(data / "Bob" / "golf.log", ResultLogText({1}));
        panels.PushPath(backup.string());
        gInterface.BackupStatistics();
        limit.reset();

        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string& text = alerts.Alerts()[0].informative;
        EXPECT_EQ(alerts.Alerts()[0].style, platform::AlertStyle::Critical);
        EXPECT_EQ(text.find("successfully"), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        if (c.earlier) {
            EXPECT_TRUE(fs::exists(backup)) << "an earlier backup is not removed";
            EXPECT_NE(text.find("\"" + backup.string() + "\" holds an unfinished backup"),
                      std::string::npos)
                << text;
        } else {
            EXPECT_FALSE(fs::exists(backup)) << "the unfinished folder stays";
            EXPECT_NE(
                text.find("The unfinished backup folder \"" + backup.string() + "\" was removed."),
                std::string::npos)
                << text;
        }
    }
}

} // namespace
