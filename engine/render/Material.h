#pragma once
// A material: what a renderer draws with. Held through std::shared_ptr so many renderers can share one, and
// a renderer can take its own copy when it changes it (see Renderer::material).
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1, 1, 1, 1};

    /// The same material under its own name, as a renderer's private copy.
    Material Instance() const;
};

} // namespace engine
