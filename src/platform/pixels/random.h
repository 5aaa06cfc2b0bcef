#pragma once
// The game's random numbers: the classic Pascal generator, bit for bit
// (seed * 134775813 + 1 mod 2^32; Random(N) is the high half of seed * N),
// so that seeded runs replay exactly.

#include <cstdint>

namespace grostan {

class PascalRandom {
public:
    uint32_t RandSeed = 0;

    // 0 <= result < n; 0 when n <= 0.
    int Random(int n) {
        RandSeed = RandSeed * 134775813u + 1u;
        if (n <= 0) return 0;
        return static_cast<int>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
    }
    // "Seed from the clock".
    void Randomize(uint64_t clockMs) { RandSeed = static_cast<uint32_t>(clockMs); }
};

}  // namespace grostan
