/*
 * Checks two lists that kovOptions hands out: the stored players with the index of the current
 * one, and the background pictures. Both depend on state outside the object, the saved preferences
 * and the working directory, so each test puts that state in order before it asks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "support/TempFolder.h"

namespace {

TEST(OptionsLists, PlayersAreListedWithTheCurrentOneSelected)
{
    {
        clPreferences top;
        top.CreateKey(nullptr);
        // Without the stored value the list starts empty, whatever ran earlier in this program.
        top.DeleteValue("Players");
        top.Close();
    }
    auto options = std::make_unique<kovOptions>();
    // Starts at 7, so the -1 below proves that PlayerNames writes the index even when the list is
    // empty.
    int selected = 7;
    EXPECT_TRUE(options->PlayerNames(&selected).empty());
    EXPECT_EQ(selected, -1);

    // A name with a backslash is stored escaped and listed as typed.
    for (const char* name : {"Ann", "B\\en", "Cy"})
        options->WritePlayerDefaults(name);
    // Differs from the stored name in case only, and must still select it.
    options->SetPlayerName("b\\EN");
    const std::vector<std::string> names = options->PlayerNames(&selected);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "B\\en"), names.end());
    ASSERT_GE(selected, 0);
    EXPECT_EQ(names[selected], "B\\en");

    options->SetPlayerName("Nobody");
    options->PlayerNames(&selected);
    EXPECT_EQ(selected, -1);
}

} // namespace

namespace {

TEST(OptionsLists, BackgroundPicturesComeByKindFromTheImagesFolder)
{
    testsupport::TempFolder temp;
    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(mkdir((temp / "images").c_str(), 0755), 0);
    for (const char* name : {"a.png", "b.jpg", "c.bmp", "notes.txt"})
        temp.Write(std::string("images/") + name, "x");
    ASSERT_EQ(chdir(temp.Path().c_str()), 0);
    // The expected order is by kind, against both creation and alphabetical order of a, b and c;
    // notes.txt is left out.
    EXPECT_EQ(
        kovOptions::BackgroundImageNames(),
        (std::vector<std::string>{"quorvel.png", "images/c.bmp", "images/b.jpg", "images/a.png"}));
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(kovOptions::BackgroundImageNames(), std::vector<std::string>{"quorvel.png"});
}

} // namespace
