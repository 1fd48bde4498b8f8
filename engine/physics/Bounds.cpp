/*
 * Answers containment, overlap, ray and distance queries on an axis-aligned box and grows it.
 * Growth works on the corners and goes through SetMinMax, which rebuilds the centre and half
 * sizes.
 */
#include "engine/physics/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

bool Bounds::Contains(glm::vec3 p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(glm::vec3 p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Intersects(const Bounds& other) const {
    // Boxes overlap when their centres are no further apart than the summed half sizes on each
    // axis; touching counts.
    const glm::vec3 d = glm::abs(center - other.center), reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    // Slabs: the ray is inside the box between the latest entry and the earliest exit over the three axes.
    const glm::vec3 lo = min(), hi = max();
    float enter = 0.0f, exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to the slab would divide by about zero; it can hit only if it starts
        // between the two faces.
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // Starting enter at 0 rules out boxes behind the origin. The result is measured in lengths of
    // ray.direction.
    if (distance) *distance = enter;
    return true;
}

glm::vec3 Bounds::ClosestPoint(glm::vec3 p) const { return glm::clamp(p, min(), max()); }

float Bounds::SqrDistance(glm::vec3 p) const {
    const glm::vec3 d = p - ClosestPoint(p);
    return glm::dot(d, d);
}

} // namespace engine
