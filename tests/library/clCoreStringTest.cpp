#include <gtest/gtest.h>

#include <cstring>

#include "library/clCoreString.h"

namespace {

const char* ThrownBy(auto&& action)
{
    try {
        action();
    } catch (const char* step) {
        return step;
    }
    return nullptr;
}

TEST(clCoreString, RefusesNullAndInvalidUtf8)
{
    for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(clCoreString::IsValidUTF8(bad));
        EXPECT_STREQ(ThrownBy([&] { clCoreString s(bad); }), "clCoreString::Initialize");
    }
    EXPECT_STREQ(ThrownBy([] { clCoreString s(static_cast<const char*>(nullptr)); }),
                 "clCoreString::Initialize");
    for (const char* good : {"", "abc", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
        EXPECT_TRUE(clCoreString::IsValidUTF8(good)) << good;
}

TEST(clCoreString, SetReplacesOrRefuses)
{
    clCoreString s;
    EXPECT_EQ(s.Get(), nullptr);
    EXPECT_FALSE(s.Set(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(s.Set("abc"));
    EXPECT_FALSE(s.Set(static_cast<const char*>(nullptr)));
    EXPECT_STREQ(s.Get(), "abc");
    EXPECT_FALSE(s.Set("\xFF"));
    EXPECT_EQ(s.Get(), nullptr);
    clCoreString other("xyz");
    EXPECT_TRUE(s.Set(other));
    EXPECT_STREQ(s.Get(), "xyz");
    s.Release();
    EXPECT_FALSE(s.IsHeld());
}

TEST(clCoreString, GetStringEmptiesAndCutsAtACharacter)
{
    clCoreString s("a\xC3\xA9z");
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    s.GetString(buffer, 3);
    EXPECT_STREQ(buffer, "a");
    s.GetString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "a\xC3\xA9z");
    clCoreString empty;
    empty.GetString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(clCoreString, CopyUtf8LeavesTheBufferAloneForNull)
{
    char buffer[4] = "old";
    clCoreString::CopyUTF8(static_cast<const char*>(nullptr), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "old");
    clCoreString::CopyUTF8(clCoreString(), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "old");
    clCoreString::CopyUTF8("abcdef", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");
}

} // namespace
