/*
 * Serves three random sources from one function-local RandomState: a Mersenne twister, device-like
 * seeds and a 48-bit generator. Access goes through seededState, which seeds on first use, unless
 * setSeed has already put the sources into a repeatable state.
 */
#include "axle/platform/Random.h"

#include <cstdint>
#include <optional>

namespace axle {
namespace {

constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr std::uint64_t kIncrement = 0xBull;
constexpr std::uint64_t kMask48 = (1ull << 48) - 1;

struct RandomState {
    bool seeded = false;
    std::optional<unsigned> fixedSeed;
    std::mt19937 engine;
    std::mt19937 deviceSequence;
    std::uint64_t state48 = 0;
};

RandomState& state() {
    static RandomState s;
    return s;
}

unsigned realDeviceSeed() {
    static std::random_device device;
    return device();
}

std::uint64_t state48For(long seed) {
    // Seed 1 gives 0x1330E. The cast to 32 bits drops the upper half of a wider long, so -1 gives
    // 0xFFFFFFFF330E.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330E;
}

RandomState& seededState() {
    RandomState& s = state();
    if (!s.seeded) {
        s.engine.seed(realDeviceSeed());
        s.state48 = state48For(realDeviceSeed());
        s.seeded = true;
    }
    return s;
}

}  // namespace

std::mt19937& Random::engine() { return seededState().engine; }

void Random::setSeed(unsigned seed) {
    RandomState& s = state();
    s.fixedSeed = seed;
    s.engine.seed(seed);
    // A stream apart from the engine's, so a twister seeded from it does not replay the shared one.
    std::seed_seq sequenceSeed{seed, 0x64657631u};
    s.deviceSequence.seed(sequenceSeed);
    s.state48 = state48For(static_cast<long>(seed));
    s.seeded = true;
}

bool Random::hasFixedSeed() { return state().fixedSeed.has_value(); }

unsigned Random::deviceSeed() {
    RandomState& s = seededState();
    if (!s.fixedSeed) return realDeviceSeed();
    return static_cast<unsigned>(s.deviceSequence());
}

long Random::lrand48() {
    RandomState& s = seededState();
    // The product may overflow 64 bits, but unsigned wrapping leaves the low 48 bits right, and
    // the mask keeps just those.
    s.state48 = (kMultiplier * s.state48 + kIncrement) & kMask48;
    return static_cast<long>(s.state48 >> 17);
}

// Goes through seededState so that the first-use seeding happens before this state is stored and
// cannot overwrite it later.
void Random::srand48(long seed) { seededState().state48 = state48For(seed); }

}  // namespace axle
