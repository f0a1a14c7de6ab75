// The typed preferences domain and its JSON file.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "library/clFileFind.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/PreferenceStore.h"
#include "support/FileFaults.h"
#include "support/TempFolder.h"

using nlohmann::json;
using platform::PreferenceStore;

namespace {

// Stores JSON values in a preferences file inside a temporary folder and checks what comes back
// and what is left on the disk. SetValue changes the store in memory, Synchronize writes the file,
// and CopyValue answers from memory once the file has been read. Tests therefore open a second
// store on the same path when the answer must come from the disk. Other cases put a damaged or
// unreadable file in place first and check that its content survives.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::MakeFolders(folder / "Larkspire")); }

    testsupport::TempFolder folder;
    // Built from the folder above, so it must stay declared after it: members are initialised in
    // the order of declaration.
    std::string path = folder / "Larkspire/preferences.json";
};

using testsupport::WithoutFilePermissionOverride;

} // namespace

TEST_F(PreferenceStoreTest, EveryTypeSurvivesTheFile)
{
    json values = json::object();
    values["flag"] = true;
    values["number"] = -7;
    // Beyond 32 bits, so a narrower integer on the way to the file or back would lose it.
    values["big"] = int64_t{1} << 40;
    values["real"] = 2.0;
    values["text"] = "caf\xC3\xA9";
    values["data"] = json::binary({0, 1, 2, 255, 254});
    values["empty data"] = json::binary({});
    values["nested"] = json::parse(R"({"a": {"b": {}}, "c": [1, "x"]})");
    // JSON text has no binary type, so the blob inside the array has to be added after parsing.
    values["nested"]["c"].push_back(json::binary({7}));
    // An ordinary object that uses the key under which data is encoded in the file; it must come
    // back as an object and not be taken for a blob.
    values["looks like data"] = json::parse(R"({"$data": 5})");
    {
        PreferenceStore store(path);
        EXPECT_EQ(store.CopyValue("Players"), std::nullopt);
        for (auto& [name, value] : values.items())
            store.SetValue(name, &value);
        ASSERT_TRUE(store.Synchronize());
    }
    PreferenceStore reread(path);
    for (auto& [name, value] : values.items()) {
        auto stored = reread.CopyValue(name);
        ASSERT_TRUE(stored) << name;
        EXPECT_EQ(*stored, value) << name;
        // The JSON library compares numbers by value, so 2 equals 2.0; without the check of the
        // type a double that came back as an integer would pass.
        EXPECT_EQ(stored->type(), value.type()) << name; // 2.0 stays a double, data stays data
    }
    // A null pointer in place of a value removes the key.
    reread.SetValue("flag", nullptr);
    EXPECT_EQ(reread.CopyValue("flag"), std::nullopt);
}

TEST_F(PreferenceStoreTest, CopiesAreIndependentOfTheStore)
{
    PreferenceStore store(path);
    json players = json::parse(R"({"Ann": {"x": 1}})");
    store.SetValue("Players", &players);
    // Changing the copy must not reach the store, so the value is asked for again and still has to
    // be 1.
    auto copy = store.CopyValue("Players");
    (*copy)["Ann"]["x"] = 2;
    EXPECT_EQ((*store.CopyValue("Players"))["Ann"]["x"], 1);
}

TEST_F(PreferenceStoreTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty)
{
    // The fourth text is well formed but nests one level deeper than the store accepts.
    const std::string damaged[] = {
        "{\"Players\": {\"Ann\": ", // cut short
        "[1, 2, 3]",                // not an object
        "",                         // empty
        std::string(PreferenceStore::kMaxDepth + 1, '[') +
            std::string(PreferenceStore::kMaxDepth + 1, ']'),
        "{\"$data\": \"AAECAwQ=\"}", // one encoded blob: data, not a dictionary of keys
    };
    // Each damaged file is kept beside the ones before it.
    const char* aside[] = {".bad", ".bad2", ".bad3", ".bad4", ".bad5"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        const std::string& text = damaged[i];
        folder.Write("Larkspire/preferences.json", text);
        PreferenceStore store(path);
        EXPECT_EQ(store.CopyValue("Players"), std::nullopt);
        EXPECT_EQ(folder.Read(std::string("Larkspire/preferences.json") + aside[i]), text);
        // The damaged file is moved and not copied, so its old place is free until the next save.
        EXPECT_FALSE(testsupport::PathExists(path));
        json value = 1;
        store.SetValue("Players", &value);
        // Being set aside does not block saving. The good file written here is replaced by the
        // next damaged text, which must then take the next free name: the third one goes to
        // ".bad3".
        ASSERT_TRUE(store.Synchronize());
        EXPECT_EQ(*PreferenceStore(path).CopyValue("Players"), 1);
    }
}

// A file that cannot be read is not damaged: it is neither set aside nor written over, and the
// player is told why the options start from their defaults.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsLeftAsItIsAndNotWrittenOver)
{
    const std::string kept = "{\"Players\": {\"Ann\": {\"x\": 1}}}";
    folder.Write("Larkspire/preferences.json", kept);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    platform::ScopedAlertSink alerts;
    {
        // A process with root's rights can read a file whatever its mode, and then the read would
        // succeed. The guard lasts for this block.
        WithoutFilePermissionOverride asUser;
        PreferenceStore store(path);
        EXPECT_EQ(store.CopyValue("Players"), std::nullopt);
        json value = 2;
        store.SetValue("Players", &value);
        // The store has a change to write but refuses, because writing would replace content it
        // has not seen.
        EXPECT_FALSE(store.Synchronize());
    }
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find("\"" + path +
                                                  "\" cannot be used: it cannot be read: "
                                                  "Permission denied"),
              std::string::npos)
        << alerts.Alerts()[0].informative;
    EXPECT_FALSE(testsupport::PathExists(path + ".bad"));
    // The mode is restored so that the test itself can read the file and compare it.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(folder.Read("Larkspire/preferences.json"), kept);
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadForNowIsNeverWrittenOver)
{
    const std::string kept = "{\"Players\": 1}";
    folder.Write("Larkspire/preferences.json", kept);
    // Made before the descriptors run out; the file is first read by the CopyValue below, while
    // none is free.
    PreferenceStore store(path);
    {
        // Every descriptor in use: opening the file fails with "too many open files".
        struct rlimit saved {};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
        struct rlimit few = saved;
        // The soft limit alone is lowered, so it can be raised again without special rights. A low
        // limit also keeps the number of descriptors to fill small.
        few.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
        std::vector<int> taken;
        // Duplicates standard input until the system refuses, which leaves no descriptor for the
        // store.
        for (int descriptor; (descriptor = dup(0)) >= 0;)
            taken.push_back(descriptor);
        EXPECT_EQ(store.CopyValue("Players"), std::nullopt);
        json value = 2;
        store.SetValue("Players", &value);
        EXPECT_FALSE(store.Synchronize());
        for (int descriptor : taken)
            close(descriptor);
        setrlimit(RLIMIT_NOFILE, &saved);
    }
    // Descriptors are free again, but the store still remembers that its read failed, and the
    // value 2 must not replace the file.
    EXPECT_FALSE(store.Synchronize()); // still not read
    EXPECT_EQ(folder.Read("Larkspire/preferences.json"), kept);
    EXPECT_FALSE(testsupport::PathExists(path + ".bad"));
    // Reload drops the value set meanwhile and lets the file be read afresh, so the original 1
    // appears.
    store.Reload();
    EXPECT_EQ(store.CopyValue("Players"), json(1));
}

TEST_F(PreferenceStoreTest, SynchronizeWritesOnlyChangesAndLeavesNoTemporaryFile)
{
    PreferenceStore store(path);
    EXPECT_TRUE(store.Synchronize()); // nothing changed: no file
    EXPECT_FALSE(testsupport::PathExists(path));
    json value = "v";
    store.SetValue("k", &value);
    store.SetValue("missing", nullptr);
    ASSERT_TRUE(store.Synchronize());
    EXPECT_TRUE(testsupport::PathExists(path));
    // The pattern needs something after "preferences.json.", so it passes over the file itself and
    // finds any leftover beside it.
    clFileFind find;
    EXPECT_FALSE(find.FindFirst((folder / "Larkspire/preferences.json.*").c_str()));

    store.Reload(); // unwritten changes are dropped
    store.SetValue("k2", &value);
    store.Reload();
    EXPECT_EQ(store.CopyValue("k2"), std::nullopt);
    EXPECT_EQ(store.CopyValue("k"), json("v"));
}
