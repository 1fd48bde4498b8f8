/*
 * Derives a sphere's bounding box and closest point from one world-space centre and radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

float SphereCollider::worldRadius() const {
    const glm::vec3 s = WorldScale();
    return std::abs(radius_) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    Bounds b;
    b.center = worldCenter();
    b.extents = glm::vec3(worldRadius());
    return b;
}

glm::vec3 SphereCollider::ClosestPoint(glm::vec3 point) const {
    const glm::vec3 c = worldCenter(), d = point - c;
    const float r = worldRadius(), length = glm::length(d);
    // With radius 2 and a point 5 away from the centre, the offset is scaled by 0.4 and ends on
    // the surface.
    return length <= r ? point : c + d * (r / length);
}

} // namespace engine
