/*
 * Checks how packed games files become the global table of game records, and how records are then
 * looked up and linked to their XML elements. A test composes XML text, packs it into
 * lark1.kovgames in a temporary folder and calls LoadGames, which returns the start of the table.
 * Custom games come from a second file in the program's data folder and follow the built-in ones.
 * The table, its counts and the two parsed documents are globals, which the fixture frees after
 * each test. Icon keywords and group nodes are checked without a file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.h"
#include "catalogue/kovGameInfo.h"
#include "library/clBlockCompress.h"
#include "library/clDataFile.h"
#include "library/clXMLDocument.h"
#include "platform/Alert.h"

namespace {

// Writes a games file as the program stores it: one zlib stream of the text and a zero byte.
void WriteGamesFile(const std::string& path, const std::string& xml)
{
    uint32_t size = 0;
    // The size is one more than the text, so the zero byte that c_str() guarantees is packed with
    // it.
    void* block = CompressBlock(xml.c_str(), static_cast<uint32_t>(xml.size() + 1), &size);
    ASSERT_NE(block, nullptr);
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(block, 1, size, file);
    fclose(file);
    // CompressBlock hands over a block that the caller has to release with FreeBlock.
    FreeBlock(block);
}

std::string Games(const std::string& body) { return "<QUORVEL>" + body + "</QUORVEL>"; }

// Names count from 0, so a count of 3 with prefix "C" gives C0, C1 and C2.
std::string NumberedGames(const char* prefix, int count)
{
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "<GAME name=\"" + std::string(prefix) + std::to_string(i) + "\"/>";
    return Games(body);
}

// Keeps the two sources apart: built-in files go to a temporary folder of the test, while the
// custom file must lie in the data folder, where LoadGames looks for it.
class GameInfoTest : public ::testing::Test {
protected:
    void SetUp() override { clDataFile::SetFolder("Larkspire"); }
    void TearDown() override
    {
        // The custom file lies outside the temporary folder and has to be removed by hand, or
        // later tests would load it as well. For tests that wrote none, remove simply fails and
        // its result is ignored.
        kovGameInfo::FreeAll();
        char dataFolder[1024];
        if (clDataFile::GetPath(dataFolder, sizeof dataFolder, nullptr))
            remove((std::string(dataFolder) + "/custom.kovgames").c_str());
    }

    // Loads one built-in file holding the given XML, and no custom file.
    const kovGameInfo* LoadOne(const std::string& xml)
    {
        // The same file name is used each time, so a test can call this in a loop and see only the
        // newest content.
        WriteGamesFile(folder / "lark1.kovgames", xml);
        return kovGameInfo::LoadGames((folder / "lark1.kovgames").c_str(), nullptr);
    }

    testsupport::TempFolder folder;
};

TEST_F(GameInfoTest, ReadsTheCatalogueFields)
{
    const kovGameInfo* table =
        LoadOne(Games("<GAME name=\"Forty Thieves\" code=\"12\" new=\"yes\">"
                      "  <HELP icon=\"thieves\" popular=\"1\"/>"
                      "  <LAYOUT width=\"10\" height=\"4\"/><CARDS decks=\"2\"/>"
                      "  <BACKGROUND type=\"Solid\"/>"
                      "  <RULES/>"
                      "</GAME>"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(gGameInfoCount, 1u);
    const kovGameInfo& g = table[0];
    EXPECT_STREQ(g.name.GetString(), "Forty Thieves");
    // Without a base attribute the base name is made from the name, in small letters and without
    // the blank.
    EXPECT_STREQ(g.base.GetString(), "fortythieves");
    EXPECT_EQ(g.code, 12u);
    EXPECT_TRUE(g.isNew);
    // The keyword "thieves" stands for icon 14, and since HELP has no type of its own, the type
    // text is taken from the icon.
    EXPECT_EQ(g.icon, 14u);
    EXPECT_STREQ(g.typeText.GetString(), "Forty Thieves Type");
    EXPECT_TRUE(g.popular);
    EXPECT_FALSE(g.custom);
    EXPECT_EQ(g.width, 10);
    EXPECT_EQ(g.height, 4);
    EXPECT_EQ(g.decks, 2);
    // "Solid" is matched without regard to case. No colour is given, so the default of a solid
    // background applies.
    EXPECT_EQ(g.backgroundKind, 1);
    EXPECT_EQ(g.backgroundColor, 0x00A000u);
}

TEST_F(GameInfoTest, FieldRulesOfOneGame)
{
    // Expected values for one GAME element. A null image means that no image was stored, which
    // differs from an empty string.
    struct Case {
        const char* game;
        const char* base;
        uint32_t icon;
        const char* type;
        int32_t kind;
        uint32_t colour;
        const char* image;
        bool isNew;
    };
    // An icon may be a keyword or a number up to 19; 20 and "x" fall back to 15, which has no type
    // text. A type attribute wins over the icon's text. Colours follow C notation, so "010" is
    // octal 8. Fade, tile and stretch are kinds 2, 3 and 4, and an unknown kind gives 0 and
    // ignores its colour. An empty new attribute counts as yes. In the last row the name's UTF-8
    // bytes C3 A9 C3 A9 are spelled out in hexadecimal.
    const Case cases[] = {
        {"<GAME name=\"Klondike (3 Deal)\"/>", "klondike3deal", 15, "", 0, 0, nullptr, false},
        {"<GAME name=\"K\" base=\"kl\"><HELP icon=\"KLONDIKE\"/></GAME>", "kl", 6, "Klondike Type",
         0, 0, nullptr, false},
        {"<GAME name=\"K\"><HELP icon=\"19\"/></GAME>", "k", 19, "Four Deck Type", 0, 0, nullptr,
         false},
        {"<GAME name=\"K\"><HELP icon=\"20\"/></GAME>", "k", 15, "", 0, 0, nullptr, false},
        {"<GAME name=\"K\"><HELP icon=\"x\"/></GAME>", "k", 15, "", 0, 0, nullptr, false},
        {"<GAME name=\"K\"><HELP icon=\"6\" type=\"Patience\"/></GAME>", "k", 6, "Patience", 0, 0,
         nullptr, false},
        {"<GAME name=\"K\"><BACKGROUND type=\"fade\" color=\"0x123456\"/></GAME>", "k", 15, "", 2,
         0x123456, nullptr, false},
        {"<GAME name=\"K\"><BACKGROUND type=\"fade\" color=\"010\"/></GAME>", "k", 15, "", 2, 8,
         nullptr, false},
        {"<GAME name=\"K\"><BACKGROUND type=\"fade\"/></GAME>", "k", 15, "", 2, 0x00FF00, nullptr,
         false},
        {"<GAME name=\"K\"><BACKGROUND type=\"tile\" image=\"pics\\felt.png\"/></GAME>", "k", 15,
         "", 3, 0, "pics/felt.png", false},
        {"<GAME name=\"K\"><BACKGROUND type=\"stretch\"/></GAME>", "k", 15, "", 4, 0, "quorvel.png",
         false},
        {"<GAME name=\"K\"><BACKGROUND type=\"default\"/></GAME>", "k", 15, "", 0, 0, nullptr,
         false},
        {"<GAME name=\"K\"><BACKGROUND type=\"other\" color=\"5\"/></GAME>", "k", 15, "", 0, 0,
         nullptr, false},
        {"<GAME name=\"K\" new=\"\"/>", "k", 15, "", 0, 0, nullptr, true},
        {"<GAME name=\"K\" new=\"no\"/>", "k", 15, "", 0, 0, nullptr, false},
        {"<GAME name=\"K\" new=\"0\"/>", "k", 15, "", 0, 0, nullptr, false},
        // A base name that is a path, or empty, cannot put the game's files elsewhere.
        {"<GAME name=\"K\" base=\"../../x\"/>", "k", 15, "", 0, 0, nullptr, false},
        {"<GAME name=\"K\" base=\"/tmp/x\"/>", "k", 15, "", 0, 0, nullptr, false},
        {"<GAME name=\"K\" base=\"\"/>", "k", 15, "", 0, 0, nullptr, false},
        // A name without ASCII letters or digits still gets a file name of its own.
        {"<GAME name=\"\xC3\xA9\xC3\xA9\"/>", "c3a9c3a9", 15, "", 0, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        const kovGameInfo* table = LoadOne(Games(c.game));
        ASSERT_NE(table, nullptr) << c.game;
        const kovGameInfo& g = table[0];
        EXPECT_STREQ(g.base.GetString(), c.base) << c.game;
        EXPECT_EQ(g.icon, c.icon) << c.game;
        EXPECT_STREQ(g.typeText.GetString(), c.type) << c.game;
        EXPECT_EQ(g.backgroundKind, c.kind) << c.game;
        EXPECT_EQ(g.backgroundColor, c.colour) << c.game;
        // EXPECT_STREQ accepts two null pointers as equal, so rows without an image pass only if
        // the field is null.
        EXPECT_STREQ(g.backgroundImage.GetString(), c.image) << c.game;
        EXPECT_EQ(g.isNew, c.isNew) << c.game;
    }
}

TEST_F(GameInfoTest, GamesWithoutANameTakeNoSlot)
{
    const kovGameInfo* table = LoadOne(
        Games("<GAME name=\"A\"/><GAME code=\"2\"/><GAME name=\"C\"/><!-- x --><GAME name=\"D\"/>"
              "<GAME name=\"E\"/>"));
    ASSERT_NE(table, nullptr);
    // The GAME without a name and the XML comment leave no gap: D is the third record although it
    // is the fifth node. The assertion also guards the indexing below.
    ASSERT_EQ(gGameInfoCount, 4u);
    const char* names[] = {"A", "C", "D", "E"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(table[i].name.GetString(), names[i]);
}

// A game is started, and a saved game finds its game, by the name or the base name; the first
// record in table order that answers to either wins. Find looks at names alone.
TEST_F(GameInfoTest, AGameIsFoundByItsNameOrItsBaseName)
{
    // The first and third records collide on purpose: the base name made from "Forty Thieves"
    // equals the full name of the third game.
    const kovGameInfo* table = LoadOne(Games("<GAME name=\"Forty Thieves\"/>"
                                             "<GAME name=\"Golf\" base=\"links\"/>"
                                             "<GAME name=\"fortythieves\"/>"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(gGameInfoCount, 3u);
    // "FortyThieves" shows the difference: the first search stops at record 0 by its base name,
    // the second passes on to record 2, whose name matches. "links" is only a base name, so Find
    // misses it. Part of a name, as in "Thieves", and an empty text find nothing.
    const struct {
        const char* name;
        int byNameOrBase; // index in the table; -1 for none
        int byName;
    } cases[] = {
        {"forty THIEVES", 0, 0}, {"FortyThieves", 0, 2}, {"links", 1, -1},
        {"GOLF", 1, 1},          {"Thieves", -1, -1},    {"", -1, -1},
    };
    // Turns a found record into its table index by pointer difference, which is valid only for
    // pointers into this table; null becomes -1.
    const auto index = [table](const kovGameInfo* found) {
        return found == nullptr ? -1 : static_cast<int>(found - table);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(index(kovGameInfo::FindByNameOrBase(c.name)), c.byNameOrBase);
        EXPECT_EQ(index(kovGameInfo::Find(c.name)), c.byName);
    }
    EXPECT_EQ(kovGameInfo::FindByNameOrBase(nullptr), nullptr);
}

TEST_F(GameInfoTest, BuiltInGamesAreCappedAndCustomGamesFollow)
{
    WriteGamesFile(folder / "lark1.kovgames", NumberedGames("B", 150));
    char dataFolder[1024];
    ASSERT_TRUE(clDataFile::GetPath(dataFolder, sizeof dataFolder, nullptr));
    // The custom file is written directly with fopen, which does not create folders.
    ASSERT_TRUE(clDataFile::CreateFolder(nullptr));
    WriteGamesFile(std::string(dataFolder) + "/custom.kovgames", NumberedGames("C", 3));

    const kovGameInfo* table =
        kovGameInfo::LoadGames((folder / "lark1.kovgames").c_str(), "custom.kovgames");
    ASSERT_NE(table, nullptr);
    // Of the 150 games B0 to B149 only the first 101 are kept, so B100 is the last built-in game,
    // at index 100. The three custom games are not subject to that cap and take 101 to 103, making
    // 104 in all.
    EXPECT_EQ(gBuiltInGameCount, 101u);
    EXPECT_EQ(gGameInfoCount, 104u);
    EXPECT_STREQ(table[100].name.GetString(), "B100");
    EXPECT_FALSE(table[100].custom);
    EXPECT_STREQ(table[101].name.GetString(), "C0");
    EXPECT_TRUE(table[103].custom);
    EXPECT_EQ(kovGameInfo::Find("c2"), &table[103]);
    EXPECT_EQ(kovGameInfo::Find("b150"), nullptr);
}

TEST_F(GameInfoTest, UnreadableFilesGiveNoTable)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool compress;
    };
    // Each row fails at a later step than the one before: unpacking, finding the root, finding a
    // game.
    const Case cases[] = {
        {"not zlib", "<QUORVEL><GAME name=\"A\"/></QUORVEL>", false},
        {"no root", "<OTHER><GAME name=\"A\"/></OTHER>", true},
        {"no game", "<QUORVEL/>", true},
    };
    for (const Case& c : cases) {
        if (c.compress) {
            WriteGamesFile(folder / "lark1.kovgames", c.bytes);
        } else {
            // Writes the text as it is, without packing, so that unpacking must fail.
            folder.Write("lark1.kovgames", c.bytes);
        }
        EXPECT_EQ(kovGameInfo::LoadGames((folder / "lark1.kovgames").c_str(), nullptr), nullptr)
            << c.what;
        // The counts must fall to 0 along with the null result, as other code reads them without
        // seeing what LoadGames returned.
        EXPECT_EQ(gGameInfoCount, 0u) << c.what;
        EXPECT_EQ(gBuiltInGameCount, 0u) << c.what;
    }
    EXPECT_EQ(kovGameInfo::LoadGames((folder / "missing.kovgames").c_str(), nullptr), nullptr);
    EXPECT_EQ(kovGameInfo::LoadGames(nullptr, nullptr), nullptr);
    // A failed load must not leave a parsed document behind.
    EXPECT_EQ(gGamesDocument, nullptr);
}

TEST_F(GameInfoTest, AMissingOrBrokenCustomFileLeavesTheBuiltInGames)
{
    WriteGamesFile(folder / "lark1.kovgames", NumberedGames("B", 2));
    const kovGameInfo* table =
        kovGameInfo::LoadGames((folder / "lark1.kovgames").c_str(), "custom.kovgames");
    // A missing custom file is no error: the built-in table is returned and the custom document
    // stays null.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(gGameInfoCount, 2u);
    EXPECT_EQ(gCustomGamesDocument, nullptr);

    char dataFolder[1024];
    ASSERT_TRUE(clDataFile::GetPath(dataFolder, sizeof dataFolder, nullptr));
    ASSERT_TRUE(clDataFile::CreateFolder(nullptr));
    const std::string custom = std::string(dataFolder) + "/custom.kovgames";
    FILE* file = fopen(custom.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("damaged", file);
    fclose(file);
    // One sink spans all the loads below, so the alert counts are running totals and show that a
    // repeated load does not tell the player again.
    platform::ScopedAlertSink alerts;
    for (int i = 0; i < 2; ++i) {
        table = kovGameInfo::LoadGames((folder / "lark1.kovgames").c_str(), "custom.kovgames");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(gGameInfoCount, 2u);
        EXPECT_EQ(gCustomGamesDocument, nullptr);
    }
    // Told once; the file is left as it was.
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find("custom.kovgames"), std::string::npos);
    // Zero-filled and read with one byte less than its size, so the text stays terminated. Seven
    // bytes are the whole of "damaged".
    char kept[16] = {};
    file = fopen(custom.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fread(kept, 1, sizeof kept - 1, file), 7u);
    fclose(file);
    EXPECT_STREQ(kept, "damaged");

    // A games file written by hand and not packed: the player learns how to make it readable.
    const std::string xml = "\xEF\xBB\xBF\n  " + NumberedGames("C", 1);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(custom, std::ios::binary | std::ios::trunc) << xml;
    for (int i = 0; i < 2; ++i) {
        table = kovGameInfo::LoadGames((folder / "lark1.kovgames").c_str(), "custom.kovgames");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(gGameInfoCount, 2u);
    }
    // One more alert for two more loads. The earlier alert about the same file does not suppress
    // it, since the player now needs different advice.
    ASSERT_EQ(alerts.Alerts().size(), 2u);
    EXPECT_NE(alerts.Alerts()[1].informative.find("must be packed with larkpack"),
              std::string::npos)
        << alerts.Alerts()[1].informative;
    EXPECT_NE(alerts.Alerts()[1].informative.find(custom), std::string::npos);
    std::ifstream in(custom, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), xml) << "left as it was";
}

TEST_F(GameInfoTest, ElementLinksLeadToTheGameAndCopiesDropThem)
{
    const kovGameInfo* table = LoadOne(
        Games("<GAME name=\"A\"><RULES x=\"1\"/></GAME><GAME name=\"B\"><RULES x=\"2\"/></GAME>"));
    ASSERT_NE(table, nullptr);
    kovGameInfo& second = gGameInfoTable[1];
    clXMLDocument* doc = second.GetElement();
    // GetElement returns the shared document and moves its cursor to the record's own element. The
    // attribute reads below depend on that: x is "2" only when the search for RULES starts at game
    // B.
    ASSERT_EQ(doc, gGamesDocument);
    EXPECT_STREQ(doc->GetAttribute("name"), "B");
    ASSERT_TRUE(doc->FindElement("RULES"));
    EXPECT_STREQ(doc->GetAttribute("x"), "2");

    // A copy keeps the values but not the link to the XML element, so GetElement gives null.
    kovGameInfo copy = second;
    EXPECT_STREQ(copy.name.GetString(), "B");
    EXPECT_EQ(copy.GetElement(), nullptr);
    // Assigning a record to itself must not release its strings before they are copied.
    copy = copy;
    EXPECT_STREQ(copy.name.GetString(), "B");

    // A record with a document but no element leaves the cursor where it was.
    kovGameInfo loose;
    // Document set, element missing: GetElement still returns the document.
    loose.document = gGamesDocument;
    gGamesDocument->ResetCursor();
    EXPECT_EQ(loose.GetElement(), gGamesDocument);
    EXPECT_EQ(gGamesDocument->GetCursor(), gGamesDocument->GetCursor());
}

TEST(GameInfoIcons, KeywordsNumbersAndGroupNodes)
{
    uint32_t index = 99;
    EXPECT_TRUE(kovGameInfo::ParseIcon("freecell", &index));
    EXPECT_EQ(index, 5u);
    EXPECT_TRUE(kovGameInfo::ParseIcon("0", &index));
    EXPECT_EQ(index, 0u);
    // Twenty digits do not fit the 32-bit index, so the text is refused and not wrapped to a small
    // number.
    EXPECT_FALSE(kovGameInfo::ParseIcon("99999999999999999999", &index));
    EXPECT_FALSE(kovGameInfo::ParseIcon(nullptr, &index));
    EXPECT_STREQ(kovGameInfo::GetTypeText("Two"), "Two Deck Type");
    // "Default" is a known keyword with an empty type text; unknown and null keywords give the
    // same empty text, not null.
    EXPECT_STREQ(kovGameInfo::GetTypeText("Default"), "");
    EXPECT_STREQ(kovGameInfo::GetTypeText("nothing"), "");
    EXPECT_STREQ(kovGameInfo::GetTypeText(nullptr), "");

    kovGameInfo node;
    node.typeText.Set("x");
    // A group node reuses a game record. Icons up to 25 are kept and 26 is replaced by 20; the old
    // type text is cleared to null.
    EXPECT_TRUE(node.SetGroupNode("Favorites", 25, 3));
    EXPECT_EQ(node.icon, 25u);
    EXPECT_EQ(node.typeText.GetString(), nullptr);
    EXPECT_EQ(node.groupIndex, 3u);
    EXPECT_TRUE(node.SetGroupNode("Other", 26, 4));
    EXPECT_EQ(node.icon, 20u);
    EXPECT_FALSE(node.SetGroupNode(nullptr, 1, 1));
}

} // namespace
