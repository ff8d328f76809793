#pragma once
#include <cstdint>

// The game's random generator: a small, fast generator (PCG32) whose sequence is the same on every
// machine and compiler for a given seed, so a seeded run (--seed N) replays exactly.
class TRandom_Generator {
public:
    explicit TRandom_Generator(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    // Restarts the sequence from this seed.
    void Seed(uint64_t seed);
    // The next 32 random bits.
    uint32_t Next_U32();
    // A uniform integer in [0, bound), without modulo bias; 0 when bound is 0.
    uint32_t Next_Below(uint32_t bound);
    // A uniform real in [0, 1).
    double Next_Unit();

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

// The one process-wide generator. Seeded from the clock at start-up, or by --seed; tests re-seed it
// to replay the same draws.
TRandom_Generator& Global_Random();
