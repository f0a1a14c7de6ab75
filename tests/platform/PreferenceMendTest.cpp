// A preferences file that holds one bad value, or that cannot be read or written at all: what is
// kept, what is set aside, and what the player is told.
#include <gtest/gtest.h>

#include <string>

#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/PreferenceStore.h"
#include "support/TempFolder.h"

using nlohmann::json;
using platform::PreferenceStore;

namespace {

class PreferenceMendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::MakeFolders(folder / "Larkspire")); }

    bool Exists(const std::string& name) const { return testsupport::PathExists(folder / name); }

    testsupport::TempFolder folder;
    std::string path = folder / "Larkspire/preferences.json";
    platform::ScopedAlertSink alerts;
};

} // namespace

TEST_F(PreferenceMendTest, OneBadValueIsMendedAndTheRestKept)
{
    struct Case {
        const char* what;
        std::string file;
        json expected; // the value of "bad" once mended
        const char* told;
    };
    const Case cases[] = {
        {"a number beyond a double", R"({"keep": {"x": 5}, "bad": 1e400})", 1.7976931348623157e308,
         "out of range"},
        {"a negative one", R"({"keep": {"x": 5}, "bad": -1e400})", -1.7976931348623157e308,
         "out of range"},
        {"an integer of 400 digits", R"({"keep": {"x": 5}, "bad": 1)" + std::string(400, '0') + "}",
         1.7976931348623157e308, "out of range"},
        {"a byte that is not UTF-8",
         "{\"keep\": {\"x\": 5}, \"bad\": \"a\xFF"
         "b\"}",
         "a\xEF\xBF\xBD"
         "b",
         "not UTF-8"},
        {"a cut character", "{\"keep\": {\"x\": 5}, \"bad\": \"\xC3\"}", "\xEF\xBF\xBD",
         "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.Clear();
        folder.Write("Larkspire/preferences.json", c.file);
        std::remove((path + ".bad").c_str());
        {
            PreferenceStore store(path);
            EXPECT_EQ(store.CopyValue("keep"), json::parse(R"({"x": 5})"));
            EXPECT_EQ(store.CopyValue("bad"), c.expected);
        }
        // The mended file is on the disk at once, the original beside it, and the player told.
        PreferenceStore reread(path);
        EXPECT_EQ(reread.CopyValue("bad"), c.expected);
        EXPECT_EQ(folder.Read("Larkspire/preferences.json.bad"), c.file);
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_NE(alerts.Alerts()[0].informative.find(c.told), std::string::npos);
        EXPECT_NE(alerts.Alerts()[0].informative.find(path + ".bad"), std::string::npos);
    }
}

TEST_F(PreferenceMendTest, ADamagedFileIsSetAsideAndThePlayerTold)
{
    folder.Write("Larkspire/preferences.json", "{\"Players\": {\"Ann\": ");
    PreferenceStore store(path);
    EXPECT_EQ(store.CopyValue("Players"), std::nullopt);
    EXPECT_TRUE(Exists("Larkspire/preferences.json.bad"));
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find(path + ".bad"), std::string::npos);
    // What can be counted again elsewhere is asked for once.
    EXPECT_TRUE(store.TakeDamagedReset());
    EXPECT_FALSE(store.TakeDamagedReset());
    // A mended file lost nothing: nothing to count again.
    folder.Write("Larkspire/preferences.json", R"({"a": 1e999})");
    PreferenceStore mended(path);
    EXPECT_FALSE(mended.TakeDamagedReset());
}

TEST_F(PreferenceMendTest, OptionsThatCannotBeSavedAreReportedOnce)
{
    // A file where the preferences' folder should be: nothing can be written there.
    folder.Write("blocked", "");
    const std::string blocked = folder / "blocked/preferences.json";
    PreferenceStore store(blocked);
    const json one = 1;
    store.SetValue("a", &one);
    EXPECT_FALSE(store.Synchronize());
    store.SetValue("b", &one);
    EXPECT_FALSE(store.Synchronize());
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find(blocked), std::string::npos);
    // Once the folder can be made, the values kept in memory are written.
    std::remove((folder / "blocked").c_str());
    EXPECT_TRUE(store.Synchronize());
    EXPECT_EQ(PreferenceStore(blocked).CopyValue("b"), one);
}
