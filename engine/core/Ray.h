#pragma once
// A ray in world space: what the camera casts through a screen point, and what picking and ray casts take.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1}; ///< unit length

    Ray() = default;
    Ray(glm::vec3 o, glm::vec3 d) : origin(o), direction(glm::normalize(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
