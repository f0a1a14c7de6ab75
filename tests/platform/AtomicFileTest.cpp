// Replacing files atomically: the replaced file's mode, symbolic links, temporary files left
// behind by writers that were killed, copies, and damaged files set aside without losing
// earlier ones.
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "platform/AtomicFile.h"
#include "support/TempFolder.h"

namespace {

bool Replace(const std::string& path, const std::string& text)
{
    return platform::ReplaceFile(path.c_str(), text.data(), text.size());
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

bool IsLink(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The id of a process that has ended.
pid_t DeadProcess()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : saved(umask(mask)) {}
    ~UmaskGuard() { umask(saved); }

private:
    mode_t saved;
};

} // namespace

TEST(AtomicFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    testsupport::TempFolder folder;
    const struct {
        mode_t mask;
        mode_t existing; // 0: no file yet
        mode_t expected;
    } cases[] = {
        {022, 0, 0644},    {027, 0, 0640},    {077, 0, 0600},    {022, 0640, 0640},
        {077, 0664, 0664}, {022, 0600, 0600}, {022, 0444, 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << "umask " << c.mask << ", existing " << c.existing);
        const std::string path = folder / "file.json";
        unlink(path.c_str());
        if (c.existing != 0) {
            folder.Write("file.json", "old");
            ASSERT_EQ(chmod(path.c_str(), c.existing), 0);
        }
        UmaskGuard mask(c.mask);
        ASSERT_TRUE(Replace(path, "new"));
        EXPECT_EQ(folder.Read("file.json"), "new");
        EXPECT_EQ(ModeOf(path), c.expected);
    }
}

TEST(AtomicFile, ASymbolicLinkIsWrittenThroughToItsTarget)
{
    testsupport::TempFolder folder;
    ASSERT_EQ(mkdir((folder / "real").c_str(), 0755), 0);
    folder.Write("real/a.json", "old a");
    const struct {
        const char* link;
        std::string target;
        const char* file; // where the contents land, in the folder
    } cases[] = {
        {"relative.json", "real/a.json", "real/a.json"},
        {"absolute.json", folder / "real/a.json", "real/a.json"},
        {"dangling.json", "real/new.json", "real/new.json"},
        {"chained.json", "relative.json", "real/a.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = folder / c.link;
        ASSERT_EQ(symlink(c.target.c_str(), link.c_str()), 0);
        const std::string text = std::string("written through ") + c.link;
        ASSERT_TRUE(Replace(link, text));
        EXPECT_TRUE(IsLink(link));
        EXPECT_EQ(folder.Read(c.file), text);
    }
    // A loop of links is refused rather than replaced by a plain file.
    ASSERT_EQ(symlink("loop2", (folder / "loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", (folder / "loop2").c_str()), 0);
    EXPECT_FALSE(Replace(folder / "loop1", "x"));
    EXPECT_TRUE(IsLink(folder / "loop1"));
}

TEST(AtomicFile, TemporaryFilesOfKilledWritersAreRemovedAndNoOthers)
{
    const std::string dead = std::to_string(DeadProcess());
    const std::string self = std::to_string(getpid());
    const struct {
        std::string name;
        bool old;            // untouched for longer than the limit
        bool removed;        // by the next write of file.json
        bool locked = false; // a writer (of another namespace, with that number) holds it
    } cases[] = {
        {"file.json." + dead + "-0123abcd.tmp", true, true},
        {"file.json." + dead + "-89ABCDEF.tmp", true, true},
        {"file.json." + dead + "-0123abcd.tmp.keep", true, false},
        {"file.json." + dead + "-0123abc.tmp", true, false},         // not our name
        {"file.json." + dead + "-0123abcd.tmp", false, true},        // recent, but nobody's
        {"file.json." + dead + "-0123abcd.tmp", false, false, true}, // recent and in use
        {"file.json." + dead + "-0123abcd.tmp", true, false, true},  // old, but in use
        {"file.json." + self + "-0123abcd.tmp", true, false},        // a writer of this process
        {"file.json.1-0123abcd.tmp", true, false},                   // a live writer
        {"other.json." + dead + "-0123abcd.tmp", true, false},       // another file's
        {"file.json.backup", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case alone in a folder of its own, so that equal names do not meet.
        testsupport::TempFolder own;
        const std::string path = own / c.name;
        own.Write(c.name, "left behind");
        if (c.old) {
            const time_t then = time(nullptr) - platform::kStaleTemporarySeconds - 5;
            struct utimbuf times {
                then, then
            };
            ASSERT_EQ(utime(path.c_str(), &times), 0);
        }
        const int writer = c.locked ? open(path.c_str(), O_RDONLY) : -1;
        if (c.locked) {
            ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);
        }
        ASSERT_TRUE(Replace(own / "file.json", "new"));
        EXPECT_EQ(testsupport::PathExists(path), !c.removed);
        if (writer >= 0)
            close(writer);
        EXPECT_EQ(own.Read("file.json"), "new");
    }
}

TEST(AtomicFile, FailuresLeaveTheOldFileAndNoTemporaryFile)
{
    testsupport::TempFolder folder;
    folder.Write("file.json", "old");
    folder.Write("plain", "a file, not a folder");
    EXPECT_FALSE(Replace(folder / "plain/file.json", "x")); // ENOTDIR
    EXPECT_FALSE(platform::ReplaceFile(nullptr, "x", 1));
    EXPECT_FALSE(platform::ReplaceFile("", "x", 1));

    platform::FileReplacement abandoned;
    ASSERT_TRUE(abandoned.Begin((folder / "file.json").c_str()));
    const std::string temporary = abandoned.TemporaryPath();
    EXPECT_TRUE(testsupport::PathExists(temporary));
    abandoned.Abandon();
    EXPECT_FALSE(testsupport::PathExists(temporary));
    {
        platform::FileReplacement dropped;
        ASSERT_TRUE(dropped.Begin((folder / "file.json").c_str()));
        ASSERT_EQ(write(dropped.Descriptor(), "half", 4), 4);
    }
    EXPECT_EQ(folder.Read("file.json"), "old");

    // Two replacements of the same file at once each have a temporary file of their own.
    platform::FileReplacement first, second;
    ASSERT_TRUE(first.Begin((folder / "file.json").c_str()));
    ASSERT_TRUE(second.Begin((folder / "file.json").c_str()));
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    ASSERT_EQ(write(first.Descriptor(), "first", 5), 5);
    ASSERT_EQ(write(second.Descriptor(), "second", 6), 6);
    EXPECT_TRUE(second.Commit());
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(folder.Read("file.json"), "first");
}

TEST(AtomicFile, ACopyReplacesTheFileWholeOrNotAtAll)
{
    testsupport::TempFolder folder;
    // Larger than one piece of the copy, and not a multiple of it.
    std::string large(3 * (1 << 20) + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 % 251);
    folder.Write("source", large);
    folder.Write("target", "old");
    ASSERT_TRUE(
        platform::ReplaceFileWithCopy((folder / "target").c_str(), (folder / "source").c_str()));
    EXPECT_EQ(folder.Read("target"), large);
    ASSERT_TRUE(
        platform::ReplaceFileWithCopy((folder / "new").c_str(), (folder / "source").c_str()));
    EXPECT_EQ(folder.Read("new"), large);

    // Failures: the old file stays, no temporary file is left.
    folder.Write("target", "old");
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
    const struct {
        std::string path, source;
    } failures[] = {
        {folder / "target", folder / "missing"},
        {folder / "target", ""},
        {"", folder / "source"},
        {folder / "folder", folder / "source"},       // a folder is not replaced
        {folder / "target", folder / "folder"},       // nor read as a file
        {folder / "plain/target", folder / "source"}, // ENOTDIR
    };
    folder.Write("plain", "a file");
    for (const auto& f : failures) {
        EXPECT_FALSE(platform::ReplaceFileWithCopy(f.path.c_str(), f.source.c_str()))
            << f.path << " " << f.source;
        EXPECT_EQ(folder.Read("target"), "old") << f.path << " " << f.source;
    }
    EXPECT_FALSE(platform::ReplaceFileWithCopy(nullptr, (folder / "source").c_str()));
    EXPECT_FALSE(platform::ReplaceFileWithCopy((folder / "target").c_str(), nullptr));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(AtomicFile, DamagedFilesAreSetAsideWithoutReplacingEarlierOnes)
{
    testsupport::TempFolder folder;
    const std::string path = folder / "log";
    const char* expected[] = {"log.bad", "log.bad2", "log.bad3"};
    for (int i = 0; i < 3; ++i) {
        const std::string text = "damaged " + std::to_string(i);
        folder.Write("log", text);
        EXPECT_EQ(platform::SetFileAside(path), folder / expected[i]);
        EXPECT_EQ(folder.Read(expected[i]), text);
        EXPECT_FALSE(testsupport::PathExists(path));
    }
    EXPECT_EQ(platform::SetFileAside(folder / "missing"), "");
}
