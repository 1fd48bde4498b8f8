#pragma once
// A UI image: a sprite by name (none draws a plain rectangle of the colour), drawn whole or filled in part.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;

    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Share drawn when the type is Filled, 0..1 (the drawing clamps it).
    float fillAmount = 1.0f;
};

} // namespace engine
