#include "library/clRandom.h"
#include "platform/WallClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

// Puts the clock at a given millisecond of the minute and restores the real clock afterwards;
// also clears the GetFloat carry, which no seeding resets.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { clRandom::SetFloatCarry(0); }
    void TearDown() override
    {
        platform::SetWallClock(nullptr);
        clRandom::SetFloatCarry(0);
    }
    static void SetClockMs(uint32_t ms)
    {
        platform::SetWallClock([ms] {
            return platform::WallTime{1700000040 + ms / 1000,
                                      static_cast<int32_t>(ms % 1000) * 1000000 + 123};
        });
    }
    static std::vector<int32_t> Draws(clRandom& r, int n, int32_t min, int32_t max)
    {
        std::vector<int32_t> out;
        for (int i = 0; i < n; ++i)
            out.push_back(r.GetRandom(min, max));
        return out;
    }
};

TEST_F(RandomTest, LinearCongruentialSequences)
{
    struct Case {
        uint32_t seed;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        {0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612}},
        {2, {45, 29216, 24198, 17795, 29484, 19650, 14590, 26431, 10705, 18316}},
        {7, {61, 17422, 15215, 7040, 15521, 6516, 30152, 11794, 27727, 20344}},
        {30, {136, 2491, 107, 3440, 23380, 31295, 3435, 10003, 14278, 10010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        SetRandomSeed(c.seed);
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.expected.size(); ++i)
            got.push_back(Random());
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(RandomTest, IntegerStepSequences)
{
    struct Case {
        int32_t seed;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {1, {48271, 182605794, 1291394886, 1914720637, 2078669041, 407355683}},
        {7, {337897, 1278240558, 449829614, 518142577, 1665781405, 704006134}},
        {-7, {337897, 1278240558, 449829614, 518142577, 1665781405, 704006134}},
        {30, {1448130, 1183206526, 87140934, 1607044288, 83045467, 1483252255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        clRandom r;
        r.SetSeed(c.seed);
        EXPECT_EQ(Draws(r, 6, 0, 0), c.expected);
    }
}

TEST_F(RandomTest, IntegerStepMatchesStandardLibrary)
{
    for (int32_t seed : {1, 2, 30, 12345, 2147483646}) {
        SCOPED_TRACE(seed);
        clRandom r;
        r.SetSeed(seed);
        std::minstd_rand reference(static_cast<std::minstd_rand::result_type>(seed));
        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ(static_cast<uint32_t>(r.GetRandom(0, 0)), reference()) << "step " << i;
    }
}

TEST_F(RandomTest, GetRandomRanges)
{
    clRandom r;
    r.SetSeed(1);
    EXPECT_EQ(Draws(r, 10, 0, 52), (std::vector<int32_t>{15, 46, 2, 37, 33, 7, 13, 45, 19, 31}));

    // An empty range takes no step; (0, 1) takes one.
    r.SetSeed(1);
    EXPECT_EQ(r.GetRandom(5, 5), 5);
    EXPECT_EQ(r.GetRandom(0, 1), 0);
    EXPECT_EQ(r.GetRandom(0, 0), 182605794);

    // Outside 0: min + t mod |range|. With min above max the values start at min.
    r.SetSeed(1);
    EXPECT_EQ(r.GetRandom(10, 20), 10 + 48271 % 10);
    EXPECT_EQ(r.GetRandom(10, 5), 10 + 182605794 % 5);
    EXPECT_EQ(r.GetRandom(-3, 3), -3 + 1291394886 % 6);

    // A range wider than 31 bits does not overflow.
    r.SetSeed(1);
    EXPECT_EQ(r.GetRandom(-5, 0), 48271 - 5);
    int32_t wide = r.GetRandom(INT_MIN, INT_MAX);
    EXPECT_EQ(wide, static_cast<int32_t>(static_cast<int64_t>(INT_MIN) + 182605794));
}

TEST_F(RandomTest, RestartAndDegenerateSeeds)
{
    clRandom r;
    r.SetSeed(7);
    Draws(r, 25, 0, 0);
    r.SetSeed(-1);
    EXPECT_EQ(r.GetRandom(0, 0), 337897);

    // Seeds that would be fixed points of the step never stick on one value.
    for (int32_t seed : {INT_MAX, -INT_MAX, INT_MIN}) {
        SCOPED_TRACE(seed);
        r.SetSeed(seed);
        int32_t a = r.GetRandom(0, 0);
        int32_t b = r.GetRandom(0, 0);
        EXPECT_NE(a, b);
        EXPECT_LT(a, INT_MAX);
        EXPECT_GT(a, 0);
    }
}

TEST_F(RandomTest, ClockSeedRunsMillisecondsThroughTheLinearGenerator)
{
    struct Case {
        uint32_t ms;
        int32_t seed;
    };
    for (Case c : {Case{0, 38}, Case{1, 41}, Case{999, 3300}, Case{59999, 32130}}) {
        SCOPED_TRACE(c.ms);
        SetClockMs(c.ms);
        clRandom r;
        r.SetSeed(0);
        clRandom expected;
        expected.SetSeed(c.seed);
        EXPECT_EQ(r.GetRandom(0, 0), expected.GetRandom(0, 0));
        // The linear generator was reseeded by the clock seed.
        SetRandomSeed(c.ms);
        Random();
        int32_t next = Random();
        SetClockMs(c.ms);
        r.SetSeed(0);
        EXPECT_EQ(Random(), next);
    }
}

TEST_F(RandomTest, LazyStartAndRestartWithoutSeedUseTheClock)
{
    SetClockMs(1);
    clRandom lazy;
    clRandom expected;
    expected.SetSeed(41);
    EXPECT_EQ(lazy.GetRandom(0, 0), expected.GetRandom(0, 0));

    clRandom restart;
    restart.SetSeed(-1);
    expected.SetSeed(41);
    EXPECT_EQ(restart.GetRandom(0, 0), expected.GetRandom(0, 0));

    clRandom floats;
    expected.SetSeed(41);
    EXPECT_DOUBLE_EQ(floats.GetFloat(), expected.GetFloat());
}

TEST_F(RandomTest, ClockSeedOfZeroNeverSticks)
{
    // These two clock values make a seed of 0 through the linear generator.
    for (uint32_t ms : {20057u, 50160u}) {
        SCOPED_TRACE(ms);
        SetClockMs(ms);
        clRandom r;
        r.SetSeed(0);
        int32_t a = r.GetRandom(0, 0);
        int32_t b = r.GetRandom(0, 0);
        EXPECT_EQ(a, 48271); // as if seeded with 1
        EXPECT_NE(a, b);
        EXPECT_LT(r.GetFloat(), 1.0);
        r.SetSeed(-1);
        EXPECT_EQ(r.GetRandom(0, 0), 48271);
    }
}

TEST_F(RandomTest, FloatDrawRoundsAndCarries)
{
    clRandom r;
    r.SetSeed(1);
    const double expected[] = {2.2477936010098986e-05, 0.08503244914348818, 0.6013510225347015,
                               0.8152071897942607};
    for (double e : expected)
        EXPECT_EQ(r.GetFloat(), e);

    // The rounded quotient makes the third state differ from the integer step by 3399.
    r.SetSeed(1);
    std::vector<int32_t> states;
    for (int i = 0; i < 6; ++i)
        states.push_back(static_cast<int32_t>(r.GetFloat() / 4.656612875245797e-10 + 0.5));
    EXPECT_EQ(states, (std::vector<int32_t>{48271, 182605794, 1291391487, 1750644109, 1860272690,
                                            194319685}));
}

TEST_F(RandomTest, FloatCarryDecidesAnExactHalf)
{
    // A state whose remainder by 44488 is exactly 22244 rounds up only with an odd carry.
    const int32_t x = 44488 * 1000 + 22244;
    clRandom even;
    even.SetSeed(x);
    clRandom::SetFloatCarry(0);
    double down = even.GetFloat();
    EXPECT_EQ(clRandom::GetFloatCarry(), 1000u);

    clRandom odd;
    odd.SetSeed(x);
    clRandom::SetFloatCarry(1);
    double up = odd.GetFloat();
    EXPECT_EQ(clRandom::GetFloatCarry(), 1001u);
    EXPECT_EQ(static_cast<int64_t>(down / 4.656612875245797e-10 + 0.5) -
                  static_cast<int64_t>(up / 4.656612875245797e-10 + 0.5),
              3399);

    // Seeding leaves the carry alone.
    odd.SetSeed(5);
    EXPECT_EQ(clRandom::GetFloatCarry(), 1001u);
}

TEST_F(RandomTest, ShufflePatternDraws)
{
    struct Case {
        int32_t seed;
        double draws[4];
    };
    const Case cases[] = {
        {1, {0.08503244914348818, 0.6013510225347015, 0.8152071897942607, 0.8662569759722133}},
        {2, {0.17006489828697635, 0.20270521063483563, 0.7832209713678905, 0.8595073166580439}},
        {30, {0.5509718915219288, 0.964175655024208, 0.7230420907600978, 0.9647630806848235}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        clRandom::SetFloatCarry(0);
        clRandom r;
        r.SetSeed(c.seed);
        r.GetFloat();
        for (double e : c.draws)
            EXPECT_EQ(r.GetFloat(), e);
    }
}

TEST_F(RandomTest, SeedFromClockAndFraction)
{
    SetClockMs(12345);
    EXPECT_EQ(SeedRandomFromClock(), 12345u);
    SetRandomSeed(12345);
    int32_t expected = Random();
    SeedRandomFromClock();
    EXPECT_EQ(Random(), expected);

    SetRandomSeed(1);
    EXPECT_DOUBLE_EQ(RandomFraction(), 41 / 32768.0);
    for (int i = 0; i < 1000; ++i) {
        double f = RandomFraction();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
}

} // namespace
