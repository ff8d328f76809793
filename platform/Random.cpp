/*
 * A PCG-style generator: Seed derives an odd increment from the seed and mixes the seed into the
 * state, Next_U32 advances the 64-bit state and permutes the old one into 32 output bits, and
 * Next_Below and Next_Unit build on Next_U32 only.
 */
#include "platform/Random.h"

void TRandom_Generator::Seed(uint64_t seed) {
    state_ = 0;
    // Shifting left and setting bit 0 keeps the increment odd for any seed.
    increment_ = (seed << 1u) | 1u;
    Next_U32();
    state_ += seed ^ 0xda3e39cb94b95bdbULL;
    Next_U32();
}

uint32_t TRandom_Generator::Next_U32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The rotation amount comes from the top five bits of the old state; masking with 31 turns a
    // rotation of 0 into a shift by 0 rather than by 32.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t TRandom_Generator::Next_Below(uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    // Lemire's method: unbiased and almost always a single draw.
    uint64_t m = static_cast<uint64_t>(Next_U32()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound; for bound 3 it is 1, so only a low word of 0 is drawn again.
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(Next_U32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32u);
}

double TRandom_Generator::Next_Unit() {
    // 53 random bits make every double in [0, 1) with step 2^-53 equally likely.
    uint64_t high = Next_U32() >> 5u;  // 27 bits
    uint64_t low = Next_U32() >> 6u;   // 26 bits
    return static_cast<double>((high << 26u) | low) * (1.0 / 9007199254740992.0);
}

TRandom_Generator& Global_Random() {
    // Built on the first call with the default seed of the constructor.
    static TRandom_Generator generator;
    return generator;
}
