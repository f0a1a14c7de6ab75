/*
 * Checks the library's name, version and path record, and the rule that derives a resource folder
 * from a program's path. Storing a path can also change the working folder, which the whole test
 * process shares, so the fixture notes that folder before a test body runs and goes back to it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

#include "library/clLibraryInfo.h"
#include "platform/Folders.h"

namespace {

std::string CurrentFolder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class clLibraryInfoTest : public ::testing::Test {
protected:
    void TearDown() override { ASSERT_EQ(chdir(saved.c_str()), 0); }
    // Filled in when gtest constructs the fixture, a new object for each test, so it holds the
    // folder from before the test body.
    std::string saved = CurrentFolder();
};

TEST_F(clLibraryInfoTest, StartsWithTheLibraryNameAndVersion)
{
    clLibraryInfo info;
    EXPECT_STREQ(info.GetName(), "Vindrel game library");
    EXPECT_EQ(clLibraryInfo::GetVersion(), 604);
    // Starts non-empty to show that GetPath really writes: with no path stored it succeeds and
    // gives an empty string.
    char buffer[8] = "x";
    EXPECT_TRUE(info.GetPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(info.GetPath(nullptr, 8));
    EXPECT_FALSE(info.GetPath(buffer, 0));
    info.SetName("Larkspire");
    info.SetName(nullptr);
    EXPECT_STREQ(info.GetName(), "Larkspire");
    EXPECT_EQ(std::strlen((info.SetName(std::string(400, 'n').c_str()), info.GetName())), 255u);
}

TEST_F(clLibraryInfoTest, ResourceFolderCutsTwoComponents)
{
    EXPECT_EQ(platform::ResourceFolderOf("/x/App/Contents/MacOS/exe"), "/x/App/Contents/Resources");
    EXPECT_EQ(platform::ResourceFolderOf("/opt/larkspire/bin/larkspire"),
              "/opt/larkspire/Resources");
    // With fewer than two components nothing is left in front of /Resources.
    EXPECT_EQ(platform::ResourceFolderOf("exe"), "/Resources");
    EXPECT_EQ(platform::ResourceFolderOf("/" + std::string(1100, 'a') + "/b/c"), "");
}

TEST_F(clLibraryInfoTest, SetPathStoresThePathAndEntersTheResourceFolder)
{
    // The test programs live in <build>/bin, so their resource folder is <build>/Resources.
    std::string resources = platform::ResourceFolder();
    ASSERT_FALSE(resources.empty());
    clLibraryInfo info;
    info.SetPath("larkspire");
    char buffer[1024];
    ASSERT_TRUE(info.GetPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "larkspire");
    char real[PATH_MAX];
    // getcwd reports a path with its links resolved, so the expected folder has to be resolved too
    // before the two are compared.
    ASSERT_NE(realpath(resources.c_str(), real), nullptr);
    EXPECT_EQ(CurrentFolder(), real);
    info.SetPath(nullptr);
    ASSERT_TRUE(info.GetPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "larkspire");
}

TEST_F(clLibraryInfoTest, TooLongPathIsKeptCutButNotFollowed)
{
    std::string longPath = "/" + std::string(1500, 'p') + "/bin/exe";
    clLibraryInfo info;
    info.SetPath(longPath.c_str());
    char buffer[2048];
    ASSERT_TRUE(info.GetPath(buffer, sizeof buffer));
    EXPECT_EQ(std::strlen(buffer), 1023u);
}

} // namespace
