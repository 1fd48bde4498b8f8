#include "engine/core/Random.h"

#include <random>

#include "engine/core/World.h"

namespace engine {

void Random::InitState(uint32_t seed) { World::Current().Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(World::Current().random());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // Divides by the largest draw so that both 0 and 1 can come out.
    auto& gen = World::Current().random();
    return static_cast<float>(static_cast<double>(gen()) / static_cast<double>(std::mt19937::max()));
}

} // namespace engine
