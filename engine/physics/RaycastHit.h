#pragma once
// What a physics query found: the collider, where and how it was met, and how far along the query.
#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0, 0, 0};
    glm::vec3 normal{0, 0, 0};
    float distance = 0;
};

} // namespace engine
