/*
 * Pins the rules by which kovOptions turns raw input into values it can keep: deal numbers, server
 * addresses, and names used as display text, preference keys and folder names. The tests are
 * mainly tables of input and expected result run through setters or static functions. FolderName
 * also looks at which folders already exist, so the tests that depend on this use
 * DataFolderFixture and call SetFolder before they create or look up a folder. In those tests the
 * order of the statements is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "support/DataFolderFixture.h"

namespace {

// The fold runs from 1 to 30, not 0 to 29, because 0 is kept for "no deal": 60 gives 30, while 45
// gives 15. For 2147483646, 30 * 71582788 is 2147483640, which leaves 6. In the last row the low
// 32 bits are 31, so the result is 1.
TEST(OptionsDeal, FoldsEveryStoreIntoOneToThirty)
{
    struct Case {
        int64_t in;
        int64_t out;
    };
    const Case cases[] = {
        {31, 1},
        {60, 30},
        {61, 1},
        {30, 30},
        {1, 1},
        {0, 0},
        {45, 15},
        {2147483646, 6},
        {2147483647, 7},
        // Damaged or out-of-range values mean "no deal".
        {-5, 0},
        {INT32_MIN, 0},
        // Only the low 32 bits count.
        {(int64_t{1} << 32) + 31, 1},
    };
    kovOptions options;
    for (const Case& c : cases) {
        // No row expects 999, so a SetDeal that returned without writing would fail instead of
        // passing on the previous row's result.
        options.deal = 999;
        options.SetDeal(c.in);
        EXPECT_EQ(options.deal, c.out) << "SetDeal(" << c.in << ")";
    }
}

// These values also matter after loading: a setting missing from a player's key falls back to its
// default, so a change here changes what existing players see.
TEST(OptionsDefaults, NewObjectHoldsTheDocumentedDefaults)
{
    kovOptions o;
    EXPECT_STREQ(o.player, "");
    EXPECT_TRUE(o.autosave);
    EXPECT_FALSE(o.prompt);
    EXPECT_FALSE(o.confirm);
    EXPECT_TRUE(o.animation);
    EXPECT_FALSE(o.dealanimation);
    EXPECT_FALSE(o.undoanimation);
    EXPECT_FALSE(o.keyboard);
    EXPECT_FALSE(o.climbmode);
    EXPECT_TRUE(o.shading);
    EXPECT_EQ(o.shadecolor, 8421504);
    EXPECT_EQ(o.background, 2);
    EXPECT_EQ(o.color, 0x00FF00);
    EXPECT_STREQ(o.image, "quorvel.png");
    EXPECT_EQ(o.played, 5);
    EXPECT_EQ(o.recent, 5);
    EXPECT_EQ(o.timeout, 15);
    EXPECT_STREQ(o.cardset, "quorvel.cards");
    EXPECT_FALSE(o.gameOver);
    EXPECT_FALSE(o.noStatusText);
    EXPECT_FALSE(o.outlineAllPiles);
    EXPECT_TRUE(o.listRebuilding);
    EXPECT_EQ(o.deal, 0);
    EXPECT_TRUE(o.autoplay);
    EXPECT_FALSE(o.favorite);
}

// An address counts only with a scheme and a host outside the reserved top-level domain "invalid",
// which never resolves. The host's last label decides, whatever its case and even with a trailing
// dot, so "invalid.example.org" still passes.
TEST(OptionsScoreServer, OnlyAReachableHostIsAServer)
{
    const struct {
        const char* address;
        bool set;
    } cases[] = {
        {nullptr, false},
        {"", false},
        {"scores.example.org/listing.html", false},
        {"http://scores.invalid/topscores/scores/tpx/listing_kov.html", false},
        {"http://SCORES.INVALID./topscores", false},
        {"http://invalid", false},
        {"https://scores.example.org/kov/", true},
        {"http://127.0.0.1:8080/submit.php", true},
        {"http://invalid.example.org", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kovOptions::IsScoreServerSet(c.address), c.set)
            << (c.address != nullptr ? c.address : "null");
    // A new object's two addresses must count as unset, so that no score server is in use until
    // one is configured.
    kovOptions defaults;
    EXPECT_FALSE(kovOptions::IsScoreServerSet(defaults.listingPage));
    EXPECT_FALSE(kovOptions::IsScoreServerSet(defaults.submitPage));
}

TEST(OptionsNames, SettersCutWithoutSplittingACharacter)
{
    kovOptions o;
    o.SetPlayerName("Ann");
    EXPECT_STREQ(o.player, "Ann");
    // Null leaves the earlier name in place instead of clearing it.
    o.SetPlayerName(nullptr);
    EXPECT_STREQ(o.player, "Ann");

    // 62 ASCII bytes then a two-byte character: the character does not fit in 63 bytes.
    std::string longName(62, 'a');
    longName += "\xC3\xA9";
    o.SetGameName(longName.c_str());
    EXPECT_EQ(std::strlen(o.game), 62u);

    // The limit is inclusive: 63 bytes are kept whole, with the terminator as the 64th.
    std::string exact(63, 'b');
    o.SetGameName(exact.c_str());
    EXPECT_EQ(std::string(o.game), exact);
}

// Backslash separates levels in a preference path, so keys escape it, and folder names escape the
// slash instead. Both also escape "%", or the name "a%2Fb" would land in the folder of "a/b".
// Folder names further escape the first dot of "." and "..", which would otherwise mean the data
// folder or its parent.
TEST(OptionsNames, KeyAndFolderNamesCannotEscape)
{
    struct Case {
        const char* in;
        const char* key;
        const char* folder;
    };
    const Case cases[] = {
        {"Ann", "Ann", "Ann"},
        {"A\\B", "A%5CB", "A\\B"},
        {"50%", "50%25", "50%25"},
        {"a%2Fb", "a%252Fb", "a%252Fb"},
        {"%2E.", "%252E.", "%252E."},
        {"..", "..", "%2E."},
        {".", ".", "%2E"},
        {"", "", ""},
        {".hidden", ".hidden", ".hidden"},
        {"a/../../b", "a/../../b", "a%2F..%2F..%2Fb"},
        {"Klondike (3 Deal)", "Klondike (3 Deal)", "Klondike (3 Deal)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kovOptions::EncodeKeyName(c.in), c.key) << c.in;
        // Decoding must undo encoding exactly, because a stored player's name is recovered from
        // its key.
        EXPECT_EQ(kovOptions::DecodeKeyName(kovOptions::EncodeKeyName(c.in).c_str()), c.in);
        EXPECT_EQ(kovOptions::FolderName(c.in), c.folder) << c.in;
        EXPECT_EQ(kovOptions::FolderName(c.in).find('/'), std::string::npos);
    }
    // Distinct names stay distinct, as keys and as folders.
    EXPECT_NE(kovOptions::EncodeKeyName("A\\B"), kovOptions::EncodeKeyName("A%5CB"));
    std::set<std::string> folders;
    for (const Case& c : cases)
        EXPECT_TRUE(folders.insert(kovOptions::FolderName(c.in)).second) << c.in;
    // These names go into the same set, so they must differ from the folders of the table above as
    // well as from one another.
    for (const char* name : {"a/b", "%2E", "a%", "a%25", "%", "%25"})
        EXPECT_TRUE(folders.insert(kovOptions::FolderName(name)).second) << name;
}

using OptionsFolders = testsupport::DataFolderFixture;

TEST_F(OptionsFolders, FoldersOfNamesWithPercentMadeBeforeAreStillFound)
{
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    // "50%" had its folder under its own name; no other name's folder is called so.
    ASSERT_TRUE(clDataFile::CreateFolder("50%"));
    // Only the unescaped folder exists at this point, so it wins over "50%25" and the records in
    // it stay reachable.
    EXPECT_EQ(kovOptions::FolderName("50%"), "50%");
    // "a%2Fb" had too, but that is the folder of "a/b" now: it stays with "a/b".
    ASSERT_TRUE(clDataFile::CreateFolder("a%2Fb"));
    EXPECT_EQ(kovOptions::FolderName("a%2Fb"), "a%252Fb");
    EXPECT_EQ(kovOptions::FolderName("a/b"), "a%2Fb");
    // Once the new folder exists, it is the one.
    ASSERT_TRUE(clDataFile::CreateFolder("50%25"));
    EXPECT_EQ(kovOptions::FolderName("50%"), "50%25");
}

TEST_F(OptionsFolders, PlayersNamedLikeTheDataFolderFilesGetFoldersOfTheirOwn)
{
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    // A null name stands for the data folder itself, which must exist before the files below can
    // be written into it.
    ASSERT_TRUE(clDataFile::CreateFolder(nullptr));
    char data[1024];
    ASSERT_TRUE(clDataFile::GetPath(data, sizeof data, nullptr));
    // The program's own files, there before the players.
    const std::string files[] = {"groups.xml", "custom.kovgames", "quorvel.error"};
    for (const std::string& file : files)
        std::ofstream(std::string(data) + "/" + file) << "the program's";
    // A name is escaped when it equals one of the program's files or continues it with a dot, as
    // "groups.xml.bad" does; then every dot becomes "%2E". "groups.xmlx" and "my groups.xml" only
    // resemble one and stay unchanged.
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"groups.xml", "groups%2Exml"},
        {"custom.kovgames", "custom%2Ekovgames"},
        {"quorvel.error", "quorvel%2Eerror"},
        {"groups.xml.bad", "groups%2Exml%2Ebad"},
        {"custom.kovgames.4242-0000abcd.tmp", "custom%2Ekovgames%2E4242-0000abcd%2Etmp"},
        {"Groups.xml", "Groups.xml"},
        {"groups.xmlx", "groups.xmlx"},
        {"my groups.xml", "my groups.xml"},
        {"groups", "groups"},
        {"groups%2Exml", "groups%252Exml"},
    };
    std::set<std::string> folders;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = kovOptions::FolderName(c.name);
        EXPECT_EQ(folder, c.folder);
        EXPECT_TRUE(folders.insert(folder).second) << "no two players share a folder";
        // Without the escape this would fail for "groups.xml", since a file of that name already
        // occupies the place.
        EXPECT_TRUE(clDataFile::CreateFolder(folder.c_str())) << "the player's folder can be made";
    }
    // Read back only after all the folders are made, to show that making them left the files'
    // contents alone.
    for (const std::string& file : files) {
        std::ifstream kept(std::string(data) + "/" + file);
        std::string text;
        std::getline(kept, text);
        EXPECT_EQ(text, "the program's") << file;
    }
}

TEST(OptionsNames, PlayerNamesWithControlCharactersOrOnlySpacesAreRefused)
{
    // Bytes are judged as UTF-8 characters: C2 85 is a control character, though C3 A9 is a
    // letter. The literal with C2 85 is split because a hex escape takes every hex digit after it
    // and would swallow the "b".
    const struct {
        const char* name;
        bool usable;
    } cases[] = {
        {"Ann", true},
        {"Ann Lee", true},
        {" Ann ", true},
        {"caf\xC3\xA9", true},
        {"a/b", true},
        {"", false},
        {" ", false},
        {"   ", false},
        {"a\nb", false},
        {"a\tb", false},
        {"\x1B[31m", false},
        {"a\x7F", false},
        {"a\xC2\x85"
         "b",
         false},
        // The C1 controls run from U+0080 to U+009F; U+00A0 (no-break space) is none.
        {"a\xC2\x80", false},
        {"a\xC2\x9F", false},
        {"a\xC2\xA0", true},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kovOptions::IsUsablePlayerName(c.name), c.usable) << (c.name ? c.name : "null");
}

} // namespace
