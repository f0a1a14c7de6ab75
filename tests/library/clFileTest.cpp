/*
 * Checks the contract of clFile on small files: what an open accepts, how numbers are laid out,
 * and what happens to position and target when a transfer fails. One object is reused for several
 * files, and a new Open or Create may follow without a Close in between. Read without arguments
 * returns the whole file as a new block that the caller owns; the other transfers return only
 * success or failure.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "library/clFile.h"
#include "library/clMemory.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

TEST(clFile, WholeFileReadAddsATerminator)
{
    TempFolder folder;
    folder.Write("three", "abc");
    folder.Write("empty", "");
    clFile file;
    ASSERT_TRUE(file.Open((folder / "three").c_str()));
    // The position is moved off the start to show that a whole-file read begins at byte 0
    // regardless.
    file.SeekTo(2);
    std::unique_ptr<clMemory> block(file.Read());
    ASSERT_NE(block, nullptr);
    // Three bytes of text and the added terminator.
    EXPECT_EQ(block->GetSize(), 4u);
    EXPECT_STREQ(block->GetText(), "abc");

    ASSERT_TRUE(file.Open((folder / "empty").c_str()));
    // An empty file gives null and not a block with only a terminator, so a null result does not
    // always mean an error.
    EXPECT_EQ(file.Read(), nullptr);
    // A folder is refused at the open, with the reason.
    EXPECT_FALSE(file.Open(folder.Path().c_str()));
    EXPECT_EQ(file.GetError(), EISDIR);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(), nullptr);
    // Closing after a refused open is allowed and changes nothing for the reads.
    file.Close();
    EXPECT_EQ(file.Read(), nullptr);
}

TEST(clFile, CreateTruncatesAndIsPrivate)
{
    TempFolder folder;
    folder.Write("old", "previous contents");
    clFile file;
    ASSERT_TRUE(file.Create((folder / "old").c_str()));
    EXPECT_EQ(file.GetSize(), 0u);
    ASSERT_TRUE(file.Create((folder / "new").c_str()));
    file.Close();
    struct stat info {};
    ASSERT_EQ(stat((folder / "new").c_str(), &info), 0);
    // Only the owner may read or write the new file. The mask removes the file type bits from the
    // mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(file.Open(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(file.Create(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(file.Open((folder / "missing").c_str()));
}

TEST(clFile, IntegersAreLittleEndianAndZeroExtended)
{
    TempFolder folder;
    clFile file;
    ASSERT_TRUE(file.Create((folder / "ints").c_str()));
    EXPECT_TRUE(file.WriteInt(-2));
    EXPECT_TRUE(file.WriteInt(0x01020304u));
    EXPECT_TRUE(file.WriteDouble(1.5));
    // Two integers of 4 bytes and a double of 8.
    EXPECT_EQ(file.Tell(), 16u);
    file.Close();
    EXPECT_EQ(folder.Read("ints").substr(0, 8), std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01", 8));

    ASSERT_TRUE(file.Open((folder / "ints").c_str()));
    std::int64_t wide = 7;
    EXPECT_TRUE(file.ReadInt(&wide));
    // The four bytes FE FF FF FF are widened with zeros, so -2 comes back as 4294967294 in a
    // 64-bit variable. The upper half is written too, or part of the old value could remain.
    EXPECT_EQ(wide, 4294967294);
    std::int32_t narrow = 0;
    EXPECT_TRUE(file.ReadInt(&narrow));
    EXPECT_EQ(narrow, 0x01020304);
    std::uint64_t bits = 0;
    // The double's eight bytes are read as an integer and copied over bit for bit.
    EXPECT_TRUE(file.ReadInt64(&bits));
    double value;
    std::memcpy(&value, &bits, 8);
    EXPECT_EQ(value, 1.5);
    std::uint32_t unchanged = 99;
    EXPECT_FALSE(file.ReadInt(&unchanged)); // at the end
    EXPECT_EQ(unchanged, 99u);
    // Seek counts from the current position: 16 - 12 = 4, and the Skip then leads to 8.
    file.Seek(-12);
    EXPECT_EQ(file.Tell(), 4u);
    file.Skip(4);
    EXPECT_EQ(file.Tell(), 8u);
    EXPECT_EQ(file.GetSize(), 16u);
    // GetSize has moved the position from 8 to the end, so a caller who wants to go on reading
    // must seek again.
    EXPECT_EQ(file.Tell(), 16u);
}

TEST(clFile, BlockTransfersAreExact)
{
    TempFolder folder;
    folder.Write("five", "12345");
    clFile file;
    char buffer[8] = {};
    EXPECT_FALSE(file.Read(buffer, 5)); // closed
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.GetSize(), 0u);
    ASSERT_TRUE(file.Open((folder / "five").c_str()));
    // A transfer of zero bytes is refused, not counted as an empty success.
    EXPECT_FALSE(file.Read(buffer, 0));
    EXPECT_FALSE(file.Read(nullptr, 3));
    EXPECT_TRUE(file.Read(buffer, 3));
    EXPECT_STREQ(buffer, "123");
    EXPECT_FALSE(file.Read(buffer, 3)); // only two left
    EXPECT_FALSE(file.Write("x", 1));   // opened for reading
}

} // namespace
