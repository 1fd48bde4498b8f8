#pragma once
// Easing curves of tweens: each maps the share of a tween's time that has passed (0..1) to the share of the
// way its value has gone. Default is the library's own choice when a caller names none: out-quad.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Default,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    OutQuart,
    InOutSine,
    OutBack
};

/// The curve at `t` (clamped to 0..1); 0 at the start and exactly 1 at the end for every curve.
float Evaluate(Ease ease, float t);

} // namespace engine
