#include "library/clRandom.h"

#include "platform/WallClock.h"

namespace {

constexpr int32_t kModulus = 2147483647; // 2^31 - 1
constexpr int32_t kMultiplier = 48271;
constexpr int32_t kQuotient = 44488; // kModulus / kMultiplier
constexpr int32_t kRemainder = 3399; // kModulus % kMultiplier

uint32_t gLcgState = 1;
uint32_t gFloatCarry = 0;

uint32_t LcgStep()
{
    gLcgState = gLcgState * 214013u + 2531011u;
    return (gLcgState >> 16) & 0x7FFFu;
}

// Brings a seed into 1..2^31-2. 0 and 2^31-1 are fixed points of the step (every output
// would be 2^31-1), so they become 1; the absolute value is taken without overflow.
int32_t NormalSeed(int32_t n)
{
    uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    magnitude %= static_cast<uint32_t>(kModulus);
    return magnitude == 0 ? 1 : static_cast<int32_t>(magnitude);
}

} // namespace

clRandom gRandom;

clRandom::clRandom() : state(0), seed(0) {}

clRandom::~clRandom() = default;

void clRandom::SeedFromClock()
{
    // The milliseconds of the minute run once through the process-wide generator, which is
    // reseeded by it.
    gLcgState = platform::MillisecondsOfMinute();
    int32_t value = static_cast<int32_t>(LcgStep());
    // Two clock values give 0, which would leave the generator stuck on one output.
    if (value == 0)
        value = 1;
    state = value;
    seed = value;
}

void clRandom::SetSeed(int32_t n)
{
    if (n == 0) {
        SeedFromClock();
    } else if (n == -1) {
        if (seed != 0)
            state = seed;
        else
            SeedFromClock();
    } else {
        state = seed = NormalSeed(n);
    }
}

void clRandom::Start()
{
    if (state != 0)
        return;
    if (seed != 0)
        state = seed;
    else
        SeedFromClock();
}

int32_t clRandom::Step()
{
    Start();
    int32_t x = state;
    int32_t hi = x / kQuotient;
    int32_t lo = x - hi * kQuotient;
    int32_t t = lo * kMultiplier - hi * kRemainder;
    if (t <= 0)
        t += kModulus;
    state = t;
    return t;
}

int32_t clRandom::GetRandom(int32_t min, int32_t max)
{
    if (max == 0)
        max = kModulus;
    // 64-bit, so that ranges wider than 31 bits cannot overflow; results for ranges that fit
    // are those of 32-bit arithmetic.
    int64_t range = static_cast<int64_t>(max) - min;
    if (range == 0)
        return min;
    int32_t t = Step();
    if (min == 0 && max == kModulus)
        return t;
    if (range < 0)
        range = -range;
    int64_t value = static_cast<int64_t>(min) + t % range;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

double clRandom::GetFloat()
{
    Start();
    uint32_t x = static_cast<uint32_t>(state);
    uint32_t hi = (x + 22243u + (gFloatCarry & 1u)) / static_cast<uint32_t>(kQuotient);
    uint32_t lo = x % static_cast<uint32_t>(kQuotient);
    uint32_t raw = lo * static_cast<uint32_t>(kMultiplier) - hi * static_cast<uint32_t>(kRemainder);
    int32_t t = static_cast<int32_t>(raw);
    if (t <= 0)
        t += kModulus;
    state = t;
    gFloatCarry = hi;
    return t * 4.656612875245797e-10;
}

uint32_t clRandom::GetFloatCarry() { return gFloatCarry; }

void clRandom::SetFloatCarry(uint32_t carry) { gFloatCarry = carry; }

void SetRandomSeed(uint32_t seed) { gLcgState = seed; }

int32_t Random() { return static_cast<int32_t>(LcgStep()); }

uint32_t SeedRandomFromClock()
{
    gLcgState = platform::MillisecondsOfMinute();
    return gLcgState;
}

double RandomFraction()
{
    // The output has 15 bits; dividing by 2^15 spreads it over [0, 1).
    return Random() / 32768.0;
}
