/*
 * Pins down how a memory block treats sizes: zero makes the constructor throw but Allocate return
 * null, and Copy writes what fits and returns false when something was left out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "library/clMemory.h"

namespace {

TEST(clMemory, SizedConstructorRefusesZero)
{
    try {
        clMemory block(0);
        FAIL() << "no throw";
    } catch (const char* step) {
        EXPECT_STREQ(step, "clMemory::Allocate");
    }
    clMemory block(16);
    EXPECT_NE(block.GetData(), nullptr);
    EXPECT_EQ(block.GetSize(), 16u);
}

TEST(clMemory, AllocateZeroKeepsTheBlock)
{
    clMemory block(8);
    void* old = block.GetData();
    EXPECT_EQ(block.Allocate(0), nullptr);
    EXPECT_EQ(block.GetData(), old);
    EXPECT_EQ(block.GetSize(), 8u);
    EXPECT_NE(block.Allocate(32), nullptr);
    EXPECT_EQ(block.GetSize(), 32u);
}

TEST(clMemory, CopyReportsWhatDidNotFit)
{
    const char source[] = "0123456789";
    clMemory block(4);
    std::memset(block.GetData(), 0, 4);
    EXPECT_FALSE(block.Copy(source, 10));
    EXPECT_EQ(std::memcmp(block.GetData(), "0123", 4), 0);
    EXPECT_TRUE(block.Copy("ab", 2));
    // Copy starts at the beginning of the block and leaves the bytes after its data alone, here
    // the 2 and 3 of the copy before.
    EXPECT_EQ(std::memcmp(block.GetData(), "ab23", 4), 0);
    EXPECT_FALSE(block.Copy(nullptr, 2));
    EXPECT_FALSE(block.Copy(source, 0));
    clMemory empty;
    EXPECT_FALSE(empty.Copy(source, 1));
}

} // namespace
