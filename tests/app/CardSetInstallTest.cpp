// A card set handed to the program (opened with it, or passed on by a later start) is installed
// only when every face, back and symbol of it loads from where the file lies; and a chosen set
// that no longer loads at a start is reported once and replaced by the default set.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QMainWindow>

#include <gtest/gtest.h>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "catalogue/kovCardSetInfo.h"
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

// The index in the card-set list of the set with that path.
int32_t IndexOf(const std::string& path)
{
    for (int64_t i = 0; i < gOptions.GetCardSetCount(); ++i) {
        const kovCardSetInfo* entry = gOptions.GetCardSetEntry(i);
        if (entry != nullptr && entry->GetPath() != nullptr && path == entry->GetPath())
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The sets checked in each window's Card Sets menu, by their place in the menu.
std::vector<std::vector<int>> Checked(QuorvelSolitaireEngine& delegate)
{
    std::vector<std::vector<int>> checked;
    for (QMainWindow* window : std::vector<QMainWindow*>{delegate.window, delegate.screen}) {
        std::vector<int> marks;
        int place = 0;
        for (QAction* action : window->findChildren<QAction*>()) {
            if (!action->property("cardSet").toBool())
                continue;
            if (action->isChecked())
                marks.push_back(place);
            ++place;
        }
        checked.push_back(marks);
    }
    return checked;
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

// A listed set that does not load, chosen in the menu or found at a start, gives way to the
// default set in the menu's check mark and in the stored choice as well as on the table.
TEST_F(CardSetInstall, ASetThatDoesNotLoadGivesWayToTheDefaultInTheMenuAndTheStoredChoice)
{
    ASSERT_NO_FATAL_FAILURE(Start("Dealer"));
    const std::string standard = gOptions.cardset;
    // A set listed in the data folder, cut short after the list was read: its faces do not
    // load.
    const fs::path broken = DataFolder() + "/Broken.cards";
    fs::copy_file(platform::ResourceFolder() + "/quorvel.cards", broken);
    gOptions.ScanCardSets();
    gInterface.FillCardSetMenus();
    const int32_t brokenIndex = IndexOf(broken.string());
    const int32_t standardIndex = IndexOf(standard);
    ASSERT_GE(brokenIndex, 0) << "the set is listed";
    ASSERT_GE(standardIndex, 0);
    const std::vector<std::vector<int>> standardChecked(2, std::vector<int>{standardIndex});
    ASSERT_EQ(Checked(*delegate), standardChecked);
    fs::resize_file(broken, 4096);

    // Chosen in the menu: it does not load; the default is drawn, checked and stored.
    alerts.Clear();
    gInterface.SetCardSet(brokenIndex);
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find("is used instead"), std::string::npos)
        << alerts.Alerts()[0].informative;
    EXPECT_EQ(std::string(gOptions.cardset), standard);
    ASSERT_NE(gOptions.GetCardSet(), nullptr);
    EXPECT_EQ(std::string(gOptions.GetCardSet()->GetPath()), standard);
    EXPECT_EQ(Checked(*delegate), standardChecked);

    // Stored as the player's set before it broke: the next start falls back alike and says so
    // once; the start after says nothing.
    gOptions.SetCardSetName(broken.c_str());
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(std::string(gOptions.cardset), standard);
    ASSERT_NE(gOptions.GetCardSet(), nullptr);
    EXPECT_EQ(std::string(gOptions.GetCardSet()->GetPath()), standard);
    EXPECT_EQ(Checked(*delegate), standardChecked);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(alerts.Alerts().empty());
    EXPECT_EQ(std::string(gOptions.cardset), standard);
}

} // namespace
