/*
 * Checks the wildcard rules by themselves and then the directory search built on them. A search
 * starts with FindFirst, which already stands on the first match; GetName and GetPath read the
 * current entry and FindNext moves on, until it returns false and nothing is current any more.
 * FileExists and CountFiles answer from a pattern in one call, without a search object for the
 * caller to keep.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "library/clFileFind.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

// MatchWildcard takes a counted name, so the length is measured here. A null name cannot go
// through this helper, and the null cases below call the function directly.
bool Match(const char* pattern, const char* name)
{
    return MatchWildcard(pattern, name, std::strlen(name));
}

TEST(MatchWildcard, FollowsTheSearchRules)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A "*" before other text may stand for nothing, so "a*b" matches "ab". At the end of a
    // pattern it needs at least one character: "ab*" takes "abc" but not "ab", "?*" refuses "a",
    // and "*a*" refuses "xa". "**" still needs only one in all. Case counts, brackets are plain
    // characters, and an empty name does not match "*".
    for (Case c : {Case{"*.cards", "a.cards", true},
                   Case{"*.cards", ".cards", true},
                   Case{"*.cards", "a.card", false},
                   Case{"a?c", "abc", true},
                   Case{"a?c", "ab", false},
                   Case{"a?c", "abcd", false},
                   Case{"a*b", "ab", true},
                   Case{"a*b", "axxb", true},
                   Case{"a*b", "axxba", false},
                   Case{"ab*", "abc", true},
                   Case{"ab*", "ab", false},
                   Case{"?*", "a", false},
                   Case{"*a*", "xa", false},
                   Case{"*a*", "xay", true},
                   Case{"*", ".", true},
                   Case{"**", "x", true},
                   Case{"*.*", "a.b", true},
                   Case{"Abc", "abc", false},
                   Case{"abc", "abc", true},
                   Case{"", "a", false},
                   Case{"*", "", false},
                   Case{"[a]", "a", false},
                   Case{"[a]", "[a]", true}}) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(Match(c.pattern, c.name), c.matches);
    }
    EXPECT_FALSE(MatchWildcard(nullptr, "a", 1));
    EXPECT_FALSE(MatchWildcard("a", nullptr, 1));
    EXPECT_TRUE(MatchWildcard("ab", "abc", 2)); // only the counted characters take part
}

// Collects the names or, with paths set, the full paths of a whole search, and checks on the way
// out that the search has really ended.
std::vector<std::string> Walk(const std::string& pattern, bool paths)
{
    std::vector<std::string> found;
    clFileFind find;
    char buffer[1024];
    for (bool more = find.FindFirst(pattern.c_str()); more; more = find.FindNext()) {
        EXPECT_TRUE(paths ? find.GetPath(buffer, sizeof buffer)
                          : find.GetName(buffer, sizeof buffer));
        found.emplace_back(buffer);
    }
    // After the last match there is no current entry, so the getter must fail and not repeat the
    // last name. A further FindNext stays false.
    EXPECT_FALSE(find.GetName(buffer, sizeof buffer));
    EXPECT_FALSE(find.FindNext());
    return found;
}

TEST(clFileFind, WalksTheMatchingEntriesInNameOrder)
{
    TempFolder folder;
    // The files are written out of order, so a sorted result cannot come from the order of
    // creation. The dot sorts before the letters, which puts ".cards" first.
    for (const char* name : {"b.cards", "a.cards", "c.dat", ".cards"})
        folder.Write(name, "x");
    EXPECT_EQ(Walk(folder / "*.cards", false),
              (std::vector<std::string>{".cards", "a.cards", "b.cards"}));
    EXPECT_EQ(Walk(folder / "*.dat", true), (std::vector<std::string>{folder / "c.dat"}));
    // No match and no such folder look the same to the caller: an empty walk.
    EXPECT_TRUE(Walk(folder / "*.none", false).empty());
    EXPECT_TRUE(Walk(folder / "missing/*", false).empty());

    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    // A pattern without a folder part searches the working directory, and the path comes back
    // without "./" in front.
    EXPECT_EQ(Walk("c.*", true), (std::vector<std::string>{"c.dat"}));
}

TEST(clFileFind, CutsANameToTheBufferButRefusesAPathThatDoesNotFit)
{
    TempFolder folder;
    folder.Write("longer-name", "x");
    folder.Write("\xC3\xA9t\xC3\xA9.cards", "x"); // "été.cards"
    clFileFind find;
    ASSERT_TRUE(find.FindFirst((folder / "long*").c_str()));
    char small[5];
    // Five bytes hold four characters and the terminator, so "longer-name" becomes "long". A path
    // is refused instead, because a cut one would name something else.
    EXPECT_TRUE(find.GetName(small, sizeof small));
    EXPECT_STREQ(small, "long");
    EXPECT_FALSE(find.GetPath(small, sizeof small));

    // A cut never splits a character: 4 bytes hold "é" and "t", not half of the second "é".
    ASSERT_TRUE(find.FindFirst((folder / "*t*.cards").c_str()));
    char buffer[64];
    struct Case {
        std::uint64_t size;
        const char* expected;
    };
    // The name before ".cards" takes five bytes, two for each "é" and one for "t". Size 6 holds
    // them and the terminator; size 2 leaves one byte, half an "é", so the result is empty but
    // still a success.
    for (Case c : {Case{64, "\xC3\xA9t\xC3\xA9.cards"}, Case{5, "\xC3\xA9t"},
                   Case{6, "\xC3\xA9t\xC3\xA9"}, Case{2, ""}}) {
        EXPECT_TRUE(find.GetName(buffer, c.size)) << c.size;
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    // These fail because of the buffer, as the search still has a current entry.
    EXPECT_FALSE(find.GetName(nullptr, 8));
    EXPECT_FALSE(find.GetName(buffer, 0));
    EXPECT_FALSE(find.FindFirst(nullptr));
}

TEST(FileExists, MatchesEntriesOfEveryKind)
{
    TempFolder folder;
    folder.Write("deck.cards", "x");
    EXPECT_TRUE(FileExists((folder / "deck.cards").c_str()));
    EXPECT_FALSE(FileExists((folder / "deck.card").c_str()));
    EXPECT_TRUE(FileExists((folder.Path() + "/").c_str())); // "*" matches "."
    // The entries "." and ".." take part in the matching, which also explains the count of 3
    // below.
    EXPECT_TRUE(FileExists((folder / "..").c_str()));
    EXPECT_FALSE(FileExists((folder / "missing/").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists("/")); // an empty folder part opens nothing

    EXPECT_EQ(CountFiles((folder / "*").c_str()), 3); // ".", ".." and the file
    EXPECT_EQ(CountFiles((folder / "*.cards").c_str()), 1);
    EXPECT_EQ(CountFiles((folder / "missing/*").c_str()), 0);
}

} // namespace
