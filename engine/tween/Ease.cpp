#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float Evaluate(Ease ease, float t) {
    // Ends are exact, so a finished tween lands on its value whatever the curve's rounding.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::Default:
    case Ease::OutQuad:
        return 1.0f - u * u;
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::OutCubic:
        return 1.0f - u * u * u;
    case Ease::OutQuart:
        return 1.0f - u * u * u * u;
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutBack: {
        // Overshoots by about 10% before settling.
        constexpr float c1 = 1.70158f;
        constexpr float c3 = c1 + 1.0f;
        return 1.0f - c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

} // namespace engine
