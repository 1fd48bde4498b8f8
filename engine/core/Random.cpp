#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/core/World.h"

namespace engine {

void Random::InitState(uint32_t seed) { World::Current().Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping instead of a standard distribution, whose algorithm differs between standard
    // libraries: a seeded run draws the same numbers on the desktop and on a phone. Rejection keeps it
    // unbiased.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    auto& gen = World::Current().random();
    constexpr uint64_t range = uint64_t{std::mt19937::max()} + 1;
    const uint64_t limit = range - range % span;
    uint64_t draw;
    do {
        draw = gen();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Rounding can land a hair past the top; both ends are inclusive, nothing beyond.
    return std::min(maxInclusive, minInclusive + (maxInclusive - minInclusive) * value());
}

float Random::value() {
    // Divides by the largest draw so that both 0 and 1 can come out.
    auto& gen = World::Current().random();
    return static_cast<float>(static_cast<double>(gen()) / static_cast<double>(std::mt19937::max()));
}

} // namespace engine
