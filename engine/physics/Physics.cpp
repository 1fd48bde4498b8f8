/*
 * Forwards each static call to the PhysicsWorld service of whichever world is current at that
 * moment, keeping no state here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& Current() { return World::Current().Service<PhysicsWorld>(); }
} // namespace

// Leaves `hit` untouched when it returns false.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    return Current().Raycast(ray, hit, maxDistance);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    return Current().RaycastAll(ray, maxDistance);
}

// A zero `direction` still returns the colliders overlapping the sphere at `origin`.
std::vector<RaycastHit> Physics::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance) {
    return Current().SphereCastAll(origin, radius, direction, maxDistance);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 centre, float radius) {
    return Current().OverlapSphere(centre, radius);
}

glm::vec3 Physics::gravity() { return Current().gravity(); }
// Also wakes sleeping bodies, which would otherwise stay at rest under the new gravity.
void Physics::SetGravity(glm::vec3 gravity) { Current().SetGravity(gravity); }

} // namespace engine
