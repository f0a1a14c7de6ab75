// The options fill the toolkit's lists: card sets (faces or backs), players and background
// pictures, each with the current entry selected.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableView>

#include "catalogue/kovOptions.h"
#include "library/ui/clListBox.h"
#include "library/ui/clPopupList.h"
#include "platform/PreferenceStore.h"
#include "support/AppHarness.h"

namespace {

// Gives each test an empty set of preferences in a temporary folder and makes the program's
// Resources folder the working directory. The current card set and backs are chosen up front, so
// the lists have an entry to select.
class OptionsFill : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        // The players listed are this case's alone, whatever ran before it in the process.
        platform::PreferenceStore::Application().Synchronize();
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // changes the variable.
        savedConfig = config != nullptr ? config : "";
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        // Reloading after the variable has changed makes the store take up the temporary folder in
        // place of what it had loaded.
        platform::PreferenceStore::Application().Reload();
        previous = std::filesystem::current_path();
        // Goes two levels up from the executable: for /x/bin/test the folder is /x/Resources.
        const auto program = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(program.parent_path().parent_path() / "Resources");
        gOptions.ScanCardSets();
        gOptions.SetCardSetName("quorvel.cards");
        gOptions.SetCardBacksName("quorvel.cards");
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        // An empty saved value stands for a variable that was not set, so it is removed instead of
        // being set to an empty string.
        if (savedConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        // Has to follow the restored variable, or later tests would keep this test's players.
        platform::PreferenceStore::Application().Reload();
        AppHarness::TearDown();
    }

    static std::vector<std::string> Items(QComboBox& box)
    {
        std::vector<std::string> items;
        for (int i = 0; i < box.count(); ++i)
            items.push_back(box.itemText(i).toStdString());
        return items;
    }

    std::filesystem::path previous;
    std::string savedConfig;
};

TEST_F(OptionsFill, ListsAreEmptiedFilledAndShowTheCurrentEntry)
{
    QComboBox box;
    clPopupList popup(&box);
    // An entry that belongs to no list; it would show up in the comparison if filling did not
    // empty the popup first.
    popup.AddString("stale");

    // The same popup serves faces and then backs, so the second pass must also clear what the
    // first one left.
    for (bool backs : {false, true}) {
        int selected = -1;
        const std::vector<std::string> sets = gOptions.CardSetDescriptions(backs, &selected);
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(sets.empty());
        if (backs)
            gOptions.FillCardBacksPopup(popup);
        else
            gOptions.FillCardSetPopup(popup);
        EXPECT_EQ(Items(box), sets);
        EXPECT_EQ(box.currentIndex(), selected);
    }

    gOptions.WritePlayerDefaults("Ann");
    gOptions.WritePlayerDefaults("Bob");
    gOptions.SetPlayerName("Bob");
    gOptions.FillPlayerPopup(popup);
    EXPECT_EQ(Items(box), gOptions.PlayerNames(nullptr));
    EXPECT_EQ(box.currentText(), "Bob");

    QTableView view;
    clListBox list(&view);
    list.AddString("stale");
    gOptions.FillPlayerList(list);
    // Exactly Ann and Bob: the stale entry is gone, and no players from outside the temporary
    // preferences appear.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetSelString(), "Bob");

    kovOptions::FillBackgroundImageList(popup);
    EXPECT_EQ(Items(box), kovOptions::BackgroundImageNames());
    EXPECT_EQ(box.itemText(0), "quorvel.png");
}

} // namespace
