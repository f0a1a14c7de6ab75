// The Card Sets menu and the player's stored set say what the table draws: a listed set that
// does not load, chosen in the menu or found at a start, gives way to the default set in the
// menu's check mark and in the stored choice as well as on the table.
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
#include "table/kovDisplay.h"

#include "support/AppFirstStart.h"

namespace {

namespace fs = std::filesystem;

class CardSetChoice : public testsupport::FirstStart {
protected:
    std::string DataFolder() const
    {
        char folder[1024];
        EXPECT_TRUE(clDataFile::GetAppFolderPath(folder, sizeof folder));
        return folder;
    }

    // The index in the card-set list of the set with that path.
    int32_t IndexOf(const std::string& path) const
    {
        for (int64_t i = 0; i < gOptions.GetCardSetCount(); ++i) {
            const kovCardSetInfo* entry = gOptions.GetCardSetEntry(i);
            if (entry != nullptr && entry->GetPath() != nullptr && path == entry->GetPath())
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    // The sets checked in each window's Card Sets menu, by their place in the menu.
    std::vector<std::vector<int>> Checked() const
    {
        std::vector<std::vector<int>> checked;
        for (QMainWindow* window : std::vector<QMainWindow*>{delegate->window, delegate->screen}) {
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

    void Restart()
    {
        delegate->Perform("Quit:", delegate->window);
        delegate.reset();
        alerts.Clear();
        ASSERT_TRUE(testsupport::LaunchProgram(delegate));
    }

    platform::ScopedAlertSink alerts;
};

TEST_F(CardSetChoice, ASetThatDoesNotLoadGivesWayToTheDefaultInTheMenuAndTheStoredChoice)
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
    ASSERT_EQ(Checked(), standardChecked);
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
    EXPECT_EQ(Checked(), standardChecked);

    // Stored as the player's set before it broke: the next start falls back alike and says so
    // once; the start after says nothing.
    gOptions.SetCardSetName(broken.c_str());
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(std::string(gOptions.cardset), standard);
    ASSERT_NE(gOptions.GetCardSet(), nullptr);
    EXPECT_EQ(std::string(gOptions.GetCardSet()->GetPath()), standard);
    EXPECT_EQ(Checked(), standardChecked);
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_TRUE(alerts.Alerts().empty());
    EXPECT_EQ(std::string(gOptions.cardset), standard);
}

} // namespace
