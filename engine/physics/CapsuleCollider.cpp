/*
 * Reduces the capsule to a world segment and radius, from which both its bounds and its closest
 * point are computed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b, float& radius) const {
    const glm::vec3 s = WorldScale();
    const int axis = direction_;
    // The radius grows with the larger of the two scales across the axis, the length with the one along it.
    radius = std::abs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Height 2 and radius 0.5 at scale 1 give a half segment of 0.5; height 0.8 would give -0.1,
    // so it becomes 0, a sphere.
    const float half = std::max(std::abs(height_) * s[axis] * 0.5f - radius, 0.0f);
    glm::vec3 local(0);
    local[axis] = 1;
    const glm::vec3 along = WorldRotation() * local, c = WorldPoint(center_);
    a = c - along * half;
    b = c + along * half;
}

Bounds CapsuleCollider::bounds() const {
    glm::vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    return Bounds::FromMinMax(glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r));
}

glm::vec3 CapsuleCollider::ClosestPoint(glm::vec3 point) const {
    glm::vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A sphere's segment has no length, so t stays 0 instead of dividing by zero.
    const float t =
        lengthSquared > 0 ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 q = a + ab * t, d = point - q;
    const float length = glm::length(d);
    // The radius is never negative, so a length of 0 takes the first branch and is never divided
    // by.
    return length <= r ? point : q + d * (r / length);
}

} // namespace engine
