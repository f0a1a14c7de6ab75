/*
 * Checks clString both as a set of static helpers that write into a caller's char buffer and as an
 * object that owns its text. The buffer tests compare the result with an expected text for various
 * sizes, null arguments, cuts inside UTF-8 characters and sources that lie in the destination. The
 * object tests watch the pointer from GetString and the capacity, which counts the terminator, to
 * tell a reused buffer from a new one. FormatStatic writes to one shared buffer, so its result
 * lasts only until the next call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "library/clString.h"

namespace {

TEST(clStringFormat, CutsToTheBufferAndAlwaysTerminates)
{
    struct Case {
        int size;
        const char* expected;
    };
    for (Case c : {Case{4, "abc"}, Case{1, ""}, Case{7, "abcdef"}, Case{64, "abcdef"}}) {
        SCOPED_TRACE(c.size);
        char buffer[64];
        // The fill leaves no zero byte behind, so the comparison can succeed only if Format wrote
        // the terminator itself.
        std::memset(buffer, 'x', sizeof buffer);
        clString::Format(buffer, c.size, "%s", "abcdef");
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(clStringFormat, NullBufferOrZeroSizeLeavesMemoryUntouched)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    clString::Format(buffer, 0, "%s", "abc");
    // A negative size has to count as no room. Taken as unsigned it would be huge, and the text
    // would be written.
    clString::Format(buffer, -5, "%s", "abc");
    clString::Format(static_cast<char*>(nullptr), 8, "%s", "abc");
    for (char c : buffer)
        EXPECT_EQ(c, 'x');
}

TEST(clStringFormat, NullFormatEmptiesTheBufferOnly)
{
    char buffer[4] = {'a', 'b', 'c', 0};
    clString::Format(buffer, sizeof buffer, nullptr);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 'b');
}

TEST(clStringFormat, Both32And64BitSizesBehaveAlike)
{
    char a[4], b[4];
    clString::Format(a, std::uint32_t{4}, "%d", 12345);
    clString::Format(b, std::uint64_t{4}, "%d", 12345);
    EXPECT_STREQ(a, "123");
    EXPECT_STREQ(b, "123");
}

TEST(clStringFormat, NeverSplitsAUtf8Character)
{
    // "aé€😀" = 61 | C3 A9 | E2 82 AC | F0 9F 98 80
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    struct Case {
        int size;
        const char* expected;
    };
    // Size n leaves n - 1 bytes for text. Size 3 leaves 2, which would end on the lead byte C3, so
    // the cut moves back to "a". Size 7 leaves 6 = 1 + 2 + 3, and the euro sign just fits. Size 10
    // leaves 9, one short of the last character, so the result is the same as for 7.
    for (Case c : {Case{2, "a"}, Case{3, "a"}, Case{4, "a\xC3\xA9"}, Case{5, "a\xC3\xA9"},
                   Case{6, "a\xC3\xA9"}, Case{7, "a\xC3\xA9\xE2\x82\xAC"},
                   Case{10, "a\xC3\xA9\xE2\x82\xAC"}, Case{11, text}}) {
        SCOPED_TRACE(c.size);
        char buffer[16];
        clString::Format(buffer, c.size, "%s", text);
        EXPECT_STREQ(buffer, c.expected);
        char copy[16];
        // Copy has to cut at the same places as Format, so both run against one table.
        clString::Copy(copy, static_cast<std::uint64_t>(c.size), text);
        EXPECT_STREQ(copy, c.expected);
    }
}

TEST(clStringCopy, HandlesNullAndOverlap)
{
    char buffer[8] = "abc";
    clString::Copy(buffer, sizeof buffer, nullptr);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "abcdef");
    clString::Copy(buffer, sizeof buffer, buffer + 2);
    EXPECT_STREQ(buffer, "cdef");
}

// A caller may hand a buffer its own contents (a path kept in a field, copied onto itself).
TEST(clStringCopy, SourceThatIsOrOverlapsTheBuffer)
{
    struct Case {
        const char* start; // initial contents of a 16-byte area
        int target;        // offset of the buffer in the area
        int source;        // offset of the source in the area
        std::uint64_t size;
        const char* expected;
    };
    // With target 2 and source 0, a plain forward copy would overwrite "c" and later the
    // terminator before reading them. The size 4 case overlaps and cuts at once, and the last one
    // would split the two-byte character.
    for (Case c :
         {Case{"saved.quorvel", 0, 0, 16, "saved.quorvel"}, Case{"saved.quorvel", 0, 0, 6, "saved"},
          Case{"abcdef", 2, 0, 8, "abcdef"}, Case{"abcdef", 1, 0, 4, "abc"},
          Case{"a\xC3\xA9"
               "b",
               0, 0, 3, "a"}}) {
        SCOPED_TRACE(c.start);
        char area[24] = {};
        std::strcpy(area, c.start);
        clString::Copy(area + c.target, c.size, area + c.source);
        EXPECT_STREQ(area + c.target, c.expected);
    }
}

TEST(clString, InitializeAndSetTakeTheirOwnText)
{
    clString own("keep me");
    own.Initialize(own.GetString());
    EXPECT_STREQ(own.GetString(), "keep me");
    // The argument points into the buffer that Initialize replaces, so the text must be copied
    // before that buffer goes. Capacity 3 is "me" plus the zero: Initialize does not keep the
    // larger buffer.
    own.Initialize(own.GetString() + 5);
    EXPECT_STREQ(own.GetString(), "me");
    EXPECT_EQ(own.GetCapacity(), 3u);
    own.Set(own.GetString() + 1);
    EXPECT_STREQ(own.GetString(), "e");
    own.Append(own.GetString());
    EXPECT_STREQ(own.GetString(), "ee");
}

TEST(clStringFormat, AcceptsItsOwnBufferAsAnArgument)
{
    char buffer[12] = "name";
    // The full result has 14 characters and 11 fit. Written straight into the buffer, the output
    // would destroy the "%s" argument while it is still being read.
    clString::Format(buffer, sizeof buffer, "%s/%s", buffer, "x.quorvel");
    EXPECT_STREQ(buffer, "name/x.quor");
    std::string large(3000, 'p');
    std::vector<char> big(large.begin(), large.end());
    big.push_back(0);
    clString::Format(big.data(), big.size(), "[%s]", big.data());
    // The vector has 3001 bytes, so 3000 characters remain: the opening bracket and 2999 letters.
    EXPECT_EQ(std::string(big.data()), "[" + std::string(2999, 'p'));
}

TEST(clStringFormatStatic, OverwritesAndAcceptsItsOwnResult)
{
    const char* first = clString::FormatStatic("%d-%s", 7, "x");
    EXPECT_STREQ(first, "7-x");
    // The argument is the very buffer this call writes to, and its old text is gone afterwards.
    const char* second = clString::FormatStatic("[%s]", first);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "[7-x]");
    EXPECT_STREQ(clString::FormatStatic(nullptr), "");
    std::string longText(2000, 'q');
    EXPECT_EQ(std::strlen(clString::FormatStatic("%s", longText.c_str())), 1023u);
}

TEST(clStringCase, IsAsciiOnlyAndKeepsUtf8)
{
    // C3 A9 and C3 89 are the same letter in lower and upper case, and neither may change. The
    // lone FF is not valid UTF-8 and passes through as well.
    char text[] = "aZ\xC3\xA9\xC3\x89 1-x\xFF";
    clString::ToUpper(text);
    EXPECT_STREQ(text, "AZ\xC3\xA9\xC3\x89 1-X\xFF");
    clString::ToLower(text);
    EXPECT_STREQ(text, "az\xC3\xA9\xC3\x89 1-x\xFF");
    clString::ToUpper(nullptr);
    clString::ToLower(nullptr);
}

TEST(clString, TextConstructorCopiesAndRefusesNull)
{
    clString s("abc");
    EXPECT_STREQ(s.GetString(), "abc");
    EXPECT_EQ(s.GetLength(), 3u);
    EXPECT_EQ(s.GetCapacity(), 4u);
    clString empty("");
    EXPECT_STREQ(empty.GetString(), "");
    EXPECT_TRUE(empty.IsEmpty());
    try {
        // The constructor throws a plain C string, so a handler for std::exception would not catch
        // it.
        clString bad(nullptr);
        FAIL() << "no throw";
    } catch (const char* step) {
        EXPECT_STREQ(step, "clString::Initialize");
    }
}

TEST(clString, SetReusesTheBufferWhileTheTextFits)
{
    clString s;
    EXPECT_EQ(s.GetString(), nullptr);
    s.Set("abcdef");
    EXPECT_EQ(s.GetCapacity(), 7u);
    const char* buffer = s.GetString();
    // A shorter text keeps the capacity of 7, so "abcdef" fits again later without a new buffer;
    // "abcdefg" needs 8 and forces one.
    s.Set("ab");
    EXPECT_EQ(s.GetCapacity(), 7u);
    EXPECT_EQ(s.GetString(), buffer);
    s.Set("abcdef");
    EXPECT_EQ(s.GetString(), buffer);
    EXPECT_STREQ(s.GetString(), "abcdef");
    s.Set("abcdefg");
    EXPECT_EQ(s.GetCapacity(), 8u);
    EXPECT_STREQ(s.GetString(), "abcdefg");
    EXPECT_EQ(s.GetLength(), 7u);
}

TEST(clString, SetNullFreesAndAssignNullRefuses)
{
    clString s;
    s.Set(nullptr);
    EXPECT_EQ(s.GetString(), nullptr);
    s.Set("abc");
    // Assign reports null as false and keeps the old text, whereas Set takes null as an order to
    // drop the buffer.
    EXPECT_FALSE(s.Assign(nullptr));
    EXPECT_STREQ(s.GetString(), "abc");
    s.Set(nullptr);
    EXPECT_EQ(s.GetString(), nullptr);
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_TRUE(s.Assign("xy"));
    EXPECT_STREQ(s.GetString(), "xy");
}

TEST(clString, AppendGrowsToExactlyTheNeededSize)
{
    clString s("ab");
    s.Append("cd");
    EXPECT_STREQ(s.GetString(), "abcd");
    EXPECT_EQ(s.GetCapacity(), 5u);
    EXPECT_EQ(s.GetLength(), 4u);

    s.Set("a");
    const char* buffer = s.GetString();
    s.Append("b");
    EXPECT_EQ(s.GetString(), buffer);
    EXPECT_STREQ(s.GetString(), "ab");

    clString fresh;
    fresh.Append("xyz").Append(nullptr).Append("");
    EXPECT_STREQ(fresh.GetString(), "xyz");
    EXPECT_EQ(fresh.GetCapacity(), 4u);
}

TEST(clString, AppendOfItsOwnTextIsSafe)
{
    clString grown("abc");
    grown.Append(grown.GetString());
    EXPECT_STREQ(grown.GetString(), "abcabc");
    // The source is "bc" inside the old buffer, which must stay alive until its bytes have reached
    // the larger one.
    grown.Append(grown.GetString() + 4);
    EXPECT_STREQ(grown.GetString(), "abcabcbc");

    clString roomy("abcdefgh");
    roomy.Set("ab");
    // "abab" fits the capacity of 9, so the text is extended in place. The first appended byte
    // overwrites the source's terminator, so the length has to be known before copying.
    roomy.Append(roomy.GetString());
    EXPECT_STREQ(roomy.GetString(), "abab");
    EXPECT_EQ(roomy.GetCapacity(), 9u);
}

TEST(clString, NeverSetCountsAsEmpty)
{
    clString s;
    EXPECT_TRUE(s.IsEmpty());
    s.Set("a");
    EXPECT_FALSE(s.IsEmpty());
}

TEST(clString, CopiesAreIndependent)
{
    clString a("abc");
    clString b(a);
    b.Set("x");
    EXPECT_STREQ(a.GetString(), "abc");
    clString c(std::move(b));
    EXPECT_STREQ(c.GetString(), "x");
    a = c;
    EXPECT_STREQ(a.GetString(), "x");
}

} // namespace
