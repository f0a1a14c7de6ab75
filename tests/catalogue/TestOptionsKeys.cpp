#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "library/clString.h"
#include "platform/Alert.h"
#include "platform/PreferenceStore.h"

namespace {

class OptionsKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each case starts with no players and no application keys.
        clPreferences top;
        top.CreateKey(nullptr);
        top.DeleteValue("Players");
        top.DeleteValue("player");
        top.Close();
        options = std::make_unique<kovOptions>();
    }

    static int64_t Stored(const char* path, const char* name, int64_t fallback = -1)
    {
        clPreferences key;
        int64_t value = fallback;
        if (key.OpenKey(path))
            key.GetInt(name, &value);
        key.Close();
        return value;
    }
    static std::string StoredText(const char* path, const char* name)
    {
        clPreferences key;
        char text[1024] = "(none)";
        if (key.OpenKey(path))
            key.GetString(name, text, sizeof text);
        key.Close();
        return text;
    }
    static bool KeyExists(const char* path)
    {
        clPreferences key;
        const bool found = key.OpenKey(path);
        key.Close();
        return found;
    }

    std::unique_ptr<kovOptions> options;
};

TEST_F(OptionsKeysTest, FirstRunWritesTheNewPlayerDefaults)
{
    EXPECT_FALSE(options->Load()) << "no player and no one to ask";
    kovScopedNameDialog dialog;
    dialog.name = "Ann";
    ASSERT_TRUE(options->Load());
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_STREQ(options->player, "Ann");
    EXPECT_STREQ(clDataFile::GetFolderName(), "Larkspire");
    struct Case {
        const char* key;
        int64_t value;
    };
    const Case cases[] = {{"played", 5},           {"recent", 5},    {"timeout", 15},
                          {"shadecolor", 8421504}, {"color", 65280}, {"background", 2},
                          {"virtualwidth", 720}};
    for (const Case& c : cases)
        EXPECT_EQ(Stored("Players\\Ann", c.key), c.value) << c.key;
    EXPECT_EQ(StoredText("Players\\Ann", "cardset"), "quorvel.cards");
    EXPECT_EQ(StoredText("Players\\Ann", "symbols"), "quorvel.cards");
    EXPECT_EQ(StoredText(nullptr, "player"), "Ann");

    // The next start finds the player.
    auto next = std::make_unique<kovOptions>();
    ASSERT_TRUE(next->Load());
    EXPECT_STREQ(next->player, "Ann");
}

TEST_F(OptionsKeysTest, PlayersKeepTheirOwnValues)
{
    options->SetPlayerName("Ann");
    options->climbmode = true;
    options->played = 9;
    options->SetSortColumn("icon");
    options->gameFrame = clRect(10, 20, 300, 400);
    options->SavePlayer();

    // Bob has only "recent": every other value is his default, not Ann's.
    {
        clPreferences key;
        ASSERT_TRUE(options->CreatePlayerKey(key, "Bob"));
        key.SetInt("recent", int32_t{7});
        key.Close();
    }
    options->SetPlayerName("Bob");
    ASSERT_TRUE(options->LoadPlayer());
    EXPECT_FALSE(options->climbmode);
    EXPECT_EQ(options->played, 5);
    EXPECT_EQ(options->recent, 7);
    EXPECT_STREQ(options->sort, "");

    options->SetPlayerName("Ann");
    ASSERT_TRUE(options->LoadPlayer());
    EXPECT_TRUE(options->climbmode);
    EXPECT_EQ(options->played, 9);
    EXPECT_STREQ(options->sort, "icon");
    EXPECT_EQ(options->gameFrame, clRect(10, 20, 300, 400));

    options->SetPlayerName("Nobody");
    options->played = 3;
    EXPECT_FALSE(options->LoadPlayer());
    EXPECT_EQ(options->played, 3) << "a missing player changes nothing";
    options->SetPlayerName("");
    EXPECT_FALSE(options->LoadPlayer());
}

TEST_F(OptionsKeysTest, DamagedValuesKeepUsableSettings)
{
    {
        clPreferences key;
        ASSERT_TRUE(options->CreatePlayerKey(key, "Cy"));
        key.SetInt("minsize", int32_t{9});
        key.SetInt("maxsize", int32_t{-1});
        key.SetString("played", "many"); // wrong type: the default stays
        key.SetInt("background", int32_t{77});
        key.SetBinary("position", "abc", 3); // too short for a frame
        key.SetString("name", std::string(200, 'x').c_str());
        key.SetInt("virtualwidth", int32_t{-5000}); // no table is that wide
        key.SetInt("page", int32_t{77});            // there are seven pages
        key.SetInt("timeout", int32_t{0});
        key.SetInt("virtualheight", int32_t{600}); // in range: kept
        key.Close();
    }
    options->SetPlayerName("Cy");
    platform::ScopedAlertSink alerts;
    ASSERT_TRUE(options->LoadPlayer());
    EXPECT_EQ(options->minsize, 0);
    EXPECT_EQ(options->maxsize, 0);
    EXPECT_EQ(options->played, 5);
    EXPECT_EQ(options->defaultBackground, 2);
    EXPECT_EQ(options->gameFrame, clRect());
    EXPECT_EQ(strlen(options->name), kovOptions::kNameSize - 1);
    EXPECT_EQ(options->virtualwidth, 720);
    EXPECT_EQ(options->page, 0);
    EXPECT_EQ(options->timeout, 15);
    EXPECT_EQ(options->virtualheight, 600);
    // The player hears once which settings were reset, in words, not keys; the long name was
    // only cut. The mended values are stored, so the next load is silent.
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative,
              "Some settings of the player \"Cy\" in the preferences could not be used and start "
              "again from their defaults: the number of Most Played games, the game window "
              "position, the card sizes, the background, the table width, the preferences page "
              "shown last and the online time-out.");
    EXPECT_EQ(Stored("Players\\Cy", "played"), 5);
    EXPECT_EQ(Stored("Players\\Cy", "virtualwidth"), 720);
    ASSERT_TRUE(options->LoadPlayer());
    EXPECT_EQ(alerts.Alerts().size(), 1u);
}

// The application's own values are mended as a player's are: named once, in words, and written
// back, so that the next start is silent; the usable ones are kept.
TEST_F(OptionsKeysTest, TheApplicationsOwnValuesThatCannotBeUsedAreNamedOnce)
{
    {
        clPreferences top;
        ASSERT_TRUE(top.CreateKey(nullptr));
        top.SetString("help", "yes");       // not a yes or no
        top.SetBool("quick", true);         // usable: kept
        top.SetBinary("position", "ab", 2); // too short for a frame
        top.SetInt("colors", int32_t{3});   // not a colour table
        top.Close();
    }
    platform::ScopedAlertSink alerts;
    options->LoadAppKeys();
    EXPECT_TRUE(options->quick);
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative,
              "Some settings in the preferences could not be used and start again from their "
              "defaults: the Help Center shown at start, the game list window position and the "
              "custom colours.");
    const auto help = platform::PreferenceStore::Application().CopyValue("help");
    ASSERT_TRUE(help.has_value());
    EXPECT_TRUE(help->is_boolean()) << "the mended value is stored";
    kovOptions again;
    again.LoadAppKeys();
    EXPECT_EQ(alerts.Alerts().size(), 1u) << "the next start is silent";
    EXPECT_TRUE(again.quick);
}

// The last player's name that cannot be read is told as what the player sees: another player
// plays, not the current player's settings reset.
TEST_F(OptionsKeysTest, ALastPlayerThatCannotBeReadIsToldAsTheChoiceOfPlayer)
{
    {
        clPreferences top;
        ASSERT_TRUE(top.CreateKey(nullptr));
        top.SetInt("player", int32_t{7});
        top.Close();
    }
    platform::ScopedAlertSink alerts;
    options->LoadAppKeys();
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].informative,
              "Some settings in the preferences could not be used and start again from their "
              "defaults: which player played last (the first player of the list plays now).");
}

// Replaces the preferences file with the text, as a damaged or edited file would be found at
// the next start.
void WritePreferencesFile(const std::string& text)
{
    platform::PreferenceStore& store = platform::PreferenceStore::Application();
    store.CopyValue("player");
    const std::string path = store.GetPath();
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    store.Reload();
}

// Answers the first-player question and notes how many messages had been shown by then.
struct NotingNameDialog : kovPlayerNameDialog {
    explicit NotingNameDialog(const platform::HeadlessAlertSink& shown) : alerts(shown) {}
    bool AskPlayerName(char* buffer, size_t size) override
    {
        alertsBefore = alerts.Alerts().size();
        ++asked;
        clString::Copy(buffer, size, "Cat");
        return true;
    }
    const platform::HeadlessAlertSink& alerts;
    size_t alertsBefore = 0;
    int asked = 0;
};

TEST_F(OptionsKeysTest, APlayerWhoseNameWasDamagedInTheFileStaysTheCurrentPlayer)
{
    // A bit flipped in the player's key, or in the name the file gives; another player, first
    // in the list, would otherwise take over with the other player's statistics left behind.
    const struct {
        const char* key;
        const char* named;
    } cases[] = {
        {"A\xFFn", "Ann"},
        {"Ann", "A\xFFn"},
        {"\xC3\xA9mile", "\xC3\xA9mile"}, // not damaged: found as it is
        {"C\xC3mile", "\xC3\xA9mile"},    // the damaged byte's neighbour still read as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        WritePreferencesFile(std::string(R"({"player": ")") + c.named +
                             R"(", "Players": {"Aaron": {"played": 3}, ")" + c.key +
                             R"(": {"played": 9}}})");
        platform::ScopedAlertSink alerts;
        auto loaded = std::make_unique<kovOptions>();
        ASSERT_TRUE(loaded->Load());
        const std::string whole = std::strchr(c.named, '\xFF') != nullptr ? c.key : c.named;
        EXPECT_EQ(std::string(loaded->player), whole);
        EXPECT_EQ(loaded->played, 9);
        EXPECT_EQ(Stored(("Players\\" + whole).c_str(), "played"), 9);
        EXPECT_EQ(loaded->PlayerNames(nullptr).size(), 2u);
    }
}

// One damaged file is told of in one message: the bytes the store mended (with the copy it
// kept) and the player's settings that start again from their defaults.
TEST_F(OptionsKeysTest, OneDamagedFileGivesOneMessage)
{
    WritePreferencesFile("{\"player\": \"Ann\", \"Players\": {\"B\xFFo\": {\"played\": 3}, "
                         "\"Ann\": {\"minsize\": 9, \"played\": 4}}}");
    platform::ScopedAlertSink alerts;
    auto loaded = std::make_unique<kovOptions>();
    ASSERT_TRUE(loaded->Load());
    EXPECT_STREQ(loaded->player, "Ann");
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_EQ(alerts.Alerts()[0].message, "The preferences were mended");
    const std::string& text = alerts.Alerts()[0].informative;
    EXPECT_NE(text.find("byte(s) that are not UTF-8 text"), std::string::npos) << text;
    EXPECT_NE(text.find(".bad"), std::string::npos) << text;
    EXPECT_NE(text.find("Some settings of the player \"Ann\""), std::string::npos) << text;
}

TEST_F(OptionsKeysTest, ANamedPlayerWithoutSettingsIsReportedWithTheFolderOfTheRecords)
{
    WritePreferencesFile(R"({"player": "Cat", "Players": {"Aaron": {"played": 3}}})");
    clDataFile::SetFolder("Larkspire");
    char folder[1024];
    ASSERT_TRUE(clDataFile::GetPath(folder, sizeof folder, "Cat"));
    std::filesystem::create_directories(folder);
    platform::ScopedAlertSink alerts;
    auto loaded = std::make_unique<kovOptions>();
    ASSERT_TRUE(loaded->Load());
    EXPECT_STREQ(loaded->player, "Aaron");
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find("\"Cat\" are kept in the folder \"" +
                                                  std::string(folder) + "\""),
              std::string::npos)
        << alerts.Alerts()[0].informative;
    std::filesystem::remove_all(folder);
}

TEST_F(OptionsKeysTest, AWrongValueWhereThePlayersSettingsBelongIsToldFirstInWords)
{
    const struct {
        const char* file;
        const char* words;
        int asked;
    } cases[] = {
        {R"({"player": "Cat", "Players": "Cat"})", "in the place of the list of players.", 1},
        {R"({"player": "Cat", "Players": {"Cat": "oops"}})",
         "in the place of the settings of the player \"Cat\".", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WritePreferencesFile(c.file);
        platform::ScopedAlertSink alerts;
        NotingNameDialog dialog(alerts);
        kovPlayerNameDialog* previous = kovOptions::SetNameDialog(&dialog);
        auto loaded = std::make_unique<kovOptions>();
        const bool started = loaded->Load();
        kovOptions::SetNameDialog(previous);
        ASSERT_TRUE(started);
        EXPECT_STREQ(loaded->player, "Cat");
        EXPECT_EQ(dialog.asked, c.asked);
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string& said = alerts.Alerts()[0].informative;
        EXPECT_NE(said.find(c.words), std::string::npos) << said;
        EXPECT_EQ(said.find("Players"), std::string::npos) << said;
        if (c.asked > 0) {
            EXPECT_EQ(dialog.alertsBefore, 1u) << "told before the name is asked";
        }
    }
}

TEST_F(OptionsKeysTest, NamesWithBackslashesStayOneLevel)
{
    options->SetPlayerName("A\\B");
    {
        clPreferences key;
        ASSERT_TRUE(options->CreateGameKey(key, "x\\y"));
        key.SetInt("Deal", int32_t{12});
        key.Close();
    }
    EXPECT_EQ(Stored("Players\\A%5CB\\x%5Cy", "Deal"), 12);
    EXPECT_FALSE(KeyExists("Players\\A"));
    {
        clPreferences key;
        ASSERT_TRUE(options->OpenGameKey(key, "x\\y"));
        int64_t deal = 0;
        key.GetInt("Deal", &deal);
        EXPECT_EQ(deal, 12);
        key.Close();
    }
    clPreferences missing;
    EXPECT_FALSE(options->OpenGameKey(missing, "other"));
    EXPECT_FALSE(options->OpenGameKey(missing, ""));
    EXPECT_FALSE(options->CreateGameKey(missing, nullptr));
    EXPECT_FALSE(options->CreateGameKey(missing, "", "Klondike"));
    // A name too long for a key path is refused, never cut.
    EXPECT_FALSE(options->CreateGameKey(missing, std::string(2000, 'g').c_str()));

    // The first stored player comes back with its own name.
    options->SavePlayer();
    auto other = std::make_unique<kovOptions>();
    ASSERT_TRUE(other->LoadFirstPlayer());
    EXPECT_STREQ(other->player, "A\\B");

    options->DeletePlayer("A\\B");
    EXPECT_FALSE(KeyExists("Players\\A%5CB"));
}

TEST_F(OptionsKeysTest, BackgroundsFollowTheGameKey)
{
    options->defaultColor = 0x111111;
    options->SetDefaultBackgroundImage("default.png");
    struct Case {
        int64_t kind; // current kind before loading
        bool reset;
        bool storedKind; // the game key holds "background" = 1
        int64_t expectKind;
        int64_t expectColour;
        const char* expectImage;
    };
    const Case cases[] = {
        {3, false, true, 1, 0x111111, "current.png"},  // tile: only the colour is reset
        {1, false, false, 1, 0x222222, "default.png"}, // solid: only the image is reset
        {2, true, false, 0, 0x111111, "default.png"},  // reset: the player's default
        {0, false, true, 1, 0x111111, "default.png"},
    };
    clPreferences key;
    ASSERT_TRUE(key.CreateKey("Players\\Ann\\Test"));
    for (const Case& c : cases) {
        if (c.storedKind)
            key.SetInt("background", int32_t{1});
        else
            key.DeleteValue("background");
        options->background = c.kind;
        options->color = 0x222222;
        options->SetBackgroundImage("current.png");
        options->LoadBackground(key, c.reset);
        EXPECT_EQ(options->background, c.expectKind) << c.kind;
        EXPECT_EQ(options->color, c.expectColour) << c.kind;
        EXPECT_STREQ(options->image, c.expectImage) << c.kind;
    }
    key.Close();

    clPreferences fade;
    ASSERT_TRUE(fade.CreateKey("Players\\Ann\\Fade"));
    options->SetFadeBackground(0x333333);
    options->SaveBackground(fade);
    fade.Close();
    EXPECT_EQ(Stored("Players\\Ann\\Fade", "background"), 2);
    EXPECT_EQ(Stored("Players\\Ann\\Fade", "color"), 0x333333);
    EXPECT_EQ(StoredText("Players\\Ann\\Fade", "image"), "(none)");
}

} // namespace
