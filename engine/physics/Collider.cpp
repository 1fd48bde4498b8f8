/*
 * Gives shapes their world frame from the transform and ties membership in the physics service to
 * the component being enabled.
 */
#include "engine/physics/Collider.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

glm::vec3 Collider::WorldPoint(glm::vec3 local) const { return transform()->TransformPoint(local); }
glm::quat Collider::WorldRotation() const { return transform()->rotation(); }
// Mirrored objects have negative scales, which would otherwise turn half sizes and radii negative.
glm::vec3 Collider::WorldScale() const { return glm::abs(transform()->lossyScale()); }

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
    if (World* world = World::CurrentOrNull()) world->Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    // Without a binding there is nothing to remove; FindService below avoids creating the service
    // just for that.
    if (!binding_) return;
    if (World* world = World::CurrentOrNull())
        if (auto* physics = world->FindService<PhysicsWorld>()) physics->Remove(*this);
}

void Collider::OnDestroy() { OnDisable(); }

} // namespace engine
