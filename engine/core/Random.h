#pragma once
// The one seedable random generator of the game.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float value();
};

} // namespace engine
