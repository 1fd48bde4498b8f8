#pragma once
// Physics queries of the current world: ray casts, sphere sweeps and overlaps against every enabled
// collider on an active object (triggers included).
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The first collider the ray enters within `maxDistance`; one the ray starts inside is not hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
    /// Every collider the ray enters, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
    /// Every collider the moving sphere touches, nearest first, including those overlapping it at `origin`
    /// (distance 0, point = their point nearest `origin`).
    static std::vector<RaycastHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                 float maxDistance = kInfinity);
    static std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius);
    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 gravity);
};

} // namespace engine
