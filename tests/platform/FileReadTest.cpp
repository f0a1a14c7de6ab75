// Opening a file for reading: what the opened descriptor is, and the reason of each refusal.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileRead.h"
#include "support/FileFaults.h"
#include "support/TempFolder.h"

namespace {

using testsupport::FileFault;

// Puts different things at one path and checks whether they open for reading and, if not, which
// errno and which sentence explain the refusal. The open call reports through errno, and
// FileReadFailure turns that number and the limit into the text, so errno has to be taken before
// another call changes it. The last tests cover reading a whole file and the wording of sizes. The
// limit of 1000 is no multiple of 1024, so messages give it in bytes.
constexpr std::uint64_t kLimit = 1000;

class FileRead : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    std::string path = folder / "file";
};

TEST_F(FileRead, EachThingInAFilesPlaceOpensOrIsRefusedWithItsReason)
{
    const struct {
        FileFault fault;
        int error; // 0: opened
        const char* reason;
    } cases[] = {
        {FileFault::NamedPipe, ENODEV, "it is not a regular file"},
        {FileFault::LinkToDevice, ENODEV, "it is not a regular file"},
        {FileFault::Folder, EISDIR, "it is a folder"},
        {FileFault::Unreadable, EACCES, "it cannot be read: Permission denied"},
        {FileFault::JustOverLimit, EFBIG, "it is larger than 1000 bytes"},
        {FileFault::ExactlyLimit, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::FileFaultName(c.fault));
        // The thing left by the previous row has to go before the plain file is written. After the
        // first row, for instance, writing would open the named pipe and wait for a reader.
        testsupport::RemoveFileFault(path);
        folder.Write("file", "some bytes");
        std::string why;
        ASSERT_TRUE(testsupport::MakeFileFault(c.fault, path, kLimit, &why)) << why;
        // Opening a named pipe for reading normally blocks until a writer comes, so the watch is
        // given the path in that row only.
        testsupport::BlockingWatch watch("opening", c.fault == FileFault::NamedPipe ? path : "");
        // A process that overrides file permissions, as root can, would open the unreadable file,
        // and the EACCES row would fail.
        testsupport::WithoutFilePermissionOverride asUser;
        std::uint64_t size = 0;
        errno = 0;
        const int descriptor = platform::OpenFileForReading(path.c_str(), kLimit, &size);
        const int error = errno;
        if (c.error == 0) {
            ASSERT_GE(descriptor, 0) << std::strerror(error);
            EXPECT_EQ(size, kLimit);
            // Reading blocks again as usual, and the descriptor goes with no program started.
            EXPECT_EQ(fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0);
            EXPECT_NE(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
            char first[10] = {};
            EXPECT_EQ(read(descriptor, first, sizeof first), 10);
            // read adds no terminating zero and the array is full, so the length is given
            // explicitly.
            EXPECT_EQ(std::string(first, 10), "some bytes");
            close(descriptor);
        } else {
            EXPECT_EQ(descriptor, -1);
            EXPECT_EQ(error, c.error) << std::strerror(error);
            EXPECT_EQ(platform::FileReadFailure(error, kLimit), c.reason);
        }
        EXPECT_FALSE(watch.Fired());
        chmod(path.c_str(), 0600);
    }
}

TEST_F(FileRead, ASocketAMissingFileAndALinkToNowhereAreToldApart)
{
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "socket";
    // Strictly less, because strcpy also needs room for the terminating zero in this fixed array.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(symlink((folder / "gone").c_str(), (folder / "dangling").c_str()), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {socketPath, "it is not a regular file"},
        {folder / "missing", "it does not exist"},
        {folder / "dangling", "it does not exist"},
        {"", "it does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        errno = 0;
        // The size argument is left out here: a caller that does not need the size can omit it.
        EXPECT_EQ(platform::OpenFileForReading(c.path.c_str(), kLimit), -1);
        EXPECT_EQ(platform::FileReadFailure(errno, kLimit), c.reason);
    }
    close(listener);
}

TEST_F(FileRead, AWholeFileIsReadWithinItsLimit)
{
    folder.Write("file", std::string(kLimit, 'x'));
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), kLimit, &text));
    EXPECT_EQ(text, std::string(kLimit, 'x'));
    // A marker to show that a refusal leaves the caller's string alone. The file holds 1000 bytes,
    // so a limit of 999 is the nearest one that refuses it.
    text = "kept";
    EXPECT_FALSE(platform::ReadWholeFile(path.c_str(), kLimit - 1, &text));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(text, "kept") << "nothing is handed back from a refused file";
    // A regular file whose bytes cannot be read: the read's own error, not damage.
    EXPECT_FALSE(platform::ReadWholeFile("/proc/self/mem", kLimit, &text));
    // On Linux this file opens as a regular file of size zero, so it passes the limit. Reading
    // starts at address 0, which is not mapped, and fails with EIO.
    EXPECT_EQ(platform::FileReadFailure(errno, kLimit), "it cannot be read: Input/output error");
}

TEST_F(FileRead, SizesAreWrittenInTheirLargestWholeUnit)
{
    // A unit is used only if it divides the size exactly: 3072 is 3 times 1024, but 1000 stays in
    // bytes. The casts matter, as 4 << 30 does not fit in an int.
    EXPECT_EQ(platform::FileSizeText(std::uint64_t(512) << 20), "512 MiB");
    EXPECT_EQ(platform::FileSizeText(std::uint64_t(4) << 30), "4 GiB");
    EXPECT_EQ(platform::FileSizeText(3072), "3 KiB");
    EXPECT_EQ(platform::FileSizeText(1000), "1000 bytes");
    EXPECT_EQ(platform::FileSizeText(1), "1 byte");
    EXPECT_EQ(platform::FileReadFailure(EFBIG, clFileLimit::kSound), "it is larger than 32 MiB");
}

} // namespace
