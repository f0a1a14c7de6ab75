// The registry-style preferences store over the application's preferences.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "library/clCoreString.h"
#include "library/clPreferences.h"
#include "platform/Alert.h"
#include "platform/PreferenceStore.h"
#include "support/ScopedHome.h"
#include "support/TempFolder.h"

using nlohmann::json;
using platform::PreferenceStore;

namespace {

// The store is one object for the whole process, so each test starts and ends with its file
// removed and its memory reloaded; otherwise the values of one test would turn up in the next. The
// helpers go to the store directly, past the class under test, which lets a test tell what has
// reached the store from what a clPreferences still keeps to itself.
class clPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    // The order matters: the file can be removed only once the store knows its path, and the
    // second Reload drops whatever the lookup has just read from that file. The result of remove
    // is ignored because there may be no file yet.
    static void Fresh()
    {
        PreferenceStore& store = PreferenceStore::Application();
        store.Reload();
        store.CopyValue(""); // resolves the path
        std::remove(store.GetPath().c_str());
        store.Reload();
    }
    // A missing value comes back as JSON null, so is_null in the tests means "not there".
    static json Top(const char* name)
    {
        auto value = PreferenceStore::Application().CopyValue(name);
        return value ? *value : json();
    }
    // Changes the store in memory; the file follows at the next synchronisation.
    static void SetTop(const char* name, const json& value)
    {
        PreferenceStore::Application().SetValue(name, &value);
    }
    // What a later run of the program reads.
    static json Persisted(const char* name)
    {
        PreferenceStore& store = PreferenceStore::Application();
        store.Reload();
        return Top(name);
    }
};

} // namespace

TEST_F(clPreferencesTest, CreateKeyMakesTheLevelsAndCloseWritesThemBack)
{
    clPreferences preferences;
    // The two backslashes in the source are one character, which separates the levels: this is Ann
    // inside Players, and neither exists yet.
    ASSERT_TRUE(preferences.CreateKey("Players\\Ann"));
    preferences.SetInt("x", 5);
    EXPECT_TRUE(Top("Players").is_null()); // nothing until Close
    preferences.Close();
    EXPECT_EQ(Persisted("Players"), json::parse(R"({"Ann": {"x": 5}})"));
    EXPECT_EQ(PreferenceStore::Application().GetPath(),
              std::string(std::getenv("XDG_CONFIG_HOME")) + "/Larkspire/preferences.json");

    // A second object has no copy of its own from the writing above, so the 5 it reads must come
    // through the store.
    clPreferences reader;
    ASSERT_TRUE(reader.OpenKey("Players\\Ann"));
    int32_t x = 0;
    reader.GetInt("x", &x);
    EXPECT_EQ(x, 5);
}

TEST_F(clPreferencesTest, PathsSplitAtBackslashes)
{
    clPreferences preferences;
    // In memory this is A, two backslashes and B. The empty name between the backslashes counts as
    // a level, so the value ends up three dictionaries deep.
    ASSERT_TRUE(preferences.CreateKey("A\\\\B")); // an empty level in the middle
    preferences.SetBool("b", true);
    preferences.Close();
    ASSERT_TRUE(preferences.CreateKey("C\\")); // a trailing backslash ends the path
    preferences.SetBool("c", true);
    preferences.Close();
    EXPECT_EQ(Top("A"), json::parse(R"({"": {"B": {"b": true}}})"));
    EXPECT_EQ(Top("C"), json::parse(R"({"c": true})"));

    // The longest path that is accepted has 1023 characters; 1024 is the first length refused.
    std::string longest(1023, 'k');
    EXPECT_TRUE(preferences.CreateKey(longest.c_str()));
    preferences.Close();
    std::string tooLong(1024, 'k'); // refused, never cut into another key
    EXPECT_FALSE(preferences.CreateKey(tooLong.c_str()));
    EXPECT_FALSE(preferences.OpenKey(tooLong.c_str()));
    EXPECT_FALSE(preferences.CreateKey("Players\\\xC3")); // not UTF-8
    ASSERT_TRUE(preferences.CreateKey("Players"));
    // The byte 0xFF never occurs in UTF-8, and nlohmann's dump throws on such text by default. The
    // value is dropped without an error, while the section itself is still written, as an empty
    // dictionary.
    preferences.SetInt("\xFF", 1);
    preferences.Close();
    EXPECT_EQ(Persisted("Players"), json::object());
}

TEST_F(clPreferencesTest, OpenKeyFailsOnMissingOrPlainLevels)
{
    // Ann is a string and Bob an empty dictionary, so one section holds both a level that can be
    // opened and one that blocks the way.
    SetTop("Players", json::parse(R"({"Ann": "not a dictionary", "Bob": {}})"));
    SetTop("y", 7);
    SetTop("Plain", 3);
    clPreferences preferences;
    EXPECT_FALSE(preferences.OpenKey("Missing"));
    EXPECT_FALSE(preferences.OpenKey("Plain"));
    EXPECT_FALSE(preferences.OpenKey("Players\\Nobody"));
    EXPECT_TRUE(preferences.OpenKey("Players\\Bob"));
    // A path can neither pass through a string nor end at one. These failures also let go of Bob,
    // opened just before, so the reads below do not look there.
    EXPECT_FALSE(preferences.OpenKey("Players\\Ann\\Deeper"));
    EXPECT_FALSE(preferences.OpenKey("Players\\Ann"));

    // After a failure, reads address the top level ...
    int32_t y = 0;
    preferences.GetInt("y", &y);
    EXPECT_EQ(y, 7);
    // ... but writes go nowhere, so a caller that forgets the test cannot litter the top level.
    preferences.SetInt("stray", 1);
    preferences.DeleteValue("y");
    EXPECT_TRUE(Top("stray").is_null());
    EXPECT_EQ(Top("y"), 7);

    // A key that could never be created would lose its values at every run: the value of the
    // wrong kind in its way gives way to a dictionary, the file as it was is kept aside and the
    // player is told.
    ASSERT_TRUE(PreferenceStore::Application().Synchronize()); // the wrong value on the disk
    // Collects the alerts while it lives, so it has to exist before the CreateKey that raises one.
    platform::ScopedAlertSink alerts;
    const std::string path = PreferenceStore::Application().GetPath();
    ASSERT_TRUE(preferences.CreateKey("Players\\Ann\\Klondike"));
    preferences.SetInt("z", 1);
    preferences.Close();
    // Just the string in the way has become a dictionary; Bob, its neighbour, is untouched.
    EXPECT_EQ(Persisted("Players"), json::parse(R"({"Ann": {"Klondike": {"z": 1}}, "Bob": {}})"));
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find("Players\\Ann\\Klondike"), std::string::npos);
    EXPECT_NE(alerts.Alerts()[0].informative.find(path + ".bad"), std::string::npos);
    std::FILE* aside = std::fopen((path + ".bad").c_str(), "r");
    ASSERT_NE(aside, nullptr);
    // Zero-filled and read one byte short of its size, so strstr finds a terminator however much
    // the file holds.
    char text[256] = {};
    EXPECT_GT(std::fread(text, 1, sizeof text - 1, aside), 0u);
    std::fclose(aside);
    EXPECT_NE(std::strstr(text, "not a dictionary"), nullptr);
    // The fixture removes the preferences file but not this copy, which would otherwise be left
    // for later tests.
    std::remove((path + ".bad").c_str());
}

TEST_F(clPreferencesTest, NullPathsAndTheTopLevel)
{
    clPreferences preferences;
    // The cast picks the C string overload. A null C string stands for the top level, where
    // changes go straight into the store without a Close, as the check of Deal shows.
    EXPECT_TRUE(preferences.OpenKey(static_cast<const char*>(nullptr)));
    preferences.SetInt("Deal", 12); // the top level
    preferences.SetString("Name", "Ann");
    EXPECT_EQ(Top("Deal"), 12);
    // Name is a plain string, so DeleteKey removes values as well as dictionaries.
    preferences.DeleteKey("Name");
    EXPECT_TRUE(Top("Name").is_null());
    // Unlike a null C string, an empty clCoreString does not stand for the top level and is
    // refused.
    EXPECT_FALSE(preferences.OpenKey(clCoreString()));
    EXPECT_FALSE(preferences.CreateKey(clCoreString()));
    EXPECT_TRUE(preferences.CreateKey(clCoreString("Players\\Ann")));
    preferences.SetInt(clCoreString("x"), 1);
    preferences.SetInt(clCoreString(), 2); // no name: nothing
    preferences.Close();
    EXPECT_EQ(Top("Players"), json::parse(R"({"Ann": {"x": 1}})"));
}

TEST_F(clPreferencesTest, ReadsKeepTheDefaultUnlessTheTypeMatches)
{
    clPreferences preferences;
    ASSERT_TRUE(preferences.CreateKey("Options"));
    preferences.SetBool("flag", true);
    preferences.SetInt("number", -5);
    preferences.SetString("text", "words");
    preferences.SetBinary("data", "\1\2\3", 3);

    // The three reads meet a boolean, a string and nothing; had one of them written, the 9 would
    // be gone. A stored true is not taken for the number 1.
    int32_t number = 9;
    preferences.GetInt("flag", &number);
    preferences.GetInt("text", &number);
    preferences.GetInt("missing", &number);
    EXPECT_EQ(number, 9);
    bool flag = false;
    preferences.GetBool("number", &flag);
    EXPECT_FALSE(flag);
    preferences.GetBool("flag", &flag);
    EXPECT_TRUE(flag);
    char text[8] = "default";
    // Text and binary data are distinct kinds as well: GetString leaves the default for stored
    // bytes, and GetBinary does the same for a stored string.
    preferences.GetString("number", text, sizeof text);
    preferences.GetString("data", text, sizeof text);
    EXPECT_STREQ(text, "default");
    unsigned char data[3] = {7, 7, 7};
    preferences.GetBinary("text", data, sizeof data);
    EXPECT_EQ(data[0], 7);
    // No check follows these two calls: that they return at all with a null name and a null
    // destination is the test.
    preferences.GetInt(nullptr, &number);
    preferences.GetInt("number", static_cast<int32_t*>(nullptr));

    // A 64-bit variable goes through 32 bits even when the name is missing: its low half is taken
    // as the default and sign-extended into it. For -1 the low half is 0xFFFFFFFF, which widens to
    // -1 again, so the loss shows only with a larger number.
    int64_t wide = -1;
    preferences.GetInt("missing", &wide);
    EXPECT_EQ(wide, -1);
    wide = 0x100000005LL; // only the low 32 bits are the default
    preferences.GetInt("missing", &wide);
    EXPECT_EQ(wide, 5);
    preferences.GetInt("number", &wide);
    EXPECT_EQ(wide, -5);
    // The bits of -5 are kept and read as unsigned: 2 to the power 32 minus 5 is 0xFFFFFFFB.
    uint32_t pattern = 0;
    preferences.GetInt("number", &pattern);
    EXPECT_EQ(pattern, 0xFFFFFFFBu);

    // Writing keeps the low 32 bits as well: 0x700000007 is stored as 7, and the unsigned
    // 0xFFFFFFFF reads back as -1.
    preferences.SetInt("wide", static_cast<int64_t>(0x700000007LL));
    preferences.SetInt("unsigned", 0xFFFFFFFFu);
    preferences.GetInt("wide", &number);
    EXPECT_EQ(number, 7);
    preferences.GetInt("unsigned", &number);
    EXPECT_EQ(number, -1);
}

TEST_F(clPreferencesTest, StringReadsAreBoundedAndTerminated)
{
    clPreferences preferences;
    ASSERT_TRUE(preferences.CreateKey("Options"));
    preferences.SetString("short", "ab");
    preferences.SetString("long", "abcdef");
    // The literal is in two parts because a hex escape takes in all the hex digits after it, and b
    // is one. The accented letter takes two bytes, so the text is four bytes long.
    preferences.SetString("accented", "a\xC3\xA9"
                                      "b");
    preferences.SetString("invalid", "a\xC3");

    struct Case {
        const char* name;
        // The size counts the terminator: with 4 there is room for three bytes of "abcdef", with 1
        // for none.
        uint32_t size;
        const char* expected;
    };
    // A cut never splits a character. With size 3 the two usable bytes would end in the middle of
    // the accented letter, so just "a" is given; with size 4 the letter fits whole.
    for (const Case& c : {Case{"short", 6, "ab"}, Case{"long", 4, "abc"}, Case{"long", 1, ""},
                          Case{"accented", 3, "a"}, Case{"accented", 4, "a\xC3\xA9"}}) {
        // Larger than the largest size in the table, 6, so the byte after the stated end still
        // belongs to the array and its x can show an overrun.
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        preferences.GetString(c.name, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.name << " " << c.size;
        // Begins at the terminator: for "ab" with size 6 it looks at bytes 2 to 5.
        for (uint32_t i = static_cast<uint32_t>(std::strlen(c.expected)); i < c.size; ++i)
            EXPECT_EQ(buffer[i], 0) << c.name << " " << i; // the rest zero-filled
        EXPECT_EQ(buffer[c.size], 'x');                    // nothing written past the buffer
    }
    char untouched[4] = "old";
    preferences.GetString("invalid", untouched, sizeof untouched); // never stored
    EXPECT_STREQ(untouched, "old");
}

TEST_F(clPreferencesTest, BinaryReadsNeverOverrunTheStoredData)
{
    clPreferences preferences;
    ASSERT_TRUE(preferences.CreateKey("Stats"));
    const unsigned char stored[4] = {1, 2, 3, 4};
    preferences.SetBinary("block", stored, sizeof stored);
    preferences.SetBinary("none", stored, 0);
    preferences.Close();

    ASSERT_TRUE(preferences.OpenKey("Stats"));
    // Six bytes are asked for and four are stored. A block that is too short is not copied even in
    // part, so the caller's default stays.
    unsigned char larger[6] = {9, 9, 9, 9, 9, 9};
    preferences.GetBinary("block", larger, sizeof larger); // shorter than asked: kept
    EXPECT_EQ(larger[0], 9);
    // The other way round is allowed: a block longer than the request gives its first bytes.
    unsigned char smaller[2] = {};
    preferences.GetBinary("block", smaller, sizeof smaller);
    EXPECT_EQ(smaller[0], 1);
    EXPECT_EQ(smaller[1], 2);
    unsigned char exact[4] = {};
    // Drops the values in memory, and the OpenKey after it takes the section anew, so the bytes
    // compared have been through the file and back.
    PreferenceStore::Application().Reload(); // from the file
    ASSERT_TRUE(preferences.OpenKey("Stats"));
    preferences.GetBinary("block", exact, sizeof exact);
    EXPECT_EQ(std::memcmp(exact, stored, 4), 0);
    // Nothing is compared here; reading a block stored with length 0 just has to return.
    preferences.GetBinary("none", exact, sizeof exact);
}

TEST_F(clPreferencesTest, EnumKeysListsOnlyDictionaries)
{
    // nlohmann's json keeps its keys sorted, so the order is Ann, Bob, count, name whatever the
    // text says. The index passes over the plain values, which makes Bob number 1 and leaves no
    // number 2.
    SetTop("Players", json::parse(R"({"Ann": {}, "count": 2, "Bob": {"x": 1}, "name": "z"})"));
    SetTop("Plain", json::parse(R"({"a": 1, "b": "two"})"));
    clPreferences preferences;
    char name[16];
    EXPECT_FALSE(preferences.EnumKeys(0, name, sizeof name)); // no current dictionary
    ASSERT_TRUE(preferences.OpenKey("Players"));
    EXPECT_FALSE(preferences.EnumKeys(0, nullptr, sizeof name));
    EXPECT_FALSE(preferences.EnumKeys(0, name, 0));
    ASSERT_TRUE(preferences.EnumKeys(0, name, sizeof name));
    EXPECT_STREQ(name, "Ann");
    ASSERT_TRUE(preferences.EnumKeys(1, name, sizeof name));
    EXPECT_STREQ(name, "Bob");
    EXPECT_FALSE(preferences.EnumKeys(2, name, sizeof name));
    // Room for one character and the terminator. A name that does not fit is cut, and the call
    // still succeeds.
    char tiny[2];
    ASSERT_TRUE(preferences.EnumKeys(1, tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "B");
    ASSERT_TRUE(preferences.OpenKey("Plain"));
    EXPECT_FALSE(preferences.EnumKeys(0, name, sizeof name));
}

TEST_F(clPreferencesTest, TwoOpenKeysOfOneSectionKeepBothChanges)
{
    SetTop("Players", json::parse(R"({"Ann": {"old": 1}})"));
    clPreferences ann, klondike, bob, again;
    // All four keys are opened before one of them changes something. If Close wrote back the
    // section as it was when opened, the last to close would wipe out the changes of the others;
    // the result holds only if each Close adds just its own.
    ASSERT_TRUE(ann.CreateKey("Players\\Ann"));
    ASSERT_TRUE(klondike.CreateKey("Players\\Ann\\Klondike"));
    ASSERT_TRUE(bob.CreateKey("Players\\Bob"));
    ASSERT_TRUE(again.CreateKey("Players\\Ann"));
    ann.SetInt("x", 1);
    // A deletion has to be carried over as a change too: klondike and again were opened while
    // "old" was still there, and they must not bring it back.
    ann.DeleteValue("old");
    klondike.SetInt("Deal", 3);
    bob.SetString("name", "Bob");
    again.SetInt("y", 2);
    klondike.Close(); // the inner key closes first, the outer ones after it
    ann.Close();
    bob.Close();
    again.Close();
    EXPECT_EQ(Persisted("Players"),
              json::parse(
                  R"({"Ann": {"x": 1, "y": 2, "Klondike": {"Deal": 3}}, "Bob": {"name": "Bob"}})"));
}

TEST_F(clPreferencesTest, OnlyCloseAfterCreateKeyWritesBack)
{
    {
        // The inner block makes the destructor run before the check that follows it.
        clPreferences discarded;
        ASSERT_TRUE(discarded.CreateKey("Options"));
        discarded.SetInt("x", 1);
    } // destroyed without Close
    EXPECT_TRUE(Top("Options").is_null());

    SetTop("Options", json::parse(R"({"x": 2})"));
    SetTop("Pending", 1); // a top-level change not yet on disk
    clPreferences reader;
    ASSERT_TRUE(reader.OpenKey("Options"));
    reader.SetInt("x", 3); // read-only: stays in this store
    int32_t x = 0;
    reader.GetInt("x", &x);
    EXPECT_EQ(x, 3);
    reader.Close(); // writes nothing back, but synchronises
    // Persisted reloads from the file, so x shows that the 3 was not written, and Pending below
    // shows that Close still brought the store's own waiting changes to the disk.
    EXPECT_EQ(Persisted("Options"), json::parse(R"({"x": 2})"));
    EXPECT_EQ(Top("Pending"), 1);
}

TEST_F(clPreferencesTest, APreferencesFileThatCannotBeWrittenIsReportedOnce)
{
    struct Case {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, so the folder has to come
        // in as an argument.
        void (*prepare)(const testsupport::TempFolder& home);
        const char* title; // of the one alert
    };
    const Case cases[] = {
        // The file cannot be created where it belongs.
        {"the preferences folder is a plain file",
         [](const testsupport::TempFolder& home) { home.Write("config", "not a folder"); },
         "The options could not be saved"},
        // The file cannot be reached at all, so it is neither read nor written over: the player
        // is told so when it is read, and that nothing is saved.
        {"the preferences file is a link to itself",
         [](const testsupport::TempFolder& home) {
             // mkdir makes one level at a time, so config comes first. The ASSERT macros work here
             // because the lambda returns nothing.
             ASSERT_EQ(mkdir((home / "config").c_str(), 0700), 0);
             ASSERT_EQ(mkdir((home / "config/Larkspire").c_str(), 0700), 0);
             // A link that names itself cannot be resolved, so opening the file fails although its
             // folder is in order.
             ASSERT_EQ(
                 symlink("preferences.json", (home / "config/Larkspire/preferences.json").c_str()),
                 0);
         },
         "The preferences could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so the second starts with an untouched folder and no alerts.
        // The scope object is destroyed before the folder it refers to.
        testsupport::TempFolder home;
        c.prepare(home);
        testsupport::ScopedHome scoped(home);
        platform::ScopedAlertSink alerts;
        // Each round uses a new clPreferences, so the knowledge that the player has already been
        // told cannot live in that object. Three failed saves must leave a single alert.
        for (int32_t value : {1, 2, 3}) {
            clPreferences preferences;
            ASSERT_TRUE(preferences.CreateKey("Options"));
            preferences.SetInt("x", value);
            EXPECT_FALSE(preferences.Close()) << value;
            // What could not be saved is kept for the rest of the run.
            int32_t read = 0;
            // The file could not be written, so the value read here comes from the store's memory.
            ASSERT_TRUE(preferences.OpenKey("Options"));
            preferences.GetInt("x", &read);
            EXPECT_EQ(read, value);
        }
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_EQ(alerts.Alerts()[0].message, c.title);
        EXPECT_NE(alerts.Alerts()[0].informative.find(home / "config/Larkspire/preferences.json"),
                  std::string::npos);
    }
}

// The player is told once of options that cannot be saved, but a save that works in between
// starts over: the next failure is told again, also the first one after a save that worked.
TEST_F(clPreferencesTest, ASaveFailureAfterASaveThatWorkedIsReportedAgain)
{
    testsupport::TempFolder home;
    testsupport::ScopedHome scoped(home);
    platform::ScopedAlertSink alerts;
    // Uses EXPECT because an ASSERT macro returns without a value, which would not compile in a
    // lambda that returns the result of Close.
    auto save = [](int32_t value) {
        clPreferences preferences;
        EXPECT_TRUE(preferences.CreateKey("Options"));
        preferences.SetInt("x", value);
        return preferences.Close();
    };
    // A plain file in the place of the preferences folder stops every save.
    const std::string folder = home / "config/Larkspire";
    // The folder has to go, with the preferences file in it, before a plain file can take its
    // name. With that file in place nothing can be created below it.
    auto block = [&] {
        std::filesystem::remove_all(folder);
        home.Write("config/Larkspire", "not a folder");
    };
    auto unblock = [&] {
        std::filesystem::remove(folder);
        std::filesystem::create_directories(folder);
    };
    // Begins with a save that works, so the failure after it is tested as the first one following
    // a success.
    EXPECT_TRUE(save(1));
    block();
    EXPECT_FALSE(save(2));
    EXPECT_FALSE(save(3));
    EXPECT_EQ(alerts.Alerts().size(), 1u) << "the first failure after a save that worked";
    unblock();
    // This success starts the count over: saves 2 and 3 share the first alert, and save 5 raises
    // the second.
    EXPECT_TRUE(save(4));
    block();
    EXPECT_FALSE(save(5));
    EXPECT_EQ(alerts.Alerts().size(), 2u) << "told again after the save between";
}
