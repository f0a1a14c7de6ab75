// A port left to its silent default is found by the run function's check and, in the running
// program, says so once when it answers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PortSlot.h"

namespace {

class Chime {
public:
    virtual ~Chime() = default;
    virtual int Ring() = 0;
};

class SilentChime : public Chime {
public:
    int Ring() override { return 0; }
};

class LoudChime : public Chime {
public:
    int Ring() override { return 1; }
};

class PortSlotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::RequireServedPorts(false);
        platform::ClearUnservedPorts();
    }

    static bool Listed(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            if (name.find("Chime") != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(PortSlotTest, ASilentDefaultIsReportedOnceAndOnlyWhereServedPortsAreRequired)
{
    SilentChime silent;
    platform::PortSlot<Chime> slot(silent);
    LoudChime loud;

    // Tests leave the requirement off: nothing is said.
    EXPECT_EQ(slot.Get().Ring(), 0);
    EXPECT_FALSE(Listed(platform::UnservedPorts()));
    EXPECT_TRUE(Listed(platform::UninstalledPorts()));

    platform::RequireServedPorts(true);
    slot.Get();
    slot.Get();
    std::vector<std::string> said = platform::UnservedPorts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "(anonymous namespace)::Chime");

    // Installed, the port is served and no longer listed.
    slot.Install(&loud);
    EXPECT_EQ(slot.Get().Ring(), 1);
    EXPECT_FALSE(Listed(platform::UninstalledPorts()));
    EXPECT_EQ(platform::UnservedPorts().size(), 1u);
}

TEST_F(PortSlotTest, TheCheckReportsEachUninstalledPortOnce)
{
    SilentChime silent;
    platform::PortSlot<Chime> slot(silent);
    platform::RequireServedPorts(true);
    const size_t reported = platform::ReportUninstalledPorts();
    EXPECT_GE(reported, 1u);
    EXPECT_TRUE(Listed(platform::UnservedPorts()));
    const size_t said = platform::UnservedPorts().size();
    platform::ReportUninstalledPorts();
    EXPECT_EQ(platform::UnservedPorts().size(), said) << "each once";
}

} // namespace
