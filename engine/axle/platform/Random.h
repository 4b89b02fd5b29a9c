#pragma once
// The process's random sources: the shared 32-bit Mersenne-twister engine, a
// stand-in for the system's random device, and the system's 48-bit generator.
// Each is seeded once per process from the random device, unless a fixed seed
// is given: then all three replay exactly (headless runs, tests). Main thread only.

#include <random>

namespace axle {

class Random {
public:
    // The shared engine; seeded on first use.
    static std::mt19937& engine();
    // Reseeds all three sources from `seed`; from now on they are deterministic.
    static void setSeed(unsigned seed);
    static bool hasFixedSeed();

    // A fresh seed as the system's random device gives one; under a fixed seed, the
    // next value of a repeatable sequence derived from it.
    static unsigned deviceSeed();

    // The 48-bit linear congruential generator (a = 0x5DEECE66D, c = 0xB, modulo 2^48):
    // the top 31 bits of the next state, in [0, 2^31). Our own state, not the C library's.
    static long lrand48();
    // Seeds it as the C library's srand48 does: state = low 32 bits of seed << 16 | 0x330E.
    static void srand48(long seed);
};

}  // namespace axle
