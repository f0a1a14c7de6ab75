/*
 * Checks how the groups of the game catalogue are read from groups.xml, repaired, edited and
 * matched against games. The fixture fills the global catalogue with four games; a test then
 * writes a groups file, or lets LoadGroups make one, and compares the global group table with what
 * is on disk. The two may differ on purpose, because a group left without games is dropped from
 * the table but stays in the file. Membership rules are tested apart from the file, on group and
 * entry values built by hand. The catalogue has to be filled before a load, since groups are
 * resolved against it while they are read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/kovGameEntry.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "library/clDataFile.h"
#include "library/clXMLDocument.h"
#include "platform/Alert.h"
#include "support/DataFolderFixture.h"

namespace {

struct GameRow {
    const char* name;
    uint32_t icon;
    int32_t decks;
    bool isNew;
    bool popular;
};

// A small catalogue: Klondike, FreeCell, Spider (two decks) and Golf.
void SetCatalogue(const std::vector<GameRow>& rows)
{
    // Clearing before the resize gives freshly constructed records, so a flag set by an earlier
    // test, such as isNew, cannot survive.
    gGameInfoTable.clear();
    gGameInfoTable.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        kovGameInfo& g = gGameInfoTable[i];
        g.name.Set(rows[i].name);
        kovGameInfo::MakeBaseName(rows[i].name, &g.base);
        g.icon = rows[i].icon;
        g.decks = rows[i].decks;
        g.isNew = rows[i].isNew;
        g.popular = rows[i].popular;
        g.width = 10;
        g.height = 4;
    }
    // Both counts are equal, so the whole table passes as built-in games and none as custom ones.
    gGameInfoCount = static_cast<uint32_t>(rows.size());
    gBuiltInGameCount = gGameInfoCount;
}

// Tests address these rows by index: 0 Klondike, 1 FreeCell, 2 Spider, 3 Golf. The order also
// fixes the expected order of group members. The second column is the record icon, which is one
// less than the group icon that selects it.
const std::vector<GameRow> kCatalogue = {
    {"Klondike", 6, 1, false, true},
    {"FreeCell", 5, 1, false, false},
    {"Spider", 9, 2, false, true},
    {"Golf", 1, 1, false, false},
};

class GameGroupsTest : public testsupport::DataFolderFixture {
protected:
    // The folder name must be set before CreateFolder makes that folder. Search text and window
    // size are globals that tests change, so they are put back to known values here.
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        ASSERT_TRUE(clDataFile::CreateFolder(nullptr));
        SetCatalogue(kCatalogue);
        SetGameFilterText(nullptr);
        kovGameGroupFile::SetWindowSize(1440, 900);
    }
    // The group table, the search text and the catalogue outlive the fixture object, so they are
    // emptied by hand before the base class finishes.
    void TearDown() override
    {
        kovGameGroupFile::FreeGroups();
        SetGameFilterText(nullptr);
        gGameInfoTable.clear();
        gGameInfoCount = 0;
        gBuiltInGameCount = 0;
        DataFolderFixture::TearDown();
    }
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    static std::string DataPath(const char* name)
    {
        char path[1024];
        EXPECT_TRUE(clDataFile::MakePath(path, sizeof path, name, ""));
        return path;
    }
    // Replaces the whole file, byte for byte. A failed ASSERT_NE leaves only this helper; the
    // calling test runs on.
    static void WriteGroups(const std::string& text)
    {
        FILE* f = fopen(DataPath("groups.xml").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string ReadText(const std::string& path)
    {
        std::string text;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            fclose(f);
        }
        return text;
    }
    static bool Exists(const std::string& path) { return ReadText(path).size() > 0; }
    // Returns the names in the group's own order. An unknown group and a group without games both
    // give an empty list, so a test that must tell them apart also calls FindGroup.
    static std::vector<std::string> Members(const char* group)
    {
        std::vector<std::string> names;
        if (const kovGroupInfo* g = kovGameGroupFile::FindGroup(group))
            for (const kovGameInfo& game : g->games)
                names.push_back(game.name.GetString());
        return names;
    }
    // Parses the file afresh instead of asking the group table, so it counts groups that the table
    // dropped. FindElement has to move the cursor to the root first, because the groups are
    // counted below it. An unreadable file or another root counts as 0.
    static uint32_t GroupsInFile()
    {
        clXMLDocument doc;
        if (!doc.Load(DataPath("groups.xml").c_str()) || !doc.FindElement("QUORVEL"))
            return 0;
        return doc.CountElements("GROUP");
    }
};

TEST(GroupKeywords, EveryKeywordRoundTripsAndThePluralsStayApart)
{
    for (uint32_t i = 0; i < kFilterCount; ++i) {
        // 99 lies outside both keyword ranges, so a parser that reports success without storing an
        // index is caught.
        uint32_t index = 99;
        ASSERT_TRUE(kovGameGroupFile::ParseFilter(kovGameGroupFile::FilterKeyword(i), &index));
        EXPECT_EQ(index, i);
    }
    for (uint32_t i = 0; i <= 20; ++i) {
        uint32_t index = 99;
        ASSERT_TRUE(
            kovGameGroupFile::ParseGroupIcon(kovGameGroupFile::GroupIconKeyword(i), &index));
        EXPECT_EQ(index, i);
    }
    uint32_t index = 0;
    // Filters and icons have keywords that differ only by a final "s". A parser that accepted near
    // spellings would mix them up.
    EXPECT_FALSE(kovGameGroupFile::ParseFilter("twodeck", &index));
    EXPECT_FALSE(kovGameGroupFile::ParseGroupIcon("twodecks", &index));
    EXPECT_TRUE(kovGameGroupFile::ParseFilter("NotLost", &index));
    EXPECT_EQ(index, kFilterNotLost);
    // Letter case is ignored, and an unknown or null type becomes kGroupOther instead of an error.
    EXPECT_EQ(kovGameGroupFile::ParseType("FIXED"), kGroupFixed);
    EXPECT_EQ(kovGameGroupFile::ParseType("list"), kGroupOther);
    EXPECT_EQ(kovGameGroupFile::ParseType(nullptr), kGroupOther);
}

TEST_F(GameGroupsTest, AMissingFileIsReplacedByTheDefaultGroups)
{
    platform::ScopedAlertSink alerts;
    kovGameGroupFile::LoadGroups();
    // A missing file is the normal first start, so the player is not told; a damaged file does
    // raise an alert.
    EXPECT_TRUE(alerts.Alerts().empty());
    // 70 counts the groups written to disk. The table is shorter, because this small catalogue
    // leaves many default groups without a game.
    EXPECT_EQ(GroupsInFile(), 70u);
    const std::string text = ReadText(DataPath("groups.xml"));
    EXPECT_NE(text.find("version=\"1.1\""), std::string::npos);

    // The permanent groups come first, in order.
    ASSERT_GE(gGroupCount, 5u);
    const char* first[] = {"All Games", "Favorites", "Most Popular", "Most Played", "Most Recent"};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(gGroupTable[i].name, first[i]);
        EXPECT_TRUE(gGroupTable[i].permanent);
    }
    EXPECT_EQ(kovGameGroupFile::FindGroup("favorites")->type, kGroupFavorite);
    // Fixed groups list the catalogue's games by number; icon and rule groups by their rules.
    EXPECT_EQ(Members("Windows Games"),
              (std::vector<std::string>{"Klondike", "FreeCell", "Spider"}));
    // Having games does not switch a group on: this default group has three and still starts
    // disabled.
    EXPECT_FALSE(kovGameGroupFile::FindGroup("Windows Games")->enabled);
    EXPECT_EQ(Members("Klondike Type"), std::vector<std::string>{"Klondike"});
    EXPECT_EQ(Members("2 Deck Games"), std::vector<std::string>{"Spider"});
    // Members come in catalogue order, with two-deck Spider left out between FreeCell and Golf.
    EXPECT_EQ(Members("1 Deck Games"), (std::vector<std::string>{"Klondike", "FreeCell", "Golf"}));
    // Groups whose games are all missing are dropped from the table.
    EXPECT_EQ(kovGameGroupFile::FindGroup("Yukon Type"), nullptr);
    EXPECT_EQ(kovGameGroupFile::FindGroup("3 and 4 Deck Games [TPX]"), nullptr);
    // No game of the catalogue is new: "New Games" is kept but switched off.
    ASSERT_NE(kovGameGroupFile::FindGroup("New Games"), nullptr);
    EXPECT_FALSE(kovGameGroupFile::FindGroup("New Games")->enabled);
    EXPECT_NE(kovGameGroupFile::FindGroup("Not Lost"), nullptr);
    // Valid indexes end at gGroupCount - 1; the index just past them gives null.
    EXPECT_EQ(kovGameGroupFile::GetGroup(gGroupCount), nullptr);
}

TEST_F(GameGroupsTest, ADamagedFileIsKeptAsideAndTheDefaultsUsed)
{
    // Three kinds of damage: text that is no XML, XML with a foreign root, and the right root
    // without a single group. The last one parses well but is treated as damaged too.
    const char* damaged[] = {
        "this is not xml at all",
        "<OTHER><GROUP name=\"Mine\"/></OTHER>",
        "<QUORVEL version=\"1.1\"></QUORVEL>",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        WriteGroups(text);
        // A new sink for each pass makes the expected count one alert per damaged file, not a
        // running total.
        platform::ScopedAlertSink alerts;
        kovGameGroupFile::LoadGroups();
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_NE(alerts.Alerts()[0].informative.find("groups.xml.bad"), std::string::npos);
        EXPECT_EQ(GroupsInFile(), 70u);
        EXPECT_NE(kovGameGroupFile::FindGroup("All Games"), nullptr);
    }
    // Each damaged file kept under a name of its own, none overwritten.
    EXPECT_EQ(ReadText(DataPath("groups.xml.bad")), damaged[0]);
    EXPECT_EQ(ReadText(DataPath("groups.xml.bad2")), damaged[1]);
    EXPECT_EQ(ReadText(DataPath("groups.xml.bad3")), damaged[2]);
}

TEST_F(GameGroupsTest, AnOlderFileGetsNewGamesFromTheNextLoadOn)
{
    WriteGroups("<QUORVEL version=\"1.0\">"
                "<GROUP name=\"All Games\" type=\"dynamic\" filter=\"allgames\"/>"
                "</QUORVEL>");
    platform::ScopedAlertSink alerts;
    ASSERT_NE(kovGameGroupFile::LoadGroupList("groups.xml"), nullptr);
    // The added group is in the file but not yet in the table: one group was read, two are stored.
    // The version is raised to 1.1 in the same step.
    EXPECT_EQ(gGroupCount, 1u);
    EXPECT_EQ(GroupsInFile(), 2u);
    const std::string text = ReadText(DataPath("groups.xml"));
    EXPECT_NE(text.find("version=\"1.1\""), std::string::npos);

    // The second load reads the file as the first one rewrote it, and so finds both groups.
    ASSERT_NE(kovGameGroupFile::LoadGroupList("groups.xml"), nullptr);
    ASSERT_EQ(gGroupCount, 2u);
    EXPECT_EQ(gGroupTable[1].name, "New Games");
    EXPECT_EQ(gGroupTable[1].filter, kFilterNewGames);
    EXPECT_TRUE(alerts.Alerts().empty());

    // An existing "New Games" list becomes the dynamic group, its listed games dropped.
    WriteGroups("<QUORVEL><GROUP name=\"new games\" type=\"fixed\" enabled=\"no\">"
                "<GAME name=\"Golf\"/></GROUP></QUORVEL>");
    // Without a new game in the catalogue the group would be switched off on loading, and the
    // check of enabled below could not tell whether enabled="no" had been overridden.
    gGameInfoTable[0].isNew = true;
    ASSERT_NE(kovGameGroupFile::LoadGroupList("groups.xml"), nullptr);
    // The old element is converted in place, not joined by a second one, so table and file both
    // hold one group. Unlike an added group, it shows its new type in this same load.
    ASSERT_EQ(gGroupCount, 1u);
    EXPECT_EQ(gGroupTable[0].type, kGroupDynamic);
    EXPECT_TRUE(gGroupTable[0].enabled);
    EXPECT_EQ(gGroupTable[0].gameCount, 0u);
    EXPECT_EQ(GroupsInFile(), 1u);
}

TEST_F(GameGroupsTest, GroupsAreReadByTheirTypeAndGames)
{
    // Only the last two groups reach the table. The first has no name, the second lists no known
    // game, and the third is automatic with an icon that no catalogue game has. A dynamic group
    // stays even when empty, because its games depend on the player's records.
    WriteGroups(R"(<QUORVEL version="1.1">
        <GROUP type="fixed"><GAME name="Golf"/></GROUP>
        <GROUP name="Unknown Only" type="fixed"><GAME name="Nosuch"/></GROUP>
        <GROUP name="Empty Automatic" type="automatic" icon="yukon"/>
        <GROUP name="Empty Dynamic" type="dynamic" filter="notwon" enabled="F"/>
        <GROUP name="Mine" type="list" permanent="yes" filter="bogus" icon="SPIDER">
            <GAME name="golf"/><GAME name="Nosuch"/><GAME name="KLONDIKE"/></GROUP>
    </QUORVEL>)");
    ASSERT_NE(kovGameGroupFile::LoadGroupList("groups.xml"), nullptr);
    ASSERT_EQ(gGroupCount, 2u);
    EXPECT_EQ(gGroupTable[0].name, "Empty Dynamic");
    EXPECT_FALSE(gGroupTable[0].enabled);
    EXPECT_EQ(gGroupTable[0].filter, kFilterNotWon);
    const kovGroupInfo& mine = gGroupTable[1];
    EXPECT_EQ(mine.type, kGroupOther);
    EXPECT_TRUE(mine.enabled);
    EXPECT_TRUE(mine.permanent);
    // An unknown filter keyword falls back to kFilterNone and does not cost the group its place.
    EXPECT_EQ(mine.filter, kFilterNone);
    // The group icon is 10 where Spider's record icon is 9, the same offset of one as in the
    // matching rule.
    EXPECT_EQ(mine.icon, 10u);
    // The file's order is kept, Golf before Klondike, although the catalogue has them the other
    // way round. Nosuch is skipped, and letter case matters neither for games nor for the group
    // name.
    EXPECT_EQ(Members("mine"), (std::vector<std::string>{"Golf", "Klondike"}));
    // The dropped groups stay in the file.
    EXPECT_EQ(GroupsInFile(), 5u);
}

TEST_F(GameGroupsTest, NewGamesStaysOnOnlyWithANewGame)
{
    const std::string text = "<QUORVEL version=\"1.1\"><GROUP name=\"New Games\" "
                             "type=\"dynamic\" filter=\"newgames\"/></QUORVEL>";
    for (bool anyNew : {false, true}) {
        gGameInfoTable[2].isNew = anyNew;
        // Written again in each pass, so the second load does not depend on what the first may
        // have stored.
        WriteGroups(text);
        ASSERT_NE(kovGameGroupFile::LoadGroupList("groups.xml"), nullptr);
        ASSERT_EQ(gGroupCount, 1u);
        EXPECT_EQ(gGroupTable[0].enabled, anyNew);
    }
}

TEST_F(GameGroupsTest, CardSizeClassesFromTheWindowAndTheLayout)
{
    // The card size is the window divided by the layout in whole numbers: 1440 / 7 is 205 and 900
    // / 4 is 225. Class 1 stands for the largest cards and class 5 for the smallest. A layout with
    // 0 columns cannot be divided by, and has to give class 1.
    struct Case {
        int32_t windowWidth, windowHeight, columns, rows;
        uint32_t expected;
    } cases[] = {
        {1440, 900, 7, 4, 1},  // 205 x 225
        {1000, 700, 10, 4, 3}, // 100 x 175
        {688, 432, 13, 5, 5},  // 52 x 86
        {1210, 644, 10, 4, 2}, // 121 x 161
        {720, 388, 10, 4, 4},  // 72 x 97
        {1440, 900, 0, 4, 1},  // no layout: never a small-card game
    };
    for (const Case& c : cases) {
        // The window size is global state that GetCardSizeClass reads, so it must be set before
        // each call.
        kovGameGroupFile::SetWindowSize(c.windowWidth, c.windowHeight);
        kovGameInfo game;
        game.width = c.columns;
        game.height = c.rows;
        EXPECT_EQ(kovGameGroupFile::GetCardSizeClass(&game), c.expected)
            << c.windowWidth << "x" << c.windowHeight << " " << c.columns << "x" << c.rows;
    }
}

TEST_F(GameGroupsTest, MembershipByRulesAndByThePlayersRecords)
{
    kovGameInfo& klondike = gGameInfoTable[0];
    kovGameInfo& spider = gGameInfoTable[2];
    auto group = [](uint32_t type, uint32_t filter, uint32_t icon) {
        kovGroupInfo g;
        g.type = type;
        g.filter = filter;
        g.icon = icon;
        return g;
    };
    // Icon k admits record icon k - 1 only; icon 0 admits every game.
    const kovGroupInfo klondikeType = group(kGroupAutomatic, 0, 7);
    EXPECT_TRUE(kovGameGroupFile::MatchesRules(&klondikeType, &klondike));
    EXPECT_FALSE(kovGameGroupFile::MatchesRules(&klondikeType, &spider));
    const kovGroupInfo popular = group(kGroupDynamic, kFilterMostPopular, 0);
    EXPECT_TRUE(kovGameGroupFile::MatchesRules(&popular, &spider));
    EXPECT_FALSE(kovGameGroupFile::MatchesRules(&popular, &gGameInfoTable[1]));
    // Icon 0 leaves the decision to the filter alone: Spider has two decks and Klondike one.
    const kovGroupInfo many = group(kGroupAutomatic, kFilterMultipleDecks, 0);
    EXPECT_TRUE(kovGameGroupFile::MatchesRules(&many, &spider));
    EXPECT_FALSE(kovGameGroupFile::MatchesRules(&many, &klondike));
    // The player's filters need the game list's records.
    const kovGroupInfo notLost = group(kGroupDynamic, kFilterNotLost, 0);
    // A bare catalogue record carries no play counts, so IsMember answers false even though a game
    // never played would count as not lost. ListsGame below gets an entry with the counts.
    EXPECT_FALSE(kovGameGroupFile::IsMember(&notLost, &klondike));
    EXPECT_FALSE(kovGameGroupFile::IsMember(&notLost, nullptr));

    // A game is lost when it was played more often than won, so 2 played and 2 won is not lost,
    // nor is 0 and 0. Climb games count as played: 0 normal games and 3 climb games fail
    // kFilterNotPlayed.
    struct Case {
        uint32_t filter;
        uint32_t played, won, climbGames;
        bool favorite;
        bool expected;
    } cases[] = {
        {kFilterNotLost, 2, 2, 0, false, true},    {kFilterNotLost, 2, 1, 0, false, false},
        {kFilterNotLost, 0, 0, 0, false, true},    {kFilterNotPlayed, 0, 0, 0, false, true},
        {kFilterNotPlayed, 0, 0, 3, false, false}, {kFilterNotWon, 3, 0, 0, false, true},
        {kFilterNotWon, 3, 1, 0, false, false},    {kFilterFavorites, 0, 0, 0, true, true},
        {kFilterFavorites, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        kovGameEntry entry;
        entry.game = &klondike;
        entry.gamesPlayed = c.played;
        entry.victories = c.won;
        entry.climbGames = c.climbGames;
        entry.favorite = c.favorite;
        const kovGroupInfo g = group(kGroupDynamic, c.filter, 0);
        EXPECT_EQ(kovGameGroupFile::ListsGame(&g, &entry), c.expected)
            << kovGameGroupFile::FilterKeyword(c.filter) << " " << c.played << "/" << c.won;
    }
}

TEST_F(GameGroupsTest, TheSearchTextHidesGamesFromEveryGroup)
{
    kovGroupInfo all;
    all.type = kGroupDynamic;
    all.filter = kFilterAllGames;
    all.permanent = true;
    kovGroupInfo listed;
    listed.type = kGroupFixed;
    // The group holds copies of the records while the entries point into the table, so a listed
    // game cannot be recognised by its address.
    listed.games = {gGameInfoTable[0], gGameInfoTable[2]};
    kovGameEntry klondike{&gGameInfoTable[0]};
    kovGameEntry spider{&gGameInfoTable[2]};
    // The text may match inside a name and in another letter case: "OND" is found in Klondike but
    // not in Spider. Even the permanent group of all games obeys it.
    SetGameFilterText("OND");
    EXPECT_TRUE(kovGameGroupFile::ListsGame(&all, &klondike));
    EXPECT_FALSE(kovGameGroupFile::ListsGame(&all, &spider));
    EXPECT_TRUE(kovGameGroupFile::ListsGame(&listed, &klondike));
    EXPECT_FALSE(kovGameGroupFile::ListsGame(&listed, &spider));
    SetGameFilterText(nullptr);
    EXPECT_TRUE(kovGameGroupFile::ListsGame(&listed, &spider));
    // An automatic group lists only its own games.
    kovGroupInfo automatic;
    automatic.type = kGroupAutomatic;
    EXPECT_FALSE(kovGameGroupFile::ListsGame(&automatic, &spider));
    // An entry that has no game is refused by the group that otherwise takes everything.
    kovGameEntry none;
    EXPECT_FALSE(kovGameGroupFile::ListsGame(&all, &none));
}

TEST_F(GameGroupsTest, FixedGroupWriterTakesNumbersAndNames)
{
    // 0x0B is 11 (FreeCell), 026 octal is 22 (Spider); unknown names and numbers add nothing.
    clXMLDocument doc;
    doc.AddElement("QUORVEL");
    // Blanks and commas both separate items. The numbers are not catalogue positions: 1 gives
    // Klondike, while 2 and 999 add nothing.
    kovGameGroupFile::WriteFixedGroup(&doc, "Picked", "1 0x0B 026 2 999,Golf,Nosuch", true);
    std::string text;
    ASSERT_TRUE(doc.WriteText(text));
    EXPECT_NE(text.find("type=\"fixed\""), std::string::npos);
    // An enabled group is written without the attribute, which works because a group lacking it is
    // read as enabled.
    EXPECT_EQ(text.find("enabled"), std::string::npos);
    // The table is built straight from the document in memory, so no groups file is needed.
    ASSERT_NE(kovGameGroupFile::ReadGroupTable(&doc), nullptr);
    EXPECT_EQ(Members("Picked"),
              (std::vector<std::string>{"Klondike", "FreeCell", "Spider", "Golf"}));
}

TEST_F(GameGroupsTest, TheEditorChangesTheFileAndTheTableFollows)
{
    // Open needs an existing file, and LoadGroups creates one with the default groups.
    kovGameGroupFile::LoadGroups();
    kovGameGroupFile editor;
    ASSERT_TRUE(editor.Open());
    // The new group becomes the current one, and the game calls that follow act on it.
    editor.AddGroup("Mine");
    EXPECT_TRUE(editor.IsEnabled());
    editor.AddGame("Golf");
    editor.AddGame("Spider");
    editor.AddGame("Klondike");
    editor.RemoveGame("SPIDER");
    EXPECT_TRUE(editor.HasGame("golf"));
    EXPECT_FALSE(editor.HasGame("Spider"));
    ASSERT_EQ(editor.GetGameCount(), 2u);
    // Indexes close up after a removal: with Spider gone, Klondike moves from 2 to 1, and 2 is
    // past the end.
    EXPECT_STREQ(editor.GetGameName(1), "Klondike");
    EXPECT_EQ(editor.GetGameName(2), nullptr);
    editor.SetEnabled(false);
    // Save also rebuilds the group table, so FindGroup sees the change without another load.
    editor.Save();
    ASSERT_NE(kovGameGroupFile::FindGroup("Mine"), nullptr);
    EXPECT_FALSE(kovGameGroupFile::FindGroup("Mine")->enabled);
    EXPECT_EQ(Members("Mine"), (std::vector<std::string>{"Golf", "Klondike"}));

    ASSERT_TRUE(editor.SelectGroup("mine"));
    EXPECT_FALSE(editor.IsEnabled());
    editor.RemoveAllGames();
    EXPECT_EQ(editor.GetGameCount(), 0u);
    editor.RemoveGroup("Mine");
    EXPECT_FALSE(editor.SelectGroup("Mine"));
    // The first group is current again.
    ASSERT_TRUE(editor.SelectGroup("All Games"));
    editor.Save();
    EXPECT_EQ(kovGameGroupFile::FindGroup("Mine"), nullptr);
    EXPECT_EQ(GroupsInFile(), 70u);

    kovGameGroupFile missing;
    remove(DataPath("groups.xml").c_str());
    // Open reports the missing file and, unlike LoadGroups, does not replace it with defaults.
    EXPECT_FALSE(missing.Open());
}

} // namespace
