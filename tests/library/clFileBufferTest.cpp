// clFile buffers its transfers: what a caller sees (the bytes in the file, the position, a
// failed write) must be what it would see with one system call per transfer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "library/clFile.h"
#include "library/clMemory.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

std::string Word(std::uint32_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// The saved-game writer's pattern: fields, a length patched in afterwards, then more fields.
TEST(clFileBuffer, PatchedFieldsAndLaterWritesLandInOrder)
{
    TempFolder folder;
    clFile file;
    ASSERT_TRUE(file.Create((folder / "patched").c_str()));
    std::string expected;
    for (std::uint32_t i = 0; i < 5000; ++i) { // more than one buffer
        ASSERT_TRUE(file.WriteInt(i));
        expected += Word(i);
    }
    EXPECT_EQ(file.Tell(), 20000u);
    file.SeekTo(8);
    ASSERT_TRUE(file.WriteInt(0xABCDEFu));
    expected.replace(8, 4, Word(0xABCDEFu));
    EXPECT_EQ(file.Tell(), 12u);
    file.SeekTo(20000);
    const std::string large(clFile::kBufferSize + 3, 'L'); // written past the buffer
    ASSERT_TRUE(file.Write("tail", 4));
    ASSERT_TRUE(file.Write(large.data(), large.size()));
    expected += "tail" + large;
    EXPECT_EQ(file.GetSize(), expected.size());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.Read("patched"), expected);
}

// Small and large reads, skips and seeks inside and outside what was read ahead.
TEST(clFileBuffer, ReadsAndSeeksSeeTheFileAsItIs)
{
    TempFolder folder;
    std::string bytes;
    for (std::uint32_t i = 0; bytes.size() < 3 * clFile::kBufferSize + 6; ++i)
        bytes += Word(i);
    folder.Write("words", bytes);
    clFile file;
    ASSERT_TRUE(file.Open((folder / "words").c_str()));
    std::uint32_t value = 0;
    ASSERT_TRUE(file.ReadInt(&value));
    EXPECT_EQ(value, 0u);
    file.Skip(4); // inside the read-ahead
    ASSERT_TRUE(file.ReadInt(&value));
    EXPECT_EQ(value, 2u);
    file.Seek(-8); // back, still inside
    ASSERT_TRUE(file.ReadInt(&value));
    EXPECT_EQ(value, 1u);
    file.Seek(-100); // before the start: the position stays
    EXPECT_EQ(file.Tell(), 8u);
    file.SeekTo(static_cast<std::uint32_t>(2 * clFile::kBufferSize + 4)); // outside
    ASSERT_TRUE(file.ReadInt(&value));
    EXPECT_EQ(value, 2 * clFile::kBufferSize / 4 + 1);
    EXPECT_EQ(file.Tell(), 2 * clFile::kBufferSize + 8);

    // A read larger than the buffer after a small one.
    file.SeekTo(6);
    std::string block(clFile::kBufferSize + 10, '\0');
    ASSERT_TRUE(file.Read(block.data(), block.size()));
    EXPECT_EQ(block, bytes.substr(6, block.size()));
    EXPECT_EQ(file.Tell(), 6 + block.size());

    // A short read at the end is refused and leaves the position at the end.
    file.SeekTo(static_cast<std::uint32_t>(bytes.size() - 2));
    EXPECT_FALSE(file.ReadInt(&value));
    EXPECT_EQ(file.Tell(), bytes.size());

    std::unique_ptr<clMemory> whole(file.Read());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(whole->GetText(), bytes.size()), bytes);
}

// A file made with Create is read and written in turn: a write after a read goes where the
// reader stands, not where the read-ahead ended; reads and whole-file operations see every
// buffered write.
TEST(clFileBuffer, ReadingAndWritingInTurn)
{
    TempFolder folder;
    clFile file;
    ASSERT_TRUE(file.Create((folder / "both").c_str()));
    ASSERT_TRUE(file.Write("0123456789", 10));
    EXPECT_EQ(file.GetSize(), 10u);
    file.SeekTo(0);
    char two[2];
    ASSERT_TRUE(file.Read(two, 2));
    ASSERT_TRUE(file.Write("ab", 2));
    EXPECT_EQ(file.Tell(), 4u);
    ASSERT_TRUE(file.Read(two, 2));
    EXPECT_EQ(std::string(two, 2), "45");
    ASSERT_TRUE(file.Write("XYZ", 3));
    std::unique_ptr<clMemory> whole(file.Read());
    ASSERT_NE(whole, nullptr);
    EXPECT_STREQ(whole->GetText(), "01ab45XYZ9");

    // The descriptor handed out stands at the position, with every byte in the file.
    file.SeekTo(10);
    ASSERT_TRUE(file.Write("!", 1));
    const int descriptor = file.GetDescriptor();
    ASSERT_GE(descriptor, 0);
    struct stat info {};
    ASSERT_EQ(fstat(descriptor, &info), 0);
    EXPECT_EQ(info.st_size, 11);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.Read("both"), "01ab45XYZ9!");
}

// A write that cannot reach the file is reported, by whichever call finds it, and every later
// write fails as well.
TEST(clFileBuffer, AFailedWriteIsReported)
{
    struct stat info {};
    if (stat("/dev/full", &info) != 0)
        GTEST_SKIP() << "no /dev/full";
    enum class Finder { Flush, Close, Descriptor, Seek, FullBuffer, LargeWrite };
    for (Finder finder : {Finder::Flush, Finder::Close, Finder::Descriptor, Finder::Seek,
                          Finder::FullBuffer, Finder::LargeWrite}) {
        SCOPED_TRACE(static_cast<int>(finder));
        clFile file;
        ASSERT_TRUE(file.Create("/dev/full"));
        const std::string large(clFile::kBufferSize, 'x');
        bool written = file.WriteInt(7u);
        switch (finder) {
            case Finder::Flush: EXPECT_FALSE(file.Flush()); break;
            case Finder::Close: EXPECT_FALSE(file.Close()); continue;
            case Finder::Descriptor: EXPECT_EQ(file.GetDescriptor(), -1); break;
            case Finder::Seek: file.SeekTo(0); break;
            case Finder::FullBuffer:
                for (std::size_t i = 0; i < clFile::kBufferSize && written; i += 4)
                    written = file.WriteInt(7u);
                EXPECT_FALSE(written);
                break;
            case Finder::LargeWrite: EXPECT_FALSE(file.Write(large.data(), large.size())); break;
        }
        EXPECT_FALSE(file.WriteInt(8u));
        EXPECT_FALSE(file.Flush());
        EXPECT_FALSE(file.Close());
        // A fresh file starts without the failure.
        TempFolder folder;
        ASSERT_TRUE(file.Create((folder / "after").c_str()));
        EXPECT_TRUE(file.WriteInt(9u));
        EXPECT_TRUE(file.Close());
    }
}

} // namespace
