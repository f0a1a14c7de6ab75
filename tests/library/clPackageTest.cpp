/*
 * Builds small card packages byte by byte, writes them to a temporary folder and reads them back
 * through a chunk reader. A package is a magic number and a data size followed by chunks, each
 * made of a tag, a body size and a body. The reader works like a cursor: Open comes first,
 * FindChunk or LocateChunk moves to a body, and the read calls consume it while GetRemaining
 * counts down. False sizes, foreign files and overlong paths then test the limits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "library/clChunk.h"
#include "library/clCoreString.h"
#include "library/clMemory.h"
#include "library/clPackage.h"

namespace {

// Puts the low byte first whatever the machine's own byte order: 0x43415244 becomes the bytes 44
// 52 41 43, which read "DRAC".
std::string LE32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
}

// Taking the tag as an array of five fixes it at four characters and the terminator when
// compiling. The size field counts the body alone, without the eight bytes of tag and size.
std::string Chunk(const char (&tag)[5], const std::string& body)
{
    return LE32(PackageTag(tag)) + LE32(static_cast<std::uint32_t>(body.size())) + body;
}

// The size field counts the chunks with their headers, but not these first eight bytes.
std::string Package(const std::string& chunks, std::uint32_t magic = clPackage::kMagic)
{
    return LE32(magic) + LE32(static_cast<std::uint32_t>(chunks.size())) + chunks;
}

class clChunkTest : public testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        folder.Write("set.cards", bytes);
        return folder / "set.cards";
    }

    testsupport::TempFolder folder;
    clChunk reader;
};

TEST_F(clChunkTest, TagsAreStoredWithTheirCharactersReversed)
{
    EXPECT_EQ(PackageTag("CARD"), 0x43415244u);
    EXPECT_EQ(LE32(clPackage::kMagic), "DXPT");
    EXPECT_EQ(LE32(PackageTag("VERS")), "SREV");
}

TEST_F(clChunkTest, FindsTheNthChunkOfATag)
{
    // The VERS body needs its explicit length, because a string built from the bare literal would
    // end at the first zero byte.
    const std::string file =
        Package(Chunk("VERS", std::string("\1\0\2\0", 4)) + Chunk("CARD", LE32(1)) +
                Chunk("BACK", "") + Chunk("CARD", LE32(0xFFFFFFFF)));
    ASSERT_TRUE(reader.Open(Write(file).c_str()));
    EXPECT_EQ(reader.CountChunks(PackageTag("CARD")), 2);
    EXPECT_EQ(reader.CountChunks(PackageTag("BACK")), 1);
    EXPECT_EQ(reader.CountChunks(PackageTag("SYMB")), 0);
    EXPECT_EQ(reader.CountChunks(0), 0);

    std::int64_t number = 0;
    // The index counts from zero among chunks of the same tag, so 1 is the second CARD, behind
    // BACK. Its 0xFFFFFFFF is read as a signed 32-bit number and widened to -1.
    ASSERT_TRUE(reader.FindChunk(PackageTag("CARD"), 1));
    EXPECT_EQ(reader.GetRemaining(), 4u);
    EXPECT_TRUE(reader.ReadNumber(&number));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(reader.GetRemaining(), 0u);

    // The search does not go on from the current place: it finds the first CARD although the
    // second has just been read.
    ASSERT_TRUE(reader.LocateChunk(PackageTag("CARD"), 0));
    EXPECT_TRUE(reader.ReadNumber(&number));
    EXPECT_EQ(number, 1);

    EXPECT_FALSE(reader.FindChunk(PackageTag("CARD"), 2));
    EXPECT_FALSE(reader.FindChunk(PackageTag("CARD"), -1));
    EXPECT_FALSE(reader.FindChunk(0, 0));

    ASSERT_TRUE(reader.FindChunk(PackageTag("BACK"), 0));
    EXPECT_EQ(reader.ReadBlock(), nullptr); // empty body
}

TEST_F(clChunkTest, ReadBlockTakesTheRestOfTheBody)
{
    ASSERT_TRUE(reader.Open(Write(Package(Chunk("DESC", LE32(7) + "hello"))).c_str()));
    ASSERT_TRUE(reader.FindChunk(PackageTag("DESC"), 0));
    std::uint32_t first = 0;
    ASSERT_TRUE(reader.ReadInt(&first));
    EXPECT_EQ(first, 7u);
    // The caller owns the block that ReadBlock returns, so a unique_ptr takes it. Of the 9 bytes
    // in the body ReadInt used 4, which leaves 5.
    std::unique_ptr<clMemory> block(reader.ReadBlock());
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetSize(), 5u);
    EXPECT_EQ(std::memcmp(block->GetData(), "hello", 5), 0);
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_EQ(reader.ReadBlock(), nullptr);
}

TEST_F(clChunkTest, WhatIsNotAPackageDoesNotOpen)
{
    EXPECT_FALSE(reader.Open(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(reader.Open((folder / "missing.cards").c_str()));
    EXPECT_FALSE(reader.Open(Write(Package(Chunk("CARD", "x"), 0x12345678)).c_str()));
    EXPECT_EQ(reader.GetPackage(), nullptr);
    EXPECT_FALSE(reader.Open(Write("DXP").c_str()));

    // A bare package closes its file when the magic is wrong.
    clPackage package;
    EXPECT_FALSE(package.Open(Write(Package("", 1)).c_str()));
    EXPECT_FALSE(package.IsOpen());

    // An empty package opens and holds nothing.
    ASSERT_TRUE(reader.Open(Write(Package("")).c_str()));
    EXPECT_EQ(reader.CountChunks(PackageTag("CARD")), 0);
    EXPECT_FALSE(reader.FindChunk(PackageTag("CARD"), 0));
    std::int64_t number = 5;
    EXPECT_FALSE(reader.ReadNumber(&number));
    EXPECT_EQ(number, 5);
}

TEST_F(clChunkTest, APlatformPathTooLongForItsBufferIsRefusedNotCut)
{
    // A package whose path is exactly 1023 bytes long, the most a 1024-byte buffer holds.
    std::string path = folder.Path();
    // A round adds 201 characters and the loop ends with 799 to 999, which leaves the file a name
    // of 23 to 223 characters. Both kinds of name stay under the usual limit of 255 bytes.
    while (path.size() + 201 < 1000) {
        path += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    path += "/" + std::string(1022 - path.size(), 'p');
    ASSERT_EQ(path.size(), 1023u);
    std::ofstream(path, std::ios::binary) << Package(Chunk("CARD", LE32(1)));

    EXPECT_TRUE(reader.Open(clCoreString(path.c_str())));
    EXPECT_EQ(reader.CountChunks(PackageTag("CARD")), 1);
    // One byte more, and the cut path would be that package.
    clChunk other;
    EXPECT_FALSE(other.Open(clCoreString((path + "x").c_str())));
    EXPECT_EQ(other.GetPackage(), nullptr);
    EXPECT_FALSE(other.Open(clCoreString()));
}

TEST_F(clChunkTest, BytesAfterTheDataEndAreIgnored)
{
    // The stated data size is 12, the header and body of this one chunk, so the data ends at byte
    // 20, where the second chunk is added.
    std::string file = Package(Chunk("CARD", LE32(1)));
    file += Chunk("CARD", LE32(2)); // outside the stated data size
    ASSERT_TRUE(reader.Open(Write(file).c_str()));
    EXPECT_EQ(reader.CountChunks(PackageTag("CARD")), 1);
}

TEST_F(clChunkTest, SizesThatLieCannotReadOrAllocateBeyondTheFile)
{
    // A chunk that claims 4 GiB in a file of a few bytes, inside a package that claims more
    // data than the file holds.
    std::string file = LE32(clPackage::kMagic) + LE32(0xFFFFFFF0) + LE32(PackageTag("CARD")) +
                       LE32(0xFFFFFFFF) + "abcdef";
    ASSERT_TRUE(reader.Open(Write(file).c_str()));
    ASSERT_TRUE(reader.FindChunk(PackageTag("CARD"), 0));
    EXPECT_EQ(reader.GetRemaining(), 6u);
    // Adding 0xFFFFFFFF to a 32-bit offset would wrap round and step backwards, so this also shows
    // that the walk ends after one chunk.
    EXPECT_EQ(reader.CountChunks(PackageTag("CARD")), 1);
    ASSERT_TRUE(reader.FindChunk(PackageTag("CARD"), 0));
    std::unique_ptr<clMemory> block(reader.ReadBlock());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetSize(), 6u);

    // Reading more than a body holds fails and leaves the count alone.
    ASSERT_TRUE(
        reader.Open(Write(Package(Chunk("TYPE", "\1\2") + Chunk("CARD", LE32(9)))).c_str()));
    // The body has two bytes and a number needs four.
    ASSERT_TRUE(reader.FindChunk(PackageTag("TYPE"), 0));
    std::int64_t number = 0;
    EXPECT_FALSE(reader.ReadNumber(&number));
    EXPECT_EQ(reader.GetRemaining(), 2u);
    std::unique_ptr<clMemory> rest(reader.ReadBlock());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetSize(), 2u);
}

} // namespace
