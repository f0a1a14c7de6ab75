// The start screen's Backup and Restore Statistics commands: the file panels choose the backup
// folder, and the players' files go there and come back.
#include <filesystem>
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
#include "support/DataFolderFixture.h"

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
    Write(data / "Ann" / "klondike.log", "ann's wins");
    Write(data / "Bob" / "golf.log", "bob's wins");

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
    EXPECT_EQ(Read(backup / "Ann" / "klondike.log"), "ann's wins");
    EXPECT_EQ(Read(backup / "Bob" / "golf.log"), "bob's wins");
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative, "The statistics were backed up successfully.");

    // The open panel may pick a file in a player's folder of the backup: the backup is the
    // folder above it.
    fs::remove_all(data / "Ann");
    fs::remove_all(data / "Bob");
    panels.PushPath((backup / "Bob" / "golf.log").string());
    gInterface.RestoreStatistics();
    EXPECT_EQ(Read(data / "Ann" / "klondike.log"), "ann's wins");
    EXPECT_EQ(Read(data / "Bob" / "golf.log"), "bob's wins");
    ASSERT_EQ(alerts.Alerts().size(), 2u);
    EXPECT_EQ(alerts.Alerts()[1].informative, "The statistics were restored successfully.");
}

TEST_F(StatisticsCommands, RepeatedBackupsReplaceTheFirstAndRestoreWorksForAnEscapedFolder)
{
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreatePlayerKey(key, "50%"));
        key.Close();
    }
    Write(data / "Ann" / "klondike.log", "ann 1");
    Write(data / "50%25" / "golf.log", "half 1");
    const fs::path backup = fs::path(temp / "saved") / "Larkspire Statistics";
    panels.PushPath(backup.string());
    gInterface.BackupStatistics();
    // Again, as the save panel answers when it entered the earlier backup's folder: the backup
    // is made again over it, never one level deeper.
    Write(data / "Ann" / "klondike.log", "ann 2");
    panels.PushPath((backup / "Larkspire Statistics").string());
    gInterface.BackupStatistics();
    EXPECT_FALSE(fs::exists(backup / "Larkspire Statistics"));
    EXPECT_EQ(Read(backup / "Ann" / "klondike.log"), "ann 2");
    EXPECT_EQ(Read(backup / "50%25" / "golf.log"), "half 1");

    // The players played on; a file picked in the escaped folder restores the backup over it.
    Write(data / "Ann" / "klondike.log", "ann 3");
    Write(data / "50%25" / "golf.log", "half 3");
    panels.PushPath((backup / "50%25" / "golf.log").string());
    gInterface.RestoreStatistics();
    EXPECT_EQ(Read(data / "Ann" / "klondike.log"), "ann 2");
    EXPECT_EQ(Read(data / "50%25" / "golf.log"), "half 1");
    std::vector<std::string> said;
    for (const platform::Alert& alert : alerts.Alerts())
        said.push_back(alert.informative);
    EXPECT_EQ(said, (std::vector<std::string>{"The statistics were backed up successfully.",
                                              "The statistics were backed up successfully.",
                                              "The statistics were restored successfully."}));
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

} // namespace
