// A card set handed to the program (opened with it, or passed on by a later start) is installed
// only when every face, back and symbol of it loads from where the file lies; and a chosen set
// that no longer loads at a start is reported once and replaced by the default set.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "platform/Alert.h"
#include "platform/Folders.h"

#include "support/AppFirstStart.h"

namespace {

namespace fs = std::filesystem;

// The first bytes of the program's own card set, padded with zeros to the size given: its
// headers read as a card set's, its pictures are gone.
void WritePaddedSet(const fs::path& path, std::uintmax_t kept, std::uintmax_t size)
{
    std::ifstream in(platform::ResourceFolder() + "/quorvel.cards", std::ios::binary);
    std::string bytes(kept, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(kept));
    ASSERT_EQ(static_cast<std::uintmax_t>(in.gcount()), kept);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(kept));
    fs::resize_file(path, size);
}

class CardSetInstall : public testsupport::FirstStart {
protected:
    // The messages the player was shown since the last restart or clear.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const platform::Alert& alert : alerts.Alerts())
            texts.push_back(alert.informative);
        return texts;
    }

    std::string DataFolder() const
    {
        char folder[1024];
        EXPECT_TRUE(clDataFile::GetAppFolderPath(folder, sizeof folder));
        return folder;
    }

    void Restart()
    {
        delegate->Perform("Quit:", delegate->window);
        delegate.reset();
        alerts.Clear();
        ASSERT_TRUE(testsupport::LaunchProgram(delegate));
    }

    platform::ScopedAlertSink alerts;
};

TEST_F(CardSetInstall, ASetThatDoesNotLoadWholeIsNeitherCopiedNorChosenNorMissedAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(Start("Dealer"));
    const std::string before = gOptions.cardset;
    for (const std::uintmax_t kept : {std::uintmax_t(1) << 20, std::uintmax_t(4) << 20}) {
        SCOPED_TRACE(kept);
        const fs::path padded = elsewhere / "Padded.cards";
        WritePaddedSet(padded, kept, std::uintmax_t(100) << 20);
        alerts.Clear();
        gInterface.OpenFile(padded.c_str());
        const std::vector<std::string> said = Messages();
        ASSERT_EQ(said.size(), 1u);
        // Why, in the player's words: what of the set is missing or does not load.
        const std::string prefix = "Unable to install the card set " + padded.string() + ": ";
        EXPECT_EQ(said[0].rfind(prefix, 0), 0u) << said[0];
        const std::string reason = said[0].substr(std::min(prefix.size(), said[0].size()));
        EXPECT_TRUE(reason == "it holds no symbols.\n" ||
                    reason.find(" cannot be loaded.\n") != std::string::npos)
            << said[0];
        EXPECT_FALSE(fs::exists(DataFolder() + "/Padded.cards"));
        EXPECT_EQ(std::string(gOptions.cardset), before);
    }
    // The next start says nothing and shows the set chosen before.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(std::string(gOptions.cardset), before);
}

TEST_F(CardSetInstall, AChosenSetThatNoLongerLoadsIsReportedAtTheStartAndTheDefaultStandsIn)
{
    ASSERT_NO_FATAL_FAILURE(Start("Dealer"));
    const std::string symbolsBefore = gOptions.symbols;
    // A set installed when it loaded, since spoiled in the data folder: its headers still read,
    // its faces of one size still load, its symbols are gone.
    const fs::path installed = DataFolder() + "/Spoiled.cards";
    fs::copy_file(platform::ResourceFolder() + "/quorvel.cards", installed);
    gInterface.OpenFile(installed.c_str());
    ASSERT_EQ(std::string(gOptions.symbols), installed.string());
    fs::remove(installed);
    WritePaddedSet(installed, std::uintmax_t(1) << 20, std::uintmax_t(100) << 20);

    ASSERT_NO_FATAL_FAILURE(Restart());
    const std::vector<std::string> said = Messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "The card set \"Quorvel Classic\" (file \"" + installed.string() +
                           "\") cannot be loaded: it is damaged. The default card set "
                           "(\"quorvel.cards\") is used instead.");
    EXPECT_EQ(std::string(gOptions.symbols), symbolsBefore);
    EXPECT_EQ(std::string(gOptions.cardset), installed.string()) << "its faces still show";

    // Once told, the default symbols are the chosen ones: the start after says nothing.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(std::string(gOptions.symbols), symbolsBefore);
}

} // namespace
