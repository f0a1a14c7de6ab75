/*
 * Checks how clDataFile turns a bare name and a subfolder into a path below the Library folder,
 * and how clFolder moves the working directory there and back. The fixture supplies Library() and
 * temp as the roots that expected paths are built from. The data folder's name is set through a
 * static call and belongs to no object, so a test sets it with SetFolder before it builds a path
 * in that folder. Refused input matters as much as good input here: a refusal must leave the
 * earlier name, the working directory and the disk as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "library/clDataFile.h"
#include "library/clFolder.h"
#include "support/DataFolderFixture.h"

namespace {

using testsupport::PathExists;

class clDataFileTest : public testsupport::DataFolderFixture {};

// The buffer starts with text in it so that a failure shows which kind it was: "<refused>" means
// MakePath also emptied the buffer, "<kept>" means it returned false and left the old text behind.
// The size is only what MakePath is told, so it must not exceed the 1024 bytes really there.
std::string MadePath(const char* name, const char* subfolder, std::uint64_t size = 1024)
{
    char buffer[1024] = "untouched";
    if (!clDataFile::MakePath(buffer, size, name, subfolder))
        return buffer[0] ? "<kept>" : "<refused>";
    return buffer;
}

TEST_F(clDataFileTest, SetFolderCreatesItInTheLibraryFolder)
{
    EXPECT_TRUE(clDataFile::SetFolder("Larkspire"));
    EXPECT_TRUE(PathExists(Library() + "/Larkspire"));
    EXPECT_STREQ(clDataFile::GetFolderName(), "Larkspire");
    // A second name lies beside the first, not inside it.
    EXPECT_TRUE(clDataFile::SetFolder("Other"));
    EXPECT_TRUE(PathExists(Library() + "/Other"));
    EXPECT_FALSE(PathExists(Library() + "/Larkspire/Other"));
    // A refused name must not disturb the one in force, so "Other" is checked again after each
    // attempt.
    for (const char* bad : {"a/b", "..", ".", "/abs"}) {
        EXPECT_FALSE(clDataFile::SetFolder(bad)) << bad;
        EXPECT_STREQ(clDataFile::GetFolderName(), "Other");
    }
    EXPECT_FALSE(clDataFile::SetFolder(nullptr));
}

TEST_F(clDataFileTest, MakePathResolvesBareNamesInTheDataSubfolder)
{
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    std::string data = Library() + "/Larkspire";
    EXPECT_EQ(MadePath("Klondike.quorvel", "Ann"), data + "/Ann/Klondike.quorvel");
    // An empty subfolder adds no part of its own: the result is data + "/x", without a doubled
    // slash.
    EXPECT_EQ(MadePath("x", ""), data + "/x");
    // An absolute name is taken as it stands and the subfolder is ignored.
    EXPECT_EQ(MadePath("/tmp/saved.quorvel", "Ann"), "/tmp/saved.quorvel");
    EXPECT_EQ(MadePath(nullptr, "Ann"), "<refused>");
    EXPECT_EQ(MadePath("x", nullptr), "<refused>");
}

TEST_F(clDataFileTest, NamesCannotLeaveTheDataFolder)
{
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    struct Case {
        const char* name;
        const char* subfolder;
    };
    // The first four cases have the fault in the name, the last four in the subfolder. "./." is
    // refused although it would lead back to the data folder: only the exact text "." has that
    // meaning, as the next test shows.
    for (Case c : {Case{"../escape", "Ann"}, Case{"AC/DC.quorvel", "Ann"}, Case{"..", "Ann"},
                   Case{".", "Ann"}, Case{"x", ".."}, Case{"x", "../.."}, Case{"x", "a/b"},
                   Case{"x", "./."}}) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.subfolder);
        EXPECT_EQ(MadePath(c.name, c.subfolder), "<refused>");
        // Create has to refuse the same pairs as MakePath, since a caller may go straight to it.
        clDataFile file;
        EXPECT_FALSE(file.Create(c.name, c.subfolder));
    }
    EXPECT_FALSE(PathExists(Library() + "/escape"));
}

TEST_F(clDataFileTest, TheSubfolderDotIsTheDataFolderItself)
{
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    std::string data = Library() + "/Larkspire";
    EXPECT_EQ(MadePath("x", "."), data + "/x");
    char buffer[1024];
    // The dot is dropped and not appended, so the path equals the data folder's with no "/." at
    // the end.
    ASSERT_TRUE(clDataFile::GetPath(buffer, sizeof buffer, "."));
    EXPECT_EQ(std::string(buffer), data);
    clDataFile file;
    ASSERT_TRUE(file.Create("list.txt", "."));
    file.Close();
    EXPECT_TRUE(PathExists(data + "/list.txt"));
    EXPECT_TRUE(clDataFile::Exists("list.txt", "."));
    std::string start = testsupport::CurrentFolder();
    {
        // EnterDataFolder is static and keeps no way back. The guard must therefore exist before
        // the call, and its destructor at the end of the block returns to the starting folder.
        clFolder folder;
        EXPECT_TRUE(clFolder::EnterDataFolder("."));
        EXPECT_EQ(testsupport::CurrentFolder(), testsupport::RealPath(data));
    }
    EXPECT_EQ(testsupport::CurrentFolder(), start);
    EXPECT_FALSE(clDataFile::SetFolder(".")); // the data folder's own name is a real name
}

TEST_F(clDataFileTest, PathTooLongIsRefusedNotResolvedElsewhere)
{
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    std::string joined = MadePath("name", "Ann");
    // A capacity equal to the path's length has no room for the terminator and is refused; one
    // byte more is the smallest that works.
    EXPECT_EQ(MadePath("name", "Ann", joined.size()), "<refused>");
    EXPECT_EQ(MadePath("name", "Ann", joined.size() + 1), joined);
    // With 1100 characters the name alone overflows the 1024-byte buffer, whatever folder stands
    // before it.
    std::string longName(1100, 'n');
    EXPECT_EQ(MadePath(longName.c_str(), "Ann"), "<refused>");
    clDataFile file;
    EXPECT_FALSE(file.Create(longName.c_str(), "Ann"));
    // The bare name is looked up in the working directory, where a fallback to the unjoined name
    // would have put the file.
    EXPECT_FALSE(PathExists(longName));
    // Old text in the buffer proves that GetPath empties it on failure.
    char small[4] = "abc";
    EXPECT_FALSE(clDataFile::GetPath(small, sizeof small, nullptr));
    EXPECT_STREQ(small, "");
}

TEST_F(clDataFileTest, CreateMakesTheMissingFoldersFirst)
{
    // The Library folder itself does not exist yet: a fresh account.
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    clDataFile file;
    // SetFolder has already made Library and Larkspire, so the folder still missing for Create is
    // Ann.
    ASSERT_TRUE(file.Create("game.quorvel", "Ann"));
    EXPECT_TRUE(file.WriteInt(7));
    file.Close();
    EXPECT_TRUE(PathExists(Library() + "/Larkspire/Ann/game.quorvel"));
    EXPECT_TRUE(clDataFile::Exists("game.quorvel", "Ann"));
    // As a wildcard, "?" would match the final "l" and find the file just made.
    EXPECT_FALSE(clDataFile::Exists("game.quorve?", "Ann")); // no wildcards here
    ASSERT_TRUE(file.Open("game.quorvel", "Ann"));
    std::uint32_t value = 0;
    EXPECT_TRUE(file.ReadInt(&value));
    EXPECT_EQ(value, 7u);
    file.Close();
    EXPECT_TRUE(clDataFile::Delete("game.quorvel", "Ann"));
    EXPECT_FALSE(clDataFile::Exists("game.quorvel", "Ann"));
    EXPECT_FALSE(file.Open("game.quorvel", "Ann"));
}

TEST_F(clDataFileTest, FolderPathsAndTheMakerFolder)
{
    char buffer[1024];
    // This must stay ahead of SetFolder, because a null subfolder gives the Library folder only
    // while no data folder is named.
    ASSERT_TRUE(clDataFile::GetPath(buffer, sizeof buffer, nullptr));
    EXPECT_EQ(std::string(buffer), Library()); // no name yet: the Library folder itself
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    ASSERT_TRUE(clDataFile::GetPath(buffer, sizeof buffer, "Ann"));
    EXPECT_EQ(std::string(buffer), Library() + "/Larkspire/Ann");
    // Despite their names, these two return plain paths with no scheme in front.
    EXPECT_EQ(clDataFile::GetFolderURL(), Library() + "/Larkspire");
    EXPECT_EQ(clDataFile::GetLibraryURL(), Library());
    ASSERT_TRUE(clDataFile::GetAppFolderPath(buffer, sizeof buffer));
    // The application's folder lies beside the data folder, not in it, and does not take its name
    // from SetFolder.
    EXPECT_EQ(std::string(buffer), Library() + "/Quorvel");
    EXPECT_TRUE(clDataFile::CreateAppFolder());
    EXPECT_TRUE(PathExists(Library() + "/Quorvel"));
}

TEST_F(clDataFileTest, FolderGuardEntersAndRestores)
{
    std::string start = testsupport::CurrentFolder();
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    {
        clFolder folder;
        // Nothing in this test has made Ann, so entering it has to create it first. The second
        // move below happens under the same guard, whose destructor goes back to the start and not
        // to Ann.
        EXPECT_TRUE(clFolder::EnterDataFolder("Ann"));
        EXPECT_EQ(testsupport::CurrentFolder(),
                  testsupport::RealPath(Library() + "/Larkspire/Ann"));
        EXPECT_TRUE(clFolder::EnterAppFolder());
        EXPECT_EQ(testsupport::CurrentFolder(), testsupport::RealPath(Library() + "/Quorvel"));
    }
    EXPECT_EQ(testsupport::CurrentFolder(), start);
    {
        // Given a path, the constructor both makes the folder and enters it.
        clFolder folder((temp / "made").c_str());
        EXPECT_EQ(testsupport::CurrentFolder(), testsupport::RealPath(temp / "made"));
        // An empty name counts as success, unlike the null name refused at the end of this test.
        EXPECT_TRUE(clFolder::Create(""));
        EXPECT_TRUE(clFolder::Create("inner"));
        // Restore goes back before the block ends; the destructor that follows must leave the
        // working directory there.
        EXPECT_TRUE(folder.Restore());
        EXPECT_EQ(testsupport::CurrentFolder(), start);
    }
    // The constructor reports failure by throwing a plain string that names the step. An object
    // whose constructor throws gets no destructor call, so the constructor itself must leave the
    // working directory unchanged.
    for (const char* bad : {static_cast<const char*>(nullptr), "/proc/no/such/folder"}) {
        try {
            clFolder folder(bad);
            ADD_FAILURE() << "no throw";
        } catch (const char* step) {
            EXPECT_STREQ(step, "clFolder::Initialize");
        }
        EXPECT_EQ(testsupport::CurrentFolder(), start);
    }
    EXPECT_FALSE(clFolder::Enter(nullptr));
    EXPECT_FALSE(clFolder::MakeFolder(nullptr));
    EXPECT_FALSE(clFolder::Create(nullptr));
}

} // namespace
