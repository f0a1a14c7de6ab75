// Compressed XML files: one zlib stream holding the text and a terminating zero byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <zlib.h>

#include "library/clBlockCompress.h"
#include "library/clXMLDocument.h"
#include "support/XMLText.h"
#include "support/TempFolder.h"

using testsupport::ParseText;
using testsupport::Text;

namespace {

// Returns the compressed bytes as a std::string, which keeps zero bytes and lets the block be
// freed at once. The check is EXPECT_NE because gtest's ASSERT macros work only in functions that
// return void.
std::string Compressed(const std::string& content)
{
    uint32_t size = 0;
    void* block = CompressBlock(content.data(), static_cast<uint32_t>(content.size()), &size);
    EXPECT_NE(block, nullptr);
    std::string bytes(static_cast<const char*>(block), size);
    FreeBlock(block);
    return bytes;
}

// Turns a null result into the text "(failed)", so that callers compare strings in either case.
// The attempts pointer receives the number of output buffers tried and may stay null.
std::string Uncompressed(const std::string& bytes, uint32_t* attempts = nullptr)
{
    uint32_t size = 0;
    void* block =
        UncompressBlock(bytes.data(), static_cast<uint32_t>(bytes.size()), &size, attempts);
    if (!block)
        return "(failed)";
    std::string content(static_cast<const char*>(block), size);
    FreeBlock(block);
    return content;
}

} // namespace

TEST(clBlockCompress, BlocksRoundTripAndRefuseEmptyInput)
{
    // The 7 is a marker: refused calls must leave the size alone, which is checked after all four.
    uint32_t size = 7;
    EXPECT_EQ(CompressBlock(nullptr, 4, &size), nullptr);
    EXPECT_EQ(CompressBlock("abc", 0, &size), nullptr);
    EXPECT_EQ(UncompressBlock(nullptr, 4, &size), nullptr);
    EXPECT_EQ(UncompressBlock("abc", 0, &size), nullptr);
    EXPECT_EQ(size, 7u);
    FreeBlock(nullptr);

    std::string bytes = Compressed("hello");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78); // plain zlib, default level
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x9C);
    EXPECT_EQ(Uncompressed(bytes), "hello");
    EXPECT_EQ(Uncompressed(bytes + "trailing bytes are ignored"), "hello");
    EXPECT_EQ(Uncompressed("not a zlib stream"), "(failed)");
    // A zlib stream ends with a four-byte checksum. Losing three bytes of it is enough to fail,
    // even though the compressed data itself is complete.
    EXPECT_EQ(Uncompressed(bytes.substr(0, bytes.size() - 3)), "(failed)");
}

// The first buffer is sized from the input (a run of one letter compresses a thousandfold, so
// it is too small for these); then come 1, 2, 4 ... 64 MiB.
TEST(clBlockCompress, OutputBuffersDoubleFromOneUpToSixtyFourMebibytes)
{
    struct Case {
        uint32_t size;
        uint32_t attempts;
        bool fits;
    };
    // Attempt 1 uses the buffer sized from the input, and attempt n after it has 2^(n-2) MiB. 1.5
    // MiB therefore needs attempt 3 with 2 MiB, and 64 MiB is reached at attempt 8. One byte more
    // uses up the same 8 attempts and fails.
    const Case cases[] = {
        {100, 1, true},              // the first buffer holds it
        {1u << 20, 2, true},         // 1 MiB
        {(3u << 20) / 2, 3, true},   // 1.5 MiB: the 2 MiB buffer
        {64u << 20, 8, true},        // exactly the limit
        {(64u << 20) + 1, 8, false}, // one byte too many
    };
    for (const Case& c : cases) {
        std::string content(c.size, 'x');
        uint32_t attempts = 0;
        std::string result = Uncompressed(Compressed(content), &attempts);
        EXPECT_EQ(attempts, c.attempts) << c.size;
        // Compared as a bool, so that a mismatch does not print megabytes of text.
        EXPECT_EQ(result == content, c.fits) << c.size;
    }
}

class clXMLCompressedFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    // Members are initialized in the order of their declaration, so folder has to stand before
    // path.
    std::string path = folder / "lark1.kovgames";
};

TEST_F(clXMLCompressedFileTest, SavedFileHoldsTheTextAndOneZeroByteAndLoadsBack)
{
    clXMLDocument document;
    document.AddElement("QUORVEL");
    document.AddElement("GAME");
    document.SetAttribute("name", "Lark & Co");
    document.SetAttribute("decks", 2);
    std::string text = Text(document);
    ASSERT_TRUE(document.SaveCompressed(path.c_str()));
    // Saving must not move the cursor, which is still on the element added last.
    EXPECT_STREQ(document.GetName(), "GAME");

    // std::string compares lengths too, so a missing or doubled zero byte would show.
    EXPECT_EQ(Uncompressed(folder.Read("lark1.kovgames")), text + std::string(1, '\0'));

    clXMLDocument loaded;
    ASSERT_TRUE(loaded.Decrypt(path.c_str()));
    EXPECT_EQ(loaded.GetCursor(), loaded.GetRoot());
    EXPECT_EQ(Text(loaded), text);
    // Each successful find moves the cursor down one level, so the outer element has to be found
    // first.
    ASSERT_TRUE(loaded.FindElement("QUORVEL") && loaded.FindElement("GAME"));
    EXPECT_STREQ(loaded.GetAttribute("name"), "Lark & Co");
}

TEST_F(clXMLCompressedFileTest, ContentWithoutItsZeroByteIsTerminatedByTheLoader)
{
    // content.size() does not count the string's own terminator, so the stream holds no zero byte
    // here.
    std::string bytes = Compressed("<QUORVEL><GAME name='x'/></QUORVEL>");
    clXMLDocument document;
    ASSERT_TRUE(document.Decrypt(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(Text(document), "<QUORVEL>\r\n<GAME name=\"x\" />\r\n</QUORVEL>\r\n");
}

TEST_F(clXMLCompressedFileTest, FilesThatAreNotStreamsFailAndLeaveAnEmptyDocument)
{
    clXMLDocument document;
    document.AddElement("KEPT");
    EXPECT_FALSE(document.Decrypt(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(document.Decrypt(path.c_str())); // missing

    folder.Write("lark1.kovgames", "<QUORVEL/>"); // plain text is not a stream
    // Gives the next failing load something to clear: a failed Decrypt must not leave the earlier
    // tree in place.
    document.AddElement("KEPT");
    EXPECT_FALSE(document.Decrypt(path.c_str()));
    EXPECT_EQ(document.GetRoot()->GetChildCount(), 0u);
    EXPECT_EQ(document.GetCursor(), document.GetRoot());

    // This is an intact stream, but its content is one byte over the 64 MiB limit for output
    // buffers.
    folder.Write("lark1.kovgames", Compressed(std::string((64u << 20) + 1, ' ')));
    EXPECT_FALSE(document.Decrypt(path.c_str()));
}

TEST_F(clXMLCompressedFileTest, AFailedCompressedSaveLeavesNothingBehind)
{
    clXMLDocument document;
    document.AddElement("QUORVEL");
    // The parent folder does not exist, and a failing save must not create it.
    std::string missing = folder / "missing/lark1.kovgames";
    EXPECT_FALSE(document.SaveCompressed(missing.c_str()));
    EXPECT_FALSE(testsupport::PathExists(folder / "missing"));
    EXPECT_FALSE(document.SaveCompressed(nullptr));

    folder.Write("lark1.kovgames", "old");
    clXMLDocument empty; // no text at all: nothing to compress
    EXPECT_TRUE(empty.SaveCompressed(path.c_str()));
    // The old content is replaced by a stream of one byte, the terminator, so even an empty
    // document gives a file that can be uncompressed.
    EXPECT_EQ(Uncompressed(folder.Read("lark1.kovgames")), std::string(1, '\0'));
}
