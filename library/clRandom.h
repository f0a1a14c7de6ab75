// The two random-number generators. Deals and shuffles are functions of a game number, so the
// exact output sequences (constants, rounding, number of steps per call) must never change.
#pragma once

#include <cstdint>

// Minimal-standard generator (multiplier 48271, modulus 2^31 - 1) evaluated with Schrage's
// method. A seed of 0 takes a seed from the clock.
class clRandom {
public:
    clRandom();
    ~clRandom();

    // 0: a clock seed; -1: restart from the last seed (a clock seed when there is none);
    // otherwise the absolute value becomes the seed.
    void SetSeed(int32_t seed);

    // A value in min..max-1 (one step); max 0 stands for 2^31 - 1, and (0, 0) gives the raw
    // next state. An empty range returns min without a step.
    int32_t GetRandom(int32_t min, int32_t max);

    // A value in (0, 1). Rounds its quotient and takes part in the process-wide carry, so its
    // sequence differs from the integer draw now and then.
    double GetFloat();

    // The process-wide carry of GetFloat. Seeding does not reset it; the random shuffle sets it
    // to 0 before it seeds, so that a deal does not depend on the draws made before it.
    static uint32_t GetFloatCarry();
    static void SetFloatCarry(uint32_t carry);

private:
    void Start();
    void SeedFromClock();
    int32_t Step();

    int32_t state; // current value; 0 until started
    int32_t seed;  // last seed set; 0 for none
};

// The shared deal generator.
extern clRandom gRandom;

// The process-wide linear congruential generator (state * 214013 + 2531011, 15-bit output).
void SetRandomSeed(uint32_t seed);
int32_t Random();
// Sets the generator's state to the milliseconds of the current minute and returns them.
uint32_t SeedRandomFromClock();
// One Random() step as a fraction in [0, 1).
double RandomFraction();
