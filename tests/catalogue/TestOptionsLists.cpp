#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"

namespace {

TEST(OptionsLists, PlayersAreListedWithTheCurrentOneSelected)
{
    {
        clPreferences top;
        top.CreateKey(nullptr);
        top.DeleteValue("Players");
        top.Close();
    }
    auto options = std::make_unique<kovOptions>();
    int selected = 7;
    EXPECT_TRUE(options->PlayerNames(&selected).empty());
    EXPECT_EQ(selected, -1);

    // A name with a backslash is stored escaped and listed as typed.
    for (const char* name : {"Ann", "B\\en", "Cy"})
        options->WritePlayerDefaults(name);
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
