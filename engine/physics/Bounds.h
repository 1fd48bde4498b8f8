#pragma once
// An axis-aligned box in world space (centre and half sizes): what colliders report as their reach, and
// what the simple pointer picking casts rays against.
#include <glm/vec3.hpp>

#include "engine/core/Ray.h"

namespace engine {

struct Bounds {
    glm::vec3 center{0, 0, 0};
    glm::vec3 extents{0, 0, 0}; ///< half the size on each axis

    Bounds() = default;
    Bounds(glm::vec3 c, glm::vec3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void SetMinMax(glm::vec3 min, glm::vec3 max) { *this = FromMinMax(min, max); }

    /// Points on the surface count as inside.
    bool Contains(glm::vec3 p) const;
    /// Grows the box just enough to hold `p` (or `other`).
    void Encapsulate(glm::vec3 p);
    void Encapsulate(const Bounds& other);
    void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }
    bool Intersects(const Bounds& other) const;
    /// True when the ray meets the box; `distance` (when given) gets the distance along the ray to the
    /// point where it enters, 0 when the ray starts inside.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    /// The point of the box nearest `p` (`p` itself when inside).
    glm::vec3 ClosestPoint(glm::vec3 p) const;
    float SqrDistance(glm::vec3 p) const;
};

} // namespace engine
